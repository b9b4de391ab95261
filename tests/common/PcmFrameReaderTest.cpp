#include "common/PcmFrameReader.h"

#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PcmFrameReader, AcceptsOnlyDrawablePcm) {
    testsupport::TempDataRoot dir;
    const struct {
        const char* name;
        int bits;
        int channels;
        bool drawable;
    } cases[] = {{"s16.wav", 16, 2, true}, {"m8.wav", 8, 1, true}, {"s24.wav", 24, 2, false}};
    for (const auto& c : cases) {
        testsupport::ToneSpec tone;
        tone.seconds = 0.1;
        tone.bits = c.bits;
        tone.channels = c.channels;
        testsupport::writeToneWav(dir.path() / c.name, tone);
        common::PcmFrameReader reader;
        std::string error;
        EXPECT_EQ(reader.open(dir.path() / c.name, &error), c.drawable) << c.name;
        if (c.drawable) {
            EXPECT_EQ(reader.totalFrames(), 4410) << c.name;
        } else {
            EXPECT_NE(error.find("24 bits"), std::string::npos) << error;
        }
    }
    // MPEG inside WAVE is never read as PCM.
    testsupport::ToneSpec tone;
    tone.seconds = 0.2;
    const auto mp3 = testsupport::encodeMp3(tone);
    testsupport::writeBytes(dir.path() / "mpeg.wav",
                            testsupport::wrapMpegInWav(mp3, 0x55, tone, 128));
    common::PcmFrameReader reader;
    EXPECT_FALSE(reader.open(dir.path() / "mpeg.wav"));
}

TEST(PcmFrameReader, DamagedFilesGiveReasonsNotCrashes) {
    testsupport::TempDataRoot dir;
    testsupport::writeBytes(dir.path() / "empty.wav", "");
    testsupport::writeBytes(dir.path() / "text.wav", "hello, not audio at all");
    testsupport::writeBytes(dir.path() / "nodata.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12));
    for (const char* name : {"empty.wav", "text.wav", "nodata.wav", "missing.wav"}) {
        common::PcmFrameReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(dir.path() / name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(PcmFrameReader, TruncatedDataOpensAtTrueLengthAndReadsStopAtEnd) {
    testsupport::TempDataRoot dir;
    testsupport::ToneSpec tone;
    tone.seconds = 0.1;
    testsupport::writeToneWav(dir.path() / "t.wav", tone);
    std::filesystem::resize_file(dir.path() / "t.wav",
                                 std::filesystem::file_size(dir.path() / "t.wav") - 400);
    common::PcmFrameReader reader;
    ASSERT_TRUE(reader.open(dir.path() / "t.wav"));
    EXPECT_EQ(reader.totalFrames(), 4410 - 100);
    std::vector<std::uint8_t> buffer(4 * 1000);
    EXPECT_EQ(reader.read(reader.totalFrames() - 10, 1000, buffer.data()), 10);
    EXPECT_EQ(reader.read(reader.totalFrames(), 1000, buffer.data()), 0);
    EXPECT_EQ(reader.read(-5, 1000, buffer.data()), 0);
}

} // namespace
