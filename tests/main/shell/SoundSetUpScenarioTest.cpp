// The start-up's sound set-up in the station as the one builder makes it: the simulated unit on
// a pseudo-terminal, the unit's two codecs presented by the file output as two ALSA cards (each
// with a play and a record device), the first scan handing over to the link and the search.
// What the logs say, what the unit was sent, and where the program's audio goes.

#include "tests/support/StationScenario.h"

#include "main/recording/EncodingChain.h"
#include "main/shell/AudioParameters.h"
#include "main/shell/SoundCards.h"
#include "tests/support/AudioReadback.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrane;
using kestrane::shell::SilenceSense;
using testsupport::CartSpec;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

StationScenario::Options withUnit(int cueLoopCodec = 1) {
    StationScenario::Options o;
    o.unit = true;
    o.cueLoopCodec = cueLoopCodec;
    return o;
}

// "<code> <title>" of the sound set-up's log lines, in order.
Texts soundLines(const StationScenario& s) {
    Texts out;
    for (const auto& e : s.log->entries)
        if (e.code == "SNDENUM" || e.code == "FNDCODEC" || e.code == "SNDASSGN" ||
            e.code == "SOUNDCRD")
            out.push_back(e.code + " " + e.title);
    return out;
}

bool has(const Texts& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(SoundSetUpScenario, TheCueToneHeardOnCodecOneSendsTheProgramToCodecTwo) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 4.0));
    s.scanLibrary();

    EXPECT_EQ(soundLines(s),
              (Texts{"SNDENUM P1:0 P2:1 R1:0 R2:1", "FNDCODEC Start to Look for Audio codecs",
                     "SNDASSGN PGM:1 CUE:0 REC:1"}));
    const auto assigned = s.log->withCode("SNDASSGN");
    EXPECT_EQ(assigned[0].type, "1");
    EXPECT_EQ(assigned[0].message,
              "The Velmora Corvex sound cards have been assigned as: PGM:1 CUE:0 REC:1");
    EXPECT_EQ(s.plainLogLines("The Velmora Corvex sound cards have been assigned as: PGM:1 CUE:0 "
                              "REC:1")
                  .size(),
              1u);
    EXPECT_EQ(s.audioEngine->waveOut().device(), 1);
    EXPECT_EQ(s.audioEngine->waveOutQ().device(), 0);
    EXPECT_EQ(s.program->gameChain->output().device(), 1)
        << "the main window's game players play on the program device";
    const Texts& startUp = s.program->startUpLog->lines();
    for (const char* line :
         {"Corvex USB found", "Comport found on 3", "Searching... cue on Codec One",
          "Found cue on Codec1", "Assigned Sound device IDs"})
        EXPECT_TRUE(has(startUp, line)) << line;
    // The search set the unit's switchers to source 0 first.
    const Texts sent = s.unit->commandTexts();
    EXPECT_TRUE(has(sent, "!PG 00!") && has(sent, "!QU 00!") && has(sent, "!RS 00!"));
    EXPECT_FALSE(fs::exists(s.dataRoot() / "KestraneSetup" / "Opening Ombrix.txt"));
    EXPECT_TRUE(s.program->soundCards->soundSetupDone());

    // What plays goes to air on codec 2, the cue codec's file holds only the test tone.
    s.appendCart("A100");
    s.startAutomation();
    s.advance(5000);
    s.program->audioEngine->shutdown();
    const auto air = testsupport::readWav(platform::audio::fileOfDevice(s.programFile, 1));
    ASSERT_TRUE(air.ok);
    EXPECT_NEAR(air.toneFrequency(1.0, 3.0), 440.0, 5.0);
    const auto cue = testsupport::readWav(s.programFile);
    ASSERT_TRUE(cue.ok);
    EXPECT_LT(cue.frames(), 44100) << "the cue codec played the test tone, nothing else";
}

TEST(SoundSetUpScenario, SilenceSenseFindsTheProgramOnCodecTwoWhenTheUnitHearsItsTone) {
    StationScenario s(withUnit(0));
    auto& sound = *s.program->soundCards;
    s.program->clockTimers->startMainClock();
    // Neither codec's record input hears its tone: six seconds of cue tests, then the silence
    // sensor's ten seconds, then codec 1's tone.
    ASSERT_TRUE(advanceUntil(
        s, [&] { return sound.silenceSenseState() == SilenceSense::TestingCodec1; }, 40000));
    EXPECT_EQ(
        soundLines(s),
        (Texts{"SNDENUM P1:0 P2:1 R1:0 R2:1", "FNDCODEC Start to Look for Audio codecs",
               "SOUNDCRD Cards found but not IDed", "FNDCODEC Test for Codec w Silence sense"}));
    EXPECT_GE(s.unit->count("!SL +!"), 2) << "the link's start and the sensor's test";
    EXPECT_FALSE(s.engine->startupComplete());
    // The unit hears nothing of codec 1; three seconds later codec 2 plays and the unit hears it.
    ASSERT_TRUE(advanceUntil(
        s, [&] { return sound.silenceSenseState() == SilenceSense::TestingCodec2; }, 3100));
    s.advance(300);
    s.unit->hearsAudio = true;
    s.unit->send("SL=A");
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.engine->startupComplete(); }, 1000));
    EXPECT_TRUE(s.link->unitHearsAudio());
    const auto found = s.log->withCode("FNDCODEC").back();
    EXPECT_EQ(found.title, "found on Codec 2 w Silence Sense");
    EXPECT_EQ(found.message,
              "The Velmora sound codec was found on Codec 2 by Silence Sense function");
    EXPECT_EQ(s.log->withCode("SNDASSGN").back().title, "PGM:1 CUE:0 REC:1");
    EXPECT_EQ(s.audioEngine->waveOut().device(), 1);
    EXPECT_EQ(s.audioEngine->waveOutQ().device(), 0);
    // Only the enumeration's warning, in one notice: the PC's default devices are the first
    // codec's.
    EXPECT_EQ(s.dialogs.texts(), (Texts{std::string(shell::soundTexts::kPlayDefaultIsCodec) +
                                        shell::soundTexts::kRecordDefaultIsCodec}));
}

TEST(SoundSetUpScenario, ASilenceSensorThatNeverAnswersFallsBackToTheLocalDevices) {
    StationScenario s(withUnit(0));
    auto& sound = *s.program->soundCards;
    s.program->clockTimers->startMainClock();
    // The unit stops answering while the search waits for the sensor.
    ASSERT_TRUE(advanceUntil(
        s, [&] { return sound.readout().codecPanelShown; }, 20000));
    s.unit->answers = false;
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.engine->startupComplete(); }, 14000));
    EXPECT_EQ(sound.silenceSenseState(), SilenceSense::Idle);
    EXPECT_TRUE(s.dialogs.sawText(shell::soundTexts::kSerialLinkMissing));
    // Two play devices: program 1, cue 0.
    EXPECT_EQ(s.audioEngine->waveOut().device(), 1);
    EXPECT_EQ(s.audioEngine->waveOutQ().device(), 0);
    EXPECT_EQ(s.log->withCode("SNDASSGN").back().title, "PGM:1 CUE:0 REC:1");
}

TEST(SoundSetUpScenario, CodecsThatTheUnitNeverHearsFallBackToTheLocalDevices) {
    StationScenario s(withUnit(0));
    s.program->clockTimers->startMainClock();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.engine->startupComplete(); }, 40000));
    EXPECT_TRUE(s.dialogs.sawText(shell::soundTexts::kCodecsNotOperational));
    EXPECT_EQ(s.program->soundCards->readout().status, "Corvex sound cards: NOT FOUND");
    EXPECT_FALSE(s.program->soundCards->readout().codecPanelShown);
    EXPECT_EQ(s.audioEngine->waveOut().device(), 1);
    EXPECT_EQ(s.audioEngine->waveOutQ().device(), 0);
}

TEST(SoundSetUpScenario, WithoutTheUnitThePcsOwnDevicesAreAssignedByTheirNumber) {
    struct Case {
        Texts devices;
        int program, cue;
    };
    const std::vector<Case> cases = {
        {{"HDA Intel PCH: ALC892 Analog (hw:0,0)"}, 0, 0},
        {{"HDA Intel PCH: ALC892 Analog (hw:0,0)", "default"}, 1, 0},
        // Three and more: the default device for both, so the start-up ends with sound.
        {{"HDA Intel PCH: ALC892 Analog (hw:0,0)", "HDMI: HDMI 0 (hw:0,3)", "default"}, 0, 0},
    };
    for (const auto& c : cases) {
        StationScenario::Options o;
        o.playDevices = c.devices;
        StationScenario s(o);
        s.scanLibrary(); // fails when the start-up does not end
        EXPECT_EQ(s.audioEngine->waveOut().device(), c.program) << c.devices.size();
        EXPECT_EQ(s.audioEngine->waveOutQ().device(), c.cue) << c.devices.size();
        EXPECT_EQ(s.log->withCode("SNDASSGN").size(), 1u);
        EXPECT_TRUE(has(s.program->startUpLog->lines(), "No Corvex USB found, set up local sound"));
        EXPECT_EQ(s.program->soundCards->readout().status, "Corvex sound cards: NOT FOUND");
    }
}

TEST(SoundSetUpScenario, AutomationLeftOnRestartsOnceTheCodecsAreAssigned) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 30.0));
    s.scheduleInCurrentHour({"A100"});
    s.options.setMarker(shell::OptionFile::AutomationIsOn, true);
    struct Notices final : shell::UnseenPowerUp {
        void ShowMyMessage(const std::string& text) override { shown.push_back(text); }
        Texts shown;
    } notices;
    s.program->powerUp->attachView(notices);

    s.program->clockTimers->startMainClock();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return !s.log->withCode("SNDASSGN").empty(); }, 10000));
    EXPECT_EQ(notices.shown,
              Texts{"       Automation auto-started after improperly shutting down the PC !!!"});
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.engine->automationOn(); }, 1000));
    const auto started = s.log->withCode("StrtAuto");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].title, "Start Automation on Boot");
    EXPECT_EQ(started[0].message, "Automation was started");
    EXPECT_GE(started[0].atMs, s.log->withCode("SNDASSGN")[0].atMs);
    // Once only: a later search does not start it again.
    s.program->soundCards->searchFromUnitPanel();
    s.advance(2000);
    EXPECT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(s.log->withCode("StrtAuto").size(), 1u);
    EXPECT_EQ(s.log->withCode("SNDASSGN").size(), 2u);
}

// The encoding input beside the recorder takes the record device the search assigns, the same
// one the recorder's wave recorder gets, and the driver buffers the audio parameters apply; the
// operator's new search closes it before it looks again.
TEST(SoundSetUpScenario, TheEncodingInputTakesTheAssignedRecordDeviceAndTheAudioParameters) {
    StationScenario s(withUnit());
    s.scanLibrary();
    ASSERT_EQ(s.log->withCode("SNDASSGN").back().title, "PGM:1 CUE:0 REC:1");
    recording::EncodingInput& input = *s.program->encodingInput;
    EXPECT_EQ(input.device(), 1);
    EXPECT_EQ(s.program->recorderAudio->device(), 1);

    struct Case {
        shell::AudioParameterCodes codes;
        platform::audio::BufferParameters buffers;
    };
    for (const Case& c :
         {Case{{4, 3, 2, 1, 3, 2}, {3, 3, 8192, 5}}, Case{{3, 3, 1, 3, 1, 3}, {2, 3, 4096, 25}}}) {
        s.program->audioParameters->setCodes(c.codes);
        ASSERT_TRUE(s.program->audioParameters->SetUpAudio(false));
        EXPECT_EQ(input.buffers(), c.buffers) << c.buffers.bufferBytes;
    }

    ASSERT_TRUE(input.start());
    s.dialogs.defaultAnswer = true;
    s.program->soundCards->autoAssignSoundCards();
    EXPECT_FALSE(input.running());
}

} // namespace
