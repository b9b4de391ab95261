// The built program closed by a termination request (SIGTERM) with each of its screens in
// front: the operator's clicks bring the screen forward (through the program's own windows,
// by the clicker the test loads into it), then the system asks the station to stop.

#include "platform/Files.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The deadlines bound a hang only; what a close takes is printed.
using testsupport::kCloseDeadline;
using testsupport::kStartDeadline;

// Every screen the menu brings forward, by the controls an operator clicks, and the screen the
// close writes into "Opening Screen" (the setup screen is a panel of the air screen).
TEST(ProgramClose, TerminationRequestWithEachScreenInFrontEndsTheProcess) {
    const fs::path program = testsupport::RunningProgram::builtProgram();
    const fs::path clicker =
        testsupport::RunningProgram::builtTestFile("kestrane_screen_clicker.so");
    if (program.empty() || !fs::exists(program) || !fs::exists(clicker))
        GTEST_SKIP() << "the program or the clicker is not built";
    struct Case {
        const char* screen;
        const char* clicks;
        const char* openingScreen;
    };
    const Case cases[] = {
        {"on air", "", "Air"},
        {"setup", "Label297,setuppnlbtn", "Air"},
        {"scheduler", "Label297,schedpnlbtn", "Schedule"},
        {"recorder", "Label297,recordpnlbtn", "Recorder"},
        {"Library Manager", "Label297,exitpnlbtn", "Library"},
        {"log", "Label297,logpnlbtn", "Log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::TempDataRoot temp;
        testsupport::preparePlace(temp.path());
        const fs::path setup = temp.dataRoot() / "KestraneSetup";
        // An installed PC: the start-up's questions were answered.
        testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
        testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
        const fs::path clicked = temp.path() / "clicked.txt";

        testsupport::RunningProgram::Options options;
        options.audio = "null";
        options.environment = {
            "LD_PRELOAD=" + clicker.string(), std::string("KESTRANE_TEST_CLICKS=") + c.clicks,
            "KESTRANE_TEST_CLICKED=" + clicked.string(),
            "KESTRANE_TEST_CLICKS_AFTER=" + (setup / "Opening Ombrix.txt").string()};
        testsupport::RunningProgram station(program, temp.path(), "station", options);
        ASSERT_TRUE(station.started());
        const auto until = std::chrono::steady_clock::now() + kStartDeadline;
        while (!(fs::exists(setup / "Kestrane Is Open.txt") &&
                 !fs::exists(setup / "Opening Ombrix.txt") && fs::exists(clicked)) &&
               station.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists(clicked)) << "the screen was not brought forward\n"
                                         << station.output();
        // The screen is in front; the clicks' own work has settled.
        std::this_thread::sleep_for(500ms);

        const auto sent = std::chrono::steady_clock::now();
        station.signal(SIGTERM);
        const auto status = station.waitExit(kCloseDeadline);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - sent)
                            .count();
        std::cout << "[SIGTERM with " << c.screen << " in front] ended after " << ms << " ms\n";
        ASSERT_TRUE(status) << "the process stayed\n" << station.output();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        EXPECT_EQ(platform::readTextLines(setup / "Opening Screen"),
                  std::vector<std::string>{c.openingScreen});
        EXPECT_FALSE(fs::exists(setup / "Kestrane Is Open.txt"));
        const auto plain =
            platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst").value_or("");
        EXPECT_NE(plain.find("The Kestrane-Ombrix program was closed normally"), std::string::npos);

        // Its lock went with it: the next start runs.
        testsupport::RunningProgram next(program, temp.path(), "next",
                                         {"null", {}, false, false, {}});
        ASSERT_TRUE(next.started());
        const auto again = std::chrono::steady_clock::now() + kStartDeadline;
        while (!fs::exists(setup / "Kestrane Is Open.txt") && next.running() &&
               std::chrono::steady_clock::now() < again)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(next.running()) << "the next start was refused\n" << next.output();
        next.signal(SIGTERM);
        EXPECT_TRUE(next.waitExit(kCloseDeadline));
    }
}

} // namespace
