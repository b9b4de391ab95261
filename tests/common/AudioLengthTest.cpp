/*
 * Tests how the length of an audio file is measured and written as text. Sounds are generated or
 * encoded on the spot, wrapped in tags or containers, written to a temporary folder and measured
 * by GetLengthOfAudioFile; one test passes bytes straight to measureAudioMilliseconds. The tables
 * pair real audio, whose length must come out close to that requested, with data that must be
 * refused rather than given a wrong length. The random generators have fixed seeds, so a run
 * repeats the same bytes.
 */
#include "common/AudioLength.h"
#include "common/Id3Tag.h"
#include "common/VelmoraAudioRecord.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/VelmoraFooter.h"

#include <gtest/gtest.h>
#include <lame/lame.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

namespace {

using testsupport::ToneSpec;

double seconds(const common::AudioLength& l) {
    return l.milliseconds / 1000.0;
}

TEST(AudioLengthText, TenthsAndTheHourRule) {
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "00:00.0"},       {99, "00:00.0"},
        {232599, "03:52.5"},  {3599950, "59:59.9"},
        {3600000, "59:59.9"}, {3725300, "59:59.9"}, // 1:02:05.3 never reads "02:05.3"
        {-5, "00:00.0"},      {std::int64_t(1) << 40, "59:59.9"},
    };
    // Tenths are cut, not rounded: 232599 ms is 3 min 52.599 s and reads 03:52.5. Negative values
    // read as zero, and from an hour on the text stays at 59:59.9.
    for (const auto& c : cases)
        EXPECT_EQ(common::lengthTextFromMilliseconds(c.ms), c.text) << c.ms;
}

// VBR MP3 through LAME: a tone broken by loud noise, so the frame sizes vary. With `xing` the
// first frame carries the VBR header; without it only a full scan gives the length.
std::string encodeVbrMp3(double secs, bool xing) {
    const int rate = 44100;
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, rate);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_mtrh);
    lame_set_VBR_quality(gf, 2);
    // With the tag on, LAME keeps the first frame as a placeholder, which is filled in further
    // down.
    lame_set_bWriteVbrTag(gf, xing ? 1 : 0);
    lame_init_params(gf);
    const int n = static_cast<int>(secs * rate);
    std::vector<short> pcm(n);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-20000, 20000);
    for (int i = 0; i < n; ++i) {
        // The integer division gives the second a sample lies in, so odd seconds are noise and
        // even ones tone.
        const bool loud = (i / rate) % 2 == 1;
        pcm[i] = loud ? static_cast<short>(noise(rng))
                      : static_cast<short>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
    }
    // LAME's worst case for n samples is 1.25 * n + 7200 bytes.
    std::vector<unsigned char> out(static_cast<std::size_t>(1.25 * n + 7200));
    int len =
        lame_encode_buffer(gf, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    // The flush writes the frames LAME still holds back; without it the end of the sound would be
    // missing.
    len += lame_encode_flush(gf, out.data() + len, static_cast<int>(out.size()) - len);
    std::string mp3(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(len));
    // The header frame holds totals known only after the flush, and it needs the encoder still
    // open. It overwrites the placeholder byte for byte, so the frames behind it do not move.
    if (xing) {
        unsigned char tag[4096];
        const std::size_t t = lame_get_lametag_frame(gf, tag, sizeof tag);
        mp3.replace(0, t, reinterpret_cast<char*>(tag), t);
    }
    lame_close(gf);
    return mp3;
}

// Builds an ID3v2.3 tag of 10 + bodySize bytes, mostly zeros. bodySize must be at least 4, as the
// frame name counts towards it and the subtraction would wrap below that.
std::string id3v2Tag(std::size_t bodySize) {
    std::string h = std::string("ID3\x03\0\0", 6);
    // The size is stored seven bits to a byte, high bits first, and leaves out the 10-byte header:
    // 5000 becomes 0, 0, 39, 8 and 100000 becomes 0, 6, 13, 32.
    h.push_back(static_cast<char>((bodySize >> 21) & 0x7F));
    h.push_back(static_cast<char>((bodySize >> 14) & 0x7F));
    h.push_back(static_cast<char>((bodySize >> 7) & 0x7F));
    h.push_back(static_cast<char>(bodySize & 0x7F));
    return h + "TIT2" + std::string(bodySize - 4, '\0');
}

// The ID3v1 tag comes first and the footer ends the file, so a reader looking for ID3v1 in the
// last 128 bytes alone would not find it at its usual place.
std::string endTags() {
    const auto tag = common::buildId3v1Tag({});
    return std::string(tag.begin(), tag.end()) + testsupport::velmoraFooter({});
}

TEST(AudioLength, GeneratedFilesWithinATenth) {
    testsupport::TempDataRoot root;
    const ToneSpec tone{3.0, 44100, 2, 16};
    const ToneSpec mono22{2.5, 22050, 1, 16};
    const ToneSpec tone48{4.0, 48000, 2, 16};
    const std::string mp3 = testsupport::encodeMp3(tone, 128);
    const std::string mp2 = testsupport::encodeMp2(tone48, 192);
    const struct {
        const char* what;
        std::string bytes; // empty: a PCM WAV of `audioSpec`
        ToneSpec audioSpec;
    } cases[] = {
        {"PCM WAV 16 bit", "", tone},
        {"PCM WAV 8 bit mono", "", ToneSpec{1.7, 22050, 1, 8}},
        {"PCM WAV 24 bit", "", ToneSpec{2.2, 48000, 2, 24}},
        {"MP3 CBR", mp3, tone},
        {"MP3 with ID3v2, ID3v1 and trailer tag", id3v2Tag(5000) + mp3 + endTags(), tone},
        {"MP3 behind two ID3v2 tags, the second large", id3v2Tag(300) + id3v2Tag(100000) + mp3,
         tone},
        {"MP3 mono 22 kHz", testsupport::encodeMp3(mono22, 64), mono22},
        {"MP2", mp2, tone48},
        {"MP2 with tags", id3v2Tag(300) + mp2 + endTags(), tone48},
        {"MP3 in WAV (0x55)", testsupport::wrapMpegInWav(mp3, 0x55, tone, 128), tone},
        {"MP2 in WAV (0x50)", testsupport::wrapMpegInWav(mp2, 0x50, tone48, 192), tone48},
        {"MP3 in WAV with tags after it",
         testsupport::wrapMpegInWav(mp3, 0x55, tone, 128) + endTags(), tone},
        {"MP3 VBR with Xing header", encodeVbrMp3(6.0, true), ToneSpec{6.0}},
        {"MP3 VBR without header", encodeVbrMp3(6.0, false), ToneSpec{6.0}},
    };
    for (const auto& c : cases) {
        // One name serves every case, and its extension says nothing about the format, so the
        // content has to decide.
        const auto file = root.path() / "a.bin";
        if (c.bytes.empty())
            testsupport::writeToneWav(file, c.audioSpec);
        else
            testsupport::writeBytes(file, c.bytes);
        const auto l = common::GetLengthOfAudioFile(file);
        // A failed ASSERT ends the whole test, not just this case; the cases after it are then not
        // run.
        ASSERT_TRUE(l.ok) << c.what;
        // Encoders add up to a frame and a half of delay and padding at the ends.
        EXPECT_NEAR(seconds(l), c.audioSpec.seconds, 0.1) << c.what;
        EXPECT_EQ(l.text, common::lengthTextFromMilliseconds(l.milliseconds)) << c.what;
    }
}

TEST(AudioLength, PcmWavWithTagsAfterTheData) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "a.wav";
    testsupport::writeToneWav(file, ToneSpec{2.0});
    common::ID3TagRecord t;
    t.title = "x";
    ASSERT_TRUE(common::BlockWriteID3Tag(file, t));
    const auto l = common::GetLengthOfAudioFile(file);
    // Compared exactly, unlike the encoded files: PCM has no encoder delay or padding to allow
    // for.
    EXPECT_EQ(l.milliseconds, 2000);
    EXPECT_EQ(l.text, "00:02.0");
}

TEST(AudioLength, AnHourOrMoreReadsTheLargestRunTime) {
    // 10 s of MPEG layer 2 repeated 373 times: 1:02:10 (layer 2 frames stand alone).
    testsupport::TempDataRoot root;
    const ToneSpec tone{10.0, 16000, 1, 16};
    const std::string mp2 = testsupport::encodeMp2(tone, 32);
    std::string hour;
    hour.reserve(mp2.size() * 373);
    // The copies can be joined because each layer 2 frame decodes without data from earlier ones,
    // whereas layer 3 frames may borrow from those before them.
    for (int i = 0; i < 373; ++i)
        hour += mp2;
    const auto file = root.path() / "long.mp2";
    testsupport::writeBytes(file, hour);
    const auto l = common::GetLengthOfAudioFile(file);
    ASSERT_TRUE(l.ok);
    // 373 * 10 s is 3730 s; the bound of 3720 s leaves ten seconds of slack. The milliseconds keep
    // the true length, and only the text stops at the limit.
    EXPECT_GT(l.milliseconds, 3720000);
    EXPECT_EQ(l.text, "59:59.9");
}

TEST(AudioLength, UnreadableFiles) {
    testsupport::TempDataRoot root;
    // Literals with zero bytes are given their length, or the string would end at the first zero.
    // The WAV case is 22 bytes long: its fmt chunk holds just the two-byte format tag, and its
    // RIFF size of 24 claims more than the 14 bytes that follow.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", std::string(5000, 'x')},
        {"RIFF without chunks", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"MPEG in WAV without data", std::string("RIFF\x18\0\0\0WAVEfmt \x02\0\0\0\x55\0", 22)},
        {"tags only", id3v2Tag(100) + endTags()},
    };
    for (const auto& c : cases) {
        const auto file = root.path() / "bad.mp3";
        testsupport::writeBytes(file, c.bytes);
        const auto l = common::GetLengthOfAudioFile(file);
        EXPECT_FALSE(l.ok) << c.what;
        // A refused file must also leave the length and text at zero, not at a partly measured
        // value.
        EXPECT_EQ(l.milliseconds, 0) << c.what;
        EXPECT_EQ(l.text, "00:00.0") << c.what;
    }
    // Paths that cannot be read as a file report failure through ok as well.
    EXPECT_FALSE(common::GetLengthOfAudioFile(root.path() / "missing.wav").ok);
    EXPECT_FALSE(common::GetLengthOfAudioFile(root.path()).ok); // a folder
}

// Programme-like stereo PCM at 44.1 kHz: a tone under a quiet hiss. Such samples hold scattered
// bytes that read as MPEG frame headers; with seed 5 (little-endian samples) and seed 21
// (big-endian) a lenient MPEG decoder finds a stream of a fraction of a second in them.
std::vector<short> hissUnderTone(double secs, unsigned seed) {
    const int rate = 44100;
    const int n = static_cast<int>(secs * rate);
    std::vector<short> pcm(static_cast<std::size_t>(n) * 2);
    // The false frame headers depend on the exact sequence of draws, so changing the seed, the
    // range or the order of the loops can take them away and leave the tests below proving less.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-20000, 20000);
    // Samples are interleaved, left then right, with the same tone but separate noise in each
    // channel. The noise is at most 2500 after the division, so the peak of 10500 fits a short.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
            pcm[static_cast<std::size_t>(i) * 2 + c] =
                static_cast<short>(noise(rng) / 8 + 8000 * std::sin(2 * M_PI * 220.0 * i / rate));
    return pcm;
}

// The bytes of a sound file libsndfile writes in `format` (RF64, Wave64, AIFF...).
std::string soundFileBytes(const std::filesystem::path& scratch, const std::vector<short>& pcm,
                           int format) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE* sf = sf_open(scratch.c_str(), SFM_WRITE, &info);
    // EXPECT with a return, since ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf)
        return {};
    // The count is in frames, a pair of samples each, hence half the vector's size.
    sf_writef_short(sf, pcm.data(), static_cast<sf_count_t>(pcm.size() / 2));
    // Closing completes the header's sizes and flushes the data, so it has to come before the file
    // is read back.
    sf_close(sf);
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioLength, SoundFilesOtherThanRiffWaveNeverGiveAFalseLength) {
    testsupport::TempDataRoot root;
    const auto scratch = root.path() / "scratch";
    // Each signal goes with the byte order it is stored in: `little` with WAV, RF64, Wave64 and
    // the raw samples, `big` with AIFF and RIFX. Swapped, the bytes on disk would no longer hold
    // the false MPEG stream.
    const auto little = hissUnderTone(3.05, 5);
    const auto big = hissUnderTone(3.05, 21);
    const std::string wav = soundFileBytes(scratch, little, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::mt19937 rng(3);
    std::string random(300000, '\0');
    for (char& c : random)
        c = static_cast<char>(rng());
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        std::optional<double> seconds; // nullopt: the length must be reported as unreadable
    } cases[] = {
        {"RF64", "a.wav", soundFileBytes(scratch, little, SF_FORMAT_RF64 | SF_FORMAT_PCM_16), 3.05},
        {"Wave64", "a.wav", soundFileBytes(scratch, little, SF_FORMAT_W64 | SF_FORMAT_PCM_16),
         3.05},
        {"WAV behind an ID3v2 tag", "a.wav", id3v2Tag(300) + wav, 3.05},
        {"WAV behind an ID3v2 tag, tags at the end", "a.wav", id3v2Tag(300) + wav + endTags(),
         3.05},
        {"AIFF named .wav", "a.wav",
         soundFileBytes(scratch, big, SF_FORMAT_AIFF | SF_FORMAT_PCM_16), 3.05},
        {"big-endian WAV (RIFX)", "a.wav",
         soundFileBytes(scratch, big, SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG), 3.05},
        {"PCM samples named .mp3", "a.mp3",
         std::string(reinterpret_cast<const char*>(little.data()), little.size() * 2),
         std::nullopt},
        {"PCM samples behind an ID3v2 tag", "a.mp3",
         id3v2Tag(300) +
             std::string(reinterpret_cast<const char*>(little.data()), little.size() * 2),
         std::nullopt},
        {"random bytes named .mp3", "a.mp3", random, std::nullopt},
    };
    for (const auto& c : cases) {
        // The extension is part of the case: AIFF data is named .wav and raw samples .mp3, so a
        // reader that trusted the name would go wrong.
        const auto file = root.path() / c.name;
        testsupport::writeBytes(file, c.bytes);
        const auto l = common::GetLengthOfAudioFile(file);
        if (c.seconds) {
            ASSERT_TRUE(l.ok) << c.what;
            // The margin is a tenth of that for encoded files, because these are PCM; a stream of
            // a fraction of a second found among the samples falls far outside it.
            EXPECT_NEAR(seconds(l), *c.seconds, 0.01) << c.what;
        } else {
            EXPECT_FALSE(l.ok) << c.what << ": " << l.milliseconds << " ms";
            EXPECT_EQ(l.milliseconds, 0) << c.what;
        }
    }
}

TEST(AudioLength, MpegCountsFromARunOfFramesOfOneStream) {
    const ToneSpec tone{2.0, 44100, 2, 16};
    const std::string mp3 = testsupport::encodeMp3(tone, 128); // 417 or 418 bytes a frame
    // 0.05 s of stereo is 2205 frames, or 8820 bytes, to be skipped before the first real frame.
    std::string hiss;
    for (const short v : hissUnderTone(0.05, 5))
        hiss.append(reinterpret_cast<const char*>(&v), 2);
    // A frame header of a different stream (MPEG 1 layer 3, 48 kHz, 128 kbit/s, mono).
    const std::string foreign = std::string("\xff\xfb\x94\xc0", 4) + std::string(380, '\0');
    // The smaller frame size, so 3 * 417 = 1251 bytes cannot reach a fourth header. `foreign` is 4
    // + 380 = 384 bytes, exactly one frame at its rate (144 * 128000 / 48000), so its two copies
    // line up with each other; five headers in a row still must not count as one stream.
    const std::size_t frame = 417;
    const struct {
        const char* what;
        std::string bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"the whole stream", mp3, 2.0},
        {"hiss before the stream", hiss + mp3, 2.0},
        {"three frames", mp3.substr(0, 3 * frame), std::nullopt},
        {"three frames, then another stream", mp3.substr(0, 3 * frame) + foreign + foreign,
         std::nullopt},
        {"only the hiss", hiss, std::nullopt},
    };
    for (const auto& c : cases) {
        // Measured from memory, without a file name or the text form; an unreadable source gives
        // an empty optional.
        common::MemoryByteSource source(common::bytesOf(c.bytes));
        const auto ms = common::measureAudioMilliseconds(source);
        if (c.seconds) {
            ASSERT_TRUE(ms) << c.what;
            EXPECT_NEAR(*ms / 1000.0, *c.seconds, 0.1) << c.what;
        } else {
            // The message is built only when the check fails, which means ms holds a value, so
            // reading it here is valid.
            EXPECT_FALSE(ms) << c.what << ": " << *ms << " ms";
        }
    }
}

// The files differ in length so that a result carried over from the first call would show: 2500 ms
// must read 00:02.5.
TEST(AudioLength, SecondCallKeepsTheSecondFilesLength) {
    testsupport::TempDataRoot root;
    testsupport::writeToneWav(root.path() / "a.wav", ToneSpec{1.0});
    testsupport::writeToneWav(root.path() / "b.wav", ToneSpec{2.5});
    EXPECT_EQ(common::GetLengthOfAudioFile(root.path() / "a.wav").milliseconds, 1000);
    EXPECT_EQ(common::GetLengthOfAudioFile(root.path() / "b.wav").text, "00:02.5");
}

} // namespace
