/*
 * Works out when the slots of the play list will start and how long the list still lasts. A pass
 * first finds how long the players stay busy and which deck event ends last, then walks the slots,
 * adding run times and taking off segue overlaps, and writes the starts back into the list as time
 * texts. The arithmetic is in tenths of a second: base and listEnd count from now, while t0, the
 * tenths since midnight when the pass began, turns them into times of day. The total and its
 * monotonic tick are kept, so the time left can be told later without another pass.
 */
#include "main/playback/StartTimes.h"

#include <utility>

#include "common/TimeText.h"
#include "platform/Clock.h"

#include <algorithm>
#include <string>

namespace kestrane::playback {

namespace {

// Intro and extro come as ss.t, so hours and minutes are put in front: "07.5" is read as
// "00:00:07.5", 75 tenths.
std::int32_t introTenths(std::string_view ssT) {
    return common::RunTimeToTenths("00:00:" + std::string(ssT));
}

std::int32_t runTimeTenths(std::string_view mmssT) {
    return common::RunTimeToTenths("00:" + std::string(mmssT));
}

// What a note, an empty deck or an unreadable Dir# stands for: an event that takes no time
// and overlaps nothing, as the pseudo cart "BREAK" does.
const library::DirectoryInfo& zeroEvent() {
    // Static because entryFor hands out a reference to it, which must outlive the call.
    static const library::DirectoryInfo e = [] {
        library::DirectoryInfo i;
        i.Runtime = "00:00.0";
        i.Intro = "00.0";
        i.Extro = "00.0";
        return i;
    }();
    return e;
}

// The list's end time is kept as a time text between steps; a time before now reads as zero.
std::int32_t notNegative(std::int32_t t) {
    return t < 0 ? 0 : t;
}

} // namespace

StartTimes::StartTimes(PlayList& playList, DeckTimesSource& decks, const platform::Clock& clock)
    : list_(playList), decks_(decks), clock_(clock) {}

std::int32_t StartTimes::now() const {
    return clock_.localTime().tenthsOfDay();
}

const library::DirectoryInfo& StartTimes::entryFor(std::int32_t dirNumber) const {
    const auto* e = list_.entryOf(dirNumber);
    return e ? *e : zeroEvent();
}

std::int32_t StartTimes::runTime(std::int32_t dirNumber) const {
    return runTimeTenths(entryFor(dirNumber).Runtime.str());
}

bool StartTimes::isNote(int slot) const {
    return list_.noteOf(list_.Schedule(slot).DirNumber) != nullptr;
}

// With the classic setting the overlap is the shorter of the two: intro 07.5 and extro 05.0 give
// 50 tenths, intro 03.0 and extro 05.0 give 30. With it off the extro counts whole, 50 in both
// cases, but a "00.0" on either side still means no overlap.
std::int32_t StartTimes::Compare(std::string_view intro, std::string_view extro) const {
    if (intro == "00.0" || extro == "00.0")
        return 0;
    const auto i = introTenths(intro);
    const auto e = introTenths(extro);
    if (!eomIntroExtro)
        return e;
    return e < i ? e : i;
}

void StartTimes::FindStartTimes(bool testComputation) {
    FindStartTimes(decks_.deckTimes(), testComputation);
}

// When neither automation nor a test asks for it, the walk only adds up the list's length from
// zero: slot times, cued starts and startTimesTick_ keep their old values.
void StartTimes::FindStartTimes(DeckTimes& d, bool testComputation) {
    const bool active = d.automationOn || testComputation;
    const int count = list_.Schedulenumber();
    const auto intro = [&](std::int32_t dir) { return entryFor(dir).Intro.string(); };
    const auto extro = [&](std::int32_t dir) { return entryFor(dir).Extro.string(); };
    const bool playing1 = d.player[1].playing != 0;
    const bool playing2 = d.player[2].playing != 0;
    std::int32_t t0 = 0;

    // 1-2. How long until the list can start, and the deck event that ends last. With no deck
    // playing the list starts now.
    std::int32_t base = 0;
    std::int32_t ref = 0;
    if (active) {
        // Both clocks are read once, so that all starts of this pass count from the same moment
        // and timeLeftTenths can measure from it.
        t0 = now();
        startTimesTick_ = clock_.monotonicMs();
        if (playing1 && playing2) {
            if (d.player[1].remainingTenths > d.player[2].remainingTenths) {
                base = d.player[1].remainingTenths;
                ref = d.player[1].playing;
            } else {
                base = d.player[2].remainingTenths;
                ref = d.player[2].playing;
            }
        } else if (playing2) {
            if (d.player[1].cuedIsTimed) {
                d.player[1].cuedStart = d.player[1].cuedTimedStart;
                base = d.player[1].cuedStart - t0 + runTime(d.player[1].cued);
            } else {
                // The cued event comes in before the playing one ends. With 600 tenths remaining,
                // an overlap of 50 and a run time of 1800, it starts at t0 + 550 and base becomes
                // 2350.
                const auto ov = Compare(intro(d.player[1].cued), extro(d.player[2].playing));
                d.player[1].cuedStart = t0 + d.player[2].remainingTenths - ov;
                base = d.player[2].remainingTenths + runTime(d.player[1].cued) - ov;
            }
            ref = d.player[1].cued;
        } else if (playing1 && !testComputation) {
            if (d.player[2].cuedIsTimed) {
                d.player[2].cuedStart = d.player[2].cuedTimedStart;
                base = d.player[2].cuedStart - t0 + runTime(d.player[2].cued);
            } else {
                const auto ov = Compare(intro(d.player[2].cued), extro(d.player[1].playing));
                d.player[2].cuedStart = t0 + d.player[1].remainingTenths - ov;
                base = d.player[1].remainingTenths + runTime(d.player[2].cued) - ov;
            }
            ref = d.player[2].cued;
        }

        if (d.timedEventTimerEnabled) {
            const bool t1 = d.player[1].cuedIsTimed;
            const bool t2 = d.player[2].cuedIsTimed;
            // The timed player starts at its time and the other follows it; Play 1 is looked at
            // first, then Play 2 against what that left.
            for (const auto& [a, b] : {std::pair{1, 2}, std::pair{2, 1}}) {
                const bool ta = a == 1 ? t1 : t2;
                const bool tb = a == 1 ? t2 : t1;
                PlayerCue& first = d.player[static_cast<std::size_t>(a)];
                PlayerCue& then = d.player[static_cast<std::size_t>(b)];
                // Of two timed cues the one with the earlier start leads. If it starts at 363000,
                // runs 1800 and overlaps by 30, the other follows at 364770; with t0 at 360000 and
                // a run time of 2000 for the follower, base is 6770.
                if ((ta && !tb) || (ta && tb && first.cuedStart < then.cuedStart)) {
                    first.cuedStart = first.cuedTimedStart;
                    const auto ov = Compare(intro(then.cued), extro(first.cued));
                    then.cuedStart = first.cuedStart + runTime(first.cued) - ov;
                    base = then.cuedStart - t0 + runTime(then.cued);
                    ref = then.cued;
                }
            }
            // Two timed cues both keep their own times, so the follower's start worked out in the
            // loop is replaced here.
            if (t1 && t2) {
                d.player[1].cuedStart = d.player[1].cuedTimedStart;
                d.player[2].cuedStart = d.player[2].cuedTimedStart;
                ref = d.player[1].cuedTimedStart < d.player[2].cuedTimedStart ? d.player[2].cued
                                                                              : d.player[1].cued;
            }
        }
    }

    // 3. The first slot.
    std::int32_t listEnd = 0;
    if (active) {
        // Notes at the head of the list have no intro; the first real event decides the overlap
        // with the decks. A list of notes only leaves "00.0", hence none.
        std::string firstIntro = "00.0";
        for (int k = 1; k <= count; ++k)
            if (!isNote(k)) {
                firstIntro = intro(list_.Schedule(k).DirNumber);
                break;
            }
        // rel may fall below zero when the overlap is longer than base. The slot's time text uses
        // it as it is, while listEnd, a duration, stops at zero.
        const std::int32_t rel = base - Compare(firstIntro, extro(ref));
        listEnd = notNegative(rel);
        const auto& first = list_.Schedule(1);
        if (count >= 1 && first.Timd == 1) {
            // Slot 1 starts at the later of its computed and its timed start; a tie is timed.
            if (rel + t0 > first.TimedTime) {
                list_.setScheduleAutoTime(1, common::TenthsToRunTime(rel + t0));
            } else {
                // The timed start wins: with t0 at 360000 and a timed start of 363000, the slot
                // waits and listEnd becomes 3000.
                list_.setScheduleAutoTime(1, common::TenthsToRunTime(first.TimedTime));
                listEnd = notNegative(first.TimedTime - t0);
            }
        } else {
            list_.setScheduleAutoTime(1, common::TenthsToRunTime(rel + t0));
        }
    }

    // 4. The walk: each event's start is the previous start plus its run time less the
    // overlap with the next event that is no note; notes take the start of that event.
    int i = 1;
    while (i <= count - 1) {
        std::int32_t walkRef = 0;
        if (active) {
            if (playing1 && playing2)
                walkRef = d.player[1].remainingTenths > d.player[2].remainingTenths
                              ? d.player[1].playing
                              : d.player[2].playing;
            else if (!playing1)
                walkRef = d.player[1].cued;
            else
                walkRef = d.player[2].cued;
        }
        std::string ex = walkRef != 0 ? extro(walkRef) : std::string("00.0");
        // The extro comes from the nearest event at or before slot i that is no note; walkRef
        // serves only when there are none but notes up to here.
        for (int k = i; k >= 1; --k)
            if (!isNote(k)) {
                ex = extro(list_.Schedule(k).DirNumber);
                break;
            }
        // count + 1 stands for no further event, only notes or nothing, and then there is no
        // overlap to take off.
        int next = count + 1;
        for (int k = i + 1; k <= count; ++k)
            if (!isNote(k)) {
                next = k;
                break;
            }
        const std::string in = next <= count ? intro(list_.Schedule(next).DirNumber) : "00.0";
        // A run time of 1800 with an overlap of 50 puts the next start 1750 tenths further on.
        listEnd = notNegative(listEnd + runTime(list_.Schedule(i).DirNumber) - Compare(in, ex));
        if (active) {
            for (int k = i + 1; k <= next; ++k) {
                const auto& s = list_.Schedule(k);
                if (k <= count && s.Timd == 1) {
                    list_.setScheduleAutoTime(k, common::TenthsToRunTime(s.TimedTime));
                    // A timed slot restarts the count: whatever follows is reckoned from its time
                    // and no longer from the events before it.
                    listEnd = notNegative(s.TimedTime - t0);
                } else {
                    list_.setScheduleAutoTime(k, common::TenthsToRunTime(listEnd + t0));
                }
            }
        }
        i = next;
    }

    // 5-6. The end of the list.
    if (count > 0)
        listEnd = notNegative(listEnd + runTime(list_.Schedule(count).DirNumber));
    listEndTenths_ = listEnd;
    if (active)
        for (int k = count + 1; k <= PlayList::kSlots + 1; ++k)
            list_.setScheduleAutoTime(k, common::TenthsToRunTime(listEnd + t0));
}

void StartTimes::CheckTime() {
    const std::int32_t t = now();
    // lastCheckTenths_ is -1 until the first tick, which therefore never counts as a jump. After a
    // tick at 1000, one at 1003 passes and one at 1004 computes again; the fall to 0 at midnight
    // counts as a clock set back.
    if (decks_.deckTimes().automationOn && lastCheckTenths_ >= 0 &&
        (t < lastCheckTenths_ || t > lastCheckTenths_ + 3)) {
        FindStartTimes();
        list_.LoadStack();
    }
    // Kept up to date with automation off too, so that switching it on is not taken for a jump.
    lastCheckTenths_ = t;
}

std::int32_t StartTimes::timeLeftTenths() const {
    // Measured on the monotonic clock, which setting the time of day does not disturb. A list end
    // of 6000 read 12340 ms later leaves 6000 - 123 = 5877.
    const auto passed = (clock_.monotonicMs() - startTimesTick_) / 100;
    return notNegative(static_cast<std::int32_t>(listEndTenths_ - passed));
}

} // namespace kestrane::playback
