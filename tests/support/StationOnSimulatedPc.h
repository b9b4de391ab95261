#pragma once

#include "main/shell/StationProgram.h"
#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// The station program as its one builder makes it on a simulated PC in a temporary data root,
// started at 10:00 on Sunday 15 March 2026, its clock then run `firstMs` (power-up runs on its
// timer; 3000 ms reach the main clock's first tick).
struct StationOnSimulatedPc {
    explicit StationOnSimulatedPc(std::int64_t firstMs) {
        EXPECT_EQ(program.start(), kestrane::shell::MainWindowCreation::Outcome::Created);
        pc.clock.advance(firstMs);
    }
    // A file of the station's "KestraneSetup" folder.
    std::filesystem::path setup(const std::string& name) const {
        return temp.dataRoot() / "KestraneSetup" / name;
    }

    TempDataRoot temp;
    SimulatedPc pc{temp.path(), platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0)};
    kestrane::shell::StationProgram program{pc.services()};
};

} // namespace testsupport
