#pragma once

#include "main/library/LibraryView.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QFrame;

namespace kestrane::library {

// TfrmLoadScreen: the small window that shows a library scan's progress. The library's view
// hands it the load progress: it only shows what the scan reports and holds no rules.
class LoadScreenWindow final : public QWidget {
    Q_OBJECT
public:
    explicit LoadScreenWindow(QWidget* parent = nullptr);

    // Shows a progress report at once (the scan does not return to the event loop per file).
    void showLoadProgress(const LoadProgress& progress);

    // Width of the bar for a report: the share of files done of the panel's inner width.
    int barWidthFor(const LoadProgress& progress) const;

    static constexpr int kBevelWidth = 2;
    // The shortest time between two paints while a scan reports: 25 a second, as fast as an
    // operator can follow the dots.
    static constexpr int kPaintEveryMs = 40;

protected:
    // Centred on the screen each time it shows: with no window manager it would lie at the top
    // left, over the main window's clock.
    void showEvent(QShowEvent* event) override;

private:
    // Shows the dots of the last report and paints the window at once.
    void paintNow();

    QLabel* lblLoading_;
    QLabel* caption_;
    QFrame* pnlLoadScreenInd_;
    QFrame* imgLoadScreenInd_;
    QLabel* lblCartNumber_;
    QLabel* dots_[3];
    int pendingDots_ = 0;
    QElapsedTimer sincePaint_;
    bool paintQueued_ = false;
};

} // namespace kestrane::library
