// The audio engine's CPU cost per second of program audio: four MP3 decks playing on the
// program chain, against decoding the same four files alone.
#include "platform/audio/AudioFile.h"
#include "platform/audio/Deck.h"
#include "platform/audio/Mixer.h"
#include "tests/support/AudioFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

constexpr double kSeconds = 30.0;

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Four different 30 s MP3 files (128 kbit/s, 44.1 kHz stereo), made once.
const std::vector<std::filesystem::path>& files() {
    static std::vector<std::filesystem::path> paths = [] {
        char tmpl[] = "/tmp/kestrane-bench-XXXXXX";
        const std::filesystem::path dir = mkdtemp(tmpl);
        std::vector<std::filesystem::path> out;
        for (int i = 0; i < 4; ++i) {
            testsupport::ToneSpec audioSpec;
            audioSpec.seconds = kSeconds;
            audioSpec.frequency = 220.0 * (i + 1);
            audioSpec.amplitude = 0.2;
            out.push_back(dir / ("deck" + std::to_string(i) + ".mp3"));
            testsupport::writeBytes(out.back(), testsupport::encodeMp3(audioSpec, 128));
        }
        return out;
    }();
    return paths;
}

void BM_DecodeFourFilesAlone(benchmark::State& state) {
    const auto& f = files();
    std::vector<float> buf(2 * 1152);
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        for (const auto& p : f) {
            auto opened = openAudioFile(p);
            while (opened.decoder->read(buf.data(), 1152) > 0) {
            }
        }
        state.SetIterationTime(processCpuSeconds() - cpu0);
    }
    state.SetLabel("process CPU per iteration = 30 s of program audio");
}

// The same decoding, paced in real time on one thread (1024 frames of each file every
// 1024 / 44100 s): what decoding alone costs when the machine is mostly idle between blocks.
void BM_DecodeFourFilesAloneRealTime(benchmark::State& state) {
    const auto& f = files();
    std::vector<float> buf(2 * 1024);
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        std::vector<std::unique_ptr<AudioDecoder>> decoders;
        for (const auto& p : f)
            decoders.push_back(openAudioFile(p).decoder);
        auto next = std::chrono::steady_clock::now();
        for (bool any = true; any;) {
            any = false;
            for (auto& d : decoders)
                any = d->read(buf.data(), 1024) > 0 || any;
            next += std::chrono::microseconds(1024LL * 1000000 / 44100);
            std::this_thread::sleep_until(next);
        }
        state.SetIterationTime(processCpuSeconds() - cpu0);
    }
    state.SetLabel("process CPU per iteration = 30 s of program audio");
}

// The whole program path: four decks decoding ahead into their rings, the mixer with master
// volume and peak detection, rendered in 1024-frame blocks. Inline: as fast as it goes, on one
// thread (the engine's own work). Worker: the decks' threads and a render paced in real time
// like a sound card, so the figure includes every wake-up; it takes 30 s of wall time.
// Process CPU time counts every thread.
void runChain(benchmark::State& state, DecodeMode mode) {
    const auto& f = files();
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        AudioEventQueue events;
        std::vector<std::unique_ptr<Deck>> decks;
        std::vector<Deck*> inputs;
        for (int i = 0; i < 4; ++i) {
            decks.push_back(std::make_unique<Deck>(i + 1, mode, events));
            inputs.push_back(decks.back().get());
        }
        Mixer mixer(inputs);
        const double cpu0 = processCpuSeconds();
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < 4; ++i) {
            decks[static_cast<std::size_t>(i)]->setFileName(
                f[static_cast<std::size_t>(i)].string());
            mixer.openInput(i);
        }
        for (;;) {
            if (mode == DecodeMode::Worker) {
                // Paced like a sound card: one block every 1024 / 44100 s.
                next += std::chrono::microseconds(1024LL * 1000000 / 44100);
                std::this_thread::sleep_until(next);
            }
            std::fill(out.begin(), out.end(), 0.0f);
            mixer.renderAdd(out.data(), 1024);
            bool all = true;
            for (int i = 0; i < 4; ++i)
                all = all && mixer.inputFinished(i);
            if (all)
                break;
        }
        state.SetIterationTime(processCpuSeconds() - cpu0);
        benchmark::DoNotOptimize(mixer.takePeak());
    }
    state.SetLabel("process CPU per iteration = 30 s of program audio");
}

void BM_ProgramChainFourDecksWorker(benchmark::State& state) {
    runChain(state, DecodeMode::Worker);
}
void BM_ProgramChainFourDecksInline(benchmark::State& state) {
    runChain(state, DecodeMode::Inline);
}

} // namespace

BENCHMARK(BM_DecodeFourFilesAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProgramChainFourDecksInline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_DecodeFourFilesAloneRealTime)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ProgramChainFourDecksWorker)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
