// The daily backup: when it is due, what one day keeps, which old backup goes, and that a
// failed backup deletes nothing.

#include "main/shell/DailyBackups.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using kestrane::links::BackupArchives;
using kestrane::shell::backupToPrune;
using kestrane::shell::DailyBackupFile;
using kestrane::shell::DailyBackups;
using kestrane::shell::sameDayBackups;
using testsupport::TempDataRoot;

// Turns a simulated local date and time into whole seconds since the epoch, the form in which
// DailyBackupFile carries its time. The rule tests can then state when a backup was made without
// any file on disk.
std::int64_t at(int y, int mo, int d, int h, int mi) {
    return std::chrono::duration_cast<std::chrono::seconds>(
               platform::SimulatedClock::localDateTime(y, mo, d, h, mi).time_since_epoch())
        .count();
}

TEST(DailyBackupRules, OfEightTheEarliestMadeGoesTheFirstByNameOnATie) {
    std::vector<DailyBackupFile> files;
    for (int d = 1; d <= 7; ++d)
        files.push_back(
            {"1-" + std::to_string(d + 1) + "-2026 BUZip.exe", at(2026, 1, d + 1, 9, 0)});
    // Named as if it were the newest, made first of all (a restored or copied file).
    files.push_back({"9-9-2026 BUZip.exe", at(2026, 1, 1, 9, 0)});
    // The loop gives seven files made on January 2 to 8, and the eighth was made on January 1. Its
    // name reads as September 9, so this result shows that the time made decides and the date in
    // the name does not.
    EXPECT_EQ(backupToPrune(files), "9-9-2026 BUZip.exe");
    files.pop_back();
    EXPECT_EQ(backupToPrune(files), std::nullopt); // seven stay
    // Made at the same second as "1-2-2026 BUZip.exe". The tie falls to the name, where "0" sorts
    // before "1", although this file stands last in the list.
    files.push_back({"0 tie.exe", at(2026, 1, 2, 9, 0)});
    EXPECT_EQ(backupToPrune(files), "0 tie.exe");
    // Ten present: still only one goes per backup.
    files.push_back({"z1.exe", at(2026, 1, 9, 9, 0)});
    files.push_back({"z2.exe", at(2026, 1, 9, 9, 0)});
    EXPECT_EQ(backupToPrune(files), "0 tie.exe");
}

TEST(DailyBackupRules, TheDaysOlderBackupsAreTheOnesMadeTodayButTheNewOne) {
    const auto today =
        platform::Clock::toLocal(platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
    const std::vector<DailyBackupFile> files = {{"a", at(2026, 3, 15, 0, 1)},
                                                {"b", at(2026, 3, 14, 23, 59)},
                                                {"c", at(2026, 3, 15, 9, 59)},
                                                {"new", at(2026, 3, 15, 10, 0)},
                                                {"d", at(2025, 3, 15, 10, 0)}};
    // "a" and "c" were made on March 15, 2026. "b" misses the day by one minute before midnight,
    // "d" has the right day and month in the wrong year, and "new" is left out by its name
    // although it was made today.
    EXPECT_EQ(sameDayBackups(files, today, "new"), (std::vector<std::string>{"a", "c"}));
}

// The fixture itself serves as report source and support sender, with empty lists and a sender
// that does nothing, so the writer and the archives can be handed the test object. It also holds
// what outlives one run of the program: the files, the clock, the dialogs and the log.
class DailyBackupsTest : public ::testing::Test,
                         public kestrane::links::ReportSources,
                         public kestrane::links::SupportSender {
protected:
    DailyBackupsTest()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0)),
          writer(root(), *this, log) {}

    // GTEST_SKIP returns from SetUp and the test body is not run. The archive needs this stub,
    // while the two DailyBackupRules tests do not use the fixture and run without it.
    void SetUp() override {
        if (!fs::exists("/usr/bin/unzipsfx"))
            GTEST_SKIP() << "the Debian package unzip is not installed";
        TempDataRoot::writeFile(root() / "KestraneSetup" / "Station Name.txt", "KXYZ\r\n");
    }

    fs::path root() const { return temp.dataRoot(); }
    fs::path folder() const { return root() / "KestraneDailyBackUps"; }

    // One run of the program: `ticks` system-time ticks of 40 ms, then the worker's end.
    void runTicks(DailyBackups& daily, BackupArchives& archives, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            clock.advance(40);
            daily.CreateDailyBackups();
        }
        // The worker runs in real time, which the simulated clock cannot hurry, so this limit is
        // on the steady clock. Ticks go on during the wait, so a call takes at least `ticks` times
        // 40 ms of simulated time: 1200 ticks are 48 seconds, plus 40 ms for each wait step.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (daily.busy() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            clock.advance(40);
            daily.CreateDailyBackups();
        }
        // A fatal assertion here leaves only runTicks. The calling test goes on with the failure
        // recorded.
        ASSERT_FALSE(daily.busy());
        ASSERT_FALSE(archives.busy());
    }

    // A program run on the station: its own archive writer and daily backup.
    struct Run {
        // A new Run stands for a program start. `archives` is declared before `daily` because
        // `daily` is built with it, and members are destroyed in reverse order, so `daily` also
        // goes first.
        Run(DailyBackupsTest& t, fs::path stub = "/usr/bin/unzipsfx")
            : archives({t.clock, t.clock, t.dialogs, t.log}, {t.root(), std::move(stub)}, t.writer,
                       t),
              daily(t.clock, archives, t.log, t.folder()) {}
        BackupArchives archives;
        DailyBackups daily;
    };

    int count(const std::string& title) const {
        int n = 0;
        for (const auto& e : log.entries)
            n += e.title == title;
        return n;
    }

    fs::path libraryFolder() const override { return root() / "Library"; }
    std::vector<std::string> processNames() override { return {}; }
    std::vector<std::string> cpuUsageLines() override { return {}; }
    void startSender() override {}

    // The order of these members matters: the initializer of `writer` calls root(), which reads
    // `temp`, and is given `log`, so both must stay above it.
    TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    kestrane::links::SupportReportWriter writer;
};

TEST_F(DailyBackupsTest, DueAtTheTwelveHundredthTickAndOnceADay) {
    Run run(*this);
    runTicks(run.daily, run.archives, 1199);
    EXPECT_FALSE(fs::exists(folder()));
    // Called directly because runTicks would wait until the worker is done, and busy() could not
    // be seen as true. The clock is not moved for this call, so it is the count of calls that
    // makes the backup due.
    run.daily.CreateDailyBackups(); // tick 1200
    EXPECT_TRUE(run.daily.busy());
    EXPECT_TRUE(fs::is_directory(folder())); // made before the archive
    // Long enough for two more rounds of 1200 ticks on the same day, neither of which may make a
    // second archive.
    runTicks(run.daily, run.archives, 3000);
    EXPECT_EQ(platform::listPlainFiles(folder()).size(), 1u);
    EXPECT_EQ(count("created daily BU"), 1);
    EXPECT_TRUE(dialogs.shown.empty()); // never a box on the timer's path
}

TEST_F(DailyBackupsTest, ThreeStartsOnOneDayLeaveOneArchive) {
    for (int start = 0; start < 3; ++start) {
        Run run(*this);
        // Starts fall at 10:00:00, about 11:00:48 and about 12:01:36, and each backup comes 48
        // seconds later. The third is thus made at about 12:02:24, and the prefix "12-0" checked
        // below leaves room until 12:09 for the wait steps.
        runTicks(run.daily, run.archives, 1200);
        clock.advance(60 * 60 * 1000); // an hour later the program starts again
    }
    const auto files = platform::listPlainFiles(folder());
    ASSERT_EQ(files.size(), 1u);
    // The third start's, made shortly after noon.
    EXPECT_EQ(files.front().rfind("3-15-2026 12-0", 0), 0u) << files.front();
    // Each start did make its archive; the single file left means the earlier ones of that day
    // were removed.
    EXPECT_EQ(count("created daily BU"), 3);
}

TEST_F(DailyBackupsTest, APassingDayAddsOneAndTheEighthOldestGoes) {
    Run run(*this);
    for (int day = 0; day < 9; ++day) {
        // The same Run goes on through all nine days, so the once-a-day limit has to lift at each
        // new date. Backups are made on March 15 to 23: the eighth, on the 22nd, pushes out the
        // 15th, and the ninth pushes out the 16th, leaving the 17th to the 23rd.
        runTicks(run.daily, run.archives, 1200);
        clock.runUntil(platform::SimulatedClock::localDateTime(2026, 3, 16 + day, 0, 0, 0));
    }
    const auto files = platform::listPlainFiles(folder());
    EXPECT_EQ(files.size(), 7u);
    // The first two days' backups were pruned.
    for (const auto& f : files) {
        EXPECT_EQ(f.find("3-15-2026"), std::string::npos) << f;
        EXPECT_EQ(f.find("3-16-2026"), std::string::npos) << f;
    }
}

TEST_F(DailyBackupsTest, AFailedArchiveIsLoggedAndTheOldOnesStay) {
    // A successful backup would replace this one, as it carries the same day. It has to survive
    // because old backups may go only once the new archive exists.
    TempDataRoot::writeFile(folder() / "3-15-2026 8-00-00 AM BUZip.exe", "this morning's");
    TempDataRoot::writeFile(folder() / "3-14-2026 8-00-00 AM BUZip.exe", "yesterday's");
    Run run(*this, root() / "no-unzipsfx");
    runTicks(run.daily, run.archives, 1200);
    // Still two also means that the failed attempt left no partial archive behind.
    EXPECT_EQ(platform::listPlainFiles(folder()).size(), 2u);
    EXPECT_EQ(count("created daily BU"), 0);
    EXPECT_EQ(count("Daily BU failed"), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
