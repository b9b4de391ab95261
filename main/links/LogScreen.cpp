/*
 * Fills and switches the list behind a log display and tells the attached view what to redraw. A
 * long log is copied into a pending source and moved into the visible list in steps: startLoad
 * runs the first step at once, loadStep schedules the next on the timer service, and finishLoad
 * closes the run. A generation number ties each scheduled step to its load, so changing the view
 * or stopping makes an outstanding step harmless. Live entries enter through the same insertion
 * routine as loaded ones, which keeps a sorted list in order. State is changed before the view is
 * called, because the view reads it back through the accessors.
 */
#include "main/links/LogScreen.h"

#include "common/TextReports.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::links {
namespace fs = std::filesystem;

LogScreen::LogScreen(EventLogService& log, platform::TimerService& timers,
                     platform::Dialogs& dialogs)
    : log_(log), timers_(timers), dialogs_(dialogs) {}

LogScreen::~LogScreen() {
    *alive_ = false;
}

bool LogScreen::passesFilter(const std::string& line, const std::string& filter) {
    if (platform::trim(filter).empty())
        return true;
    // The filter is compared as typed (upper-cased): "x " is no type letter and matches nothing.
    return platform::toUpperAscii(platform::trim(line.substr(0, 2))) ==
           platform::toUpperAscii(filter);
}

std::uint32_t LogScreen::listColour() const {
    switch (mode_) {
    case Mode::Total:
        return 0xBBFFFF;
    case Mode::Spot:
    case Mode::Opened:
        return 0xFFFF80;
    case Mode::Recent:
    case Mode::Plain:
    case Mode::Errors:
        break;
    }
    return 0xFFFFFF;
}

void LogScreen::setCount(const char* suffix) {
    // The lines the view lists: the recent list in the recent view, the error page's in its
    // view, else the list box.
    const std::size_t n = mode_ == Mode::Recent   ? log_.recentEvents().size()
                          : mode_ == Mode::Errors ? log_.errorPage().size()
                                                  : lines_.size();
    // The error page has its own wording and ignores the suffix: 12 entries there read "12 lines",
    // elsewhere "12 events" by default.
    countText_ = std::to_string(n) + (mode_ == Mode::Errors ? " lines" : suffix);
}

void LogScreen::showErrorPage() {
    showPage(Mode::Errors);
    view_->showErrorPage();
    view_->showState();
}

void LogScreen::errorPageChanged() {
    if (mode_ == Mode::Errors) {
        setCount();
        view_->showState();
    }
    view_->showErrorPage();
}

void LogScreen::showPage(Mode mode) {
    // The page interrupts a load; what was filled so far stays in the hidden list.
    stop_ = true;
    // A step already waiting on the timer carries the old number and returns without adding lines
    // to the list.
    ++generation_;
    loading_ = false;
    progressWidth_ = 0;
    mode_ = mode;
    selectionTools_ = false;
    selectionShown_ = false;
    setCount();
}

void LogScreen::showRecentLog() {
    showPage(Mode::Recent);
    view_->showRecent();
    view_->showState();
}

void LogScreen::showTotalLog() {
    mode_ = Mode::Total;
    pathText_ = (settings.rootDir / "KestraneLogs" / "PCLog.kst").string();
    // The filter is handed over by value, so typing a new one during the load does not mix two
    // filters in one list.
    startLoad(Mode::Total, log_.playLog(), filter_);
}

void LogScreen::showSpotLog() {
    mode_ = Mode::Spot;
    selection_.clear();
    pathText_ = (settings.rootDir / "KestraneLogs" / "SpotLog.kst").string();
    startLoad(Mode::Spot, log_.spotLog(), {});
}

void LogScreen::sortSpotLogByCart() {
    if (mode_ != Mode::Spot)
        return;
    // A sorted list: spot lines ("02 " + cart number ...) order by cart number, and live lines
    // go to their place.
    sorted_ = true;
    std::sort(lines_.begin(), lines_.end());
    view_->showList();
    view_->showState();
}

void LogScreen::sortSpotLogByDate() {
    // Nothing remembers the order from before the sort; reloading resets the sorted flag and
    // brings back the log's own order.
    showSpotLog();
}

void LogScreen::showPlainLog() {
    const fs::path file = settings.rootDir / "KestraneLogs" / "PCPlainLog.kst";
    mode_ = Mode::Plain;
    selectionTools_ = false;
    selectionShown_ = false;
    auto read = platform::readTextLines(file);
    if (!read) {
        dialogs_.message("Error loading " + (fs::path("KestraneLogs") / "PCPlainLog.kst").string());
        // After the message an empty list is loaded, so the view still changes and shows "0
        // events".
        read.emplace();
    }
    startLoad(Mode::Plain, std::move(*read), {});
}

void LogScreen::openLogFile() {
    const auto chosen = dialogs_.chooseFile("", (settings.rootDir / "KestraneLogs").string());
    if (chosen)
        openLogFile(fs::path(*chosen));
}

// Reads the whole file in one go rather than in steps, and keeps blank lines, which a stepped load
// skips. The new generation number retires any load still under way.
void LogScreen::openLogFile(const fs::path& file) {
    stop_ = false;
    ++generation_;
    loading_ = false;
    progressWidth_ = 0;
    mode_ = Mode::Opened;
    sorted_ = false;
    // A file that cannot be read leaves the list empty.
    lines_ = platform::readTextLines(file).value_or(std::vector<std::string>{});
    pathText_ = file.string();
    selectionTools_ = true;
    selection_.clear();
    selectionShown_ = false;
    setCount();
    view_->showList();
    view_->showState();
}

void LogScreen::lineClicked(std::size_t row) {
    if (row >= lines_.size())
        return;
    pathText_ = lines_[row];
    view_->showState();
}

void LogScreen::viewSelection(const std::vector<std::size_t>& selectedRows) {
    selection_.clear();
    std::vector<std::size_t> rows = selectedRows;
    // Rows are put in list order whatever order they were picked in. If rows 9, 2 and 5 are chosen
    // and rows 2 and 9 hold the same text, the selection becomes row 2's text, then row 5's.
    std::sort(rows.begin(), rows.end());
    for (const std::size_t row : rows) {
        // A row past the end is skipped, since the list can shrink or be replaced between the
        // picking and this call.
        if (row >= lines_.size())
            continue;
        const std::string& line = lines_[row];
        if (std::find(selection_.begin(), selection_.end(), line) == selection_.end())
            selection_.push_back(line);
    }
    setCount();
    selectionShown_ = true;
    view_->showState();
}

void LogScreen::exportSelection() {
    const auto chosen =
        dialogs_.chooseSaveFile("", settings.rootDir.string(), "Text files (*.txt)");
    if (chosen)
        exportSelection(*chosen);
}

bool LogScreen::exportSelection(const std::string& chosen) {
    const std::string error =
        common::saveReportLines(fs::path(common::withTextExtension(chosen)), selection_);
    // An empty error text means the file was saved; otherwise the text is shown to the operator.
    if (error.empty())
        return true;
    dialogs_.message(error);
    return false;
}

void LogScreen::createTestLog(const std::string& countText) {
    log_.createTestLogClicked(countText);
}

void LogScreen::countEvents() {
    setCount(" events in log");
    view_->showState();
}

void LogScreen::stopLoading() {
    stop_ = true;
    // Finishing here ends the load at once instead of at the next timer turn; the lines already
    // filled stay.
    if (loading_)
        finishLoad();
}

void LogScreen::closeSelection() {
    selectionShown_ = false;
    view_->showState();
}

void LogScreen::screenChosen() {
    setCount();
    view_->showState();
}

// Only the total and spot views ask for live lines; the others report None.
EventLogView::Shown LogScreen::liveShown() const {
    if (mode_ == Mode::Total)
        return EventLogView::Shown::TotalLog;
    if (mode_ == Mode::Spot)
        return EventLogView::Shown::SpotLog;
    return EventLogView::Shown::None;
}

void LogScreen::insertLine(std::string line) {
    std::size_t row = lines_.size();
    // Requires the list to be in order already. Equal texts go after those present: adding "B" to
    // A, B, B, C gives row 3.
    if (sorted_)
        row = static_cast<std::size_t>(std::upper_bound(lines_.begin(), lines_.end(), line) -
                                       lines_.begin());
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(row), std::move(line));
    view_->showLineAdded(row);
    // A live line counts at once; a load shows its count when it is done.
    if (!loading_)
        showCount();
}

void LogScreen::recentEventAdded() {
    view_->showRecent();
    if (mode_ == Mode::Recent)
        showCount();
}

void LogScreen::showCount() {
    const std::string before = countText_;
    setCount();
    // The view is redrawn only when the text differs, which spares it a refresh when the number is
    // unchanged.
    if (countText_ != before)
        view_->showState();
}

void LogScreen::addLiveLine(const std::string& line) {
    insertLine(line);
}

void LogScreen::clearLive() {
    lines_.clear();
    view_->showList();
    showCount();
}

void LogScreen::startLoad(Mode mode, std::vector<std::string> source, std::string filter) {
    mode_ = mode;
    stop_ = false;
    sorted_ = false;
    lines_.clear();
    if (mode != Mode::Plain) {
        selectionShown_ = false;
        selectionTools_ = false;
    }
    source_ = std::move(source);
    next_ = 0;
    loadFilter_ = std::move(filter);
    loading_ = true;
    progressWidth_ = 0;
    // Taken before the view is called and before the first step, so steps of any earlier load no
    // longer match.
    const std::uint64_t generation = ++generation_;
    // The view must see the emptied list first, because each later showLineAdded gives a row
    // relative to it.
    view_->showList();
    view_->showState();
    loadStep(generation);
}

void LogScreen::loadStep(std::uint64_t generation) {
    if (generation != generation_ || !loading_)
        return;
    const std::size_t count = source_.size();
    const int barWidth = std::max(0, settings.loadPanelWidth - 4);
    // At least one entry is taken per step, so a setting of 0 cannot stall the load. With 250 per
    // step, 600 entries end their steps at 250, 500 and 600.
    const std::size_t end =
        std::min(count, next_ + std::max<std::size_t>(1, settings.linesPerStep));
    for (; next_ < end && !stop_; ++next_) {
        const std::string& entry = source_[next_];
        if (platform::trim(entry).empty())
            continue;
        if (mode_ != Mode::Total || passesFilter(entry, loadFilter_))
            insertLine(entry);
        // With a panel width of 204 the bar spans 200, so 250 of 600 entries give 83, the fraction
        // being cut off. An empty source never enters the loop, so there is no division by zero.
        progressWidth_ = static_cast<int>(static_cast<double>(next_ + 1) /
                                          static_cast<double>(count) * barWidth);
    }
    if (stop_ || next_ >= count) {
        finishLoad();
        return;
    }
    view_->showState();
    std::weak_ptr<bool> alive = alive_;
    // The short timer turn lets other timers and new log entries run between steps.
    timers_.singleShot(1, [this, alive, generation] {
        if (const auto a = alive.lock(); a && *a)
            loadStep(generation);
    });
}

void LogScreen::finishLoad() {
    loading_ = false;
    ++generation_;
    progressWidth_ = 0;
    source_.clear();
    // clear alone keeps the capacity; this asks for the memory of the log's copy to be released
    // too.
    source_.shrink_to_fit();
    setCount();
    // The selection tools appear only once a total or spot load has ended, whether complete or
    // stopped; a plain load leaves them hidden.
    if (mode_ == Mode::Total || mode_ == Mode::Spot) {
        selectionTools_ = true;
        selectionShown_ = false;
    }
    view_->showState();
}

} // namespace kestrane::links
