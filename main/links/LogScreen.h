#pragma once

#include "main/links/EventLogService.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrane::links {

// What the log screen shows: the window reads the screen's state (LogScreen's accessors) when
// told. Until the window attaches, the screen shows through a DetachedLogScreenView.
class LogScreenView {
public:
    virtual ~LogScreenView() = default;
    // The list's lines, its look (view, sorted) were replaced.
    virtual void showList() = 0;
    // One line was added to the list at `row` (live entries and loading steps).
    virtual void showLineAdded(std::size_t row) = 0;
    // The recent list changed (a new entry, or the view was chosen).
    virtual void showRecent() = 0;
    // The on-air log list (the LOGS view's "Change Log") changed.
    virtual void showAirLog() = 0;
    // The error page (`rchError`) and the on-air error list (`airerrorlistbox`) changed.
    virtual void showErrorPage() = 0;
    // Labels, buttons, the filter box, the progress panel and the selection panels.
    virtual void showState() = 0;
};

class DetachedLogScreenView : public LogScreenView {
public:
    void showList() override {}
    void showLineAdded(std::size_t) override {}
    void showRecent() override {}
    void showAirLog() override {}
    void showErrorPage() override {}
    void showState() override {}
};

// The log screen (`pnlLogDisplay`): the recent, total, spot and plain views of the event log,
// any log file opened, the error page of the carts that could not be used, the selection and
// its export. A long view fills in steps on the timer
// service, so timers (and new log entries) run between them and "Stop" ends the load with what
// it has so far.
class LogScreen {
public:
    enum class Mode { Recent, Total, Spot, Plain, Opened, Errors };

    struct Settings {
        std::filesystem::path rootDir;
        std::size_t linesPerStep = 250; // entries filled between two turns of the timers
        int loadPanelWidth = 204;       // `loadpnl`; the progress bar fills its width - 4
    };

    LogScreen(EventLogService& log, platform::TimerService& timers, platform::Dialogs& dialogs);
    ~LogScreen();
    LogScreen(const LogScreen&) = delete;
    LogScreen& operator=(const LogScreen&) = delete;

    Settings settings;

    void attachView(LogScreenView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // --- operations -------------------------------------------------------------------------
    void showRecentLog();     // errorlogbtnClick: ends a load
    void showTotalLog();      // totallogbtnClick
    void showSpotLog();       // spotlogbtnClick
    void sortSpotLogByCart(); // SpeedButton17Click
    void sortSpotLogByDate(); // SpeedButton18Click: the spot view loaded again
    void showPlainLog();      // SpeedButton19Click
    // The error page (`rchError`): the carts that failed their check or were removed, as the
    // event log words them; ends a load.
    void showErrorPage();
    void openLogFile(); // SpeedButton7Click: asks for the file
    void openLogFile(const std::filesystem::path& file);
    void lineClicked(std::size_t row); // totalloglistboxClick: the line in the path panel
    // savefilteredlogbtnClick: the selected rows, each text once, into the selection list.
    void viewSelection(const std::vector<std::size_t>& selectedRows);
    void exportSelection(); // savesortedlogbtnClick: asks for the file
    bool exportSelection(const std::string& chosen);
    void countEvents(); // sizeofloglblClick
    // "Create Test Log" (`Button87`) with the count box's text (`Edit22`): the play log filled
    // with that many test lines, so that the next events roll it over.
    void createTestLog(const std::string& countText);
    void stopLoading();    // Panel78Click
    void closeSelection(); // Image68Click: the selection panel hides
    // The LOG screen is chosen: the count shows the list's lines.
    void screenChosen();
    // The total view's type-letter filter (`Edit19`); it applies to the next total load.
    void setFilter(std::string text) { filter_ = std::move(text); }

    // --- state --------------------------------------------------------------------------------
    Mode mode() const { return mode_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::deque<std::string>& recentLines() const { return log_.recentEvents(); }
    bool sorted() const { return sorted_; }
    bool loading() const { return loading_; }
    bool stopRequested() const { return stop_; }
    int progressWidth() const { return progressWidth_; }
    const std::string& filter() const { return filter_; }
    const std::string& countText() const { return countText_; }
    const std::string& pathText() const { return pathText_; }
    bool selectionToolsShown() const { return selectionTools_; }
    bool selectionShown() const { return selectionShown_; }
    const std::vector<std::string>& selection() const { return selection_; }
    // The list's colour (0xRRGGBB): total view cyan, spot view and opened files yellow, plain
    // view white.
    std::uint32_t listColour() const;

    // --- the event log's live list --------------------------------------------------------------
    EventLogView::Shown liveShown() const;
    std::size_t liveLineCount() const { return lines_.size(); }
    void addLiveLine(const std::string& line);
    void clearLive();
    void recentEventAdded();

    // --- the on-air screen's LOGS view ----------------------------------------------------------
    // Its "Change Log": the entries logged for the on-air screen (scope "ALL"), oldest first.
    const std::deque<std::string>& airLogLines() const { return log_.airLog(); }
    void airLogChanged() { view_->showAirLog(); }
    // `Label463Click`: the "Event Log" label empties the on-air log list.
    void clearAirLog() { log_.clearAirLog(); }
    // The error page's lines (oldest first) and the on-air error list (newest first).
    const std::deque<std::string>& errorPageLines() const { return log_.errorPage(); }
    const std::deque<std::string>& airErrorLines() const { return log_.airErrors(); }
    // The event log added to both: the error page counts its lines while it shows.
    void errorPageChanged();

    // True when `line` passes the total view's filter `filter`: an empty (blank) filter passes
    // everything, else the line's first two characters, trimmed and upper-cased, must equal the
    // filter upper-cased (a filter with blanks matches nothing).
    static bool passesFilter(const std::string& line, const std::string& filter);

private:
    // The recent view or the error page, which list no lines of their own: a load ends.
    void showPage(Mode mode);
    void startLoad(Mode mode, std::vector<std::string> source, std::string filter);
    void loadStep(std::uint64_t generation);
    void finishLoad();
    // The count of the lines the view lists, with `suffix`.
    void setCount(const char* suffix = " events");
    // The count again after a line came; the labels are told when it changed.
    void showCount();
    void insertLine(std::string line);

    EventLogService& log_;
    platform::TimerService& timers_;
    platform::Dialogs& dialogs_;
    DetachedLogScreenView noView_;
    LogScreenView* view_ = &noView_;

    Mode mode_ = Mode::Recent;
    std::vector<std::string> lines_;
    bool sorted_ = false;
    std::string filter_;
    std::string countText_ = "# of Events";
    std::string pathText_;
    bool selectionTools_ = false;
    bool selectionShown_ = false;
    std::vector<std::string> selection_;

    // The load under way: its source, where it stands and its filter.
    bool loading_ = false;
    bool stop_ = false;
    int progressWidth_ = 0;
    std::vector<std::string> source_;
    std::size_t next_ = 0;
    std::string loadFilter_;
    // Bumped by every new load and by stopping: a step of an older load does nothing.
    std::uint64_t generation_ = 0;
    // Steps scheduled on the timer service check this before touching the screen.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kestrane::links
