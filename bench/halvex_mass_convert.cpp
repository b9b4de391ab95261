// Mass conversion of a folder of ten 3-minute 16-bit stereo WAV files (44.1 kHz) to MPEG
// layer 3 (128 kbit/s), against coding the same ten files alone through the encoding chain.
// The counter "ratio" is the mass conversion's time over the plain coding's (aim: at most
// 1.2): copying, normalizing, trimming, tagging and the one-step-a-tick pacing cost that much
// at most. The tick is driven as fast as the workers allow, as the program's 100 ms clock
// would be on a run of hours.

#include "bench/CdWaveHeader.h"
#include "bench/ScratchFolder.h"
#include "editor/MassConversion.h"
#include "platform/Registry.h"
#include "platform/SimulatedClock.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 180;
constexpr int kFiles = 10;

const fs::path& folder() {
    static const fs::path f = [] {
        const fs::path d = kestrane::bench::makeScratchFolder("halvex-mass-");
        fs::create_directories(d / "library");
        fs::create_directories(d / "TempFls");
        fs::create_directories(d / "alone");
        return d;
    }();
    return f;
}

void writeSource(const fs::path& path, double pitch) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const auto dataBytes = static_cast<std::uint32_t>(44100LL * kSeconds * 4);
    kestrane::bench::writeCdWaveHeader(out, dataBytes);
    std::vector<std::int16_t> block(2 * 44100);
    for (int s = 0; s < kSeconds; ++s) {
        for (std::size_t i = 0; i < block.size() / 2; ++i) {
            const double t = static_cast<double>(s * 44100 + static_cast<int>(i)) / 44100.0;
            // Quiet first and last seconds, for the trimmer to cut.
            const double level = (s == 0 || s == kSeconds - 1) ? 0.0 : 9000.0;
            block[2 * i] = static_cast<std::int16_t>(level * std::sin(2 * M_PI * pitch * t));
            block[2 * i + 1] =
                static_cast<std::int16_t>(level * std::sin(2 * M_PI * pitch * 1.5 * t));
        }
        std::fwrite(block.data(), 2, block.size(), out);
    }
    std::fclose(out);
}

const std::vector<fs::path>& sources() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> out;
        for (int i = 0; i < kFiles; ++i) {
            out.push_back(folder() / "library" / ("song" + std::to_string(i) + ".wav"));
            writeSource(out.back(), 220.0 + 40.0 * i);
        }
        return out;
    }();
    return files;
}

const common::WaveFormatRecord kFormat = common::mpegLayer3Format(44100, 128, 2);

void MassConvertAgainstCodingAlone(benchmark::State& state) {
    const auto& files = sources();
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0));
    platform::ScriptedDialogs dialogs;
    halvex::ConversionErrorLog log(clock);
    platform::Registry registry(folder() / "registry.ini");
    halvex::CartSave encoding(dialogs, log, registry);
    // The window's boxes as they stand at start: Silence 40 dB, Norm "0".
    struct StartBoxes final : halvex::LevelBoxes {
        std::string silenceBox() const override { return "40"; }
        std::string normBox() const override { return "0"; }
    } boxes;
    encoding.setFormat(kFormat);
    double ratio = 0;
    for (auto _ : state) {
        const auto aloneStart = std::chrono::steady_clock::now();
        for (const auto& file : files) {
            std::string error;
            if (!halvex::convertFile(file, folder() / "alone" / file.filename(), kFormat, &error))
                state.SkipWithError(error.c_str());
        }
        const double alone =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - aloneStart).count();

        halvex::MassConversion mass(clock, dialogs, log, encoding, boxes, folder() / "TempFls",
                                    folder());
        mass.setSourceFolder(folder() / "library");
        const auto massStart = std::chrono::steady_clock::now();
        mass.start();
        while (mass.running() || mass.ending()) {
            clock.advance(100);
            mass.process();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double massSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - massStart).count();
        if (mass.filesDone() != kFiles)
            state.SkipWithError("not every file was converted");
        ratio = massSeconds / alone;
        state.counters["alone_s"] = alone;
        state.counters["mass_s"] = massSeconds;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(MassConvertAgainstCodingAlone)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return kestrane::bench::runBenchmarksThenRemove(argc, argv, folder());
}
