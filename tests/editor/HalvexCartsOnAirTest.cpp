// Carts Halvex saved, on the station's air: the MPEG carts of "Save File" (layer 3 and layer 2,
// as RIFF WAVE) and of "Save as MPEG File" (a plain MP3), played one after another by automation
// on the `file` output with a PCM cart between them, read back sample by sample. An encoder's
// delay kept in a cart would be a silence at its start; none is heard.

#include "editor/CartSave.h"
#include "editor/MpegJobs.h"
#include "tests/support/AirCheck.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halvexcartsonairtest {

namespace {

namespace fs = std::filesystem;
using testsupport::CartSpec;
using testsupport::StationScenario;

// How Halvex writes a cart: through the save's encoding chain in a format, or as "Save as MPEG
// File" does; none: the station's own PCM tone.
enum class Writer { Pcm, SaveFileLayer3, SaveFileLayer2, SaveAsMpegFile };

struct HalvexCart {
    const char* cart;
    Writer writer;
    double frequency;
};

// The cart's tone, 5 s beginning at its first frame, saved into the library under the coded
// name the scenario gives the cart (its extension the file's kind).
void saveAsHalvexDoes(StationScenario& s, const HalvexCart& c, const fs::path& work) {
    const bool mpeg = c.writer != Writer::Pcm;
    const fs::path coded = s.addCart(mpeg ? CartSpec(c.cart, 5.0).withFrequency(c.frequency).asMp3()
                                          : CartSpec(c.cart, 5.0).withFrequency(c.frequency));
    if (!mpeg)
        return;
    const fs::path tone = work / (std::string(c.cart) + ".wav");
    testsupport::writeToneWav(tone, {.seconds = 5.0, .frequency = c.frequency});
    fs::remove(coded);
    std::string error;
    switch (c.writer) {
    case Writer::SaveFileLayer3:
        ASSERT_TRUE(
            halvex::convertFile(tone, coded, common::mpegLayer3Format(44100, 128, 2), &error))
            << error;
        break;
    case Writer::SaveFileLayer2: {
        const fs::path mp2 = fs::path(coded).replace_extension(".mp2");
        ASSERT_TRUE(halvex::convertFile(tone, mp2, common::mpegLayer2Format(44100, 192, 2), &error))
            << error;
        break;
    }
    case Writer::SaveAsMpegFile: {
        halvex::FileJob job;
        job.startEncode(tone, coded);
        const auto result = job.take();
        ASSERT_TRUE(result.ok) << result.error;
        break;
    }
    case Writer::Pcm:
        break;
    }
}

// How far the air's first 10 ms from `at` seconds are from the cart's tone (a sine of
// `frequency` at half of full scale, beginning at phase 0) as it was saved: the root mean square
// of the difference. An encoder's delay (11 to 25 ms) makes these 10 ms silence, or the tone
// shifted, far from it; the codec's own error is a small fraction.
double toneError(const testsupport::WavContents& w, double frequency, double at) {
    const auto start = static_cast<long long>(std::llround(at * w.sampleRate));
    const int n = w.sampleRate / 100;
    double e = 0;
    for (int i = 0; i < n; ++i) {
        const long long frame = std::min(start + i, w.frames() - 1);
        const double want = 0.5 * std::sin(2 * M_PI * frequency * i / w.sampleRate);
        e += std::pow(w.samples[static_cast<std::size_t>(frame * w.channels)] - want, 2);
    }
    return std::sqrt(e / n);
}

} // namespace

TEST(HalvexCartsOnAir, MpegCartsHalvexSavedFollowOneAnotherWithNoGap) {
    const HalvexCart carts[] = {{"1001", Writer::Pcm, 385.0},
                                {"1002", Writer::SaveFileLayer3, 440.0},
                                {"1003", Writer::SaveFileLayer2, 495.0},
                                {"1004", Writer::SaveAsMpegFile, 550.0},
                                {"1005", Writer::SaveFileLayer3, 605.0}};
    StationScenario::Options options;
    options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
    StationScenario s(options);
    const fs::path work = s.root.path() / "tones";
    fs::create_directories(work);
    for (const auto& c : carts)
        saveAsHalvexDoes(s, c, work);
    s.scanLibrary();
    for (const auto& c : carts)
        s.appendCart(c.cart);
    s.startAutomation();
    s.advance(5 * 5000 + 3000);

    const auto wav = testsupport::readWav(s.programFile);
    ASSERT_TRUE(wav.ok);
    const auto air = testsupport::airCheck(wav);
    EXPECT_NEAR(air.firstSound, 0.0, 0.001);
    EXPECT_LT(air.longestGapMs(), 2.0) << "a silence between or in the carts";
    EXPECT_LT(air.longestOverlapMs(), 2.0);
    // Each cart plays its run time less the 10 ms end cut, the next one straight after it: its
    // tone begins there to the sample, not an encoder's delay later.
    for (std::size_t k = 0; k < std::size(carts); ++k)
        EXPECT_LT(toneError(wav, carts[k].frequency, 4.99 * static_cast<double>(k)), 0.03)
            << carts[k].cart << " on the air";
    EXPECT_NEAR(air.lastSound, 4.99 * 5, 0.005);
}

} // namespace halvexcartsonairtest
