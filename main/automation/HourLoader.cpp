/*
 * Copies hours of the on-air week into the automation play list: one hour counted from the
 * clock's, or, for a start of automation, the rest of the current hour and the next one. A load
 * rereads the week file, takes its hours as copies through onAirHour() and passes their records to
 * append(), which builds the play-list events. topOfHourPending links these steps: a load sets it
 * on going to a new hour, and the next event that gets in clears it. Start loads also pass over
 * events already past. A failed automatic load arms a timer that marks the load as due again.
 */
#include "main/automation/HourLoader.h"

#include "main/automation/AutomationEngine.h"

#include "main/automation/CategoryPicks.h"
#include "main/automation/EngineAccess.h"
#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/TimedEvents.h"
#include "main/library/CartCheck.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/HourTest.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

namespace kestrane::automation {

namespace fs = std::filesystem;
using schedules::HourSchedArray;
using schedules::kHourEvents;
using schedules::SchedRecord;
using schedules::WeekSchedule;

namespace {

constexpr int kRetryMs = 10000;

// A blank cart number marks a free position, and the loads take the first one they meet as the end
// of the hour.
bool isFree(const SchedRecord& r) {
    return platform::trim(r.cartNo.str()).empty();
}

// The day and hour `offset` hours after (day, hour); Saturday is followed by Sunday.
void hourAfter(int& day, int& hour, int offset) {
    // Day 7, hour 23 with offset 1 gives hour 24, which wraps to day 1, hour 0. Only the upper end
    // wraps, so the offset must not take the hour below 0.
    hour += offset;
    while (hour > 23) {
        hour -= 24;
        day = day == 7 ? 1 : day + 1;
    }
}

} // namespace

// onAirStore_ is built from the member dataRoot_, as the parameter has been moved from by then;
// dataRoot_ therefore has to be declared ahead of it in the class.
HourLoader::HourLoader(WeekSchedule& week, playback::PlayList& playList,
                       schedules::WeekCompaction& compaction, schedules::HourTest& hourTest,
                       library::CartChecker& checker, CategoryPicks& picks,
                       MusicCategoryDirectory& categories, const schedules::AirSchedule& air,
                       EngineAccess& engine, const TimedEvents& timedEvents,
                       ScheduleStartTimes& startTimes, AutomationSignals& effects,
                       links::EventLog& log, platform::Dialogs& dialogs,
                       const platform::Clock& clock, platform::TimerService& timers,
                       fs::path dataRoot)
    : week_(week), list_(playList), hourTest_(hourTest), checker_(checker), picks_(picks),
      categories_(categories), air_(air), engine_(engine), startTimes_(startTimes),
      effects_(effects), timedEvents_(timedEvents), log_(log), dialogs_(dialogs), clock_(clock),
      dataRoot_(std::move(dataRoot)), compaction_(compaction),
      onAirStore_(dataRoot_, compaction, log, dialogs, clock) {
    // The timer fires once per arming: the callback raises the two flags and switches the timer
    // off, but loads nothing itself.
    retryTimer_ = timers.createTimer("tmrHourLoadRetry", kRetryMs, [this] {
        hourLoadPending = true;
        hourLoadRetryDue = true;
        retryTimer_->setEnabled(false);
    });
}

HourLoader::~HourLoader() = default;

bool HourLoader::retryArmed() const {
    return retryTimer_->enabled();
}

void HourLoader::newHour() {
    // A retry still waiting from the hour before is dropped together with its flag, so that it
    // does not fire in the new hour.
    hourLoadSecond = 20;
    hourLoadRetryDue = false;
    retryTimer_->setEnabled(false);
}

int HourLoader::FindHour() const {
    const platform::CivilTime now = clock_.localTime();
    // Gives the slot, counted from 1, of the first event of the clock's hour. With 100 events an
    // hour, day 1 at hour 3 gives 0 + 1 + 300 = 301.
    return (now.dayOfWeek - 1) * schedules::kDaySlots + 1 + now.hour * kHourEvents;
}

bool HourLoader::reloadOnAirWeek() {
    // The store sees the running flag only for the length of this read; it is reset afterwards so
    // that it does not mark a later read as automatic.
    onAirStore_.autoHourLoadRunning = autoHourLoadRunning;
    const schedules::WeekFileRead read = onAirStore_.readWeekFile(onAirBytes_);
    onAirStore_.autoHourLoadRunning = false;
    // The hours kept in onAirWritten_ belong to the week last read, so they are dropped only when
    // new bytes came in. A failed read leaves both the bytes and these hours usable.
    if (read == schedules::WeekFileRead::Read)
        onAirWritten_.clear();
    return read != schedules::WeekFileRead::Failed;
}

// Fills the buffer with a copy of the hour. One that Load_KN4_Sched() stored with its start times
// takes precedence over the file bytes, and was already compacted before it was stored.
void HourLoader::onAirHour(HourSchedArray& buffer, int day, int hour) const {
    const int first = schedules::hourFileRecord(day, hour);
    if (const auto written = onAirWritten_.find(first); written != onAirWritten_.end()) {
        buffer = written->second;
        return;
    }
    // Blanked first so that the hour comes out empty when no week has been read yet.
    buffer.blank();
    if (!onAirBytes_.empty())
        for (int n = 1; n <= kHourEvents; ++n)
            buffer[n] = schedules::readSchedRecord(
                schedules::schedRecordAt(onAirBytes_, static_cast<std::size_t>(first + n - 1)));
    compaction_.compactHour(buffer);
}

bool HourLoader::scheduleAdd(int slot) {
    // Takes the record from week_, the week in memory, whereas the hour loads work on the on-air
    // bytes.
    if (slot < 1 || slot > schedules::kWeekSlots)
        return false;
    return append(week_[slot], false);
}

bool HourLoader::scheduleAdd2011(const SchedRecord& record) {
    return append(record, true);
}

// Turns one schedule record into a play-list event. False means that nothing was added: a blank
// cart, a full list, a song pick without result or an event the list refused. In these cases
// topOfHourPending stays as it was, so the mark goes to the next event that does get in.
bool HourLoader::append(const SchedRecord& record, bool testCategory) {
    const std::string cart = platform::trim(record.cartNo.str());
    if (cart.empty() || list_.full())
        return false;
    const std::string upper = platform::toUpperAscii(cart);
    const std::string title = platform::trim(record.title.str());

    // A generic song of a category: the category code follows "SONG".
    int category = -1;
    // Only a five-character number is a category pick: "SONGA" gives the code "A", while "SONGAB"
    // leaves category at -1 and is looked up like an ordinary cart.
    if (upper.size() == 5 && upper.starts_with("SONG") && TestforValidCatChar(upper.substr(4)))
        category = CatChartoInt(upper.substr(4));
    auto skipEmptyCategory = [&] {
        log_.UpdateEventLog("X", "SONGCAT", cart + " has no songs", "",
                            cart + ": this Music category has NO songs so it was not added to "
                                   "the automation the play list");
    };
    // The protected load asks for the number of songs before any pick is made. Without
    // testCategory an empty category shows only when the pick below returns less than 1; both ways
    // end in the same log entry.
    if (testCategory && upper.size() > 4 && upper.starts_with("SONG") &&
        TestforValidCatChar(upper.substr(4, 1)) &&
        categories_.GetNumberOfSongsByCategory(upper.substr(4, 1)) == 0) {
        skipEmptyCategory();
        return false;
    }

    playback::NewEvent event;
    // A note carries just its title, so the lookup, the timed start and the log time are all
    // passed over.
    if (upper == "NOTE") {
        event = playback::NewEvent::note(title);
    } else {
        const int count = list_.directory().DirectoryCount;
        // For a generic song this result is replaced by the pick below.
        int d = checker_.FindDirectory(cart);
        if (category >= 0) {
            d = picks_.FindRandomCatSong(category, "play");
            // A song pick that found nothing must not put Dir# 0 (an empty slot) into the list.
            if (d < 1) {
                skipEmptyCategory();
                return false;
            }
        } else if (upper == "SONG") {
            d = picks_.Findrandomsong();
            if (d < 1) {
                log_.UpdateEventLog("X", "SONGNONE", cart + " found no song", "",
                                    cart + ": no song could be picked so it was not added to "
                                           "the automation play list");
                return false;
            }
        }
        // A number outside 1 to count is not used as a directory entry; the cart then goes to
        // FindDash(), and failing that becomes a non-library event. The 0 or 1 given to owned()
        // tells which of the two lookups found it.
        if (d >= 1 && d <= count) {
            event = playback::NewEvent::owned(d, 0);
        } else if (const int r = checker_.FindDash(cart); r >= 1 && r <= count) {
            event = playback::NewEvent::owned(r, 1);
        } else {
            library::DirectoryInfo info;
            info.Cart = platform::cutChars(upper, 8);
            // These numbers are expected to be absent from the directory and get no missing-cart
            // text. The prefix tests take longer forms too, such as "COM12". Whether the event
            // runs as a special one is decided separately by CartnoISSpecialEvent().
            const bool marked = upper == "FBREAK" || upper == "TBREAK" || upper == "DROP" ||
                                upper.starts_with("SO") || upper.starts_with("COM") ||
                                upper.starts_with("SAT") || upper.starts_with("END GAME") ||
                                upper.starts_with("LONG");
            if (!marked)
                info.Text = "Cart is not in your Directory";
            info.Title = title;
            info.Runtime = platform::cutChars(record.runTime.str(), 7);
            info.Intro = platform::cutChars(record.intro.str(), 4);
            info.Extro = platform::cutChars(record.extro.str(), 4);
            info.Type = platform::cutChars(record.eventType.str(), 1);
            // Only an event the schedule names as special is ever run as one; any other
            // number is a missing cart.
            event = playback::NewEvent::nonLibrary(std::move(info),
                                                   playback::CartnoISSpecialEvent(upper));
        }
        if (platform::trim(record.timedFlag.str()) == "T") {
            // A record flagged "T" whose start is not a whole number still goes in, but as an
            // untimed event.
            if (const auto start =
                    platform::parseWholeNumber(platform::trim(record.startTenths.str()))) {
                event.rows.Timd = 1;
                event.rows.TimedTime = *start;
            }
        }
        // Trimmed only for the test; the time is stored with its blanks as the schedule has it.
        if (const std::string logTime = platform::trim(record.logTime.str()); !logTime.empty())
            event.logTime = record.logTime.str();
    }
    event.rows.TofH = topOfHourPending ? 1 : 0;
    // A refused append (no note or row-4 place left) is logged by the list and leaves the
    // pending top of hour for the next event.
    if (!list_.appendEvent(event, dialogs_, log_))
        return false;
    topOfHourPending = false;
    return true;
}

void HourLoader::loadFailed() {
    // Only an automatic load is tried again; for one asked for otherwise the failure simply ends
    // the call.
    if (!autoHourLoadRunning)
        return;
    // Asked again 10 s later on a timer of its own, whatever second of the minute that is.
    hourLoadPending = false;
    hourLoadRetryDue = false;
    retryTimer_->setEnabled(true);
}

void HourLoader::redraw() {
    list_.setSchedulemark(-2);
    list_.LoadStack();
}

void HourLoader::afterLoad(int n) {
    redraw();
    const std::string type = platform::trim(air_.airSchedHourType);
    // Play starts only after loading the next hour (n is 2), with automation on, the timers of
    // players 1 and 2 and that of the timed events all stopped, and an hour of type "A" or "S".
    // While one of those timers runs, the loaded events just wait in the list.
    if (n == 2 && engine_.automationOn() && !engine_.playerTimerRunning(1) &&
        !engine_.playerTimerRunning(2) && !timedEvents_.timerRunning() &&
        (type == "A" || type == "S")) {
        engine_.StartAutomationNew(false);
        log_.UpdateEventLog("X", "LOADSCHD2", "Loaded hour & Auto-play", "All",
                            airProtect ? "The next hour was auto-loaded to the automation play "
                                         "list AND play was started"
                                       : "The next hour was auto-loaded to the automation play "
                                         "list ANF play was started");
    }
}

void HourLoader::LoadSchedToPlaylist(int n) {
    loadHour(n, false);
}

void HourLoader::LoadSchedToPlaylist2011(int n) {
    loadHour(n, true);
}

// Appends hour n relative to the current hour to the play list. The protected load checks the
// hour first and appends copies that skip a SONG category without songs.
void HourLoader::loadHour(int n, bool protectedLoad) {
    picks_.CreateMusicCatDirectory();
    // A failed read returns before the list is touched, so nothing of an older week is appended.
    // Load_KN4_Sched2011() does go on with the older week.
    if (!reloadOnAirWeek()) {
        loadFailed();
        return;
    }
    // The read succeeded, so a retry still waiting is called off; otherwise it would mark the same
    // load as due a second time.
    hourLoadSecond = 20;
    hourLoadRetryDue = false;
    retryTimer_->setEnabled(false);
    list_.FindScheduleNumber();
    if (!list_.full()) {
        const platform::CivilTime now = clock_.localTime();
        int day = now.dayOfWeek;
        int hour = now.hour;
        // n counts from 1, the current hour. On day 7 at hour 23, n = 2 gives day 1, hour 0.
        hourAfter(day, hour, n - 1);
        HourSchedArray buffer;
        onAirHour(buffer, day, hour);
        if (protectedLoad)
            hourTest_.TestOneHourSchedulearray("LOAD", buffer, day, hour);
        // Set ahead of the loop so that the first event accepted, not necessarily the first
        // position, carries the top-of-hour mark.
        topOfHourPending = true;
        // The first free position ends the hour, but an event that append() refuses does not: the
        // loop goes on to the next one.
        for (int k = 1; k <= kHourEvents; ++k) {
            if (list_.full() || isFree(buffer[k]))
                break;
            if (protectedLoad)
                scheduleAdd2011(buffer[k]);
            else
                append(buffer[k], false);
        }
        log_.UpdateEventLog("X", "LOADSCHD1", "Auto-load next hour", "",
                            "The next hour was auto-loaded to the automation play list");
    }
    afterLoad(n);
}

// Tenths of a second the event on the air still has to run, or 0 when neither player plays. Player
// 1 is asked first, so its time counts when both play.
std::int32_t HourLoader::playingRemaining() {
    const playback::DeckTimes& d = engine_.decks();
    if (d.player[1].playing != 0)
        return d.player[1].remainingTenths;
    if (d.player[2].playing != 0)
        return d.player[2].remainingTenths;
    return 0;
}

// True when an event starting at `startTenths` is past for a start at `limit`. In a satellite
// hour an event starting exactly then is past as well, and an untimed later one is passed over
// up to the next timed event.
bool HourLoader::skipPast(std::int32_t startTenths, bool timed, std::int32_t limit) const {
    // With a limit of 360300 (10:00:00 plus 30 s still to run), an event at 360299 is past and one
    // at 360300 is not. In an "S" hour 360300 is past too; at 361000 an untimed event is passed
    // over and a timed one stops the pass.
    if (platform::trim(air_.airSchedHourType) != "S")
        return startTenths < limit;
    if (startTenths <= limit)
        return true;
    return !timed;
}

// A start load met an event whose start time is no number: the pass over the past events
// stops there.
void HourLoader::startTimeUnreadable() {
    if (testOn)
        dialogs_.notify("Test... Error in Load_KN4_Sched( ) routine (6B)");
    log_.UpdateEventLog("X", "ERROR6B", "ERROR IN Load_KN4_Sched 6B", "",
                        "Exception in Load_KN4_Sched 6B () procedure");
}

std::uint8_t HourLoader::Load_KN4_Sched() {
    const bool read = reloadOnAirWeek();
    picks_.CreateMusicCatDirectory();
    // The result is 1 here as well, so the caller cannot tell a failed read from a load. Neither
    // the automation mode nor the list has been changed at this point.
    if (!read)
        return 1;
    list_.FindScheduleNumber();
    engine_.setAutomationMode(true);
    effects_.SaveJinglesDefaultFile();

    // The load takes slots p .. p + 199: the hour of p and the hour after it.
    const int p = FindHour();
    const auto position = schedules::slotPosition(p);
    int nextDay = position->day;
    int nextHour = position->hour;
    hourAfter(nextDay, nextHour, 1);
    HourSchedArray current;
    HourSchedArray next;
    onAirHour(current, position->day, position->hour);
    onAirHour(next, nextDay, nextHour);
    // Maps a week slot to the two copies. With p = 301, slot 400 is current[100] and slot 401 is
    // next[1]; q must stay within p to p + 199.
    auto slot = [&](int q) -> const SchedRecord& {
        return q < p + kHourEvents ? current[q - p + 1] : next[q - p - kHourEvents + 1];
    };
    // A current hour without a first event loads nothing, even when the next hour has events.
    if (!list_.full() && !isFree(current[1])) {
        const platform::CivilTime now = clock_.localTime();
        // The start-time pass over the hour of the clock, which stays written in the week last
        // read.
        HourSchedArray other;
        HourSchedArray* passed = &other;
        // The clock is read a second time, and the hour may have turned since FindHour(). Pointing
        // at the matching copy lets the start times land in the buffer the load reads from.
        if (now.dayOfWeek == position->day && now.hour == position->hour)
            passed = &current;
        else if (now.dayOfWeek == nextDay && now.hour == nextHour)
            passed = &next;
        else
            onAirHour(other, now.dayOfWeek, now.hour);
        startTimes_.FindKN4SchedStartTimes(*passed, now.hour + 1);
        onAirWritten_[schedules::hourFileRecord(now.dayOfWeek, now.hour)] = *passed;
        // An event counts as past if it was due before the one on the air ends, not merely before
        // now.
        const std::int32_t limit = now.tenthsOfDay() + playingRemaining();

        int q = p;
        // The pass stays within the first hour; if all of it is past, q ends on the next hour's
        // first slot.
        while (q < p + kHourEvents) {
            const SchedRecord& r = slot(q);
            const auto s = platform::parseWholeNumber(platform::trim(r.startTenths.str()));
            if (!s) {
                startTimeUnreadable();
                break;
            }
            if (!skipPast(*s, platform::trim(r.timedFlag.str()) == "T", limit))
                break;
            ++q;
        }

        autoStartLoadTime = now.tenthsOfDay();
        bool jumped = false;
        // An upper bound for the loop: what is left of this hour plus the whole next one. With 10
        // events passed over it is 90 + 100 = 190.
        const int appends = (kHourEvents - (q - p)) + kHourEvents;
        for (int k = 0; k < appends && !list_.full(); ++k) {
            // At the first free slot or the end of the hour, q jumps once to the next hour and
            // that slot is handled in the same round. With p = 301 and slot 350 free, q becomes
            // 401. `jumped` prevents a second jump, so a free slot in the next hour ends the load.
            if (!jumped && (q == p + kHourEvents || isFree(slot(q)))) {
                q = p + kHourEvents;
                topOfHourPending = true;
                jumped = true;
            }
            // The hour after next is the hourly load's to append.
            if (q >= p + 2 * kHourEvents || isFree(slot(q)))
                break;
            append(slot(q), false);
            ++q;
        }
    }
    list_.FindScheduleNumber();
    redraw();
    return 1;
}

// Unlike Load_KN4_Sched(), this load has both hours checked by hourTest_, works out the start
// times over the two hours together and skips song categories without songs. It takes day and hour
// from one clock reading, so they cannot differ between steps, and does not store the start times
// in onAirWritten_.
std::uint8_t HourLoader::Load_KN4_Sched2011(std::string_view mode) {
    picks_.CreateMusicCatDirectory();
    list_.FindScheduleNumber();
    engine_.setAutomationMode(true);
    effects_.SaveJinglesDefaultFile();

    // A week file that cannot be read leaves the week last read: automation starts on that.
    reloadOnAirWeek();
    const platform::CivilTime now = clock_.localTime();
    const int day = now.dayOfWeek;
    const int hour = now.hour;
    int nextDay = day;
    int nextHour = hour;
    hourAfter(nextDay, nextHour, 1);

    HourSchedArray current;
    HourSchedArray next;
    onAirHour(current, day, hour);
    onAirHour(next, nextDay, nextHour);
    hourTest_.TestOneHourSchedulearray("LOAD", current, day, hour);
    hourTest_.TestOneHourSchedulearray("LOAD", next, nextDay, nextHour);

    // Counted from 1 like the hour arrays, with index 0 unused: next[1] lands at 101 and next[100]
    // at 200.
    TwoHourArray buffer{};
    for (int n = 1; n <= kHourEvents; ++n) {
        buffer[static_cast<std::size_t>(n)] = current[n];
        buffer[static_cast<std::size_t>(n + kHourEvents)] = next[n];
    }
    startTimes_.FindKN4SchedStartTimesForTwoHourArray(buffer, day, hour + 1);

    int k = 1;
    const std::int32_t limit = now.tenthsOfDay() + playingRemaining();
    // The pass ends on the hour's last position at the latest, and that one is not tested. If it
    // is free, loadHalf() goes straight on to the next hour.
    while (k < kHourEvents) {
        const SchedRecord& r = buffer[static_cast<std::size_t>(k)];
        const std::string start = platform::trim(r.startTenths.str());
        // A position without a start time is passed over rather than treated as unreadable, which
        // would stop the pass.
        if (start.empty()) {
            ++k;
            continue;
        }
        const auto s = platform::parseWholeNumber(start);
        if (!s) {
            startTimeUnreadable();
            break;
        }
        if (!skipPast(*s, platform::trim(r.timedFlag.str()) == "T", limit))
            break;
        ++k;
    }
    // In "START" mode the result of the pass is dropped and the hour loads from its first event,
    // past ones included.
    if (platform::equalsIgnoreCase(platform::trim(mode), "START"))
        k = 1;

    autoStartLoadTime = now.tenthsOfDay();
    // Each half ends at its first free position; what follows is the first of the next hour
    // (also when the half was full to its last position).
    auto loadHalf = [&](int from, int to) {
        // False means the list was full before the half ended: the second half is then left out
        // and topOfHourPending is not set. After the second half the flag stays set for the first
        // event of a later load.
        for (int pos = from; pos <= to; ++pos) {
            if (list_.full())
                return false;
            const SchedRecord& r = buffer[static_cast<std::size_t>(pos)];
            if (isFree(r))
                break;
            scheduleAdd2011(r);
        }
        topOfHourPending = true;
        return true;
    };
    if (loadHalf(k, kHourEvents))
        loadHalf(kHourEvents + 1, 2 * kHourEvents);
    list_.FindScheduleNumber();
    redraw();
    return 1;
}

} // namespace kestrane::automation
