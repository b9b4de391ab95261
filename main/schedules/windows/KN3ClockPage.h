#pragma once

#include "main/schedules/KN3ClockViewer.h"

#include <QFrame>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::schedules {

// The page "KN3 Clock" of the main window: the KN3 clock-data viewer's two lists (`ListBox6`
// the sections, `ListBox7` the bytes), "Find", "Save", the byte view's "Yes" and "No" and the
// line-number box `Edit8`. It shows the viewer's lists and forwards every click to it.
class KN3ClockPage final : public QFrame, public KN3ClockView {
public:
    explicit KN3ClockPage(QWidget* parent = nullptr);
    ~KN3ClockPage() override;

    void attach(KN3ClockViewer& viewer);
    void detach();
    // Shown over its parent, raised.
    void open();

    void showSections(const std::vector<std::string>& lines) override;
    void showBytes(const std::vector<std::string>& lines) override;
    void showByteLineAtTop(std::size_t index) override;
    void clearLineNumber() override;
    void showBusy(bool busy) override;

private:
    void showByteButtons();

    KN3ClockViewer* viewer_ = nullptr;
    QListWidget* sections_ = nullptr; // ListBox6
    QListWidget* bytes_ = nullptr;    // ListBox7
    QPushButton* yes_ = nullptr;      // yesbtn
    QPushButton* no_ = nullptr;       // SpeedButton6
    QLineEdit* lineNumber_ = nullptr; // Edit8
};

} // namespace kestrane::schedules
