#pragma once

#include "main/playback/PlayList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Clock;
}

namespace kestrane::playback {

// What the start-time pass knows of one automation player.
struct PlayerCue {
    std::int32_t playing = 0;         // SchedulePlaying1/2: Dir# playing; 0 none
    std::int32_t cued = 0;            // LoadScheduleP1/P2: Dir# cued; 0 none
    bool cuedIsTimed = false;         // LoadScheduleP1isTimed
    std::int32_t cuedTimedStart = 0;  // LoadScheduleP1timedStart, tenths since midnight
    std::int32_t remainingTenths = 0; // player1RemainingTenths
    std::int32_t cuedStart = 0;       // LoadScheduleP1start, written: when the cued event starts
};

// What the start-time pass needs of automation players 1 and 2, and the two cued start times
// it writes back. The automation engine owns the player state and fills this in.
struct DeckTimes {
    bool automationOn = false;           // automation runs
    bool timedEventTimerEnabled = false; // a timed event is waiting
    std::array<PlayerCue, 3> player{};   // [1] Play 1, [2] Play 2
};

// The players' cue and play times (the automation engine's `decks()`), which the start-time
// pass reads and writes back.
class DeckTimesSource {
public:
    virtual ~DeckTimesSource() = default;
    virtual DeckTimes& deckTimes() = 0;
};

// Start times of the play list: when each slot will start while automation runs, the time to
// the end of the list, and the segue overlap between two events.
class StartTimes {
public:
    StartTimes(PlayList& playList, DeckTimesSource& decks, const platform::Clock& clock);

    // Classic intro/extro overlap; false when the marker "EOM Intro-extro.txt" exists.
    bool eomIntroExtro = true;

    // Overlap in tenths between an event ending with `extro` and the next beginning with
    // `intro` (both ss.t).
    std::int32_t Compare(std::string_view intro, std::string_view extro) const;

    // Recomputes the start times of every slot, the cued decks' starts and the time to the end
    // of the list. `testComputation` runs it as the automation test screen asks (as if
    // automation ran).
    void FindStartTimes(bool testComputation = false);
    void FindStartTimes(DeckTimes& decks, bool testComputation = false);

    // Called on every tick of players 1 and 2: when the clock jumped (set back, or more than
    // 0.3 s on since the last tick) while automation runs, the times are computed again and
    // the play list's view redraws them (`LoadStack`).
    void CheckTime();

    // Time from the last computation to the end of the list.
    std::int32_t listEndTenths() const { return listEndTenths_; }
    // Monotonic milliseconds at the last computation.
    std::int64_t startTimesTick() const { return startTimesTick_; }
    // What is left of the list now: the computed time less what has passed since.
    std::int32_t timeLeftTenths() const;

private:
    std::int32_t now() const;
    const library::DirectoryInfo& entryFor(std::int32_t dirNumber) const;
    std::int32_t runTime(std::int32_t dirNumber) const;
    bool isNote(int slot) const;

    PlayList& list_;
    DeckTimesSource& decks_;
    const platform::Clock& clock_;
    std::int32_t listEndTenths_ = 0;
    std::int64_t startTimesTick_ = 0;
    std::int32_t lastCheckTenths_ = -1;
};

} // namespace kestrane::playback
