// The encoding chain's files: RIFF WAVE with the stored format record as fmt chunk, in PCM,
// MPEG layer 2 or MPEG layer 3, that the station's own reader plays back as the tone they hold.

#include "main/recording/EncodingChain.h"
#include "platform/Dialogs.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using kestrane::recording::encodingFormatFor;
namespace audio = platform::audio;

// Two seconds of a 1 kHz tone at half scale, fed in blocks of 1000 frames.
void writeTone(audio::EncodingWriter& writer) {
    // The block holds 1000 interleaved stereo frames, so left samples sit at the even indices and
    // right samples at the odd ones.
    std::vector<float> block(2000);
    // The phase counts frames across all blocks. Starting it again in each block could put a jump
    // in the wave at a block edge and spoil the frequency measured later.
    long phase = 0;
    // Whole blocks only: a rest of fewer than 1000 frames is dropped. At a rate of 44100 this
    // gives 88 blocks, or 88000 frames, a little under two seconds.
    for (int b = 0; b < 2 * audio::kOutputRate / 1000; ++b) {
        for (int i = 0; i < 1000; ++i) {
            const float v = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 *
                                                               phase++ / audio::kOutputRate));
            block[2 * static_cast<std::size_t>(i)] = block[2 * static_cast<std::size_t>(i) + 1] = v;
        }
        // A failed ASSERT returns from this helper alone, so the calling test still goes on to
        // close the writer.
        ASSERT_TRUE(writer.write(block.data(), 1000));
    }
}

// The left channel is enough to judge the tone, since both channels are written with the same
// samples.
struct Decoded {
    audio::AudioFileInfo info;
    std::vector<float> left;
};

// A file that cannot be opened is reported with the reader's own error and comes back with no
// samples. EXPECT is used because ASSERT needs a function that returns void.
Decoded decode(const std::filesystem::path& file) {
    Decoded d;
    auto opened = audio::openAudioFile(file);
    EXPECT_TRUE(opened.decoder) << opened.error;
    if (!opened.decoder)
        return d;
    d.info = opened.decoder->info();
    std::vector<float> block(2 * 4096);
    // The count returned is in frames, and zero or less ends the loop. Frames are read at a stride
    // of two samples for mono files as well.
    for (int n; (n = opened.decoder->read(block.data(), 4096)) > 0;)
        for (int i = 0; i < n; ++i)
            d.left.push_back(block[2 * static_cast<std::size_t>(i)]);
    return d;
}

// The tone's frequency over the samples [from, to), from its rising zero crossings.
double frequency(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    // Two neighbouring rising crossings bound one period, so n crossings span n - 1 periods.
    // Crossings at samples 100, 144 and 188 at 44100 Hz give 2 * 44100 / 88, about 1002 Hz.
    int crossings = 0;
    std::size_t first = 0, last = 0;
    // The loop starts one past the first sample because it looks back at its predecessor. A sample
    // of exactly zero counts as risen, so a run of negative, zero, positive is one crossing.
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    // With fewer than two crossings there is no period to measure and the distance could be zero,
    // so silence gives 0 instead of a division by zero.
    return crossings > 1
               ? (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first)
               : 0.0;
}

TEST(EncodingChain, WritesTheStoredFormatAndPlaysBackItsTone) {
    struct Case {
        const char* name;
        common::WaveFormatRecord record;
        audio::AudioFileKind kind;
    };
    const Case cases[] = {
        {"PCM 44.1 kHz 16 bit stereo", common::pcmFormat(44100, 16, 2),
         audio::AudioFileKind::PcmWave},
        {"PCM 22.05 kHz 8 bit mono", common::pcmFormat(22050, 8, 1), audio::AudioFileKind::PcmWave},
        {"MPEG layer 2, 192 kbit/s, 48 kHz stereo", common::mpegLayer2Format(48000, 192, 2),
         audio::AudioFileKind::MpegInWave},
        {"MPEG layer 3, 128 kbit/s, 44.1 kHz stereo", common::mpegLayer3Format(44100, 128, 2),
         audio::AudioFileKind::MpegInWave},
        {"MPEG layer 3, 32 kbit/s, 22.05 kHz mono", common::mpegLayer3Format(22050, 32, 1),
         audio::AudioFileKind::MpegInWave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This tells a wrong test record apart from a failure of the chain, because a record
        // outside the table gets no encoding format.
        ASSERT_TRUE(common::inFormatTable(c.record));
        const auto format = encodingFormatFor(c.record);
        ASSERT_TRUE(format);
        // Each case has its own folder, so a file left by an earlier format cannot be read in its
        // place.
        testsupport::TempDataRoot root;
        const auto file = root.path() / "chain.wav";
        audio::EncodingWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(file, *format, &error)) << error;
        writeTone(writer);
        // The writer is closed before the file is read, since the sizes and the length checked
        // below are those of the finished file.
        ASSERT_TRUE(writer.close(&error)) << error;

        // RIFF WAVE, then the fmt chunk: the stored record byte for byte.
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto record = common::writeWaveFormat(c.record);
        // The RIFF header takes 12 bytes and the head of the fmt chunk 8, so the record starts at
        // byte 20. This guards the fixed offsets used below.
        ASSERT_GT(bytes.size(), 20 + record.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(bytes[16] | (bytes[17] << 8), static_cast<int>(record.size()));
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 20,
                                             bytes.begin() + 20 + static_cast<long>(record.size())),
                  record);
        // RIFF sizes are little-endian. The top byte is made unsigned before its shift so that it
        // cannot run into the sign bit of an int.
        const std::uint32_t riffSize = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) |
                                       (static_cast<std::uint32_t>(bytes[7]) << 24);
        // The RIFF size leaves out the 8 bytes of its own tag and size field.
        EXPECT_EQ(riffSize + 8, bytes.size());

        const Decoded d = decode(file);
        EXPECT_EQ(d.info.kind, c.kind);
        EXPECT_EQ(d.info.sampleRate, static_cast<int>(c.record.samplesPerSec));
        EXPECT_EQ(d.info.channels, c.record.channels);
        const int rate = d.info.sampleRate;
        ASSERT_GT(rate, 0);
        // A tenth of a second leaves room for the dropped part of a block and for the padding a
        // codec may add at the ends.
        EXPECT_NEAR(static_cast<double>(d.left.size()) / rate, 2.0, 0.1);
        ASSERT_GT(d.left.size(), static_cast<std::size_t>(rate));
        // The measurements use only 0.25 s to 1.75 s, away from codec delay and the edges of the
        // tone. At 44100 Hz that is samples 11025 to 77175.
        const auto from = static_cast<std::size_t>(rate / 4);
        const auto to = static_cast<std::size_t>(rate * 7 / 4);
        EXPECT_NEAR(frequency(d.left, from, to, rate), 1000.0, 5.0);
        float peak = 0.0f;
        for (std::size_t i = from; i < to; ++i)
            peak = std::max(peak, std::fabs(d.left[i]));
        // The tolerance allows for the coarse steps of 8 bit samples and for the losses of MPEG
        // coding.
        EXPECT_NEAR(peak, 0.5f, 0.1f);
    }
}

TEST(EncodingChain, ARecordOutsideTheTableIsRefused) {
    common::WaveFormatRecord odd = common::pcmFormat(44100, 16, 2);
    // One contradictory field is enough: 44100 frames of 4 bytes make 176400 bytes per second, not
    // 1000.
    odd.avgBytesPerSec = 1000;
    std::string why;
    EXPECT_FALSE(encodingFormatFor(odd, &why));
    EXPECT_FALSE(why.empty());
}

TEST(EncodingChain, AFormatTheWriterCannotCodeIsRefusedWithItsReason) {
    testsupport::TempDataRoot root;
    audio::EncodingWriter writer;
    std::string error;
    audio::EncodingFormat noRecord;
    EXPECT_FALSE(writer.open(root.path() / "a.wav", noRecord, &error));
    EXPECT_FALSE(error.empty());
    // It starts from a valid format, so the rate is the only thing left to refuse.
    audio::EncodingFormat badRate = *encodingFormatFor(common::mpegLayer2Format(48000, 192, 2));
    badRate.sampleRate = 11025; // layer 2 has no such rate
    // Without clearing, the text of the first refusal would satisfy the check on the second.
    error.clear();
    EXPECT_FALSE(writer.open(root.path() / "b.wav", badRate, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writer.isOpen());
}

// `UpdateFormatString` over the encoding format the chain starts with: the extension and the
// format texts by the format's tag name; a PCM format is what the input records and the writer
// writes, a compressed one leaves the input at 44100 Hz and the writer without a format.
TEST(EncodingChain, TheEncodingFormatGivesTheTextsExtensionAndTheInputAndWriterFormats) {
    struct Case {
        std::optional<common::WaveFormatRecord> stored;
        const char* extension;
        const char* caption;
        const char* formatText;
        int inputRate;
        // An empty value means that the writer has been given no format.
        std::optional<int> writerRate;
    };
    const Case cases[] = {
        {std::nullopt, ".wav", "PCM - 44.100 kHz, 16 Bit, Stereo",
         "PCM, 44.100 kHz, 16 Bit, Stereo", 44100, 44100},
        {common::pcmFormat(32000, 16, 1), ".wav", "PCM - 32.000 kHz, 16 Bit, Mono",
         "PCM, 32.000 kHz, 16 Bit, Mono", 32000, 32000},
        {common::mpegLayer2Format(48000, 192, 2), ".mp2",
         "MPEG Layer-2 - 192 kBit/s, 48.000 kHz, Stereo",
         "MPEG Layer-2, 192 kBit/s, 48.000 kHz, Stereo", 44100, std::nullopt},
        {common::mpegLayer3Format(22050, 32, 1), ".mp3",
         "MPEG Layer-3 - 32 kBit/s, 22.050 kHz, Mono", "MPEG Layer-3, 32 kBit/s, 22.050 kHz, Mono",
         44100, std::nullopt},
    };
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 9, 0, 0));
    const auto system = audio::createNullAudioSystem({&clock, &clock, true});
    platform::ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Input and chain are made anew for each case, so no format carries over from the one
        // before. The chain works on the input and is declared after it, so it is destroyed first.
        kestrane::recording::EncodingInput input(*system);
        kestrane::recording::EncodingChain chain(input, dialogs);
        chain.useEncodingFormat(c.stored);
        EXPECT_EQ(chain.recordExtension(), c.extension);
        EXPECT_EQ(chain.formatCaption(), c.caption);
        EXPECT_EQ(chain.recordFormatText(), c.formatText);
        EXPECT_EQ(input.sampleRate(), c.inputRate);
        EXPECT_EQ(chain.waveFileSampleRate(), c.writerRate);
        // Only a stored PCM record can be compared here: with nothing stored there is no record,
        // and a compressed one is not what the input records.
        if (c.stored && c.stored->isPcm()) {
            EXPECT_EQ(input.format(), *c.stored);
        }
    }
}

} // namespace
