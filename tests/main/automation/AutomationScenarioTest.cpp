// Station scenarios: the automation engine on the simulated clock with the file output, a
// generated library and the real event log.

#include "tests/support/AudioReadback.h"
#include "tests/support/QuietViews.h"
#include "tests/support/StationScenario.h"

#include "common/TimeText.h"
#include "main/automation/PlayerTimers.h"
#include "platform/Files.h"
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

using namespace kestrane;
using automation::HourLoad;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// Which player started which cart, in order, as the on-air screen's indicators show it.
struct Starts final : testsupport::QuietAutomationView {
    std::vector<std::pair<int, std::string>> list;
    StationScenario& s;
    explicit Starts(StationScenario& scenario) : s(scenario) { s.engine->attachView(*this); }
    void playerIndicator(int p, bool playing) override {
        if (playing)
            list.emplace_back(p, s.playList.cartNumberOf(s.engine->SchedulePlaying(p)));
    }
};

// The switcher commands the interface unit received from command `from` on: the program
// switcher and its tallies, without the keep-alive's polls.
std::vector<std::string> switcherCommands(const StationScenario& s, std::size_t from) {
    std::vector<std::string> out;
    for (const auto& c : s.unit->commandTexts(from))
        if ((c.rfind("!PG", 0) == 0 || c.rfind("!ST", 0) == 0) && c != "!PG ?!")
            out.push_back(c);
    return out;
}

using testsupport::withUnit;

// The "Waiting to Stop Automation" panel's changes, as the screen shows them.
struct WaitingPanel final : testsupport::QuietAutomationView {
    std::vector<bool> shown;
    void showWaitingToStop(bool on) override {
        if (shown.empty() || shown.back() != on)
            shown.push_back(on);
    }
};

// The players' time labels and LEDs: the latest read-out of each player.
struct TimeLabels final : testsupport::QuietAutomationView {
    struct Shown {
        int count = 0;
        std::int32_t remaining = -1;
        std::int32_t introLeft = -1;
    };
    std::map<int, Shown> latest;
    void showPlayerTimes(int player, std::int32_t remaining, std::int32_t introLeft) override {
        auto& shown = latest[player];
        ++shown.count;
        shown.remaining = remaining;
        shown.introLeft = introLeft;
    }
};

std::int64_t playedAt(const StationScenario& s, const std::string& cart) {
    const auto e = s.log->withMessage("Cart number: " + cart + " played in play list");
    return e.size() == 1 ? e[0].atMs : -1;
}

} // namespace

TEST(AutomationScenario, PlayerTimesCountDownOnTheTimeLabelsOfThePlayingPlayer) {
    StationScenario s;
    s.addCart(CartSpec("A100", 20.0).withIntro("03.0"));
    s.scanLibrary();
    s.appendCart("A100");
    TimeLabels labels;
    s.engine->attachView(labels);

    s.startAutomation();
    s.advance(1000);
    // One second in: 19 s and 2 s of intro left, give or take one 60 ms tick.
    ASSERT_EQ(labels.latest.count(1), 1u);
    EXPECT_GE(labels.latest[1].remaining, 190);
    EXPECT_LE(labels.latest[1].remaining, 191);
    EXPECT_GE(labels.latest[1].introLeft, 20);
    EXPECT_LE(labels.latest[1].introLeft, 21);

    s.advance(4000);
    EXPECT_GE(labels.latest[1].remaining, 150);
    EXPECT_LE(labels.latest[1].remaining, 151);
    EXPECT_EQ(labels.latest[1].introLeft, 0);
    // Play 2 holds nothing to count.
    EXPECT_EQ(labels.latest.count(2), 0u);
}

TEST(AutomationScenario, CartsSegueAtTheOverlapAlternatingPlayersEachPlayLoggedOnce) {
    StationScenario s;
    s.addCart(CartSpec("A100", 20.0).withExtro("05.0"));
    s.addCart(CartSpec("B200", 20.0).withIntro("03.0").withFrequency(880));
    s.addCart(CartSpec("C300", 12.0).withFrequency(660));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendCart("B200");
    s.appendCart("C300");
    Starts starts(s);

    const std::int64_t t0 = s.clock.monotonicMs();
    s.startAutomation();
    s.advance(60000);

    // A100's extro (5.0) and B200's intro (3.0) overlap by 3 s: B200 starts 17 s in, within
    // one 60 ms player tick. C300 follows B200's full 20 s (no overlap without intro/extro),
    // where its file ends (the 100 ms end cut).
    const auto a = playedAt(s, "A100");
    const auto b = playedAt(s, "B200");
    const auto c = playedAt(s, "C300");
    EXPECT_EQ(a, t0);
    EXPECT_GE(b - t0, 17000);
    EXPECT_LE(b - t0, 17000 + 60);
    EXPECT_GE(c - b, 20000 - 100);
    EXPECT_LE(c - b, 20000 + 160);

    const std::vector<std::pair<int, std::string>> expected{{1, "A100"}, {2, "B200"}, {1, "C300"}};
    EXPECT_EQ(starts.list, expected);

    // Each play is logged once, with its "Cart number: ..." line, in the plain log as well.
    for (const char* cart : {"A100", "B200", "C300"}) {
        const std::string line = std::string("Cart number: ") + cart + " played in play list";
        const auto calls = s.log->withMessage(line);
        ASSERT_EQ(calls.size(), 1u) << cart;
        EXPECT_EQ(calls[0].type, "");
        EXPECT_EQ(calls[0].code, cart);
        EXPECT_EQ(calls[0].scope, "ALL");
        EXPECT_EQ(s.plainLogLines(line).size(), 1u) << cart;
    }
    EXPECT_EQ(s.engine->eventsPlayedCount(), 3);

    // The list ran out: both players are empty and the timers off.
    EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
    EXPECT_EQ(s.engine->SchedulePlaying(2), 0);
    EXPECT_FALSE(s.engine->timers().enabled(1));
    EXPECT_FALSE(s.engine->timers().enabled(2));

    // What went on air: A100 alone, then both during the overlap, then B200.
    const auto w = testsupport::readWav(s.programFile);
    ASSERT_TRUE(w.ok);
    const auto frame = [](double sec) { return static_cast<long long>(sec * 44100); };
    EXPECT_GT(w.peak(frame(5), frame(6)), 0.1f);
    EXPECT_GT(w.peak(frame(18), frame(19)), 0.6f); // two tones mixed
    EXPECT_GT(w.peak(frame(30), frame(31)), 0.1f);
    EXPECT_LT(w.peak(frame(50), frame(52)), 0.001f); // C300 ended at about 49 s
}

namespace {

std::int32_t tenths(const char* hhmmss) {
    return common::RunTimeToTenths(hhmmss);
}

} // namespace

// A timed event overtakes the events before it when slot 1 would start after it.
TEST(AutomationScenario, TimedDropDropsOvertakenSlotsOnlyInsideTheWindow) {
    struct Case {
        const char* name;
        const char* slot1Start;
        int timedSlot;
        const char* timedAt;
        int dropped;
    };
    const Case cases[] = {
        {"ten minutes earlier", "19:30:00.0", 3, "19:20:00.0", 2},
        {"three hours earlier", "19:30:00.0", 3, "16:30:00.0", 0},
        {"later than slot 1", "19:30:00.0", 3, "19:40:00.0", 0},
        {"slot 1 after midnight", "24:00:30.0", 2, "00:00:10.0", 1},
        {"slot 21 is not looked at", "19:30:00.0", 21, "19:20:00.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationScenario s;
        for (int k = 1; k <= 22; ++k)
            s.addCart(CartSpec("X" + std::to_string(k), 1.0));
        s.scanLibrary();
        for (int k = 1; k <= 22; ++k)
            s.appendCart("X" + std::to_string(k));
        s.setTimed(c.timedSlot, tenths(c.timedAt));
        s.playList.setScheduleAutoTime(1, c.slot1Start);

        s.engine->LoadCartFromScheduleToPlay(1);

        const auto drops = s.log->withCode("DropTEvt");
        ASSERT_EQ(static_cast<int>(drops.size()), c.dropped);
        for (int k = 0; k < c.dropped; ++k) {
            const std::string cart = "X" + std::to_string(k + 1);
            std::string title = "Title " + cart;
            title.resize(28, ' ');
            EXPECT_EQ(drops[k].type, "5");
            EXPECT_EQ(drops[k].title, cart + ", " + title);
            EXPECT_EQ(drops[k].scope, "All");
            EXPECT_EQ(drops[k].message,
                      cart + ", " + title +
                          ": dropped due to a timed event reaching it's start time");
        }
        // The first event left is the one cued.
        const std::string cued = "X" + std::to_string(c.dropped + 1);
        EXPECT_EQ(s.engine->LoadSchedule(1), s.dirOf(cued));
        EXPECT_EQ(s.engine->LoadIsTimed(1), c.dropped > 0);
        EXPECT_EQ(s.playList.Schedulenumber(), 22 - c.dropped - 1);
    }
}

TEST(AutomationScenario, AnOvertakenFloatingBreakOnlyLosesItsTimedFlag) {
    StationScenario s;
    s.addCart(CartSpec("X1", 1.0));
    s.addCart(CartSpec("X2", 1.0));
    s.scanLibrary();
    s.appendCart("X1");
    s.appendCart("X2");
    const int fbreak = s.appendRow4("FBREAK", "120");
    s.setTimed(fbreak, tenths("19:20:00.0"));
    s.playList.setScheduleAutoTime(1, "19:30:00.0");

    s.engine->LoadCartFromScheduleToPlay(1);

    EXPECT_TRUE(s.log->withCode("DropTEvt").empty());
    EXPECT_EQ(s.engine->LoadSchedule(1), s.dirOf("X1"));
    ASSERT_EQ(s.playList.Schedulenumber(), 2);
    EXPECT_EQ(s.playList.cartNumberOf(s.playList.Schedule(2).DirNumber), "FBREAK");
    EXPECT_EQ(s.playList.Schedule(2).Timd, 0);
}

TEST(AutomationScenario, VoiceTrackPlaysOnceAndIsThenInDeletedFiles) {
    StationScenario s;
    const auto vt = s.addCart(CartSpec("VT0412", 3.0));
    s.addCart(CartSpec("A100", 4.0));
    s.scanLibrary();
    s.appendCart("VT0412");
    s.appendCart("A100");
    s.appendCart("VT0412"); // a second play of the same voice track later in the list

    s.startAutomation();
    s.advance(15000);

    EXPECT_EQ(s.log->withMessage("Cart number: VT0412 played in play list").size(), 1u);
    EXPECT_EQ(s.log->withMessage("Cart number: A100 played in play list").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(vt));
    EXPECT_TRUE(std::filesystem::exists(s.deletedFolder() / vt.filename()));
    // The directory forgets the voice track at once; the rest of the library stays.
    EXPECT_EQ(s.dirOf("VT0412"), 0);
    EXPECT_NE(s.dirOf("A100"), 0);
    EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
    EXPECT_EQ(s.engine->SchedulePlaying(2), 0);
}

TEST(AutomationScenario, StopPutsCuedEventsBackAndLetsThePlayingEventEnd) {
    StationScenario s;
    s.addCart(CartSpec("A100", 30.0));
    s.addCart(CartSpec("B200", 10.0));
    s.addCart(CartSpec("C300", 10.0));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendCart("B200");
    s.appendCart("C300");

    s.startAutomation();
    EXPECT_TRUE(s.options.exists(shell::OptionFile::AutomationIsOn));
    EXPECT_EQ(s.setupFile->setupLines()[32], "automating");
    EXPECT_EQ(s.engine->look.caption, "STOP AUTOMATION");
    ASSERT_EQ(s.log->withCode("StrtAuto").size(), 1u);
    EXPECT_EQ(s.log->withCode("StrtAuto")[0].message,
              "The on air automation play list was manually started");
    s.advance(5000);
    ASSERT_EQ(s.engine->LoadSchedule(2), s.dirOf("B200"));

    s.engine->automationButtonPressed();

    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_FALSE(s.engine->automationMode());
    EXPECT_EQ(s.engine->look.caption, "START AUTOMATION");
    EXPECT_EQ(s.engine->LoadSchedule(2), 0);
    ASSERT_EQ(s.playList.Schedulenumber(), 2);
    EXPECT_EQ(s.playList.Schedule(1).DirNumber, s.dirOf("B200"));
    EXPECT_EQ(s.playList.Schedule(2).DirNumber, s.dirOf("C300"));
    EXPECT_EQ(s.engine->eventsPutBack(), 1);
    const auto stops = s.log->withCode("StopAuto");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].type, "4");
    EXPECT_EQ(stops[0].title, "Manually Stop Automation");
    EXPECT_EQ(stops[0].message, "The on air automation play list was manually stopped");
    EXPECT_FALSE(s.options.exists(shell::OptionFile::AutomationIsOn));
    EXPECT_EQ(s.setupFile->setupLines()[32], "");

    // A100 plays on to its end; nothing else is taken or started.
    EXPECT_TRUE(s.engine->timers().enabled(1));
    s.advance(30000);
    EXPECT_FALSE(s.engine->timers().enabled(1));
    EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
    EXPECT_TRUE(s.log->withMessage("Cart number: B200 played in play list").empty());
    EXPECT_EQ(s.playList.Schedulenumber(), 2);
}

// A stop asked for during the play-out before a timed event waits, and is forced on the 50th
// main-clock tick when the engine does not become idle.
TEST(AutomationScenario, DeferredStopIsForcedOnTheFiftiethTick) {
    StationScenario s;
    s.addCart(CartSpec("A100", 60.0));
    s.addCart(CartSpec("T500", 20.0));
    s.scanLibrary();
    s.appendCart("A100");
    const int timed = s.appendCart("T500");
    s.setTimed(timed, s.tenthsNow() + 300); // 30 s after the start
    WaitingPanel waiting;
    s.engine->attachView(waiting);
    const std::vector<bool>& panel = waiting.shown;

    const std::int64_t t0 = s.clock.monotonicMs();
    s.startAutomation();
    ASSERT_TRUE(s.engine->LoadIsTimed(2));
    s.advance(26100);
    // Four seconds before the timed event A100 plays out.
    EXPECT_TRUE(s.engine->player(1).timedPlayOut);
    EXPECT_FALSE(s.engine->StopAutomationOK());
    s.advance(900); // 27.0 s, just after a main-clock tick

    s.engine->automationButtonPressed();
    EXPECT_TRUE(s.engine->automationOn());
    EXPECT_TRUE(s.engine->stopAutomationRequested());
    const int ticksAtRequest = s.mainClockTicks();

    s.advance(3100);
    // The timed event started on time and A100 gave way.
    const auto t = s.log->withMessage("Cart number: T500 played in play list");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_GE(t[0].atMs - t0, 30000);
    EXPECT_LE(t[0].atMs - t0, 30060);
    EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
    EXPECT_TRUE(s.engine->automationOn());

    s.advance(5000);
    const auto stops = s.log->withCode("StopAuto");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].atMs - t0, 27000 + 50 * 100);
    EXPECT_GE(s.mainClockTicks() - ticksAtRequest, 50);
    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_FALSE(s.engine->stopAutomationRequested());
    EXPECT_EQ(panel, (std::vector<bool>{true, false}));
}

TEST(AutomationScenario, SourceEventSwitchesItsSourceAndBackToZero) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 5.0));
    s.addCart(CartSpec("B200", 5.0));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendRow4("SOURCE 5", "Network news", "00:10.0");
    s.appendCart("B200");
    struct ActionPanel final : automation::SpecialEventView {
        std::vector<std::string> texts;
        void showActionText(const std::string& t) override { texts.push_back(t); }
    } panel;
    s.special->attachView(panel);
    const std::vector<std::string>& actions = panel.texts;

    const std::size_t from = s.unit->commands().size();
    s.startAutomation();
    s.advance(5100);
    // The main clock keeps the program switcher off while A100 (library audio) plays: it is
    // off already, so nothing goes out until the source event switches source 5 on.
    EXPECT_EQ(switcherCommands(s, from),
              (std::vector<std::string>{"!PG 05!", "!ST 05+!", "!ST 00-!"}));
    EXPECT_TRUE(s.special->sourceEventOn);
    EXPECT_EQ(s.special->sourceEventChannel, 5);
    EXPECT_TRUE(s.engine->player(2).sourceEvent);
    s.advance(10000);
    EXPECT_EQ(switcherCommands(s, from),
              (std::vector<std::string>{"!PG 05!", "!ST 05+!", "!ST 00-!", "!PG 00!", "!ST 00+!",
                                        "!ST 05-!"}));
    EXPECT_FALSE(s.special->sourceEventOn);
    EXPECT_EQ(actions, (std::vector<std::string>{"Started switcher source 05",
                                                 "Stopped switcher source 05"}));
    EXPECT_EQ(s.log->withMessage("Cart number: SOURCE 5 played in play list").size(), 1u);
    EXPECT_EQ(s.log->withMessage("Cart number: B200 played in play list").size(), 1u);
    // The source event's row-4 entry went back once it had played.
    EXPECT_EQ(s.playList.freeRow4Entries(), StationScenario::kLibrarySize);
}

// An event without audio after a cart started at once (the first after a break the operator
// ends) holds the air for its run time from where that cart's audio ends. The start falls
// anywhere between two of the output's blocks, and the cart is heard from a block's first frame:
// the event counts from there, not from the clock read at the start.
TEST(AutomationScenario, AnEventWithoutAudioAfterACartStartedAtOnceHoldsTheAirForItsRunTime) {
    for (int offsetMs : {0, 3, 6, 9}) {
        SCOPED_TRACE("started " + std::to_string(offsetMs) + " ms after a whole tenth");
        StationScenario s(withUnit());
        s.addCart(CartSpec("Z000", 1.0).withFrequency(330));
        s.addCart(CartSpec("A100", 5.0).withFrequency(440));
        s.addCart(CartSpec("B200", 5.0).withFrequency(660));
        s.scanLibrary();
        s.appendCart("Z000");
        s.appendCart("BREAK");
        s.appendCart("A100");
        s.appendRow4("SOURCE 5", "Network news", "00:02.0");
        s.appendCart("B200");
        s.startAutomation();
        s.advance(3000 + offsetMs);
        s.startAutomation(); // the operator ends the break
        s.advance(9000);
        ASSERT_EQ(s.log->withMessage("Cart number: A100 played in play list").size(), 1u);
        ASSERT_EQ(s.log->withMessage("Cart number: B200 played in play list").size(), 1u);

        // The silence on the air between A100's last sound and B200's first. With the unit the
        // program plays on its second device.
        const auto w = testsupport::readWav(platform::audio::fileOfDevice(s.programFile, 1));
        ASSERT_TRUE(w.ok);
        auto loud = [&](long long frame) {
            return std::abs(w.samples[static_cast<std::size_t>(frame * w.channels)]) > 0.001f;
        };
        // A100 is the second tone on the air.
        long long aFrom = w.firstAbove(0.001f) + w.sampleRate / 2; // within Z000
        while (aFrom < w.frames() && (loud(aFrom) || loud(aFrom + 1)))
            ++aFrom;
        while (aFrom < w.frames() && !loud(aFrom))
            ++aFrom;
        long long aEnd = aFrom + w.sampleRate; // well inside A100
        while (aEnd < w.frames() && (loud(aEnd) || loud(aEnd + 1)))
            ++aEnd;
        long long bFrom = aEnd;
        while (bFrom < w.frames() && !loud(bFrom))
            ++bFrom;
        ASSERT_LT(bFrom, w.frames());
        EXPECT_NEAR(w.toneFrequency(static_cast<double>(aFrom) / w.sampleRate + 1.0,
                                    static_cast<double>(aFrom) / w.sampleRate + 2.0),
                    440.0, 2.0);
        EXPECT_NEAR(static_cast<double>(bFrom - aEnd) * 1000.0 / w.sampleRate, 2000.0, 1.0);
    }
}

TEST(AutomationScenario, AMissingCartNamedLikeAnEventIsClearedNotRun) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendRow4("SOURCE 7", "Missing cart", "00:10.0", false);
    s.appendRow4("COM12345", "<CR>reboot<CR>", "00:10.0", false);

    const std::size_t from = s.unit->commands().size();
    s.startAutomation();
    s.advance(8000);

    // Only the main clock's "switcher off" while A100 plays, which leaves the switcher as it
    // is: source 7 is never asked for, and no serial string goes out.
    EXPECT_TRUE(switcherCommands(s, from).empty());
    EXPECT_TRUE(s.log->withCode("COM2OUT").empty());
    const auto cleared = s.log->withCode("Cleared");
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[0].message, "Cart number: SOURCE 7 is not a valid cart and has been "
                                  "cleared from line 1 in the on air play list");
    EXPECT_EQ(s.engine->eventsClearedCount(), 2);
    EXPECT_EQ(s.playList.freeRow4Entries(), StationScenario::kLibrarySize);
}

// "COM12345" is the serial-string event's own template: an hour that holds it sends its title
// for the serial line when its turn comes, rather than clearing it as a missing cart.
TEST(AutomationScenario, ASerialStringEventOfTheHourIsSentNotCleared) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.addCart(CartSpec("B200", 5.0));
    s.scanLibrary();
    s.scheduleInCurrentHour({"A100", "COM12345", "B200"});

    s.startAutomation();
    s.advance(25000);

    // The scenario's second serial port is not open: the event is carried out and its string
    // reported as not sent, which is the serial-string event's own line.
    const auto serial = s.log->withCode("COM2OUT");
    ASSERT_EQ(serial.size(), 1u);
    EXPECT_NE(serial[0].message.find("COM12345"), std::string::npos) << serial[0].message;
    EXPECT_TRUE(s.log->withCode("Cleared").empty());
    EXPECT_EQ(s.log->withMessage("Cart number: B200 played in play list").size(), 1u);
}

TEST(AutomationScenario, MpegCartLogsItsBitRate) {
    StationScenario s;
    s.addCart(CartSpec("M700", 3.0).asMp3());
    s.addCart(CartSpec("W800", 2.0));
    s.scanLibrary();
    s.appendCart("M700");
    s.appendCart("W800");

    s.startAutomation();
    s.advance(7000);

    EXPECT_EQ(s.log->withMessage("Cart number: M700 played in play list. BR= 128K").size(), 1u);
    EXPECT_EQ(s.log->withMessage("Cart number: W800 played in play list").size(), 1u);
}

TEST(AutomationScenario, EmptyListIsFilledFromTheCurrentHour) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    s.scheduleInCurrentHour({"A100"});

    s.startAutomation();

    EXPECT_EQ(s.engine->SchedulePlaying(1), s.dirOf("A100"));
}

TEST(AutomationScenario, OnAirProtectionAsksWhereTheHourIsLoadedFrom) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    s.engine->settings.airProtect = true;
    s.dialogs.answers = {false};

    s.startAutomation();

    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0].text,
              "QUESTION ?\n\r\n\rWould you like to load the play list from the current time?\n\r"
              "\n\r   > YES:   load from the current time in the hour.\n\r\n\r   > NO:    load "
              "from the start of the hour.");
    // Nothing to load: automation stays off.
    EXPECT_FALSE(s.engine->automationOn());
}

TEST(AutomationScenario, ManualBreakPausesUntilTheButtonResumes) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 5.0));
    s.addCart(CartSpec("B200", 5.0));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendCart("BREAK");
    s.appendCart("B200");

    const std::size_t from = s.unit->commands().size();
    s.startAutomation();
    s.advance(8000);
    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_TRUE(s.engine->automationMode());
    EXPECT_EQ(s.engine->look.caption, "STOP AUTOMATION");
    EXPECT_TRUE(s.log->withMessage("Cart number: B200 played in play list").empty());
    EXPECT_TRUE(switcherCommands(s, from).empty());

    s.engine->automationButtonPressed();
    s.advance(100);
    EXPECT_TRUE(s.engine->automationOn());
    EXPECT_EQ(s.log->withMessage("Cart number: B200 played in play list").size(), 1u);
}

TEST(AutomationScenario, StartUpStartWaitsForTheLibraryAndSound) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.scheduleInCurrentHour({"A100"});

    s.engine->requestAutomaticStart();
    s.engine->automationButtonPressed(); // the button does nothing before the start-up has finished
    s.advance(1000);
    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_TRUE(s.engine->automaticStartPending());

    // The first scan hands over to the sound set-up, which ends the start-up.
    s.scanLibrary();
    EXPECT_TRUE(s.engine->automationOn());
    EXPECT_EQ(s.engine->SchedulePlaying(1), s.dirOf("A100"));
    // The start-up pressed the START AUTOMATION button: a manual start, logged and marked.
    const auto starts = s.log->withCode("StrtAuto");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].title, "Manually Start Automation");
    EXPECT_TRUE(s.options.exists(shell::OptionFile::AutomationIsOn));
    // A second request (both start markers) leaves it running.
    s.engine->requestAutomaticStart();
    EXPECT_TRUE(s.engine->automationOn());
    EXPECT_EQ(s.log->withCode("StrtAuto").size(), 1u);
}

// A floating break that has played out in a satellite hour skips ahead to the next break in the
// list: the events between go, each with its log line, and the station goes on from that break.
// With no break ahead, the next event follows.
TEST(AutomationScenario, InASatelliteHourAFloatingBreakSkipsToTheNextBreak) {
    for (const bool breakAhead : {true, false}) {
        SCOPED_TRACE(breakAhead ? "a break ahead" : "no break ahead");
        StationScenario s;
        for (const char* cart : {"A100", "B200", "C300"})
            s.addCart(CartSpec(cart, 30.0));
        s.scanLibrary();
        const platform::CivilTime now = s.clock.localTime();
        s.program->airSchedule->airSchedTypeTable[static_cast<std::size_t>(
            schedules::airSchedIndex(now.dayOfWeek, now.hour) - 1)] = "S";
        s.advance(200); // the main clock takes the hour's type
        ASSERT_EQ(s.program->airSchedule->airSchedHourType, "S");
        s.appendRow4("FBREAK", "5", "00:05.0");
        s.appendCart("A100");
        s.appendCart("B200");
        if (breakAhead)
            s.appendRow4("FBREAK", "5", "00:05.0");
        s.appendCart("C300");

        s.startAutomation();
        s.advance(20000);

        const auto drops = s.log->withCode("DropFBrk");
        ASSERT_EQ(drops.size(), breakAhead ? 2u : 0u);
        if (breakAhead) {
            EXPECT_EQ(drops[0].title.substr(0, 4), "A100");
            EXPECT_EQ(drops[1].title.substr(0, 4), "B200");
            EXPECT_EQ(drops[0].message,
                      "A Floating break was cleared from the automation play list");
        }
        EXPECT_EQ(s.log->withMessage("Cart number: A100 played in play list").size(),
                  breakAhead ? 0u : 1u);
        // After the second break, C300 is on the air.
        EXPECT_EQ(s.log->withMessage("Cart number: C300 played in play list").size(),
                  breakAhead ? 1u : 0u);
    }
}

// The starts nobody attends: after an improper shutdown ("Automation is On" survived) the
// station goes back into automation even when its list and its hour are empty, so that the
// screen and the log agree and the next hour's load plays; a start of the start-up with On Air
// Protection asks no question that would wait for a click, but says in a notice that it loaded
// from the current time, and plays.
TEST(AutomationScenario, UnattendedStartsNeitherStayOffNorWaitForAClick) {
    {
        SCOPED_TRACE("boot start with an empty list and an empty hour");
        StationScenario s;
        s.addCart(CartSpec("A100", 5.0));
        s.scanLibrary();
        s.program->clockTimers->requestBootStart();
        s.advance(200);
        EXPECT_TRUE(s.engine->automationOn()) << "the log says it started: so it has";
        EXPECT_EQ(s.engine->look.caption, "STOP AUTOMATION");
        EXPECT_EQ(s.log->withMessage("Automation was started").size(), 1u);
    }
    {
        SCOPED_TRACE("a start of the start-up with On Air Protection");
        StationScenario s;
        s.addCart(CartSpec("A100", 5.0));
        s.addCart(CartSpec("B200", 5.0));
        s.scanLibrary();
        s.scheduleInCurrentHour({"A100", "B200"});
        s.engine->settings.airProtect = true;
        s.program->hourLoader->airProtect = true;
        s.engine->requestAutomaticStart();
        s.advance(200);
        for (const auto& shown : s.dialogs.shown)
            EXPECT_NE(shown.kind, platform::ScriptedDialogs::Shown::Kind::Question) << shown.text;
        EXPECT_TRUE(s.dialogs.sawText("Automation started without an operator: the play list was "
                                      "loaded from the current time in the hour"));
        EXPECT_EQ(s.log->withCode("AutoLoad").size(), 1u);
        EXPECT_TRUE(s.engine->automationOn());
        s.advance(61000);
        EXPECT_EQ(s.log->withMessage("Cart number: A100 played in play list").size(), 1u);
    }
}
