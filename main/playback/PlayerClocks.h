#pragma once

#include <cstdint>
#include <string>

namespace kestrane::playback {

// The clock of one player as its timer counts it: what the on-air screen reads of a player.
struct PlayerTimes {
    std::int32_t lengthTenths = 0;    // the cart's length as its line shows it
    std::int32_t runtimeTenths = 0;   // the count-down base
    std::int32_t introTenths = 0;     // intro length
    std::int32_t introLeftTenths = 0; // intro still to run
    std::int32_t remainingTenths = 0; // what the last tick left
    std::int64_t startTick = 0;       // monotonic ms of the start
    int listCursor = 0;               // the source line (1..9) or wall row + 9
};

// A start by hand: a resume, a wall row, a line, a preview.
struct ManualStart {
    std::int32_t runtimeTenths = 0;
    std::int32_t lengthTenths = 0;
    std::int32_t introTenths = 0;
    int listCursor = 0;
};

// Play 3's cue preview as its timer counts it: which cue button runs it ("<CUE" the first five
// seconds, "CUE>" the last), its length (at most 50 tenths) and whether it plays on the cue
// output.
struct CuePreviewClock {
    enum class Kind { None, First, Last };
    Kind kind = Kind::None;
    std::int32_t previewTenths = 0;
    bool cueOutput = false;
};

// The three players as the automation engine keeps them: Play 1 and Play 2 (its automation
// players, also started by hand while automation is off) and Play 3, the manual player that
// runs every cue preview. Their timers count the times, end the events and hand the ends back
// to the on-air screen. The engine implements this; tests of the screen may use a fake.
class PlayerClocks {
public:
    virtual ~PlayerClocks() = default;

    // `automationOn`, `automationMode`.
    virtual bool automationOn() const = 0;
    virtual bool automationMode() const = 0;
    // `tmrPlay1`, `tmrPlay2`, `tmrPlay3` run.
    virtual bool timerRunning(int player) const = 0;
    virtual PlayerTimes times(int player) const = 0;
    // `listCursor2`, `listCursor3`, `listCursor`.
    virtual void setListCursor(int player, int line) = 0;
    // The player's clock starts now from `start`; its timer runs (Play 1 and 2 armed).
    virtual void startManual(int player, const ManualStart& start) = 0;
    // The player's timer stops (Play 1 and 2 disarmed); what it plays is not touched.
    virtual void stopManual(int player) = 0;

    // `SchedulePlaying1`, `SchedulePlaying2`, `player3DirIndex`: the play-list Dir# the player
    // plays, 0 for none (a cart started from a wall row or a cart-machine line).
    virtual std::int32_t playingDir(int player) const = 0;
    virtual void setPlayingDir(int player, std::int32_t dirNumber) = 0;
    // `LoadScheduleP1`, `LoadScheduleP2` and their companions; Play 3 has no cue.
    virtual std::int32_t cuedDir(int player) const = 0;
    virtual bool cuedTimed(int player) const = 0;
    virtual bool cuedFloating(int player) const = 0;
    virtual std::int32_t cuedStartTenths(int player) const = 0;
    // `LoadEvent`: a deck line takes `dirNumber` as its cued event (Play 1 or 2).
    virtual void cueEvent(int player, std::int32_t dirNumber, bool rotation) = 0;
    // `RemoveLoaded`: the cued events go back to the head of the play list.
    virtual void RemoveLoaded() = 0;
    // `eventsClearedCount` rises by one.
    virtual void countClearedEvent() = 0;
    // The timed-event timer runs: a timed event waits.
    virtual bool timedEventTimer() const = 0;
    // `DeckGoNext1`, `DeckGoNext2`: the player's event ends now (or its waiting timed event
    // starts now). Play 3's event ends at its next tick.
    virtual void goNext(int player) = 0;
    // The operator's fade of the player's event began: its file fades out over `fadeMs` and
    // ends there on purpose, before its run time.
    virtual void fadeStarted(int player, std::int64_t fadeMs) = 0;
    // `floatingPlayPressed`: PLAY was pressed for a waiting floating break.
    virtual void pressFloatingPlay() = 0;
    // `playedCartNumber1`, `playedCartNumber2`.
    virtual std::string playedCartNumber(int player) const = 0;
    virtual void setPlayedCartNumber(int player, const std::string& cart) = 0;

    // Play 3's preview, and whether the play-list mode is on (its end differs).
    virtual CuePreviewClock preview() const = 0;
    virtual void setPreview(const CuePreviewClock& preview) = 0;
    virtual void setPlayListMode(bool on) = 0;
};

} // namespace kestrane::playback
