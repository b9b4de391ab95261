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

std::string trimUpper(std::string_view text) {
    return platform::toUpperAscii(platform::trim(text));
}

bool isBreak(const SchedRecord& r) {
    const std::string cart = trimUpper(r.cartNo.str());
    return cart == "FBREAK" || cart == "TBREAK";
}

// How a position's cart number was found.
enum class Look { Empty, Special, Found, Rotation, NotFound };

struct Entry {
    Look look = Look::Empty;
    library::DirectoryInfo info; // Found: the library file's data
    std::string cart;            // the cart number the log names
};

} // namespace

HourTest::HourTest(library::CartChecker& checker, const library::LibrarySettings& settings,
                   const AirSchedule& air, const WeekScheduleStore& store, links::EventLog& log,
                   platform::Dialogs& dialogs, const platform::Clock& clock)
    : checker_(checker), settings_(settings), air_(air), store_(store), log_(log),
      dialogs_(dialogs), clock_(clock) {}

HourTestResult HourTest::TestOneHourSchedulearray(std::string_view mode, HourSchedArray& buffer,
                                                  int day, int hour) {
    HourTestResult result;
    if (day < 1 || day > kSchedDays || hour < 0 || hour >= kSchedHours)
        return result;
    const bool testMode = platform::equalsIgnoreCase(platform::trim(mode), "TEST");

    // The date the hour airs on, for the start and kill dates.
    int dateOffset = 0;
    const platform::CivilTime now = clock_.localTime();
    if (testMode) {
        store_.LoadTempHourScheduleToTemparray(buffer, day, hour);
        const int today = now.dayOfWeek;
        if (day > today)
            dateOffset = day - today;
        else if (day < today)
            dateOffset = 7 - today + day;
        else
            dateOffset = now.hour > hour ? 7 : 0;
    }
    const int airDay = checker_.today() + dateOffset;
    const std::string airType = platform::trim(air_.GetAirSchedType(day, hour));
    const std::string dayHour = "Day:" + std::to_string(day) + " Hour:" + std::to_string(hour);

    // The library folder listed once, for the rotation test.
    std::optional<std::vector<std::string>> folderNames;
    auto hasRotationMember = [&](const std::string& key) {
        if (!folderNames)
            folderNames = platform::listRegularFiles(checker_.libraryDir);
        for (const std::string& name : *folderNames) {
            const std::string part = library::folderEntryCartPart(name);
            if (part.find('-') != std::string::npos &&
                platform::trim(library::RemoveDash(part)) == key)
                return true;
        }
        return false;
    };

    // 3. Look each position up.
    std::vector<Entry> entries(kHourEvents + 1);
    for (int p = 1; p <= kHourEvents; ++p) {
        Entry& e = entries[static_cast<std::size_t>(p)];
        const std::string cart = platform::trim(buffer[p].cartNo.str());
        if (cart.empty()) {
            e.look = Look::Empty;
        } else if (playback::CartnoISSpecialEvent(cart)) {
            e.look = Look::Special;
            e.cart = cart;
        } else if (checker_.findInLibraryFolder(cart)) {
            e.look = Look::Found;
            e.info = checker_.GetRealDirInfoByCartnoFromLibraryFolder(cart);
            e.cart = platform::trim(e.info.Cart.str());
        } else if (hasRotationMember(platform::toUpperAscii(cart))) {
            // A rotation has no file of its own; a member in the library lets it air.
            e.look = Look::Rotation;
            e.cart = cart;
        } else {
            e.look = Look::NotFound;
            e.cart = "NOTEXIST";
        }
    }

    bool headLogged = false;
    auto logChange = [&](const std::string& code, const std::string& title,
                         const std::string& reason) {
        result.changed = true;
        if (testMode)
            return;
        if (!headLogged) {
            headLogged = true;
            log_.UpdateEventLog("X", "LOADHOUR", dayHour, "",
                                "CHANGED EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (" +
                                    dayHour + ")");
        }
        log_.UpdateEventLog("X", code, platform::cutChars(title, 24), "", reason);
    };
    std::string report = std::string(kReportHead) + "\n\r";

    // 4. First pass.
    std::vector<SchedRecord> kept;
    for (int p = 1; p <= kHourEvents; ++p) {
        const Entry& e = entries[static_cast<std::size_t>(p)];
        SchedRecord record = buffer[p];
        const std::string cart = trimUpper(record.cartNo.str());
        bool clear = false;
        std::string reason;
        if (e.look == Look::Empty) {
            if (p < kHourEvents && !platform::trim(buffer[p + 1].cartNo.str()).empty()) {
                clear = true;
                reason = kBlankReason;
            }
        } else if (e.look == Look::NotFound) {
            clear = true;
            reason = "cleared non-existing cart number: " + platform::trim(record.cartNo.str()) +
                     kLoading;
        } else {
            const bool special = e.look == Look::Special;
            if ((airType == "S" || airType == "A") && cart == "BREAK") {
                clear = true;
                reason = kBreakReason;
            }
            if (airType != "S" && cart == "FBREAK") {
                clear = true;
                reason = kFbreakReason;
            }
            const std::string original = platform::trim(record.cartNo.str());
            if (settings_.startKillDate) {
                if (!special &&
                    !checker_.TestStartKillDateAndExistenceIncludingRotationsFromLibrary(original,
                                                                                         airDay)) {
                    clear = true;
                    reason = "cleared out of date cart number: " + original + kLoading;
                }
            } else if (e.look == Look::Found && !library::cartFileExists(e.info.Path.str())) {
                clear = true;
                reason = "cleared non-existing cart number: " + original + kLoading;
            }
        }
        bool moved = false;
        if (hour == 0 && p == 1 && platform::trim(record.timedFlag.str()) == "T") {
            record.startTenths = kMovedStart;
            reason = kMovedReason;
            moved = true;
        }
        if (clear) {
            ++result.cleared;
            logChange("CLREVENT", e.cart + " cleared in load", reason);
            report += "   Line: " + std::to_string(p) + ")  " + reason + "\n\r";
        } else {
            if (moved)
                logChange("CHGEVENT", platform::trim(record.cartNo.str()) + " changed in load",
                          reason);
            kept.push_back(record);
        }
    }
    report += "\n\r";

    // Empty positions left between events would end the hour early and drop every event after
    // them unlogged; the hour is the kept events in order.
    std::vector<SchedRecord> events;
    for (const SchedRecord& r : kept)
        if (!r.isFree())
            events.push_back(r);

    // 5. Second pass: a break directly followed by another break is empty.
    std::vector<SchedRecord> final;
    for (std::size_t k = 0; k < events.size(); ++k) {
        if (k + 1 < events.size() && isBreak(events[k]) && isBreak(events[k + 1])) {
            const std::string cart = trimUpper(events[k].cartNo.str());
            const std::string reason = "removed an empty " + cart + kLoading;
            ++result.cleared;
            logChange("CLREVENT", cart + " cleared in load", reason);
            report += "   Line: " + std::to_string(k + 1) + ")  " + reason + "\n\r";
            continue;
        }
        final.push_back(events[k]);
    }
    report += "\n\r";

    // 6. An automated or satellite hour left empty still breaks for the station ID on time.
    if (final.empty() && (airType == "A" || airType == "S")) {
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
        final = {tbreak, id};
    }

    if (testMode) {
        result.report = result.changed ? report : kNoErrors;
        dialogs_.message(result.report);
        return result;
    }

    // 7. The result replaces the buffer.
    buffer.blank();
    for (std::size_t k = 0; k < final.size() && k < static_cast<std::size_t>(kHourEvents); ++k)
        buffer[static_cast<int>(k) + 1] = final[k];

    if (headLogged)
        log_.UpdateEventLog("X", "ENDLDHR", "end test while loading hour", "",
                            "END CHANGING EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (" +
                                dayHour + ")");
    return result;
}

} // namespace kestrane::schedules
