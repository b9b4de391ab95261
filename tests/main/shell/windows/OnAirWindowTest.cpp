// The main window's on-air screen on the station scenario (simulated clock, file output, and
// the interface unit where a test needs it): the operator clicks its controls by object name,
// and the test checks the screen's state, the players, the logs and the serial line, and saves
// the screens a person looks at.

#include "common/TimeText.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace kestrane;
using playback::Indicator;
using playback::OnAirScreen;
using playback::PlayCaption;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// The station scenario with the main window and its windows hung on it, laid out for a
// 1024 x 768 screen as the window's creation lays it out.
class AirWindow : public testsupport::WindowsOnScenario {
public:
    explicit AirWindow(StationScenario::Options o = {}) : WindowsOnScenario(std::move(o)) {
        hangWindows();
    }

    void carts(const std::vector<CartSpec>& list) {
        for (const auto& c : list)
            s.addCart(c);
        s.scanLibrary();
        showAtScreenSizeAgain();
        s.playList.setSchedulemark(-2);
        screen().LoadStack();
    }
    // The program maximises its window on the main clock's first tick, which on the test
    // platform's smaller screen cuts it: it is shown at its laid-out screen size again.
    void showAtScreenSizeAgain() {
        QCoreApplication::processEvents();
        testsupport::showAtScreenSize(*window);
        QCoreApplication::processEvents();
    }
    OnAirScreen& screen() { return *s.program->onAir; }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    std::string tone(const char* name) const {
        return find(name)->property("tone").toString().toStdString();
    }
    static std::string toneOf(shell::ColourValue c) {
        return shell::MainLook::toneName(c).toStdString();
    }
    // A left click, as the operator's mouse gives it.
    static void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
        testsupport::click(control, button);
    }
    void click(const char* name) { click(find(name)); }
    template <typename F> bool runUntil(F done, int limitMs) {
        for (int waited = 0; waited < limitMs && !done(); waited += 10)
            s.advance(10);
        return done();
    }
    void saveScreen(const char* name) {
        // The manual's help panel a new station opens with is closed first.
        if (find("pnlHelp")->isVisibleTo(window.get()))
            click("lblHelp");
        testsupport::saveWindowOnScreen(*window, window->screenSize(), name);
    }
};

class OnAirWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

std::vector<CartSpec> demoCarts() {
    std::vector<CartSpec> out;
    const char* titles[] = {"Morning Light", "Blue River", "Station Jingle", "Traffic Sponsor",
                            "Late Train",    "Harbour",    "Weather Bed",    "Night Drive"};
    for (int k = 0; k < 8; ++k) {
        CartSpec c(std::to_string(1001 + k), 20.0 + 5 * k);
        c.title = titles[k];
        c.frequency = 330.0 + 55 * k;
        if (k == 2 || k == 3)
            c.type = k == 2 ? "O" : "S";
        if (k % 2 == 0)
            c.intro = "05.0";
        out.push_back(c);
    }
    return out;
}

} // namespace

// The play list in automation: the deck lines show what plays and what is cued, the slots their
// start times; UP and DOWN page through it and the number panels follow.
TEST_F(OnAirWindowTest, ThePlayListInAutomation) {
    AirWindow w;
    w.carts(demoCarts());
    for (int k = 0; k < 8; ++k)
        w.s.appendCart(std::to_string(1001 + k));
    w.s.appendNote("Read the weather at the quarter hour");
    // The list beside shows the library, as the search leaves it.
    for (int r = 1; r <= 8; ++r)
        w.screen().setRow(r, &w.s.directory[w.s.dirOf(std::to_string(1000 + r))]);
    w.s.startAutomation();
    w.s.advance(6500);

    // Play 1 plays 1001 with its count-down; Play 2 has 1002 cued.
    EXPECT_EQ(w.text("pnlPlay1"), "STOP");
    EXPECT_EQ(w.text("lblCart1"), "1001");
    EXPECT_EQ(w.tone("pnlPlay1"), w.toneOf(w.s.setupOptions.player1Color));
    EXPECT_EQ(w.text("pnlPlay2"), "PLAY   2");
    EXPECT_EQ(w.text("lblCart2"), "1002");
    EXPECT_TRUE(w.find("pnlLEDTime1")->isVisibleTo(w.window.get()));
    // The slots with their start times, numbered from 1.
    EXPECT_EQ(w.text("pnlListNumber4"), "1");
    EXPECT_EQ(w.text("lblCart4"), "1003");
    EXPECT_EQ(w.text("pnlPlay4").toStdString(), w.s.playList.ScheduleAutoTime(1));
    EXPECT_EQ(w.text("pnlAutomation"), "STOP AUTOMATION");
    w.saveScreen("TfrmKestrane-play-list-automation");

    // DOWN pages by the step chosen, UP back to the decks.
    w.click("pnl5Shift");
    EXPECT_EQ(w.screen().pageStep(), 5);
    QWidget* down = w.find("pnlForward");
    AirWindow::click(down);
    EXPECT_EQ(w.s.playList.Schedulemark(), 3);
    EXPECT_EQ(w.text("pnlListNumber1"), "3");
    w.click("pnl1");
    EXPECT_EQ(w.s.playList.Schedulemark(), -2);
    EXPECT_EQ(w.text("pnlListNumber4"), "1");
}

// While either deck plays alone, the schedule clock's next-event read-out counts down to the
// start of the event cued in the other deck, and the cued deck's line shows that start under its
// PLAY panel (Play 2 alone as much as Play 1 alone).
TEST_F(OnAirWindowTest, TheNextEventAndTheCuedStartWhileEitherDeckPlaysAlone) {
    AirWindow w;
    w.carts({CartSpec("1001", 10.0), CartSpec("1002", 10.0), CartSpec("1003", 10.0),
             CartSpec("1004", 10.0)});
    for (const char* c : {"1001", "1002", "1003", "1004"})
        w.s.appendCart(c);
    const std::int32_t t0 = w.s.tenthsNow();
    w.s.startAutomation();
    w.s.advance(3000);
    // Play 1 alone: Play 2's 1002 starts 10 s after the start.
    EXPECT_EQ(w.text("nexttimelbl"), "Next event...");
    EXPECT_EQ(w.text("newtimelbl"), "00:07");
    auto* p2start = w.find<QLabel>("lblP2start");
    EXPECT_TRUE(p2start->isVisibleTo(w.window.get()));
    EXPECT_EQ(p2start->text().toStdString(), common::TenthsToRunTime(t0 + 100));
    EXPECT_TRUE(w.find("pnlPlay2")->geometry().contains(p2start->geometry().center()))
        << "on the cued deck's line";

    // Play 2 alone (1002 from 9.9 s, where the file of 1001 ends: its 100 ms end cut): Play 1's
    // 1003 starts 10 s later.
    w.s.advance(10000);
    ASSERT_TRUE(w.s.engine->playerTimerRunning(2));
    ASSERT_FALSE(w.s.engine->playerTimerRunning(1));
    EXPECT_EQ(w.text("nexttimelbl"), "Next event...");
    EXPECT_EQ(w.text("newtimelbl"), "00:06");
    auto* p1start = w.find<QLabel>("lblP1start");
    EXPECT_TRUE(p1start->isVisibleTo(w.window.get()));
    EXPECT_EQ(p1start->text().toStdString(), common::TenthsToRunTime(t0 + 199));
    EXPECT_TRUE(w.find("pnlPlay1")->geometry().contains(p1start->geometry().center()));
    EXPECT_FALSE(p2start->isVisibleTo(w.window.get())) << "Play 2 plays: nothing cued there";
    w.s.advance(3000);
    EXPECT_EQ(w.text("newtimelbl"), "00:03");
    w.saveScreen("TfrmKestrane-deck-2-alone");
}

// A timed event waits on its deck line for its time with no player running: that line's PLAY
// is usable while it waits, and a click on it starts the event now.
TEST_F(OnAirWindowTest, APlayOnAWaitingTimedEventStartsItNow) {
    AirWindow w;
    w.carts({CartSpec("1001", 10.0), CartSpec("1002", 10.0)});
    w.s.appendCart("1002");
    const std::int32_t due = w.s.tenthsNow() + 600;
    w.s.setTimed(1, due);
    w.s.startAutomation();
    w.s.advance(1000);
    ASSERT_EQ(w.s.engine->LoadSchedule(1), w.s.dirOf("1002"));
    ASSERT_FALSE(w.s.engine->playerTimerRunning(1));
    auto* play = w.find("pnlPlay1");
    EXPECT_EQ(w.text("pnlPlay1"), "PLAY   1");
    ASSERT_TRUE(play->isEnabled());
    EXPECT_FALSE(w.find("pnlPlay2")->isEnabled()) << "nothing waits on Play 2";
    click(play);
    w.s.advance(500);
    const auto played = w.s.log->withMessage("Cart number: 1002 played in play list");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_LT(w.s.tenthsNow(), due) << "started before its time";
    EXPECT_TRUE(w.s.engine->playerTimerRunning(1));
}

// A timed event waits on Play 1 while Play 2 holds nothing (the list was empty when it took);
// random play fills the list meanwhile. Whether the event starts at its time or earlier by a
// PLAY on its line, it then plays on its deck line ("STOP", its time counting down, no start
// time), Play 2 takes the next event at once and shows when it starts, and the list goes on:
// each cart after it follows where the one before ends, with no silence on the air, and every
// cart logged as played is heard.
TEST_F(OnAirWindowTest, ATimedEventStartedEarlyOrAtItsTimeHandsOverToTheNextEvent) {
    struct Seen {
        std::vector<std::string> captions, carts;
        bool p1StartShown = true;
        std::string p2Start;
    };
    Seen seen[2];
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "PLAY on its line 70 s before its time" : "at its time");
        AirWindow w;
        const double frequency[] = {440.0, 550.0, 660.0};
        w.carts({CartSpec("1001", 20.0).withFrequency(frequency[0]),
                 CartSpec("1002", 20.0).withFrequency(frequency[1]),
                 CartSpec("1003", 20.0).withFrequency(frequency[2])});
        w.s.appendCart("1002");
        const std::int32_t due = w.s.tenthsNow() + 750;
        w.s.setTimed(1, due);
        w.s.program->randomPlayer->applySettings({"MMM"});
        w.s.startAutomation();
        w.s.advance(2000);
        w.s.program->randomPlayer->setOn(true);
        w.s.advance(3000);
        ASSERT_EQ(w.s.engine->cuedDir(1), w.s.dirOf("1002"));
        ASSERT_EQ(w.s.engine->cuedDir(2), 0);
        ASSERT_EQ(w.s.playList.Schedulenumber(), 2) << "random play filled the list";

        const auto played = [&](const std::string& cart) {
            return w.s.log->withMessage("Cart number: " + cart + " played in play list");
        };
        if (early)
            w.click("pnlPlay1");
        ASSERT_TRUE(w.runUntil([&] { return !played("1002").empty(); }, 80000));
        const std::int64_t t0 = played("1002").front().atMs;
        if (early)
            EXPECT_LT(w.s.tenthsNow(), due - 600);
        else
            EXPECT_GE(w.s.tenthsNow(), due);
        const std::int32_t startedAt = w.s.tenthsNow();
        w.s.advance(1000);

        // Play 1 plays it; Play 2 holds the next event, to start where 1002 ends.
        EXPECT_EQ(w.s.engine->playingDir(1), w.s.dirOf("1002"));
        EXPECT_TRUE(w.s.engine->playerTimerRunning(1));
        EXPECT_NE(w.s.engine->cuedDir(2), 0);
        Seen& now = seen[early ? 1 : 0];
        for (int k = 1; k <= 3; ++k) {
            now.captions.push_back(w.text(("pnlPlay" + std::to_string(k)).c_str()).toStdString());
            now.carts.push_back(w.screen().line(k).cart);
        }
        now.p1StartShown = w.find("lblP1start")->isVisibleTo(w.window.get());
        now.p2Start = w.text("lblP2start").toStdString();
        EXPECT_EQ(now.captions[0], "STOP");
        EXPECT_EQ(now.captions[1], "PLAY   2");
        EXPECT_FALSE(now.p1StartShown) << "no start time on a deck that plays";
        EXPECT_TRUE(w.find("lblP2start")->isVisibleTo(w.window.get()));
        // 1002's file ends 100 ms before its run time (the PC-only set-up's end cut).
        EXPECT_NEAR(common::RunTimeToTenths(now.p2Start) - startedAt, 199, 1);
        EXPECT_EQ(w.screen().line(1).ledPlayer, 1) << "its time counts down on its line";
        if (early)
            w.saveScreen("TfrmKestrane-timed-cart-started-early");

        // Two more carts follow, each where the one before ends.
        w.s.advance(62000);
        std::vector<std::pair<std::string, double>> order; // cart, seconds after 1002
        for (const auto& e : w.s.log->entries)
            if (e.message.ends_with(" played in play list") && e.atMs >= t0)
                order.emplace_back(e.code, static_cast<double>(e.atMs - t0) / 1000.0);
        ASSERT_GE(order.size(), 3u);
        EXPECT_TRUE(w.s.log->withCode("EndEarly").empty()) << "a cart ran out of audio";
        const auto wav = testsupport::readWav(w.s.programFile);
        ASSERT_TRUE(wav.ok);
        // The output started with the start of automation, 5 s before the first cart.
        const double first = static_cast<double>(wav.firstAbove(0.01)) / wav.sampleRate;
        EXPECT_NEAR(first, early ? 5.0 : 75.0, 0.2);
        EXPECT_TRUE(wav.quietSpans(first, first + 59.0, 0.1).empty()) << "silence on the air";
        for (std::size_t k = 0; k < 3; ++k) {
            const double at = first + 19.9 * static_cast<double>(k);
            const auto& [cart, after] = order[k];
            EXPECT_NEAR(after, 19.9 * static_cast<double>(k), 0.15) << cart;
            EXPECT_NEAR(wav.toneFrequency(at + 3.0, at + 10.0), frequency[std::stoi(cart) - 1001],
                        2.0)
                << cart << " on the air";
        }
    }
    // An early start leaves the deck lines as the start at its time does.
    EXPECT_EQ(seen[1].captions, seen[0].captions);
    EXPECT_EQ(seen[1].carts, seen[0].carts);
}

// Automation off, a line waiting for the operator carries the "P 1,2,3" markers on its PLAY
// panel in the players' colours; a click there still reaches PLAY; the option "P 1,2,3" takes
// them away, and a running automation shows none.
TEST_F(OnAirWindowTest, TheP123MarkersShowOnTheWaitingLines) {
    AirWindow w;
    w.carts({CartSpec("1001", 10.0), CartSpec("1002", 10.0)});
    w.s.appendCart("1001");
    w.s.appendCart("1002");
    w.screen().LoadStack();
    QWidget* strip = w.find("pnlPlay4White");
    ASSERT_TRUE(strip->isVisibleTo(w.window.get()));
    EXPECT_TRUE(w.find("pnlPlay4WhiteTop")->isVisibleTo(w.window.get()));
    EXPECT_EQ(w.text("lblPlayOne4"), "1");
    EXPECT_EQ(w.text("lblPlayTwo4"), "2");
    EXPECT_EQ(w.text("lblPlayThree4"), "3");
    EXPECT_EQ(w.tone("shpPlayTwo4"), w.toneOf(w.s.setupOptions.player2Color));
    EXPECT_EQ(testsupport::widgetHitAt(w.find("lblPlayTwo4")), w.find("pnlPlay4"));
    EXPECT_FALSE(w.find("pnlPlay1White")->isVisibleTo(w.window.get())) << "a deck line";
    w.saveScreen("TfrmKestrane-p123-markers");

    w.click("pnlStackButton");
    auto* option = w.find<QCheckBox>("chkP123");
    ASSERT_TRUE(testsupport::reachable(option));
    for (int round = 0; round < 2; ++round) {
        click(option);
        EXPECT_EQ(w.screen().settings.playMarkers, option->isChecked());
        EXPECT_EQ(strip->isVisibleTo(w.window.get()), option->isChecked());
    }
    if (!option->isChecked())
        click(option);
    w.click("pnlStackButton");

    w.s.startAutomation();
    w.s.advance(1000);
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(
            w.find(("pnlPlay" + std::to_string(k) + "White").c_str())->isVisibleTo(w.window.get()))
            << k;
}

// Cart machines: the mode from the menu, a row's cart put on a line, the line started by hand,
// a cue button chosen and a directory cart previewed on the cue output.
TEST_F(OnAirWindowTest, CartMachinesWithAPreview) {
    AirWindow w;
    w.carts(demoCarts());
    for (int r = 1; r <= 8; ++r)
        w.screen().setRow(r, &w.s.directory[w.s.dirOf(std::to_string(1000 + r))]);
    // The manual's help panel a new station opens with lies over the rows: its heading closes
    // it.
    ASSERT_TRUE(w.find("pnlHelp")->isVisibleTo(w.window.get()));
    w.click("lblHelp");
    w.click("Label297");
    w.click("cartmachinepnlbtn");
    EXPECT_FALSE(w.screen().playListMode());
    EXPECT_EQ(w.text("pnlPlay4"), "LIST");

    // Line 4 selected, row 2 clicked: the cart goes on the line; its PLAY starts it in Play 1.
    w.click("lblTitle4");
    EXPECT_EQ(w.tone("pnlPlay4Info"), w.toneOf(shell::kMaroon));
    w.click("Label63"); // the title of row 3
    EXPECT_EQ(w.text("lblCart4"), "1003");
    w.click("pnlPlay4");
    EXPECT_EQ(w.text("pnlPlay4"), "STOP");
    EXPECT_EQ(w.screen().indicator(1), Indicator::Running);
    EXPECT_TRUE(w.s.log->withMessage("The cart number: 1003 began play").size() == 1u);
    // PAUSE armed (grey), the line clicked: paused, its caption "PAUSED", Play 1's indicator
    // grey; clicked again it plays on.
    w.s.advance(1500);
    w.click("pnlPause");
    EXPECT_EQ(w.tone("pnlPause"), w.toneOf(0x808080));
    w.click("pnlPlay4");
    EXPECT_EQ(w.text("pnlPlay4"), "PAUSED");
    EXPECT_EQ(w.screen().indicator(1), Indicator::Paused);
    EXPECT_EQ(w.tone("pnlPause"), w.toneOf(shell::kWhite));
    w.s.advance(1000);
    w.click("pnlPlay4");
    EXPECT_EQ(w.text("pnlPlay4"), "STOP");
    EXPECT_EQ(w.screen().indicator(1), Indicator::Running);
    EXPECT_EQ(w.s.log->withMessage("The cart number: 1003 began play").size(), 1u);
    // A row starts in the next free player.
    w.click("pnl6List");
    EXPECT_EQ(w.screen().row(6).player, 2);
    EXPECT_EQ(w.tone("pnl6List"), w.toneOf(w.s.setupOptions.player2Color));

    // "<CUE" chosen, the cart display's PLAY previews its cart on the cue output.
    w.screen().showCartDisplay(w.s.dirOf("1007"));
    w.click("pnlPreview");
    EXPECT_EQ(w.tone("pnlPreview"), w.toneOf(w.s.setupOptions.player3Color));
    w.click("pnlPlayDirectory");
    EXPECT_EQ(w.screen().indicator(3), Indicator::Running);
    EXPECT_EQ(w.text("pnlPlayDirectory"), "STOP");
    w.s.advance(1200);
    EXPECT_EQ(w.text("pnlPreview").left(4), "00:0");
    w.saveScreen("TfrmKestrane-cart-machines-preview");
    // The preview ends by itself after five seconds.
    ASSERT_TRUE(w.runUntil([&] { return w.screen().indicator(3) == Indicator::Free; }, 5000));
    EXPECT_EQ(w.text("pnlPreview"), "<CUE");
    EXPECT_EQ(w.text("pnlPlayDirectory"), "PLAY");
}

// CUT and CLEAR from the tools: the logs name the cart; PASTE puts a cut event back.
TEST_F(OnAirWindowTest, CutPasteAndClearFromTheTools) {
    AirWindow w;
    w.carts(demoCarts());
    for (const char* c : {"1001", "1002", "1003"})
        w.s.appendCart(c);
    w.screen().LoadStack();
    w.click("lblCart5"); // slot 2
    w.click("pnlCut");
    EXPECT_EQ(w.text("pnlCut"), "PASTE");
    EXPECT_EQ(w.s.log->withCode("CUTEVENT").back().message, "Cut 1002 from air");
    w.click("lblCart4"); // slot 1: pasted before it
    EXPECT_EQ(w.text("pnlCut"), "CUT");
    // The list grew at the view's end: the view followed it down one line.
    EXPECT_EQ(w.text("pnlListNumber3"), "1");
    EXPECT_EQ(w.text("lblCart3"), "1002");
    EXPECT_EQ(w.text("lblCart5"), "1003");
    w.click("lblCart5");
    w.click("pnlClear");
    EXPECT_EQ(w.s.log->withCode("CLREVENT").back().message, "Cleared 1003 from air");
    EXPECT_EQ(w.s.playList.Schedulenumber(), 2);
    EXPECT_EQ(w.text("pnl500"), "BOTTOM\n2");
}

// A click on the cart display selects it, and it shows so in its selection colour; the next
// click on a play-list line puts the display's cart in there, and the display is white again.
TEST_F(OnAirWindowTest, TheCartDisplayShowsItsSelectionUntilALineTakesItsCart) {
    AirWindow w;
    w.carts(demoCarts());
    for (const char* c : {"1001", "1002", "1003"})
        w.s.appendCart(c);
    w.screen().LoadStack();
    if (w.find("pnlHelp")->isVisibleTo(w.window.get()))
        w.click("lblHelp"); // the manual's panel a new station opens with lies over the display
    const std::string white = AirWindow::toneOf(shell::kWhite);
    EXPECT_EQ(w.tone("pnlDirectory"), white);
    const QString cart = w.text("lblCartDirectory");
    ASSERT_FALSE(cart.isEmpty());
    w.click("lblTitleDirectory");
    ASSERT_TRUE(w.screen().cartDisplaySelected());
    EXPECT_NE(w.tone("pnlDirectory"), white) << "the armed insert shows";
    w.saveScreen("cart-display-selected");
    w.click("lblCart5"); // slot 2
    EXPECT_FALSE(w.screen().cartDisplaySelected());
    EXPECT_EQ(w.tone("pnlDirectory"), white);
    EXPECT_EQ(w.s.playList.Schedulenumber(), 4);
    // A second click on the display takes its selection back.
    w.click("lblTitleDirectory");
    w.click("lblTitleDirectory");
    EXPECT_FALSE(w.screen().cartDisplaySelected());
    EXPECT_EQ(w.tone("pnlDirectory"), white);
}

// The editor saves a new, longer file for the cart cued in Play 2 and announces it with an
// update command: Play 2's line shows the new title and length at once, the start times of the
// slots below it follow the new length, and the cart display shows the new title.
TEST_F(OnAirWindowTest, ACuedCartsNewFileShowsOnItsLineAndMovesTheStartTimesAtOnce) {
    AirWindow w;
    std::filesystem::path oldFile;
    {
        std::vector<CartSpec> carts = {CartSpec("S301", 10.0), CartSpec("S302", 10.0),
                                       CartSpec("S303", 10.0), CartSpec("S304", 10.0)};
        for (const auto& c : carts) {
            const auto path = w.s.addCart(c);
            if (c.cart == "S302")
                oldFile = path;
        }
        w.s.scanLibrary();
        w.showAtScreenSizeAgain();
    }
    for (const char* c : {"S301", "S302", "S303", "S304"})
        w.s.appendCart(c);
    w.s.startAutomation();
    ASSERT_TRUE(w.runUntil([&] { return w.s.engine->LoadSchedule(2) == w.s.dirOf("S302"); }, 2000));
    w.s.advance(1000);
    w.screen().showCartDisplay(w.s.dirOf("S302"));
    ASSERT_EQ(w.text("lblCart2"), "S302");
    ASSERT_EQ(w.text("lblTime2"), "00:10.0");
    ASSERT_EQ(w.text("lblTitleDirectory"), "Title S302");
    const std::int32_t cuedStart = common::RunTimeToTenths(w.text("lblP2start").toStdString());
    ASSERT_GT(cuedStart, 0);
    EXPECT_EQ(w.text("pnlPlay4").toStdString(), common::TenthsToRunTime(cuedStart + 100));

    CartSpec after("S302", 23.0);
    after.title = "New take S302";
    const auto newFile = w.s.addCart(after);
    std::filesystem::remove(oldFile);
    testsupport::TempDataRoot::writeFile(
        w.s.dataRoot() / "UpdateCommands" / ("REN-" + newFile.filename().string()), "");
    w.s.program->updateCommands->CheckLibraryUpdateCommands();

    EXPECT_EQ(w.text("lblCart2"), "S302");
    EXPECT_EQ(w.text("lblTitle2"), "New take S302");
    EXPECT_EQ(w.text("lblTime2"), "00:23.0");
    // The times are computed again from this moment: Play 2's start stays within a tenth.
    const std::int32_t cuedNow = common::RunTimeToTenths(w.text("lblP2start").toStdString());
    EXPECT_NEAR(cuedNow, cuedStart, 1);
    EXPECT_EQ(w.text("lblCart4"), "S303");
    EXPECT_EQ(w.text("pnlPlay4").toStdString(), common::TenthsToRunTime(cuedNow + 230))
        << "slot 1 starts when the new file ends";
    EXPECT_EQ(w.text("pnlPlay5").toStdString(), common::TenthsToRunTime(cuedNow + 330));
    EXPECT_EQ(w.text("lblTitleDirectory"), "New take S302");
    w.saveScreen("TfrmKestrane-cued-cart-replaced");
}

// The fade from the bottom strip's button, the slide faders' knobs, and the remote mute's panel
// with its click to un-mute.
TEST_F(OnAirWindowTest, FadeFadersAndTheMutePanel) {
    StationScenario::Options o;
    o.unit = true;
    AirWindow w(o);
    w.carts(demoCarts());
    ASSERT_TRUE(w.runUntil([&] { return w.s.link->corvexPresent(); }, 10000));
    for (const char* c : {"1001", "1002", "1003"})
        w.s.appendCart(c);
    w.s.startAutomation();
    w.s.advance(2000);
    w.click("Panel188");
    EXPECT_TRUE(w.find("Panel173")->isVisibleTo(w.window.get()));
    EXPECT_EQ(w.text("fadetimelbl"), "Fading: 5 secs");
    w.s.advance(500);
    EXPECT_EQ(w.text("fadetimelbl"), "Fading: 4 secs");
    ASSERT_TRUE(w.runUntil([&] { return !w.find("Panel173")->isVisibleTo(w.window.get()); }, 4000));
    // The faded cart's file ends before its run time on purpose: no early end is logged, and the
    // next cart takes the air.
    w.s.advance(1000);
    EXPECT_TRUE(w.s.log->withCode("EndEarly").empty());
    EXPECT_EQ(w.s.log->withMessage("Cart number: 1002 played in play list").size(), 1u);

    // Deck 2's knob dragged down the slot: its file volume follows.
    w.click("Panel193");
    QWidget* faders = w.find("faderpnl");
    EXPECT_TRUE(faders->isVisibleTo(w.window.get()));
    QWidget* knob = w.find("faderbtn2");
    QWidget* slot = w.find("fadepospnl");
    const QPoint grab(4, 4);
    ASSERT_TRUE(testsupport::whyUnreachable(knob, grab).empty())
        << testsupport::whyUnreachable(knob, grab);
    const int travel = slot->height() - knob->height();
    ASSERT_TRUE(testsupport::dragThrough(knob, grab, grab + QPoint(0, travel / 2)));
    const int volume = w.s.program->playerDecks->volume(2);
    EXPECT_LT(volume, 32000);
    EXPECT_GT(volume, 320);
    EXPECT_GT(knob->y(), slot->y() + 1);
    w.saveScreen("TfrmKestrane-slide-faders");
    w.click("faderclosebtn");

    // The mute closure shows the mute panel; its click un-mutes.
    w.s.unit->send("CL=720");
    w.s.advance(300);
    EXPECT_TRUE(w.find("muteplaylistpnl")->isVisibleTo(w.window.get()));
    EXPECT_EQ(w.s.program->playerDecks->masterVolume(), 0);
    w.click("Label615");
    EXPECT_FALSE(w.find("muteplaylistpnl")->isVisibleTo(w.window.get()));
    EXPECT_EQ(w.s.program->playerDecks->masterVolume(), 16384);
}
