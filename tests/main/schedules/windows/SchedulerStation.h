#pragma once

// The running station of the scheduler-side window tests: a few tone carts in its library, its
// main window at 1024 x 768 (or another screen) and the windows created with it, on the simulated
// clock (Tuesday 10 March 2026, 9:58:40), brought to the SCHEDULER screen as an operator reaches
// it.

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/WindowInput.h"
#include "utilities/demostation/DemoStation.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The program's main loop as the station reaches it: the data root "Remote" and "Local" ask
// for a new run on.
class RecordingRestarts final : public kestrane::shell::StationRestarts {
public:
    void restartOnDataRoot(const std::filesystem::path& root) override { roots.push_back(root); }
    std::vector<std::filesystem::path> roots;
};

class SchedulerStation {
public:
    // `carts` are in the library as 2 s tones titled "Title <cart>" by "Band <cart>".
    explicit SchedulerStation(const std::vector<std::string>& carts, QSize screen = {1024, 768})
        : machine(temp.path(), platform::SimulatedClock::localDateTime(2026, 3, 10, 9, 58, 40)),
          screen_(screen) {
        const std::filesystem::path setup = temp.dataRoot() / "KestraneSetup";
        TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
        TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
        kestrane::demo::ToneCart cart;
        cart.seconds = 2;
        cart.sampleRate = 8000;
        for (const auto& c : carts) {
            cart.cart = c;
            cart.title = "Title " + c;
            cart.artist = "Band " + c;
            EXPECT_FALSE(kestrane::demo::writeToneCart(temp.dataRoot() / "Library", cart).empty());
        }
        run({});
    }
    ~SchedulerStation() { end(); }
    SchedulerStation(const SchedulerStation&) = delete;
    SchedulerStation& operator=(const SchedulerStation&) = delete;

    // A run of the program as its main loop makes one: the window, the station on `switchedRoot`
    // (empty: the root an ordinary start finds) and the windows created with it.
    void run(const std::filesystem::path& switchedRoot) {
        using namespace kestrane::shell;
        window = std::make_unique<MainWindow>(screen_);
        auto services = machine.services();
        services.restarts = &restarts;
        program = std::make_unique<StationProgram>(services);
        program->creation().attachView(*window);
        EXPECT_EQ(program->start(switchedRoot), MainWindowCreation::Outcome::Created);
        windows = std::make_unique<ProgramWindows>(*window, *program);
    }
    void end() {
        windows.reset();
        program.reset();
        window.reset();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return findNamed<T>(*window, name);
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    template <typename F> bool runUntil(F done, int limitMs) {
        for (int waited = 0; waited < limitMs && !done(); waited += 100)
            clock.advance(100);
        return done();
    }
    // Power-up, the first scan and the sound set-up, then the SCHEDULER screen clicked on the
    // shown main window.
    void startOnTheScheduler() {
        ASSERT_TRUE(runUntil([&] { return program->scan->dirLoadedFlag; }, 60000));
        ASSERT_TRUE(runUntil([&] { return !program->scan->directoryLoadRunning(); }, 60000));
        clock.advance(3000);
        // The help panel of the start is closed: the screens are looked at here.
        program->mainScreen->closeHelpPanel();
        showMainWindow();
        chooseFromMainMenu(*window, "schedpnlbtn");
        ASSERT_EQ(window->currentScreen(), "Schedule");
    }
    static void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(control, nullptr);
        testsupport::click(control, button);
    }
    // The main window shown at its screen's size, as the mouse finds it.
    void showMainWindow() { showAtScreenSize(*window); }
    // Saves the window drawn on its screen as build/screens/<name>.png.
    void saveScreen(const char* name) { saveWindowOnScreen(*window, window->screenSize(), name); }

    TempDataRoot temp;
    SimulatedPc machine;
    QSize screen_;
    platform::SimulatedClock& clock = machine.clock;
    platform::ScriptedDialogs& dialogs = machine.dialogs;
    RecordingRestarts restarts;
    std::unique_ptr<kestrane::shell::MainWindow> window;
    std::unique_ptr<kestrane::shell::StationProgram> program;
    std::unique_ptr<kestrane::shell::ProgramWindows> windows;
};

} // namespace testsupport
