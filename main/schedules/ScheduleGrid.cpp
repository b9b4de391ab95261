/*
 * Shows and edits one hour of a week of schedule records held in memory, and moves that week to
 * and from its file. The selected day and hour give the hour's first slot in the week; refreshing
 * fills its records from the library, works out start times and draws the rows, which saving then
 * reads back for the timed flags. A change to the records therefore needs a refresh before a save.
 * Paths that reload the week first settle unsaved changes, because a reload replaces what is in
 * memory. The marked row, the armed move and the paste mode are shared by the click handlers and
 * decide what a click does.
 */
#include "main/schedules/ScheduleGrid.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/links/EventLog.h"
#include "main/schedules/HourTest.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>

namespace kestrane::schedules {

namespace {

constexpr std::int64_t kNearEndMs = 10000;

constexpr const char* kChangedQuestion = "The schedule has been changed.\n\r"
                                         "You will lose the changes if you continue.\n\r"
                                         "Would you like to save changes?";
constexpr const char* kHourToDay = "You can NOT paste from an Hour to a Day";
constexpr const char* kDayToHour = "You can NOT paste from a Day to an Hour";
constexpr const char* kClearHourQuestion = "Do you want to clear the entire hour?";
constexpr const char* kAirQuestion =
    "Would you like to add the above Scheduled files to the current On Air play list?";
constexpr const char* kNoAudioFile = "This audio file can not be found in the library";
constexpr const char* kChangesDropped =
    "MESSAGE\n\r\n\rThe next week's schedule has replaced the current week.\n\rUnsaved "
    "changes of the schedule grid were dropped; the grid shows the new week.\n\r";
constexpr const char* kBreakPanelDefault = "Displays length of breaks & song artists";
constexpr const char* kHourFull =
    "MESSAGE\n\r\n\rThis hour is full: all 100 positions are used.\n\rMark the event to "
    "replace, or delete an event of the hour first.\n\r";

std::string copiedMessage(bool hour) {
    const std::string one = hour ? "Hour" : "Day";
    const std::string many = hour ? "Hours" : "Days";
    return "You have just copied the selected " + one +
           " to the Paste buffer. \n\rClick on one or "
           "more other " +
           many + " to paste the selected " + one + " to the other " + one +
           ". \n\rWhen finished, click on this button again to exit the Paste mode.";
}

// The day and hour of the Air button's log line: "Sun" .. "Sat", "12am" .. "11pm".
std::string airDayText(int day) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return kDays[std::clamp(day, 1, 7) - 1];
}
std::string airHourText(int hour) {
    // Hours count from 1: hour 1 is "12am", hour 13 gives h = 12 and so "12pm", and hour 24 is
    // "11pm".
    const int h = std::clamp(hour, 1, 24) - 1;
    const int twelve = h % 12 == 0 ? 12 : h % 12;
    return std::to_string(twelve) + (h < 12 ? "am" : "pm");
}

std::string cartOf(const SchedRecord& r) {
    return platform::trim(r.cartNo.str());
}

// Characters 4 to 10 of "hh:mm:ss.t": a length as "mm:ss.t".
std::string lengthText(std::int32_t tenths) {
    // 2054 tenths is "00:03:25.4" and comes back as "03:25.4". The hour figures are cut off, so
    // this suits lengths below one hour.
    return common::TenthsToRunTime(tenths).substr(3, 7);
}

std::int32_t runTenthsOf(const SchedRecord& r) {
    // The "00:" in front supplies the hours that the stored mm:ss.t lacks. An unreadable time
    // counts as 0, so the -1 that reports it does not slip into a sum.
    const std::int32_t t = common::RunTimeToTenths("00:" + platform::trim(r.runTime.str()));
    return t < 0 ? 0 : t;
}

std::int32_t startTenthsOf(const SchedRecord& r) {
    return platform::parseWholeNumber(r.startTenths.str()).value_or(0);
}

// The library's run time (mm:ss.t) written in the form the event already holds: the imported
// form with a second decimal ("03:25.40") keeps it, every other event keeps the store's
// mm:ss.t. Showing an hour must not change how its events are stored when it is saved.
std::string refreshedRunTime(std::string_view stored, const std::string& library) {
    const std::string held = platform::trim(stored);
    // "03:25.40" has 8 characters, a point at index 5 and a figure at index 7. With "03:27.1" from
    // the library it becomes "03:27.10"; a stored "03:25.4" becomes plain "03:27.1".
    const bool twoDecimals = held.size() == 8 && held[5] == '.' && held[7] >= '0' && held[7] <= '9';
    return twoDecimals ? library + "0" : library;
}

bool isBreakMark(const std::string& cart) {
    // The match is on upper case, so callers convert the cart first.
    return cart == "FBREAK" || cart == "TBREAK";
}

} // namespace

ScheduleGrid::ScheduleGrid(WeekSchedule& week, WeekScheduleStore& store, HourTest& hourTest,
                           ScheduleLibrary& library, const SegueOverlap& overlap,
                           SchedulePreview& preview, OnAirHourFeed& air, SongRotation& songs,
                           links::EventLog& log, platform::Dialogs& dialogs,
                           std::filesystem::path dataRoot)
    : week_(week), store_(store), hourTest_(hourTest), library_(library), overlap_(overlap),
      preview_(preview), air_(air), songs_(songs), log_(log), dialogs_(dialogs),
      dataRoot_(std::move(dataRoot)) {}

ScheduleGrid::~ScheduleGrid() = default;

int ScheduleGrid::FindKN4SchedDay() const {
    // Slots of the week count from 1: day 1 starts at slot 1 and day 2 at kDaySlots + 1.
    return (schedDay_ - 1) * kDaySlots + 1;
}

int ScheduleGrid::FindKN4SchedMark() const {
    // Day 1, hour 2 starts at 1 + kHourEvents. Adding a grid row, counted from 0, to this slot
    // gives that row's record, which is how the editing methods address the week.
    return FindKN4SchedDay() + (schedHour_ - 1) * kHourEvents;
}

std::string ScheduleGrid::dayCaption(int day) {
    static constexpr const char* kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    return kDays[std::clamp(day, 1, 7) - 1];
}

std::string ScheduleGrid::hourCaption(int hour) {
    return platform::toUpperAscii(airHourText(hour));
}

// --- the changed schedule -------------------------------------------------------------------

void ScheduleGrid::ScheduleChangedMessage() {
    // Call this before anything that changes the selection or reloads: save writes the selected
    // hour, so the old day and hour must still be set. The flag is cleared whatever the answer,
    // and after a "no" the edits stay in memory until the caller's reload replaces them.
    if (!schedChanged_)
        return;
    if (dialogs_.ask(kChangedQuestion))
        save();
    schedChanged_ = false;
}

bool ScheduleGrid::reload() {
    // The store reports success as 0. Callers that get false skip their refresh or paste, so that
    // they do not work on a week that was not read.
    return store_.LoadKN4Sched(week_) == 0;
}

// --- choosing and showing -------------------------------------------------------------------

void ScheduleGrid::endPasteMode() {
    pasteMode_ = false;
    view_->showPasteMode(false);
}

void ScheduleGrid::chooseDay(int day) {
    if (day < 1 || day > kSchedDays)
        return;
    ScheduleChangedMessage();
    view_->scrollToTop();
    // A copied hour can not fill a day, so a day click ends the paste mode and leaves the
    // selection as it was.
    if (pasteMode_ && gridMode_ != Mode::Day) {
        dialogs_.message(kHourToDay);
        endPasteMode();
        return;
    }
    if (day == schedDay_)
        return;
    // The mode is remembered because the copy button later takes a day or an hour according to the
    // last kind of choice made here or in chooseHour.
    gridMode_ = Mode::Day;
    schedDay_ = day;
    view_->showSelection(schedDay_, schedHour_,
                         "(" + dayCaption(schedDay_) + " " + hourCaption(schedHour_) + ")");
    if (pasteMode_) {
        // The source day may be chosen again after a paste to another day; its own slots are then
        // not written over with the buffer.
        if (FindKN4SchedDay() != copySourceIndex_)
            pasteDay();
        return;
    }
    showSelectedHour();
}

void ScheduleGrid::pasteDay() {
    // SaveKN4Sched is given the whole week, so the file is read again first and the paste changes
    // just this day's slots. When the read fails, nothing is pasted or saved.
    if (!reload())
        return;
    const int first = FindKN4SchedDay();
    // Start times are copied without a shift, because each record lands in the same hour of the
    // day it came from; compare pasteHour.
    for (int k = 0; k < kDaySlots; ++k)
        week_[first + k] = pasteBuffer_[static_cast<std::size_t>(k)];
    store_.SaveKN4Sched(week_);
    KN4SchedRefresh();
}

void ScheduleGrid::chooseHour(int hour) {
    if (hour < 1 || hour > kSchedHours)
        return;
    ScheduleChangedMessage();
    view_->scrollToTop();
    if (pasteMode_ && gridMode_ != Mode::Hour) {
        dialogs_.message(kDayToHour);
        endPasteMode();
        return;
    }
    // A second click on the shown hour normally does nothing. It goes through in paste mode, where
    // the hour number may match the source while the day differs, and when hourReshowAllowed_ asks
    // for a fresh showing.
    if (hour == schedHour_ && !pasteMode_ && !hourReshowAllowed_)
        return;
    gridMode_ = Mode::Hour;
    schedHour_ = hour;
    view_->showSelection(schedDay_, schedHour_,
                         "(" + dayCaption(schedDay_) + " " + hourCaption(schedHour_) + ")");
    if (pasteMode_)
        pasteHour();
    else
        showSelectedHour();
}

void ScheduleGrid::schedulerScreenShown() {
    if (!libraryScreenFlag_)
        return;
    // The flag works once: it is lowered before hour 1 is chosen, so the next showing of the
    // screen keeps the operator's hour.
    libraryScreenFlag_ = false;
    chooseHour(1);
}

void ScheduleGrid::pasteHour() {
    if (!reload())
        return;
    const int first = FindKN4SchedMark();
    // Copying from hour 3 to hour 5 gives a shift of two hours, so a timed event at 02:15 lands at
    // 04:15. The shift is negative towards an earlier hour, and 0 for the same hour of another
    // day.
    const std::int32_t shift = (schedHour_ - copySourceHour_) * kHourTenths;
    for (int k = 0; k < kHourEvents; ++k) {
        SchedRecord r = pasteBuffer_[static_cast<std::size_t>(k)];
        // A timed event keeps its minute within the hour it is pasted to.
        if (r.timedFlag == "T") {
            // A start that is not a number is pasted as it stands.
            if (const auto start = platform::parseWholeNumber(r.startTenths.str()))
                r.startTenths = std::to_string(*start + shift);
        }
        week_[first + k] = r;
    }
    // Untimed events still carry the source hour's starts here, so the start times are worked out
    // for the new place before the week is saved.
    FindKN4SchedStartTimes(schedDay_, schedHour_);
    store_.SaveKN4Sched(week_);
    KN4SchedRefresh();
    // Once the paste mode has ended, a click on this same hour is then ignored by chooseHour.
    hourReshowAllowed_ = false;
    view_->scrollToTop();
}

void ScheduleGrid::stepDay(int direction) {
    ScheduleChangedMessage();
    // The step wraps round the week: back from day 1 leads to the last day, and forward from the
    // last day to day 1. Stepping does not paste, even in paste mode.
    schedDay_ = direction < 0 ? (schedDay_ == 1 ? kSchedDays : schedDay_ - 1)
                              : (schedDay_ == kSchedDays ? 1 : schedDay_ + 1);
    // The first row is marked before the refresh, so drawRows can take the mark away again when
    // the hour turns out to be empty.
    schedEventPos_ = 0;
    view_->showSelection(schedDay_, schedHour_,
                         "(" + dayCaption(schedDay_) + " " + hourCaption(schedHour_) + ")");
    if (reload())
        KN4SchedRefresh();
}

void ScheduleGrid::stepHour(int direction) {
    ScheduleChangedMessage();
    if (direction < 0) {
        // Crossing the edge of a day changes the day too: back from hour 1 of day 1 gives the last
        // hour of the last day.
        if (schedHour_ == 1) {
            schedHour_ = kSchedHours;
            schedDay_ = schedDay_ == 1 ? kSchedDays : schedDay_ - 1;
        } else {
            --schedHour_;
        }
    } else {
        if (schedHour_ == kSchedHours) {
            schedHour_ = 1;
            schedDay_ = schedDay_ == kSchedDays ? 1 : schedDay_ + 1;
        } else {
            ++schedHour_;
        }
    }
    schedEventPos_ = 0;
    view_->showSelection(schedDay_, schedHour_,
                         "(" + dayCaption(schedDay_) + " " + hourCaption(schedHour_) + ")");
    if (reload())
        KN4SchedRefresh();
}

void ScheduleGrid::showSelectedHour() {
    if (reload())
        KN4SchedRefresh();
    view_->showSelection(schedDay_, schedHour_,
                         "(" + dayCaption(schedDay_) + " " + hourCaption(schedHour_) + ")");
    // Set after the refresh, so the emptiness check in drawRows does not see it: row 0 is marked
    // here even in an empty hour.
    schedEventPos_ = 0;
    view_->showMarkedRow(schedEventPos_);
}

void ScheduleGrid::reloadReplacedWeek() {
    if (schedChanged_) {
        // A timer path: nobody may be there to answer, and the new week must not wait.
        dialogs_.notify(kChangesDropped);
        log_.UpdateEventLog("X", "PCSCHED", "Sched changes dropped", "",
                            "Unsaved schedule changes were dropped: the next week's schedule "
                            "replaced PCSched.kst");
        // The flag is lowered without a save, because saving now would put the old week's records
        // over the new file.
        schedChanged_ = false;
    }
    if (reload())
        KN4SchedRefresh();
}

void ScheduleGrid::showHourInMemory(int day, int hour) {
    if (day < 1 || day > kSchedDays || hour < 1 || hour > kSchedHours)
        return;
    // Neither a question nor a reload happens here: the hour is shown from the week in memory,
    // unsaved edits included, and the changed flag stays as it is.
    schedDay_ = day;
    schedHour_ = hour;
    schedEventPos_ = 0;
    view_->showSelection(schedDay_, schedHour_,
                         "(" + dayCaption(schedDay_) + " " + hourCaption(schedHour_) + ")");
    KN4SchedRefresh();
}

std::int32_t ScheduleGrid::FindKN4SchedStartTimes(int day, int hour) {
    // The namespace has to be named, since this member hides the free function of the same name.
    return schedules::FindKN4SchedStartTimes(week_, day, hour, overlap_);
}

void ScheduleGrid::KN4SchedRefresh() {
    // Brings the selected hour up to date in the order the later steps need: library data into the
    // records, then start times, then the rows and the text list. The records themselves are
    // changed, so a later save stores the refreshed titles and times, though the changed flag is
    // not raised for that.
    missingRowFlags_.fill(false);
    for (int row = 0; row < kGridRows; ++row) {
        SchedRecord& r = at(row);
        const std::string cart = cartOf(r);
        // Events are expected without gaps, so the first empty cart ends the pass and rows beyond
        // it are not looked up.
        if (cart.empty())
            break;
        std::optional<library::DirectoryInfo> entry = library_.findCart(cart);
        // A plain cart wins over a rotation of the same number; the rotation is looked up only
        // when the first search finds nothing.
        if (entry) {
            r.cartNo = entry->Cart.str();
        } else if ((entry = library_.findRotation(cart))) {
            r.cartNo = platform::trim(library::RemoveDash(entry->Cart.str()));
        } else {
            // An event the library does not know keeps the title and times it was stored with; the
            // flag lets drawRows colour it.
            missingRowFlags_[static_cast<std::size_t>(row)] = true;
            continue;
        }
        r.title = entry->Title.str();
        r.runTime = refreshedRunTime(r.runTime.str(), entry->Runtime.str());
        r.intro = entry->Intro.str();
        r.extro = entry->Extro.str();
        r.eventType = entry->Type.str();
    }
    // This follows the loop so that the start times are worked out from the refreshed records, not
    // from the stored ones.
    schedHourTotalTime_ = hourTotalTimeText(FindKN4SchedStartTimes(schedDay_, schedHour_));
    drawRows();
    view_->showTotalTime(schedHourTotalTime_);
    view_->showTextList(DisplayScheduleArray());
}

void ScheduleGrid::drawRows() {
    for (int row = 0; row < kGridRows; ++row) {
        const SchedRecord& r = record(row);
        GridRow& g = rows_[static_cast<std::size_t>(row)];
        // Starting from a blank row clears the old colour as well as the old texts, which matters
        // for rows that have just become free.
        g = GridRow{};
        const bool missing = missingRowFlags_[static_cast<std::size_t>(row)];
        if (!r.isFree()) {
            if (const auto start = platform::parseWholeNumber(r.startTenths.str()))
                g.cells[0] = common::TenthsToRunTime(*start);
        }
        g.cells[1] = r.cartNo.str();
        g.cells[2] = r.title.str();
        // A stored "03:25.40" is shown as "03:25.4"; the record keeps its second decimal.
        g.cells[3] = platform::cutChars(r.runTime.str(), 7);
        g.cells[4] = r.intro.str();
        g.cells[5] = r.extro.str();
        g.cells[6] = r.eventType.str();
        // The first letter carries meaning: save and the export both take a cell starting with "T"
        // as timed.
        g.cells[7] = r.timedFlag == "T" ? "Timed" : "";
        // The start is kept in plain tenths beside the readable one in cell 0, so that save can
        // put back exactly this value.
        g.cells[8] = r.startTenths.str();
        const std::string type = platform::trim(r.eventType.str());
        // The order of the tests decides the colour. A missing "NOTE" comes first, then the event
        // type, and plain missing last, so a missing cart whose stored type is "M" is still drawn
        // as music.
        if (missing && cartOf(r) == "NOTE")
            g.look = RowLook::MissingNote;
        else if (type == "M")
            g.look = RowLook::Music;
        else if (type == "S")
            g.look = RowLook::Spot;
        else if (type == "O")
            g.look = RowLook::Other;
        else if (type == "9" || type == "8")
            g.look = RowLook::Special;
        else if (missing)
            g.look = RowLook::Missing;
    }
    // Remembers which hour the rows belong to; save compares this with the selection before it
    // trusts them.
    rowsSlot_ = FindKN4SchedMark();
    // A marked row that has become empty is no longer marked.
    if (schedEventPos_ >= 0 && schedEventPos_ < kGridRows && !rowUsed(schedEventPos_))
        schedEventPos_ = kNoRowMarked;
    view_->showRows(rows_);
    view_->showMarkedRow(schedEventPos_);
}

// --- editing ------------------------------------------------------------------------------

void ScheduleGrid::moveRow(int from, int to) {
    if (from == to)
        return;
    const int base = FindKN4SchedMark();
    // The moving record is copied first because the shift writes over its slot. From 4 to 1, rows
    // 1..3 go down to 2..4; from 1 to 4, rows 2..4 go up to 1..3. Both rows must lie within the
    // grid, as nothing here checks them. Drawn rows are not touched, so the caller has to refresh.
    const SchedRecord moving = week_[base + from];
    if (from > to) {
        for (int r = from; r > to; --r)
            week_[base + r] = week_[base + r - 1];
    } else {
        for (int r = from; r < to; ++r)
            week_[base + r] = week_[base + r + 1];
    }
    week_[base + to] = moving;
}

void ScheduleGrid::selectRow(int row) {
    if (row < 0 || row >= kGridRows)
        return;
    // The old mark is kept because it is the row to be moved when a move is armed.
    const int previous = schedEventPos_;
    lastSelectedRow_ = row;
    // Clicking the marked row again, or an empty row, takes the mark away; an armed move is then
    // given up.
    if (row == schedEventPos_ || !rowUsed(row)) {
        schedEventPos_ = kNoRowMarked;
    } else {
        schedEventPos_ = row;
        // The mark already stands on the target, so it stays with the moved event through the
        // refresh.
        if (moveArmed_ && previous >= 0 && previous < kGridRows) {
            moveRow(previous, row);
            KN4SchedRefresh();
        }
    }
    moveArmed_ = false;
    view_->showMoveArmed(false);
    view_->showMarkedRow(schedEventPos_);
    view_->showBreakLengths(DisplayBreakLengths());
    view_->showImportTime(importTimeText());
}

void ScheduleGrid::pressMove() {
    // The flag is raised at the press because the move itself, made in selectRow, does not raise
    // it.
    schedChanged_ = true;
    if (moveArmed_)
        moveArmed_ = false;
    else
        moveArmed_ = schedEventPos_ >= 0 && schedEventPos_ < kGridRows;
    view_->showMoveArmed(moveArmed_);
}

void ScheduleGrid::deleteRow(int row) {
    const int base = FindKN4SchedMark();
    int r = row;
    // With rows 0..4 used, deleting row 2 moves 3 to 2 and 4 to 3, then blanks row 4. The shift
    // stops at the first free row, so records behind a gap stay where they are. For the last used
    // row, nothing moves and it is simply blanked.
    while (r + 1 < kGridRows && rowUsed(r + 1)) {
        week_[base + r] = week_[base + r + 1];
        ++r;
    }
    week_[base + r] = SchedRecord{};
}

void ScheduleGrid::DeleteAllFbreakEventsFromHour() {
    int row = 0;
    while (row < kGridRows && rowUsed(row)) {
        // After a delete the row number stays, because the next event has moved into this row;
        // stepping on would miss the second of two neighbouring breaks. "TBREAK" events are kept.
        if (platform::toUpperAscii(cartOf(record(row))) == "FBREAK")
            deleteRow(row);
        else
            ++row;
    }
}

void ScheduleGrid::deleteFloatingBreaksAndSave() {
    DeleteAllFbreakEventsFromHour();
    // The refresh must come before the save: save copies the timed flags from the drawn rows, and
    // rows from before the deletes would put them on the wrong events.
    KN4SchedRefresh();
    save();
}

void ScheduleGrid::clearMarkedEvent() {
    if (schedEventPos_ < 0 || schedEventPos_ >= kGridRows || !rowUsed(schedEventPos_))
        return;
    schedChanged_ = true;
    // A copy is needed, since deleteRow writes over the record the cart is read from.
    const std::string cart = cartOf(record(schedEventPos_));
    // A voice track is made for one airing in one place: deleting its event deletes its audio.
    if (platform::toUpperAscii(cart).starts_with("VT"))
        library_.deleteAudio(cart);
    deleteRow(schedEventPos_);
    KN4SchedRefresh();
}

void ScheduleGrid::clearHour() {
    if (!dialogs_.ask(kClearHourQuestion))
        return;
    schedChanged_ = true;
    std::vector<std::string> voiceTracks;
    for (int row = 0; row < kGridRows; ++row) {
        // The cart is read before its record is blanked. The loop covers the whole grid, so events
        // behind a gap are cleared too.
        const std::string cart = cartOf(record(row));
        if (platform::toUpperAscii(cart).starts_with("VT"))
            voiceTracks.push_back(cart);
        at(row) = SchedRecord{};
    }
    for (const auto& cart : voiceTracks)
        library_.deleteAudio(cart);
    // Redrawing first gives save empty rows to read, so no old timed flag returns to the blanked
    // records.
    KN4SchedRefresh();
    save();
}

void ScheduleGrid::copyOrEndPaste() {
    if (pasteMode_) {
        endPasteMode();
        return;
    }
    // The copy is taken from the file: an unsaved change is saved first or given up.
    ScheduleChangedMessage();
    reload();
    pasteMode_ = true;
    view_->showPasteMode(true);
    const bool hour = gridMode_ == Mode::Hour;
    // The last choice, day or hour, sets both the start and the size of the copy. The paste
    // methods rely on that size, and the mode checks in chooseDay and chooseHour keep them from
    // reading a buffer of the other kind.
    const int first = hour ? FindKN4SchedMark() : FindKN4SchedDay();
    const int count = hour ? kHourEvents : kDaySlots;
    pasteBuffer_.assign(static_cast<std::size_t>(count), SchedRecord{});
    for (int k = 0; k < count; ++k)
        pasteBuffer_[static_cast<std::size_t>(k)] = week_[first + k];
    copySourceIndex_ = first;
    // Only an hour paste has to shift start times, so only an hour copy notes its source hour.
    if (hour)
        copySourceHour_ = schedHour_;
    dialogs_.message(copiedMessage(hour));
}

bool ScheduleGrid::save() {
    // Lowered before the write, so a failed save does not leave the flag up; the return value is
    // what tells the caller.
    schedChanged_ = false;
    // The rows below must be the selected hour's, also when a reload failed after the
    // selection changed.
    if (rowsSlot_ != FindKN4SchedMark())
        drawRows();
    // The Trigger column decides what is timed: its start is the one the grid shows; an
    // untimed event keeps no start of its own (the start-time pass gives it one).
    for (int row = 0; row < kGridRows; ++row) {
        // Rows and records are paired by position alone, which is why a moved or deleted event has
        // to be redrawn before this loop runs.
        const GridRow& g = rows_[static_cast<std::size_t>(row)];
        SchedRecord& r = at(row);
        if (g.cells[7].starts_with("T")) {
            r.timedFlag = "T";
            r.startTenths = g.cells[8];
        } else {
            r.timedFlag = "";
            r.startTenths = "";
        }
    }
    if (store_.SaveKN4Sched(week_) != 0)
        return false;
    if (settings.airProtect) {
        HourSchedArray buffer;
        // The test runs after a successful write and takes the hour counted from 0, so hour 1 goes
        // in as 0. Its result buffer is not used further here.
        hourTest_.TestOneHourSchedulearray("TEST", buffer, schedDay_, schedHour_ - 1);
    }
    return true;
}

void ScheduleGrid::sendHourToAir() {
    // What goes on air is the file: an unsaved change is saved first or given up.
    ScheduleChangedMessage();
    if (!dialogs_.ask(kAirQuestion))
        return;
    const std::string when = airDayText(schedDay_) + "-" + airHourText(schedHour_);
    log_.UpdateEventLog("X", "To Air", "Sched to Air (" + when + ")", "All",
                        "The hour schedule (" + when +
                            ")was loaded from the scheduling screen to the On Air play list");
    // A failed read adds no events, but the play list is still prepared and redrawn.
    const bool loaded = reload();
    air_.prepare();
    if (loaded && !air_.full()) {
        const int first = FindKN4SchedMark();
        for (int n = 0; n < kHourEvents; ++n) {
            // Sending ends at the first free slot or when the play list is full. What is handed
            // over is the event's slot number in the week, not its position in the hour.
            if (week_[first + n].isFree() || air_.full())
                break;
            air_.append(first + n);
        }
    }
    air_.redraw();
    KN4SchedRefresh();
}

void ScheduleGrid::stopCue() {
    if (cue_ == GridCue::None)
        return;
    preview_.stopPreview();
    cue_ = GridCue::None;
    view_->showCue(cue_);
}

void ScheduleGrid::startCue(GridCue which) {
    // Read before stopCue resets it. Pressing the button of the running cue just stops it, while
    // the other button stops the old cue and starts its own.
    const bool wasPlaying = cue_ == which;
    stopCue();
    if (wasPlaying)
        return;
    std::optional<std::filesystem::path> file;
    // Without a marked, used row no file is found, and the operator gets the same message as for
    // missing audio.
    if (schedEventPos_ >= 0 && schedEventPos_ < kGridRows && rowUsed(schedEventPos_))
        file = library_.audioFileOf(cartOf(record(schedEventPos_)));
    if (!file) {
        dialogs_.message(kNoAudioFile);
        return;
    }
    // The failure report can come late. Comparing with the current cue keeps it from stopping a
    // preview of the other kind started in the meantime.
    const auto failed = alive_.guard([this, which] {
        // Heard of after the click, on a timer: told without a modal box.
        if (cue_ == which) {
            preview_.stopPreview();
            cue_ = GridCue::None;
            view_->showCue(cue_);
        }
        dialogs_.notify(kNoAudioFile);
    });
    const auto fromEnd =
        which == GridCue::NearEnd ? std::optional<std::int64_t>(kNearEndMs) : std::nullopt;
    // When the preview is refused, the cue stays at None as stopCue left it, so the button does
    // not show as playing.
    if (!preview_.playPreview(*file, fromEnd, settings.playShortAgainMs, failed)) {
        dialogs_.message(kNoAudioFile);
        return;
    }
    cue_ = which;
    view_->showCue(cue_);
}

void ScheduleGrid::cueFromStart() {
    startCue(GridCue::FromStart);
}

void ScheduleGrid::cueNearEnd() {
    startCue(GridCue::NearEnd);
}

int ScheduleGrid::firstFreeRow() const {
    for (int row = 0; row < kGridRows; ++row)
        if (!rowUsed(row))
            return row;
    // A full hour gives kGridRows, which is no valid row; placeEvent makes sure the last position
    // is free before it asks.
    return kGridRows;
}

bool ScheduleGrid::placeVoiceTrack(int row, const SchedRecord& fields) {
    // A used last position refuses the track: shifting rows down would push that event out of the
    // hour.
    if (row < 0 || row >= kGridRows || rowUsed(kGridRows - 1))
        return false;
    int target = row;
    if (schedEventPos_ < 0 || schedEventPos_ >= kGridRows) {
        // Without a mark the track goes to the first free row at or after `row`. The search can
        // stop at the last position, which is known to be free.
        while (target < kGridRows - 1 && rowUsed(target))
            ++target;
    } else {
        // With rows 0..5 used and target 2, rows 2..5 move to 3..6 and row 2 is free for the
        // track. The mark only selects this way of placing; the place itself comes from `row`.
        moveRow(kGridRows - 1, target); // the free last position comes to the target
    }
    // Starting from a blank record keeps the caller's timed flag, start and import time out of the
    // schedule.
    SchedRecord r;
    r.cartNo = fields.cartNo.str();
    r.title = fields.title.str();
    r.runTime = fields.runTime.str();
    r.intro = fields.intro.str();
    r.extro = fields.extro.str();
    r.eventType = fields.eventType.str();
    at(target) = r;
    schedChanged_ = true;
    KN4SchedRefresh();
    return true;
}

bool ScheduleGrid::hasRoomForEvent() const {
    // Mirrors the cases of placeEvent, so a caller can ask before it prepares an event: a free
    // last position is enough, and a full hour needs a marked event to replace.
    return !rowUsed(kGridRows - 1) || (schedEventPos_ >= 0 && schedEventPos_ < kGridRows);
}

void ScheduleGrid::reportHourFull() {
    dialogs_.message(kHourFull);
}

bool ScheduleGrid::placeEvent(const SchedRecord& event) {
    const bool marked = schedEventPos_ >= 0 && schedEventPos_ < kGridRows;
    int target = 0;
    if (!rowUsed(kGridRows - 1)) {
        if (!marked) {
            target = firstFreeRow();
        } else {
            target = schedEventPos_;
            // The free last slot comes to the marked row and the marked event moves one down. The
            // mark stays at its position and so points to the new event after the refresh.
            moveRow(kGridRows - 1, target);
        }
    } else if (marked) {
        // A full hour: the marked event is replaced.
        target = schedEventPos_;
    } else {
        // A full hour with nothing marked has no place for the event; it never overwrites
        // an event the operator did not choose.
        reportHourFull();
        return false;
    }
    at(target) = event;
    KN4SchedRefresh();
    return true;
}

void ScheduleGrid::rotateHourSongs() {
    // The day is passed counted from 1, the hour from 0.
    songs_.rotateHour(week_, schedDay_, schedHour_ - 1);
}

void ScheduleGrid::rotateDaySongs() {
    songs_.rotateDay(week_, schedDay_);
}

// --- read-outs --------------------------------------------------------------------------

std::string ScheduleGrid::GetArtist(std::string_view cart) {
    const auto entry = library_.findCart(cart);
    if (!entry)
        return {};
    // The cut to 25 characters comes before the search for the bracket, so a "[" further on plays
    // no part. "Some Band [live]" gives "Some Band".
    std::string text = platform::cutChars(entry->Text.str(), 25);
    if (const auto bracket = text.find('['); bracket != std::string::npos)
        text.resize(bracket);
    return platform::trim(text);
}

std::string ScheduleGrid::taggedTextOf(const SchedRecord& record) const {
    // The cart number names a file: only a name that stays inside the folder is read.
    const auto file = common::taggedTextFile(dataRoot_, cartOf(record));
    if (!file)
        return {};
    return platform::readFile(*file).value_or("");
}

std::string ScheduleGrid::DisplayBreakLengths() {
    const int row = schedEventPos_;
    if (row < 0 || row >= kGridRows || !rowUsed(row)) {
        // The tagged texts of an earlier mark are cleared as well, so they do not stay beside the
        // default line.
        view_->showTaggedTexts({}, {});
        return kBreakPanelDefault;
    }
    view_->showTaggedTexts(taggedTextOf(record(row)),
                           row > 0 ? taggedTextOf(record(row - 1)) : std::string());
    const SchedRecord& marked = record(row);
    const std::string cart = platform::toUpperAscii(cartOf(marked));
    if (isBreakMark(cart)) {
        // A break's title holds its planned length in whole seconds: "120" gives 1200 tenths. A
        // title that is not a number counts as 0, meaning no plan to compare with.
        const std::int32_t planned =
            platform::parseWholeNumber(platform::trim(marked.title.str())).value_or(0) * 10;
        // The break reaches to the event before the next break mark, the first free row or the end
        // of the grid. With nothing behind it, the mark itself is the last event.
        int last = row;
        while (last + 1 < kGridRows && rowUsed(last + 1) &&
               !isBreakMark(platform::toUpperAscii(cartOf(record(last + 1)))))
            ++last;
        const std::int32_t breakStart = startTenthsOf(marked);
        // The length is the end of the last event less the start of the break, not a sum of run
        // times. For a break at 36000 whose last event starts at 36800 and runs 300, that is 1100;
        // against a plan of 1200 the break is short by 100 tenths, shown as "00:10.0" and 10 secs.
        const std::int32_t actual =
            startTenthsOf(record(last)) + runTenthsOf(record(last)) - breakStart;
        auto secs = [](std::int32_t tenths) { return std::to_string(tenths / 10); };
        if (planned == 0)
            return "Break= " + lengthText(actual) + "    (" + secs(actual) + " secs),    ";
        const std::int32_t difference = planned - actual;
        if (difference == 0)
            return "BREAK IS PERFECTLY SIZED";
        const std::int32_t by = std::abs(difference);
        return std::string(difference > 0 ? "BREAK SHORT BY:   " : "BREAK LONG BY:   ") +
               lengthText(by) + "    (" + secs(by) + " secs)    " +
               "      Break= " + lengthText(planned) + "    (" + secs(planned) + " secs),    " +
               "      Actual= " + lengthText(actual) + "    (" + secs(actual) + " secs)";
    }
    const std::string artist = platform::toUpperAscii(GetArtist(cartOf(marked)));
    if (row == 0)
        return "-------  >>>  " + artist;
    return platform::toUpperAscii(GetArtist(cartOf(record(row - 1)))) + "  >>>  " + artist;
}

std::optional<std::string> ScheduleGrid::importTimeText() const {
    if (schedEventPos_ < 0 || schedEventPos_ >= kGridRows)
        return std::nullopt;
    // The text is read in pairs: "143005" gives hour 14, minute 30 and second 05. A shorter text
    // leaves the later parts empty.
    const std::string t = platform::trim(record(schedEventPos_).logTime.str());
    // "0" is the blank record's value: no imported line behind the event.
    if (t.empty() || t == "0")
        return std::nullopt;
    auto part = [&](std::size_t from) { return from < t.size() ? t.substr(from, 2) : ""; };
    return "Import Scheduled Hour = " + part(0) + ", " + "Minute = " + part(2) + ", " +
           "Second = " + part(4);
}

std::vector<std::string> ScheduleGrid::DisplayScheduleArray() {
    static constexpr std::size_t kWidths[] = {12, 10, 28, 12, 7, 7, 4, 8, 8};
    auto line = [](const std::array<std::string_view, 9>& fields) {
        std::string out;
        for (std::size_t k = 0; k < fields.size(); ++k)
            out += platform::padChars(fields[k], kWidths[k]);
        return out;
    };
    std::vector<std::string> lines{
        line({"START", "CART NO", "TITLE", "RUNTIME", "INTRO", "EXTRO", "TYP", "START", "STOP"})};
    textListRows_.clear();
    for (int row = 0; row < kGridRows; ++row) {
        const SchedRecord& r = record(row);
        if (r.isFree())
            continue;
        textListRows_.push_back(row);
        lines.push_back(
            line({r.startText.str(), r.cartNo.str(), r.title.str(), r.runTime.str(), r.intro.str(),
                  r.extro.str(), r.eventType.str(), r.startTenths.str(), r.endTenths.str()}));
    }
    return lines;
}

void ScheduleGrid::selectTextLine(int line) {
    if (textListRows_.empty())
        return;
    // The heading marks the first event.
    const std::size_t k = line <= 0 ? 0 : static_cast<std::size_t>(line - 1);
    // A line past the last event is ignored and the mark stays where it was.
    if (k >= textListRows_.size())
        return;
    schedEventPos_ = textListRows_[k];
    // Choosing in the text list just marks: it does not toggle like selectRow, and a waiting move
    // is dropped instead of being carried out.
    moveArmed_ = false;
    view_->showMoveArmed(false);
    view_->showMarkedRow(schedEventPos_);
    view_->showBreakLengths(DisplayBreakLengths());
    view_->showImportTime(importTimeText());
}

} // namespace kestrane::schedules
