// Ball games in the station as its builder makes it: a play-list source event finds the game
// file of its hour, the game takes the program switcher on the simulated interface unit, plays
// its list on the game chain and gives the air back to the automation at its end.

#include "tests/support/StationScenario.h"

#include "platform/Files.h"
#include "tests/support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace ballgamescenariotest {

using namespace kestrane;
using automation::BallGames;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

using testsupport::withUnit;

long sent(const StationScenario& s, std::size_t from, int source) {
    const auto texts = s.unit->commandTexts(from);
    char command[16];
    std::snprintf(command, sizeof command, "!PG %02d!", source);
    return std::count(texts.begin(), texts.end(), std::string(command));
}

void writeGame(StationScenario& s, const std::string& name, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(s.dataRoot() / "SpecialEvents");
    ASSERT_TRUE(platform::writeTextLines(s.dataRoot() / "SpecialEvents" / name, lines));
}

std::string line(const std::string& cart) {
    return automation::GameList::cartLine(cart, cart + " title", "00:03.0");
}

struct GameStation {
    explicit GameStation(bool doubleHeader, bool endGameEvent = false) : s(withUnit()) {
        for (const char* c : {"A100", "G1", "G2", "G3"})
            s.addCart(CartSpec(c, 3.0));
        s.addCart(CartSpec("M100", 60.0));
        s.scanLibrary();
        writeGame(s, "SOURCE05-03-14-26-19", {line("G1"), "BREAK", line("G2"), "END GAME"});
        if (doubleHeader)
            writeGame(s, "SOURCE06-03-14-26-19-D", {line("G3"), "END GAME"});
        s.appendRow4("SOURCE05", "Ball game");
        if (endGameEvent) {
            s.appendCart("A100");
            s.appendRow4("END GAME", "End of the game");
        }
        s.appendCart("M100");
    }
    bool logged(const std::string& message) const {
        return std::any_of(s.log->entries.begin(), s.log->entries.end(),
                           [&](const auto& e) { return e.message == message; });
    }
    BallGames& games() { return *s.program->ballGames; }
    int master() { return s.program->audioEngine->mixer().masterVolume(); }
    StationScenario s;
};

// The source event switches nothing itself; the game starts within three ticks, mutes the
// automation and puts the game feed on air while no game item plays. "A, BREAK, B, END GAME"
// plays A and waits; the break plays B; about ten ticks after B's end point the game ends and
// the automation is heard again.
TEST(BallGameScenario, APlayListGameRunsItsBreaksAndReturnsToTheProgram) {
    GameStation g(false);
    auto& s = g.s;
    s.startAutomation();
    s.advance(600);
    ASSERT_TRUE(g.games().ballGameOn());
    EXPECT_EQ(g.games().gameChannel(), 5);
    EXPECT_EQ(g.master(), 0);
    EXPECT_TRUE(g.games().panelShown());
    EXPECT_EQ(g.games().listIndex(), 2); // G1 plays, the list stands past the break
    EXPECT_TRUE(g.games().breakWait());
    EXPECT_EQ(s.program->unitLink->lastProgramSource(), 0); // G1 holds the air
    const std::size_t playing = s.unit->commands().size();

    s.advance(4000); // G1 has played: the game feed goes on air once
    EXPECT_EQ(sent(s, playing, 5), 1);
    EXPECT_EQ(s.program->unitLink->lastProgramSource(), 5);
    EXPECT_TRUE(g.games().ballGameOn());

    const std::size_t atBreak = s.unit->commands().size();
    g.games().GamebreakbtnClick();
    s.advance(1000); // five ticks later G2 plays: the feed goes off
    EXPECT_EQ(sent(s, atBreak, 0), 1);
    EXPECT_TRUE(g.logged("Cart number: G2 has started play"));

    s.advance(5000);
    EXPECT_FALSE(g.games().ballGameOn());
    EXPECT_TRUE(g.logged("Game play list complete. Return to automation in progress"));
    EXPECT_EQ(g.master(), 16384);
    EXPECT_EQ(s.program->unitLink->lastProgramSource(), 0); // no source in progress
}

// At the game's end the double header of the hour starts on its own source.
TEST(BallGameScenario, TheDoubleHeaderFollowsTheFirstGame) {
    GameStation g(true);
    auto& s = g.s;
    s.startAutomation();
    s.advance(4600);
    g.games().GamebreakbtnClick();
    s.advance(6000);
    EXPECT_TRUE(g.logged("A Double header game was started by ending a game"));
    EXPECT_TRUE(g.games().ballGameOn());
    EXPECT_EQ(g.games().gameChannel(), 6);
    EXPECT_EQ(g.master(), 0);
    s.advance(6000);
    EXPECT_FALSE(g.games().ballGameOn());
    EXPECT_EQ(g.master(), 16384);
}

// Two stop closures of the game's bank less than a second apart end the game once; the
// play list's "END GAME" event ends a running game too.
TEST(BallGameScenario, StopClosuresAndThePlayListsEndGameEndTheGame) {
    {
        GameStation g(false);
        auto& s = g.s;
        s.startAutomation();
        s.advance(600);
        ASSERT_TRUE(g.games().ballGameOn());
        s.program->gameLink().stopGameFromClosure(true);
        s.advance(200);
        s.program->gameLink().stopGameFromClosure(true);
        s.advance(1000);
        EXPECT_FALSE(g.games().ballGameOn());
        const auto& entries = s.log->entries;
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [](const auto& e) {
                                    return e.message.find("Game stop closure received") !=
                                           std::string::npos;
                                }),
                  1);
        EXPECT_FALSE(g.games().panelShown());
    }
    {
        GameStation g(false, true);
        auto& s = g.s;
        s.startAutomation();
        s.advance(1000);
        ASSERT_TRUE(g.games().ballGameOn());
        s.advance(4000);
        EXPECT_TRUE(g.logged(
            "Game was stopped in the play list. Play was returned to the program in progress"));
        EXPECT_FALSE(g.games().ballGameOn());
        EXPECT_EQ(g.master(), 16384);
    }
}

// The game's liner closures on its bank: the ID ("Game ID", input 2) plays on the game chain and
// holds the game feed off the air, sent once however often the game's tick asks, until the
// clean-up finds it ended and puts the feed back; a numbered liner ("Game Liner 1") plays over
// the feed and leaves the switcher alone.
TEST(BallGameScenario, AGameIdHoldsTheFeedOffUntilItEnds) {
    GameStation g(false);
    auto& s = g.s;
    s.program->satellite.satSetting2 = 7;
    for (const char* folder : {"Jock7ID", "Jock7Liner1"}) {
        std::filesystem::create_directories(s.dataRoot() / "Liners" / folder);
        testsupport::writeToneWav(s.dataRoot() / "Liners" / folder / "Station voice.wav",
                                  {.seconds = 1.0});
    }
    auto& liners = *s.program->liners;
    auto& link = *s.program->unitLink;
    s.startAutomation();
    s.advance(4600); // G1 has played; the game feed is on air
    ASSERT_TRUE(g.games().ballGameOn());
    ASSERT_EQ(link.lastProgramSource(), 5);

    std::size_t from = s.unit->commands().size();
    s.unit->send("CL=502"); // bank 5, input 2
    s.advance(300);
    ASSERT_TRUE(liners.gameIdPlaying());
    EXPECT_TRUE(s.program->gameLink().gameLinerHold());
    EXPECT_EQ(link.lastProgramSource(), 0);
    s.advance(500); // the game's tick asks for the switcher five times meanwhile
    EXPECT_EQ(sent(s, from, 0), 1);
    for (int waited = 0; waited < 5000 && liners.linerActive(); waited += 100)
        s.advance(100);
    ASSERT_FALSE(liners.linerActive());
    EXPECT_FALSE(s.program->gameLink().gameLinerHold());
    EXPECT_EQ(link.lastProgramSource(), 5);
    s.advance(500); // the unit reads the line
    EXPECT_EQ(sent(s, from, 5), 1);
    EXPECT_TRUE(std::any_of(s.log->entries.begin(), s.log->entries.end(),
                            [](const auto& e) { return e.code == "GAMELNER0"; }));

    from = s.unit->commands().size();
    s.unit->send("CL=504"); // bank 5, input 3
    s.advance(500);
    EXPECT_TRUE(liners.gameLinerPlaying());
    EXPECT_FALSE(liners.gameIdPlaying());
    EXPECT_EQ(link.lastProgramSource(), 5);
    EXPECT_EQ(sent(s, from, 0), 0);
    EXPECT_TRUE(std::any_of(s.log->entries.begin(), s.log->entries.end(),
                            [](const auto& e) { return e.code == "GAMELNER1"; }));
}

} // namespace

} // namespace ballgamescenariotest
