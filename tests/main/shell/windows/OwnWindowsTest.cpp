// The main program's windows of their own, and its panels that used to be windows, on a station
// with no window manager: each opens over the window it belongs to, where it leaves that
// window's way out (its clock figures, MENU) showing, and is put away by its own control or
// by Escape, after which the window's MENU answers again. All through the windows' hit-testing.

#include "main/library/windows/MassRenamePanel.h"
#include "main/links/windows/SwitcherWindows.h"
#include "main/shell/windows/LinkWindows.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ownwindowstest {

using namespace kestrane;
using testsupport::click;
using testsupport::findNamed;
using testsupport::keyThrough;

namespace {

class Station : public testsupport::WindowsOnScenario {
public:
    explicit Station(QSize screen = {1024, 768}) {
        s.addCart(testsupport::CartSpec("3001", 10.0));
        s.scanLibrary();
        hangWindows(screen);
    }
    // The main menu opened from the screen shown and its panel answering: the way back.
    void expectMainMenuAnswers(const std::string& after) {
        auto* menu = find("MAINMENUPNL");
        ASSERT_TRUE(menu->isHidden()) << after;
        QWidget* opener = find(window->currentScreen() == "Air" ? "Label297" : "Label495");
        EXPECT_EQ(testsupport::namesOfWindowsOver(opener), "") << after;
        click(opener);
        EXPECT_TRUE(menu->isVisible()) << after << ": MENU does not answer";
        click(opener);
    }
};

class OwnWindowsTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

} // namespace

// The first two figures of the clock open the HTTP and the FTP window: each lies centred on the
// main window, clear of both figures and of MENU, so that the other window can be opened too;
// Escape puts each away.
TEST_F(OwnWindowsTest, TheClockFiguresWindowsLeaveTheClockAndMenuShowingAndCloseByEscape) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        Station w(screen);
        QWidget* http = w.windows->httpWindow();
        QWidget* ftp = w.windows->ftpWindow();
        auto* first = w.find("LEDDigitClock1");
        auto* second = w.find("LEDDigitClock2");
        auto* menu = w.find("Label297");

        click(first);
        ASSERT_TRUE(http->isVisible());
        EXPECT_TRUE(testsupport::liesOn(*http, *w.window));
        for (QWidget* control : {second, menu})
            EXPECT_EQ(testsupport::namesOfWindowsOver(control), "")
                << control->objectName().toStdString();
        click(second);
        ASSERT_TRUE(ftp->isVisible());
        EXPECT_TRUE(testsupport::liesOn(*ftp, *w.window));
        EXPECT_EQ(testsupport::namesOfWindowsOver(menu), "");
        if (screen.width() == 1024)
            testsupport::saveWindowOnScreen(*w.window, screen, "own-windows-http-ftp-main");

        keyThrough(ftp, Qt::Key_Escape);
        EXPECT_FALSE(ftp->isVisible());
        keyThrough(http, Qt::Key_Escape);
        EXPECT_FALSE(http->isVisible());
        w.expectMainMenuAnswers("the clock's windows");
    }
}

// The console port window (the right-hand menu's CONSOLE) has its menu: "Port Status" shows
// the status panel and its close picture hides it; "Exit" puts the window away.
TEST_F(OwnWindowsTest, TheConsoleWindowHasItsExitAndPortStatusMenu) {
    testsupport::FakeModemPort port;
    port.ports = {"/dev/ttyS0"};
    StationScenario::Options o;
    o.consolePort = &port;
    o.setupFiles = {{"Zevra Comport.txt", "0\r\n38400\r\n"}, {"Console", ""}};
    testsupport::WindowsOnScenario w(o);
    w.s.scanLibrary();
    w.hangWindows();
    auto& console = w.windows->links()->consoleWindow();
    w.s.program->cartWall->toggleRightMenu();
    click(w.find("D3PNLBTN"));
    ASSERT_TRUE(console.isVisible());
    EXPECT_TRUE(testsupport::liesOn(console, *w.window));
    EXPECT_EQ(testsupport::namesOfWindowsOver(w.find("Label297")), "");

    auto* bar = findNamed<QMenuBar>(console, "MainMenu1");
    auto* status = findNamed(console, "statuspnl");
    EXPECT_TRUE(status->isHidden());
    ASSERT_TRUE(
        testsupport::chooseMenuAction(console, bar, findNamed<QAction>(console, "PortStatus1")));
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(testsupport::reachable(findNamed(console, "SetRTS")));
    testsupport::saveWindowOnScreen(console, {1024, 768}, "console-window-port-status");
    click(findNamed(console, "Image51"));
    EXPECT_TRUE(status->isHidden());

    ASSERT_TRUE(testsupport::chooseMenuAction(console, bar, findNamed<QAction>(console, "Exit1")));
    EXPECT_FALSE(console.isVisible());
    EXPECT_EQ(port.openDevice, "/dev/ttyS0") << "the console line stays open";
    testsupport::click(w.find("Label297"));
    EXPECT_TRUE(w.find("MAINMENUPNL")->isVisible());
}

// The mass-rename list is a panel of the library window, opened at its right by "Mass Rename"
// or by the title of the folder's files: the top bar and its opener stay showing; a second
// click, or Escape in its boxes, puts it away, and the library's MENU leads on.
TEST_F(OwnWindowsTest, TheMassRenameListIsAPanelOfTheLibraryWindow) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        Station w(screen);
        testsupport::chooseFromMainMenu(*w.window, "exitpnlbtn");
        QWidget& library = *w.windows->libraryManager();
        ASSERT_TRUE(library.isVisible());
        testsupport::placeAsLaidOut(library, {screen.width(), screen.height() - 1});
        auto* panel = findNamed(library, "massrenamepnl");
        ASSERT_FALSE(panel->isWindow());
        // The library view's title shows under its list; a click on it opens nothing.
        auto* title = findNamed<QLabel>(library, "librarytitlelbl");
        EXPECT_EQ(title->text(), "Audio Library by Category");
        ASSERT_TRUE(testsupport::reachable(title));
        click(title);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_TRUE(findNamed(library, "filenamelistbox")->isVisible());
        EXPECT_EQ(panel->window(), &library);

        click(findNamed(library, "SpeedButton29")); // Naming Files
        auto* opener = findNamed(library, "massrenamebtn");
        click(opener);
        ASSERT_TRUE(panel->isVisible());
        for (const char* name : {"menubtn", "massrenamebtn", "SpeedButton6", "helpbtn"})
            EXPECT_TRUE(testsupport::reachable(findNamed(library, name))) << name;
        EXPECT_TRUE(testsupport::reachable(findNamed(*panel, "saveallbtn")));
        EXPECT_TRUE(
            library.rect().contains(QRect(panel->mapTo(&library, QPoint(0, 0)), panel->size())));
        if (screen.width() == 1024)
            testsupport::saveWindowOnScreen(library, screen, "library-mass-rename-panel");
        click(opener);
        EXPECT_TRUE(panel->isHidden());

        // From the title of the folder's files; Escape in its first box.
        click(findNamed(library, "SpeedButton3")); // Windows Files
        click(findNamed(library, "fileslbl"));
        ASSERT_TRUE(panel->isVisible());
        auto* start = findNamed<QLineEdit>(*panel, "startbox");
        click(start);
        keyThrough(start, Qt::Key_Escape);
        EXPECT_TRUE(panel->isHidden());

        click(findNamed(library, "menubtn"));
        click(findNamed(library, "airbtn"));
        EXPECT_FALSE(library.isVisible());
        EXPECT_TRUE(w.window->isVisible());
    }
}

// The windows the SCHEDULER and LOG screens, the Games view and the about window open: each lies
// on the main window clear of its MENU, and goes away by its own close button (the import
// window's "X") or, having none, by Escape; MENU answers afterwards.
TEST_F(OwnWindowsTest, TheScreensWindowsLieOnTheMainWindowAndCloseByTheirControlOrEscape) {
    struct Case {
        const char* name;
        std::function<QWidget*(Station&)> open;
        const char* closeControl; // none: Escape
    };
    const Case cases[] = {
        {"import window",
         [](Station& w) {
             testsupport::chooseFromMainMenu(*w.window, "schedpnlbtn");
             click(w.find("importbtn"));
             return static_cast<QWidget*>(w.windows->importWindow());
         },
         "Image1"},
        {"music log report",
         [](Station& w) {
             testsupport::chooseFromMainMenu(*w.window, "logpnlbtn");
             click(w.find("SpeedButton16"));
             return static_cast<QWidget*>(w.windows->musicLogWindow());
         },
         nullptr},
        {"library picker of the games",
         [](Station& w) {
             w.s.program->cartWall->chooseView(playback::RightView::Games);
             click(w.find("GameCartsbtn"));
             return static_cast<QWidget*>(w.windows->libraryPicker());
         },
         nullptr},
        {"PC information",
         [](Station& w) {
             QWidget* about = w.windows->about();
             about->show();
             click(findNamed(*about, "Label6"));
             return static_cast<QWidget*>(w.windows->pcInfo());
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Station w;
        QWidget* opened = c.open(w);
        ASSERT_TRUE(opened && opened->isVisible());
        EXPECT_TRUE(testsupport::liesOn(*opened, *w.window));
        QWidget* menu = w.find(w.window->currentScreen() == "Air" ? "Label297" : "Label495");
        EXPECT_EQ(testsupport::namesOfWindowsOver(menu), "");
        if (c.closeControl)
            click(findNamed(*opened, c.closeControl));
        else
            keyThrough(opened, Qt::Key_Escape);
        EXPECT_FALSE(opened->isVisible());
        w.expectMainMenuAnswers(c.name);
    }
}

// The Sound Cards panel belongs to the setup screen: closing the screen puts it away too, so
// that it does not lie over the screen chosen next.
TEST_F(OwnWindowsTest, TheSoundCardsPanelGoesWithTheSetupScreen) {
    Station w;
    testsupport::chooseFromMainMenu(*w.window, "setuppnlbtn");
    click(w.find("soundcardsbtn"));
    auto* panel = w.find("soundcardpnl");
    ASSERT_TRUE(panel->isVisible());
    click(w.find("Image18"));
    EXPECT_FALSE(panel->isVisible());
    testsupport::chooseFromMainMenu(*w.window, "logpnlbtn");
    EXPECT_TRUE(testsupport::reachable(w.find("SpeedButton16")));
}

// The manual's help panel a new station opens with lies over the rows but leaves the view bar
// showing: its DIRECTORY puts it away (and a sort button would), as its own heading does.
TEST_F(OwnWindowsTest, TheHelpPanelGoesByTheDirectoryViewOrItsHeading) {
    testsupport::WindowsOnScenario w;
    w.s.addCart(testsupport::CartSpec("3001", 10.0));
    w.hangWindows();
    w.s.scanLibrary();
    testsupport::showAtScreenSize(*w.window);
    auto* help = w.find("pnlHelp");
    ASSERT_TRUE(help->isVisible()) << "a new station opens with it";
    EXPECT_TRUE(testsupport::reachable(w.find("D1PNLBTN")));
    click(w.find("D1PNLBTN"));
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(w.s.program->setupOptions.chkHelp, shell::CheckState::Unchecked);
}

} // namespace ownwindowstest
