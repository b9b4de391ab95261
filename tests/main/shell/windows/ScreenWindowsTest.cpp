// The program's three full-screen windows as the screen buttons switch them: the main window,
// the recorder screen and the Library Manager show one at a time, whichever window's button
// the operator presses, and every one of them has its way back; the SCHEDULER buttons of all
// three select 12 AM of the schedule grid the first time only.

#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace screenwindowstest {

using namespace kestrane;
using testsupport::findNamed;

namespace {

const QSize kScreen(1280, 1024);

class ScreensOnStation : public testsupport::WindowsOnScenario {
public:
    ScreensOnStation() {
        s.addCart(testsupport::CartSpec("3001", 10.0));
        s.scanLibrary();
        hangWindows(kScreen);
        testsupport::showAtScreenSize(*window);
    }
    QWidget& main() { return *window; }
    QWidget& recorder() { return *windows->recorder(); }
    QWidget& library() { return *windows->libraryManager(); }
    // The window the demo pointer lies on.
    QWidget* pointerWindow() {
        for (QWidget* w : {&main(), &recorder(), &library()})
            if (w->findChild<QWidget*>("demopointer"))
                return w;
        return nullptr;
    }
    std::string shown() {
        std::string names;
        for (auto [w, name] : {std::pair{&main(), "main"}, std::pair{&recorder(), "recorder"},
                               std::pair{&library(), "library"}})
            if (w->isVisible())
                names += std::string(names.empty() ? "" : "+") + name;
        return names;
    }

    // MENU of the main window's screen shown, then one of the menu's buttons.
    void mainMenu(const char* button) { testsupport::chooseFromMainMenu(*window, button); }
    void recorderMenu(const char* button) {
        testsupport::click(findNamed<QPushButton>(recorder(), "Label1"));
        testsupport::click(findNamed<QPushButton>(recorder(), button));
    }
    void libraryMenu(const char* button) {
        testsupport::click(findNamed<QPushButton>(library(), "menubtn"));
        testsupport::click(findNamed<QPushButton>(library(), button));
    }
};

class ScreenWindowsTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

} // namespace

// The main menu's LIBRARY takes the operator off the start-up's opening: the marker file goes,
// the opening panel and the menu close, and the library window shows in place of the main
// window, with the demo pointer on it. Its ON AIR brings the main window back.
TEST_F(ScreenWindowsTest, LibraryShowsTheLibraryWindowInPlaceOfTheMainWindow) {
    ScreensOnStation w;
    const auto marker = w.s.program->options->pathOf(shell::OptionFile::OpeningOmbrix);
    ASSERT_TRUE(platform::atomicWrite(marker, ""));
    w.window->showOpeningPanel();
    ASSERT_EQ(w.shown(), "main");

    w.mainMenu("exitpnlbtn");
    EXPECT_EQ(w.shown(), "library");
    EXPECT_EQ(w.s.program->setupScreen->currentScreen(), "Library");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(w.find("openingpnl")->isHidden());
    EXPECT_TRUE(w.find("MAINMENUPNL")->isHidden());
    EXPECT_EQ(w.pointerWindow(), &w.library());
    testsupport::saveWindowOnScreen(w.library(), kScreen, "library-window-from-main-menu");

    w.libraryMenu("airbtn");
    EXPECT_EQ(w.shown(), "main");
    EXPECT_EQ(w.window->currentScreen(), "Air");
    EXPECT_EQ(w.pointerWindow(), &w.main());
}

// Every way between the three windows leaves exactly one of them up, the one whose screen was
// chosen, with the demo pointer on it; each window's own buttons lead on from there.
TEST_F(ScreenWindowsTest, EachScreenButtonLeavesOneWindowUp) {
    ScreensOnStation w;
    struct Step {
        const char* what;
        std::function<void()> press;
        const char* shown;
    };
    const Step steps[] = {
        // The display's screen selectors show on the LOG screen, not on the on-air one.
        {"main LOG", [&] { w.mainMenu("logpnlbtn"); }, "main"},
        {"main RECORDER", [&] { testsupport::click(w.find("pnlRecorderSelect")); }, "recorder"},
        {"recorder LIBRARY", [&] { w.recorderMenu("libbtn"); }, "library"},
        {"library RECORDER", [&] { w.libraryMenu("recordbtn"); }, "recorder"},
        {"recorder LOG", [&] { w.recorderMenu("logbtn"); }, "main"},
        {"main LIBRARY", [&] { w.mainMenu("exitpnlbtn"); }, "library"},
        {"library LIBRARY", [&] { w.libraryMenu("librarybtn"); }, "library"},
        {"library SCHEDULER", [&] { w.libraryMenu("schedbtn"); }, "main"},
        {"main RECORDER again", [&] { w.mainMenu("recordpnlbtn"); }, "recorder"},
        {"recorder ON AIR", [&] { w.recorderMenu("airbtn"); }, "main"},
    };
    for (const Step& step : steps) {
        step.press();
        EXPECT_EQ(w.shown(), step.shown) << step.what;
        QWidget* front = std::string(step.shown) == "main"       ? &w.main()
                         : std::string(step.shown) == "recorder" ? &w.recorder()
                                                                 : &w.library();
        EXPECT_EQ(w.pointerWindow(), front) << step.what;
    }
    EXPECT_EQ(w.window->currentScreen(), "Air");
}

// The first SCHEDULER after the start, from whichever window, clears `libraryScreenFlag` and
// selects 12 AM of the grid; a later one leaves the grid on the hour the operator chose.
TEST_F(ScreenWindowsTest, TheFirstSchedulerOfAnyWindowSelectsTwelveAmOnce) {
    struct Route {
        const char* name;
        std::function<void(ScreensOnStation&)> toScheduler;
    };
    const Route routes[] = {
        {"main window", [](ScreensOnStation& w) { w.mainMenu("schedpnlbtn"); }},
        {"recorder",
         [](ScreensOnStation& w) {
             w.mainMenu("recordpnlbtn");
             w.recorderMenu("schedbtn");
         }},
        {"library",
         [](ScreensOnStation& w) {
             w.mainMenu("exitpnlbtn");
             w.libraryMenu("schedbtn");
         }},
    };
    for (const Route& route : routes) {
        ScreensOnStation w;
        auto& grid = *w.s.program->scheduleGrid;
        // The grid is left on 6 AM of Sunday before the screen was ever shown.
        grid.showHourInMemory(1, 7);
        ASSERT_TRUE(grid.libraryScreenFlag()) << route.name;

        route.toScheduler(w);
        ASSERT_EQ(w.window->currentScreen(), "Schedule") << route.name;
        EXPECT_EQ(w.shown(), "main") << route.name;
        EXPECT_FALSE(grid.libraryScreenFlag()) << route.name;
        EXPECT_EQ(grid.schedHour(), 1) << route.name;
        EXPECT_EQ(w.find<QLabel>("selectedschedlbl")->text(), "(SUN 12AM)") << route.name;

        // The operator picks 3 PM, leaves, and comes back the same way.
        testsupport::click(w.find("pnl3PM"));
        ASSERT_EQ(grid.schedHour(), 16) << route.name;
        w.mainMenu("airpnlbtn");
        ASSERT_EQ(w.window->currentScreen(), "Air") << route.name;
        route.toScheduler(w);
        EXPECT_EQ(w.window->currentScreen(), "Schedule") << route.name;
        EXPECT_EQ(grid.schedHour(), 16) << route.name;
        EXPECT_EQ(w.find<QLabel>("selectedschedlbl")->text(), "(SUN 3PM)") << route.name;
    }
}

} // namespace screenwindowstest
