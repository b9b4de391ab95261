/*
 * Decides which week file the schedule screens work on, and creates, copies, deletes and exchanges
 * such files. Selection 0 is the current week; 1 to 5 are later weeks whose files are named by
 * their Sunday. Selecting a week settles the grid's pending changes first, then points store_ at
 * the file, fills the shared week_ and has the grid show it. The Saturday night change instead
 * renames next week's file over the current one. The root methods exchange dataRoot_, from which
 * the file paths are built. The view is not passed to the constructor and must be set before
 * methods that show something are called.
 */
#include "main/schedules/WeekFiles.h"

#include "main/links/EventLog.h"
#include "main/schedules/ScheduleGrid.h"
#include "main/schedules/ScheduleImport.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cerrno>
#include <chrono>

namespace kestrane::schedules {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLf = "\n\r";
constexpr const char* kNoTrafficWeek = "A schedule does NOT exist for this week!";
constexpr const char* kCurrentNotDeleted = "The Current Week schedule can not be deleted !";
constexpr const char* kDeleteWeekQuestion =
    "Are you certain that you want to delete the selected Schedule?";
// Indexed by selectedWeek_, so there must be an entry for each value 0 to 5 that the select
// methods can set.
constexpr const char* kWeekCaptions[] = {"Current Week", "Next Week", "Week Three",
                                         "Week Four",    "Week Five", "Week Six"};

std::string createWeekQuestion() {
    return std::string("QUESTION ?") + kLf + kLf + "The schedule for this week does NOT exist !" +
           kLf + "Do you want to create a new BLANK schedule for this week ?" + kLf + kLf +
           "If Yes, then a blank schedule will be created which MUST" + kLf +
           "be filled because Ombrix will play this schedule when this" + kLf +
           "week is reached !!!" + kLf;
}

} // namespace

std::string remoteRootExplanation() {
    return std::string("This button maps this software to a remote PC. ") + kLf +
           "Please browse for and click on a PCSched.kst file in " + kLf +
           "the ...\\Ombrix\\KestraneSchdl folder on the remote PC." + kLf + kLf +
           "This button is provided so that a network PC can " + kLf +
           "work on the Schedule files and Logs residing on  " + kLf +
           "another PC on the network." + kLf + kLf +
           "All changes to the Schedule and Schedule setups " + kLf +
           "will be saved to the files of the remote PC. " + kLf +
           "The changes will NOT be saved to the files on this PC." + kLf + kLf +
           "This option does not directly control the play " + kLf +
           "of the remote PC in any way. Nor does it control" + kLf +
           "the Corvex connected to the remote PC." + kLf + kLf;
}

// Judges the path text alone and does not look at the disk. The root is two levels above the file:
// ".../Ombrix/KestraneSchdl/PCSched.kst" gives ".../Ombrix".
std::optional<fs::path> remoteRootOf(const fs::path& chosen) {
    // A file anywhere else would map the schedule screens onto a folder that is no data root.
    const bool rightName = platform::trim(chosen.filename().string()) == kSchedFileName;
    const bool inScheduleFolder = chosen.parent_path().filename() == "KestraneSchdl";
    if (!rightName || !inScheduleFolder)
        return std::nullopt;
    return chosen.parent_path().parent_path();
}

// The Sunday that begins the following week, strictly after `t`: a Sunday gives the one seven days
// later. `t` must hold a valid date and a dayOfWeek from 1 (Sunday) to 7 (Saturday) that belongs
// to it.
std::string nextSundayDateText(const platform::CivilTime& t) {
    using namespace std::chrono;
    // Counting in whole days lets the calendar types carry over month and year ends.
    const sys_days date{year{t.year} / month{static_cast<unsigned>(t.month)} /
                        day{static_cast<unsigned>(t.day)}};
    // 1 - dayOfWeek goes back to this week's Sunday and 7 goes on to the next. Wednesday (4) the
    // 29th of a 31-day month gives +4, the 2nd of the next month; Saturday (7) gives +1.
    const year_month_day sunday{date + days{1 - t.dayOfWeek + 7}};
    return scheduleDateText(static_cast<int>(sunday.year()),
                            static_cast<int>(unsigned(sunday.month())),
                            static_cast<int>(unsigned(sunday.day())));
}

// The two roots are held apart: dataRoot_ follows each switch, while localRoot_ stays as given and
// is the way back from a remote PC.
WeekFiles::WeekFiles(ScheduleGrid& grid, WeekScheduleStore& store, WeekSchedule& week,
                     const platform::Clock& clock, links::EventLog& log, platform::Dialogs& dialogs,
                     DataRootSwitch& roots, fs::path dataRoot, fs::path localRoot)
    : grid_(grid), store_(store), week_(week), clock_(clock), log_(log), dialogs_(dialogs),
      roots_(roots), dataRoot_(std::move(dataRoot)), localRoot_(std::move(localRoot)) {}

std::vector<std::string> WeekFiles::templateNames() const {
    return platform::listRegularFiles(templateFolder());
}

// Nothing is cached: each call reads the clock again, so the offered weeks move on when a new week
// begins.
WeekSelection WeekFiles::weeks() const {
    return SetupSelectSchedulesPnl(clock_.localTime(), dataRoot_);
}

// The weeks are worked out once and the same value is shown and returned, so the caller sees what
// the operator sees. The selection itself is not changed.
WeekSelection WeekFiles::refresh() {
    const WeekSelection w = weeks();
    view_->showWeeks(w);
    view_->showSelectedWeek(selectedWeek_);
    showPath();
    view_->showTemplates(templateNames());
    return w;
}

void WeekFiles::showPath() {
    view_->showSchedulePath(store_.schedFilePath().string());
}

std::string WeekFiles::weekLabelText() const {
    return selectedWeek_ == 0 ? "Current week" : "Week of " + selectedWeekDate_;
}

// Can be called as often as wanted: the view is touched only when the text differs from what was
// last shown.
void WeekFiles::showWeekLabel() {
    std::string text = weekLabelText();
    if (shownWeekLabel_ == text)
        return;
    view_->showWeekLabel(text);
    // The text is moved away, so this has to come after the view has received it.
    shownWeekLabel_ = std::move(text);
}

void WeekFiles::selectCurrentWeek() {
    // This comes before any change of selection or path, while week_ and the store's path still
    // belong to the same week. Later, a save of the old week would go to the new week's file.
    grid_.ScheduleChangedMessage();
    selectedWeek_ = 0;
    selectedWeekDate_.clear();
    view_->showSelectedWeek(0);
    store_.setSchedFilePath(defaultSchedFilePath(dataRoot_));
    showPath();
    store_.LoadKN4Sched(week_);
    grid_.showSelectedHour();
}

// False means the selection, path and week in memory were left as they were: the checks and the
// question all come before the first change.
bool WeekFiles::selectWeek(int week, WeekPage page) {
    if (week < 1 || week > 5)
        return false;
    const WeekSelection w = weeks();
    // The two lists are offset by one: file flags start with week 1 at index 0, while the Sunday
    // dates are indexed by the week itself. Week 2 uses weekFileExists[1] and sundayDates[2].
    const bool exists = w.weekFileExists[static_cast<std::size_t>(week - 1)];
    // The traffic page works on existing weeks only, so it gets a message where the other page is
    // offered a new blank week.
    if (page == WeekPage::Traffic && !exists) {
        dialogs_.message(kNoTrafficWeek);
        return false;
    }
    if (!exists && !dialogs_.ask(createWeekQuestion()))
        return false;
    grid_.ScheduleChangedMessage();
    selectedWeek_ = week;
    selectedWeekDate_ = w.sundayDates[static_cast<std::size_t>(week)];
    view_->showSelectedWeek(week);
    // Blanking ahead of the file test serves both branches: a new file is written from an empty
    // week, and a load starts without events of the week shown before.
    week_.blankAll();
    const fs::path file =
        futureWeekFilePath(dataRoot_, w.sundayDates[static_cast<std::size_t>(week)]);
    store_.setSchedFilePath(file);
    showPath();
    std::error_code ec;
    if (fs::exists(file, ec))
        store_.LoadKN4Sched(week_);
    else
        store_.SaveKN4Sched(week_); // the blank week makes the file
    // `w` was taken before the file could be made, so the list is worked out again to show a newly
    // created week as existing.
    refresh();
    grid_.showSelectedHour();
    return true;
}

// Writes the week in memory to a template under the name chosen, without the bracketed number that
// hour and day templates get.
bool WeekFiles::saveWeekAsTemplate() {
    std::error_code ec;
    fs::create_directories(templateFolder(), ec);
    const auto chosen =
        dialogs_.chooseSaveFile("", templateFolder().string(), "Week templates (*.kst)");
    if (!chosen)
        return false;
    const fs::path file(*chosen);
    if (!platform::isSafeFileName(file.filename().string())) {
        dialogs_.message("The template name \"" + file.filename().string() +
                         "\" can not be used as a file name.");
        log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                            "Week template name refused: " + *chosen);
        return false;
    }
    view_->showBusy(true);
    // The shared week_ is compacted, not a copy, so saving a template also rearranges the week
    // being edited.
    CompactScheduleHours(week_);
    view_->showProgress("Saving Schedule to: " + file.filename().string());
    const std::string bytes = weekScheduleBytes(week_);
    platform::clearReadOnly(file);
    std::string error;
    const bool ok = platform::atomicWrite(file, bytes, &error);
    if (!ok) {
        dialogs_.message("Saving the Schedule failed!");
        log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                            "Week template not saved: " + file.string() + ": " + error);
    }
    view_->showTemplates(templateNames());
    // Reached after success and failure alike, so the busy display does not stay on when the write
    // fails.
    view_->showBusy(false);
    return ok;
}

bool WeekFiles::copyTemplateToWeek(const std::string& templateName) {
    // The name is joined to the template folder below; one with path parts in it could lead to a
    // file elsewhere.
    if (!platform::isSafeFileName(templateName))
        return false;
    const std::string question = std::string("QUESTION ?") + kLf + kLf +
                                 "Do you want to copy the Schedule template file... " +
                                 platform::toUpperAscii(templateName) + " ... to the " +
                                 platform::toUpperAscii(kWeekCaptions[selectedWeek_]) +
                                 " schedule ?";
    if (!dialogs_.ask(question))
        return false;
    // From here on each return has to switch the busy display off first, as the early one for an
    // incomplete template does.
    view_->showBusy(true);
    const fs::path file = templateFolder() / templateName;
    view_->showProgress("Loading Schedule from: " + file.string());
    std::error_code ec;
    if (fs::exists(file, ec)) {
        platform::clearReadOnly(file);
        const auto bytes = platform::readFile(file);
        // The template is read into a week of its own: a template that cannot be read whole
        // changes nothing, and nothing is saved.
        std::size_t complete = bytes ? bytes->size() / SchedRecord::kSize : 0;
        // Bytes past the last slot are ignored, so a longer file is accepted. This also keeps the
        // loop and the slot index within one week.
        complete = std::min(complete, static_cast<std::size_t>(kWeekSlots));
        for (std::size_t k = 0; k < complete; ++k)
            if (!schedRecordIntact(schedRecordAt(*bytes, k))) {
                // `complete` becomes the number of good records before the first damaged one. With
                // index 4 damaged it is 4, and the log names record 5; a file that is too short is
                // reported the same way.
                complete = k;
                break;
            }
        if (complete < static_cast<std::size_t>(kWeekSlots)) {
            log_.UpdateEventLog("X", "Error", "Sched LOAD (3): " + std::to_string(complete + 1), "",
                                "Error: the schedule file could not be loaded the disk to "
                                "memory");
            view_->showBusy(false);
            return false;
        }
        WeekSchedule loaded;
        // Slots of a week are numbered from 1 and records in the file from 0, so record 0 goes to
        // slot 1.
        for (std::size_t k = 0; k < static_cast<std::size_t>(kWeekSlots); ++k)
            loaded[static_cast<int>(k) + 1] = readSchedRecord(schedRecordAt(*bytes, k));
        week_ = std::move(loaded);
    }
    CompactScheduleHours(week_);
    // The store reports success as 0. It writes to the path set by the last selection, which makes
    // the template the content of the selected week.
    const bool ok = store_.SaveKN4Sched(week_) == 0;
    grid_.showSelectedHour();
    view_->showBusy(false);
    return ok;
}

// Removes the file the store points at, which belongs to the selected week because both select
// methods set selection and path together.
bool WeekFiles::deleteSelectedWeek() {
    if (selectedWeek_ == 0) {
        dialogs_.message(kCurrentNotDeleted);
        return false;
    }
    if (!dialogs_.ask(kDeleteWeekQuestion))
        return false;
    std::error_code ec;
    // remove also returns false when there was no file, and then leaves the error code clear; the
    // log entry carries a reason only when the system gave one.
    const bool removed = fs::remove(store_.schedFilePath(), ec);
    if (!removed)
        log_.UpdateEventLog("X", "Error", "Sched DELETE", "",
                            "Week file not deleted: " + store_.schedFilePath().string() +
                                (ec ? ": " + ec.message() : std::string()));
    refresh();
    return removed;
}

bool WeekFiles::deleteTemplate(const std::string& templateName) {
    if (!platform::isSafeFileName(templateName))
        return false;
    if (!dialogs_.ask(std::string("QUESTION ?") + kLf + kLf +
                      "Do you want to delete the selected Template (" + templateName + ") ? "))
        return false;
    std::error_code ec;
    const bool removed = fs::remove(templateFolder() / templateName, ec);
    if (!removed) {
        // Message (1) stands for a refusal by the system, (2) for everything else, including a
        // template that was already gone. Comparing with std::errc keeps the test independent of
        // the platform's own error numbers.
        const bool refused =
            ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
        dialogs_.message(refused ? "Unable to delete the Selected file! (1)"
                                 : "Unable to delete the Selected file! (2)");
    }
    view_->showTemplates(templateNames());
    return removed;
}

// Meant to be called again and again. It acts on Saturday (7) alone, in the minute 22:59, so a
// call must fall within that minute for the change to happen.
void WeekFiles::TestForAndUseNextWeeksSchedule() {
    const platform::CivilTime now = clock_.localTime();
    if (now.dayOfWeek != 7)
        return;
    // The guard is released in the hour from 11:00, well before the change. Once set at 22:59 it
    // holds until the next Saturday.
    if (now.hour == 11) {
        swapGuard_ = false;
        return;
    }
    if (now.hour == 22 && now.minute == 59 && !swapGuard_) {
        // Set before the work, so further calls in the same minute do nothing and a failed change
        // is not tried again that night.
        swapGuard_ = true;
        useNextWeeksSchedule(now);
    }
}

void WeekFiles::useNextWeeksSchedule(const platform::CivilTime& now) {
    // `now` is a Saturday here, so the next Sunday is tomorrow.
    const std::string date = dateTextForFileName(nextSundayDateText(now));
    const fs::path current = defaultSchedFilePath(dataRoot_);
    // This name has to agree with the one futureWeekFilePath gives in selectWeek, or a prepared
    // week would not be found.
    const fs::path next = current.parent_path() / (date + " " + kSchedFileName);
    std::error_code ec;
    if (!fs::exists(next, ec)) {
        // The current week stays and plays again.
        log_.UpdateEventLog("X", "LoadWeek", "no " + date + " PCSched.kst", "",
                            "Error: future load next week feature error (4)");
        return;
    }
    // The week being replaced is kept among the backups.
    if (fs::exists(current, ec)) {
        // A backup that fails is logged but does not hold up the change: the new week goes on air
        // either way.
        const fs::path folder = current.parent_path() / kSchedBackupFolder;
        fs::create_directories(folder, ec);
        const auto bytes = platform::readFile(current);
        std::string error;
        if (!bytes || !platform::atomicWrite(folder / scheduleBackupName(now), *bytes, &error))
            log_.UpdateEventLog("X", "PCSCHED", "Sched BACKUP", "",
                                "PCSched.kst backup not made before the week change: " +
                                    (bytes ? error : std::string("schedule file unreadable")));
    }
    // One rename puts the new week in place: there is never a moment without a week file.
    fs::rename(next, current, ec);
    // After a failed rename the method stops before the grid is told to reload, so the screens
    // keep the week they have.
    if (ec) {
        log_.UpdateEventLog("X", "LoadWeek", "Error renaming " + date, "",
                            "Error: future load next week feature error (2)");
        return;
    }
    log_.UpdateEventLog("X", "LoadWeek", "loaded " + date + " PCSched.kst", "",
                        "Error: future load next week feature error (1)");
    // When the screens work on the current week, week_ still holds the old one, and a later save
    // would write it over the new file; the grid must reload. With another week selected only the
    // lists are renewed, as its data has not changed.
    if (store_.schedFilePath() == current)
        grid_.reloadReplacedWeek();
    else
        refresh();
}

// The text from switchRefused is both verdict and reason: when there is one, the switch is off and
// the operator and the log get the same words.
bool WeekFiles::rootMayChange() {
    const std::string refused = roots_.switchRefused();
    if (refused.empty())
        return true;
    log_.UpdateEventLog("X", "PCSCHED", "Data root kept", "", refused);
    dialogs_.message(refused);
    return false;
}

bool WeekFiles::mapToRemote() {
    // Asked first, so the operator does not browse for a folder that could not be used anyway.
    if (!rootMayChange())
        return false;
    dialogs_.message(remoteRootExplanation());
    const auto chosen = dialogs_.chooseFile("Open", dataRoot_.string());
    if (!chosen)
        return false;
    mappedToRemote_ = true;
    const auto root = remoteRootOf(*chosen);
    // A wrong choice ends here, before dataRoot_ or roots_ is touched, so work goes on with the
    // root used so far.
    if (!root) {
        remotePathValid_ = false;
        dialogs_.message("You must select a PCSched.kst filename");
        view_->hideSchedulePath();
        return false;
    }
    remotePathValid_ = true;
    // The chosen path is noted below localRoot_, not below the remote root, so the note stays on
    // this PC. Failing to write it is logged and does not stop the switch.
    const fs::path setup = localRoot_ / "KestraneSetup";
    std::error_code ec;
    fs::create_directories(setup, ec);
    const fs::path remoteFile = setup / "RemoteSchedPath";
    platform::clearReadOnly(remoteFile);
    std::string error;
    if (!platform::writeTextLines(remoteFile, {root->string()}, &error))
        log_.UpdateEventLog("X", "Error", "RemoteSchedPath", "",
                            "The remote schedule path could not be kept: " + error);
    // Said before the switch: the station starts again on the new root once this returns.
    dialogs_.message("Path to Ombrix is: " + root->string());
    roots_.useDataRoot(*root);
    // This object has its own copy of the root, which has to follow the switch; otherwise weeks()
    // and the default file path would still lead to the old PC.
    dataRoot_ = *root;
    view_->showSchedulePath(root->string());
    return true;
}

// The way back from mapToRemote, under the same refusal test. The question names both paths, and
// declining it leaves dataRoot_ and roots_ as they were.
bool WeekFiles::useLocalRoot() {
    if (!rootMayChange())
        return false;
    if (!dialogs_.ask(std::string("MESSAGE") + kLf + kLf +
                      "The current path for operation is to : " + dataRoot_.string() + kLf + kLf +
                      "Would you like to change the path to : " + localRoot_.string()))
        return false;
    dataRoot_ = localRoot_;
    roots_.useDataRoot(localRoot_);
    view_->showSchedulePath(localRoot_.string());
    return true;
}

} // namespace kestrane::schedules
