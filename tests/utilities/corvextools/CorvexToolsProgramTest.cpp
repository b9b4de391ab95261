// The built Corvex-Tools run as a station PC runs it, without a screen.

#include "common/WaveFormat.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/support/ScreenTermination.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TempDataRoot.h"
#include "utilities/corvextools/TestRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CorvexToolsProgram, ReadsItsOwnRecordFormatKeepsRunningAndEndsOnATerminationRequest) {
    const fs::path built = testsupport::builtProgram("Corvex-Tools");
    if (built.empty() || !fs::exists(built))
        GTEST_SKIP() << "Corvex-Tools is not built";
    testsupport::TempDataRoot temp;
    testsupport::preparePlace(temp.path());
    // The tool's own value holds no format record; the main program's holds a good one.
    platform::Registry registry(temp.path() / "drive" / "Velmora" / "registry.ini");
    ASSERT_TRUE(registry.writeBinary(kestrane::corvextools::kTestFormatsKey,
                                     common::kWaveFormatValue, {1, 0, 2}));
    ASSERT_TRUE(common::writeStoredFormat(registry, common::kWaveFormatValue,
                                          common::mpegLayer3Format(44100, 128, 2)));
    testsupport::StartedProgram tools(built, temp.path(), "corvex", "null");
    ASSERT_TRUE(tools.started());
    const auto output = [&] { return platform::readFile(temp.path() / "corvex.out").value_or(""); };

    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            return output().find("Test recorder: the stored format is ignored") !=
                   std::string::npos;
        },
        60s))
        << output();
    EXPECT_TRUE(tools.running()) << "the tool waits for the operator\n" << output();

    tools.signal(SIGTERM);
    const auto status = tools.waitExit(60s);
    ASSERT_TRUE(status) << output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output();
}

// A termination request with each of the tool's screens in front ends it in order (exit code 0,
// not killed by the signal): the HID window of its first second, the test window, and the test
// window once its start-up panel was closed by its close picture.
TEST(CorvexToolsProgram, ATerminationRequestWithEachScreenInFrontEndsTheTool) {
    const fs::path built = testsupport::builtProgram("Corvex-Tools");
    if (built.empty() || !fs::exists(built) ||
        !fs::exists(testsupport::RunningProgram::builtTestFile("kestrane_screen_clicker.so")))
        GTEST_SKIP() << "Corvex-Tools or the clicker is not built";
    testsupport::expectEndsInOrderFromEachScreen(
        built, {
                   {"HID window", ""},
                   {"test window", "Label49"},
                   {"test window, start-up panel closed", "closestartupbtn"},
               });
}
