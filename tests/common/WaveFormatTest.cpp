/*
 * Holds the stored audio format records to exact bytes, since records already saved must stay
 * readable. Known images are written and read back, and then the entries of the format table go
 * through the same round trip. Spoiled copies of good records must be refused with a reason. The
 * last test stores a record in a registry file and separates a value that is missing from one that
 * is damaged.
 */
#include "common/WaveFormat.h"

#include "platform/Registry.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using namespace common;
using Bytes = std::vector<std::uint8_t>;

// Ties one format to its stored bytes, its display text and its file extension. The images have 18
// fixed bytes, low byte first, and the last two give the size of the extra part. In the first
// image, 44100 * 4 = 176400 bytes a second is 0x2B110, stored as 10 B1 02 00.
struct ImageCase {
    const char* name;
    WaveFormatRecord record;
    Bytes image;
    const char* text;
    const char* extension;
};

// Each stored record, byte for byte as the audio-compression formats write it.
const ImageCase kImages[] = {
    {"pcm 44.1k 16 stereo",
     pcmFormat(44100, 16, 2),
     {0x01, 0x00, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 0x04, 0x00, 0x10,
      0x00, 0x00, 0x00},
     "PCM, 44.100 kHz, 16 Bit, Stereo",
     ".wav"},
    {"pcm 11.025k 8 mono",
     pcmFormat(11025, 8, 1),
     {0x01, 0x00, 0x01, 0x00, 0x11, 0x2B, 0x00, 0x00, 0x11, 0x2B, 0x00, 0x00, 0x01, 0x00, 0x08,
      0x00, 0x00, 0x00},
     "PCM, 11.025 kHz, 8 Bit, Mono",
     ".wav"},
    {"layer 2 48k 192 stereo",
     mpegLayer2Format(48000, 192, 2),
     {0x50, 0x00, 0x02, 0x00, 0x80, 0xBB, 0x00, 0x00, 0xC0, 0x5D, 0x00, 0x00, 0x40, 0x02, 0x00,
      0x00, 0x16, 0x00,
      // MPEG1WAVEFORMAT: layer 2, 192000 bit/s, stereo, no extension, no emphasis, MPEG-1
      0x02, 0x00, 0x00, 0xEE, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     "MPEG Layer-2, 192 kBit/s, 48.000 kHz, Stereo",
     ".mp2"},
    {"layer 3 44.1k 128 stereo",
     mpegLayer3Format(44100, 128, 2),
     {0x55, 0x00, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x01, 0x00, 0x00,
      0x00, 0x0C, 0x00,
      // MPEGLAYER3WAVEFORMAT: MPEG id, ISO padding, 417-byte frames, one a block, delay 1393
      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA1, 0x01, 0x01, 0x00, 0x71, 0x05},
     "MPEG Layer-3, 128 kBit/s, 44.100 kHz, Stereo",
     ".mp3"},
};

TEST(WaveFormat, RecordsAreWrittenAndReadByteForByte) {
    for (const auto& c : kImages) {
        SCOPED_TRACE(c.name);
        const Bytes& image = c.image;
        // Writing and reading are compared with the fixed image separately, because a mistake made
        // the same way in both would survive a plain round trip.
        EXPECT_EQ(writeWaveFormat(c.record), image);
        const auto back = readWaveFormat(image);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.record);
        EXPECT_EQ(formatText(c.record), c.text);
        EXPECT_EQ(formatExtension(c.record), c.extension);
        EXPECT_TRUE(inFormatTable(c.record));
    }
}

TEST(WaveFormat, TheTableNamesEveryEntryAsTheRecorderExpects) {
    int pcm = 0, layer2 = 0, layer3 = 0;
    // PCM records consist of the fixed 18 bytes alone, while layer 2 adds 22 and layer 3 adds 12.
    // An entry that is neither PCM nor MPEG has to pass as layer 3, so a new kind of format in the
    // table needs a branch of its own here.
    for (const auto& r : formatTable()) {
        const std::string name = formatTagName(r);
        // The recorder and the editor map a format by the end of its tag name.
        if (r.isPcm()) {
            ++pcm;
            EXPECT_EQ(name.substr(name.size() - 3), "PCM");
            EXPECT_EQ(writeWaveFormat(r).size(), kWaveFormatFixedBytes);
        } else if (r.formatTag == kWaveFormatMpeg) {
            ++layer2;
            EXPECT_EQ(name.substr(name.size() - 7), "Layer-2");
            EXPECT_EQ(writeWaveFormat(r).size(), kWaveFormatFixedBytes + kMpegLayer2ExtraBytes);
        } else {
            ++layer3;
            EXPECT_EQ(name.substr(name.size() - 7), "Layer-3");
            EXPECT_EQ(writeWaveFormat(r).size(), kWaveFormatFixedBytes + kMpegLayer3ExtraBytes);
        }
        const auto back = readWaveFormat(writeWaveFormat(r));
        ASSERT_TRUE(back.has_value()) << formatText(r);
        EXPECT_EQ(*back, r);
    }
    EXPECT_EQ(pcm, 7 * 2 * 2); // 8 to 48 kHz, 8 and 16 bit, mono and stereo
    EXPECT_GT(layer2, 0);
    EXPECT_GT(layer3, 0);
}

TEST(WaveFormat, ShortOverLongAndUnknownRecordsAreRefusedWithAReason) {
    // The spoiled cases start from valid records and most change a single thing, so a refusal
    // points to that one rule.
    const Bytes pcm = writeWaveFormat(pcmFormat(22050, 16, 1));
    const Bytes layer3 = writeWaveFormat(mpegLayer3Format(44100, 128, 2));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes unknownTag = pcm;
    unknownTag[0] = 0x02; // ADPCM
    Bytes oddRate = pcm;
    // The rate begins at byte 4, low byte first: 22050 is 0x5622, and raising 22 to 23 makes it
    // 22051.
    oddRate[4] = 0x23; // 22051 Hz
    Bytes longer = layer3;
    longer.push_back(0);
    const Bytes shorter(layer3.begin(), layer3.end() - 1);
    Bytes badExtra = layer3;
    // Byte 18 is the first one behind the fixed part. The sizes still agree, so only a look at the
    // extra bytes themselves can refuse this record.
    badExtra[18] = 2; // an MPEG id no encoder writes
    const Case cases[] = {
        {"empty", {}},
        {"17 bytes", Bytes(pcm.begin(), pcm.end() - 1)},
        {"unknown tag", unknownTag},
        {"rate not in the table", oddRate},
        {"more bytes than its extra size", longer},
        {"fewer bytes than its extra size", shorter},
        {"extra bytes not ours", badExtra},
        {"over the read limit", Bytes(2000, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared anew for each case, so a reason left by an earlier one cannot pass for this
        // one's.
        std::string why;
        EXPECT_FALSE(readWaveFormat(c.bytes, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST(WaveFormat, StoredValuesGoThroughTheRegistry) {
    testsupport::TempDataRoot temp;
    platform::Registry registry(temp.path() / "registry.ini");
    std::string why;
    // Must come before anything is stored under this name. No result with an empty reason means
    // that nothing has been saved yet.
    EXPECT_FALSE(readStoredFormat(registry, kWaveRecorderFormatValue, &why).has_value());
    EXPECT_TRUE(why.empty()) << "a missing value is no fault";

    const auto mp2 = mpegLayer2Format(44100, 256, 2);
    ASSERT_TRUE(writeStoredFormat(registry, kWaveFormatValue, mp2));
    // Reads with the key and value name written out, so a change to the constants that would lose
    // saved settings fails here.
    EXPECT_EQ(registry.readBinary("HKEY_CURRENT_USER\\Software\\Velmora\\Formats", "WaveFormat"),
              writeWaveFormat(mp2));
    EXPECT_EQ(readStoredFormat(registry, kWaveFormatValue, &why), mp2);

    // Three bytes are too few for the fixed part. The value exists this time, so a reason is
    // required.
    ASSERT_TRUE(registry.writeBinary(kFormatsKey, kWaveRecorderFormatValue, {1, 0, 2}));
    EXPECT_FALSE(readStoredFormat(registry, kWaveRecorderFormatValue, &why).has_value());
    EXPECT_FALSE(why.empty());
}

} // namespace
