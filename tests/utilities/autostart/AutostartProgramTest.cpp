// The built launcher run as a station PC runs it at log-on.

#include "platform/Files.h"
#include "tests/support/ScreenTermination.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A stand-in for the main program: it writes the folder it runs in to `record` (whole, through
// a rename) and ends.
void writeStub(const fs::path& stub, const fs::path& record) {
    testsupport::TempDataRoot::writeFile(stub, "#!/bin/sh\npwd -P > '" + record.string() +
                                                   ".part' && mv '" + record.string() + ".part' '" +
                                                   record.string() + "'\n");
    fs::permissions(stub, fs::perms::owner_all, fs::perm_options::replace);
}

// Copies the built launcher to `folder`; false when it is not built.
bool installLauncher(const fs::path& folder) {
    const fs::path built = testsupport::builtProgram("autostart");
    if (built.empty() || !fs::exists(built))
        return false;
    fs::create_directories(folder);
    fs::copy_file(built, folder / "autostart", fs::copy_options::overwrite_existing);
    return true;
}

TEST(AutostartProgram, InKestraneSetupItStartsTheMainProgramInVelmoraAndEndsAfterThreeTicks) {
    testsupport::TempDataRoot temp;
    const fs::path velmora = temp.systemDrive() / "Velmora";
    if (!installLauncher(velmora / "Ombrix" / "KestraneSetup"))
        GTEST_SKIP() << "autostart is not built";
    const fs::path record = temp.path() / "stub-folder.txt";
    writeStub(velmora / "Kestrane-Ombrix", record);
    fs::create_directories(temp.path() / "cwd");

    const auto begun = std::chrono::steady_clock::now();
    testsupport::StartedProgram launcher(velmora / "Ombrix" / "KestraneSetup" / "autostart",
                                         temp.path(), "autostart");
    ASSERT_TRUE(launcher.started());
    const auto status = launcher.waitExit(60s);
    const auto ran = std::chrono::steady_clock::now() - begun;
    const std::string output = platform::readFile(temp.path() / "autostart.out").value_or("");
    ASSERT_TRUE(status) << "the launcher did not end; its output:\n" << output;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
    // It ends on its third one-second tick, not at once (a timer may fire a little early).
    EXPECT_GE(ran, 2s);
    RecordProperty(
        "launcher_ms",
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(ran).count()));

    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(record)) << "the main program was not started; launcher output:\n"
                                    << output;
    EXPECT_EQ(fs::path(platform::readFirstLine(record).value_or("")), fs::canonical(velmora));
}

TEST(AutostartProgram, ElsewhereItWritesTheInstructionsAndEndsWithoutStartingAnything) {
    testsupport::TempDataRoot temp;
    const fs::path velmora = temp.systemDrive() / "Velmora";
    // Beside the right folder, in other letter case: not the place.
    if (!installLauncher(velmora / "Ombrix" / "kestranesetup"))
        GTEST_SKIP() << "autostart is not built";
    fs::create_directories(velmora / "Ombrix" / "KestraneSetup");
    const fs::path record = temp.path() / "stub-folder.txt";
    writeStub(velmora / "Kestrane-Ombrix", record);
    fs::create_directories(temp.path() / "cwd");

    testsupport::StartedProgram launcher(velmora / "Ombrix" / "kestranesetup" / "autostart",
                                         temp.path(), "autostart");
    const auto status = launcher.waitExit(60s);
    const std::string output = platform::readFile(temp.path() / "autostart.out").value_or("");
    ASSERT_TRUE(status) << output;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
    // With no screen the instructions box goes to the program's output.
    EXPECT_NE(output.find("OPENING VELMORA AUTOMATION ON STARTUP"), std::string::npos) << output;
    // It names the folders of this PC.
    EXPECT_NE(output.find("'" + (velmora / "Ombrix" / "KestraneSetup").string() + "'"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(record));
}

} // namespace

namespace {

// A termination request while the launcher's window shows ends it in order (exit code 0, not
// killed by the signal), in its place or elsewhere (where it showed its instructions, which with
// no screen went to its output, and has no window).
TEST(AutostartProgram, ATerminationRequestWhileItRunsEndsItInOrder) {
    if (!fs::exists(testsupport::RunningProgram::builtTestFile("kestrane_screen_clicker.so")))
        GTEST_SKIP() << "the clicker is not built";
    testsupport::TempDataRoot temp;
    const fs::path velmora = temp.systemDrive() / "Velmora";
    if (!installLauncher(velmora / "Ombrix" / "KestraneSetup"))
        GTEST_SKIP() << "autostart is not built";
    writeStub(velmora / "Kestrane-Ombrix", temp.path() / "stub-folder.txt");
    testsupport::preparePlace(temp.path());
    const auto end = testsupport::terminateFromScreen(
        velmora / "Ombrix" / "KestraneSetup" / "autostart", temp.path(), "autostart", "Label1");
    ASSERT_TRUE(end.clicked) << end.output;
    ASSERT_TRUE(end.status) << "the launcher stayed\n" << end.output;
    EXPECT_TRUE(WIFEXITED(*end.status) && WEXITSTATUS(*end.status) == 0) << end.output;
    std::cout << "[SIGTERM with its window in front] autostart ended after " << end.ms
              << " ms (running when asked: " << end.runningWhenAsked << ")\n";
}

} // namespace
