#pragma once

#include "main/links/LogScreen.h"
#include "main/schedules/windows/PanelLook.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QWidget;

namespace kestrane::links {

// The LOG screen's controls in the frame's `logpnl`: the view buttons, the filter, the recent
// and the total lists, the count, the path, the selection tools, the "Loading Log" progress
// and the selection panel `sortedlogpnl` (in the right-hand display). It shows the log screen
// through its view and forwards every click to its operations.
class LogScreenWindow final : public schedules::ScreenControls, public LogScreenView {
public:
    // Builds into the frame's `logpnl`; the selection panel goes into `logDisplay`.
    LogScreenWindow(QWidget& logpnl, QWidget& logDisplay, schedules::PanelLook& look);
    ~LogScreenWindow() override;

    void attach(LogScreen& screen);
    void detach();
    // The LOG screen was chosen.
    void screenShown();
    // The right-hand display's heading `Label539` (built before this window) names the screen
    // in front; `logShown`: the log screen is. Over the plain log it is grey, else blue.
    void showTitle(bool logShown);
    // The on-air screen's LOGS view in `host` (`rightpnl5`): the "Event Log", the lines the
    // event log takes as they come, the "Change Log", the on-air log list with its column
    // heading, and the "Error List" of the carts that could not be used, newest first. A click
    // on the "Event Log" label empties the on-air log list.
    void buildOnAirLogs(QWidget& host);
    // The LOGS view was shown: its lists catch up with the log.
    void onAirLogsShown();
    // "Create BMI Report" opens the music log report window.
    std::function<void()> openMusicReport;

    // --- the log screen's view -------------------------------------------------------------
    void showList() override;
    void showLineAdded(std::size_t row) override;
    void showRecent() override;
    void showAirLog() override;
    void showErrorPage() override;
    void showState() override;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;

private:
    void fillRecent();
    void followOnAirLogs();
    void paintTitle();

    LogScreen* screen_ = nullptr;
    QListWidget* recent_ = nullptr;
    QWidget* onAirLogs_ = nullptr;
    QListWidget* onAirEvents_ = nullptr;
    QListWidget* airLog_ = nullptr;
    QListWidget* airErrors_ = nullptr;
    QTextEdit* errorPage_ = nullptr;
    QListWidget* total_ = nullptr;
    QListWidget* sorted_ = nullptr;
    QLabel* columns_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* path_ = nullptr;
    QLabel* filterLabel_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLineEdit* testCount_ = nullptr;
    QLabel* byCart_ = nullptr;
    QLabel* byDate_ = nullptr;
    QLabel* tools_ = nullptr;
    QLabel* loading_ = nullptr;
    QLabel* loadingShadow_ = nullptr;
    QLabel* bar_ = nullptr;
    QLabel* selectionPanel_ = nullptr;
    QLabel* title_ = nullptr;
    bool logShown_ = false;
    std::uint32_t titleColour_ = kTitleUnpainted;
    static constexpr std::uint32_t kTitleUnpainted = 0xFFFFFFFF;
    QLabel* viewButtons_[5] = {};
    std::uint32_t colour_ = 0;
};

} // namespace kestrane::links
