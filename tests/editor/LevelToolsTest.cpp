/*
 * Checks the level tools on small wave files built from integer samples, so that expected peaks,
 * spans and scaled values can be worked out by hand. waveOf writes a file, the tool under test
 * measures or rewrites it, samplesOf reads it back, and Log keeps the error lines the tool
 * reported, in order. The table-driven tests reuse one file name, so a case writes its file afresh
 * before it calls the tool. The last test holds the one-pass tool against the two separate steps,
 * byte for byte.
 */
#include "editor/LevelTools.h"

#include "common/LevelTable.h"
#include "common/PcmFrameReader.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace leveltoolstest {

namespace {

namespace fs = std::filesystem;
using halvex::NormalizeResult;

struct Log final : halvex::ConversionLog {
    void logConversionError(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// Appends the low bytes of v, lowest first: 8000 is 0x1F40 and gives 40 1F 00 00 in four bytes. A
// negative sample arrives as its two's complement, so -2 in two bytes is FE FF. At most 4 bytes,
// as a shift by 32 is undefined.
void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

// A PCM wave of the given samples (interleaved; 8-bit as bytes 0..255), 8000 Hz.
fs::path waveOf(const fs::path& file, int bits, int channels, const std::vector<int>& samples) {
    std::string data;
    for (int s : samples)
        putLe(data, static_cast<std::uint32_t>(s), bits / 8);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    putLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, static_cast<std::uint32_t>(channels), 2);
    putLe(out, 8000, 4);
    putLe(out, static_cast<std::uint32_t>(8000 * channels * bits / 8), 4);
    putLe(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    putLe(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    putLe(out, static_cast<std::uint32_t>(data.size()), 4);
    testsupport::writeBytes(file, out + data);
    return file;
}

std::vector<int> samplesOf(const fs::path& file) {
    common::PcmFrameReader reader;
    std::string error;
    EXPECT_TRUE(reader.open(file, &error)) << error;
    const auto& info = reader.info();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reader.totalFrames()) *
                                    info.frameBytes());
    reader.read(0, reader.totalFrames(), bytes.data());
    std::vector<int> out;
    // Values come back in the form waveOf takes: 0 to 255 for 8-bit, signed for 16-bit. The bytes
    // 01 80 join to 0x8001, which the cast turns into -32767.
    for (std::size_t i = 0; i < bytes.size(); i += info.bitsPerSample / 8)
        out.push_back(info.bitsPerSample == 8
                          ? bytes[i]
                          : static_cast<std::int16_t>(
                                static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8))));
    return out;
}

std::vector<int> repeated(int value, int count) {
    return std::vector<int>(count, value);
}
// Joins the lists end to end and does not add sample by sample: repeated(0, 5) + repeated(9241, 3)
// has 8 samples.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LevelTools, SoundSpansAgainstTheThreshold) {
    testsupport::TempDataRoot root;
    const int quiet = 9240; // -10 dB: only a sample above it is loud
    const struct {
        const char* name;
        int bits, channels;
        std::vector<int> samples;
        // Counted in frames, with end one past the last loud frame. In the stereo case 20000 is
        // sample 7, so frame 3, and the span is 3 to 4. A readable file without sound still gives
        // a span, but a reversed one: start is the frame count, 10, and end is 0.
        std::int64_t start, end;
    } cases[] = {
        {"ends loud", 16, 1, repeated(0, 5) + repeated(9241, 3), 5, 8},
        {"starts loud", 16, 1, repeated(-9241, 2) + repeated(9240, 6), 0, 2},
        {"one channel loud", 16, 2, repeated(0, 6) + std::vector<int>{0, 20000} + repeated(0, 4), 3,
         4},
        {"all quiet", 16, 1, repeated(9240, 10), 10, 0},
        // 8-bit: a distance of 37 is 9472 on the 16-bit scale, 36 is 9216.
        {"8-bit", 8, 1, repeated(128 + 36, 4) + repeated(128 - 37, 2) + repeated(128, 3), 4, 6},
        // Over several 4096-byte blocks.
        {"long", 16, 2, repeated(0, 5000) + repeated(30000, 10) + repeated(0, 7000), 2500, 2505},
    };
    for (const auto& c : cases) {
        const fs::path file = waveOf(root.path() / "t.wav", c.bits, c.channels, c.samples);
        const auto span = halvex::findSound(file, quiet);
        ASSERT_TRUE(span.has_value()) << c.name;
        EXPECT_EQ(span->start, c.start) << c.name;
        EXPECT_EQ(span->end, c.end) << c.name;
    }
}

TEST(LevelTools, TrimKeepsTheLoudFramesAndLeavesAQuietFileAlone) {
    testsupport::TempDataRoot root;
    Log log;
    const int threshold40 = 300; // dBtoInt(40)
    // Only the ends are cut. The 5 lies below the threshold but stays, because it stands between
    // the loud 301 and -400.
    const fs::path file =
        waveOf(root.path() / "spot.wav", 16, 1,
               repeated(100, 3) + std::vector<int>{301, 5, -400} + repeated(0, 4));
    ASSERT_TRUE(halvex::trimSilence(file, threshold40, log));
    EXPECT_EQ(samplesOf(file), (std::vector<int>{301, 5, -400}));
    EXPECT_FALSE(fs::exists(root.path() / "spot.TRP"));
    EXPECT_TRUE(log.lines.empty());

    const auto quietSamples = repeated(250, 20);
    const fs::path quiet = waveOf(root.path() / "quiet.wav", 16, 1, quietSamples);
    EXPECT_FALSE(halvex::trimSilence(quiet, threshold40, log));
    EXPECT_EQ(samplesOf(quiet), quietSamples);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Trim silence: find end pts"}));

    testsupport::writeBytes(root.path() / "bad.wav", "not a wave");
    EXPECT_FALSE(halvex::trimSilence(root.path() / "bad.wav", threshold40, log));
    // The log is shared by the three files: one line from the quiet file and one from the
    // unreadable one.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(LevelTools, NormalizeReachesTheTargetWithoutWrapping) {
    testsupport::TempDataRoot root;
    const struct {
        const char* name;
        int bits;
        std::vector<int> samples;
        // Without a target the peak goes to 32767. In the first case the factor is 32767/16000, so
        // 1000 becomes 2047.9, stored as 2048, and -16000 becomes -32767. With target 9240 and
        // peak 4620 the factor is 2. All-zero samples have no peak to scale from, hence Failed.
        std::optional<int> target;
        NormalizeResult result;
        std::vector<int> after; // empty: the file is unchanged
    } cases[] = {
        {"to full scale",
         16,
         {1000, -16000, 8000},
         std::nullopt,
         NormalizeResult::Done,
         {2048, -32767, 16384}},
        {"negative full scale is normal",
         16,
         {-32768, 100},
         std::nullopt,
         NormalizeResult::AlreadyNormal,
         {}},
        {"one below full scale is normal",
         16,
         {32766, -5},
         std::nullopt,
         NormalizeResult::AlreadyNormal,
         {}},
        {"all zero fails", 16, {0, 0, 0}, std::nullopt, NormalizeResult::Failed, {}},
        {"to -10 dB", 16, {4620, -2310}, 9240, NormalizeResult::Done, {9240, -4620}},
        // Distance 72 scales by 127/72: 200 -> 255, 56 -> 1, 164 -> 192 (63.5 rounds to even).
        {"8-bit peak 200",
         8,
         {200, 56, 164, 128},
         std::nullopt,
         NormalizeResult::Done,
         {255, 1, 192, 128}},
    };
    for (const auto& c : cases) {
        Log log;
        const fs::path file = waveOf(root.path() / "n.wav", c.bits, 1, c.samples);
        EXPECT_EQ(halvex::normalizeFile(file, c.target, log), c.result) << c.name;
        EXPECT_EQ(samplesOf(file), c.after.empty() ? c.samples : c.after) << c.name;
        EXPECT_FALSE(fs::exists(root.path() / "n.TXP")) << c.name;
        // A line is logged on failure alone; a file that is already normal is left as it is
        // without one.
        EXPECT_EQ(log.lines.empty(), c.result != NormalizeResult::Failed) << c.name;
        if (c.result == NormalizeResult::Failed) {
            EXPECT_EQ(log.lines, (std::vector<std::string>{"Normalize: overall"})) << c.name;
        }
    }
}

// The peak is the sample farthest from silence, returned as stored, and the earlier one wins a
// tie: -300 comes before 300. In 8-bit, 60 and 196 both lie 68 from 128, so 60 is returned. A file
// that can't be read gives -1.
TEST(LevelTools, PeakAndCartTimes) {
    testsupport::TempDataRoot root;
    EXPECT_EQ(halvex::peakLevel(waveOf(root.path() / "a.wav", 16, 2, {5, -300, 300, 2})), -300);
    EXPECT_EQ(halvex::peakLevel(waveOf(root.path() / "b.wav", 8, 1, {120, 60, 196})), 60);
    testsupport::writeBytes(root.path() / "c.wav", "RIFF");
    EXPECT_EQ(halvex::peakLevel(root.path() / "c.wav"), -1);

    // Tenths are cut off, not rounded: 99999 ms gives 99.9 and not 100.0. Longer times stay at
    // 99.9, so the text keeps its four characters.
    const struct {
        std::int64_t ms;
        const char* text;
    } times[] = {{0, "00.0"}, {5300, "05.3"}, {12345, "12.3"}, {99999, "99.9"}, {100000, "99.9"}};
    for (const auto& t : times)
        EXPECT_EQ(halvex::thousandthsToInOut(t.ms), t.text) << t.ms;

    // 8000 Hz: 2.5 s quiet, 1 s above 1000, 0.8 s quiet.
    const fs::path cart = waveOf(root.path() / "cart.wav", 16, 1,
                                 repeated(999, 20000) + repeated(1001, 8000) + repeated(0, 6400));
    // The first loud sample, 1001, comes after 20000 frames, and 20000 / 8000 is 2.5 s. After the
    // last one 6400 frames remain, 0.8 s.
    EXPECT_EQ(halvex::introText(cart), "02.5");
    EXPECT_EQ(halvex::extroText(cart), "00.8");
    // Zero gives no target, which normalizeFile takes as full scale. The sign of the decibels
    // makes no difference.
    EXPECT_EQ(halvex::normTarget("0"), std::nullopt);
    EXPECT_EQ(halvex::normTarget("10"), 9240);
    EXPECT_EQ(halvex::normTarget("-10"), 9240);
}

} // namespace

namespace {

using testsupport::fileBytes;

TEST(LevelTools, OnePassNormalizeAndTrimWritesWhatTheTwoStepsWrite) {
    testsupport::TempDataRoot root;
    const int threshold40 = common::dBtoInt(-40);
    std::vector<int> ramp;
    // Signs alternate while the size grows by 23 a sample, up to 8993 at i = 391; the next, 9016,
    // wraps to 16. The peak therefore lies near the end and well below full scale.
    for (int i = 0; i < 400; ++i)
        ramp.push_back((i % 2 ? 1 : -1) * (i * 23 % 9000));
    std::vector<int> bytes8;
    // Distances from 128 run from 0 to 60 on both sides, so the bytes stay within 68 to 188.
    for (int i = 0; i < 300; ++i)
        bytes8.push_back(128 + (i % 2 ? 1 : -1) * (i % 61));
    const struct {
        const char* name;
        int bits, channels;
        std::vector<int> samples;
        std::optional<int> target;
        int threshold;
        bool onePass; // false: the steps one by one are needed, nothing is written
    } cases[] = {
        {"16-bit stereo to full scale", 16, 2, repeated(0, 40) + ramp + repeated(-200, 40),
         std::nullopt, threshold40, true},
        {"8-bit mono", 8, 1, repeated(128, 30) + bytes8 + repeated(129, 30), std::nullopt,
         threshold40, true},
        {"to a level below full scale", 16, 1, repeated(10, 20) + ramp + repeated(10, 20),
         common::dBtoInt(-6), threshold40, true},
        {"no sound left above the threshold", 16, 1, ramp, common::dBtoInt(-50), threshold40, true},
        {"already normal, trimmed only", 16, 1,
         repeated(0, 9) + repeated(32767, 5) + repeated(0, 9), std::nullopt, threshold40, true},
        {"already normal at -32768", 16, 1, repeated(-32768, 7) + repeated(5, 3), std::nullopt,
         threshold40, true},
        {"all quiet", 16, 2, repeated(0, 50), std::nullopt, threshold40, false},
        {"already normal with nothing loud", 16, 1, repeated(32767, 5), std::nullopt, 32767, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = waveOf(root.path() / "source.wav", c.bits, c.channels, c.samples);
        const std::string original = fileBytes(source);
        const fs::path stepwise = root.path() / "steps.wav";
        fs::copy_file(source, stepwise, fs::copy_options::overwrite_existing);
        Log steps;
        halvex::normalizeFile(stepwise, c.target, steps);
        halvex::trimSilence(stepwise, c.threshold, steps);

        const fs::path single = root.path() / "single.wav";
        // Removes the previous case's output, which would otherwise make the check that nothing
        // was written fail.
        fs::remove(single);
        Log pass;
        // The result is true when at least one of the two steps changes the file. Ramp brought to
        // -50 dB has nothing above the -40 dB threshold, so it is written normalized but
        // untrimmed. Samples of 32767 with threshold 32767 are already normal and not above it, so
        // neither step applies and the result is false.
        EXPECT_EQ(halvex::normalizeAndTrim(source, single, c.target, c.threshold, pass), c.onePass);
        EXPECT_EQ(fileBytes(source), original);
        if (!c.onePass) {
            EXPECT_FALSE(fs::exists(single));
            EXPECT_TRUE(pass.lines.empty());
            continue;
        }
        EXPECT_EQ(fileBytes(single), fileBytes(stepwise));
        // The lines must match too, including the trim's complaint when no sound is left after
        // normalizing.
        EXPECT_EQ(pass.lines, steps.lines);
        // In place, as after a decode.
        const fs::path inPlace = root.path() / "inplace.wav";
        // Source and destination are now one path, so the result must not depend on samples that
        // the pass has already overwritten.
        fs::copy_file(source, inPlace, fs::copy_options::overwrite_existing);
        Log again;
        EXPECT_TRUE(halvex::normalizeAndTrim(inPlace, inPlace, c.target, c.threshold, again));
        EXPECT_EQ(fileBytes(inPlace), fileBytes(stepwise));
    }
}

} // namespace

} // namespace leveltoolstest
