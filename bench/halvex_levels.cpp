// The editor's level tools on a 3-minute 16-bit stereo file (about 32 MB): normalize (one scan
// pass and one write pass) followed by trim (a search from each end and one write pass), set
// against one plain read of the same file (aim: at most 3 times the read).

#include "bench/CdWaveHeader.h"
#include "bench/ScratchFolder.h"
#include "editor/LevelTools.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFrames = 44100LL * 180;

const fs::path& folder() {
    static const fs::path f = kestrane::bench::makeScratchFolder("halvex-levels-");
    return f;
}

// Half a second of quiet at both ends around a half-scale saw, so trim has work to do.
void writeFile(const fs::path& f) {
    std::FILE* out = std::fopen(f.c_str(), "wb");
    const auto dataBytes = static_cast<std::uint32_t>(kFrames * 4);
    kestrane::bench::writeCdWaveHeader(out, dataBytes);
    std::vector<std::int16_t> block(2 * 44100);
    for (int s = 0; s < 180; ++s) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            const bool quiet = (s == 0 && i < 44100) || (s == 179 && i >= 44100);
            block[i] = quiet ? 0 : static_cast<std::int16_t>((i * 37) % 16000 - 8000);
        }
        std::fwrite(block.data(), 2, block.size(), out);
    }
    std::fclose(out);
}

struct NoLog final : halvex::ConversionLog {
    void logConversionError(const std::string&) override {}
};

void PlainRead(benchmark::State& state) {
    const fs::path f = folder() / "read.wav";
    writeFile(f);
    std::vector<std::uint8_t> block(4096);
    for (auto _ : state) {
        std::FILE* in = std::fopen(f.c_str(), "rb");
        std::size_t total = 0;
        while (const std::size_t n = std::fread(block.data(), 1, block.size(), in))
            total += n;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

void NormalizeAndTrim(benchmark::State& state) {
    const fs::path f = folder() / "tools.wav";
    NoLog log;
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(f);
        state.ResumeTiming();
        halvex::normalizeFile(f, std::nullopt, log);
        halvex::trimSilence(f, 300, log);
    }
}
BENCHMARK(NormalizeAndTrim)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kestrane::bench::runBenchmarksThenRemove(argc, argv, folder());
}
