/*
 * Checks the generated test sounds from outside: libsndfile reads back the tone WAV, and the MPEG
 * streams and their WAV wrapper are checked by the bytes at fixed places.
 */
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// The fixtures themselves must be what they claim, or every audio test downstream lies.
TEST(AudioFixtures, ToneWavHasTheRequestedFormat) {
    testsupport::TempDataRoot tmp;
    const auto path = tmp.path() / "tone.wav";
    testsupport::ToneSpec audioSpec;
    audioSpec.seconds = 0.5;
    audioSpec.sampleRate = 22050;
    audioSpec.channels = 1;
    audioSpec.bits = 24;
    testsupport::writeToneWav(path, audioSpec);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 22050);
    EXPECT_EQ(info.channels, 1);
    // Half a second at 22050 Hz is 11025 frames.
    EXPECT_EQ(info.frames, 11025);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
    sf_close(f);
}

TEST(AudioFixtures, MpegEncodersProduceFramesWithSyncWords) {
    testsupport::ToneSpec audioSpec;
    audioSpec.seconds = 0.3;
    const auto mp3 = testsupport::encodeMp3(audioSpec, 128);
    const auto mp2 = testsupport::encodeMp2(audioSpec, 192);
    ASSERT_GT(mp3.size(), 1000u);
    ASSERT_GT(mp2.size(), 1000u);
    // An MPEG frame starts with eleven set bits, so a first byte of 0xFF also shows that no tag
    // precedes the first frame.
    EXPECT_EQ(static_cast<unsigned char>(mp3[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(mp2[0]), 0xFF);
    const auto wav = testsupport::wrapMpegInWav(mp3, 0x55, audioSpec, 128);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // The format tag follows the 12-byte RIFF header and the 8-byte chunk header; 0x55 marks MP3.
    EXPECT_EQ(static_cast<unsigned char>(wav[20]), 0x55);
}

} // namespace
