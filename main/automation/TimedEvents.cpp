/*
 * Starts cued events at their clock times, clears and sizes floating breaks, and works out the
 * countdowns to the next event. A 100 ms timer polls both players' cues in the engine's DeckTimes;
 * once a cue is due and nothing blocks it, the engine plays it and the free player takes the next
 * event. The break methods look for the first FBREAK or TBREAK row, edit the shared play list
 * around it, and call LoadStack or FindStartTimes afterwards. Clock values are tenths of a second
 * within a day, so comparisons have to allow for midnight.
 */
#include "main/automation/TimedEvents.h"

#include "common/TimeText.h"
#include "main/automation/AutomationEngine.h"
#include "main/automation/EngineAccess.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/LibrarySettings.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "main/playback/StartTimes.h"
#include "main/schedules/AirSchedule.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kestrane::automation {

namespace {

constexpr int kBreakSearchSlots = 21;
constexpr int kSizingSlots = 100;
constexpr int kMaxAutofillCandidates = 999;
constexpr const char* kHintDefault = "Displays time to Timed Events, Break events, or End of list";
constexpr const char* kHintTimed = "Displays time to Timed event";
constexpr const char* kHintBreak = "Displays time to a Manual Break event";
constexpr const char* kHintEnd = "Displays time to the End of the Automation List";

std::string trimUpper(std::string_view text) {
    return platform::toUpperAscii(platform::trim(text));
}

// "mm:ss.t" or "ss.t" texts as tenths, the hours (and minutes) put in front.
std::int32_t runtimeTenths(std::string_view runtime) {
    // The "00:" completes the text to hours, minutes and seconds: "03:25.0" becomes "00:03:25.0",
    // which is 2050 tenths. A negative result counts as no length, so sums over several rows are
    // not pulled down by it.
    const std::int32_t t = common::RunTimeToTenths("00:" + std::string(runtime));
    return t < 0 ? 0 : t;
}

// Tenths from now until `t` later in the day, across midnight.
std::int32_t tenthsUntil(std::int32_t t, std::int32_t now) {
    // At 23:59:50 (863900) a time of 00:00:10 (100) gives -863800; adding a day makes it 200
    // tenths, or 20 seconds. A time that has already passed today therefore counts down to
    // tomorrow.
    std::int32_t d = (t - now) % kDayTenths;
    if (d < 0)
        d += kDayTenths;
    return d;
}

} // namespace

// Tells whether the start time t has been reached. Both values are bare times of day, so the
// distance between them decides which day is meant.
bool sysTimeBiggerThan(std::int32_t t, std::int32_t sysTenths) {
    // A start counted on past midnight (a cue's computed start late in the evening) is that
    // time of the next day.
    t %= kDayTenths;
    // The remainder of a negative number is negative in C++, so it is lifted back into the day.
    if (t < 0)
        t += kDayTenths;
    // A start that lies kNoonTenths or more behind the clock is not overdue but belongs to the
    // next day, as with a start just after midnight that is cued late in the evening.
    if (t <= sysTenths)
        return sysTenths - t < kNoonTenths;
    // Later on the clock face: ahead, unless it is the last of the day before, run past
    // midnight.
    return sysTenths + kDayTenths - t < kPastMidnightTenths;
}

std::string CartDataFromScheduleno(const playback::PlayList& list, std::int32_t dirNumber,
                                   int field) {
    std::string cart;
    std::string title;
    std::string text;
    // Notes are looked up first because they have no directory entry to read; their text stands in
    // for the title. A number that is neither a note nor an entry gives an empty text for every
    // field.
    if (const std::string* note = list.noteOf(dirNumber)) {
        cart = "NOTE";
        title = *note;
    } else if (const library::DirectoryInfo* e = list.entryOf(dirNumber)) {
        cart = e->Cart.str();
        title = e->Title.str();
        text = e->Text.str();
    } else {
        return {};
    }
    switch (field) {
    case 1:
        return cart;
    case 2:
        return platform::padChars(title, 28);
    case 3:
        return platform::padChars(text, 35);
    case 4:
        // The columns are padded to 10, 28 and 35 characters so that rows line up under each
        // other. Field 1 alone comes back without padding.
        return platform::padChars(cart, 10) + platform::padChars(title, 28) +
               platform::padChars(text, 35);
    default:
        return {};
    }
}

TimedEvents::TimedEvents(playback::PlayList& playList, playback::StartTimes& startTimes,
                         EngineAccess& engine, library::CartChecker& checker,
                         library::CartRotations& rotations,
                         const library::LibrarySettings& settings,
                         const schedules::AirSchedule& air, const SystemTime& time,
                         links::EventLog& log, platform::Dialogs& dialogs,
                         platform::TimerService& timers, std::mt19937& random)
    : list_(playList), startTimes_(startTimes), engine_(engine), checker_(checker),
      rotations_(rotations), settings_(settings), air_(air), time_(time), log_(log),
      dialogs_(dialogs), random_(random) {
    // The callback holds this object's address, so the object must not move while the timer
    // exists.
    timer_ = timers.createTimer("TimedEventtimer", 100, [this] { TimedEventtimerTimer(); });
}

TimedEvents::~TimedEvents() = default;

// Timer and DeckTimes flag change together here. Switching timer_ directly would leave the flag's
// readers with an old value.
void TimedEvents::setTimerEnabled(bool on) {
    timer_->setEnabled(on);
    // The start-time pass and the engine read whether a timed event waits.
    engine_.decks().timedEventTimerEnabled = on;
}

bool TimedEvents::timerRunning() const {
    return timer_->enabled();
}

bool TimedEvents::isBreakCart(std::string_view cart) {
    return playback::isBreakCart(cart);
}

void TimedEvents::TimedEventtimerTimer() {
    playback::DeckTimes& d = engine_.decks();
    // With no timed cue left in either player there is nothing to poll for, and the loop below
    // skips both players.
    if (!d.player[1].cuedIsTimed && !d.player[2].cuedIsTimed)
        setTimerEnabled(false);
    for (int p = 1; p <= 2; ++p) {
        bool& isTimed = d.player[p].cuedIsTimed;
        if (!isTimed)
            continue;
        view_->enablePlayPanel(p);
        const std::int32_t start = d.player[p].cuedStart;
        const std::int32_t cued = d.player[p].cued;
        // A cue is due by the clock or because the engine lets the deck go on to the next event.
        // An empty cue, a running cart check or directory change, or a start already coming only
        // postpones it: the flag stays set, so a later tick tries again.
        if (!(sysTimeBiggerThan(start, time_.sysTenths) || engine_.deckGoNext(p)) || cued == 0 ||
            checker_.cartCheckRunning() || checker_.dirChangeRunning || engine_.startComing(p))
            continue;
        const std::string type = platform::trim(air_.airSchedHourType);
        // A floating break waits for the operator's PLAY in a live hour and goes by itself
        // only in a satellite hour.
        const bool release = !engine_.cuedIsFloating(p) ||
                             (engine_.floatingPlayPressed() && type == "L") || type == "S";
        if (!release)
            continue;
        // The press is used up before the start, so one PLAY cannot also release a later floating
        // break.
        engine_.setFloatingPlayPressed(false);
        engine_.PlayAutoEvent(p);
        // The flag goes with the cue it started (the engine's start clears it as well).
        d.player[p].cuedIsTimed = false;
        setTimerEnabled(false);
        // The other player held nothing while this event waited (the list was empty when it
        // took, and was filled since): it takes the next event now, as a player does when its
        // own event ends, so that this one hands over to it at its end instead of the air
        // going quiet. Whether the event started at its time or by the operator's PLAY, the
        // list then shows it playing, not waiting for its time.
        engine_.takeIntoFreePlayer();
        list_.LoadStack();
    }
}

std::string TimedEvents::slotCart(int slot) const {
    const std::int32_t d = list_.Schedule(slot).DirNumber;
    const auto ref = library::decodeDirNumber(d, list_.librarySize());
    // Only row-4 entries yield a cart here. A library cart gives an empty text and so can never be
    // taken for a break marker.
    if (ref.kind != library::DirKind::Row4)
        return {};
    const library::DirectoryInfo* e = list_.entryOf(d);
    return e ? trimUpper(e->Cart.str()) : std::string();
}

// Returns the slot of the first break marker from 1 to last, or 0 if there is none. The search
// also ends at the list's own size, whatever limit the caller passes.
int TimedEvents::firstBreakSlot(int last) const {
    for (int s = 1; s <= last && s <= playback::PlayList::kSlots; ++s) {
        const std::string c = slotCart(s);
        if (c == "FBREAK" || c == "TBREAK")
            return s;
    }
    return 0;
}

bool TimedEvents::FoundFloatingBreak() const {
    return firstBreakSlot(kBreakSearchSlots) != 0;
}

// Drops everything ahead of the first floating break, so that the break itself comes to stand in
// slot 1. Automation is stopped for the edit and the restart is requested afterwards;
// floatingClearRunning is set for the whole time and must be reset on every way out.
void TimedEvents::ClearFloatingBreak2() {
    floatingClearRunning = true;
    const int k = firstBreakSlot(kBreakSearchSlots);
    if (k == 0) {
        floatingClearRunning = false;
        return;
    }
    const bool wasOn = engine_.automationOn();
    engine_.StopAutomation(false);
    // Stopping returns cued events to the front of the list, which moves the break down from the
    // slot found above. With the break at slot 4 and two events put back, 3 + 2 = 5 rows have to
    // go.
    const int putBack = wasOn ? engine_.eventsPutBack() : 0;
    for (int i = 0; i < k - 1 + putBack && list_.Schedulenumber() > 0; ++i) {
        // Rows move up after each delete, so the next one to drop is again in slot 1. The log line
        // is written first because it needs the row's cart and title.
        const std::int32_t d = list_.Schedule(1).DirNumber;
        log_.UpdateEventLog("5", "DropFBrk",
                            CartDataFromScheduleno(list_, d, 1) + ", " +
                                CartDataFromScheduleno(list_, d, 2),
                            "All", "A Floating break was cleared from the automation play list");
        list_.ScheduleDelete(1);
    }
    startTimes_.FindStartTimes();
    engine_.RestartStartAutomation();
    floatingClearRunning = false;
}

// Tells whether a cart may stay in a break: its file must exist and, when startKillDate is on,
// today must lie within its dates. Break markers and SATBREAK pass without a file.
bool TimedEvents::CartCheckForBreak(std::string_view cart) {
    if (checker_.cartCheckRunning() || checker_.dirChangeRunning)
        return false;
    const std::string c = trimUpper(cart);
    if (isBreakCart(c) || c == "SATBREAK")
        return true;
    if (c == "NOTE")
        return false;
    // The panels are disabled during the lookup. There must be no return between here and the call
    // that enables them again.
    checker_.view().showPanelsEnabled(false);
    bool ok = false;
    const int d = checker_.FindDirectory(c);
    const library::Directory& dir = list_.directory();
    if (d >= 1 && d <= dir.DirectoryCount && library::cartFileExists(dir[d].Path.str())) {
        ok = true;
        if (settings_.startKillDate) {
            const int today = checker_.today();
            const auto start = library::dateFieldDay(dir[d].StartDate.str());
            const auto kill = library::dateFieldDay(dir[d].KillDate.str());
            // Both end days are still valid: a cart whose kill date is today passes. A date field
            // that yields no day sets no limit.
            if ((start && *start > today) || (kill && *kill < today))
                ok = false;
        }
    }
    checker_.view().showPanelsEnabled(true);
    return ok;
}

// Inserts a randomly chosen type "A" cart of exactly the wanted length at the slot. Returns false,
// with the list unchanged, when the length is not positive, no cart fits or the insert is refused.
bool TimedEvents::InsertAutofillIntoSchedule(int slot, std::int32_t lengthTenths) {
    if (lengthTenths <= 0)
        return false;
    // Cuts the hours off to match the directory's runtime texts: 2050 tenths is "00:03:25.0",
    // which leaves "03:25.0". The comparison is on text, so a cart one tenth longer does not fit.
    const std::string text = common::TenthsToRunTime(lengthTenths).substr(3, 7);
    const library::Directory& dir = list_.directory();
    std::vector<int> candidates;
    for (int i = 1; i <= dir.DirectoryCount && dir.validIndex(i); ++i) {
        if (trimUpper(dir[i].Type.str()) == "A" && dir[i].Runtime.str() == text) {
            candidates.push_back(i);
            if (static_cast<int>(candidates.size()) == kMaxAutofillCandidates)
                break;
        }
    }
    if (candidates.empty())
        return false;
    int pick = candidates.front();
    if (candidates.size() > 1) {
        std::uniform_int_distribution<std::size_t> draw(0, candidates.size() - 1);
        // Draws again until the cart differs from the last one used. This ends because the
        // candidates are distinct indices, so at least one of two or more is different; a single
        // candidate is taken even if it repeats.
        do {
            pick = candidates[draw(random_)];
        } while (pick == lastAutofillPick);
    }
    lastAutofillPick = pick;
    // A full list refuses the insert: the last event is never pushed out.
    if (!list_.insertEvent(slot, playback::NewEvent::owned(pick), dialogs_, log_))
        return false;
    list_.LoadStack();
    return true;
}

void TimedEvents::DeleteScheduleRow(int slot) {
    // The slot's note or row-4 entry goes with it, so a removed event leaves nothing in use.
    list_.ScheduleDelete(slot);
    list_.LoadStack();
}

std::int32_t TimedEvents::tenthsOfSlotRuntime(int slot) const {
    const library::DirectoryInfo* e = list_.entryOf(list_.Schedule(slot).DirNumber);
    return e ? runtimeTenths(e->Runtime.str()) : 0;
}

// Makes the events after the first break marker fill the number of seconds written in the marker's
// title. It first resolves rotations and replaces carts that fail CartCheckForBreak, then adds up
// the lengths and fills what is missing with autofill. A stretch that is too long is not
// shortened.
void TimedEvents::AutosizeFloatingBreak() {
    autosizeStopped = false;
    const int b = firstBreakSlot(kSizingSlots);
    if (b == 0)
        return;
    library::Directory& dir = list_.directory();
    const auto ref = library::decodeDirNumber(list_.Schedule(b).DirNumber, list_.librarySize());
    library::DirectoryInfo& breakEntry = dir.at(4, ref.index);
    const auto seconds = platform::parseWholeNumber(platform::trim(breakEntry.Title.str()));
    // Without a number there is no target, so the list is left untouched and autosizeStopped tells
    // the caller why.
    if (!seconds) {
        autosizeStopped = true;
        return;
    }
    // A title of "120" gives a target of 1200 tenths.
    const std::int32_t target = *seconds * 10;

    // The stretch ends at the next break marker, at the end of the list or after slot 100. It is
    // tested anew for each row because the deletes and inserts below change the list's length.
    auto endsStretch = [&](int s) {
        if (s > kSizingSlots || s > list_.Schedulenumber())
            return true;
        const std::string c = slotCart(s);
        return c == "FBREAK" || c == "TBREAK";
    };
    int s = b + 1;
    while (!endsStretch(s)) {
        // A copy, since the slot is deleted below while its settings are still needed.
        playback::ScheduleSlot rows = list_.Schedule(s);
        if (rows.Rota == 1) {
            const library::DirectoryInfo* e = list_.entryOf(rows.DirNumber);
            const int member = e ? rotations_.Query_Rotation(e->Cart.str()) : 0;
            if (member > 0) {
                playback::NewEvent resolved = playback::NewEvent::owned(member, 0);
                resolved.rows = rows;
                // The replacement keeps the row's other settings but is no longer a rotation, so
                // it stays the cart that was checked and measured here.
                resolved.rows.Rota = 0;
                list_.ScheduleDelete(s);
                list_.insertEvent(s, resolved, dialogs_, log_);
            }
        }
        const std::string cart = list_.cartNumberOf(list_.Schedule(s).DirNumber);
        if (!CartCheckForBreak(cart)) {
            // Read before the delete, after which slot s holds a different event.
            const std::int32_t runtime = tenthsOfSlotRuntime(s);
            DeleteScheduleRow(s);
            // A replacement is stepped over. Without one, s stays where it is, because the
            // following row has moved up into it and still has to be checked.
            if (InsertAutofillIntoSchedule(s, runtime))
                ++s;
            continue;
        }
        ++s;
    }
    std::int32_t sum = 0;
    // Here s is the first slot past the stretch, so this adds up exactly the rows that belong to
    // the break.
    for (int k = b + 1; k < s; ++k)
        sum += tenthsOfSlotRuntime(k);

    std::int32_t gap = target - sum;
    // One cart of the full length is preferred. Failing that, the gap is filled in units and then
    // with the rest: with a gap of 250 and a unit of 100, two units are tried and then 50. Only
    // units that went in reduce the gap. Inserting at s keeps the fill ahead of the next break
    // marker.
    if (gap > 0 && !InsertAutofillIntoSchedule(s, gap)) {
        if (gap > autofillUnitTenths) {
            const std::int32_t units = gap / autofillUnitTenths;
            for (std::int32_t u = 0; u < units; ++u)
                if (InsertAutofillIntoSchedule(s, autofillUnitTenths))
                    gap -= autofillUnitTenths;
        }
        if (gap > 0)
            InsertAutofillIntoSchedule(s, gap);
    }
    // This overwrites the seconds, so another run that finds the same marker reads no number and
    // stops before changing the list.
    breakEntry.Title = "Auto-tested";
    list_.LoadStack();
}

// Changes the playing event's pitch so that the first event marked TofH starts nearer to the full
// hour. The correction is spread over the time left until that event, and this player takes only
// the share that its own length has in it.
void TimedEvents::Schedule_Pitch_Adjust(int player) {
    int k = 0;
    for (int s = 1; s <= list_.Schedulenumber(); ++s) {
        if (list_.Schedule(s).TofH == 1) {
            k = s;
            break;
        }
    }
    if (k == 0)
        return;
    const std::string start = list_.ScheduleAutoTime(k);
    const std::int32_t startTenths = common::RunTimeToTenths(start);
    if (startTenths < 0)
        return;
    const std::int32_t d = startTenths - time_.sysTenths;
    if (d <= 0)
        return;
    // Minutes and seconds past the hour, in tenths: a start of 10:59:50 gives 35900.
    const std::int32_t minutesPart = common::RunTimeToTenths("00:" + start.substr(3));
    std::int32_t e = 0;
    int direction = 0;
    // A start in the current hour falls short of the next full hour, and 35900 leaves e = 100. A
    // start in another hour is taken as running over: 11:00:20 gives e = 200.
    if (start.substr(0, 2) == time_.sysTimeText.substr(0, 2)) {
        e = 36000 - minutesPart; // would start early: slow down
        direction = -1;
    } else {
        e = minutesPart; // would start late: speed up
        direction = 1;
    }
    const playback::DeckTimes& decks = engine_.decks();
    const library::DirectoryInfo* playing = list_.entryOf(decks.player[player].playing);
    const std::int32_t runtime = engine_.runtimeTenths(player);
    if (!playing || runtime <= 0)
        return;
    const double r = runtimeTenths(playing->Runtime.str());
    // At 10:40:00 with a start of 10:59:50, d is 11900 and e is 100. An event of 2380 tenths takes
    // f = 20 of that, which is a pitch change of -0.84 percent and a new runtime of 2400. The
    // change is added to the pitch already set.
    const double f = r / d * e;
    const double p = f / runtime * direction * 100.0 + engine_.pitchPercent(player);
    if (p > -3.0 && p < 3.0) {
        engine_.setPitchPercent(player, p);
        engine_.setRuntimeTenths(player,
                                 runtime - static_cast<std::int32_t>(std::trunc(f)) * direction);
    } else if (p >= 3.0) {
        // Beyond the limit the pitch is held at 3 percent and the runtime changes by that same 3
        // percent: 2400 tenths become 2328.
        engine_.setPitchPercent(player, 3.0);
        engine_.setRuntimeTenths(player, runtime - static_cast<std::int32_t>(runtime * 0.03));
    } else {
        engine_.setPitchPercent(player, -3.0);
        engine_.setRuntimeTenths(player, runtime + static_cast<std::int32_t>(runtime * 0.03));
    }
    // The runtime has changed, so the start times of the list are computed again from it.
    startTimes_.FindStartTimes();
}

// Chooses what the main countdown runs to. Cues in the players come before the list, and among
// them timed cues come before floating ones and those before other break carts. With neither
// player timer nor the timed-event timer running, only the default hint is set.
NextEventReadout TimedEvents::DislayMainTimer() const {
    NextEventReadout out;
    const playback::DeckTimes& d = engine_.decks();
    if (!engine_.playerTimerRunning(1) && !engine_.playerTimerRunning(2) && !timerRunning()) {
        out.nextEventHint = kHintDefault;
        return out;
    }
    const std::int32_t now = time_.sysTenths;
    auto cuedCart = [&](std::int32_t dir) { return list_.cartNumberView(dir); };
    const std::int32_t* start = nullptr;
    // Declared outside the branch because start may point to it until the countdown is computed.
    std::int32_t earlier = 0;
    if (d.player[1].cuedIsTimed && d.player[2].cuedIsTimed) {
        earlier = std::min(d.player[1].cuedStart, d.player[2].cuedStart);
        start = &earlier;
        out.nextEventHint = kHintTimed;
    } else if (d.player[1].cuedIsTimed) {
        start = &d.player[1].cuedStart;
        out.nextEventHint = kHintTimed;
    } else if (d.player[2].cuedIsTimed) {
        start = &d.player[2].cuedStart;
        out.nextEventHint = kHintTimed;
    } else if (engine_.cuedIsFloating(1) && d.player[1].cued != 0) {
        start = &d.player[1].cuedStart;
        out.nextEventHint = kHintBreak;
    } else if (engine_.cuedIsFloating(2) && d.player[2].cued != 0) {
        start = &d.player[2].cuedStart;
        out.nextEventHint = kHintBreak;
    } else if (d.player[1].cued != 0 && isBreakCart(cuedCart(d.player[1].cued))) {
        start = &d.player[1].cuedStart;
        out.nextEventHint = kHintBreak;
    } else if (d.player[2].cued != 0 && isBreakCart(cuedCart(d.player[2].cued))) {
        start = &d.player[2].cuedStart;
        out.nextEventHint = kHintBreak;
    }
    if (start) {
        out.ledTenths = tenthsUntil(*start, now);
        return out;
    }
    // List order decides here, not the clock: the first timed event or break wins even if a later
    // row has an earlier time.
    for (int s = 1; s <= playback::PlayList::kSlots; ++s) {
        const playback::ScheduleSlot& slot = list_.Schedule(s);
        if (slot.DirNumber == 0)
            continue;
        if (slot.Timd == 1) {
            out.nextEventHint = kHintTimed;
            out.ledTenths = tenthsUntil(slot.TimedTime, now);
            return out;
        }
        if (isBreakCart(list_.cartNumberView(slot.DirNumber))) {
            out.nextEventHint = kHintBreak;
            // A break has no fixed time of its own, so its computed start is used; a negative
            // result shows as zero.
            const std::int32_t t = common::RunTimeToTenths(list_.ScheduleAutoTime(s));
            out.ledTenths = t < 0 ? 0 : tenthsUntil(t, now);
            return out;
        }
    }
    out.nextEventHint = kHintEnd;
    out.ledTenths = std::max<std::int32_t>(0, startTimes_.timeLeftTenths());
    return out;
}

// The pointer refers to the list's own slot, so use it before the list is changed. Returns null
// when no used slot is timed.
const playback::ScheduleSlot* TimedEvents::firstTimedSlot() const {
    for (int s = 1; s <= playback::PlayList::kSlots; ++s) {
        const playback::ScheduleSlot& slot = list_.Schedule(s);
        if (slot.DirNumber != 0 && slot.Timd == 1)
            return &slot;
    }
    return nullptr;
}

std::string TimedEvents::DisplayTimedToNextTimedEvent() const {
    if (const playback::ScheduleSlot* slot = firstTimedSlot())
        return common::TenthsToRunTime(tenthsUntil(slot->TimedTime, time_.sysTenths));
    return "00:00:00.0";
}

// The list is searched last, only when no timer runs and no player holds a timed cue.
bool TimedEvents::readoutsCountDown() const {
    if (engine_.anyPlayerTimerRunning() || timerRunning())
        return true;
    const playback::DeckTimes& d = engine_.decks();
    return d.player[1].cuedIsTimed || d.player[2].cuedIsTimed || firstTimedSlot() != nullptr;
}

std::array<bool, 6> TimedEvents::DisplayTimedEventsInPanelStack() const {
    std::array<bool, 6> marks{};
    const playback::DeckTimes& d = engine_.decks();
    for (int k = 1; k <= 6; ++k) {
        // The six panels show a window onto the list that begins at Schedulemark, with -2 and -1
        // standing for the two players. With a mark of -2, panels 1 and 2 are the players, panel 3
        // falls on 0 and is never marked, and panels 4 to 6 are slots 1 to 3.
        const int j = list_.Schedulemark() + k - 1;
        bool timed = false;
        if (j == -2)
            timed = d.player[1].cuedIsTimed;
        else if (j == -1)
            timed = d.player[2].cuedIsTimed;
        else if (j >= 1 && j <= playback::PlayList::kSlots)
            timed = list_.Schedule(j).DirNumber != 0 && list_.Schedule(j).Timd == 1;
        marks[static_cast<std::size_t>(k - 1)] = timed;
    }
    return marks;
}

} // namespace kestrane::automation
