#include "main/schedules/HourTest.h"

#include "main/library/CartCheck.h"
#include "main/library/LibrarySettings.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <optional>
#include <vector>

namespace kestrane::schedules {

namespace {

constexpr const char* kLoading = " while loading an hour to the play list";
constexpr const char* kBlankReason = "cleared a BLANK line while loading an hour to the play list";
constexpr const char* kBreakReason =
    "cleared a manual BREAK event in a SAT hour while loading an hour to the play list";
constexpr const char* kFbreakReason =
    "cleared an FBREAK event in a non-SAT hour while loading an hour to the play list";
constexpr const char* kMovedReason = "a TBREAK as the 1st event in the 12AM hour is not allowed. "
                                     "It was moved to 11:59:59.0";
constexpr const char* kMovedStart = "863990"; // 23:59:59.0
constexpr const char* kReportHead = "ERROR:  THE FOLLOWING ACTIONS WOULD BE TAKEN TO CORRECT THIS "
                                    "HOUR'S SCHEDULE WHEN LOADING TO PLAY\n\r";
constexpr const char* kNoErrors = "NO ERRORS FOUND TESTING THIS HOUR";

using platform::trimUpper;

bool isBreak(const SchedRecord& r) {
    const std::string cart = trimUpper(r.cartNo.str());
    return cart == "FBREAK" || cart == "TBREAK";
}

// Only the first event of the midnight hour can be timed to its very start, which the play
// list would take for the hour before.
bool movesBeforeMidnight(int hour, int position, const SchedRecord& record) {
    return hour == 0 && position == 1 && platform::trim(record.timedFlag.str()) == "T";
}

// An automated or satellite hour left empty still breaks for the station ID on time: a timed
// break and the ID ten seconds before the hour ends.
std::vector<SchedRecord> breakForStationId(int hour) {
    const std::string start = std::to_string(hour * 36000 + 35900);
    SchedRecord tbreak;
    tbreak.cartNo = "TBREAK";
    tbreak.title = "Timed Break";
    tbreak.timedFlag = "T";
    tbreak.eventType = "?";
    tbreak.startTenths = start;
    SchedRecord id;
    id.cartNo = "ID";
    id.title = "station ID";
    id.eventType = "I";
    id.startTenths = start;
    return {tbreak, id};
}

} // namespace

struct HourTest::Run {
    // How a position's cart number was found.
    enum class Look { Empty, Special, Found, Rotation, NotFound };
    struct Entry {
        Look look = Look::Empty;
        library::DirectoryInfo info; // Found: the library file's data
        std::string cart;            // the cart number the log names
    };

    bool testMode = false; // report only: nothing is changed or logged
    int hour = 0;
    int airDay = 0;      // the day number the start and kill dates are tested against
    std::string airType; // the hour's air-schedule type, trimmed
    std::string dayHour; // "Day:d Hour:h", how the log names the hour
    // What each position names, by position (1..kHourEvents).
    std::vector<Entry> entries = std::vector<Entry>(kHourEvents + 1);
    // The library folder, listed once for the rotation look-ups.
    std::optional<std::vector<std::string>> folderNames;
    // The events kept so far, in order.
    std::vector<SchedRecord> events;
    bool headLogged = false; // the LOADHOUR line opened the log's block of changes
    std::string report = std::string(kReportHead) + "\n\r";
    HourTestResult result;
};

HourTest::HourTest(library::CartChecker& checker, const library::LibrarySettings& settings,
                   const AirSchedule& air, const WeekScheduleStore& store, links::EventLog& log,
                   platform::Dialogs& dialogs, const platform::Clock& clock)
    : checker_(checker), settings_(settings), air_(air), store_(store), log_(log),
      dialogs_(dialogs), clock_(clock) {}

HourTestResult HourTest::TestOneHourSchedulearray(std::string_view mode, HourSchedArray& buffer,
                                                  int day, int hour) {
    if (day < 1 || day > kSchedDays || hour < 0 || hour >= kSchedHours)
        return {};
    Run run;
    run.testMode = platform::equalsIgnoreCase(platform::trim(mode), "TEST");
    run.hour = hour;
    // A report follows the grid's save: it tests the hour as the file just written holds it,
    // which is a future week's file while the grid has one open.
    if (run.testMode)
        store_.LoadTempHourScheduleToTemparray(buffer, day, hour, store_.schedFilePath());
    run.airDay = airDayOf(run.testMode, day, hour);
    run.airType = platform::trim(air_.GetAirSchedType(day, hour));
    run.dayHour = "Day:" + std::to_string(day) + " Hour:" + std::to_string(hour);

    findHourEvents(run, buffer);
    // The report ends each pass's lines with an empty line.
    for (int p = 1; p <= kHourEvents; ++p)
        checkEvent(run, buffer, p);
    run.report += "\n\r";
    removeEmptyBreaks(run);
    run.report += "\n\r";

    if (run.events.empty() && (run.airType == "A" || run.airType == "S"))
        run.events = breakForStationId(hour);

    if (run.testMode)
        writeReport(run);
    else
        endHour(run, buffer);
    return run.result;
}

int HourTest::airDayOf(bool nextAiring, int day, int hour) const {
    int offset = 0;
    if (nextAiring) {
        const platform::CivilTime now = clock_.localTime();
        const int today = now.dayOfWeek;
        if (day > today)
            offset = day - today;
        else if (day < today)
            offset = 7 - today + day;
        else
            offset = now.hour > hour ? 7 : 0;
    }
    return checker_.today() + offset;
}

void HourTest::findHourEvents(Run& run, const HourSchedArray& buffer) const {
    for (int p = 1; p <= kHourEvents; ++p) {
        Run::Entry& e = run.entries[static_cast<std::size_t>(p)];
        const std::string cart = platform::trim(buffer[p].cartNo.str());
        if (cart.empty()) {
            e.look = Run::Look::Empty;
        } else if (playback::CartnoISSpecialEvent(cart)) {
            e.look = Run::Look::Special;
            e.cart = cart;
        } else if (checker_.findInLibraryFolder(cart)) {
            e.look = Run::Look::Found;
            e.info = checker_.GetRealDirInfoByCartnoFromLibraryFolder(cart);
            e.cart = platform::trim(e.info.Cart.str());
        } else if (hasRotationMember(run, platform::toUpperAscii(cart))) {
            // A rotation has no file of its own; a member in the library lets it air.
            e.look = Run::Look::Rotation;
            e.cart = cart;
        } else {
            e.look = Run::Look::NotFound;
            e.cart = "NOTEXIST";
        }
    }
}

bool HourTest::hasRotationMember(Run& run, const std::string& key) const {
    if (!run.folderNames)
        run.folderNames = platform::listPlainFiles(checker_.libraryDir);
    for (const std::string& name : *run.folderNames) {
        const std::string part = library::folderEntryCartPart(name);
        if (part.find('-') != std::string::npos && platform::trim(library::RemoveDash(part)) == key)
            return true;
    }
    return false;
}

void HourTest::checkEvent(Run& run, const HourSchedArray& buffer, int position) {
    SchedRecord record = buffer[position];
    const std::optional<std::string> reason = reasonToClear(run, buffer, position);
    const bool moved = movesBeforeMidnight(run.hour, position, record);
    if (moved)
        record.startTenths = kMovedStart;
    if (reason) {
        // A cleared event that would also have moved is logged with the move's reason.
        const Run::Entry& e = run.entries[static_cast<std::size_t>(position)];
        clearEvent(run, position, e.cart, moved ? std::string(kMovedReason) : *reason);
        return;
    }
    if (moved)
        changeEvent(run, record, kMovedReason);
    // Empty positions left between events would end the hour early and drop every event after
    // them unlogged; the hour is the kept events in order.
    if (!record.isFree())
        run.events.push_back(record);
}

std::optional<std::string> HourTest::reasonToClear(const Run& run, const HourSchedArray& buffer,
                                                   int position) const {
    const Run::Entry& e = run.entries[static_cast<std::size_t>(position)];
    const SchedRecord& record = buffer[position];
    if (e.look == Run::Look::Empty) {
        // A blank line before an event would end the hour there.
        if (position < kHourEvents && !platform::trim(buffer[position + 1].cartNo.str()).empty())
            return kBlankReason;
        return std::nullopt;
    }
    if (e.look == Run::Look::NotFound)
        return "cleared non-existing cart number: " + platform::trim(record.cartNo.str()) +
               kLoading;

    // Where more than one rule applies, the last one names the reason.
    std::optional<std::string> reason;
    const std::string cart = trimUpper(record.cartNo.str());
    // A satellite or automated hour has no operator to end a manual break.
    if ((run.airType == "S" || run.airType == "A") && cart == "BREAK")
        reason = kBreakReason;
    // Only a satellite hour has the network's breaks to fill.
    if (run.airType != "S" && cart == "FBREAK")
        reason = kFbreakReason;
    const std::string original = platform::trim(record.cartNo.str());
    if (settings_.startKillDate) {
        if (e.look != Run::Look::Special &&
            !checker_.TestStartKillDateAndExistenceIncludingRotationsFromLibrary(original,
                                                                                 run.airDay))
            reason = "cleared out of date cart number: " + original + kLoading;
    } else if (e.look == Run::Look::Found && !library::cartFileExists(e.info.Path.str())) {
        reason = "cleared non-existing cart number: " + original + kLoading;
    }
    return reason;
}

void HourTest::removeEmptyBreaks(Run& run) {
    std::vector<SchedRecord> kept;
    for (std::size_t k = 0; k < run.events.size(); ++k) {
        if (k + 1 < run.events.size() && isBreak(run.events[k]) && isBreak(run.events[k + 1])) {
            const std::string cart = trimUpper(run.events[k].cartNo.str());
            clearEvent(run, static_cast<int>(k) + 1, cart, "removed an empty " + cart + kLoading);
            continue;
        }
        kept.push_back(run.events[k]);
    }
    run.events = std::move(kept);
}

void HourTest::clearEvent(Run& run, int line, const std::string& cart, const std::string& reason) {
    ++run.result.cleared;
    logChange(run, "CLREVENT", cart + " cleared in load", reason);
    run.report += "   Line: " + std::to_string(line) + ")  " + reason + "\n\r";
}

void HourTest::changeEvent(Run& run, const SchedRecord& record, const std::string& reason) {
    logChange(run, "CHGEVENT", platform::trim(record.cartNo.str()) + " changed in load", reason);
}

void HourTest::logChange(Run& run, const std::string& code, const std::string& title,
                         const std::string& reason) {
    run.result.changed = true;
    if (run.testMode)
        return;
    if (!run.headLogged) {
        run.headLogged = true;
        log_.UpdateEventLog("X", "LOADHOUR", run.dayHour, "",
                            "CHANGED EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (" +
                                run.dayHour + ")");
    }
    log_.UpdateEventLog("X", code, platform::cutChars(title, 24), "", reason);
}

void HourTest::endHour(Run& run, HourSchedArray& buffer) {
    buffer.blank();
    for (std::size_t k = 0; k < run.events.size() && k < static_cast<std::size_t>(kHourEvents); ++k)
        buffer[static_cast<int>(k) + 1] = run.events[k];
    if (run.headLogged)
        log_.UpdateEventLog("X", "ENDLDHR", "end test while loading hour", "",
                            "END CHANGING EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (" +
                                run.dayHour + ")");
}

void HourTest::writeReport(Run& run) {
    run.result.report = run.result.changed ? run.report : kNoErrors;
    dialogs_.message(run.result.report);
}

} // namespace kestrane::schedules
