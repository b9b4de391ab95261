// The directory's new-event panel on the station scenario: the operator opens it from the
// directory menu, composes an event in its boxes and puts it into the on-air play list with
// "Load Event to Play List" or a double click in its audio list; the automation then carries the
// event out or skips it. Every control is reached through the main window's hit-testing.

#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Text.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace neweventpaneltest {

using namespace kestrane;
using playback::OnAirScreen;
using testsupport::CartSpec;
using testsupport::click;

namespace {

class Air : public testsupport::WindowsOnScenario {
public:
    explicit Air(testsupport::StationScenario::Options options = {},
                 QSize screen = QSize(1024, 768))
        : WindowsOnScenario(std::move(options)) {
        hangWindows(screen);
        for (const char* cart : {"1001", "1002", "1003"})
            s.addCart(CartSpec(cart, 20.0));
        s.scanLibrary();
        showAgain();
        s.playList.setSchedulemark(-2);
        onAir().LoadStack();
    }
    void showAgain() {
        QCoreApplication::processEvents();
        testsupport::showAtScreenSize(*window);
        QCoreApplication::processEvents();
    }
    OnAirScreen& onAir() { return *s.program->onAir; }
    QWidget* panel() { return find("neweventpnl"); }
    // DIRECTORY (which puts the manual's panel a new station opens with away), then the
    // directory's sort bar opens its menu; NEW EVENT there opens the panel.
    void openPanel() {
        click(find("D1PNLBTN"));
        click(find("pnlJinglesInd"));
        ASSERT_TRUE(testsupport::reachable(find("neweventbtn")))
            << testsupport::whyUnreachable(find("neweventbtn"), {});
        click(find("neweventbtn"));
        ASSERT_TRUE(testsupport::reachable(panel()))
            << testsupport::whyUnreachable(panel(), panel()->rect().center());
        EXPECT_FALSE(find("rightmenupnl")->isVisible());
    }
    void chooseKind(const std::string& kind) {
        auto* list = find<QListWidget>("SPECIALLISTBOX");
        const auto items = list->findItems(QString::fromStdString(kind), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << kind;
        testsupport::clickLine(list, list->row(items.front()));
    }
    void type(const char* box, const std::string& text) {
        testsupport::typeInto(find<QLineEdit>(box), QString::fromStdString(text));
    }
    // The view line that shows slot `n`.
    int lineOfSlot(int n) {
        for (int k = 1; k <= OnAirScreen::kLines; ++k)
            if (onAir().line(k).numberShown && onAir().line(k).number == n)
                return k;
        ADD_FAILURE() << "no line shows slot " << n;
        return 1;
    }
    void clickLineOfSlot(int n) {
        click(find(("pnlPlay" + std::to_string(lineOfSlot(n)) + "Info").c_str()));
    }
    std::vector<std::string> slotCarts() {
        std::vector<std::string> out;
        for (int n = 1; n <= s.playList.Schedulenumber(); ++n) {
            const auto* e = s.playList.entryOf(s.playList.Schedule(n).DirNumber);
            out.push_back(e ? platform::trim(e->Cart.str()) : "?");
        }
        return out;
    }
    bool played(const std::string& cart) const {
        return !s.log->withMessage("Cart number: " + cart + " played in play list").empty();
    }
    bool runUntilPlayed(const std::string& cart, int limitMs) {
        for (int t = 0; t < limitMs && !played(cart); t += 20)
            s.advance(20);
        return played(cart);
    }
    const library::DirectoryInfo* entryOfSlot(int n) {
        return s.playList.entryOf(s.playList.Schedule(n).DirNumber);
    }
};

class NewEventPanelTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

} // namespace

// The panel opens from the directory menu over the rows, and closes by its X or by Escape,
// leaving the directory's rows and the view bar reachable again.
TEST_F(NewEventPanelTest, OpensFromTheDirectoryMenuAndClosesByItsXOrEscape) {
    Air w;
    w.openPanel();
    for (const char* name : {"SPECIALLISTBOX", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9",
                             "Label464", "closeeventpnlbtn", "existingsongslistbox", "searchbox"})
        EXPECT_TRUE(testsupport::reachable(w.find(name))) << name;
    // "Special List Events" is offered on a PC without the interface unit too.
    ASSERT_TRUE(w.s.program->modes->values().modePCOnly);
    EXPECT_TRUE(testsupport::reachable(w.find("Label386")));
    // Its kinds are the nine composed by hand; a library cart comes from its audio list.
    auto* kinds = w.find<QListWidget>("SPECIALLISTBOX");
    std::vector<std::string> listed;
    for (int i = 0; i < kinds->count(); ++i)
        listed.push_back(kinds->item(i)->text().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Audio Event (not produced)", "Source Switcher Event",
                          "Serial Command Event", "Start Satellite Mode", "Stop Satellite Mode",
                          "Floating Break", "Manual Break", "Timed Break", "Note"}));
    // Its first line sets the boxes up for a cart not yet produced, which the event keeps as
    // its kind, and stays marked.
    w.chooseKind("Audio Event (not produced)");
    EXPECT_EQ(w.s.program->newEventPanel->boxes().kind(), "Audio Event (not yet produced)");
    EXPECT_FALSE(w.find<QLineEdit>("b1")->isReadOnly()) << "the cart number is typed";
    EXPECT_EQ(kinds->currentRow(), 0);
    testsupport::hoverThrough(kinds->viewport());
    w.s.advance(300);
    EXPECT_TRUE(w.window->windowTitle().endsWith("Help: click to select an Event"))
        << w.window->windowTitle().toStdString();
    w.chooseKind("Note");
    testsupport::saveWindowOnScreen(*w.window, {1024, 768}, "TfrmKestrane-new-event-panel");

    click(w.find("closeeventpnlbtn"));
    EXPECT_FALSE(w.panel()->isVisible());
    EXPECT_FALSE(w.s.program->newEventPanel->shown());
    EXPECT_TRUE(testsupport::reachable(w.find("D2PNLBTN")));
    w.openPanel();
    testsupport::keyThrough(w.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(w.panel()->isVisible());
    EXPECT_TRUE(testsupport::reachable(w.find("pnlPlayDirectory")));
    // Another screen closes it too.
    w.openPanel();
    testsupport::chooseFromMainMenu(*w.window, "schedpnlbtn");
    EXPECT_FALSE(w.s.program->newEventPanel->shown());
}

// A note typed in the panel goes in at the selected line, as an event that is no library cart:
// the line shows "NOTE" and its text; without a selected line the operator is told. In
// automation the note is not played: it is cleared from slot 1 and the next cart plays.
TEST_F(NewEventPanelTest, ATypedNoteGoesInAtTheSelectedLineAndIsSkippedOnAir) {
    Air w;
    w.s.appendCart("1001");
    w.s.appendCart("1002");
    w.onAir().LoadStack();
    w.openPanel();
    w.chooseKind("Note");
    EXPECT_EQ(w.find<QLineEdit>("b1")->text(), "NOTE");
    EXPECT_TRUE(w.find<QLineEdit>("b1")->isReadOnly());
    EXPECT_FALSE(w.find<QLineEdit>("b2")->isReadOnly());
    w.type("b2", "Read the weather now");

    click(w.find("Label464"));
    EXPECT_TRUE(w.s.dialogs.sawText(OnAirScreen::kNoLineMessage));
    EXPECT_EQ(w.slotCarts(), (std::vector<std::string>{"1001", "1002"}));

    w.clickLineOfSlot(2);
    click(w.find("Label464"));
    ASSERT_EQ(w.slotCarts(), (std::vector<std::string>{"1001", "NOTE", "1002"}));
    EXPECT_EQ(platform::trim(w.entryOfSlot(2)->Title.str()), "Read the weather now");
    EXPECT_EQ(w.s.playList.Schedule(2).Timd, 0);
    const int line = w.lineOfSlot(2);
    EXPECT_EQ(w.find<QLabel>(("lblCart" + std::to_string(line)).c_str())->text(), "NOTE");
    EXPECT_EQ(w.find<QLabel>(("lblTitle" + std::to_string(line)).c_str())->text(),
              "Read the weather now");
    EXPECT_EQ(w.onAir().Selectedplay(), 0);

    w.s.startAutomation();
    ASSERT_TRUE(w.runUntilPlayed("1002", 40000));
    EXPECT_TRUE(w.s.log->withMessage("Cart number: NOTE played in play list").empty());
    EXPECT_FALSE(w.s.log
                     ->withMessage("Cart number: NOTE is not a valid cart and has been cleared "
                                   "from line 1 in the on air play list")
                     .empty());
}

// A switcher source typed with its run time is a special event: the automation carries it out
// for that run time ("played in play list"), then takes the next cart. A timed break takes the
// start typed into the timed-start box.
TEST_F(NewEventPanelTest, TypedSpecialEventsGoInWithTheirRunTimeAndStart) {
    Air w;
    w.s.appendCart("1001");
    w.onAir().LoadStack();
    w.openPanel();
    w.chooseKind("Source Switcher Event");
    EXPECT_EQ(w.find<QLineEdit>("b1")->text(), "SOURCE 1");
    EXPECT_FALSE(w.find<QLineEdit>("b4")->isReadOnly());
    w.type("b4", "00:05.0");
    w.clickLineOfSlot(1);
    click(w.find("Label464"));
    ASSERT_EQ(w.slotCarts(), (std::vector<std::string>{"SOURCE 1", "1001"}));
    EXPECT_TRUE(w.s.playList.isSpecialEntry(w.s.playList.Schedule(1).DirNumber));
    EXPECT_EQ(w.entryOfSlot(1)->Runtime.str(), "00:05.0");

    w.chooseKind("Timed Break");
    EXPECT_EQ(w.find<QLabel>("b8")->text(), "Timed");
    w.type("b9", "12:30:00.0");
    w.clickLineOfSlot(3);
    click(w.find("Label464"));
    ASSERT_EQ(w.slotCarts(), (std::vector<std::string>{"SOURCE 1", "1001", "TBREAK"}));
    EXPECT_EQ(w.s.playList.Schedule(3).Timd, 1);
    EXPECT_EQ(w.s.playList.Schedule(3).TimedTime, 12 * 36000 + 30 * 600);

    w.s.startAutomation();
    ASSERT_TRUE(w.runUntilPlayed("1001", 30000));
    const auto source = w.s.log->withMessage("Cart number: SOURCE 1 played in play list");
    const auto cart = w.s.log->withMessage("Cart number: 1001 played in play list");
    ASSERT_EQ(source.size(), 1u);
    ASSERT_EQ(cart.size(), 1u);
    // The source holds the air for its five seconds (to the player timer's tick).
    EXPECT_NEAR(static_cast<double>(cart[0].atMs - source[0].atMs), 5000.0, 200.0);
}

// A double click in the panel's audio list puts that cart in at the line selected last, and the
// next double click at the line after it; the click before it fills the boxes with the cart.
TEST_F(NewEventPanelTest, DoubleClicksInTheAudioListFillConsecutiveSlots) {
    Air w;
    w.openPanel();
    w.clickLineOfSlot(1);
    auto* list = w.find<QListWidget>("existingsongslistbox");
    const auto lineOf = [&](const char* cart) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().mid(2, 8).trimmed() == cart)
                return row;
        ADD_FAILURE() << cart << " is not listed";
        return 0;
    };
    for (const char* cart : {"1003", "1001", "1002"})
        testsupport::clickLine(list, lineOf(cart), true);
    EXPECT_EQ(w.slotCarts(), (std::vector<std::string>{"1003", "1001", "1002"}));
    // Library carts: their directory entries, no entry of their own.
    EXPECT_EQ(w.s.playList.Schedule(1).DirNumber, w.s.dirOf("1003"));
    EXPECT_EQ(w.find<QLineEdit>("b1")->text().trimmed(), "1002");
    EXPECT_EQ(w.find<QLineEdit>("b4")->text().trimmed(), "00:20.0");
}

// With the interface unit, "Special List Events" brings the ball-game lists' panel in front;
// closing it shows the new-event panel again where it was.
TEST_F(NewEventPanelTest, SpecialListEventsShowsTheGamePanel) {
    Air w(testsupport::withUnit());
    for (int i = 0; i < 1000 && !w.s.link->corvexPresent(); ++i)
        w.s.advance(10);
    ASSERT_TRUE(w.s.link->corvexPresent());
    w.showAgain();
    w.openPanel();
    click(w.find("Label386"));
    ASSERT_TRUE(testsupport::reachable(w.find("playlistbox1")))
        << testsupport::whyUnreachable(w.find("playlistbox1"), {});
    EXPECT_FALSE(testsupport::reachable(w.find("Label464")));
    click(w.find("gameclosebtn"));
    EXPECT_TRUE(testsupport::reachable(w.find("Label464")));
}

} // namespace neweventpaneltest
