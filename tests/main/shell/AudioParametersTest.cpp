// The audio parameters on their own: the six codes applied to fakes of the engine and the
// recorder, the file, the panel's refusals, and the mixer levels on a fake of the cards' mixers.

#include "main/shell/AudioParameters.h"

#include "platform/Files.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kestrane::shell;
using platform::audio::FakeSoundMixer;
using platform::audio::MixerCard;
using platform::audio::MixerControl;
using platform::audio::MixerSide;
namespace fs = std::filesystem;

namespace {

// Checks the audio parameter panel's logic without sound hardware: hand-written fakes stand in for
// the engine, the recorders and the play delays, and a fake mixer holds the card list. The fixture
// wires them into one AudioParameters, whose option files land in a temporary data root. Tests set
// codes or press buttons, then read the result from three places: what the fakes recorded, the
// lines of the saved file, and the texts of the scripted dialogs. Codes have to be set before
// SetUpAudio, since setting them alone applies nothing.
struct FakeEngine final : EngineDevices {
    // Empty until the first assignment, so a test can tell "never applied" from "applied with some
    // value"; resetting it re-arms that check.
    std::optional<BufferParameters> program;
    // Held as bytes first, then count, in the order setRingBuffers receives them.
    std::optional<std::pair<int, int>> ring;
    // Set directly by tests; decksIdle reports its opposite, which is how a playing deck is
    // simulated.
    bool playing = false;
    int outputClosed = 0;
    bool setProgramDevice(int) override { return true; }
    bool setCueDevice(int) override { return true; }
    int programDevice() const override { return 1; }
    int cueDevice() const override { return 0; }
    void setProgramBuffers(const BufferParameters& p) override { program = p; }
    void setRingBuffers(int bytes, int count) override { ring = {bytes, count}; }
    bool decksIdle() const override { return !playing; }
    void closeProgramOutput() override { ++outputClosed; }
    void stopAllAudio() override {}
};

// Keeps only the buffers handed to the recording input; the device calls report success and leave
// no trace, so no test here can fail because of them.
struct FakeRecorders final : RecorderDevices {
    std::optional<BufferParameters> input;
    void stopMonitorInput() override {}
    bool closeMonitorInput(int) override { return true; }
    void startMonitorInput() override {}
    bool setRecordingInputDevice(int) override { return true; }
    bool setWaveRecorderDevice(int) override { return true; }
    bool setPhoneRecorderDevice(int, bool) override { return true; }
    void closeRecordingInput() override {}
    void setRecordingInputBuffers(const BufferParameters& p) override { input = p; }
};

struct FakeDelays final : PlayDelays {
    // One counter serves both saves, so a total of 2 shows two save calls but not which ones.
    int saved = 0;
    void SavePlayshort() override { ++saved; }
    void SavePlayStop() override { ++saved; }
};

// The first pair of flags describes the playback side and the second pair the capture side;
// capture() below sets them the other way round.
MixerControl playback(const char* name) {
    return {name, true, true, false, false};
}
MixerControl capture(const char* name) {
    return {name, false, false, true, true};
}

class AudioParametersTest : public ::testing::Test {
protected:
    AudioParametersTest()
        : store(OptionPlaces{temp.dataRoot(), temp.dataRoot(), temp.systemDrive(), temp.path()}),
          parameters(AudioParameters::Ports{engine, recorders, delays, mixer}, store, log,
                     dialogs) {
        // Runs after store and parameters have been constructed, so neither finds this folder
        // during its own construction.
        fs::create_directories(temp.dataRoot() / "KestraneSetup");
    }

    // A file that can't be read comes back as an empty list, the same as an empty file. Tests that
    // index a line therefore rely on the file having been written first.
    std::vector<std::string> file(OptionFile f) const {
        return platform::readTextLines(store.pathOf(f)).value_or(std::vector<std::string>{});
    }
    void marker(OptionFile f) { store.setMarker(f, true); }

    // Declaration order matters here: store is built from temp's paths, and parameters takes the
    // store, the fakes, the log and the dialogs, so it must come last. Destruction runs in
    // reverse, so parameters goes before anything it was given.
    testsupport::TempDataRoot temp;
    OptionStore store;
    FakeEngine engine;
    FakeRecorders recorders;
    FakeDelays delays;
    FakeSoundMixer mixer;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    AudioParameters parameters;
};

TEST_F(AudioParametersTest, TheCodesReachTheOutputTheRingAndTheRecordingInputAndTheFile) {
    parameters.setCodes({4, 3, 2, 1, 3, 2});
    EXPECT_FALSE(engine.program) << "nothing is applied before the first assignment";
    EXPECT_TRUE(parameters.SetUpAudio(false));
    // Traced from the codes: priority code 4 gives 3, size code 2 gives 8192 bytes and count code
    // 1 gives 5 buffers. The last two codes, 3 and 2, make the ring 12288 bytes by 25.
    const BufferParameters expected{3, 3, 8192, 5};
    EXPECT_EQ(engine.program, expected);
    EXPECT_EQ(recorders.input, expected);
    EXPECT_EQ(engine.ring, (std::pair<int, int>{12288, 25}));
    EXPECT_EQ(file(OptionFile::AudioParameters),
              (std::vector<std::string>{"4", "3", "2", "1", "3", "2"}));

    // "Restore Defaults": the restore set, applied and saved.
    parameters.restoreDefaults();
    EXPECT_EQ(parameters.codes(), kRestoreAudioParameters);
    EXPECT_EQ(engine.program, (BufferParameters{2, 3, 4096, 25}));
    EXPECT_EQ(engine.ring, (std::pair<int, int>{4096, 50}));
    EXPECT_EQ(file(OptionFile::AudioParameters),
              (std::vector<std::string>{"3", "3", "1", "3", "1", "3"}));
}

TEST_F(AudioParametersTest, ACodeOutsideItsRangeLeavesItsGroupAsItWas) {
    parameters.setCodes({2, 1, 1, 3, 1, 3});
    parameters.SetUpAudio(false);
    // Two codes are out of range: the third (7) and the sixth (0). The fifth is valid, but its
    // partner is not, so the ring pair stays at 4096 by 50.
    parameters.setCodes({2, 1, 7, 3, 1, 0});
    parameters.SetUpAudio(false);
    EXPECT_EQ(parameters.applied(), (AudioParameterCodes{2, 1, 1, 3, 1, 3}));
    EXPECT_EQ(engine.program->bufferBytes, 4096);
    EXPECT_EQ(engine.ring, (std::pair<int, int>{4096, 50}));
    // The file keeps what the codes say.
    EXPECT_EQ(file(OptionFile::AudioParameters)[2], "7");
}

// A refusal must leave no trace: codes and file are compared with their state before the press,
// and the dialog text shows which refusal was given. A single button and the restore have
// different messages while a deck plays.
TEST_F(AudioParametersTest, TheButtonsAreRefusedWhileADeckPlaysAndCallbackIsNeverApplied) {
    parameters.setCodes(kStartUpAudioParameters);
    parameters.SetUpAudio(false);
    const auto before = file(OptionFile::AudioParameters);

    engine.playing = true;
    parameters.pressButton(AudioParameter::Priority, 3);
    EXPECT_EQ(dialogs.texts().back(), "This parameter can not be changed while audio is playing");
    parameters.restoreDefaults();
    EXPECT_EQ(dialogs.texts().back(), "Audio parameters can NOT be changed while audio is playing");
    EXPECT_EQ(parameters.codes(), kStartUpAudioParameters);
    EXPECT_EQ(file(OptionFile::AudioParameters), before);

    engine.playing = false;
    // Clears the buffers left by the first SetUpAudio; otherwise the check after the Mode press
    // could not show that nothing was applied.
    engine.program.reset();
    parameters.pressButton(AudioParameter::Mode, 2);
    EXPECT_EQ(dialogs.texts().back(), "This call mode is not supported on this PC");
    EXPECT_FALSE(engine.program);
    EXPECT_EQ(file(OptionFile::AudioParameters), before);

    // With the deck idle an accepted button applies and saves at once: code 4 reaches the engine
    // as priority 3, while the file stores the code itself.
    parameters.pressButton(AudioParameter::Priority, 4);
    EXPECT_EQ(engine.program->priority, 3);
    EXPECT_EQ(file(OptionFile::AudioParameters)[0], "4");
}

TEST_F(AudioParametersTest, TheSetSoundButtonClosesTheIdleOutputAndTheCloseSavesThePlayDelays) {
    engine.playing = true;
    parameters.openPanel();
    EXPECT_EQ(engine.outputClosed, 0) << "a playing output is left alone";
    EXPECT_TRUE(parameters.panelShown());
    engine.playing = false;
    // The panel is still open from the first call, yet opening it again with the decks idle closes
    // the output.
    parameters.openPanel();
    EXPECT_EQ(engine.outputClosed, 1);
    parameters.closePanel();
    EXPECT_FALSE(parameters.panelShown());
    EXPECT_EQ(delays.saved, 2);
}

TEST_F(AudioParametersTest, TheMixerResetRaisesTheUnitsCardsAndEveryWaveLine) {
    mixer.cardList = {
        {0, "HDA Intel PCH", {playback("Master"), playback("PCM"), capture("Capture")}},
        {1, "USB Audio CODEC", {playback("Speaker"), playback("PCM"), capture("Mic")}},
    };
    // A refused line is missing from mixer.settings, so the expected list shows both the refusal
    // and that the loop carried on to PCM.
    mixer.refused = {{1, "Speaker"}};
    parameters.ResetAudioMixers();
    // The PC's own card: only its wave line; the unit's card: every playback line (one refuses,
    // the next is still set); no record line is touched.
    EXPECT_EQ(mixer.settings,
              (std::vector<FakeSoundMixer::Setting>{{0, "PCM", MixerSide::Playback, 65535},
                                                    {1, "PCM", MixerSide::Playback, 65535}}));
}

TEST_F(AudioParametersTest, TheUnitsMicrophoneInputGetsItsRecordLevelAndTheNamesAreListed) {
    mixer.cardList = {
        {0, "HDA Intel PCH", {playback("Master"), capture("Capture")}},
        {1, "USB Audio CODEC", {playback("Speaker"), capture("Mic"), capture("Capture")}},
        {2, "USB Audio CODEC", {capture("Mic")}}, // no record device of the PC is on it
    };
    // The number after "hw:" ties a record device to its card: 0 and 1 appear here, 2 does not, so
    // the Mic of card 2 gets no level although its name matches the unit's.
    const std::vector<std::string> records = {"HDA Intel PCH: ALC892 Analog (hw:0,0)",
                                              "USB Audio CODEC: USB Audio (hw:1,0)"};
    parameters.SetWindowsRecordMixerVolumes(records);
    EXPECT_EQ(mixer.settings,
              (std::vector<FakeSoundMixer::Setting>{{1, "Mic", MixerSide::Capture, 2050}}));
    EXPECT_EQ(
        file(OptionFile::SoundCardNames),
        (std::vector<std::string>{"LIST OF ALL SOUND CARD NAMES THAT OMBRIX RECEIVES FROM WINDOWS",
                                  "", "HDA Intel PCH", "USB Audio CODEC", "USB Audio CODEC"}));

    // "Windows 10.txt": the list is written, the level left alone.
    mixer.settings.clear();
    // Removed so that finding the list again proves the second call wrote it. Its five lines are
    // the heading, a blank line and three card names, with the duplicate name kept.
    fs::remove(store.pathOf(OptionFile::SoundCardNames));
    marker(OptionFile::Windows10);
    parameters.SetWindowsRecordMixerVolumes(records);
    EXPECT_TRUE(mixer.settings.empty());
    EXPECT_EQ(file(OptionFile::SoundCardNames).size(), 5u);

    // "Disable Auto-adjust Record Level.txt": only the log line.
    fs::remove(store.pathOf(OptionFile::SoundCardNames));
    // The Windows 10 marker is still set, so this also shows that the disabling marker takes
    // precedence and stops the list as well.
    marker(OptionFile::DisableAutoAdjustRecordLevel);
    parameters.SetWindowsRecordMixerVolumes(records);
    EXPECT_FALSE(fs::exists(store.pathOf(OptionFile::SoundCardNames)));
    // The log is not cleared between the three calls, so one entry in total also means the first
    // two logged nothing.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, "STTPC");
    EXPECT_EQ(log.entries[0].title, "Rec-level adjust off");
    EXPECT_EQ(log.entries[0].scope, "Auto-Record Level adjust off");
    EXPECT_EQ(log.entries[0].message, "Auto-Record Level adjust disabled due to Setup file");
}

// Unlike ResetAudioMixers, this raises Master on the PC's own card too. One refusal makes the
// result false, but the lines on later cards are still set.
TEST_F(AudioParametersTest, EveryPlaybackLineIsRaisedAndARefusalStopsNoOther) {
    mixer.cardList = {
        {0, "HDA Intel PCH", {playback("Master"), playback("Headphone"), capture("Capture")}},
        {1, "USB Audio CODEC", {playback("Speaker")}},
    };
    mixer.refused = {{0, "Headphone"}};
    EXPECT_FALSE(ResetAudioEndpointVolumes(mixer, dialogs, false));
    EXPECT_EQ(mixer.settings,
              (std::vector<FakeSoundMixer::Setting>{{0, "Master", MixerSide::Playback, 65535},
                                                    {1, "Speaker", MixerSide::Playback, 65535}}));
    EXPECT_TRUE(dialogs.shown.empty()) << "without the verbose flag nothing is shown";
    EXPECT_FALSE(ResetAudioEndpointVolumes(mixer, dialogs, true));
    // The message names the card and not the refused line, here Headphone.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"HDA Intel PCH: refused"}));
}

} // namespace
