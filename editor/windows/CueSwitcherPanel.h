#pragma once

#include "editor/CueSwitcher.h"

#include <QFrame>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMessageBox;
class QPushButton;

namespace halvex {

// The cue switcher's lamp `comled` and label `comlbl` (they sit in the editor window's status
// bar), the unit's identity box and the port panel `comportpnl` with its port box, "Set" and
// "Test". The identity box is one box whose text each new "ID=" reply replaces, so replies
// never pile up boxes on the screen.
class CueSwitcherPanel final : public QWidget, public CueSwitcherView {
    Q_OBJECT
public:
    CueSwitcherPanel(CueSwitcher& cue, QWidget* parent = nullptr);
    ~CueSwitcherPanel() override;

    // The "Record Input" menu on the bar; the "Com port" menu ("Select Com port", "Remove Com
    // port") in `file`.
    void addInputMenu(QMenuBar& bar);
    void addPortMenu(QMenu& file);
    // "Select Com port": opens a closed port panel, closes an open one.
    void togglePortPanel();
    // The port panel is a pop-up of `area`, the editor window's panel, centred in it.
    void portPanelIn(QWidget& area);
    QWidget* portPanel() const { return portPanel_; }
    QMessageBox* identityBox() const { return identity_; }

    // CueSwitcherView
    void showLamp(CueLamp lamp) override;
    void showLabel(const std::string& text) override;
    void showIdentity(const std::string& reply) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    CueSwitcher& cue_;
    QPushButton* lamp_ = nullptr; // comled
    QLabel* label_ = nullptr;     // comlbl
    QFrame* portPanel_ = nullptr;
    QLineEdit* portBox_ = nullptr;
    QMessageBox* identity_ = nullptr;
};

} // namespace halvex
