// Liners: which files may play by their dates, and the liners on the running station (the
// simulated clock, the audio engine on the file output): the folder of the jock's liner, deck
// 3 in satellite mode, the game chain in ball-game mode with the ID's switcher, the clean-up,
// the requests and the event log.

#include "main/playback/Liners.h"
#include "common/CartFileName.h"
#include "platform/Files.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace kestrane;
using testsupport::StationScenario;

namespace {

// A liner file in the cart file-name format with its start and kill dates (mm_dd_yyyy).
std::string linerName(const std::string& cart, const std::string& start, const std::string& kill) {
    return cart + "+Liner " + cart + "+text+00.0+00.0+L+" + start + "+" + kill + "+0+00_01_0+.wav";
}

struct LinerStation {
    LinerStation() {
        s.scanLibrary();
        s.program->satellite.satSetting2 = 7;
    }
    std::filesystem::path folder(const std::string& name) {
        const auto f = s.dataRoot() / "Liners" / name;
        std::filesystem::create_directories(f);
        return f;
    }
    void liner(const std::string& folderName, const std::string& file) {
        testsupport::writeToneWav(folder(folderName) / file, {.seconds = 1.0});
    }
    // A game of the current hour on `source` whose list stands at a break: the game holds the
    // program switcher on its source.
    void startGame(int source) {
        const auto now = s.program->services.clock.localTime();
        char name[32];
        std::snprintf(name, sizeof name, "SOURCE%02d-%02d-%02d-%02d-%02d", source, now.month,
                      now.day, now.year % 100, now.hour);
        std::filesystem::create_directories(s.dataRoot() / "SpecialEvents");
        ASSERT_TRUE(platform::writeTextLines(s.dataRoot() / "SpecialEvents" / name, {"BREAK"}));
        s.program->ballGames->startGameFromPlayList(std::string(name).substr(0, 8));
        ASSERT_TRUE(s.program->ballGames->ballGameOn());
        s.advance(200);
    }
    // A request as a closure makes it; the main clock plays it on its next tick.
    void request(int n) { s.program->clockTimers->requestLiner(n); }
    std::vector<testsupport::TeeEventLog::Entry> linerLines() const {
        std::vector<testsupport::TeeEventLog::Entry> out;
        for (const auto& e : s.log->entries)
            if (e.code.rfind("LINER", 0) == 0 || e.code.rfind("GAMELNER", 0) == 0)
                out.push_back(e);
        return out;
    }
    template <typename F> bool runUntil(F done, int limitMs) {
        for (int waited = 0; waited < limitMs && !done(); waited += 10)
            s.advance(10);
        return done();
    }

    StationScenario s; // Saturday 14 March 2026
};

} // namespace

TEST(LinerDates, StartAndKillDatesOfTheName) {
    const int today = *common::DayNumberFromDate("3/14/2026");
    const struct {
        std::string name;
        bool good;
    } cases[] = {
        {linerName("L1", "01_01_2026", "12_31_2026"), true},
        {linerName("L2", "01_01_2026", "03_14_2026"), true},  // kill date today
        {linerName("L3", "03_15_2026", "12_31_2026"), false}, // start date tomorrow
        {linerName("L4", "03_14_2026", "12_31_2026"), true},  // start date today
        {linerName("L5", "01_01_2026", "03_13_2026"), false}, // killed yesterday
        {"Station ID.wav", true},                             // not in the format
        {linerName("L6", "13_45_2026", "12_31_2026"), true},  // a date that does not convert
    };
    for (const auto& c : cases)
        EXPECT_EQ(playback::LinerStartKillDateIsGood(c.name, today), c.good) << c.name;
}

// Satellite mode, jock 7, liner 3: of two files only the one inside its dates plays, on deck
// 3 of the program chain, and the log says so three ways; the clean-up closes the deck once it
// has played.
TEST(Liners, TheOneFileInsideItsDatesPlaysOnDeckThree) {
    LinerStation t;
    const std::string good = linerName("J7A", "01_01_2026", "12_31_2026");
    t.liner("Jock7Liner3", good);
    t.liner("Jock7Liner3", linerName("J7B", "03_15_2026", "12_31_2026"));
    t.s.program->satellite.satActive = 1; // a satellite hour
    for (int round = 0; round < 3; ++round) {
        t.request(3);
        t.s.advance(200);
        auto& deck = t.s.audioEngine->player(playback::EnginePlayer::File3);
        ASSERT_TRUE(deck.hasFile()) << round;
        EXPECT_TRUE(t.s.program->liners->linerPlaying());
        ASSERT_TRUE(t.runUntil([&] { return !t.s.program->liners->linerActive(); }, 5000));
        EXPECT_FALSE(deck.hasFile()) << "the clean-up closed deck 3";
    }
    const auto lines = t.linerLines();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& e : lines) {
        EXPECT_EQ(e.code, "LINER 3");
        EXPECT_EQ(e.title, "Jock:7, " + good);
        EXPECT_EQ(e.message, "The liner: 3 Jock:7, " + good + " was played");
        EXPECT_EQ(e.scope, "All");
    }
}

// Every file out of its dates, or no folder at all: the "out of Date" line and nothing plays.
TEST(Liners, NothingInsideItsDatesIsLoggedOutOfDate) {
    LinerStation t;
    t.liner("Jock7Liner3", linerName("J7B", "03_15_2026", "12_31_2026"));
    t.liner("Jock7Liner3", linerName("J7C", "01_01_2025", "12_31_2025"));
    t.s.program->satellite.satActive = 1; // a satellite hour
    for (const int n : {3, 4}) {          // liner 4 has no folder
        t.request(n);
        t.s.advance(200);
    }
    const auto lines = t.linerLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].code, "LINER");
    EXPECT_EQ(lines[0].title, "J7L3 out of Date");
    EXPECT_EQ(lines[0].message, "The liner: J7L3 was out of Date and could not be played");
    EXPECT_EQ(lines[1].title, "J7L4 out of Date");
    EXPECT_FALSE(t.s.audioEngine->player(playback::EnginePlayer::File3).hasFile());
}

// The station ID in ball-game mode plays on the game chain: the program switcher goes to 0
// while it plays and back to the game's source at the clean-up.
TEST(Liners, AGameIdSwitchesTheProgramOffUntilItEnds) {
    LinerStation t;
    const std::string id = linerName("ID7", "01_01_2026", "12_31_2026");
    t.liner("Jock7ID", id);
    t.startGame(5);
    auto& link = *t.s.program->unitLink;
    ASSERT_EQ(link.lastProgramSource(), 5) << "the game's feed is on air";
    t.request(0);
    t.s.advance(200);
    const auto lines = t.linerLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].code, "GAMELNER0");
    EXPECT_EQ(lines[0].message, "The game liner 0, Jock:7, " + id + " was played");
    EXPECT_TRUE(t.s.program->liners->gameIdPlaying());
    EXPECT_EQ(link.lastProgramSource(), 0);
    EXPECT_FALSE(t.s.audioEngine->player(playback::EnginePlayer::File3).hasFile())
        << "not over the program chain";
    ASSERT_TRUE(t.runUntil([&] { return !t.s.program->liners->linerActive(); }, 5000));
    EXPECT_EQ(link.lastProgramSource(), 5);
    EXPECT_FALSE(t.s.program->liners->gameIdPlaying());
}

// Two requests within one tick play the later; outside both modes a request is dropped.
TEST(Liners, TheLaterOfTwoRequestsAndNoneOutsideTheModes) {
    LinerStation t;
    t.liner("Jock7Liner1", linerName("J71", "01_01_2026", "12_31_2026"));
    t.liner("Jock7Liner2", linerName("J72", "01_01_2026", "12_31_2026"));
    t.request(1);
    t.s.advance(200);
    EXPECT_TRUE(t.linerLines().empty()) << "neither mode is on";
    EXPECT_FALSE(t.s.program->liners->linerActive());

    t.s.program->satellite.satActive = 1; // a satellite hour
    t.request(1);
    t.request(2);
    t.s.advance(200);
    const auto lines = t.linerLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].code, "LINER 2");
}
