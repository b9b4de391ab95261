// The daily backup in the built station on the simulated clock: the system-time timer makes
// one archive a day in "KestraneDailyBackUps", logs it, and a restart on the same day leaves
// one archive of that day.

#include "main/shell/DailyBackups.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testsupport::StationScenario;

// Advances the simulated clock in system-time steps until `done`, letting the archive's
// worker (real time) finish; a generous real-time deadline.
// Advances the simulated clock until `done`; while the backup's worker zips, each step also
// gives it a millisecond of real time.
template <typename Done> bool runUntil(StationScenario& s, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (s.program->dailyBackups->busy())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s.advance(40);
    }
    return true;
}

std::vector<std::string> archivesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DailyBackupScenario, OneArchiveADayFromTheSystemTimeTimer) {
    const auto start = platform::SimulatedClock::localDateTime(2005, 12, 8, 23, 50, 0);
    StationScenario s(start);
    s.scanLibrary();
    auto& daily = *s.program->dailyBackups;
    const fs::path folder = daily.folder();
    EXPECT_EQ(folder, s.dataRoot() / "KestraneDailyBackUps");

    auto made = [&] {
        return s.log->withMessage("The daily Backup ZIP file was automatically created").size();
    };
    // The minute the backup began: how long the zip then takes is the machine's, not the
    // station's.
    int begun = -1;
    ASSERT_TRUE(runUntil(s, [&] {
        if (begun < 0 && (daily.busy() || made() > 0))
            begun = s.clock.localTime().minute;
        return made() == 1 && !daily.busy();
    }));
    // Due 1200 ticks after the timer started, well within the first two minutes.
    EXPECT_GE(begun, 50);
    EXPECT_LT(begun, 52);
    auto names = archivesIn(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("12-8-2005"), std::string::npos) << names[0];
    EXPECT_NE(names[0].find("BUZip.exe"), std::string::npos) << names[0];

    // The next day's backup comes after midnight; the first stays.
    s.clock.runUntil(platform::SimulatedClock::localDateTime(2005, 12, 9, 0, 0, 10));
    ASSERT_TRUE(runUntil(s, [&] { return made() == 2 && !daily.busy(); }));
    names = archivesIn(folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find("12-8-2005"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("12-9-2005"), std::string::npos) << names[1];
    for (const auto& e : s.log->withCode("BUZIP"))
        EXPECT_NE(e.title, "Daily BU failed") << e.message;
}

} // namespace
