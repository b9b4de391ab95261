#pragma once

// A built program asked to end (SIGTERM) with one of its screens in front: the operator's clicks
// bring the screen forward (through the program's own windows, by the clicker the test loads
// into it, tests/support/preload/ScreenClicker.cpp), then the system asks the program to stop.

#include "tests/support/RunningProgram.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct ScreenTermination {
    bool clicked = false;          // the clicks reached the screen
    bool runningWhenAsked = false; // the program still ran when the request was sent
    std::optional<int> status;     // its wait status; nullopt: it stayed
    long long ms = 0;              // from the request to its end
    std::string output;
};

// Starts `program` in `temp` (RunningProgram) with the clicker clicking `clicks` (the object
// names, "," between them; empty: the program's first screen), waits for the clicks to be done,
// lets their work settle, and sends SIGTERM.
inline ScreenTermination terminateFromScreen(const std::filesystem::path& program,
                                             const std::filesystem::path& temp,
                                             const std::string& tag, const std::string& clicks,
                                             RunningProgram::Options options = {}) {
    using namespace std::chrono_literals;
    ScreenTermination result;
    const std::filesystem::path clicker =
        RunningProgram::builtTestFile("kestrane_screen_clicker.so");
    const std::filesystem::path clicked = temp / (tag + "-clicked.txt");
    options.environment.push_back("LD_PRELOAD=" + clicker.string());
    // Under the address sanitizer the clicker comes before the sanitizer's runtime in the list of
    // libraries, which the runtime refuses unless told not to check.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        options.environment.push_back(std::string("ASAN_OPTIONS=") + asan +
                                      ":verify_asan_link_order=0");
    // A pause first: the clicks come once the program's loop runs and its first window shows.
    options.environment.push_back("KESTRANE_TEST_CLICKS=" +
                                  (clicks.empty() ? std::string("wait:200") : clicks));
    options.environment.push_back("KESTRANE_TEST_CLICKED=" + clicked.string());
    RunningProgram running(program, temp, tag, std::move(options));
    if (!running.started())
        return result;
    result.clicked = waitFor([&] { return std::filesystem::exists(clicked) || !running.running(); },
                             kStartDeadline) &&
                     std::filesystem::exists(clicked);
    // The click's own work settles (a window shown, a panel opened).
    std::this_thread::sleep_for(300ms);
    result.runningWhenAsked = running.running();
    const auto sent = std::chrono::steady_clock::now();
    running.signal(SIGTERM);
    result.status = running.waitExit(kCloseDeadline);
    result.ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - sent)
                    .count();
    result.output = running.output();
    return result;
}

// Each of `screens` (a name for the report, and the clicks that bring it forward) brought
// forward in a fresh start of `program` on the null audio output, then the program asked to end:
// it must end in order (exit code 0, not killed by the signal). What each end took is printed.
inline void
expectEndsInOrderFromEachScreen(const std::filesystem::path& program,
                                const std::vector<std::pair<std::string, std::string>>& screens) {
    for (const auto& [screen, clicks] : screens) {
        SCOPED_TRACE(screen);
        TempDataRoot temp;
        preparePlace(temp.path());
        RunningProgram::Options options;
        options.audio = "null";
        const auto end = terminateFromScreen(program, temp.path(), "program", clicks, options);
        ASSERT_TRUE(end.clicked) << end.output;
        EXPECT_TRUE(end.runningWhenAsked) << end.output;
        ASSERT_TRUE(end.status) << "the program stayed\n" << end.output;
        EXPECT_TRUE(WIFEXITED(*end.status) && WEXITSTATUS(*end.status) == 0) << end.output;
        std::cout << "[SIGTERM with " << screen << " in front] " << program.filename().string()
                  << " ended after " << end.ms << " ms\n";
    }
}

} // namespace testsupport
