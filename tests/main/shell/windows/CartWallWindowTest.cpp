// The main window's right half on the station scenario (simulated clock, file output): the
// operator clicks the view bar, the bank indicator, the sort buttons, the paging buttons and
// the copy rows by object name, and the test checks the cart wall's state, the rows, the
// dialogs, and saves the screens a person looks at.

#include "main/playback/JingleBanks.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

using namespace kestrane;
using playback::JingleBanks;
using playback::RightView;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

class WallWindow : public testsupport::WindowsOnScenario {
public:
    explicit WallWindow(StationScenario::Options options = {})
        : WindowsOnScenario(std::move(options)) {
        hangWindows();
        const char* titles[] = {"Morning Light", "Blue River", "Station Jingle", "Traffic Sponsor",
                                "Late Train",    "Harbour",    "Weather Bed",    "Night Drive",
                                "Apple Pie",     "Zero Hour",  "City Lights",    "Open Road"};
        for (int k = 0; k < 12; ++k) {
            CartSpec c(std::to_string(2001 + k), 5.0 + k);
            c.title = titles[k];
            s.addCart(c);
        }
        s.scanLibrary();
        // Bank 1 and bank 2 of the jingles file.
        std::vector<std::string> lines(300, std::string(76, ' '));
        const char* jingles[][3] = {{"J001", "Station ID Morning", "Top of the hour"},
                                    {"J002", "Sweeper Rock", "Between two songs"},
                                    {"J003", "Weather Intro", "Before the forecast"},
                                    {"J004", "Traffic Bed", ""},
                                    {"J005", "News Sounder", "On the half hour"}};
        for (int r = 0; r < 5; ++r)
            lines[static_cast<std::size_t>(r)] =
                JingleBanks::lineOfSlot({jingles[r][0], jingles[r][1],
                                         "00:0" + std::to_string(r + 3) + ".0", jingles[r][2]});
        lines[30] = JingleBanks::lineOfSlot({"J101", "Bank Two Opener", "00:04.5", "Bank 2"});
        EXPECT_TRUE(platform::atomicWrite(wall().settings.jinglesPath, [&] {
            std::string t;
            for (const auto& l : lines)
                t += l + "\r\n";
            return t;
        }()));
        wall().LoadButtonInfo();
        // The scan's end maximises the window, which the test platform's smaller screen
        // would cut: it is shown at the size of the screen it was laid out for.
        testsupport::showAtScreenSize(*window);
        // The manual's help panel a new station opens with lies over the right half: the
        // operator closes it before using the wall.
        if (find("pnlHelp")->isVisibleTo(window.get()))
            click("lblHelp");
    }
    playback::CartWall& wall() { return *s.program->cartWall; }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    static void click(QWidget* control) { testsupport::click(control); }
    void click(const char* name) { click(find(name)); }
    void saveScreen(const char* name) {
        if (find("pnlHelp")->isVisibleTo(window.get()))
            click("lblHelp");
        testsupport::saveWindowOnScreen(*window, window->screenSize(), name);
    }
};

class CartWallWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

} // namespace

// JINGLES shows bank 1 under the purple indicator; FORWARD pages to bank 2; the indicator opens
// the copy editor on its own bank, whose rows select and move by clicks.
TEST_F(CartWallWindowTest, TheJinglesWithTheCopyEditorOpen) {
    WallWindow w;
    w.click("D2PNLBTN");
    ASSERT_EQ(w.wall().rightPanelView(), RightView::Jingles);
    EXPECT_EQ(w.text("pnlJinglesInd"), "JINGLES   1");
    EXPECT_EQ(w.text("Label1"), "J001");
    EXPECT_EQ(w.text("Label61"), "Station ID Morning");
    w.click("pnlForwardJingles");
    EXPECT_EQ(w.text("pnlJinglesInd"), "JINGLES   2");
    EXPECT_EQ(w.text("Label1"), "J101");
    w.click("lblBack");
    EXPECT_EQ(w.text("pnlJinglesInd"), "JINGLES   1");

    w.click("pnlJinglesInd");
    ASSERT_TRUE(w.wall().copyEditorOpen());
    EXPECT_FALSE(w.find("pnlJinglesCopy")->isHidden());
    EXPECT_TRUE(w.find("pnlCut")->isHidden());
    EXPECT_EQ(w.text("lblCartCopy2"), "J002");
    EXPECT_EQ(w.text("pnlJinglesIndCopy"), "JINGLES   1");
    // J002 moves onto the empty copy row 8.
    w.click("lblTitleCopy2");
    EXPECT_EQ(w.wall().selectedCopyRow(), 2);
    w.click("pnl8ListCopy");
    EXPECT_EQ(w.text("lblCartCopy8"), "J002");
    EXPECT_EQ(w.text("lblCartCopy2"), "");
    EXPECT_EQ(w.wall().banks().slot(1, 8).trimmedCart(), "J002");
    w.click("pnl4ListCopy");
    // The main FORWARD pages the library beside the editor.
    w.click("pnlForwardJingles");
    w.click("pnlBackJingles");
    EXPECT_FALSE(w.text("Label1").isEmpty());
    w.saveScreen("TfrmKestrane-jingles-copy-editor");

    w.click("Image19");
    EXPECT_FALSE(w.wall().copyEditorOpen());
    EXPECT_TRUE(w.find("pnlJinglesCopy")->isHidden());
    EXPECT_FALSE(w.find("pnlCut")->isHidden());
    EXPECT_EQ(w.text("pnlJinglesInd"), "JINGLES   1");
}

// A full play list: the operator selects a line, then the cart display, whose cart the list
// has no room for (no message, the display shows its selection, the line stays selected); a
// click on a jingle then puts the display's cart onto that button and into its bank, and the
// list keeps its 500 events.
TEST_F(CartWallWindowTest, AFullListLetsTheSelectedDisplaysCartFallThroughToTheWall) {
    WallWindow w;
    w.click("D2PNLBTN");
    ASSERT_EQ(w.text("pnlJinglesInd"), "JINGLES   1");
    for (int k = 0; k < playback::PlayList::kSlots; ++k)
        w.s.appendCart(std::to_string(2001 + k % 12));
    auto& screen = *w.s.program->onAir;
    screen.LoadStack();
    ASSERT_TRUE(w.s.playList.full());

    w.click("lblTitle4");
    ASSERT_EQ(screen.Selectedplay(), 4);
    const QString cart = w.text("lblCartDirectory");
    ASSERT_FALSE(cart.isEmpty());
    ASSERT_NE(cart, "J002");
    w.click("lblTitleDirectory");
    EXPECT_TRUE(screen.cartDisplaySelected());
    EXPECT_EQ(screen.Selectedplay(), 4) << "the line waits on";
    EXPECT_TRUE(w.s.dialogs.texts().empty());
    w.saveScreen("TfrmKestrane-full-list-line-and-display-selected");

    w.click("Label62");
    EXPECT_EQ(w.text("Label2"), cart);
    EXPECT_EQ(w.wall().banks().slot(1, 2).trimmedCart(), cart.toStdString());
    EXPECT_FALSE(screen.cartDisplaySelected());
    EXPECT_EQ(w.s.playList.Schedulenumber(), playback::PlayList::kSlots);
    EXPECT_TRUE(w.s.dialogs.texts().empty());
    EXPECT_FALSE(w.s.engine->timerRunning(1)) << "the jingle was not started";
    w.saveScreen("TfrmKestrane-full-list-display-cart-on-jingle");
}

// DIRECTORY, the indicator opens the sort menu, TITLE sorts the rows by title.
TEST_F(CartWallWindowTest, TheDirectorySortedByTitle) {
    WallWindow w;
    w.click("D2PNLBTN");
    w.click("D1PNLBTN");
    ASSERT_EQ(w.wall().rightPanelView(), RightView::Directory);
    EXPECT_EQ(w.text("pnlJinglesInd"), "CART #");
    w.click("pnlJinglesInd");
    EXPECT_FALSE(w.find("rightmenupnl")->isHidden());
    w.click("pnlTitleSearch");
    EXPECT_TRUE(w.find("rightmenupnl")->isHidden());
    EXPECT_EQ(w.text("pnlJinglesInd"), "TITLE");
    // The sort shows no page by itself; BACK pages the library, smaller than a page.
    w.click("pnlBackJingles");
    std::vector<std::string> titles;
    for (int r = 1; r <= 30; ++r) {
        const std::string t = w.text(("Label" + std::to_string(60 + r)).c_str()).toStdString();
        if (!t.empty())
            titles.push_back(t);
    }
    ASSERT_GE(titles.size(), 12u);
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
        return platform::toUpperAscii(a) < platform::toUpperAscii(b);
    }));
    EXPECT_EQ(titles.front(), "Apple Pie");
    w.saveScreen("TfrmKestrane-directory-by-title");
}

// A row playing in Play 1 from the Directory: JINGLES is refused with its message; GAMES,
// PHONERS and LOGS open their hosts.
TEST_F(CartWallWindowTest, JinglesAreRefusedWhileTheDirectoryPlays) {
    // A station with the interface unit: a PC working alone has no GAMES view.
    StationScenario::Options withUnit;
    withUnit.unit = true;
    WallWindow w(withUnit);
    w.click("D1PNLBTN");
    w.click("pnlBackJingles"); // the library's page
    w.click("pnl1List");
    ASSERT_TRUE(w.s.engine->timerRunning(1));
    w.click("D2PNLBTN");
    EXPECT_TRUE(w.s.dialogs.sawText(playback::CartWall::kJinglesRefused));
    EXPECT_EQ(w.wall().rightPanelView(), RightView::Directory);
    const std::pair<const char*, const char*> views[] = {{"eventsbtnpnl", "ballgamepnl"},
                                                         {"d5pnlbtn", "editorparentpnl"},
                                                         {"d6pnlbtn", "rightpnl5"}};
    for (const auto& [button, host] : views) {
        w.click(button);
        EXPECT_FALSE(w.find(host)->isHidden()) << host;
    }
}
