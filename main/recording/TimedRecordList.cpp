/*
 * The timed-record schedule is kept as fixed-column text lines in a file, and this code edits,
 * checks and parses them. A change builds a new set of lines, writes the whole file and loads it
 * again, so the list in memory follows the file. Loading fills two parallel stores: the lines the
 * operator sees and the parsed events, where event n belongs to line n counted from 1. A line that
 * cannot be parsed keeps its place beside a blank event. The selection is a line number, with 0
 * for none.
 */
#include "main/recording/TimedRecordList.h"

#include "common/CartFileName.h"
#include "main/recording/RecordingNames.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>

namespace kestrane::recording {
namespace {

// `count` characters of UTF-8 text from character `from` (1-based); shorter near the end.
std::string midChars(std::string_view text, std::size_t from, std::size_t count) {
    // Positions are counted in characters, because a title may hold accented letters. Bytes of the
    // form 10xxxxxx continue a character and are stepped over, so characters 3 to 3 of "Zoé 1" are
    // the two bytes of "é". A start past the end gives an empty text.
    std::size_t pos = 0, chars = 0;
    auto next = [&](std::size_t at) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        return at;
    };
    while (pos < text.size() && chars + 1 < from) {
        pos = next(pos);
        ++chars;
    }
    std::size_t end = pos;
    for (std::size_t n = 0; n < count && end < text.size(); ++n)
        end = next(end);
    return std::string(text.substr(pos, end - pos));
}

using platform::twoFigures;

// Week order: the list sorts its lines without regard to case.
bool weekOrder(const std::string& a, const std::string& b) {
    // Comparing text puts events in time order because a line opens with its day figure and
    // carries zero-padded times in fixed columns.
    return platform::toLowerAscii(a) < platform::toLowerAscii(b);
}

using platform::kMessageBreak;

// Seconds since Sunday 00:00:00: Monday 01:00:10 is 86400 + 3610 = 90010.
int weekStart(const trrecord& r) {
    return (r.day - 1) * kSecondsPerDay + r.startSecond();
}

} // namespace

// LineToTRrecord reads these fields back by column number, so the widths, the colons and the
// positions used there must change together.
std::string TRentryToLine(const EventEntry& e) {
    const std::array<std::string, 10> fields = {
        e.day,  e.hour,  ":" + e.minute, ":" + e.second + "   ", e.source, e.trigger, e.length,
        e.cart, e.title, e.type};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += platform::padChars(fields[i], static_cast<std::size_t>(kLineWidths[i]));
    return line;
}

// Parses one line by its fixed columns, or returns nullopt with the reason in `why` when the
// caller passed one. Checks run from left to right and stop at the first field out of range. Blank
// titles and types do not fail but take their defaults.
std::optional<trrecord> LineToTRrecord(std::string_view line, std::string* why) {
    auto number = [&](std::size_t from, std::size_t count, const char* field, int low, int high,
                      std::int32_t& out) {
        const auto value = platform::parseWholeNumber(platform::trim(midChars(line, from, count)));
        if (!value || *value < low || *value > high) {
            if (why)
                *why = std::string("the ") + field + " \"" + midChars(line, from, count) +
                       "\" is not a number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return false;
        }
        out = *value;
        return true;
    };
    trrecord r;
    std::int32_t minutes = 0, seconds = 0;
    if (!number(1, 1, "day", 1, 7, r.day) || !number(16, 2, "hour", 0, 23, r.hour) ||
        !number(19, 2, "minute", 0, 59, r.minute) || !number(22, 2, "second", 0, 59, r.second) ||
        !number(27, 2, "source", 0, 16, r.source) || !number(35, 1, "trigger", 0, 3, r.trigger))
        return std::nullopt;
    const std::string length = platform::trim(midChars(line, 52, 5));
    // The length must fill all five places once trimmed. " 5:00" passes both number checks as 5
    // and 0 but is refused because only four characters remain.
    if (!number(52, 2, "length's minutes", 0, 99, minutes) ||
        !number(55, 2, "length's seconds", 0, 59, seconds) || length.size() != 5) {
        if (why && length.size() != 5)
            *why = "the length \"" + length + "\" is not mm:ss";
        return std::nullopt;
    }
    r.length = minutes * 60 + seconds;
    // An event of no length is refused; the longest that fits is 99:59, or 5999 seconds.
    if (r.length <= 0) {
        if (why)
            *why = "the length is 00:00";
        return std::nullopt;
    }
    // Each column is wider than its field, so the text is cut to the 8, 26 and 1 characters the
    // record is declared with.
    r.cart = platform::trim(platform::cutChars(midChars(line, 60, 10), 8));
    r.title = titleOrDefault(platform::cutChars(midChars(line, 70, 28), 26));
    r.type = typeOrDefault(platform::cutChars(midChars(line, 98, 2), 1));
    return r;
}

// Reads "mm:ss" by position: "01:30" gives 90, and zero gives nullopt. Seconds above 59 are not
// refused here, so "00:75" gives 75; add() turns such an entry away when LineToTRrecord checks the
// line.
std::optional<int> lengthBoxSeconds(std::string_view box) {
    const auto isFigure = [](char c) { return c >= '0' && c <= '9'; };
    if (box.size() < 5 || !isFigure(box[0]) || !isFigure(box[1]) || !isFigure(box[3]) ||
        !isFigure(box[4]))
        return std::nullopt;
    const int seconds =
        ((box[0] - '0') * 10 + (box[1] - '0')) * 60 + (box[3] - '0') * 10 + (box[4] - '0');
    if (seconds == 0)
        return std::nullopt;
    return seconds;
}

std::string headingLine() {
    const std::array<const char*, 10> headings = {"DAY",  "HH",     "MM",   "SS",    "SOURCE",
                                                  "TYPE", "LENGTH", "CART", "TITLE", "TYPE"};
    // The columns of a line, but the type's heading takes two.
    std::array<int, 10> widths = kLineWidths;
    widths[9] = 2;
    std::string line;
    // The minute and second headings get the same leading colon as the values below them, so that
    // they line up.
    for (std::size_t i = 0; i < headings.size(); ++i)
        line += platform::padChars(std::string(i == 2 || i == 3 ? ":" : "") + headings[i],
                                   static_cast<std::size_t>(widths[i]));
    return line;
}

TimedRecordList::TimedRecordList(std::filesystem::path file, links::EventLog& log,
                                 platform::Dialogs& dialogs)
    : file_(std::move(file)), log_(log), dialogs_(dialogs) {}

// Rebuilds lines and events from the file. When the file cannot be read, the list in memory stays
// as it was and the view is not told.
void TimedRecordList::LoadTRArray() {
    auto read = platform::readTextLines(file_);
    if (!read)
        return;
    std::vector<std::string> lines;
    for (auto& l : *read)
        if (!platform::trim(l).empty())
            lines.push_back(std::move(l));
    // Sorting comes before the cut to kMaxTimedEvents, so a list that is too long loses its latest
    // events of the week, not the last ones in the file.
    std::stable_sort(lines.begin(), lines.end(), weekOrder);
    if (static_cast<int>(lines.size()) > kMaxTimedEvents) {
        log_.UpdateEventLog("T", "TR-LIST", "list too long", "",
                            "The timed record list holds " + std::to_string(lines.size()) +
                                " events; only the first " + std::to_string(kMaxTimedEvents) +
                                " are taken");
        lines.resize(kMaxTimedEvents);
    }
    lines_ = std::move(lines);
    // Every slot is blanked first; otherwise events from a longer list loaded before would stay
    // behind the new ones and could still come due.
    std::fill(events_.begin(), events_.end(), trrecord{});
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        std::string why;
        if (auto r = LineToTRrecord(lines_[n], &why)) {
            events_[n + 1] = std::move(*r);
            continue;
        }
        // The line stays in the list for the operator to see; it never records.
        log_.UpdateEventLog("T", "TR-LIST", "line " + std::to_string(n + 1) + " not read", "",
                            "Line " + std::to_string(n + 1) +
                                " of the timed record list could not be read (" + why +
                                "); it will not be recorded: " + platform::trim(lines_[n]));
    }
    // A selection still in range keeps its number, which may now belong to another event. The
    // methods that delete or replace lines therefore clear it before they reload.
    if (selected_ > lineCount())
        selected_ = 0;
    view_->showLines(lines_);
}

bool TimedRecordList::writeAndReload(const std::vector<std::string>& lines) {
    std::string error;
    const bool ok = platform::writeTextLines(file_, lines, &error);
    if (!ok) {
        log_.UpdateEventLog("T", "TR-LIST", "list not saved", "",
                            "The timed record list could not be saved: " + error);
        dialogs_.message("ERROR" + std::string(kMessageBreak) + std::string(kMessageBreak) +
                         "The timed record schedule could not be saved: " + error);
    }
    // The reload also follows a failed write, so that the list shows what the file really holds
    // and not the change that was lost.
    LoadTRArray();
    return ok;
}

// True when the entry overlaps no event of the list. An entry whose fields are not numbers gives
// false as well, and add() has ruled that out before calling. On a conflict the event in the way
// becomes the selected line.
bool TimedRecordList::TestAddEventWindow(const EventEntry& entry) {
    const auto day = platform::parseWholeNumber(midChars(entry.day, 1, 1));
    const auto hour = platform::parseWholeNumber(entry.hour);
    const auto minute = platform::parseWholeNumber(entry.minute);
    const auto second = platform::parseWholeNumber(entry.second);
    const auto length = lengthBoxSeconds(entry.length);
    if (!day || !hour || !minute || !second || !length)
        return false;
    const int s = (*day - 1) * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second;
    const int e = s + *length;
    for (int n = 1; n <= std::min(lineCount(), kMaxTimedEvents); ++n) {
        const trrecord& r = event(n);
        if (r.blank())
            continue;
        // The same event a week before and after: an event late on Saturday reaches into
        // Sunday, and one early on Sunday is reached by it.
        for (int shift : {-kSecondsPerWeek, 0, kSecondsPerWeek}) {
            const int rs = weekStart(r) + shift;
            // Both ends count, so events may not touch: after a 15-second event at 10:00:00, a
            // start at 10:00:15 conflicts and 10:00:16 does not. Over the week's end, Saturday
            // 23:59:50 for 30 seconds spans 604790 to 604820, and an event on Sunday at 00:00:10,
            // shifted a week on, starts at 604810 and conflicts.
            if (s <= rs + r.length && rs <= e) {
                select(n);
                view_->selectLine(n, true);
                return false;
            }
        }
    }
    return true;
}

// Runs its checks from the cheapest to the list-wide one, and nothing is written until all have
// passed. The conflict test is last because it needs fields already known to be in range and may
// move the selection.
bool TimedRecordList::add(const EventEntry& entry) {
    if (platform::trim(entry.cart).empty() || platform::trim(entry.title).empty() ||
        platform::trim(entry.type).empty()) {
        dialogs_.message("Please enter a Cart number, Title, and Type");
        return false;
    }
    const std::string line = TRentryToLine(entry);
    // These three fields later become parts of the recording's file name, where a "+" would shift
    // the fields after it.
    if (unsafeNameField(platform::trim(entry.cart)) ||
        unsafeNameField(platform::trim(entry.title)) ||
        unsafeNameField(platform::trim(entry.type))) {
        dialogs_.message(
            illegalCharactersMessage("This event can not be added to the timed record schedule."));
        return false;
    }
    if (!lengthBoxSeconds(entry.length)) {
        dialogs_.message("The Length field is not correct");
        return false;
    }
    std::string why;
    // The finished line is parsed just as the reload will parse it, so an entry that could only
    // become an unreadable line is refused before it is saved.
    if (!LineToTRrecord(line, &why)) {
        dialogs_.message("This event can not be added to the timed record schedule: " + why);
        return false;
    }
    if (lineCount() >= kMaxTimedEvents) {
        dialogs_.message("The timed record schedule holds " + std::to_string(kMaxTimedEvents) +
                         " events, as many as it can." + std::string(kMessageBreak) +
                         std::string(kMessageBreak) +
                         "This event can not be added to the timed record schedule.");
        return false;
    }
    if (!TestAddEventWindow(entry)) {
        dialogs_.message("There is a conflicting Event !!!");
        return false;
    }
    // The change is made on a copy; lines_ itself is replaced only by the reload.
    std::vector<std::string> lines = lines_;
    lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(), weekOrder);
    if (!writeAndReload(lines))
        return false;
    select(lineCount());
    view_->selectLine(selected_, false);
    return true;
}

void TimedRecordList::select(int line) {
    // A number outside the list clears the selection.
    selected_ = line >= 1 && line <= lineCount() ? line : 0;
}

void TimedRecordList::deleteSelected() {
    if (selected_ < 1 || selected_ > lineCount())
        return;
    if (!dialogs_.ask("Are you certain that you want to delete this event?"))
        return;
    std::vector<std::string> lines = lines_;
    lines.erase(lines.begin() + (selected_ - 1));
    // Cleared before the reload, which would otherwise leave the number on the event that moves up
    // into the deleted one's place.
    selected_ = 0;
    writeAndReload(lines);
}

void TimedRecordList::deleteAll() {
    if (!dialogs_.ask("Would you like to delete the ENTIRE list?"))
        return;
    selected_ = 0;
    writeAndReload({});
}

// Looks only at the rest of today. The list is in week order, so the first hit is the next event,
// and one starting this very second counts. Blank events have day 0 and are passed over. Without a
// hit the selection stays where it was.
void TimedRecordList::GoToNowInList(const platform::CivilTime& now) {
    const int nowSecond = now.hour * 3600 + now.minute * 60 + now.second;
    for (int n = 1; n <= std::min(lineCount(), kMaxTimedEvents); ++n) {
        const trrecord& r = event(n);
        if (r.day == now.dayOfWeek && r.startSecond() >= nowSecond) {
            select(n);
            view_->selectLine(n, true);
            return;
        }
    }
    dialogs_.message("There are no more timed record events in this day");
}

std::optional<EventEntry> TimedRecordList::displayTR() const {
    if (selected_ < 1 || selected_ > lineCount())
        return std::nullopt;
    const std::string& line = lines_[static_cast<std::size_t>(selected_ - 1)];
    // The line is parsed afresh, so a line that could not be read gives nullopt instead of a blank
    // entry.
    const auto r = LineToTRrecord(line);
    if (!r)
        return std::nullopt;
    EventEntry e;
    // Days count from 1 and the table from 0; the parse has already held the day to 1..7 and the
    // trigger to 0..3.
    e.day = kDayEntries[static_cast<std::size_t>(r->day - 1)];
    e.hour = twoFigures(r->hour);
    e.minute = twoFigures(r->minute);
    e.second = twoFigures(r->second);
    e.source = twoFigures(r->source);
    e.trigger = kTriggerEntries[static_cast<std::size_t>(r->trigger)];
    e.length = twoFigures(r->length / 60) + ":" + twoFigures(r->length % 60);
    e.cart = platform::trim(r->cart.str());
    // Title and type come from the line and not from the record, where blanks have been replaced
    // by "title" and "X". The boxes thus show what was really entered.
    e.title = platform::trim(platform::cutChars(midChars(line, 70, 28), 26));
    e.type = platform::trim(platform::cutChars(midChars(line, 98, 2), 1));
    return e;
}

void TimedRecordList::changePlaceholder() {
    dialogs_.message("This function is not yet completed");
}

void TimedRecordList::deleteDayPlaceholder(const std::string& dayEntry) {
    if (dialogs_.ask("Would you like to delete all of the events from the selected day ? (" +
                     dayEntry + ")"))
        dialogs_.message("This function is not yet completed");
}

void TimedRecordList::copyDayPlaceholder() {
    if (dialogs_.ask("Would you like to copy the selected day to the next day you select?"))
        dialogs_.message("This function is not yet completed");
}

void TimedRecordList::makeTestSchedule(int everyMinutes) {
    // Does nothing unless the test setting is on and the step is 5 or 12 minutes, the two steps
    // the question and the count below are written for.
    if (!settings.testOn || (everyMinutes != 5 && everyMinutes != 12))
        return;
    const bool five = everyMinutes == 5;
    const std::string question = "QUESTION" + std::string(kMessageBreak) +
                                 std::string(kMessageBreak) +
                                 "Would you like to create a TEST Timed Record schedule " +
                                 (five ? "every five minutes through the week (2016 events)?"
                                       : "every twelve minutes through the week (840 events) ?") +
                                 std::string(kMessageBreak) + std::string(kMessageBreak) +
                                 "WARNING: this will delete the current timed record schedule !" +
                                 std::string(kMessageBreak) + std::string(kMessageBreak);
    if (!dialogs_.ask(question))
        return;
    // Every event of the plan, written once: the plan is the same as adding them one by one.
    std::vector<std::string> lines;
    // Twelve events an hour over 24 hours and 7 days make 2016, and five make 840, as the question
    // says.
    const int perHour = five ? 12 : 5;
    for (int day = 1; day <= 7; ++day)
        for (int hour = 0; hour < 24; ++hour)
            for (int n = 1; n <= perHour; ++n) {
                EventEntry e;
                e.day = kDayEntries[static_cast<std::size_t>(day - 1)];
                e.hour = twoFigures(hour);
                // The minutes run from 00 to 55 in steps of five, or from 00 to 48 in steps of
                // twelve. At 15 seconds each, the events stay well apart, so no conflict test is
                // needed.
                e.minute = twoFigures((n - 1) * everyMinutes);
                e.second = "00";
                e.source = settings.testSource;
                e.trigger = kTriggerEntries[0];
                e.length = "00:15";
                // The cart names repeat every hour. "TestR 12", the longest, just fits the 8
                // characters a cart may have.
                e.cart = "TestR " + std::to_string(n);
                e.title = "test title";
                e.type = "X";
                lines.push_back(TRentryToLine(e));
            }
    std::stable_sort(lines.begin(), lines.end(), weekOrder);
    // The old selection would point into a list that is about to be replaced.
    selected_ = 0;
    writeAndReload(lines);
}

} // namespace kestrane::recording
