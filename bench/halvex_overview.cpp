// The editor's overview rebuild of a 60-minute 16-bit stereo file (about 635 MB), set against
// one plain read of the same file in the same block size: the rebuild reads the file once, so
// it should cost little more than the read (aim: at most 1.5 times).

#include "bench/CdWaveHeader.h"
#include "editor/ConversionErrorLog.h"
#include "editor/HalvexProgram.h"
#include "editor/WaveEditor.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFrames = 44100LL * 3600;

// The file is made once per run, in the temporary folder, and removed by main().
const fs::path& longFile() {
    static const fs::path file = [] {
        const fs::path f =
            fs::temp_directory_path() / ("halvex-bench-" + std::to_string(::getpid()) + ".wav");
        std::FILE* out = std::fopen(f.c_str(), "wb");
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(kFrames * 4);
        kestrane::bench::writeCdWaveHeader(out, dataBytes);
        std::vector<std::int16_t> block(2 * 44100);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
        for (int s = 0; s < 3600; ++s)
            std::fwrite(block.data(), 2, block.size(), out);
        std::fclose(out);
        return f;
    }();
    return file;
}

void PlainRead(benchmark::State& state) {
    std::vector<std::uint8_t> block(halvex::WaveEditor::kOverviewBlockBytes);
    for (auto _ : state) {
        std::FILE* in = std::fopen(longFile().c_str(), "rb");
        std::size_t total = 0;
        while (const std::size_t n = std::fread(block.data(), 1, block.size(), in))
            total += n;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

void OverviewRebuild(benchmark::State& state) {
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0));
    auto audio = platform::audio::createNullAudioSystem({&clock, &clock, true});
    platform::ScriptedDialogs dialogs;
    halvex::ConversionErrorLog log(clock);
    const fs::path temp = fs::temp_directory_path();
    platform::Registry registry(temp / "halvex-bench-registry.ini"); // read only: no choice made
    halvex::WaveEditor editor(*audio, clock, clock, dialogs, log, registry, temp, temp, temp);
    editor.setColumns(960, 960);
    for (auto _ : state) {
        editor.openWaveFileTrimmed(longFile()); // the overview and the sound scan in one pass
        while (editor.rebuilding())
            clock.advance(1);
        benchmark::DoNotOptimize(editor.overviewColumns(0).data());
    }
}
BENCHMARK(OverviewRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove(longFile(), ec);
    return 0;
}
