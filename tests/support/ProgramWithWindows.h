#pragma once

// The built program's station (the one builder) started on a simulated clock with null audio,
// its main window and the windows the program opens from it, offscreen: the shared set-up of
// the window tests that click through the running program's screens.

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace testsupport {

class ProgramWithWindows {
protected:
    explicit ProgramWithWindows(std::chrono::system_clock::time_point start)
        : machine(temp.path(), start) {
        using namespace kestrane::shell;
        // The first-start questions of this PC are answered already.
        const std::filesystem::path setup = temp.dataRoot() / "KestraneSetup";
        TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
        TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
        auto services = machine.services();
        services.processes = &starter;
        program = std::make_unique<StationProgram>(services);
        program->creation().attachView(mainWindow);
        EXPECT_EQ(program->start(), MainWindowCreation::Outcome::Created);
        windows = std::make_unique<ProgramWindows>(mainWindow, *program);
        mainWindow.resize(1024, 768);
    }

    testsupport::OwnApplication app_;
    TempDataRoot temp;
    SimulatedPc machine;
    platform::SimulatedClock& clock = machine.clock;
    platform::ScriptedDialogs& dialogs = machine.dialogs;
    platform::RecordingProcessStarter starter;
    kestrane::shell::MainWindow mainWindow;
    std::unique_ptr<kestrane::shell::StationProgram> program;
    std::unique_ptr<kestrane::shell::ProgramWindows> windows;
};

} // namespace testsupport
