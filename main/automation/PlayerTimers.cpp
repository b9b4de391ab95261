#include "main/automation/PlayerTimers.h"

#include "common/TimeText.h"
#include "main/automation/AutomationEngine.h"
#include "platform/Text.h"

#include <exception>

namespace kestrane::automation {

PlayerTimers::PlayerTimers(AutomationEngine& engine, platform::TimerService& timers)
    : engine_(engine), timers_(timers) {
    timer_[1] = timers.createTimer("tmrPlay1", kPlay12IntervalMs, [this] { tmrPlay1Timer(); });
    timer_[2] = timers.createTimer("tmrPlay2", kPlay12IntervalMs, [this] { tmrPlay2Timer(); });
    timer_[3] = timers.createTimer("tmrPlay3", kPlay3IntervalMs, [this] { tmrPlay3Timer(); });
    // Their counts and read-outs move in tenths, and the render thread makes the segues and the
    // ends to the sample: a look each tenth, shared with the other timers, misses nothing.
    timer_[1]->followTenths();
    timer_[2]->followTenths();
}

PlayerTimers::~PlayerTimers() = default;

void PlayerTimers::setEnabled(int player, bool on) {
    if (player >= 1 && player <= 3)
        timer_[player]->setEnabled(on);
}

bool PlayerTimers::enabled(int player) const {
    return player >= 1 && player <= 3 && timer_[player]->enabled();
}

void PlayerTimers::tickJustAfter(int p, std::int64_t atMs) {
    if ((p != 1 && p != 2) || tickAtMs_[p] == atMs)
        return;
    // A block and a half after the instant: the block that holds it has been rendered.
    constexpr std::int64_t kAfterMs = 15;
    const std::int64_t delay = atMs + kAfterMs - engine_.clock().monotonicMs();
    if (delay <= 0)
        return;
    tickAtMs_[p] = atMs;
    timers_.singleShot(static_cast<int>(delay), [self = std::weak_ptr(self_), p, atMs] {
        const auto alive = self.lock();
        if (!alive)
            return;
        PlayerTimers& t = **alive;
        if (t.tickAtMs_[p] != atMs)
            return; // asked again for another instant
        t.tickAtMs_[p] = -1;
        if (t.enabled(p))
            t.tick(p);
    });
}

void PlayerTimers::tick(int p) {
    try {
        tickBody(p);
    } catch (const std::exception& e) {
        // The next tick tries again from the same state; the fault is logged once until a
        // different one happens.
        const std::string text = "ERROR- play " + std::to_string(p) + " timer";
        if (engine_.errorTimerText_ != text) {
            engine_.errorTimerText_ = text;
            engine_.notify("ErrTimer", text + ": " + e.what());
        }
    }
    engine_.floatingClearRunning_ = false;
}

void PlayerTimers::tickBody(int p) {
    AutomationEngine& e = engine_;
    const int o = 3 - p;
    AutoPlayerState& me = e.players_[p];
    AutoPlayerState& other = e.players_[o];
    AutomationLibrary& lib = e.library();
    const std::int64_t now = e.clock().monotonicMs();

    // 1-2. Times, always from the start tick.
    e.settleHeardStart(p);
    me.elapsedTenths = static_cast<std::int32_t>((now - me.startTick) / 100);
    std::int32_t r = me.runtimeTenths - me.elapsedTenths;
    if (e.endEventNow_) {
        r = 0;
        e.endEventNow_ = false;
    }
    // A file that runs out of audio well before its run time (cut short, damaged) ends its event
    // now rather than leave silence on the air for the rest of it. The play-out before a timed
    // event, the operator's fade and a timed event of the other player that has taken the air
    // (its start cut this file at its sample) stop the file on purpose.
    const bool timedTookAir = e.cuedIsTimed(o) && e.audio().playing(o);
    if (me.fileOnAir && !me.endNow && !me.timedPlayOut && !me.fadeEndMs && !timedTookAir &&
        r > kEarlyEndTenths && !e.audio().playing(p)) {
        me.endNow = true;
        const std::string cart = e.cartNumber(e.playing(p));
        e.log_.UpdateEventLog("E", "EndEarly", platform::cutChars(cart, 24), "ALL",
                              "Cart number: " + cart + " ran out of audio " +
                                  common::TenthsToRunTime(r).substr(3) +
                                  " before its run time in play list");
        e.ports().filler.cartUnplayable(e.playing(p));
    }
    if (me.endNow)
        r = 0;
    e.remaining(p) = r;
    me.introLeftTenths = std::max<std::int32_t>(0, me.introTenths - me.elapsedTenths);

    const auto libraryIdle = [&] { return !lib.cartCheckRunning() && !lib.dirChangeRunning(); };

    // 3. The engine's timing.
    if (e.automationOn()) {
        const auto age = [&] {
            e.startTimesAgeTenths_ =
                static_cast<std::int32_t>((now - e.startTimes().startTimesTick()) / 100);
        };
        if (p == 1)
            age();
        e.startTimes().CheckTime();
        if (!me.isFloating || me.deckGoNext) {
            const std::int32_t sys = e.sysTenths();
            // Play out the last seconds before a timed event in the other player.
            if (e.cuedIsTimed(o) && sysTimeBiggerThan(e.cuedStart(o) - kTimedLeadTenths, sys) &&
                !me.timedPlayOut && e.audio().msToEndPoint(p) > kPlayOutMinLeftMs) {
                me.timedPlayOut = true;
                e.audio().playOut(p, kPlayOutMs);
            }
            // Segue: the other player's event starts at its start time, or at the end of this
            // one, or when this one is told to give way.
            // A start the output's render thread makes in a moment, to the sample, is left to
            // it: this tick waits for it rather than start the other player a block early. One
            // it has made is taken at once.
            if (sysTimeBiggerThan(e.cuedStart(o), sys) ||
                (!e.cuedIsTimed(o) && (r <= 0 || me.deckGoNext || e.audio().segueStarted(o)))) {
                if (e.cued(o) != 0 && libraryIdle() && !e.audio().startComing(o)) {
                    other.timedPlayOut = false;
                    const bool timed = e.cuedIsTimed(o);
                    e.PlayAutoEvent(o);
                    // A timed event takes the air at its time: this player gives way at once.
                    if (timed)
                        me.deckGoNext = true;
                }
            }
        }
        if (p == 2 && !enabled(1))
            age();
    }

    // 4. Read-outs.
    if (r >= 0) {
        e.audio().showTimes(p, r, me.introLeftTenths);
        e.view().showPlayerTimes(p, r, me.introLeftTenths);
        e.ports().manual.showPlayerTime(p, r, me.introLeftTenths);
    }

    const bool idleEnough = !e.automationOn() || libraryIdle();

    // 5. A floating break in a satellite hour ends with the next break, or with the other
    // player's event.
    if (r <= 0 && e.airSchedHourType() == "S" && me.isFloating && !e.floatingClearRunning_ &&
        idleEnough) {
        if (e.ports().breaks.FoundFloatingBreak()) {
            e.floatingClearRunning_ = true;
            e.ports().breaks.ClearFloatingBreak2();
        } else {
            e.PlayAutoEvent(o);
        }
    }

    // 6. The end of the event; one the render thread ends in a moment (a segue that stops
    // this player's file at its sample) waits for it.
    const bool segueComing = e.automationOn() && e.audio().startComing(o);
    // In automation an event whose file has played out, with the other player on the air
    // already, ends then rather than at its run time or a play stop time later: the player is
    // free to take the next event, a timed one among them, in time.
    // The file plays out by its run time less the end cut (at most kEarlyEndTenths): the other
    // player took the air where it ended.
    const bool playedOut = e.automationOn() && me.fileOnAir && r <= kEarlyEndTenths &&
                           e.playing(o) != 0 && !e.audio().playing(p);
    if (me.armed && !e.floatingClearRunning_ && idleEnough && !segueComing &&
        (r <= e.settings.playStopTime || (e.cuedIsTimed(o) && r <= 0) || me.deckGoNext ||
         me.endNow || playedOut)) {
        setEnabled(p, false);
        me.armed = false;
        e.cuedIsTimed(p) = false;
        me.introLeftTenths = 0;
        const bool otherTimed = e.cuedIsTimed(o);
        if (otherTimed || (me.deckGoNext && other.isFloating)) {
            // The other player waits for its time: the timed-event timer starts it.
            if (e.airSchedHourType() == "A")
                e.unit().setProgramSource(0);
            e.special().midEventSource = 0;
            e.setTimedEventTimer(true);
        }
        const bool automationEvent = e.playing(p) != 0;
        if (me.listCursor < 9 && automationEvent)
            e.view().playerIndicator(p, false);
        if (!e.automationOn()) {
            e.StopEventInAutomation(p);
            e.ports().manual.manualEventEnded(p, me.listCursor, automationEvent);
        } else {
            e.StopEventInAutomation(p);
            e.LoadCartFromScheduleToPlay(p);
        }
    }
}

void PlayerTimers::tmrPlay3Timer() {
    Play3State& s = play3;
    const std::int64_t now = engine_.clock().monotonicMs();
    const std::int32_t base =
        s.preview != Play3State::Preview::None ? s.previewTenths : s.runtimeTenths;
    s.elapsedTenths = static_cast<std::int32_t>((now - s.startTick) / 100);
    const std::int32_t r = base - s.elapsedTenths;
    s.remainingTenths = r;
    s.introLeftTenths = std::max<std::int32_t>(0, s.introTenths - s.elapsedTenths);

    if (r >= 0) {
        engine_.audio().showTimes(3, r, s.introLeftTenths);
        engine_.view().showPlayerTimes(3, r, s.introLeftTenths);
        engine_.ports().manual.showPlayerTime(3, r, s.introLeftTenths);
    }
    if (r > 0)
        return;

    try {
        setEnabled(3, false);
        if (s.cueOutputPreview) {
            s.cueOutputPreview = false;
            engine_.ports().manual.endCuePreview();
        }
        const bool preview = s.preview != Play3State::Preview::None;
        Play3End action = Play3End::RowClick;
        if (s.listCursor < 9 && !preview && s.dirIndex == 0)
            action = Play3End::PanelClick;
        else if (s.listCursor < 9 && !preview)
            action = Play3End::Redraw;
        else if (s.preview == Play3State::Preview::First)
            action = s.playListMode ? Play3End::PreviewReset : Play3End::PreviewClick;
        else if (s.preview == Play3State::Preview::Last)
            action = s.playListMode ? Play3End::PreviewLastReset : Play3End::PreviewLastClick;
        s.preview = Play3State::Preview::None;
        engine_.ports().manual.play3Ended(action, s.listCursor);
    } catch (const std::exception& e) {
        engine_.errorTimerText_ = "ERROR- play 3 timer";
        engine_.notify("ErrTimer", std::string("ERROR- play 3 timer: ") + e.what());
    }
}

} // namespace kestrane::automation
