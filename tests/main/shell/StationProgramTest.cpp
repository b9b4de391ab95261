// The station program's start on the simulated clock: the window's creation, the builder,
// power-up, the first scan and the sound set-up, as the running program goes through them.

#include "main/shell/StationProgram.h"

#include "main/library/LibrarySize.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kestrane::shell::MainWindowCreation;
using kestrane::shell::StationProgram;
namespace fs = std::filesystem;

// "LibrarySize.txt" from a sensible size to typing slips: every start completes, the tables are
// never larger than the upper limit, and what was refused reaches the start-up and event logs.
TEST(StationProgram, EveryLibrarySizeFileStartsTheStationWithBoundedTables) {
    using kestrane::library::kMaximumLibrarySize;
    const struct {
        const char* line1;
        int size;
        bool told; // a log line says what was refused
    } cases[] = {
        {"9000", 9000, false},
        {"50000", 50000, false},
        {"99999999", kMaximumLibrarySize, true},
        {"2147483647", kMaximumLibrarySize, true},
        {"abc", kestrane::library::kMinimumLibrarySize, true},
    };
    static_assert(kMaximumLibrarySize == 50000, "the table's second line is the limit itself");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line1);
        testsupport::TempDataRoot temp;
        testsupport::TempDataRoot::writeFile(temp.dataRoot() / "KestraneSetup" / "LibrarySize.txt",
                                             std::string(c.line1) + "\r\n");
        testsupport::SimulatedPc pc(temp.path(),
                                    platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
        StationProgram program(pc.services());
        ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);

        // Power-up, the first scan and the sound set-up, with a generous deadline.
        for (int s = 0; s < 120 && !program.engine->startupComplete(); ++s)
            pc.clock.advance(1000);
        EXPECT_TRUE(program.engine->startupComplete());

        EXPECT_EQ(program.values.defaultLibrarySize, c.size);
        EXPECT_EQ(program.station->state.LibrarySize, c.size);
        EXPECT_EQ(program.station->state.absentBlockOffset, 2 * c.size);
        EXPECT_EQ(program.station->state.Directory.LibrarySize(), c.size);
        EXPECT_EQ(program.station->playList.librarySize(), c.size);
        EXPECT_EQ(program.categories->musicCatArray.size(), static_cast<std::size_t>(c.size) + 1);
        // The first scan filled the directory: the empty library's two pseudo carts.
        EXPECT_EQ(program.station->state.Directory.DirectoryCount, 2);

        const auto& startUp = program.startUpLog->lines();
        const auto told = std::count_if(startUp.begin(), startUp.end(), [](const std::string& l) {
            return l.find("\"LibrarySize.txt\"") != std::string::npos;
        });
        EXPECT_EQ(told, c.told ? 1 : 0);
        const std::string plain =
            platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst").value_or("");
        EXPECT_EQ(plain.find("\"LibrarySize.txt\"") != std::string::npos, c.told);
    }
}

} // namespace
