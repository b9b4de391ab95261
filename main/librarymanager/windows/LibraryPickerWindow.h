#pragma once

#include "main/librarymanager/LibraryPicker.h"
#include "platform/widgets/DemoKeyReleases.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kestrane::librarymanager {

// The screen demo as the picker reaches it: every key released in the picker is passed on.
using DemoKeyReleases = platform::DemoKeyReleases;

// The library picker's window `Taudiolistform` ("  Audio Library"): a search box, the four sort
// buttons, the audio-event list and the library's size. A click on a line picks its cart into
// the open event manager or play-log display; a double-click loads it into the play list.
class LibraryPickerWindow final : public QWidget, public LibraryPickerView {
public:
    // The window's size in design units, before it is scaled for the screen.
    static constexpr int kDesignWidth = 560;
    static constexpr int kDesignHeight = 520;
    static constexpr int kDesignFontPixels = 13;
    // The picker's own factor: 0.78125 of the main window's screen scale, in thousandths.
    static double scaleFor(double screenScale);

    // `screenScale`: the main window's screen scale factor.
    LibraryPickerWindow(LibraryPicker& picker, double screenScale, DemoKeyReleases& demoKeys,
                        QWidget* parent = nullptr);
    ~LibraryPickerWindow() override;

    double scale() const { return scale_; }

    // Shown in front at the left of `window`, with the lines listed again in the current sort.
    void open(const QWidget& window);
    // The panel the picker opens beside when the event manager opens it (none: where it was).
    void placeBeside(QWidget* panel) { beside_ = panel; }

    void showLines(const std::vector<std::string>& lines) override;
    void showFoundLine(std::size_t row) override;
    void showSizeLabel(const std::string& text) override;
    void showPicker() override;
    void hidePicker() override;

protected:
    // A click on the size label (its `Label` click): the size taken again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LibraryPicker& picker_;
    double scale_ = 1.0;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* size_ = nullptr;
    QPointer<QWidget> beside_;
};

} // namespace kestrane::librarymanager
