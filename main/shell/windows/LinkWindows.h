#pragma once

#include "main/links/NowPlayingTestFile.h"
#include "main/links/windows/CommandPanels.h"
#include "main/links/windows/SwitcherWindows.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace kestrane::shell {

class MainWindow;
class StationProgram;
class UnitPanels;

// The windows of the interface unit, the console line and the now-playing outputs, placed in
// the main window:
// - the program-source picker `selectsourcepnl`, opened by a click on the switcher indicator
//   `pgpnl` and placed as the main window places it (416, 40 on the 800-wide design);
// - the serial-port test panel `testcomportpnl`, a floating panel the setup page's "Serial
//   Ports" tile (`Label556`) shows and hides;
// - the console port window `TTcomform`, created hidden at start (the console line opens its
//   port then) and shown by the right menu's CONSOLE button `D3PNLBTN`, which is enabled while
//   the console option ("Console" in the setup folder) is on;
// - the unit's status panel `corvexstatuspnl` with the status button "B" and the port
//   indicator on the meter strip (UnitPanels), and the scheduling PC's "Ombrix" and "Remote PC";
// - the custom-command panel `customcompnl` the event manager opens for a serial-command event,
//   the escape-help panel `comcommandpnl`, and the second port's box on the serial test panel;
// - the song service's status panel `Panel192` on the main window (shown in its test mode);
// - on the setup page, a row of the links' settings: the "Serial Ports" tile, the "Time Sync"
//   box `CheckBox8` with its set-up panel `settimepnl`, the call letters `callletterbox`, the
//   RDS and streaming ports' labels (`Label334`, `rbdslbl`, `Label742`, `port4lbl`) and the
//   now-playing test file's box `Edit34` with "Write" and "Read".
// Everything is attached for as long as this lives; it must be destroyed before the program
// and before the setup page it adds its row to.
class LinkWindows final : public QObject {
    Q_OBJECT
public:
    LinkWindows(MainWindow& mainWindow, QWidget& setupPage, StationProgram& program);
    ~LinkWindows() override;
    LinkWindows(const LinkWindows&) = delete;
    LinkWindows& operator=(const LinkWindows&) = delete;

    links::SerialTestPanel& serialPanel() { return *serialPanel_; }
    links::SourcePickerPanel& picker() { return *picker_; }
    links::ConsolePortWindow& consoleWindow() { return *consoleWindow_; }
    UnitPanels& unitPanels() { return *unitPanels_; }
    links::CustomCommandPanel& customCommands() { return *customCommands_; }
    links::EscapeHelpPanel& escapeHelp() { return *escapeHelp_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class SetupRow;
    class StatusPanel;
    class EscapeKey;

    QLabel* addConsoleButton();
    // Escape on the main window: the floating panel on top hidden; true when one was.
    bool escapeClosesPanel(QObject* watched, QEvent* event);

    MainWindow& mainWindow_;
    StationProgram& program_;
    QPointer<links::SerialTestPanel> serialPanel_;
    QPointer<links::SourcePickerPanel> picker_;
    std::unique_ptr<links::ConsolePortWindow> consoleWindow_;
    QPointer<SetupRow> setupRow_;
    std::unique_ptr<StatusPanel> statusPanel_;
    std::unique_ptr<links::NowPlayingTestFile> testFile_;
    QPointer<QLabel> consoleButton_;
    std::unique_ptr<UnitPanels> unitPanels_;
    std::unique_ptr<EscapeKey> escapeKey_;
    QPointer<links::EscapeHelpPanel> escapeHelp_;
    QPointer<links::CustomCommandPanel> customCommands_;
    QPointer<links::SecondPortBox> secondPort_;
};

} // namespace kestrane::shell
