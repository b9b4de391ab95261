#include "common/SoundDeviceNames.h"

#include <gtest/gtest.h>

namespace {

// The short name pairs a card's play device with its record device and is where the codec test
// looks: the card name for an ALSA device, the bracketed groups for a Windows-style name.
TEST(SoundDeviceNames, ShortNamesOfAlsaAndWindowsStyleDevices) {
    struct Case {
        const char* name;
        const char* shortName;
    };
    const Case cases[] = {
        // ALSA cards as PortAudio names them: the card, never the address.
        {"USB Audio CODEC: USB Audio (hw:1,0)", "USB Audio CODEC"},
        {"USB Audio CODEC: - (hw:2,0)", "USB Audio CODEC"},
        {"HDA Intel PCH: ALC892 Analog (hw:0,0)", "HDA Intel PCH"},
        {"Loopback: Loopback PCM (plughw:3,1)", "Loopback"},
        {"hw device (hw:4,0)", "hw device"},
        // Windows-style names: the groups in brackets, blanks kept.
        {"Speakers (USB Audio CODEC )", "USB Audio CODEC "},
        {"Microphone (USB Audio CODEC )", "USB Audio CODEC "},
        {"Line (A) and (B)", "AB"},
        {"Open (group to the end", "group to the end"},
        // No brackets at all: nothing to pair by.
        {"default", ""},
        {"pulse", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::GetSoundcardName(c.name), c.shortName) << c.name;
}

TEST(SoundDeviceNames, ACodecIsRecognisedByItsShortName) {
    // The ALSA address of a codec holds no "USB"; its card name does.
    EXPECT_TRUE(common::ThisIsOurCodec(common::GetSoundcardName("USB Audio CODEC: - (hw:1,0)")));
    EXPECT_FALSE(common::ThisIsOurCodec(common::GetSoundcardName("HDA Intel PCH: ALC (hw:0,0)")));
    EXPECT_TRUE(common::ThisIsOurCodec(common::GetSoundcardName("Speakers (USB Audio CODEC )")));
}

TEST(SoundDeviceNames, PlayAndRecordDevicesPairWhenOneShortNameBeginsTheOther) {
    struct Case {
        const char* play;
        const char* record;
        bool pair;
    };
    const Case cases[] = {
        {"USB Audio CODEC ", "USB Audio CODEC ", true},
        {"USB Audio CODEC", " USB Audio CODEC ", true}, // blanks trimmed
        {"USB Audio", "USB Audio CODEC", true},         // either way round
        {"USB Audio CODEC", "USB Audio", true},
        {"USB Audio CODEC", "HDA Intel PCH", false},
        {"2- USB Audio CODEC", "USB Audio CODEC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::soundCardsPair(c.play, c.record), c.pair) << c.play << " / " << c.record;
}

} // namespace
