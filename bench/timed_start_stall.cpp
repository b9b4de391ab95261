// Timed starts while the window thread (here, this program's main thread) is held: the program
// output on the real-time file output (its own render thread), one deck playing, the next deck's
// start cued at a time of day as the automation cues a timed event (Mixer::cueSegueAtUs), and the
// window thread held over that time, by giving a deck a 60-minute MP3 there, or by a long hold that
// stands for a library scan on slow storage. The figure: how far from its time the timed deck is
// heard, in milliseconds, read from the output frame it started at.
//
// Run it under build/tests/kestrane_slow_reads.so (LD_PRELOAD, $SLOW_READ_US) to give every read
// of the files a delay, as storage that answers slowly would: the open of the 60-minute file, on
// its deck's worker, then takes the longer, and "held" shows what of it the window thread waits.
//
// Usage: bench_timed_start_stall [trials]

#include "platform/audio/AudioEvents.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Deck.h"
#include "platform/audio/Mixer.h"
#include "tests/support/AudioFixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace platform::audio;
namespace fs = std::filesystem;

namespace {

std::int64_t steadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepUntilUs(std::int64_t us) {
    const std::int64_t now = steadyUs();
    if (us > now)
        std::this_thread::sleep_for(std::chrono::microseconds(us - now));
}

// A 60-minute MP3: ten seconds of tone, its frames repeated (constant bit rate, no tags).
fs::path longMp3(const fs::path& folder) {
    testsupport::ToneSpec tone;
    tone.seconds = 10.0;
    tone.frequency = 440.0;
    const std::string ten = testsupport::encodeMp3(tone, 128);
    std::string hour;
    hour.reserve(ten.size() * 360);
    for (int i = 0; i < 360; ++i)
        hour += ten;
    const fs::path path = folder / "hour.mp3";
    testsupport::writeBytes(path, hour);
    return path;
}

struct Trial {
    const char* hold;
    double heldMs = 0;
    double errorMs = 0;
    bool heard = false;
};

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    char pattern[] = "/tmp/kestrane-timed-start-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    testsupport::ToneSpec tone;
    tone.seconds = 30.0;
    tone.frequency = 330.0;
    testsupport::writeToneWav(folder / "onair.wav", tone);
    tone.frequency = 550.0;
    testsupport::writeToneWav(folder / "timed.wav", tone);
    const fs::path hour = longMp3(folder);

    auto system = createNullAudioSystem({}, folder / "air.wav");
    AudioEventQueue events;
    Deck onAir(1, DecodeMode::Worker, events);
    Deck timed(2, DecodeMode::Worker, events);
    Deck big(3, DecodeMode::Worker, events);
    Mixer mixer({&onAir, &timed});
    OutputBus* bus = system->bus(0);
    if (!bus || !bus->enable(mixer, {}, nullptr)) {
        std::fprintf(stderr, "no output\n");
        return 1;
    }

    std::vector<Trial> results;
    for (int t = 0; t < trials; ++t) {
        for (const char* hold : {"none", "open 60-min MP3", "hold 3 s"}) {
            Trial r;
            r.hold = hold;
            mixer.cancelSegue();
            mixer.closeInput(0);
            mixer.closeInput(1);
            big.setFileName("");
            onAir.setFileName((folder / "onair.wav").string());
            timed.setFileName((folder / "timed.wav").string());
            mixer.openInput(0);
            // The timed event is cued a second ahead, as the automation cues it once a player
            // is free; its time falls inside the hold.
            const std::int64_t atUs = steadyUs() + 1'500'000;
            if (!mixer.cueSegueAtUs(1, 0, atUs, true))
                std::fprintf(stderr, "the timed start was not cued\n");
            sleepUntilUs(atUs - 400'000);
            const std::int64_t held = steadyUs();
            if (std::string(hold) == "open 60-min MP3") {
                big.setFileName(hour.string());
                // What else the window thread does with a cart it loads: its length.
                (void)big.lengthMs();
            } else if (std::string(hold) == "hold 3 s") {
                std::this_thread::sleep_for(std::chrono::seconds(3));
            }
            r.heldMs = static_cast<double>(steadyUs() - held) / 1000.0;
            sleepUntilUs(std::max(atUs, steadyUs()) + 500'000);
            const auto started = timed.startedAtOutputFrame();
            const auto due = mixer.frameAtUs(atUs);
            if (started && due) {
                r.heard = true;
                r.errorMs = static_cast<double>(*started - *due) * 1000.0 / kOutputRate;
            }
            results.push_back(r);
        }
    }
    bus->detach(mixer);

    std::printf("timed starts, the window thread held over their time (%s):\n",
                std::getenv("SLOW_READ_US") ? "reads delayed" : "plain storage");
    for (const Trial& r : results)
        std::printf("  %-18s held %8.1f ms  timed start %s %+.2f ms from its time\n", r.hold,
                    r.heldMs, r.heard ? "heard" : "NOT HEARD", r.errorMs);
    fs::remove_all(folder);
    return 0;
}
