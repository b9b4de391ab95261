#pragma once

#include "editor/EditorDisplay.h"
#include "editor/windows/WaveScope.h"

#include <QObject>

#include <vector>

class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace halvex {

// The display's widgets over the editor window: the window title, the hint labels (a control's
// hint is written when the mouse enters it), the help panel `helppnl` and the flash panel
// `flashpnl`, and the "Graph" menu's drawing of the wave views.
class DisplayPanels final : public QObject, public DisplayView {
    Q_OBJECT
public:
    DisplayPanels(EditorDisplay& display, QMainWindow& window, QLabel& comment);
    ~DisplayPanels() override;

    // "Help" and "Show Flash screen" in a "Help" menu, "Install Help" at the end of `modes`,
    // and the "Graph" menu over `scopes`.
    void addMenus(QMenuBar& bar, QMenu& modes, std::vector<WaveScope*> scopes);
    // Every control under `root` gives its hint when the mouse enters it (panels made later
    // are watched when they are made).
    void watchHints(QWidget& root);

    // DisplayView
    void showTitle(const std::string& title) override;
    void showHint(HintTarget target, const std::string& hint) override;
    void showHelp(bool shown, const HelpPage& page) override;
    void showFlash(const FlashState& flash) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildHelp();
    void buildFlash();
    void centre(QWidget& panel);
    void setGraph(WaveScope::Style style);

    EditorDisplay& display_;
    QMainWindow& window_;
    QLabel& comment_;
    std::vector<WaveScope*> scopes_;
    QFrame* help_ = nullptr;
    QLabel* helpTitle_ = nullptr;
    QLabel* helpText_ = nullptr;
    QFrame* flash_ = nullptr;
    QLabel* flashHeading_ = nullptr;
    QLabel* flashText_ = nullptr;
    QLabel* countdown_ = nullptr;
};

} // namespace halvex
