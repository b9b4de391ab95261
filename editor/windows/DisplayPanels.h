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

    // The wave views the "Graph" menu draws.
    void setScopes(std::vector<WaveScope*> scopes) { scopes_ = std::move(scopes); }
    // The display's menu items where the window's menu places them: "Install Help" and "Show
    // Flash screen" in `menu`, the "Graph" menu and the "Help" item on the bar.
    void addInstallHelp(QMenu& menu);
    // The flash panel's Windows version text (`Label55`).
    void showVersion(const std::string& text);
    void addShowFlash(QMenu& menu);
    void addGraphMenu(QMenuBar& bar);
    void addHelp(QMenuBar& bar);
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
    QLabel* version_ = nullptr; // Label55
};

} // namespace halvex
