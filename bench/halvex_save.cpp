// The editor's library save through the encoding chain: a 3-minute 16-bit stereo file at
// 44.1 kHz coded to MPEG layer 3 (128 kbit/s) and layer 2 (192 kbit/s) as RIFF WAVE. The
// counter "realtime" is how many times faster than the sound lasts (aim: at least 20).

#include "bench/CdWaveHeader.h"
#include "bench/ScratchFolder.h"
#include "editor/CartSave.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 180;

const fs::path& folder() {
    static const fs::path f = kestrane::bench::makeScratchFolder("halvex-save-");
    return f;
}

// Two tones a fifth apart, one on each side: music-like work for the coders.
const fs::path& source() {
    static const fs::path f = [] {
        const fs::path path = folder() / "source.wav";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        const auto dataBytes = static_cast<std::uint32_t>(44100LL * kSeconds * 4);
        kestrane::bench::writeCdWaveHeader(out, dataBytes);
        std::vector<std::int16_t> block(2 * 44100);
        for (int s = 0; s < kSeconds; ++s) {
            for (std::size_t i = 0; i < block.size() / 2; ++i) {
                const double t = static_cast<double>(s * 44100 + static_cast<int>(i)) / 44100.0;
                block[2 * i] = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * 440 * t));
                block[2 * i + 1] = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * 660 * t));
            }
            std::fwrite(block.data(), 2, block.size(), out);
        }
        std::fclose(out);
        return path;
    }();
    return f;
}

void save(benchmark::State& state, const common::WaveFormatRecord& format) {
    const fs::path target = folder() / "saved.wav";
    const fs::path& wave = source();
    for (auto _ : state) {
        std::string error;
        if (!halvex::convertFile(wave, target, format, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void SaveMp3(benchmark::State& state) {
    save(state, common::mpegLayer3Format(44100, 128, 2));
}
BENCHMARK(SaveMp3)->Unit(benchmark::kMillisecond)->Iterations(2);

void SaveMp2(benchmark::State& state) {
    save(state, common::mpegLayer2Format(44100, 192, 2));
}
BENCHMARK(SaveMp2)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return kestrane::bench::runBenchmarksThenRemove(argc, argv, folder());
}
