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
        // ALSA cards as PortAudio names them: the card's name and number.
        {"USB Audio CODEC: USB Audio (hw:1,0)", "USB Audio CODEC (card 1)"},
        {"USB Audio CODEC: - (hw:2,0)", "USB Audio CODEC (card 2)"},
        {"HDA Intel PCH: ALC892 Analog (hw:0,0)", "HDA Intel PCH (card 0)"},
        {"Loopback: Loopback PCM (plughw:3,1)", "Loopback (card 3)"},
        {"hw device (hw:4,0)", "hw device (card 4)"},
        {"Odd: thing (hw:x,0)", "Odd"},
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

TEST(SoundDeviceNames, TheUnitsTwoCardsOfOneNamePairEachWithItsOwnRecordDevice) {
    // ALSA names both of the unit's cards alike; their numbers tell them apart.
    const std::string play1 = common::GetSoundcardName("USB Audio CODEC: USB Audio (hw:1,0)");
    const std::string play2 = common::GetSoundcardName("USB Audio CODEC: USB Audio (hw:2,0)");
    const std::string record1 = common::GetSoundcardName("USB Audio CODEC: USB Audio (hw:1,0)");
    const std::string record2 = common::GetSoundcardName("USB Audio CODEC: USB Audio (hw:2,0)");
    EXPECT_TRUE(common::soundCardsPair(play1, record1));
    EXPECT_TRUE(common::soundCardsPair(play2, record2));
    EXPECT_FALSE(common::soundCardsPair(play1, record2));
    EXPECT_FALSE(common::soundCardsPair(play2, record1));
    // Card 1 is no prefix of card 10.
    EXPECT_FALSE(common::soundCardsPair(common::cardShortName("USB Audio CODEC", 1),
                                        common::cardShortName("USB Audio CODEC", 10)));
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
        // "Null input", "default": no short name, no card to pair by.
        {"USB Audio CODEC", "", false},
        {"", "USB Audio CODEC", false},
        {" ", " ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::soundCardsPair(c.play, c.record), c.pair) << c.play << " / " << c.record;
}

} // namespace
