#pragma once

// The main window tests' frame: the station's program started as the program starts it, its
// main window and the windows created with it, driven by object name, clicks, keys and the
// mouse, and pictured under build/screens/.

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "platform/widgets/LedDigit.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/WindowInput.h"
#include "utilities/demostation/DemoStation.h"

#include <QCursor>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The station's program, its main window and the windows created with it, on the simulated
// clock in a temporary data root. Built in the program's order and taken down in reverse.
// What a test changes of the PC the main window tests' program runs on.
struct FramePcOptions {
    // The dialogs the program uses in place of the scripted ones (which then record nothing).
    platform::Dialogs* dialogs = nullptr;
    // (play device, record device) pairs of the null output: the record device hears the play
    // device.
    std::vector<std::pair<int, int>> loopbacks;
};

class MainWindowFrame {
public:
    using PcOptions = FramePcOptions;

    // `demo`: the demo station a new user starts with; otherwise an installed PC with a few
    // carts and, when given, this setup file.
    // `markers`: files made in the setup folder before the start.
    MainWindowFrame(QSize screen, bool demo, const std::vector<std::string>& setupLines = {},
                    const std::vector<std::string>& markers = {}, const PcOptions& pcOptions = {})
        : machine(temp.path(), platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 58, 40)) {
        const std::filesystem::path setup = temp.dataRoot() / "KestraneSetup";
        if (demo) {
            std::string error;
            EXPECT_TRUE(kestrane::demo::createDemoStation(
                temp.dataRoot(), kestrane::demo::defaultDemoStation(), &error))
                << error;
        } else {
            testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
            testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
            kestrane::demo::ToneCart cart;
            cart.seconds = 2;
            cart.sampleRate = 8000;
            for (const char* c : {"0101", "0102", "0103"}) {
                cart.cart = c;
                cart.title = std::string("Title ") + c;
                cart.artist = "Band";
                EXPECT_FALSE(
                    kestrane::demo::writeToneCart(temp.dataRoot() / "Library", cart).empty());
            }
        }
        for (const auto& m : markers)
            testsupport::TempDataRoot::writeFile(setup / m, "");
        if (!setupLines.empty()) {
            EXPECT_TRUE(platform::writeTextLines(setup / "KestraneSetup.kst", setupLines));
        }
        window = std::make_unique<kestrane::shell::MainWindow>(screen);
        auto services = machine.services();
        services.audio.loopbacks = pcOptions.loopbacks;
        if (pcOptions.dialogs) {
            kestrane::shell::StationProgram::Services given{
                services.clock, services.timers,   *pcOptions.dialogs, services.pc,
                services.locks, services.registry, services.mixer,     services.fonts};
            given.audio = services.audio;
            given.audioClockDriven = services.audioClockDriven;
            given.libraryWork = services.libraryWork;
            program = std::make_unique<kestrane::shell::StationProgram>(given);
        } else {
            program = std::make_unique<kestrane::shell::StationProgram>(services);
        }
        program->creation().attachView(*window);
        EXPECT_EQ(program->start(), kestrane::shell::MainWindowCreation::Outcome::Created);
        windows = std::make_unique<kestrane::shell::ProgramWindows>(*window, *program);
        window->closeQuery = [this] { return program->closeQuery(); };
    }
    ~MainWindowFrame() {
        windows.reset();
        program.reset();
        window.reset();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return testsupport::findNamed<T>(*window, name);
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    // Runs the station until `done` holds (at most `limitMs` of simulated time).
    template <typename F> bool runUntil(F done, int limitMs) {
        for (int waited = 0; waited < limitMs && !done(); waited += 100)
            clock.advance(100);
        return done();
    }
    // Power-up, the first main-clock tick and the sound set-up.
    void startUp() {
        ASSERT_TRUE(runUntil([&] { return program->scan->dirLoadedFlag; }, 60000));
        ASSERT_TRUE(runUntil([&] { return !program->scan->directoryLoadRunning(); }, 60000));
        clock.advance(3000);
        if (window->isVisible())
            showWindow();
    }
    // The main window shown as the program shows it once its windows are made, at the size of
    // the screen it was laid out for, where the operator's mouse reaches all of it. The
    // program maximises it on the first tick, which on the test platform's smaller screen
    // would cut it: `startUp()` shows it at its screen size again.
    void showWindow() {
        // The mouse rests off the window as it appears: no control is entered where an earlier
        // test left the mouse.
        if (!window->isVisible())
            QCursor::setPos(window->screenSize().width() + 10, 10);
        // A maximise the program asked for lands before the size is set.
        QCoreApplication::processEvents();
        testsupport::showAtScreenSize(*window);
        QCoreApplication::processEvents();
    }
    // A mouse button pressed and released on `control`.
    static void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
        testsupport::click(control, button);
    }
    // A key pressed and released on the window.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        testsupport::typeKey(window.get(), k, modifiers);
    }
    // The mouse moved over `control`'s centre through the shown window: the widget the window
    // finds there is told the mouse entered. A control transparent to the mouse lets it
    // through to the panel it lies on.
    static void hover(QWidget* control) {
        const std::string why = testsupport::whyUnreachable(control, control->rect().center());
        QWidget* hit = testsupport::widgetHitAt(control);
        const bool throughToPanel = control->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                                    hit && hit->isAncestorOf(control) &&
                                    why.find(" is covered there by ") != std::string::npos;
        EXPECT_TRUE(why.empty() || throughToPanel) << why;
        if (throughToPanel)
            testsupport::hoverThrough(hit, control->mapTo(hit, control->rect().center()));
        else
            testsupport::hoverThrough(control);
    }
    // The clock's figures as the LED digits show them.
    std::string clockFigures() const {
        std::string out;
        for (int i = 1; i <= 6; ++i)
            out += static_cast<char>(
                '0' +
                find<platform::LedDigit>(("LEDDigitClock" + std::to_string(i)).c_str())->value());
        return out;
    }
    // Saves the window drawn on its screen as build/screens/<name>.png.
    void saveScreen(const char* name) {
        testsupport::saveWindowOnScreen(*window, window->screenSize(), name);
    }

    // Saves a window of its own drawn on a 1024 x 768 screen as build/screens/<name>.png.
    static void saveWindow(QWidget& w, const char* name) {
        testsupport::savePanelOnDesktop(w, name);
    }

    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc machine;
    platform::SimulatedClock& clock = machine.clock;
    platform::ScriptedDialogs& dialogs = machine.dialogs;
    std::unique_ptr<kestrane::shell::MainWindow> window;
    std::unique_ptr<kestrane::shell::StationProgram> program;
    std::unique_ptr<kestrane::shell::ProgramWindows> windows;
};

} // namespace testsupport
