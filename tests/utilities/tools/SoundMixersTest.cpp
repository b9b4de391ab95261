/*
 * Checks the sound mixer logic against a fake mixer that holds its cards in memory and records
 * writes to their lines. A chosen device name gives the card and a chosen channel gives the line;
 * moveVolume and setMute then write there, and the report and the view show what the mixer holds.
 * Slider positions run against levels: position p stands for level 65535 - p, so 0 is full volume.
 */
#include "utilities/tools/SoundMixers.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kestrane::tools;
using platform::audio::FakeSoundMixer;
using platform::audio::MixerSide;

namespace {

// Two cards: card 0 with a master, a "Wave" line, a "CD" line without volume and a capture
// side; card 1 (a USB codec) with "Wave" and "Mic".
struct TwoCards {
    TwoCards() {
        // After a line's name come playback volume and playback mute, then capture volume and
        // capture mute. "CD" can thus be muted but has no level, and "Input Source" is listed
        // under Capture with neither.
        mixer.cardList = {
            {0,
             "HDA Intel",
             {{"Master", true, true},
              {"Wave", true, true},
              {"CD", false, true},
              {"Capture", false, false, true, true},
              {"Input Source", false, false, false, false, true}}},
            {1, "USB Audio CODEC", {{"Wave", true, true}, {"Mic", false, false, true, true}}}};
        // Two equal levels, then 1 for muted. The other lines that have a level get no entry and
        // read as 65535, not muted, in the report.
        mixer.lines[{0, "Wave", MixerSide::Playback}] = {40000, 40000, 1};
    }
    FakeSoundMixer mixer;
    platform::ScriptedDialogs dialogs;
    std::ostringstream log;
};

struct Recorder : NoSoundMixersView {
    void showVolume(std::optional<int> p) override { volume = p; }
    void showMute(std::optional<bool> m) override { mute = m; }
    // Starts at a value that is no slider position, so that an empty volume can only come from a
    // call to showVolume.
    std::optional<int> volume = -2;
    std::optional<bool> mute;
};

} // namespace

TEST(SoundMixers, ReportListsEveryLineByteForByte) {
    TwoCards f;
    SoundMixers m(f.mixer,
                  {"HDA Intel: ALC887 Analog (hw:0,0)", "USB Audio CODEC: USB Audio (hw:1,0)"},
                  f.dialogs, f.log);
    m.open();
    // The first row under each "Playback" or "Capture" heading is the destination itself, with its
    // values from the line "Master" or "Capture". Card 1 has neither line, so those two rows read
    // n.a. while its "Wave" and "Mic" still show levels.
    const std::vector<std::string> expected{
        "NOTE: max volume is 65535, min volume is 0",
        "",
        "HDA Intel: ALC887 Analog (hw:0,0)",
        "     Playback",
        "          Playback            , Volume= 65535  , Not muted",
        "          Wave                , Volume= 40000  , Muted",
        "          CD                  , Volume= n.a., Not muted",
        "     Capture",
        "          Capture             , Volume= 65535  , Not muted",
        "          Input Source        , Volume= n.a., n.a.",
        "USB Audio CODEC: USB Audio (hw:1,0)",
        "     Playback",
        "          Playback            , Volume= n.a., n.a.",
        "          Wave                , Volume= 65535  , Not muted",
        "     Capture",
        "          Capture             , Volume= n.a., n.a.",
        "          Mic                 , Volume= 65535  , Not muted",
    };
    EXPECT_EQ(m.report(), expected);
}

TEST(SoundMixers, ALineWithoutVolumeCannotBeSet) {
    TwoCards f;
    SoundMixers m(f.mixer, {"HDA Intel: ALC887 Analog (hw:0,0)"}, f.dialogs, f.log);
    Recorder view;
    m.attachView(view);
    m.open();
    m.chooseChannel(2); // "CD"
    EXPECT_EQ(view.volume, std::nullopt) << "Cannot set volume";
    EXPECT_EQ(view.mute, std::optional<bool>(false));
    m.moveVolume(100);
    EXPECT_TRUE(f.mixer.lineWrites.empty());
    m.chooseChannel(1); // "Wave", muted at 40000
    EXPECT_EQ(view.volume, std::optional<int>(65535 - 40000));
    EXPECT_EQ(view.mute, std::optional<bool>(true));
}

TEST(SoundMixers, SliderWritesTheCardOfTheChosenDeviceNotTheOneAtItsPosition) {
    TwoCards f;
    // The system's virtual devices come first: device 3 is card 1, device 1 no card at all.
    SoundMixers m(f.mixer,
                  {"default", "pulse", "HDA Intel: ALC887 Analog (hw:0,0)",
                   "USB Audio CODEC: USB Audio (hw:1,0)"},
                  f.dialogs, f.log);
    m.open();
    // Taking the list position as the card would go wrong for both choices: there is no card 3,
    // and position 1 is "pulse", yet a card 1 exists and would be written.
    m.chooseSoundCard(3);
    ASSERT_EQ(m.selectedCard(), std::optional<int>(1));
    m.chooseChannel(1); // "Wave" of card 1
    m.moveVolume(5535);
    m.setMute(true);
    // 5535 gives level 65535 - 5535 = 60000 in both level fields. A write changes either the
    // levels or the mute, and -1 marks the part it leaves alone.
    EXPECT_EQ(f.mixer.lineWrites, (std::vector<FakeSoundMixer::LineWrite>{
                                      {1, "Wave", MixerSide::Playback, 60000, 60000, -1},
                                      {1, "Wave", MixerSide::Playback, -1, -1, 1}}));
    f.mixer.lineWrites.clear();
    m.chooseSoundCard(1); // "pulse": no card, nothing is written
    m.moveVolume(0);
    EXPECT_EQ(m.selectedCard(), std::nullopt);
    EXPECT_TRUE(f.mixer.lineWrites.empty());
}

TEST(SoundMixers, ResetTouchesDestinationsAndWaveLinesOnlyAndSkipsFailures) {
    TwoCards f;
    f.mixer.refused = {{0, "Master"}};
    SoundMixers m(f.mixer, {"HDA Intel: ALC887 Analog (hw:0,0)"}, f.dialogs, f.log);
    m.open();
    f.dialogs.answers = {false, true};
    m.resetOnRequest(0);
    EXPECT_TRUE(f.mixer.lineWrites.empty()) << "No: nothing changes";
    m.resetOnRequest(15535);
    // Position 15535 is level 50000. Each line gets its level and then mute 0, card by card. The
    // refused "Master" is missing, "CD" and "Mic" are left alone, and card 1 is reset too although
    // the device list names only card 0.
    EXPECT_EQ(f.mixer.lineWrites, (std::vector<FakeSoundMixer::LineWrite>{
                                      {0, "Wave", MixerSide::Playback, 50000, 50000, -1},
                                      {0, "Wave", MixerSide::Playback, -1, -1, 0},
                                      {0, "Capture", MixerSide::Capture, 50000, 50000, -1},
                                      {0, "Capture", MixerSide::Capture, -1, -1, 0},
                                      {1, "Wave", MixerSide::Playback, 50000, 50000, -1},
                                      {1, "Wave", MixerSide::Playback, -1, -1, 0}}));
    EXPECT_NE(f.log.str().find("reset of Playback on card 0 skipped"), std::string::npos);
    // Row 5 is the "Wave" line of card 0, after the note, a blank, the device, the heading and the
    // destination's row. It read 40000 and muted before, so the reset has also brought the report
    // up to date.
    EXPECT_EQ(m.report()[5], "          Wave                , Volume= 50000  , Not muted");
}

TEST(SoundMixers, AdvancedDataTwiceAppendsASecondCopy) {
    TwoCards f;
    f.mixer.cardList.resize(1);
    f.mixer.cardList[0].controls = {{"Master", true, true}};
    SoundMixers m(f.mixer, {}, f.dialogs, f.log);
    // Neither open() nor a device name is needed: the data comes from the mixer's cards.
    m.GetAdvancedSoundCardInfo();
    const std::vector<std::string> once{
        "Mixer Id : 0",
        "        Product name : HDA Intel",
        "        Number of lines : 2",
        "        Destination Number : 0",
        "                Destination Name : Playback",
        "                Destination Component Type : 0x0",
        "                Destination Target Name : HDA Intel",
        "                Destination Target Type : 0x0",
        "                        Control Number : 0",
        "                                Control Name : Master Volume",
        "                                Control Control Type : 0x50030001",
        "                                MIXERCONTROL_CONTROLTYPE_VOLUME",
        "                        Control Number : 1",
        "                                Control Name : Master Mute",
        "                                Control Control Type : 0x20010002",
        "                                MIXERCONTROL_CONTROLTYPE_MUTE",
        "        Destination Number : 1",
        "                Destination Name : Capture",
        "                Destination Component Type : 0x0",
        "                Destination Target Name : HDA Intel",
        "                Destination Target Type : 0x0",
    };
    EXPECT_EQ(m.advanced(), once);
    m.GetAdvancedSoundCardInfo();
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(m.advanced(), twice);
}

TEST(SoundMixers, NoMixerSaysSoOnceAndLeavesTheControlsInert) {
    FakeSoundMixer mixer;
    platform::ScriptedDialogs dialogs;
    std::ostringstream log;
    SoundMixers m(mixer, {"Null output"}, dialogs, log);
    m.open();
    m.chooseSoundCard(0);
    m.moveVolume(0);
    m.setMute(true);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"No mixer present in the system !"});
    EXPECT_TRUE(m.inert());
    EXPECT_TRUE(mixer.lineWrites.empty());
}

TEST(SoundMixers, ControlTypeNamesFollowTheirBits) {
    // The first four types are exact. The others that get a name match by bits and carry "AND !":
    // 0x20010003 has every bit of mute's 0x20010002, and so has 0x71010003, which is named mute
    // although it shares its upper half with a type named mixer.
    const std::vector<std::pair<std::uint32_t, std::string>> cases{
        {kMuteControl, "MIXERCONTROL_CONTROLTYPE_MUTE"},
        {kVolumeControl, "MIXERCONTROL_CONTROLTYPE_VOLUME"},
        {kMuxControl, "MIXERCONTROL_CONTROLTYPE_MUX"},
        {kMixerControl, "MIXERCONTROL_CONTROLTYPE_MIXER"},
        {0x20010003, "AND ! MIXERCONTROL_CONTROLTYPE_MUTE"},
        {0x71010005, "AND ! MIXERCONTROL_CONTROLTYPE_MIXER"},
        {0x70010005, "AND ! MIXERCONTROL_CONTROLTYPE_MUX"},
        {0x71010003, "AND ! MIXERCONTROL_CONTROLTYPE_MUTE"},
        {0x0, ""},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(controlTypeName(type), name) << std::hex << type;
}

TEST(SoundMixers, DeviceNamesGiveTheirCard) {
    // The card is the number between "hw:" and the comma, of one digit or more, so "hw:0,3" is
    // card 0 and not 3. A name without such a number has no card.
    const std::vector<std::pair<std::string, std::optional<int>>> cases{
        {"USB Audio CODEC: USB Audio (hw:1,0)", 1},
        {"HDA Intel PCH: ALC887 (hw:0,3)", 0},
        {"Loopback: PCM (plughw:12,1)", 12},
        {"default", std::nullopt},
        {"pulse", std::nullopt},
        {"Odd (hw:x,0)", std::nullopt},
    };
    for (const auto& [name, card] : cases)
        EXPECT_EQ(cardOfDevice(name), card) << name;
}
