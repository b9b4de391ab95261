// The game panel in the main window's Games view over the station scenario (simulated clock,
// file output): the operator builds, saves, clears and opens a game list with the panel's
// buttons and the library picker; a game the play list starts brings the panel forward and
// counts its item down; "STOP" gives the air back. The pictures go to build/screens/.

#include "main/automation/BallGames.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrane;
using automation::BallGames;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

class GamePanelTest : public ::testing::Test {
protected:
    GamePanelTest() : GamePanelTest(StationScenario::Options{}) {}
    explicit GamePanelTest(StationScenario::Options options) : s(std::move(options)) {
        for (const char* c : {"A100", "B200", "G1"})
            s.addCart(CartSpec(c, 3.0));
        s.addCart(CartSpec("M100", 60.0));
        s.scanLibrary();
        window = testsupport::laidOutMainWindow(QSize(1024, 768));
        windows = std::make_unique<shell::ProgramWindows>(*window, *s.program);
        testsupport::showAtScreenSize(*window);
    }
    ~GamePanelTest() override {
        windows.reset();
        window.reset();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return testsupport::findNamed<T>(*window, name);
    }
    void press(const char* name) { testsupport::click(find<QPushButton>(name)); }
    void rightClick(const char* name) { testsupport::click(find(name), Qt::RightButton); }
    // "Carts" shows the library picker; a click on the cart's line picks it.
    void pickCart(const std::string& cart) {
        press("GameCartsbtn");
        auto* picker = windows->libraryPicker();
        ASSERT_TRUE(picker->isVisible());
        auto* lines = testsupport::findNamed<QListWidget>(*picker, "ListBox1");
        for (int row = 0; row < lines->count(); ++row)
            if (lines->item(row)->text().toStdString().find(cart + " ") != std::string::npos) {
                testsupport::clickLine(lines, row);
                return;
            }
        FAIL() << cart << " is not in the picker";
    }
    std::vector<std::string> shownList() const {
        std::vector<std::string> lines;
        auto* list = find<QListWidget>("playlistbox1");
        for (int row = 0; row < list->count(); ++row)
            lines.push_back(list->item(row)->text().toStdString());
        return lines;
    }
    BallGames& games() { return *s.program->ballGames; }
    bool onGamesView() const {
        return s.program->cartWall->rightPanelView() == playback::RightView::Games;
    }
    // The manual's help panel a new station opens with lies over the list's view buttons: its
    // heading closes it.
    void closeHelpPanel() {
        if (find("pnlHelp")->isVisibleTo(window.get()))
            testsupport::click(find("lblHelp"));
    }
    void saveScreen(const char* name) {
        closeHelpPanel();
        testsupport::saveWindowOnScreen(*window, window->screenSize(), name);
    }

    testsupport::OwnApplication app_;
    StationScenario s; // Saturday 14 March 2026, 19 h
    std::unique_ptr<shell::MainWindow> window;
    std::unique_ptr<shell::ProgramWindows> windows;
};

// A station with the interface unit: its list shows the Games view button, which a PC-only
// station hides.
class GamePanelOnUnitTest : public GamePanelTest {
protected:
    GamePanelOnUnitTest() : GamePanelTest(testsupport::withUnit()) {}
};

// The Games view button shows the panel; its buttons build a list from the picker's carts,
// insert before and delete the selected line, save it into "SpecialEvents", clear it on a
// right-click of "Delete" after "Yes", and open it again.
TEST_F(GamePanelOnUnitTest, TheGamesViewEditsSavesAndOpensAGameList) {
    closeHelpPanel();
    testsupport::click(find("eventsbtnpnl"));
    ASSERT_TRUE(onGamesView());
    ASSERT_TRUE(find("gamepnl")->isVisibleTo(window.get()));

    press("GameAddbtn"); // nothing picked yet
    EXPECT_TRUE(games().list().empty());
    pickCart("A100");
    press("GameAddbtn");
    press("GameAddBreakbtn");
    pickCart("G1");
    press("GameAddbtn");
    press("GameAddEndbtn");
    testsupport::clickLine(find<QListWidget>("playlistbox1"), 1); // the break
    pickCart("B200");
    press("GameInsertbtn");
    ASSERT_EQ(games().list().size(), 5u);
    EXPECT_EQ(games().list()[0].substr(0, 12), "  A100      ");
    EXPECT_EQ(games().list()[1].substr(0, 12), "  B200      ");
    EXPECT_EQ(games().list()[2], "BREAK");
    EXPECT_EQ(games().list()[3].substr(0, 12), "  G1        ");
    EXPECT_EQ(games().list()[4], "END GAME");
    EXPECT_EQ(shownList(), games().list());
    testsupport::clickLine(find<QListWidget>("playlistbox1"), 1);
    press("GameDeletebtn");
    ASSERT_EQ(games().list().size(), 4u);
    EXPECT_EQ(games().list()[1], "BREAK");
    saveScreen("GamePanel");

    const auto folder = s.dataRoot() / "SpecialEvents";
    s.dialogs.saveFiles = {(folder / "SOURCE03-03-14-26-20").string()};
    press("GameSavebtn");
    const auto saved = platform::readTextLines(folder / "SOURCE03-03-14-26-20");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, games().list());
    const auto kept = games().list();

    s.dialogs.answers = {false, true};
    for (int ask = 0; ask < 2; ++ask) {
        rightClick("GameDeletebtn");
        EXPECT_EQ(games().list().empty(), ask == 1);
    }
    EXPECT_EQ(s.dialogs.texts().back(), automation::GameList::kClearQuestion);
    EXPECT_TRUE(shownList().empty());

    s.dialogs.files = {(folder / "SOURCE03-03-14-26-20").string()};
    press("GameOpenbtn");
    EXPECT_EQ(games().list(), kept);
    EXPECT_EQ(shownList(), kept);
}

// "Schedule" of the game panel turns to the SCHEDULER screen with the "Schedule Games" panel
// over its display: a list of its own, built from the carts picked in the library list beside
// it, saved into "SpecialEvents" and opened again, while the game panel's list stays as it is;
// its close picture puts it away.
TEST_F(GamePanelOnUnitTest, ScheduleGamesMakesAGameListForALaterHour) {
    closeHelpPanel();
    testsupport::click(find("eventsbtnpnl"));
    ASSERT_TRUE(onGamesView());
    games().gameList().addBreak();
    const auto playing = games().list();

    press("schedulegamesbtn");
    EXPECT_EQ(window->currentScreen(), "Schedule");
    ASSERT_TRUE(find("scheduleballgamespnl")->isVisible());
    EXPECT_TRUE(testsupport::reachable(find("Image67")));
    auto* library = find<QListWidget>("existingsongslistbox");
    ASSERT_TRUE(library->isVisible());
    const auto pickLine = [&](const std::string& cart) {
        for (int row = 0; row < library->count(); ++row)
            if (library->item(row)->text().toStdString().find(cart + " ") != std::string::npos) {
                testsupport::clickLine(library, row);
                return;
            }
        ADD_FAILURE() << cart << " is not in the library list";
    };
    auto* lines = find<QListWidget>("schedgameslistbox");
    const auto shown = [&] {
        std::vector<std::string> out;
        for (int row = 0; row < lines->count(); ++row)
            out.push_back(lines->item(row)->text().toStdString());
        return out;
    };
    pickLine("A100");
    press("schedgamesaddbtn");
    press("schedgamesbreakbtn");
    pickLine("G1");
    press("schedgamesaddbtn");
    press("schedgamesendbtn");
    testsupport::clickLine(lines, 1); // the break
    pickLine("B200");
    press("schedgamesinsertbtn");
    const auto& scheduled = s.program->scheduleGames->lines();
    ASSERT_EQ(scheduled.size(), 5u);
    EXPECT_EQ(scheduled[0].substr(0, 12), "  A100      ");
    EXPECT_EQ(scheduled[1].substr(0, 12), "  B200      ");
    EXPECT_EQ(scheduled[2], "BREAK");
    EXPECT_EQ(scheduled[4], "END GAME");
    EXPECT_EQ(shown(), scheduled);
    EXPECT_EQ(games().list(), playing) << "the game panel's list is another";
    saveScreen("TfrmKestrane-schedule-games");

    const auto folder = s.dataRoot() / "SpecialEvents";
    s.dialogs.saveFiles = {(folder / "SOURCE04-03-15-26-20").string()};
    press("schedgamessavebtn");
    EXPECT_EQ(platform::readTextLines(folder / "SOURCE04-03-15-26-20"), scheduled);

    s.dialogs.answers = {true};
    testsupport::click(find("schedgamesdeletebtn"), Qt::RightButton);
    EXPECT_TRUE(shown().empty());
    s.dialogs.files = {(folder / "SOURCE04-03-15-26-20").string()};
    press("schedgamesopenbtn");
    EXPECT_EQ(shown().size(), 5u);
    EXPECT_EQ(games().list(), playing);
    EXPECT_TRUE(games().gameFilePath().empty()) << "not the running game's file";

    testsupport::click(find("Image67"));
    EXPECT_FALSE(find("scheduleballgamespnl")->isVisible());
}

// A play-list source event with its game file starts the game: the right half turns to the
// panel, which lists the game, selects the playing item and counts it down; "STOP" ends the
// The Games view takes the place of the wall's rows, as the logs view does: no row, nor the
// cart display's PLAY, shows beside it, and the list's BACK and FORWARD stay whole below it.
TEST_F(GamePanelOnUnitTest, TheGamesViewCoversTheRowsAndLeavesBackAndForward) {
    closeHelpPanel();
    testsupport::click(find("eventsbtnpnl"));
    ASSERT_TRUE(onGamesView());
    QWidget* games = find("ballgamepnl");
    EXPECT_EQ(games->geometry(), find("rightpnl5")->geometry());
    EXPECT_EQ(find("gamepnl")->geometry(), games->rect());
    for (const char* name : {"pnlBackJingles", "pnlForwardJingles", "pnlJinglesInd"})
        EXPECT_TRUE(testsupport::reachable(find(name))) << name;
    for (const char* name : {"pnl1List", "pnl30List", "pnlPlayDirectory"})
        EXPECT_FALSE(testsupport::reachable(find(name))) << name << " shows beside the games";
    saveScreen("games-view-over-the-rows");
}
// game and turns the right half back to the directory; "GAME" on an empty list refuses.
TEST_F(GamePanelTest, AGameFromThePlayListBringsThePanelForward) {
    std::filesystem::create_directories(s.dataRoot() / "SpecialEvents");
    const std::vector<std::string> game = {
        automation::GameList::cartLine("G1", "Game spot", "00:03.0"), "BREAK", "END GAME"};
    ASSERT_TRUE(
        platform::writeTextLines(s.dataRoot() / "SpecialEvents" / "SOURCE05-03-14-26-19", game));
    s.appendRow4("SOURCE05", "Ball game");
    s.appendCart("M100");
    ASSERT_FALSE(onGamesView());
    s.startAutomation();
    s.advance(1000);
    ASSERT_TRUE(games().ballGameOn());
    EXPECT_TRUE(onGamesView());
    EXPECT_TRUE(find("gamepnl")->isVisibleTo(window.get()));
    EXPECT_EQ(shownList(), game);
    EXPECT_EQ(find<QListWidget>("playlistbox1")->currentRow(), 0);
    const QString left = find<QLabel>("gametimelbl")->text();
    EXPECT_TRUE(left.startsWith("00:0")) << left.toStdString();
    EXPECT_NE(left, "00:00.0") << "G1 plays";
    saveScreen("GamePanel-playing");

    press("GameStopbtn");
    EXPECT_FALSE(games().ballGameOn());
    EXPECT_EQ(s.program->audioEngine->mixer().masterVolume(), 16384);

    // While the panel is still forward (a station without the unit has no Games button to
    // bring it back): the list cleared, "GAME" refuses.
    s.dialogs.answers = {true};
    rightClick("GameDeletebtn");
    press("specialeventbtn");
    ASSERT_FALSE(s.dialogs.texts().empty());
    EXPECT_EQ(s.dialogs.texts().back(), BallGames::kEmptyList);
    EXPECT_FALSE(games().ballGameOn());

    press("gameclosebtn");
    EXPECT_FALSE(onGamesView());
    EXPECT_EQ(s.program->cartWall->rightPanelView(), playback::RightView::Directory);
}

} // namespace
