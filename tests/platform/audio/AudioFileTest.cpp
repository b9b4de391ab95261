#include "platform/audio/AudioFile.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Deck.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavWriter.h"
#include "platform/audio/WaveOut.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

using namespace platform::audio;
using testsupport::ToneSpec;

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays one file on a deck through the clock-driven file output and returns what was written.
testsupport::WavContents playThroughFileOutput(const std::filesystem::path& file,
                                               const std::filesystem::path& out, int ms) {
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2024, 3, 1, 12));
    auto system = createNullAudioSystem({&clock, &clock, true}, out);
    AudioEventQueue events;
    Deck deck(1, system->decodeMode(), events);
    Mixer mixer({&deck});
    mixer.setMasterVolume(16384);
    WaveOut output(*system, mixer);
    EXPECT_TRUE(deck.setFileName(file.string()));
    mixer.openInput(0);
    EXPECT_TRUE(output.start());
    clock.advance(ms);
    output.close();
    return testsupport::readWav(out);
}

enum class Packing { Wav, Mp3, Mp2, Mp3InWav, Mp2InWav };

struct FixtureCase {
    const char* name;
    Packing packing;
    ToneSpec audioSpec;
    int kbps;
};

std::filesystem::path makeFixture(const std::filesystem::path& dir, const FixtureCase& c) {
    const auto path = dir / (std::string(c.name) + (c.packing == Packing::Mp3   ? ".mp3"
                                                    : c.packing == Packing::Mp2 ? ".mp2"
                                                                                : ".wav"));
    switch (c.packing) {
    case Packing::Wav:
        testsupport::writeToneWav(path, c.audioSpec);
        break;
    case Packing::Mp3:
        testsupport::writeBytes(path, testsupport::encodeMp3(c.audioSpec, c.kbps));
        break;
    case Packing::Mp2:
        testsupport::writeBytes(path, testsupport::encodeMp2(c.audioSpec, c.kbps));
        break;
    case Packing::Mp3InWav:
        testsupport::writeBytes(
            path, testsupport::wrapMpegInWav(testsupport::encodeMp3(c.audioSpec, c.kbps), 0x55,
                                             c.audioSpec, c.kbps));
        break;
    case Packing::Mp2InWav:
        testsupport::writeBytes(
            path, testsupport::wrapMpegInWav(testsupport::encodeMp2(c.audioSpec, c.kbps), 0x50,
                                             c.audioSpec, c.kbps));
        break;
    }
    return path;
}

ToneSpec tone(int rate, int channels, int bits) {
    ToneSpec s;
    s.seconds = 1.0;
    s.sampleRate = rate;
    s.channels = channels;
    s.bits = bits;
    return s;
}

} // namespace

// Every kind of file the station plays: its length, its bit rate and how soon its first tone
// sample reaches the program output (the output starts at frame 0 with the deck).
TEST(AudioFileTable, LengthBitRateAndFirstToneSampleOfEveryFixture) {
    testsupport::TempDataRoot root;
    const FixtureCase cases[] = {
        {"wav8-mono-22050", Packing::Wav, tone(22050, 1, 8), 0},
        {"wav8-stereo-44100", Packing::Wav, tone(44100, 2, 8), 0},
        {"wav16-mono-32000", Packing::Wav, tone(32000, 1, 16), 0},
        {"wav16-stereo-44100", Packing::Wav, tone(44100, 2, 16), 0},
        {"wav16-stereo-48000", Packing::Wav, tone(48000, 2, 16), 0},
        {"wav24-mono-48000", Packing::Wav, tone(48000, 1, 24), 0},
        {"wav24-stereo-22050", Packing::Wav, tone(22050, 2, 24), 0},
        {"mp3-stereo-44100-128", Packing::Mp3, tone(44100, 2, 16), 128},
        {"mp3-mono-48000-64", Packing::Mp3, tone(48000, 1, 16), 64},
        {"mp3-stereo-22050-64", Packing::Mp3, tone(22050, 2, 16), 64},
        {"mp2-stereo-44100-192", Packing::Mp2, tone(44100, 2, 16), 192},
        {"mp2-mono-48000-128", Packing::Mp2, tone(48000, 1, 16), 128},
        {"mp3inwav-stereo-44100-128", Packing::Mp3InWav, tone(44100, 2, 16), 128},
        {"mp2inwav-stereo-44100-256", Packing::Mp2InWav, tone(44100, 2, 16), 256},
    };
    std::printf("%-28s %9s %8s %12s %10s\n", "fixture", "length ms", "kbit/s", "first tone",
                "tone ms");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = makeFixture(root.path(), c);
        auto opened = openAudioFile(file);
        ASSERT_TRUE(opened.decoder) << opened.error;
        const AudioFileInfo info = opened.decoder->info();
        opened.decoder.reset();
        const bool pcm = c.packing == Packing::Wav;
        EXPECT_EQ(info.sampleRate, c.audioSpec.sampleRate);
        EXPECT_EQ(info.channels, c.audioSpec.channels);
        if (pcm) {
            EXPECT_EQ(info.lengthMs(), 1000);
            EXPECT_EQ(info.bitRateKbps, -1);
            EXPECT_EQ(info.bitsPerSample, c.audioSpec.bits);
        } else {
            // MPEG frames hold 1152 samples: the last frame is padded out.
            EXPECT_GE(info.lengthMs(), 990);
            EXPECT_LE(info.lengthMs(), 1100);
            EXPECT_EQ(info.bitRateKbps, c.kbps);
            EXPECT_EQ(info.kind, c.packing == Packing::Mp3 || c.packing == Packing::Mp2
                                     ? AudioFileKind::MpegFile
                                     : AudioFileKind::MpegInWave);
        }

        const auto out = root.path() / (std::string("out-") + c.name + ".wav");
        const auto played = playThroughFileOutput(file, out, 1300);
        ASSERT_TRUE(played.ok);
        ASSERT_EQ(played.sampleRate, 44100);
        ASSERT_EQ(played.channels, 2);
        const long long first = played.firstAbove(0.02f);
        ASSERT_GE(first, 0);
        // Tone span on the output: from the first to the last frame above the threshold.
        long long last = first;
        for (long long f = first; f < played.frames(); ++f)
            if (std::fabs(played.samples[static_cast<std::size_t>(2 * f)]) > 0.02f)
                last = f;
        const long long toneMs = (last - first) * 1000 / 44100;
        std::printf("%-28s %9lld %8d %12lld %10lld\n", c.name,
                    static_cast<long long>(info.lengthMs()), info.bitRateKbps, first, toneMs);
        if (pcm) {
            EXPECT_LE(first, 3); // the tone starts with the file (plus the resampler's ramp)
        } else {
            EXPECT_LE(first, 2500); // encoder and decoder delay of untagged MPEG frames
        }
        EXPECT_NEAR(toneMs, 1000, 40);
        // Both channels carry a mono file.
        EXPECT_NEAR(played.peak(first, first + 2000), 0.5f, 0.06f);
    }
}

TEST(AudioFile, TagsAroundTheAudioAreNeverPlayed) {
    testsupport::TempDataRoot root;
    ToneSpec audioSpec;
    const std::string mp3 = testsupport::encodeMp3(audioSpec, 128);
    // ID3v2 header with 100 bytes of frames, then the audio, then ID3v1 and the station footer.
    std::string id3v2 = std::string("ID3\x03\x00\x00\x00\x00\x00\x64", 10) + std::string(100, 'T');
    std::string id3v1 = "TAG" + std::string(125, '\xFF');
    std::string footer = "VLMR" + std::string(396, '\xFF');
    testsupport::writeBytes(root.path() / "plain.mp3", mp3);
    testsupport::writeBytes(root.path() / "tagged.mp3", id3v2 + mp3 + id3v1 + footer);
    testsupport::writeBytes(root.path() / "tagged2.mp3", id3v2 + mp3 + footer + id3v1);

    auto plain = openAudioFile(root.path() / "plain.mp3");
    ASSERT_TRUE(plain.decoder) << plain.error;
    for (const char* name : {"tagged.mp3", "tagged2.mp3"}) {
        SCOPED_TRACE(name);
        auto tagged = openAudioFile(root.path() / name);
        ASSERT_TRUE(tagged.decoder) << tagged.error;
        EXPECT_EQ(tagged.decoder->info().frames, plain.decoder->info().frames);
        // Decode both to the end: the same number of frames, sample for sample.
        std::vector<float> a(4096), b(4096);
        plain.decoder->seek(0);
        long long total = 0;
        for (;;) {
            const int na = plain.decoder->read(a.data(), 2048);
            const int nb = tagged.decoder->read(b.data(), 2048);
            ASSERT_EQ(na, nb);
            if (na <= 0)
                break;
            for (int i = 0; i < 2 * na; ++i)
                ASSERT_FLOAT_EQ(a[i], b[i]);
            total += na;
        }
        EXPECT_GT(total, 40000);
    }

    // A WAV whose writer never fixed its data size, with the footer behind it: the footer's
    // bytes are not heard as a click at the end.
    testsupport::writeToneWav(root.path() / "tone.wav", audioSpec);
    std::string wav = readAll(root.path() / "tone.wav");
    for (int i = 0; i < 4; ++i)
        wav[40 + i] = '\xFF';
    testsupport::writeBytes(root.path() / "footer.wav", wav + footer);
    auto w = openAudioFile(root.path() / "footer.wav");
    ASSERT_TRUE(w.decoder) << w.error;
    EXPECT_EQ(w.decoder->info().frames, 44100);
}

// A damaged file never opens as audio, and says why.
// A variable bit rate MPEG file without a header frame that counts its frames: the length is
// counted frame by frame, not guessed from the first frame's bit rate (here the silent start's
// lowest rate, which would make a 20-second cart last minutes, or with a louder start cut it
// off on air at a fraction of its length).
TEST(AudioFile, VariableBitRateLengthIsCountedWithoutAHeaderFrame) {
    testsupport::TempDataRoot root;
    ToneSpec audioSpec;
    audioSpec.seconds = 20.0;
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "with a header frame" : "without a header frame");
        const auto file = root.path() / (header ? "counted.mp3" : "uncounted.mp3");
        testsupport::writeBytes(file, testsupport::encodeMp3Vbr(audioSpec, header));
        auto opened = openAudioFile(file);
        ASSERT_TRUE(opened.decoder) << opened.error;
        EXPECT_NEAR(static_cast<double>(opened.decoder->info().lengthMs()), 20000.0, 60.0);
    }
}

TEST(AudioFile, DamagedFilesFailToOpenWithAReason) {
    testsupport::TempDataRoot root;
    ToneSpec audioSpec;
    testsupport::writeToneWav(root.path() / "tone.wav", audioSpec);
    const std::string wav = readAll(root.path() / "tone.wav");
    const std::string mp3 = testsupport::encodeMp3(audioSpec, 128);
    std::string badTag = wav;
    badTag[20] = '\x34';
    badTag[21] = '\x12';
    std::string noFmt = wav;
    noFmt.replace(12, 4, "junk");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated-header.wav", wav.substr(0, 30)},
        {"truncated.mp3", mp3.substr(0, 40)},
        {"format-tag.wav", badTag},
        {"no-fmt.wav", noFmt},
        {"riff-only.wav", "RIFF\x04\x00\x00\x00WAVE"},
        {"text.mp3", std::string(5000, 'x')},
        {"empty.wav", ""},
        {"random.mp3", std::string("\x01\x02\x03\x04 not audio at all, just words in a file\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeBytes(root.path() / c.name, c.bytes);
        auto opened = openAudioFile(root.path() / c.name);
        EXPECT_FALSE(opened.decoder);
        EXPECT_FALSE(opened.error.empty());
    }
    EXPECT_FALSE(openAudioFile(root.path() / "missing.wav").decoder);
    EXPECT_FALSE(openAudioFile(root.path()).decoder);

    // A WAV cut inside its audio plays what is there.
    testsupport::writeBytes(root.path() / "cut.wav", wav.substr(0, 44 + 4 * 22050));
    auto cut = openAudioFile(root.path() / "cut.wav");
    ASSERT_TRUE(cut.decoder) << cut.error;
    EXPECT_EQ(cut.decoder->info().lengthMs(), 500);
}

TEST(WavWriter, HeaderIsValidAfterEveryBlock) {
    testsupport::TempDataRoot root;
    const auto path = root.path() / "grow.wav";
    WavWriter w;
    ASSERT_TRUE(w.open(path, 44100, 2));
    std::vector<float> block(2 * 441, 0.25f);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(w.write(block.data(), 441));
        // Read while still open, as a player would after a crash.
        const auto now = testsupport::readWav(path);
        ASSERT_TRUE(now.ok);
        EXPECT_EQ(now.frames(), 441LL * i);
        EXPECT_NEAR(now.samples.back(), 0.25f, 1e-4f);
    }
    EXPECT_EQ(w.framesWritten(), 5 * 441);
}

// The file output's conversion to PCM rounds as lrint does (halves to even) and clips: a WAV
// written by the program keeps the samples it always had.
TEST(WavWriter, PcmConversionRoundsAsLrintAndClips) {
    const auto reference16 = [](float v) {
        const long s = std::lrint(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
        return static_cast<std::int16_t>(std::min(s, 32767L));
    };
    const auto reference8 = [](float v) {
        const long s = 128 + std::lrint(std::clamp(v, -1.0f, 1.0f) * 128.0f);
        return static_cast<std::uint8_t>(std::min(s, 255L));
    };
    struct Case {
        float v;
        int pcm16;
    };
    const Case table[] = {{0.0f, 0},
                          {-0.0f, 0},
                          {0.5f / 32768, 0},
                          {1.5f / 32768, 2},
                          {2.5f / 32768, 2},
                          {-0.5f / 32768, 0},
                          {-1.5f / 32768, -2},
                          {-2.5f / 32768, -2},
                          {0.25f, 8192},
                          {1.0f, 32767},
                          {2.0f, 32767},
                          {-1.0f, -32768},
                          {-3.0f, -32768},
                          {std::numeric_limits<float>::infinity(), 32767},
                          {-std::numeric_limits<float>::infinity(), -32768}};
    for (const Case& c : table) {
        EXPECT_EQ(toPcm16(c.v), c.pcm16) << c.v;
        EXPECT_EQ(toPcm16(c.v), reference16(c.v)) << c.v;
        EXPECT_EQ(toPcm8(c.v), reference8(c.v)) << c.v;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(toPcm16(nan), reference16(nan));
    EXPECT_EQ(toPcm8(nan), reference8(nan));
    // Every sample step and the halves between them, across the whole range, one by one and as
    // a block (whose length leaves a tail that is not a whole step of the block conversion).
    std::vector<float> block;
    for (int k = -2 * 32768 - 4; k <= 2 * 32768 + 4; ++k) {
        const float v = static_cast<float>(k) / 65536.0f;
        ASSERT_EQ(toPcm16(v), reference16(v)) << k;
        ASSERT_EQ(toPcm8(v), reference8(v)) << k;
        block.push_back(v);
    }
    for (const Case& c : table)
        block.push_back(c.v);
    block.insert(block.begin() + 5, nan);
    block.insert(block.end() - 3, nan);
    ASSERT_NE(block.size() % 8, 0u);
    std::vector<std::int16_t> pcm(block.size());
    toPcm16(block.data(), pcm.data(), block.size());
    for (std::size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(pcm[i], reference16(block[i])) << i << ": " << block[i];
}

TEST(AudioSelection, EnvironmentValueChoosesTheOutput) {
    EXPECT_EQ(parseAudioSelection(nullptr).kind, AudioSelection::Kind::PortAudio);
    EXPECT_EQ(parseAudioSelection("portaudio").kind, AudioSelection::Kind::PortAudio);
    EXPECT_EQ(parseAudioSelection("null").kind, AudioSelection::Kind::Null);
    const auto f = parseAudioSelection("file:/tmp/out put.wav");
    EXPECT_EQ(f.kind, AudioSelection::Kind::File);
    EXPECT_EQ(f.file, "/tmp/out put.wav");
    EXPECT_EQ(parseAudioSelection("file:").kind, AudioSelection::Kind::PortAudio);
}

// Without a usable sound card the program plays through `null` and says why.
TEST(AudioSelection, PortAudioWithoutADeviceFallsBackToNull) {
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2024, 3, 1, 12));
    auto system = createAudioSystem(AudioSelection{}, {&clock, &clock, true});
    ASSERT_TRUE(system);
    if (system->kind() == "portaudio") {
        EXPECT_FALSE(system->outputDevices().empty());
        EXPECT_EQ(system->decodeMode(), DecodeMode::Worker);
    } else {
        EXPECT_EQ(system->kind(), "null");
        EXPECT_NE(system->note().find("No usable sound device"), std::string::npos);
        EXPECT_EQ(system->outputDevices().size(), 1u);
    }
}
