// The closure action table on its own, with a fake of every part a closure reaches that records
// the actions in the order they are taken.

#include "main/links/ClosureActions.h"

#include "common/CorvexFraming.h"
#include "tests/support/RecordingEventLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace closureactionstest {

using namespace kestrane::links;

namespace {

using Actions = std::vector<std::string>;

// One object plays all the parts so that a single list shows the order of actions across them. The
// queries return plain fields that a test sets before it sends closures.
struct Station final : ClosureAutomation,
                       SatelliteHour,
                       ClosureRecorder,
                       BallGame,
                       LinerPlayer,
                       ProgramMute,
                       TimeMark,
                       ClosureView {
    // State the closures read.
    bool sat = false;
    // The satellite, record and game channels, in that order.
    int p = 0, r = 0, g = 0;
    bool recordEvents = false, playEvents = false, busy = false;
    bool modeA = false, modeB = false, gameClosures = false;
    Actions actions;
    std::vector<std::string> hints;

    void StartBreak() override { actions.push_back("StartBreak"); }
    void GoToNextEvent() override { actions.push_back("GoToNextEvent"); }
    void LivePlay() override { actions.push_back("LivePlay"); }
    bool satActive() const override { return sat; }
    int satChannel() const override { return p; }
    int recordChannel() const override { return r; }
    bool recordEventRequest() const override { return recordEvents; }
    bool playEventRequest() const override { return playEvents; }
    bool recorderBusy() const override { return busy; }
    void StartRecord() override { actions.push_back("StartRecord"); }
    // Kind and command are joined by a colon, so a call with an empty command shows up as "Record
    // Event:".
    void ProcessLongTR(const std::string& kind, const std::string& command) override {
        actions.push_back(kind + ":" + command);
    }
    bool gameModeA() const override { return modeA; }
    bool gameModeB() const override { return modeB; }
    int gameChannel() const override { return g; }
    void setGameChannel(int source) override { g = source; }
    bool gameClosuresOn() const override { return gameClosures; }
    // This and the next answer are fixed, so neither a held liner nor a busy player decides the
    // outcome of a case.
    bool gameLinerHold() const override { return false; }
    bool gamePlayersFinished() const override { return true; }
    void startGameFromClosure() override {
        // Besides being recorded, the start switches game mode on, so the later closures of the
        // same report already find a game running.
        actions.push_back("StartGame");
        modeA = true;
        modeB = false;
    }
    void gameBreakButton() override { actions.push_back("GameBreak"); }
    void autoButtonFromClosure() override { actions.push_back("AutoButton"); }
    void gameButtonFromClosure() override { actions.push_back("GameButton"); }
    void stopGameFromClosure(bool hide) override {
        // The flag goes into the recorded name, which lets a case tell a stop that hides the panel
        // from one that does not.
        actions.push_back(hide ? "StopGame+hide" : "StopGame");
    }
    void PlayLiner(int n) override { actions.push_back("PlayLiner(" + std::to_string(n) + ")"); }
    void MutePlayList(bool on) override { actions.push_back(on ? "Mute" : "Unmute"); }
    void TimeSync() override { actions.push_back("TimeSync"); }
    // Kept apart from the actions, so the status line does not disturb their comparison.
    void showHint(const std::string& t) override { hints.push_back(t); }
};

struct Rig {
    Station st;
    testsupport::RecordingEventLog log;
    // The same station fills all seven ports; its eighth part, the view, is attached separately.
    // The station and the log are declared first because the closures refer to them.
    ClosureActions closures{ClosurePorts{st, st, st, st, st, st, st}, log};
    Rig() { closures.attachView(st); }

    // The closures of one report, handled as the link hands them over.
    Actions report(const std::string& bankAndBits) {
        // Only the actions start afresh. Hints, log entries and the station's state carry over
        // from one report to the next.
        st.actions.clear();
        // A report is a bank digit and two hex figures for inputs 8 to 1: "508" has only bit 4 set
        // and gives the closure "54".
        for (const auto& c : common::corvex::decodeClosures(bankAndBits))
            closures.RespondToClosures(c);
        return st.actions;
    }
};

TEST(ClosureActions, GeneralBankActsFromInputEightDown) {
    Rig rig;
    // Seven actions for eight closures, because input 8 has no action on this bank. The order runs
    // from input 7 (un-mute) down to input 1 (start record).
    EXPECT_EQ(rig.report("7FF"), (Actions{"Unmute", "Mute", "LivePlay", "StartBreak", "TimeSync",
                                          "GoToNextEvent", "StartRecord"}));
    // Every closure is shown on the status line, input 8 with no label.
    ASSERT_EQ(rig.st.hints.size(), 8u);
    EXPECT_EQ(rig.st.hints[0], "Port Received: Closure= C7/P8, ");
    EXPECT_EQ(rig.st.hints[1], "Port Received: Closure= C7/P7, Un-mute play list");
    EXPECT_EQ(rig.st.hints[7], "Port Received: Closure= C7/P1, Start Record");
    // Outside a satellite hour and test mode nothing is logged.
    EXPECT_TRUE(rig.log.entries.empty());
}

TEST(ClosureActions, ReportsAsATable) {
    struct Case {
        const char* name;
        // Puts the station into its state before the report is sent.
        std::function<void(Station&)> setUp;
        // How many satellite channels have a full bank to themselves; written to the settings for
        // each case.
        int fullService;
        const char* report;
        Actions actions;
    };
    const std::vector<Case> cases = {
        {"lower-case figures are no closures", [](Station&) {}, 6, "7ff", {}},
        {"a bank that is no digit reaches no rule", [](Station& s) { s.p = 0; }, 6, "XFF", {}},
        {"closures 38 then 36 outside a satellite hour", [](Station&) {}, 6, "3A0", {}},
        {"satellite break and liners on a full-service bank",
         [](Station& s) {
             // Channel 3 listens on bank 3. "3F" sets inputs 6 to 1: input 1 is the break and
             // inputs 2 to 6 are liners 0 to 4, so liner 4 comes first and the break last.
             s.sat = true;
             s.p = 3;
         },
         6,
         "33F",
         {"PlayLiner(4)", "PlayLiner(3)", "PlayLiner(2)", "PlayLiner(1)", "PlayLiner(0)",
          "StartBreak"}},
        {"no satellite action without a satellite hour", [](Station& s) { s.p = 3; }, 6, "301", {}},
        {"no satellite action while recorded events replay",
         [](Station& s) {
             // The hour and the channel would let "301" start a break, so it is the replay alone
             // that holds it back.
             s.sat = true;
             s.p = 3;
             s.playEvents = true;
         },
         6,
         "301",
         {}},
        {"a game that holds the air keeps the satellite closures off",
         [](Station& s) {
             // The same hour, channel and report again, this time held back by game mode.
             s.sat = true;
             s.p = 3;
             s.modeA = true;
         },
         6,
         "301",
         {}},
        {"the record bank's input 8 starts the recorder",
         [](Station& s) { s.r = 2; },
         6,
         "280",
         {"StartRecord"}},
        {"the long-form recorder takes the record bank's closures",
         [](Station& s) {
             // "83" sets inputs 8, 2 and 1. Input 8 passes an empty command, input 2 liner 0 and
             // input 1 the break, all to the long-form recorder instead of the station.
             s.r = 2;
             s.recordEvents = true;
         },
         6,
         "283",
         {"Record Event:", "Record Event:PlayLiner(0)", "Record Event:StartBreak()"}},
        {"shared bank: F=3, P=15, closure 67 breaks and 68 plays liner 1",
         [](Station& s) {
             // Channel 15 lies above the three full-service channels and has only inputs on a
             // shared bank. "C0" sets inputs 8 and 7, so the liner comes before the break.
             s.sat = true;
             s.p = 15;
         },
         3,
         "6C0",
         {"PlayLiner(1)", "StartBreak"}},
        {"shared bank: F=3, R=9, closure 54 starts a waiting record",
         [](Station& s) {
             // "08" sets input 4, which makes closure 54; the busy flag is what marks the record
             // as waiting.
             s.r = 9;
             s.busy = true;
         },
         3,
         "508",
         {"StartRecord"}},
        {"shared bank: closure 52 is another channel's",
         [](Station& s) {
             // The same station as in the case before, but "02" sets input 2, which does not
             // belong to channel 9.
             s.r = 9;
             s.busy = true;
         },
         3,
         "502",
         {}},
        {"with F=6 there is no shared bank",
         [](Station& s) {
             // The station and report of the first shared case again. Only the full-service count
             // differs, and it alone turns both actions off.
             s.sat = true;
             s.p = 15;
         },
         6,
         "6C0",
         {}},
        {"channel 16 breaks on bank 7's input 6, then the mute follows",
         [](Station& s) {
             // Closure 76 meets two rules: the one for channel 16 takes its break first, and the
             // general bank then mutes as it would for any station.
             s.sat = true;
             s.p = 16;
         },
         6,
         "720",
         {"StartBreak", "Mute"}},
        {"channel 16 record start on input 7, then the un-mute",
         [](Station& s) {
             // Closure 77 is met twice in the same way, first by the record channel and then by
             // the general bank's un-mute.
             s.r = 16;
             s.busy = true;
         },
         6,
         "740",
         {"StartRecord", "Unmute"}},
        {"game bank: start game, then the game's liners and stop",
         [](Station& s) {
             // "CE" sets inputs 8, 7, 4, 3 and 2. Input 7 starts the game, and only because that
             // turns game mode on do inputs 4, 3 and 2 play liners 2, 1 and 0.
             s.g = 2;
             s.gameClosures = true;
         },
         6,
         "2CE",
         // Input 8 comes first, before the game runs: it stops nothing.
         {"StartGame", "PlayLiner(2)", "PlayLiner(1)", "PlayLiner(0)"}},
        {"game bank in game mode: the stop closure hides the panel",
         [](Station& s) {
             s.g = 2;
             s.modeA = true;
         },
         6,
         "280",
         {"StopGame+hide"}},
        {"game bank in delay mode: only return and stop",
         [](Station& s) {
             // Delay mode is both flags together. All eight inputs close, but only input 8 (stop,
             // without hiding the panel) and input 6 (return) act.
             s.g = 2;
             s.modeA = true;
             s.modeB = true;
         },
         6,
         "2FF",
         {"StopGame", "GameButton"}},
        {"game bank in game mode: break, delay and return",
         [](Station& s) {
             // "31" sets inputs 6, 5 and 1, which are return, delay and break in that order.
             s.g = 2;
             s.modeA = true;
         },
         6,
         "231",
         {"GameButton", "AutoButton", "GameBreak"}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so no mode, channel or setting leaks into the next.
        Rig rig;
        c.setUp(rig.st);
        rig.closures.settings.fullServiceSatChannels = c.fullService;
        EXPECT_EQ(rig.report(c.report), c.actions) << c.name;
    }
}

TEST(ClosureActions, SatelliteHourAndTestModeLogTheClosure) {
    Rig rig;
    rig.st.sat = true;
    rig.st.p = 3;
    // RespondToClosures takes one closure as a bank and an input digit, here bank 3, input 1, and
    // not the hex form of a report.
    rig.closures.RespondToClosures("31");
    ASSERT_EQ(rig.log.entries.size(), 1u);
    EXPECT_EQ(rig.log.entries[0].type, "9");
    EXPECT_EQ(rig.log.entries[0].code, "SATCLOSR");
    EXPECT_EQ(rig.log.entries[0].title, "Sat Break (P)");
    EXPECT_EQ(rig.log.entries[0].message,
              "This is a satellite hour and a satellite closure has been received: C3/P1, Sat "
              "Break (P)");
    // A closure without a label is not logged in a satellite hour.
    rig.closures.RespondToClosures("18");
    // Still the one entry of the first closure: "18" has no label and adds none.
    EXPECT_EQ(rig.log.entries.size(), 1u);

    // Test mode logs every closure, labelled or not, under its place.
    rig.closures.settings.testOn = true;
    rig.closures.RespondToClosures("18");
    ASSERT_EQ(rig.log.entries.size(), 2u);
    // The title ends after the comma because this closure has no label to follow it.
    EXPECT_EQ(rig.log.entries[1].title, "C1/P8, ");
    // An input that is no digit is no closure: nothing acts, nothing is logged or shown.
    const auto hints = rig.st.hints.size();
    rig.closures.RespondToClosures("7x");
    EXPECT_EQ(rig.log.entries.size(), 2u);
    EXPECT_EQ(rig.st.hints.size(), hints);
    EXPECT_EQ(std::count(rig.st.actions.begin(), rig.st.actions.end(), "GoToNextEvent"), 0);
}

TEST(ClosureActions, TheRecordersTestButtonsActOnBankOne) {
    // The recorder's test buttons call the table with "11", "12" and "13" after setting the
    // record channel to 1.
    Rig rig;
    // Makes bank 1 the record bank; with the recorder asking for events, the closures go to the
    // long-form recorder.
    rig.st.r = 1;
    rig.st.recordEvents = true;
    for (const char* c : {"11", "12", "13"})
        rig.closures.RespondToClosures(c);
    // The order is that of the calls, from input 1 up, since each closure is sent by itself and
    // not decoded from a report.
    EXPECT_EQ(rig.st.actions, (Actions{"Record Event:StartBreak()", "Record Event:PlayLiner(0)",
                                       "Record Event:PlayLiner(1)"}));
    EXPECT_EQ(rig.st.hints.back(), "Port Received: Closure= C1/P3, Liner 1 (R)");
}

} // namespace

} // namespace closureactionstest
