// The GUI thread's share of the station's archives: the zipping runs on a worker, so what the
// player timers can feel is only the start of a run and the poll that takes up its end. A
// station's setup and a week of schedules; the daily backup with a week of backups in its
// folder (the new one written, the oldest pruned), and ten backups of the week in a row. The
// figures are the GUI thread's time only (manual time); aim: under 20 ms a run.

#include "main/links/BackupArchives.h"
#include "main/shell/DailyBackups.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace kestrane;
using Steady = std::chrono::steady_clock;

class NoReports final : public links::ReportSources, public links::SupportSender {
public:
    explicit NoReports(fs::path library) : library_(std::move(library)) {}
    fs::path libraryFolder() const override { return library_; }
    std::vector<std::string> processNames() override { return {"Kestrane-Ombrix"}; }
    std::vector<std::string> cpuUsageLines() override { return {"CPU % USED", "3"}; }
    void startSender() override {}

private:
    fs::path library_;
};

struct Station {
    Station()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 16, 10, 0, 0)),
          sources(root() / "Library"), writer(root(), sources, log),
          archives({clock, clock, dialogs, log}, {root(), "/usr/bin/unzipsfx"}, writer, sources),
          daily(clock, archives, log, root() / links::archiveTexts::kDailyFolder) {
        using testsupport::TempDataRoot;
        for (int i = 0; i < 40; ++i)
            TempDataRoot::writeFile(root() / "KestraneSetup" /
                                        ("Setup " + std::to_string(i) + ".txt"),
                                    std::string(2000, static_cast<char>('a' + i % 26)));
        TempDataRoot::writeFile(root() / "KestraneSchdl" / "PCSched.kst",
                                std::string(16800 * 64, '\0'));
        for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
            TempDataRoot::writeFile(root() / "KestraneDaySched" / (std::string(day) + ".txt"),
                                    std::string(24 * 40 * 40, 'x'));
        TempDataRoot::writeFile(root() / "KestraneLogs" / "PCLog.kst", std::string(200000, 'l'));
    }
    fs::path root() const { return temp.dataRoot(); }

    // Steps the clock's poll until the archive is taken up; returns the GUI thread's time spent
    // in the steps (the worker's time between them is not counted).
    template <typename Done> double pollUntil(Done done) {
        double gui = 0;
        while (!done()) {
            std::this_thread::yield();
            const auto t0 = Steady::now();
            clock.advance(links::BackupArchives::kPollMs);
            gui += std::chrono::duration<double>(Steady::now() - t0).count();
        }
        return gui;
    }

    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    NoReports sources;
    links::SupportReportWriter writer;
    links::BackupArchives archives;
    shell::DailyBackups daily;
};

void BM_DailyBackupGuiThread(benchmark::State& state) {
    Station s;
    for (auto _ : state) {
        // A new day: the backup falls due on its 1200th tick.
        s.clock.advance(24LL * 3600 * 1000);
        double gui = 0;
        for (int tick = 0; tick < shell::DailyBackups::kDueTick; ++tick) {
            const auto t0 = Steady::now();
            s.daily.CreateDailyBackups();
            gui += std::chrono::duration<double>(Steady::now() - t0).count();
        }
        gui += s.pollUntil([&] { return !s.daily.busy(); });
        state.SetIterationTime(gui);
    }
    state.counters["kept"] = static_cast<double>(s.daily.listBackups().size());
}
BENCHMARK(BM_DailyBackupGuiThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TenWeekBackupsGuiThread(benchmark::State& state) {
    Station s;
    for (auto _ : state) {
        double gui = 0;
        for (int i = 0; i < 10; ++i) {
            const auto t0 = Steady::now();
            s.archives.CreateBackupZip(links::ArchiveKind::Backup, false);
            gui += std::chrono::duration<double>(Steady::now() - t0).count();
            gui += s.pollUntil([&] { return !s.archives.busy(); });
        }
        state.SetIterationTime(gui);
    }
}
BENCHMARK(BM_TenWeekBackupsGuiThread)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
