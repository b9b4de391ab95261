/*
 * Turns the lines of a traffic or music log into events of the week schedule and writes the week
 * file back whole. Opening a log fills records_; assign then rebuilds hours of the log's first day
 * from it, and the merges fit music around the events already in an hour, picked by category or
 * taken from a music log. Assign and the merges work on a local copy of the week, loaded from the
 * file and saved in one write at the end, so a stop before that leaves an existing file alone.
 * Merging needs trafficAssigned_, which assign and the grid merge set. Songs give way to traffic
 * when an hour's 100 positions run short.
 */
#include "main/schedules/ScheduleImport.h"

#include "common/TimeText.h"
#include "main/links/EventLog.h"
#include "main/schedules/AirSchedule.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrane::schedules {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoPathMessage =
    "No Schedule file path exists to import into. Please select a schedule path in Setup";
constexpr const char* kNotTrafficMessage = "This is not a Traffic file";
constexpr const char* kNotMusicMessage = "This is not a Music file";
constexpr const char* kLineOneMessage =
    "Error- line 1 has an incorrect day and hour field.  Will use line 2 instead!!!";
constexpr const char* kNoValidLinesMessage = "Error- please load a valid Kestrane import file !!!";
constexpr const char* kNoTrafficAssigned =
    "A traffic file must be assigned (imported) before Music can be merged";
constexpr const char* kTrafficFirst =
    "You must first import a Traffic file before merging music into it.";
constexpr const char* kNoMerge = "Music could not be merged!";
constexpr const char* kNoTemplates = "There are no Music templates to merge!";
constexpr const char* kNoTemplatesForHours =
    "There are no Music templates to merge to match these hours!";
constexpr const char* kOrderQuestion =
    "MESSAGE\n\r\n\rChoose 'YES' to import Music in SEQUENTIAL order (Classic Import)\n\r\n\r... "
    "or ...\n\r\n\rChoose 'NO' to import Music by TIME (New for 2013)\n\r\n\r";
constexpr const char* kCreateQuestion = "No Schedule file exists. Would you like to create one?";
constexpr const char* kNotImportFormat = "File is not in Kestrane import format";

// Lines left out are logged one by one up to this many per operation; the rest are counted.
constexpr int kLeftOutLogged = 20;

std::optional<int> number(std::string_view text) {
    return platform::parseWholeNumber(text);
}

// The day, hour, minute and second of a line, each in its range; nullopt for a line that
// cannot be placed (a missing or impossible date gives day "0" or an empty day).
struct LineTime {
    // Day runs 1..7 with 1 for Sunday, as DayName reads it. The hour is the clock hour 0..23, not
    // the 1..24 of the schedule grid.
    int day = 0, hour = 0, minute = 0, second = 0;
    // Tenths of a second since midnight, the unit of the stored start and end times: 1:02:03 gives
    // 36000 + 1200 + 30 = 37230.
    std::int32_t tenths() const { return hour * 36000 + minute * 600 + second * 10; }
};

// The one test of whether a line can be placed. Assign and the merges of an imported log call it
// again for a line where they need its time, so they agree on which lines are left out.
std::optional<LineTime> lineTime(const ImportRecord& r) {
    const auto day = number(r.dayOfWeek);
    const auto hour = number(r.hour);
    const auto minute = number(r.minute);
    const auto second = number(r.second);
    // One field that is no number is enough to refuse the line. A missing second is not taken as
    // 0, because the line would then land at a time the log never gave.
    if (!day || !hour || !minute || !second)
        return std::nullopt;
    if (*day < 1 || *day > 7 || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59 ||
        *second < 0 || *second > 59)
        return std::nullopt;
    return LineTime{*day, *hour, *minute, *second};
}

// Why a line cannot be placed, with the fields as the file gives them.
std::string unplaceableWhy(const ImportRecord& r) {
    return "date or time not valid (day \"" + r.dayOfWeek + "\", " + r.hour + ":" + r.minute + ":" +
           r.second + ")";
}

// The closing message's line on the lines left out for their date or time.
std::string leftOutText(int count) {
    return std::to_string(count) +
           " lines left out: their date or time is not valid (see the event log)";
}

// Event n (1..100) of an hour of the week; a free record outside the hour.
const SchedRecord& hourPosition(const WeekSchedule& week, int day, int hour, int n) {
    // Static because a reference is returned. The fills look one position ahead, so at position
    // 100 they ask for 101 and must get a free record instead of the first event of the next hour.
    static const SchedRecord kFree{};
    return n >= 1 && n <= kHourEvents ? week.at(day, hour, n) : kFree;
}

// Traffic events of an hour from position `from` on: music never takes their room.
int trafficFrom(const WeekSchedule& week, int day, int hour, int from) {
    // Counts the used positions from `from` to 100, songs of an earlier merge included, since
    // nothing here tells them from traffic. With `from` at 101 the answer is 0.
    int left = 0;
    for (int n = from; n <= kHourEvents; ++n)
        left += hourPosition(week, day, hour, n).isFree() ? 0 : 1;
    return left;
}

// Writes a rebuilt hour back: the traffic from position `from` on that the merge did not reach
// keeps its place after what was built in `out`.
void writeRebuiltHour(WeekSchedule& week, int day, int hour, std::vector<SchedRecord>& out,
                      int from) {
    // The events the fill had not reached are added in their old order and the holes between them
    // are dropped. The size test ends the copy at 100 events.
    for (int n = from; n <= kHourEvents && static_cast<int>(out.size()) < kHourEvents; ++n)
        if (!hourPosition(week, day, hour, n).isFree())
            out.push_back(hourPosition(week, day, hour, n));
    // Pads a short hour with default records, the same value used to blank a position, so old
    // events past the new end do not survive.
    out.resize(kHourEvents);
    // The week is overwritten only here. Until `out` is complete, the fill and the loop above
    // still read the old hour through hourPosition.
    for (int n = 1; n <= kHourEvents; ++n)
        week.at(day, hour, n) = out[static_cast<std::size_t>(n - 1)];
}

// A time field of one character gets its leading "0"; then right-justified in two.
std::string twoFigureField(std::string_view field) {
    // "7" gives "07" and an empty field gives two blanks, so hour, minute and second keep their
    // columns when they are joined into logTime. A longer field is not cut.
    std::string t = platform::trim(field);
    if (t.size() == 1)
        t = "0" + t;
    while (platform::utf8Length(t) < 2)
        t = " " + t;
    return t;
}

// "ss.0" of a whole-seconds field: 5 gives "05.0", 12 gives "12.0"; "00.0" for no number.
std::string secondsText(std::string_view field) {
    const auto n = number(field);
    if (!n || *n < 0)
        return "00.0";
    return (*n < 10 ? "0" : "") + std::to_string(*n) + ".0";
}

// Whole seconds as tenths in text: 5 gives "50". A negative value or no number gives "0", to match
// the "00.0" of secondsText.
std::string tenthsOfSeconds(std::string_view field) {
    const auto n = number(field);
    return n && *n >= 0 ? std::to_string(*n * 10) : "0";
}

// A stored time that does not parse counts as 0, so in the fills such an event is due at once and
// takes no time.
std::int32_t storedTenths(const common::CompactText<6>& field) {
    return number(field.str()).value_or(0);
}

// The command word of a log cart: capitals, the short forms spelled out, "SO<n>" a source.
std::string commandWord(std::string_view cart) {
    // A cart that is no command word comes back as it is, only trimmed and in capitals, because
    // the result also becomes the event's cart number.
    std::string w = platform::toUpperAscii(platform::trim(cart));
    if (w == "TIMD")
        w = "TIMED";
    else if (w == "BRK")
        w = "BREAK";
    else if (w == "TBRK")
        w = "TBREAK";
    else if (w == "FBRK")
        w = "FBREAK";
    if (w.rfind("SO", 0) == 0) {
        // Only the two characters after "SO" are looked at. "SO12" gives "12"; the full word
        // "SOURCE 5" gives "UR", which is no number, so it passes through unchanged.
        const std::string digits = platform::trim(platform::cutChars(w.substr(2), 2));
        const auto n = number(digits);
        // Sources run 0..16, so "SO17" stays a plain word. The digit test also refuses a sign,
        // which a number parse alone might accept.
        if (n && *n >= 0 && *n <= 16 &&
            digits.find_first_not_of("0123456789") == std::string::npos) {
            char buf[8];
            // The source number is right-justified in two columns: "SO5" becomes "SOURCE 5" and
            // "SO12" becomes "SOURCE12", both eight characters long.
            std::snprintf(buf, sizeof buf, "%2.2s", digits.c_str());
            w = "SOURCE" + std::string(buf);
        }
    }
    return w;
}

// substr on a view stops at its end, so a text shorter than the prefix compares unequal and needs
// no length test first.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Matches the word built from a BSAT line, such as "SAT03-07" with its dash at index 5. "SAT-STOP"
// has a "T" there and does not match, which is why callers test for it separately.
bool isSatelliteStart(std::string_view w) {
    return startsWith(w, "SAT") && w.size() >= 6 && w[5] == '-';
}

// These words are instructions in the log and not carts. The conversions use the test to keep them
// from getting the "S" or "M" type of a playable event.
bool isBreakWord(std::string_view w) {
    return w == "NOTE" || w == "DROP" || w == "TIMED" || w == "BREAK" || w == "TBREAK" ||
           w == "FBREAK";
}

// The parts of the conversion a traffic and a music line share: the word, the satellite
// events, the run time, intro and extro. `start` is the event's start in tenths.
SchedRecord convertCommon(const ImportRecord& r, std::string& w, std::int32_t start,
                          bool airProtect, bool traffic) {
    // The word found goes back through `w`, because the callers' type rules and finishEvent test
    // it after this returns.
    SchedRecord ev;
    std::string title = r.title;
    std::string type;
    w = commandWord(r.cart);
    if (w == "ESAT") {
        w = "SAT-STOP";
        title = "Stop Satellite Operation";
        type = "6";
    } else if (w == "BSAT") {
        // `from` counts characters from 1, and the part is the difference of two prefixes because
        // substr counts bytes. The title "03-07 A 123" gives "03", "07", "A" and "123", hence the
        // cart "SAT03-07" and the title "Start Sat-A-123". The lambda reads `title` by reference,
        // so the parts must be taken before the title is replaced.
        auto part = [&](std::size_t from, std::size_t n) {
            return platform::cutChars(title, from - 1 + n)
                .substr(platform::cutChars(title, from - 1).size());
        };
        // The title reads "cc-jj J vvv": channel, jock, variance.
        const std::string a = part(1, 2), b = part(4, 2), c = part(7, 1), e = part(9, 3);
        w = "SAT" + a + "-" + b;
        title = "Start Sat-" + c + "-" + e;
        type = "6";
    }
    std::int32_t run = 0;
    if (w != "BREAK") {
        // A missing or negative run time counts as 0, so the event never ends before it starts.
        run = std::max(0, number(r.runSeconds).value_or(0)) * 10;
    } else if (const auto n = number(platform::trim(title)); n && *n > 0) {
        // A BREAK carries its length in seconds as its title: "90" gives a run of 900 tenths. With
        // a title that is no positive number, the run stays 0 and the title is kept.
        run = *n * 10;
        title = "Stopset break";
    }
    // Under air protect these two traffic breaks take no time, so their end equals their start and
    // the merges do not move their fill on for them.
    if (traffic && airProtect && (w == "FBREAK" || w == "TBREAK"))
        run = 0;
    const std::int32_t end = start + run;

    ev.startText = common::TenthsToRunTime(start);
    ev.cartNo = w;
    ev.title = title;
    // Two steps: tenths to the ten-character time, then to the shorter run-time column. 2054
    // tenths is 3 min 25.4 s and is stored as "03:25.40".
    ev.runTime = TimeTextToRunText(common::TenthsToRunTime(run));
    ev.intro = secondsText(r.intro);
    ev.extro = secondsText(r.extro);
    ev.runTenths = std::to_string(run);
    ev.introTenths = tenthsOfSeconds(r.intro);
    ev.extroTenths = tenthsOfSeconds(r.extro);
    // The mark is "99" only when the log gives both intro and extro. A field holding "0" counts as
    // given, since the test is for text and not for a value.
    ev.introExtroMark =
        !platform::trim(r.intro).empty() && !platform::trim(r.extro).empty() ? "99" : "0";
    ev.eventType = type;
    ev.startTenths = std::to_string(start);
    ev.endTenths = std::to_string(end);
    return ev;
}

// The finishing rules both conversions share: timed breaks, the "--" titles, the markers.
void finishEvent(SchedRecord& ev, const std::string& w, const char* dropFlag) {
    // Runs last in both conversions because its rules overwrite the type and title set before it.
    if (w == "TBREAK" || w == "FBREAK")
        ev.timedFlag = "T";
    const std::string trimmed = platform::trim(ev.title.str());
    // The length test guards the substr, which throws when it starts past the end. Dashes at the
    // ninth and tenth characters of the trimmed title set type "7" over what the cart word gave.
    if (trimmed.size() >= 10 && trimmed.substr(8, 2) == "--")
        ev.eventType = "7";
    // Takes the exact word DROP from the "6" of the traffic rules to "5"; a word that merely
    // begins with DROP keeps its "6". The flag is the caller's: "T" for traffic, "X" for music.
    if (w == "DROP") {
        ev.title = "Drop Over-Scheduled Events";
        ev.eventType = "5";
        ev.timedFlag = dropFlag;
    }
    if (w == "TIMED") {
        ev.title = "The next Event is Timed";
        ev.eventType = "5";
        ev.timedFlag = "";
    }
}

// Writes the week's 17000 records as the file holds them.
std::string weekBytes(const WeekSchedule& week) {
    // Slots count from 1, so slot s starts at byte (s - 1) * kSize. Bytes that no slot covers stay
    // zero, and the size is the one loadWeek asks for when it reads the week back.
    std::string bytes(kSchedFileSize, '\0');
    for (int slot = 1; slot <= kWeekSlots; ++slot)
        writeSchedRecord(week[slot],
                         std::span<char, SchedRecord::kSize>(
                             bytes.data() + static_cast<std::size_t>(slot - 1) * SchedRecord::kSize,
                             SchedRecord::kSize));
    return bytes;
}

// The hour's events, removing position `n` (1..100): the later ones move up, the last
// position becomes free. Nothing outside the hour is touched.
void DeleteImportedSlot(WeekSchedule& week, int day, int hour, int n) {
    // Upward order matters: a position is copied down before the next step overwrites it.
    for (int k = n; k < kHourEvents; ++k)
        week.at(day, hour, k) = week.at(day, hour, k + 1);
    week.at(day, hour, kHourEvents) = SchedRecord{};
}

// `ParseTemplateDayHour`: the day and hour of a template file's name "...[d-h]...".
std::optional<std::pair<int, int>> ParseTemplateDayHour(std::string_view name) {
    // "[2-14]" gives day 2 and hour 14, with the hour counted 1..24 as templateFile expects. A
    // missing bracket or dash, or a part that is no number, gives nullopt. Ranges are not checked
    // here, so an impossible pair just matches no hour.
    const auto open = name.find('[');
    if (open == std::string_view::npos)
        return std::nullopt;
    const auto dash = name.find('-', open + 1);
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto close = name.find(']', dash + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    const auto day = number(name.substr(open + 1, dash - open - 1));
    const auto hour = number(name.substr(dash + 1, close - dash - 1));
    if (!day || !hour)
        return std::nullopt;
    return std::pair{*day, *hour};
}

} // namespace

// --- texts ------------------------------------------------------------------------------------

std::string HourLabel(int hour, int oneBased) {
    // With `oneBased` 0 the hour is 0..23, otherwise 1..24: HourLabel(0, 0) is "12am" and
    // HourLabel(13, 1) is "12pm". Out of range gives an empty text.
    const int h = oneBased == 0 ? hour : hour - 1;
    if (h < 0 || h > 23)
        return {};
    const int twelve = h % 12 == 0 ? 12 : h % 12;
    return std::to_string(twelve) + (h < 12 ? "am" : "pm");
}

std::string DayName(int day) {
    static constexpr std::array<const char*, 7> kNames = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // An empty name lets the messages be put together even when no valid day is at hand.
    if (day < 1 || day > 7)
        return {};
    return kNames[static_cast<std::size_t>(day - 1)];
}

std::optional<std::int32_t> TimeTextToTenths(std::string_view text) {
    // A negative result is the parser's sign of failure. It becomes nullopt here so that a caller
    // cannot add it to a time.
    const std::int32_t tenths = common::RunTimeToTenths(text);
    if (tenths < 0)
        return std::nullopt;
    return tenths;
}

std::string TimeTextToRunText(std::string_view text) {
    // Takes the minutes, seconds and tenth out of "hh:mm:ss.t", so "00:03:25.4" gives "03:25.40".
    // Padding to ten characters keeps the fixed positions inside the string. The hours are not
    // carried over.
    const std::string t = platform::padChars(text, 10);
    return t.substr(3, 2) + ":" + t.substr(6, 2) + "." + t.substr(9, 1) + "0";
}

namespace {

// One hour's compaction; `at(n)` is the hour's position n (1..100). Positions are written only
// when the hour has a gap to close.
template <class At> void compactOneHour(At&& at) {
    // Searches from the end for the last used position; the loop stops by itself once `last` is
    // set. It stays 0 for an empty hour, which then counts as having no gap.
    int last = 0;
    for (int n = kHourEvents; n >= 1 && last == 0; --n)
        if (!std::as_const(at(n)).isFree())
            last = n;
    // The events up to the last keep their order; what follows the last moves up with them, and
    // the positions freed at the end are blank.
    std::vector<SchedRecord> kept;
    for (int n = 1; n <= last; ++n)
        if (!std::as_const(at(n)).isFree())
            kept.push_back(at(n));
    // As many events as the last used position means there is no hole, so nothing is written.
    if (static_cast<int>(kept.size()) == last)
        return;
    for (int n = last + 1; n <= kHourEvents; ++n)
        kept.push_back(at(n));
    // With positions 1, 2 and 4 used, three events and the 96 records after position 4 make 99.
    // The resize adds the one blank that brings the hour back to 100.
    kept.resize(kHourEvents);
    for (int n = 1; n <= kHourEvents; ++n)
        at(n) = kept[static_cast<std::size_t>(n - 1)];
}

} // namespace

void CompactScheduleHours(WeekSchedule& week) {
    // Hours are closed up one at a time, so an event never moves into another hour. The hour index
    // runs from 0 while positions run from 1.
    for (int day = 1; day <= kSchedDays; ++day)
        for (int hour = 0; hour < kSchedHours; ++hour)
            compactOneHour([&](int n) -> SchedRecord& { return week.at(day, hour, n); });
}

void CompactScheduleHour(HourSchedArray& hour) {
    compactOneHour([&](int n) -> SchedRecord& { return hour[n]; });
}

bool IsImportCommandWord(std::string_view cart) {
    // Knows the short and the long spellings, because it is given the cart as the log has it,
    // before commandWord. Whatever begins with "SO" counts as a source command, including a cart
    // number that does.
    const std::string w = platform::toUpperAscii(platform::trim(cart));
    static constexpr std::array<std::string_view, 13> kWords = {
        "NOTE",   "TIMD", "TIMED",  "DROP",   "BRK",  "BREAK", "TBRK",
        "TBREAK", "FBRK", "FBREAK", "SOURCE", "ESAT", "BSAT"};
    return std::find(kWords.begin(), kWords.end(), w) != kWords.end() || startsWith(w, "SO");
}

// --- conversions ------------------------------------------------------------------------------

SchedRecord convertTrafficRecord(const ImportRecord& r, ImportSender sender, bool airProtect) {
    // Fields that do not parse count as 0 here. The importer has already refused such lines
    // through lineTime, so this matters to other callers only.
    const std::int32_t start = number(r.hour).value_or(0) * 36000 +
                               number(r.minute).value_or(0) * 600 +
                               number(r.second).value_or(0) * 10;
    std::string w;
    SchedRecord ev = convertCommon(r, w, std::max(0, start), airProtect, true);
    // Keeps the log's own time as six figures, "070500" for 7:05:00, beside the start time the
    // schedule works with.
    ev.logTime = twoFigureField(r.hour) + twoFigureField(r.minute) + twoFigureField(r.second);
    // The type rules go from general to special and a later one wins, so their order matters: a
    // "COM" cart first gets "S" and ends as "6". For another sender a plain cart keeps an empty
    // type.
    if (sender == ImportSender::Traffic && !isBreakWord(w))
        ev.eventType = "S";
    if (w == "NOTE")
        ev.eventType = "9";
    if (startsWith(w, "SO") || w == "SAT-STOP" || isSatelliteStart(w))
        ev.eventType = "6";
    if (startsWith(w, "FBREAK") || startsWith(w, "TBREAK"))
        ev.eventType = "9";
    if (startsWith(w, "DROP") || startsWith(w, "COM"))
        ev.eventType = "6";
    finishEvent(ev, w, "T");
    return ev;
}

SchedRecord ConvertMusicRecord(const ImportRecord& r, std::int32_t hourStart) {
    std::string w;
    // The songs given the same `hourStart` all carry it as their start; their place in the hour
    // comes from their position. Unlike traffic, a break word keeps its run time here.
    SchedRecord ev = convertCommon(r, w, hourStart, false, false);
    ev.logTime = "0";
    if (!isBreakWord(w))
        ev.eventType = "M";
    // A NOTE from a music log is type "5", while one from a traffic log is type "9".
    if (w == "NOTE")
        ev.eventType = "5";
    if (startsWith(w, "SOURCE") || w == "SAT-STOP" || isSatelliteStart(w))
        ev.eventType = "6";
    finishEvent(ev, w, "X");
    return ev;
}

SchedRecord SongToEvent(const library::DirectoryInfo& song, std::int32_t hourStart) {
    SchedRecord ev;
    // The library run time lacks the hours, so "00:" goes in front to make it a full time. One
    // that cannot be read counts as 0, and such a song does not move a merge's fill on.
    const std::int32_t run =
        TimeTextToTenths("00:" + platform::trim(song.Runtime.str())).value_or(0);
    ev.cartNo = platform::toUpperAscii(song.Cart.str());
    ev.title = song.Title.str();
    ev.startText = common::TenthsToRunTime(hourStart);
    ev.startTenths = std::to_string(hourStart);
    ev.endTenths = std::to_string(hourStart + run);
    ev.runTime = TimeTextToRunText(common::TenthsToRunTime(run));
    // Library songs without an intro or extro get the same "00.0" that a log line without one
    // gets.
    ev.intro = song.Intro.empty() ? "00.0" : song.Intro.str();
    ev.extro = song.Extro.empty() ? "00.0" : song.Extro.str();
    ev.runTenths = std::to_string(run);
    // Only the first two characters go into the tenths, so an intro of "12.5" is stored as "120"
    // and the fraction stays in the text field alone.
    ev.introTenths = tenthsOfSeconds(platform::cutChars(ev.intro.str(), 2));
    ev.extroTenths = tenthsOfSeconds(platform::cutChars(ev.extro.str(), 2));
    ev.eventType = "M";
    return ev;
}

// --- the import -------------------------------------------------------------------------------

ScheduleImport::ScheduleImport(MergeSongs& songs, const AirSchedule& airSchedule,
                               ImportTarget& target, links::EventLog& log,
                               platform::Dialogs& dialogs, fs::path dataRoot)
    : songs_(songs), airSchedule_(airSchedule), target_(target), log_(log), dialogs_(dialogs),
      dataRoot_(std::move(dataRoot)) {}

void ScheduleImport::openFile(const fs::path& file) {
    // The type is cleared first, so an old log's type is not shown while the new one loads. It is
    // set again at the end from the new lines.
    fileType_.clear();
    view_->showFileType(fileType_);
    ImportFileLines loaded = LoadImportFile(file);
    lines_ = std::move(loaded.lines);
    fileLines_ = std::move(loaded.fileLines);
    view_->showLines(lines_);
    // A read error does not end the opening: the lines read before it are kept and go through the
    // parse below.
    if (!loaded.readError.empty()) {
        dialogs_.message("ERROR- the import file " + file.string() + " could not be read (" +
                         loaded.readError + "). " + std::to_string(lines_.size()) +
                         " lines were read.");
        log_.UpdateEventLog("X", "IMPORT", "Import file", "",
                            "Import file not read: " + file.string() + " (" + loaded.readError +
                                ")");
    }
    if (loaded.linesLeftOut > 0) {
        dialogs_.message("MESSAGE\n\r\n\rThe import file holds more than " +
                         std::to_string(kImportRecords) + " lines; the last " +
                         std::to_string(loaded.linesLeftOut) + " were left out.");
        log_.UpdateEventLog("X", "IMPORT", "Import file", "",
                            std::to_string(loaded.linesLeftOut) + " lines past " +
                                std::to_string(kImportRecords) + " left out of " + file.string());
    }
    std::error_code ec;
    // Only whether this setup file exists counts here; the answer is passed to the parse as a
    // switch.
    const bool codes = fs::exists(dataRoot_ / "KestraneSetup" / "RDS Traffic.txt", ec);
    ImportParse parsed;
    try {
        parsed = ParseImportLines(lines_, codes);
    } catch (const std::exception&) {
        // After a throw `parsed` is still empty, so records_ becomes empty as well and assign will
        // refuse the file for having no valid line.
        dialogs_.message(kNotImportFormat);
    }
    records_ = std::move(parsed.records);
    // The marks belong to the records of one file. A newly opened log starts with none placed,
    // even if it is the same file again.
    placedByTime_.assign(records_.size(), false);
    if (!parsed.badDateLines.empty()) {
        // One message for the file; the lines are named in the log.
        dialogs_.message(kImportDateMessage);
        std::string which;
        // At most ten lines are named and " ..." stands for the rest. The parse counts its lines
        // from 1, hence the - 1 before fileLineOf turns a record index into the line of the file.
        for (std::size_t k = 0; k < parsed.badDateLines.size() && k < 10; ++k)
            which +=
                (k ? ", " : "") +
                std::to_string(fileLineOf(static_cast<std::size_t>(parsed.badDateLines[k] - 1)));
        if (parsed.badDateLines.size() > 10)
            which += " ...";
        log_.UpdateEventLog("X", "IMPORT", "Import dates", "",
                            std::to_string(parsed.badDateLines.size()) +
                                " import lines with a date that does not exist or read (lines " +
                                which + ") in " + file.string());
    }
    selectRow(0);
    // Assign and the merges compare this text with "Traffic File" and "Music File" to decide
    // whether they may run.
    fileType_ = importFileType(lines_);
    view_->showFileType(fileType_);
}

void ScheduleImport::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(records_.size()))
        return;
    const ImportRecord& r = records_[static_cast<std::size_t>(row)];
    const auto weekday = number(r.dayOfWeek);
    const auto month = number(r.month);
    const auto day = number(r.day);
    // A row without a full date shows nothing new, so the details of the row chosen before stay in
    // view.
    if (!weekday || !month || !day || r.fullYear == 0)
        return;
    const std::string when = DayName(*weekday) + ", " + scheduleDateText(r.fullYear, *month, *day) +
                             ", " + r.hour + ":" + r.minute + ":" + r.second;
    const std::string what = platform::cutChars(r.cart + ", " + r.title, 34);
    view_->showRecordDetails(when, what);
}

fs::path ScheduleImport::weekPath() const {
    // A week file created during an import takes precedence over the file the target has in use,
    // for the loads and saves that follow.
    return createdWeekFile_ ? *createdWeekFile_ : target_.weekFileInUse();
}

bool ScheduleImport::loadWeek(WeekSchedule& week) {
    const fs::path path = weekPath();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // Reached only when there is no week file at all. Refusing, or leaving the file choice
        // empty, gives false, and the caller stops without a further message.
        if (!dialogs_.ask(kCreateQuestion))
            return false;
        const auto chosen =
            dialogs_.chooseFile("Create a Schedule file", path.parent_path().string());
        if (!chosen || platform::trim(*chosen).empty())
            return false;
        week.blankAll();
        // Must be set before saveWeek, which asks weekPath where to write. When the write fails it
        // is reset, so later imports go back to the target's own file.
        createdWeekFile_ = fs::path(*chosen);
        if (!saveWeek(week)) {
            createdWeekFile_.reset();
            return false;
        }
        dialogs_.message("Schedule file is at " + createdWeekFile_->string());
        return true;
    }
    const auto bytes = fs::is_regular_file(path, ec) ? platform::readFile(path) : std::nullopt;
    // A file longer than the week is accepted, but what follows the week's bytes is not read and
    // is gone after the next save.
    bool whole = bytes && bytes->size() >= kSchedFileSize;
    // The records are checked in full before the first one is taken over, so a damaged file never
    // leaves a half-filled week behind.
    for (std::size_t k = 0; whole && k < static_cast<std::size_t>(kWeekSlots); ++k)
        whole = schedRecordIntact(std::span<const char, SchedRecord::kSize>(
            bytes->data() + k * SchedRecord::kSize, SchedRecord::kSize));
    if (!whole) {
        dialogs_.message("ERROR- the week schedule " + path.string() +
                         " could not be read. Nothing was imported; the file is left as it is.");
        log_.UpdateEventLog("X", "IMPORT", "Sched LOAD", "",
                            "Import stopped: week schedule not readable: " + path.string());
        return false;
    }
    for (int slot = 1; slot <= kWeekSlots; ++slot)
        week[slot] = readSchedRecord(std::span<const char, SchedRecord::kSize>(
            bytes->data() + static_cast<std::size_t>(slot - 1) * SchedRecord::kSize,
            SchedRecord::kSize));
    return true;
}

bool ScheduleImport::saveWeek(const WeekSchedule& week, const char* heading) {
    const fs::path path = weekPath();
    std::string error;
    // A read-only mark on the week file would make the write fail, so it is taken off first.
    platform::clearReadOnly(path);
    if (!platform::atomicWrite(path, weekBytes(week), &error)) {
        // A caller can give its own heading for the failure message; without one the standard text
        // is used. The log line is the same for both.
        if (heading)
            dialogs_.message(std::string(heading) + "\n\r" + path.string() + " (" + error + ")");
        else
            dialogs_.message("ERROR- the week schedule could not be saved to " + path.string() +
                             " (" + error + "). The file is left as it was.");
        log_.UpdateEventLog("X", "IMPORT", "Sched SAVE", "",
                            "Import not saved: " + path.string() + " (" + error + ")");
        return false;
    }
    return true;
}

void ScheduleImport::logLeftOut(std::size_t record, const std::string& why) {
    // The counter runs on past the limit. An operation has to set leftOutLogged_ to 0 before its
    // first call here, or lines of the operation before would use up its quota.
    if (++leftOutLogged_ <= kLeftOutLogged)
        log_.UpdateEventLog("X", "IMPORT", "Line " + std::to_string(fileLineOf(record)), "",
                            "Import line left out: " + why);
}

int ScheduleImport::logUnplaceableLines() {
    int count = 0;
    for (std::size_t k = 0; k < records_.size(); ++k)
        if (!lineTime(records_[k])) {
            ++count;
            logLeftOut(k, unplaceableWhy(records_[k]));
        }
    return count;
}

void ScheduleImport::showImported() {
    dialogs_.message("IMPORTED:   \n\r\n\r  Start Day:  " + DayName(startDay_) + "\n\r" +
                     "  Start Hour: " + HourLabel(startHour_, 0) + "\n\r" +
                     "  End Day:    " + DayName(endDay_) + "\n\r" +
                     "  End Hour:   " + HourLabel(endHour_, 0) + "\n\r");
}

void ScheduleImport::assign(ImportSender sender) {
    if (platform::trim(weekPath().string()).empty()) {
        dialogs_.message(kNoPathMessage);
        // Refusals show the summary too; it then gives the range of the last completed import,
        // because nothing has changed it.
        showImported();
        return;
    }
    if (sender == ImportSender::Traffic && fileType_ != "Traffic File") {
        dialogs_.message(kNotTrafficMessage);
        showImported();
        return;
    }
    std::size_t first = 0;
    // Only the first two records are tried as the starting line, and the starting line decides
    // which day is imported. The tests for size come first because they guard the indexing.
    if (records_.empty() || !lineTime(records_[0])) {
        if (records_.size() < 2 || !lineTime(records_[1])) {
            dialogs_.message(kNoValidLinesMessage);
            showImported();
            return;
        }
        dialogs_.message(kLineOneMessage);
        first = 1;
    }
    WeekSchedule week;
    if (!loadWeek(week))
        return;
    trafficAssigned_ = true;
    leftOutLogged_ = 0;

    Placed placed;
    placed.leftOut = static_cast<int>(first);
    if (first == 1)
        logLeftOut(0, "no valid day and hour");
    const LineTime begin = *lineTime(records_[first]);
    // Kept in locals until the week is saved. After a failed save the members still describe the
    // last import that reached the file, and the merges take their hours from them.
    int startDay = begin.day, startHour = begin.hour, endDay = begin.day, endHour = begin.hour;
    // The next position of each hour of the day; 0: the hour is not blanked yet.
    std::array<int, kSchedHours> next{};
    for (std::size_t i = first; i < records_.size(); ++i) {
        const auto t = lineTime(records_[i]);
        if (!t) {
            ++placed.leftOut;
            logLeftOut(i, unplaceableWhy(records_[i]));
            continue;
        }
        if (t->day != begin.day)
            break; // one click imports the first day of the log
        // A reference into the table, so each hour keeps its own count and the lines of different
        // hours may alternate in the log.
        int& n = next[static_cast<std::size_t>(t->hour)];
        if (n == 0) {
            // An hour is emptied only when the first line for it turns up. Hours the log does not
            // mention keep the events they had.
            for (int k = 1; k <= kHourEvents; ++k)
                week.at(t->day, t->hour, k) = SchedRecord{};
            n = 1;
        }
        if (n > kHourEvents) {
            ++placed.overflow;
            logLeftOut(i, "hour " + HourLabel(t->hour, 0) + " already holds " +
                              std::to_string(kHourEvents) + " events");
            continue;
        }
        SchedRecord ev = convertTrafficRecord(records_[i], sender, settings.airProtect);
        // A timed marker before it: this event is timed and takes the marker's place.
        if (n >= 2 && platform::trim(week.at(t->day, t->hour, n - 1).cartNo.str()) == "TIMED") {
            // With the marker at position 4 and n at 5, deleting it brings n back to 4 and the
            // event goes there. DeleteImportedSlot is used so that the hour has no hole.
            ev.timedFlag = "T";
            DeleteImportedSlot(week, t->day, t->hour, n - 1);
            --n;
        }
        // Marks an event that the one before it leaves no gap for: an end of 36600 against a start
        // of 36600 is already marked. It comes after the TIMED step, so that n - 1 is a real event
        // and not the marker.
        if (sender == ImportSender::Traffic && n >= 2 &&
            storedTenths(week.at(t->day, t->hour, n - 1).endTenths) >= storedTenths(ev.startTenths))
            ev.importMark = "X";
        week.at(t->day, t->hour, n) = ev;
        ++n;
        ++placed.events;
        // The end of the range is the hour of the line placed last, which in a log out of order
        // need not be the latest hour.
        endDay = t->day;
        endHour = t->hour;
    }
    if (!saveWeek(week))
        return;
    startDay_ = startDay;
    startHour_ = startHour;
    endDay_ = endDay;
    endHour_ = endHour;
    std::string closing = "Import complete---" + std::to_string(placed.events) + " events";
    if (placed.leftOut > 0)
        closing += "\n\r" + leftOutText(placed.leftOut);
    if (placed.overflow > 0)
        closing += "\n\r" + std::to_string(placed.overflow) + " lines left out: an hour holds " +
                   std::to_string(kHourEvents) + " events at most";
    // Gives the full number, because only the first lines left out are named one by one.
    if (placed.leftOut + placed.overflow > 0)
        log_.UpdateEventLog("X", "IMPORT", "Import", "",
                            std::to_string(placed.leftOut + placed.overflow) +
                                " import lines left out");
    dialogs_.message(closing);
    target_.weekFileWritten();
    showImported();
}

// --- the window's tools ---------------------------------------------------------------------

const std::vector<std::string>& importCategoryButtons() {
    static const std::vector<std::string> kCaptions = {"D", "E", "F", "G", "H", "0", "1", "2",
                                                       "3", "4", "5", "6", "7", "8", "9"};
    return kCaptions;
}

std::vector<std::string> ScheduleImport::testSongSeparation() {
    constexpr std::size_t kMostShown = 15;
    // The next copy of every line, found in one pass from the end: a log of 17000 lines is
    // tested at once.
    std::vector<std::size_t> nextCopy(lines_.size(), 0);
    // The keys are views into lines_, so lines_ must not change while the map is in use.
    std::unordered_map<std::string_view, std::size_t> seen;
    for (std::size_t j = lines_.size(); j-- > 0;) {
        auto [it, fresh] = seen.try_emplace(lines_[j], j);
        if (!fresh) {
            // Walking backwards, the map holds the nearest later copy of a line. For the lines A,
            // B, A, entry 0 gets 2. A next copy always lies after j, so 0 can stand for "no copy".
            nextCopy[j] = it->second;
            it->second = j;
        }
    }
    std::vector<std::string> shown;
    for (std::size_t j = 0; j < lines_.size() && shown.size() < kMostShown; ++j) {
        if (nextCopy[j] == 0)
            continue;
        // The number is the distance in lines to the next copy: 2 for the first A of A, B, A. A
        // line that occurs three times can give two entries.
        shown.push_back(platform::cutChars(lines_[j], 30) + ", " + std::to_string(nextCopy[j] - j));
        dialogs_.message(shown.back());
    }
    return shown;
}

bool ScheduleImport::saveListLines() {
    const auto chosen = dialogs_.chooseSaveFile("Save", trafficFolder().string(),
                                                "Text files (*.txt);;All files (*)");
    if (!chosen || platform::trim(*chosen).empty())
        return false;
    std::string error;
    // Writes the lines as they were loaded and not the parsed records, so lines the parse could
    // not use are kept too.
    if (!platform::writeTextLines(fs::path(*chosen), lines_, &error)) {
        dialogs_.message("ERROR- the list could not be saved to " + *chosen + " (" + error + ")");
        log_.UpdateEventLog("X", "IMPORT", "List SAVE", "",
                            "Import list not saved: " + *chosen + " (" + error + ")");
        return false;
    }
    return true;
}

std::string ScheduleImport::musicCategoryName(int button) const {
    const auto& captions = importCategoryButtons();
    if (button < 1 || button > static_cast<int>(captions.size()))
        return {};
    const auto names = songs_.categoryNames();
    const auto line = static_cast<std::size_t>(button - 1);
    // Buttons are matched to names by position. With fewer names than buttons, the later buttons
    // show their plain caption.
    return line < names.size() ? names[line] : captions[line];
}

void ScheduleImport::viewSongCounts() {
    songs_.prepare();
    dialogs_.message(songs_.songCountsText());
}

std::vector<std::string> ScheduleImport::templateFiles() const {
    auto names = platform::listRegularFiles(dataRoot_ / "KestraneMusicHour");
    std::sort(names.begin(), names.end());
    return names;
}

// --- music merges -----------------------------------------------------------------------------

HourCategories ScheduleImport::hourTypeCategories(std::string_view type) const {
    // Only the first character counts. The result is a first category and how many follow on: D is
    // 1..3, E 4..6, F 7..9, G 1..2 and H 3..4. Other codes stand for one category, and an unknown
    // one gives the default, whose count runMerge tests for 0.
    const std::string t = platform::cutChars(platform::trim(type), 1);
    if (t == "D")
        return {1, 3};
    if (t == "E")
        return {4, 3};
    if (t == "F")
        return {7, 3};
    if (t == "G")
        return {1, 2};
    if (t == "H")
        return {3, 2};
    if (const auto n = songs_.categoryNumber(t))
        return {*n, 1};
    return {};
}

bool ScheduleImport::HourTypeHasSongs(std::string_view type) {
    const std::string t = platform::cutChars(platform::trim(type), 1);
    // Refused before the category lookup, so these types get no music even if a category should
    // carry the same code.
    if (t == "M" || t == "L" || t == "A" || t == "S")
        return false;
    // Must name the same categories as hourTypeCategories: the merge rotates through all of them,
    // so each needs at least one song. Change both places together.
    std::vector<int> needed;
    if (t == "D")
        needed = {1, 2, 3};
    else if (t == "E")
        needed = {4, 5, 6};
    else if (t == "F")
        needed = {7, 8, 9};
    else if (t == "G")
        needed = {1, 2};
    else if (t == "H")
        needed = {3, 4};
    else if (const auto n = songs_.categoryNumber(t))
        needed = {*n};
    else
        return false;
    return std::all_of(needed.begin(), needed.end(),
                       [&](int c) { return songs_.songsInCategory(c) > 0; });
}

std::optional<fs::path> ScheduleImport::templateFile(int day, int hour) const {
    for (const auto& name : platform::listRegularFiles(dataRoot_ / "KestraneMusicHour")) {
        const auto dh = ParseTemplateDayHour(name);
        // Template names count hours 1..24, so hour 13 is found in a name with "[d-14]". Of two
        // names for the same hour, the first in the folder listing is taken.
        if (dh && dh->first == day && dh->second == hour + 1)
            return dataRoot_ / "KestraneMusicHour" / name;
    }
    return std::nullopt;
}

void ScheduleImport::mergeAutoMusic() {
    if (!trafficAssigned_) {
        dialogs_.message(kNoTrafficAssigned);
        return;
    }
    if (fileType_ != "Traffic File") {
        dialogs_.message(kTrafficFirst);
        return;
    }
    runMerge(MergeMode::Auto, startDay_, startHour_, endHour_);
}

void ScheduleImport::mergeTemplateMusic() {
    if (!trafficAssigned_) {
        dialogs_.message(kNoTrafficAssigned);
        return;
    }
    runMerge(MergeMode::Template, startDay_, startHour_, endHour_);
}

void ScheduleImport::mergeGridHour() {
    // The merge reads the week from the file and not from the grid, so unsaved grid edits must be
    // offered for saving first.
    target_.offerUnsavedChanges();
    // The hour on the grid needs no imported log. The mark stays set, so a later music merge
    // passes its traffic check as well.
    trafficAssigned_ = true;
    runMerge(MergeMode::Grid, target_.gridDay(), target_.gridHour(), target_.gridHour());
}

void ScheduleImport::runMerge(MergeMode mode, int day, int fromHour, int toHour) {
    if (day < 1 || day > kSchedDays || fromHour < 0 || fromHour >= kSchedHours)
        return;
    // An end before the start becomes a single hour. The range test above must come first, because
    // std::clamp is undefined when its lower bound is above the upper one.
    toHour = std::clamp(toHour, fromHour, kSchedHours - 1);
    mergeLog_.clear();
    if (mode == MergeMode::Template) {
        const auto files = templateFiles();
        view_->showTemplateFiles(files);
        if (files.empty()) {
            dialogs_.message(kNoTemplates);
            return;
        }
        std::string missing;
        // The hours without a template are named in one message before the work starts; the merge
        // loop then passes over them without another message.
        for (int h = fromHour; h <= toHour; ++h)
            if (!templateFile(day, h))
                missing += "        " + HourLabel(h, 0) + "\n\r";
        if (!missing.empty())
            dialogs_.message(
                "SCHEDULING MESSAGE !\n\r\n\r   Music Templates do not exist for:\n\r" + missing +
                "\n\r\n\r" + "Music will be merged into all other hours!");
    }
    WeekSchedule week;
    if (!loadWeek(week))
        return;
    songs_.prepare();
    int merged = 0;
    for (int h = fromHour; h <= toHour; ++h) {
        mergeLog_.push_back("Hour = " + std::to_string(h));
        std::vector<std::string> templateLines;
        if (mode == MergeMode::Template) {
            const auto file = templateFile(day, h);
            if (!file)
                continue;
            // A template that cannot be read acts as an empty one, and nextCategory then gives -1
            // for every song.
            templateLines = platform::readTextLines(*file).value_or(std::vector<std::string>{});
            view_->showTemplateLines(templateLines);
        }
        const std::string type =
            platform::cutChars(platform::trim(airSchedule_.GetAirSchedType(day, h)), 1);
        // The hour type matters only without templates, since a template names its categories line
        // by line.
        if (mode != MergeMode::Template && !HourTypeHasSongs(type)) {
            dialogs_.message("Can NOT assign music to this hour  (" + std::to_string(h) +
                             " hour).   There are no songs in the type  \"" + type +
                             "\"  music group");
            continue;
        }
        const HourCategories categories = hourTypeCategories(type);
        if (mode != MergeMode::Template && categories.count == 0)
            continue;
        merged += buildMusicHour(week, day, h, mode, categories, templateLines);
    }
    view_->showMergeLog(mergeLog_);
    // The week is written even when no song was added, since a rebuilt hour may still have had its
    // holes closed.
    if (!saveWeek(week))
        return;
    dialogs_.message(merged > 0 ? "Music Merge complete---" + std::to_string(merged) + " events"
                                : std::string(kNoMerge));
    target_.weekFileWritten();
}

int ScheduleImport::buildMusicHour(WeekSchedule& week, int day, int hour, MergeMode mode,
                                   HourCategories categories,
                                   const std::vector<std::string>& templateLines) {
    // Walks the old hour with j and a running time `fill`: songs go in while the next traffic
    // start lies ahead of `fill`, then that traffic. For traffic at 10:20:00 (372000) and songs of
    // 3:30 (2100 tenths), five songs reach 370500, a sixth 372600, and the traffic follows.
    const std::int32_t hourStart = hour * 36000;
    // The hour is filled to its end plus timeOverTop, which is in tenths like the rest. A song is
    // still added when `fill` is just below this mark, so the hour can run past it.
    const std::int32_t fillEnd = hourStart + 36000 + settings.timeOverTop;
    std::int32_t fill = hourStart;
    std::vector<SchedRecord> out;
    int j = 1;
    bool afterBreak = true;
    int category = categories.first;
    std::size_t templatePos = 0;
    int songsAdded = 0;
    auto position = [&](int n) -> const SchedRecord& { return hourPosition(week, day, hour, n); };
    // Traffic events from position j on that are still to be placed: songs never take their
    // room in the hour's 100 events.
    auto trafficLeft = [&] { return trafficFrom(week, day, hour, j); };
    auto nextCategory = [&] {
        if (mode == MergeMode::Template) {
            // afterBreak is true at the start of the hour and after a traffic event, so with this
            // setting the template starts over from its first line each time.
            if (afterBreak && settings.musicResetAfterBreak)
                templatePos = 0;
            int c = -1;
            if (!templateLines.empty()) {
                // The category code is the eighth character, cut out as the difference of two
                // prefixes. A shorter line, or a code without a category, gives -1. After the last
                // line the template begins again.
                const std::string line = templateLines[templatePos % templateLines.size()];
                if (platform::utf8Length(line) >= 8)
                    c = songs_
                            .categoryNumber(platform::cutChars(line, 8).substr(
                                platform::cutChars(line, 7).size()))
                            .value_or(-1);
                templatePos = (templatePos + 1) % templateLines.size();
            }
            return c;
        }
        // Type D goes 1, 2, 3, 1 and so on, and starts again at 1 after a traffic event.
        if (afterBreak || category + 1 > categories.first + categories.count - 1)
            return categories.first;
        return category + 1;
    };
    // Adds a song; when none can be had the fill moves on to the next traffic start (or the
    // hour ends), so the traffic after the gap still goes in.
    auto addSong = [&](std::optional<std::int32_t> nextTraffic) {
        category = nextCategory();
        afterBreak = false;
        std::optional<library::DirectoryInfo> song;
        // Keeps room for the traffic still to come: with 60 events built and 40 left to place, no
        // further song is picked.
        if (static_cast<int>(out.size()) + trafficLeft() < kHourEvents)
            song = songs_.pickSong(category);
        if (!song) {
            const std::string code = songs_.categoryCode(category);
            log_.UpdateEventLog("X", "IMPORT", "Music merge", "",
                                "No song for category \"" + code + "\" at " +
                                    common::TenthsToRunTime(fill) + " of " + DayName(day) + " " +
                                    HourLabel(hour, 0) +
                                    (nextTraffic ? "; the traffic that follows goes next"
                                                 : "; the hour ends here"));
            // With `fill` at the traffic's start, the test s <= fill holds on the next pass and
            // the traffic goes in. At fillEnd the loop ends. Left unmoved, it would ask for the
            // same song place again and again.
            fill = nextTraffic ? *nextTraffic : fillEnd;
            return;
        }
        mergeLog_.push_back("Cat= " + songs_.categoryCode(category) + ": " + song->Cart.str());
        SchedRecord ev = SongToEvent(*song, hourStart);
        fill += storedTenths(ev.runTenths);
        out.push_back(std::move(ev));
        ++songsAdded;
    };
    // The limit on passes ends the loop even when songs have a run time of 0 and `fill` stands
    // still. Skipped holes use up passes too; what is not reached then goes in through
    // writeRebuiltHour.
    for (int pass = 0; pass < kHourEvents && static_cast<int>(out.size()) < kHourEvents; ++pass) {
        const SchedRecord& ev = position(j);
        if (!ev.isFree()) {
            const std::int32_t s = storedTenths(ev.startTenths);
            // Traffic that is due or overdue goes in at once, in its old order. Its run time is
            // added to `fill` and not to its own start, so a late start moves what follows.
            if (s <= fill) {
                out.push_back(ev);
                fill += storedTenths(ev.runTenths);
                ++j;
                afterBreak = true;
                mergeLog_.push_back(platform::trim(ev.cartNo.str()));
            } else {
                addSong(s);
            }
        } else if (!position(j + 1).isFree()) {
            ++j; // a hole between traffic events
        } else if (fill < fillEnd) {
            // Two free positions in a row are read as the end of the traffic. Used positions
            // beyond them still go in, after the songs, through writeRebuiltHour.
            addSong(std::nullopt);
        } else {
            break;
        }
    }
    writeRebuiltHour(week, day, hour, out, j);
    return songsAdded;
}

void ScheduleImport::mergeImportedMusic() {
    if (dialogs_.ask(kOrderQuestion))
        MergeMusicSequential();
    else
        MergeMusicByTime();
}

// A music merge needs the traffic assigned, a week file and a music file read; otherwise the
// operator is told what is missing.
bool ScheduleImport::musicMergeReady() {
    if (!trafficAssigned_) {
        dialogs_.message(kNoTrafficAssigned);
        return false;
    }
    if (platform::trim(weekPath().string()).empty()) {
        dialogs_.message(kNoPathMessage);
        return false;
    }
    if (fileType_ != "Music File") {
        dialogs_.message(kNotMusicMessage);
        return false;
    }
    return true;
}

void ScheduleImport::MergeMusicSequential() {
    if (!musicMergeReady())
        return;
    WeekSchedule week;
    if (!loadWeek(week))
        return;
    leftOutLogged_ = 0;
    int merged = 0;
    int leftOut = 0;
    std::size_t i = 0;
    while (i < records_.size()) {
        const auto t = lineTime(records_[i]);
        if (!t) {
            ++leftOut;
            logLeftOut(i, unplaceableWhy(records_[i]));
            ++i;
            continue;
        }
        // The hour's own lines: those that follow with the same day and hour.
        std::size_t groupEnd = i + 1;
        // A line that cannot be placed does not end the group; it stays with the hour around it
        // and is counted after the hour is built.
        while (groupEnd < records_.size()) {
            const auto u = lineTime(records_[groupEnd]);
            if (u && (u->day != t->day || u->hour != t->hour))
                break;
            ++groupEnd;
        }
        // The full time of the group's first line, minutes included, becomes the stored start of
        // the songs in the group. The running time below starts at the full hour instead.
        const std::int32_t hourStart = t->tenths();
        const std::int32_t fillEnd = t->hour * 36000 + 36000 + settings.timeOverTop;
        std::int32_t fill = t->hour * 36000;
        std::size_t m = i;
        int j = 1;
        std::vector<SchedRecord> out;
        auto position = [&](int n) -> const SchedRecord& {
            return hourPosition(week, t->day, t->hour, n);
        };
        auto trafficLeft = [&] { return trafficFrom(week, t->day, t->hour, j); };
        // The next music line of this hour; command words place nothing.
        auto placeMusic = [&] {
            // Moves m past lines that cannot be placed and past command words, so a music log's
            // own breaks do not join those of the traffic.
            while (m < groupEnd &&
                   (!lineTime(records_[m]) || IsImportCommandWord(records_[m].cart)))
                ++m;
            // False when the group has no line left or the free positions are needed for traffic.
            // The caller then goes on with the traffic or ends the hour.
            if (m >= groupEnd || static_cast<int>(out.size()) + trafficLeft() >= kHourEvents)
                return false;
            SchedRecord ev = ConvertMusicRecord(records_[m], hourStart);
            fill += storedTenths(ev.runTenths);
            out.push_back(std::move(ev));
            ++m;
            ++merged;
            return true;
        };
        for (int pass = 0; pass < kHourEvents && static_cast<int>(out.size()) < kHourEvents;
             ++pass) {
            const SchedRecord& ev = position(j);
            if (!ev.isFree()) {
                // Music goes before the traffic only with more than 30 s (300 tenths) to spare.
                // For traffic at 372000, a fill of 371600 takes a song and 371700 does not. With
                // no music to place, the traffic goes in early.
                if (fill < storedTenths(ev.startTenths) - 300 && placeMusic())
                    continue;
                out.push_back(ev);
                fill += storedTenths(ev.runTenths);
                ++j;
            } else if (!position(j + 1).isFree()) {
                ++j;
            } else if (fill >= fillEnd || !placeMusic()) {
                break;
            }
        }
        writeRebuiltHour(week, t->day, t->hour, out, j);
        // The whole group is gone through here and not in placeMusic, which may stop before the
        // last line.
        for (std::size_t k = i; k < groupEnd; ++k)
            if (!lineTime(records_[k])) {
                ++leftOut;
                logLeftOut(k, unplaceableWhy(records_[k]));
            }
        i = groupEnd;
    }
    if (!saveWeek(week))
        return;
    std::string closing = std::to_string(merged) + " music events imported";
    if (leftOut > 0)
        closing += "\n\r" + leftOutText(leftOut);
    dialogs_.message(closing);
    target_.weekFileWritten();
}

void ScheduleImport::MergeMusicByTime() {
    if (!musicMergeReady())
        return;
    std::optional<LineTime> first, last;
    for (const auto& r : records_) {
        if (const auto t = lineTime(r)) {
            // The first and last readable lines in file order set the range of hours; command
            // lines count for this too.
            if (!first)
                first = t;
            last = t;
        }
    }
    if (!first) {
        dialogs_.message("Error starting Music import");
        return;
    }
    WeekSchedule week;
    if (!loadWeek(week))
        return;
    // A line whose time cannot be read has no place in any hour: it is counted and named in the
    // log, as the assign and the sequential merge do.
    leftOutLogged_ = 0;
    const int leftOut = logUnplaceableLines();
    // The lines placed are marked only once the week is written: a failed save leaves the log
    // as it was, ready for another try.
    placedByTime_.resize(records_.size(), false);
    std::vector<bool> placed = placedByTime_;
    // Only the first line's day is merged. A log from Monday 18:00 to Tuesday 5:00 fills Monday's
    // hours 18 to 23.
    const int lastHour = last->day == first->day ? std::max(first->hour, last->hour) : 23;
    int merged = 0;
    int dropped = 0;
    for (int h = first->hour; h <= lastHour; ++h) {
        int traffic = 0;
        for (int n = 1; n <= kHourEvents; ++n)
            traffic += week.at(first->day, h, n).isFree() ? 0 : 1;
        // Room for music is what the used positions leave: with 95 used, five lines go in and a
        // sixth is dropped.
        int room = kHourEvents - traffic;
        std::vector<SchedRecord> out;
        // Adds the hour's lines not yet placed, in file order, whose time is not after `evStart`,
        // so music at the very time of a traffic event goes before it. -1 means no time limit.
        auto placeUpTo = [&](std::int32_t evStart) {
            for (std::size_t k = 0; k < records_.size(); ++k) {
                if (placed[k])
                    continue;
                const auto t = lineTime(records_[k]);
                if (!t || t->day != first->day || t->hour != h)
                    continue;
                if (evStart >= 0 && t->tenths() > evStart)
                    continue;
                if (room > 0) {
                    // Command words are not passed over here, unlike in the sequential merge; they
                    // become events of their own.
                    out.push_back(ConvertMusicRecord(records_[k], h * 36000));
                    --room;
                    ++merged;
                } else {
                    ++dropped;
                }
                // Dropped lines are marked as well, so a later call for the same hour does not
                // count them again.
                placed[k] = true;
            }
        };
        for (int n = 1; n <= kHourEvents; ++n) {
            const SchedRecord& ev = week.at(first->day, h, n);
            // The first free position takes the music still left in the hour, whatever its time.
            // Traffic that stands after a hole therefore follows that music.
            placeUpTo(ev.isFree() ? -1 : storedTenths(ev.startTenths));
            if (!ev.isFree())
                out.push_back(ev);
        }
        placeUpTo(-1); // an hour full of traffic: its music has no room
        // Traffic plus room never exceeds 100, so this only adds blanks and cuts nothing.
        out.resize(kHourEvents);
        for (int n = 1; n <= kHourEvents; ++n)
            week.at(first->day, h, n) = out[static_cast<std::size_t>(n - 1)];
    }
    if (!saveWeek(week, "Error saving Schedule to disk"))
        return;
    // From here on a second merge of the same log skips these lines and does not place them twice.
    placedByTime_ = std::move(placed);
    if (dropped > 0)
        log_.UpdateEventLog("X", "IMPORT", "Music merge", "",
                            std::to_string(dropped) +
                                " music lines dropped: their hour holds 100 events");
    std::string closing = "IMPORTED:  " + std::to_string(merged) + " events" + "\n\r" + "\n\r" +
                          "  Start Day: " + DayName(first->day) + "\n\r" +
                          "  Start Hour:  " + HourLabel(first->hour, 0) + "\n\r" +
                          "  End Day:  " + DayName(last->day) + "\n\r" +
                          "  End Hour:  " + HourLabel(last->hour, 0) + "\n\r" + "\n\r";
    if (dropped > 0)
        closing += std::to_string(dropped) + " music lines dropped: their hour holds " +
                   std::to_string(kHourEvents) + " events at most\n\r";
    if (leftOut > 0) {
        closing += leftOutText(leftOut) + "\n\r";
        log_.UpdateEventLog("X", "IMPORT", "Music merge", "",
                            std::to_string(leftOut) + " import lines left out");
    }
    dialogs_.message(closing);
    target_.weekFileWritten();
}

} // namespace kestrane::schedules
