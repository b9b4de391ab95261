// One tick of the timed recorder's 20 ms timer with the week's 5-minute test schedule (2016
// events) late on Saturday, after the day's last event: the scan passes every event of the week
// before it finds none left today. The figure should stay under 50 µs a tick.

#include "main/recording/TimedRecordList.h"
#include "main/recording/TimedRecorder.h"
#include "platform/Dialogs.h"
#include "platform/SimulatedClock.h"
#include "tests/support/TempDataRoot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace kestrane::recording;

// Drops every entry, so the measured tick carries no cost of writing a log.
struct QuietLog final : kestrane::links::EventLog {
    void UpdateEventLog(const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&) override {}
    void UpdateError(const std::string&, int, int) override {}
};
// Ignores each switch request and reports source 0 whatever was asked before, so no state carries
// over from one tick to the next.
struct NoSwitcher final : RecordSwitcher {
    void forceRecordSwitcher(int) override {}
    void SetRecordSwitcher(int) override {}
    int lastRecordSource() const override { return 0; }
};
// Has no files behind it: a cart number resolves to an empty path and a move to the deleted files
// reports failure. The directory is a member because directory() hands out a reference, which must
// stay valid after the call.
struct EmptyLibrary final : RecordingLibrary {
    std::filesystem::path libraryFolder() const override { return "/library"; }
    const kestrane::library::Directory& directory() const override { return directory_; }
    bool moveToDeletedFiles(const std::filesystem::path&, const std::string&,
                            const std::string&) override {
        return false;
    }
    std::filesystem::path GetFilePathByCartno(const std::string&) const override { return {}; }
    void requestRescan() override {}
    void addRecording(const kestrane::library::DirectoryInfo&) override {}
    kestrane::library::Directory directory_{200};
};
// Refuses each start and reports that nothing is recording, so no audio device or file is touched.
struct SilentAudio final : RecorderAudio {
    bool startRecording(const std::filesystem::path&, std::string*) override { return false; }
    void stopRecording() override {}
    bool recording() const override { return false; }
    std::int64_t recordedMs() const override { return 0; }
    std::optional<int> takeMonitorPeak() override { return 120; }
    void resetPeakDetect() override {}
    std::array<int, 2> takeInputLevels() override { return {120, 120}; }
};

struct IdleEncoding final : EncodingChainState {
    bool inputRunning() const override { return false; }
    std::optional<int> waveFileSampleRate() const override { return 44100; }
};

void TimedRecorderTickLateSaturday(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the list and the recorder that were given
    // paths inside it.
    testsupport::TempDataRoot root;
    // Nothing here advances this clock, so each tick sees the same Saturday moment however long
    // the benchmark runs.
    platform::SimulatedClock clock(
        platform::SimulatedClock::localDateTime(2026, 3, 21, 23, 57, 31));
    platform::ScriptedDialogs dialogs;
    dialogs.defaultAnswer = true;
    QuietLog log;
    TimedRecordList list(root.path() / "KestraneTimeRec.kst", log, dialogs);
    list.settings.testOn = true;
    list.makeTestSchedule(5);
    // One event every 5 minutes makes 288 a day, and 7 x 288 = 2016. With a shorter list the scan
    // would have less to pass and the figure would look better than it is.
    if (list.lineCount() != 2016) {
        state.SkipWithError("the test schedule was not written");
        return;
    }
    NoSwitcher switcher;
    EmptyLibrary library;
    SilentAudio audio;
    IdleEncoding encoding;
    TimedRecorder recorder(
        list, switcher, library, audio, encoding, log, dialogs, clock, clock,
        TimedRecorderPlaces{root.path() / "TempFiles", root.path() / "Liners", root.path()});
    // Past the first load of the list (30 ticks).
    for (int i = 0; i < 40; ++i)
        recorder.Timer1Timer();
    // The library picks the number of iterations; the ticks above stay outside the timing.
    for (auto _ : state)
        recorder.Timer1Timer();
    state.counters["events"] = list.lineCount();
}
BENCHMARK(TimedRecorderTickLateSaturday)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
