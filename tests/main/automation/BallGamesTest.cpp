// The ball-game engine over small fakes of the game chain and the station: the game list
// plays into the breaks, waits at "BREAK", ends after "END GAME", starts a double header, and
// gives the air back to the automation.

#include "main/automation/BallGames.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace kestrane;
using automation::BallGames;

namespace {

// Game players that play by the simulated clock: a file lasts as long as the table says.
class FakeGameAudio final : public automation::GameAudio, public automation::GamePlayers {
public:
    explicit FakeGameAudio(const platform::SimulatedClock& clock) : clock_(clock) {}
    struct Deck {
        std::string file;
        std::int64_t lengthMs = 0, startedMs = 0, endMs = 0;
        bool open = false;
    };
    bool inputMuted(int input) const override { return !decks[input].open; }
    bool playing(int input) const override {
        const Deck& d = decks[input];
        return !d.file.empty() && positionMs(input) < d.endMs;
    }
    void seekBeforeEnd(int input, std::int64_t ms) override {
        decks[input].startedMs = clock_.monotonicMs() - (decks[input].lengthMs - ms);
    }
    void muteAndEmpty(int input) override {
        if (failMute)
            throw std::runtime_error("the mixer refused");
        decks[input] = Deck{};
    }
    bool playFile(int input, const std::string& path, int playShortMs) override {
        const auto it = lengths.find(path);
        if (it == lengths.end())
            return false;
        decks[input] = {path, it->second, clock_.monotonicMs(), it->second - playShortMs, true};
        played.push_back(path);
        return true;
    }
    std::int64_t lengthMs(int input) const override { return decks[input].lengthMs; }
    std::int64_t positionMs(int input) const override {
        return decks[input].file.empty() ? 0 : clock_.monotonicMs() - decks[input].startedMs;
    }
    void setVolume(int, int) override {}
    bool closeOutput() override { return true; }

    const platform::SimulatedClock& clock_;
    Deck decks[3];
    std::map<std::string, std::int64_t> lengths;
    std::vector<std::string> played;
    bool failMute = false;
};

class FakeGameAir final : public automation::GameAir {
public:
    bool setAutomationVolume(int volume) override {
        if (failVolume)
            throw std::runtime_error("the master volume refused");
        automationVolume = volume;
        return true;
    }
    void setProgramSource(int source) override { sources.push_back(source); }
    void returnSwitcherToProgram() override { ++returns; }
    void chooseGameSource() override { ++sourcePicks; }
    std::string cartFile(const std::string& cart) const override {
        return carts.count(cart) ? carts.at(cart) : "";
    }
    void requestBreakResume() override { ++breakResumes; }
    void requestOutputClose() override { ++outputCloses; }
    std::optional<automation::GameCart> pickedCart() const override { return picked; }

    int automationVolume = 16384, returns = 0, sourcePicks = 0, breakResumes = 0, outputCloses = 0;
    std::vector<int> sources;
    std::map<std::string, std::string> carts;
    std::optional<automation::GameCart> picked;
    bool failVolume = false;
};

struct GameRig {
    GameRig()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 0, 5)), audio(clock),
          games(audio, audio, air, log, dialogs, clock, clock, temp.path()) {
        std::filesystem::create_directories(temp.path() / "SpecialEvents");
        addCart("A", 5000);
        addCart("B", 3000);
        addCart("C", 4000);
    }
    void addCart(const std::string& cart, std::int64_t ms) {
        air.carts[cart] = "/library/" + cart + ".wav";
        audio.lengths["/library/" + cart + ".wav"] = ms;
    }
    void writeGame(const std::string& name, const std::vector<std::string>& lines) {
        platform::writeTextLines(temp.path() / "SpecialEvents" / name, lines);
    }
    static std::string cart(const std::string& c) {
        return automation::GameList::cartLine(c, c, "00:05.0");
    }
    std::vector<std::string> played() const {
        std::vector<std::string> carts;
        for (const auto& p : audio.played)
            carts.push_back(std::filesystem::path(p).stem().string());
        return carts;
    }
    bool logged(const std::string& title) const {
        return std::any_of(log.entries.begin(), log.entries.end(),
                           [&](const auto& e) { return e.title == title; });
    }
    bool logged(const std::string& title, const std::string& message) const {
        return std::any_of(log.entries.begin(), log.entries.end(), [&](const auto& e) {
            return e.title == title && e.message == message && e.code == "GAME";
        });
    }

    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    FakeGameAudio audio;
    FakeGameAir air;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    BallGames games;
};

// "A, BREAK, B, END GAME": A plays and the list waits; the break plays B; about ten ticks after
// B reached its end the game is over and the air goes back to the automation.
TEST(BallGames, AGameListPlaysIntoItsBreaksAndEndsAfterEndGame) {
    GameRig r;
    r.games.settings.playShortAgain = 0;
    r.writeGame("SOURCE05-03-14-26-19", {r.cart("A"), "BREAK", r.cart("B"), "END GAME"});
    r.games.startGameFromPlayList("SOURCE05");
    ASSERT_TRUE(r.games.ballGameOn());
    EXPECT_EQ(r.games.gameChannel(), 5);
    EXPECT_EQ(r.air.sources.front(), 5);
    EXPECT_EQ(r.air.automationVolume, 0);
    EXPECT_TRUE(r.games.panelShown());
    EXPECT_EQ(r.played(), std::vector<std::string>{"A"});

    r.clock.advance(20000); // A ends; the list stands at the break
    EXPECT_EQ(r.played(), std::vector<std::string>{"A"});
    EXPECT_TRUE(r.games.breakWait());
    EXPECT_TRUE(r.games.playersFinished());
    r.games.GamebreakbtnClick();
    EXPECT_EQ(r.air.breakResumes, 1);
    r.games.resumeGameAfterBreak();
    EXPECT_EQ(r.played(), (std::vector<std::string>{"A", "B"}));

    r.clock.advance(3000); // B's end point
    EXPECT_TRUE(r.games.ballGameOn());
    r.clock.advance(1500);
    EXPECT_FALSE(r.games.ballGameOn());
    EXPECT_FALSE(r.games.timerOn());
    EXPECT_TRUE(r.logged("End of Game. Go to Automation"));
    EXPECT_EQ(r.air.automationVolume, 16384);
    EXPECT_EQ(r.air.returns, 1);
    EXPECT_EQ(r.air.outputCloses, 1);
    EXPECT_EQ(r.games.gameChannel(), 0);
}

// Items segue: the next one starts when the running one is its overlap (the trailer's EOM,
// at least the least overlap) before its end.
TEST(BallGames, ItemsSegueTheirOverlapBeforeTheEnd) {
    struct Case {
        int minOverlapMs;
        std::int64_t at;
        bool bStarted;
    };
    for (const Case c : {Case{0, 4700, false}, Case{0, 5100, true}, Case{2000, 2800, false},
                         Case{2000, 3100, true}}) {
        SCOPED_TRACE(c.minOverlapMs);
        SCOPED_TRACE(c.at);
        GameRig r;
        r.games.settings.minGameOverlapMs = c.minOverlapMs;
        r.writeGame("SOURCE02-03-14-26-19", {r.cart("A"), r.cart("B"), "END GAME"});
        r.games.startGameFromPlayList("SOURCE02");
        r.clock.advance(c.at);
        EXPECT_EQ(r.played().size(), c.bStarted ? 2u : 1u);
    }
}

// A cart without a library file is logged and skipped: the items after it still play.
TEST(BallGames, AMissingCartIsLoggedAndSkipped) {
    GameRig r;
    r.writeGame("SOURCE05-03-14-26-19",
                {r.cart("A"), r.cart("GONE"), r.cart("B"), "BREAK", r.cart("C"), "END GAME"});
    r.games.startGameFromPlayList("SOURCE05");
    r.clock.advance(12000);
    EXPECT_EQ(r.played(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(r.logged("Game cart not found"));
    r.games.resumeGameAfterBreak();
    EXPECT_EQ(r.played(), (std::vector<std::string>{"A", "B", "C"}));
}

// At the game's end the "-D" file of the same hour starts as a double header on its own source;
// without one the air goes back to the program in progress.
TEST(BallGames, TheEndOfAGameStartsItsDoubleHeader) {
    GameRig r;
    r.writeGame("SOURCE05-03-14-26-19", {r.cart("A"), "END GAME"});
    r.writeGame("SOURCE07-03-14-26-19-D", {r.cart("C"), "END GAME"});
    r.games.startGameFromPlayList("SOURCE05");
    r.clock.advance(7000);
    EXPECT_TRUE(r.logged("Start Double header Game"));
    EXPECT_TRUE(r.games.ballGameOn());
    EXPECT_EQ(r.games.gameChannel(), 7);
    EXPECT_EQ(r.played(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(r.air.returns, 0);
    EXPECT_EQ(r.air.outputCloses, 0);
    r.clock.advance(7000); // the double header's own end: nothing follows it
    EXPECT_FALSE(r.games.ballGameOn());
    EXPECT_EQ(r.air.returns, 1);
}

// A second game's file that cannot be read is logged, and the air goes back to the program.
TEST(BallGames, ADoubleHeaderThatCannotStartIsLoggedAndTheAirGoesBack) {
    GameRig r;
    r.writeGame("SOURCE05-03-14-26-19", {r.cart("A"), "END GAME"});
    std::filesystem::create_directories(r.temp.path() / "SpecialEvents" / "SOURCE07-03-14-26-19-D");
    r.games.startGameFromPlayList("SOURCE05");
    r.clock.advance(7000);
    EXPECT_TRUE(r.logged("Error starting Double header Game",
                         "Error starting a Double header game by ending a game"));
    EXPECT_FALSE(r.logged("Start Double header Game"));
    EXPECT_FALSE(r.games.ballGameOn());
    EXPECT_EQ(r.games.gameChannel(), 0);
    EXPECT_EQ(r.air.returns, 1);
    EXPECT_EQ(r.air.outputCloses, 1);
}

// Each way a game ends has its own log lines for a failed step: the game's players that could
// not be stopped (1) and the air that could not be handed back (2). The game is over either way,
// and after a failed stop the air is still handed back.
TEST(BallGames, EachEndOfAGameLogsItsOwnErrorForAFailedStep) {
    struct Case {
        const char* form;
        int step;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"STOP", 1, "Manual End Game error 1",
         "Game play error: error #1 returning to Playlist with Stop Game button"},
        {"STOP", 2, "Manual End Game error 2",
         "Game play error: error #2 returning to Playlist with Stop Game button"},
        {"play list", 1, "Playlist End Game error 1",
         "Game play error: error #1 stopping the Game from the Playlist"},
        {"play list", 2, "Playlist End Game error 2",
         "Game play error: error #2 stopping the Game from the Playlist"},
        {"closure", 1, "End Game w Closure error 1",
         "Game play error: error returning to Playlist with a Closure #1"},
        {"closure", 2, "End Game w Closure error 2",
         "Game play error: error returning to Playlist with a Closure #2"},
        {"END GAME", 2, "Game player End Game error 2",
         "Game play error: error #2 stopping the Game from the Game player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GameRig r;
        r.writeGame("SOURCE05-03-14-26-19", {r.cart("A"), "END GAME"});
        r.games.startGameFromPlayList("SOURCE05");
        ASSERT_TRUE(r.games.ballGameOn());
        (c.step == 1 ? r.audio.failMute : r.air.failVolume) = true;
        const std::string form = c.form;
        if (form == "STOP")
            r.games.GameStopbtnClick();
        else if (form == "play list")
            r.games.EndGameEventInPlaylist();
        else if (form == "closure")
            r.games.EndGameWithClosure();
        else
            r.clock.advance(7000);
        EXPECT_TRUE(r.logged(c.title, c.message));
        EXPECT_FALSE(r.games.ballGameOn());
        EXPECT_FALSE(r.games.timerOn());
        if (c.step == 1) {
            EXPECT_EQ(r.air.returns, 1) << "the air is still handed back";
            EXPECT_EQ(r.air.automationVolume, 16384);
        }
    }
}

// Stop closures: the clock hands each to the engine; within a second only the first acts.
TEST(BallGames, StopClosuresActAtMostOnceASecond) {
    struct Case {
        std::int64_t gapMs;
        long ends;
    };
    for (const Case c : {Case{500, 1}, Case{1000, 1}, Case{1100, 2}}) {
        SCOPED_TRACE(c.gapMs);
        GameRig r;
        r.writeGame("SOURCE05-03-14-26-19", {r.cart("A"), "END GAME"});
        r.games.startGameFromPlayList("SOURCE05");
        r.games.EndGameWithClosure();
        r.clock.advance(c.gapMs);
        r.games.EndGameWithClosure();
        EXPECT_EQ(std::count_if(r.log.entries.begin(), r.log.entries.end(),
                                [](const auto& e) {
                                    return e.message == "Game stop closure received. Return to "
                                                        "automation in progress";
                                }),
                  c.ends);
        EXPECT_FALSE(r.games.ballGameOn());
    }
}

// The game panel's buttons that refuse: "NEXT" in a segue, "GAME" on an empty list; and "NEXT"
// between items moves the playing one 10 s before its end.
TEST(BallGames, PanelButtonsRefuseWithTheirMessages) {
    GameRig r;
    r.games.specialeventbtnClick();
    EXPECT_EQ(r.dialogs.texts().back(), BallGames::kEmptyList);
    EXPECT_FALSE(r.games.ballGameOn());

    r.addCart("LONG", 60000);
    r.addCart("LONG2", 60000);
    r.games.settings.minGameOverlapMs = 5000;
    r.writeGame("SOURCE05-03-14-26-19", {r.cart("LONG"), r.cart("LONG2"), "END GAME"});
    r.games.startGameFromPlayList("SOURCE05");
    r.games.GameNextbtnClick(); // one player plays: it jumps 10 s before its end
    EXPECT_TRUE(r.logged("Manually go to Next event"));
    r.clock.advance(5100); // LONG2 starts 5 s before LONG's end: a segue
    ASSERT_EQ(r.played().size(), 2u);
    r.games.GameNextbtnClick();
    EXPECT_EQ(r.dialogs.texts().back(), BallGames::kNextNotActive);
}

// Game delay: "AUTO" hands the air back; "GAME" takes it up again on the game's source.
TEST(BallGames, GameDelayReturnsToTheProgramAndBack) {
    GameRig r;
    r.writeGame("SOURCE05-03-14-26-19", {r.cart("A"), "END GAME"});
    r.games.startGameFromPlayList("SOURCE05");
    r.dialogs.answers = {true, true};
    r.games.mainplaybtnClick();
    EXPECT_TRUE(r.games.ballGameDelayed());
    EXPECT_EQ(r.air.automationVolume, 16384);
    EXPECT_EQ(r.air.returns, 1);
    r.games.SetPgmSwitcherForGames();
    const auto sent = r.air.sources.size();
    r.games.specialeventbtnClick();
    EXPECT_FALSE(r.games.ballGameDelayed());
    EXPECT_EQ(r.air.sources.size(), sent + 1);
    EXPECT_EQ(r.air.sources.back(), 5);
    // A closure asks nothing.
    r.games.autoFromClosure();
    EXPECT_TRUE(r.games.ballGameDelayed());
    EXPECT_EQ(r.dialogs.texts().size(), 2u);
}

// Game files: damaged lines are skipped and logged, names never leave "SpecialEvents", the
// game hour's "GAMECL" file arms the closures with its source.
TEST(BallGames, GameFilesStayInTheirFolderAndDamagedLinesAreSkipped) {
    GameRig r;
    r.writeGame("G1", {r.cart("A"), "  A\x01B", "?", "      ", "BREAK", "END GAME"});
    ASSERT_TRUE(r.games.loadGameFile("G1"));
    EXPECT_EQ(r.games.list(), (std::vector<std::string>{r.cart("A"), "BREAK", "END GAME"}));
    EXPECT_TRUE(r.logged("Game list line skipped"));
    for (const char* name : {"../G1", "/etc/passwd", "", "a/b"})
        EXPECT_FALSE(r.games.loadGameFile(name)) << name;
    EXPECT_FALSE(r.games.gameList().save("../escape"));

    r.writeGame("GAMECL09-03-14-26-18", {r.cart("B")});
    r.writeGame("GAMECL03-03-14-26-19", {r.cart("C"), "END GAME"});
    r.games.TestForGameHour();
    EXPECT_TRUE(r.games.gameClosuresOn());
    EXPECT_EQ(r.games.gameChannel(), 3);
    EXPECT_EQ(r.games.list().front(), r.cart("C"));
    r.games.startGameFromClosure();
    EXPECT_TRUE(r.games.ballGameOn());
    EXPECT_EQ(r.played(), std::vector<std::string>{"C"});
}

// List editing: add, insert before the selection, marks, delete, clear on "Yes", save and
// open again.
TEST(BallGames, ListEditingBuildsAndSavesAGameList) {
    GameRig r;
    r.games.gameList().addCart("A", "Title A", "00:05.0");
    r.games.gameList().addCart("BREAK", "", "");
    r.games.gameList().addCart("C", "Title C", "00:04.0");
    r.games.gameList().addCart("B", "Title B", "00:03.0", 1);
    r.games.gameList().addEnd();
    r.games.gameList().deleteLine(2);
    const std::vector<std::string> expected = {"  A         Title A                     00:05.0   ",
                                               "  B         Title B                     00:03.0   ",
                                               "  C         Title C                     00:04.0   ",
                                               "END GAME"};
    EXPECT_EQ(r.games.list(), expected);
    ASSERT_TRUE(r.games.gameList().save("MyGame"));
    r.dialogs.answers = {false, true};
    r.games.gameList().clearOnRequest();
    EXPECT_EQ(r.games.list().size(), 4u);
    r.games.gameList().clearOnRequest();
    EXPECT_TRUE(r.games.list().empty());
    ASSERT_TRUE(r.games.loadGameFile("MyGame"));
    EXPECT_EQ(r.games.list(), expected);
}

// "Open" and "Save" go through the file dialogs but keep to "SpecialEvents": a choice outside
// it is refused with a message and a log line, and the list stays as it was.
TEST(BallGames, OpenAndSaveKeepGameListsInTheirFolder) {
    struct Case {
        std::string chosen; // as the dialog returns it; relative to SpecialEvents when inside
        bool inside;
    };
    for (const bool open : {true, false}) {
        for (const Case& c :
             {Case{"SAVED", true}, Case{"@folder/SAVED", true}, Case{"@folder/../SAVED", false},
              Case{"/tmp/SAVED", false}, Case{"@folder/sub/SAVED", false}}) {
            SCOPED_TRACE(c.chosen);
            SCOPED_TRACE(open);
            GameRig r;
            const auto folder = r.temp.path() / "SpecialEvents";
            std::filesystem::create_directories(folder / "sub");
            std::string chosen = c.chosen;
            if (chosen.rfind("@folder", 0) == 0)
                chosen = folder.string() + chosen.substr(7);
            r.games.gameList().addCart("A", "A", "00:05.0");
            if (open) {
                r.writeGame("SAVED", {r.cart("B"), "END GAME"});
                r.dialogs.files = {chosen};
                r.games.openGameListOnRequest();
                EXPECT_EQ(r.games.list().front(), c.inside ? r.cart("B") : r.cart("A"));
                EXPECT_EQ(r.games.gameFilePath().empty(), !c.inside);
            } else {
                r.dialogs.saveFiles = {chosen};
                r.games.gameList().saveOnRequest();
                EXPECT_EQ(std::filesystem::exists(folder / "SAVED"), c.inside);
            }
            EXPECT_EQ(r.logged(open ? "Game list not opened" : "Game list not saved"), !c.inside);
            if (!c.inside) {
                EXPECT_EQ(r.dialogs.texts().back(), automation::GameList::kOutsideFolder);
            }
        }
    }
}

// "Add" and "Insert" take the library picker's cart; with none picked the list stays.
TEST(BallGames, AddAndInsertTakeThePickedCart) {
    GameRig r;
    r.games.gameList().addPickedCart();
    EXPECT_TRUE(r.games.list().empty());
    r.air.picked = automation::GameCart{"A", "Title A", "00:05.0"};
    r.games.gameList().addPickedCart();
    r.air.picked = automation::GameCart{"END GAME", "", ""};
    r.games.gameList().addPickedCart();
    r.air.picked = automation::GameCart{"B", "Title B", "00:03.0"};
    r.games.gameList().addPickedCart(1);
    EXPECT_EQ(r.games.list(),
              (std::vector<std::string>{automation::GameList::cartLine("A", "Title A", "00:05.0"),
                                        automation::GameList::cartLine("B", "Title B", "00:03.0"),
                                        "END GAME"}));
}

} // namespace
