/*
 * Checks the in-place conversion of a wave file to 16-bit stereo PCM at 44100 Hz, and the short
 * text that names a PCM layout. Each test writes generated files into a temporary data root, calls
 * the function under test and, where a file may change, reads it back from disk, so the result
 * rests on the bytes and not only on the returned value. Files that are already standard, hold
 * MPEG data or hold no wave data must come out exactly as they went in, and a missing file must
 * stay missing.
 */
#include "editor/StandardWave.h"

#include "common/PcmFrameReader.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using halvex::StandardWaveResult;

using testsupport::fileBytes;

// The largest magnitude of the left channel of a 16-bit file.
int peak16(const fs::path& file) {
    common::PcmFrameReader reader;
    EXPECT_TRUE(reader.open(file));
    // Sized for the whole file, frames times bytes per frame, because read() below is asked for
    // all frames at once.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reader.totalFrames()) *
                                    reader.info().frameBytes());
    reader.read(0, reader.totalFrames(), bytes.data());
    int peak = 0;
    // Steps one whole frame at a time, so only the first sample of each frame counts. The bytes
    // are joined low byte first and narrowed to int16_t to get the sign: 0x00 0x80 becomes -32768,
    // and widening to int before abs() lets that come out as 32768. An empty buffer gives 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += reader.info().frameBytes())
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(
                                  static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8))))));
    return peak;
}

TEST(StandardWave, PcmOfAnyLayoutBecomesSixteenBitStereoAt44100) {
    testsupport::TempDataRoot root;
    // None of these is the target layout; the 44100 Hz stereo row differs from it in its 24 bits
    // alone.
    const struct {
        int rate, channels, bits;
    } cases[] = {{22050, 1, 8}, {48000, 2, 16}, {8000, 1, 16}, {44100, 2, 24}, {32000, 2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.channels << " ch " << c.bits);
        const fs::path file = root.path() / "take.wav";
        testsupport::writeToneWav(file, {2.0, c.rate, c.channels, c.bits, 440.0, 0.5});
        std::string error;
        EXPECT_EQ(halvex::convertToStandardWave(file, &error), StandardWaveResult::Converted)
            << error;
        common::PcmWaveInfo info;
        ASSERT_TRUE(common::readWaveHeader(file, info, &error)) << error;
        EXPECT_EQ(info.formatTag, 1);
        EXPECT_EQ(info.sampleRate, 44100);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.bitsPerSample, 16);
        // Same length, same level: the sound is carried over, not silence or a cut.
        EXPECT_NEAR(info.frames(), 2 * 44100, 16);
        // The tone has amplitude 0.5, so its peak is 0.5 * 32768 = 16384. The margin of 800 leaves
        // room for resampling and for the coarse steps of 8-bit sources.
        EXPECT_NEAR(peak16(file), 16384, 800);
        EXPECT_FALSE(fs::exists(root.path() / "take.tmp"));
    }
}

TEST(StandardWave, OtherFilesStayByteForByte) {
    testsupport::TempDataRoot root;
    const testsupport::ToneSpec tone{1.0, 44100, 2, 16, 440.0, 0.5};
    const fs::path standard = root.path() / "standard.wav";
    testsupport::writeToneWav(standard, tone);
    const fs::path mpeg = root.path() / "mpeg.wav";
    testsupport::writeBytes(
        mpeg, testsupport::wrapMpegInWav(testsupport::encodeMp3(tone), 0x55, tone, 128));
    const fs::path text = root.path() / "notes.wav";
    testsupport::writeBytes(text, "not a wave file at all");
    const struct {
        fs::path file;
        StandardWaveResult result;
    } cases[] = {{standard, StandardWaveResult::AlreadyStandard},
                 {mpeg, StandardWaveResult::NotPcm},
                 {text, StandardWaveResult::Failed},
                 {root.path() / "missing.wav", StandardWaveResult::Failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        // The missing file runs through the same loop: it has no bytes to compare, but it must
        // still not exist after the call.
        const bool existed = fs::exists(c.file);
        const std::string before = existed ? fileBytes(c.file) : std::string();
        std::string error;
        EXPECT_EQ(halvex::convertToStandardWave(c.file, &error), c.result);
        // An error text is demanded for Failed alone; NotPcm and AlreadyStandard are ordinary
        // answers.
        if (c.result == StandardWaveResult::Failed) {
            EXPECT_FALSE(error.empty());
        }
        EXPECT_EQ(fs::exists(c.file), existed);
        if (existed) {
            EXPECT_EQ(fileBytes(c.file), before);
        }
        // replace_extension() changes the path it is called on, so it gets a copy: standard.wav is
        // looked for as standard.tmp.
        fs::path temporary = c.file;
        EXPECT_FALSE(fs::exists(temporary.replace_extension(".tmp")));
    }
}

TEST(StandardWave, TheLayoutTextNamesPcmFilesOnly) {
    testsupport::TempDataRoot root;
    const testsupport::ToneSpec stereo{0.2, 44100, 2, 16, 440.0, 0.5};
    const testsupport::ToneSpec mono{0.2, 22050, 1, 8, 440.0, 0.5};
    const testsupport::ToneSpec wide{0.2, 48000, 2, 24, 440.0, 0.5};
    const fs::path mpeg = root.path() / "mpeg.wav";
    testsupport::writeBytes(
        mpeg, testsupport::wrapMpegInWav(testsupport::encodeMp3(stereo), 0x55, stereo, 128));
    const fs::path text = root.path() / "notes.wav";
    testsupport::writeBytes(text, "not a wave file at all");
    const struct {
        std::string name;
        const testsupport::ToneSpec* tone;
        std::string expected;
    } cases[] = {
        {"stereo.wav", &stereo, "Stereo-16bit-44100"},
        {"mono.wav", &mono, "Mono-8bit-22050"},
        {"wide.wav", &wide, "Stereo-24bit-48000"},
        {"mpeg.wav", nullptr, ""}, // MPEG in a RIFF WAVE file: not PCM
        {"notes.wav", nullptr, ""},
        {"missing.wav", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root.path() / c.name;
        // Rows without a tone use the files written before the loop or, for missing.wav, no file;
        // an empty text is expected for all three.
        if (c.tone)
            testsupport::writeToneWav(file, *c.tone);
        EXPECT_EQ(halvex::waveFormatText(file), c.expected);
    }
}

} // namespace
