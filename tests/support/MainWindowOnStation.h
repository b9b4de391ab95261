#pragma once

// The main window laid out as the program's creation steps lay it out, for tests that hang it
// on a station scenario's program (which runs no creation of its own).

#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/StationScenario.h"
#include "tests/support/WindowInput.h"

#include <QSize>

#include <memory>
#include <utility>

namespace testsupport {

inline std::unique_ptr<kestrane::shell::MainWindow> laidOutMainWindow(QSize screen) {
    auto window = std::make_unique<kestrane::shell::MainWindow>(screen);
    window->AssignArraysInFormCreate();
    window->PositionObjectsInFormCreate();
    window->ScaleForm();
    window->PositionObjectsInFormCreateAfterScaleby();
    window->ChangeParents();
    window->useHighlightColorOnEditPanels();
    return window;
}

// The console's serial line, made before the station that opens it: with it the setup page holds
// the links' row. Without the console (`console` false) the station is a PC without the interface
// unit: its setup screen leaves out the unit's controls.
struct ConsoleLine {
    ConsoleLine() { port.ports = {"/dev/ttyS0"}; }
    StationScenario::Options options(bool console = true) {
        StationScenario::Options o;
        if (!console)
            return o;
        o.consolePort = &port;
        o.setupFiles = {{"Zevra Comport.txt", "0\r\n38400\r\n"}, {"Console", ""}};
        return o;
    }
    FakeModemPort port;
};

// A station scenario with the main window, laid out for a screen (1024 x 768 unless a test
// asks for another) and shown, and the program's windows hung on it. A fixture calls
// `hangWindows()` where its test wants them made: before or after the carts of its library are
// scanned.
class WindowsOnScenario {
public:
    WindowsOnScenario() = default;
    explicit WindowsOnScenario(StationScenario::Options options) : s(std::move(options)) {}
    ~WindowsOnScenario() {
        windows.reset();
        window.reset();
    }
    WindowsOnScenario(const WindowsOnScenario&) = delete;
    WindowsOnScenario& operator=(const WindowsOnScenario&) = delete;

    void hangWindows(QSize screen = QSize(1024, 768)) {
        window = laidOutMainWindow(screen);
        windows = std::make_unique<kestrane::shell::ProgramWindows>(*window, *s.program);
        showAtScreenSize(*window);
    }
    // The main window's control named `name`; a test failure when there is none.
    template <typename T = QWidget> T* find(const char* name) const {
        return findNamed<T>(*window, name);
    }

    StationScenario s;
    std::unique_ptr<kestrane::shell::MainWindow> window;
    std::unique_ptr<kestrane::shell::ProgramWindows> windows;
};

} // namespace testsupport
