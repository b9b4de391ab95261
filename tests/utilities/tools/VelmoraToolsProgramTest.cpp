// The built Velmora-Tools run as a station PC runs it, without a screen.

#include "platform/Files.h"
#include "tests/support/ScreenTermination.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(VelmoraToolsProgram, RunsItsCreateHandlersKeepsRunningAndEndsOnATerminationRequest) {
    const fs::path built = testsupport::builtProgram("Velmora-Tools");
    if (built.empty() || !fs::exists(built))
        GTEST_SKIP() << "Velmora-Tools is not built";
    testsupport::TempDataRoot temp;
    testsupport::preparePlace(temp.path());
    testsupport::StartedProgram tools(built, temp.path(), "tools", "null");
    ASSERT_TRUE(tools.started());
    const auto output = [&] { return platform::readFile(temp.path() / "tools.out").value_or(""); };

    // The terminal's create handler makes its help folder under the current folder.
    const fs::path helpFolder = temp.path() / "cwd" / "Velmora Com Port";
    ASSERT_TRUE(testsupport::waitFor([&] { return fs::is_directory(helpFolder); }, 60s))
        << output();
    EXPECT_TRUE(tools.running()) << "the start window waits for the operator\n" << output();

    tools.signal(SIGTERM);
    const auto status = tools.waitExit(60s);
    ASSERT_TRUE(status) << output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output();
}

// A termination request with each of the program's windows in front ends it in order (exit code
// 0, not killed by the signal): the start window alone and each tool window its button opened.
TEST(VelmoraToolsProgram, ATerminationRequestWithEachWindowInFrontEndsTheProgram) {
    const fs::path built = testsupport::builtProgram("Velmora-Tools");
    if (built.empty() || !fs::exists(built) ||
        !fs::exists(testsupport::RunningProgram::builtTestFile("kestrane_screen_clicker.so")))
        GTEST_SKIP() << "Velmora-Tools or the clicker is not built";
    testsupport::expectEndsInOrderFromEachScreen(built, {{"start window", ""},
                                                         {"PC Info", "button1"},
                                                         {"PC Setup", "button2"},
                                                         {"Sound", "button3"},
                                                         {"Sig Gen", "button4"},
                                                         {"Com", "button5"}});
}
