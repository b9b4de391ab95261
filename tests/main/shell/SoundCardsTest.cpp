// The sound cards on their own: the search, the cue loopback test, the silence-sense search and
// the assignment, on the rig of tests/support/SoundCardsRig.h.

#include "main/shell/SoundCards.h"

#include "platform/Files.h"
#include "tests/support/SoundCardsRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace soundcardstest {

using namespace kestrane::shell;
using platform::audio::NullDevices;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// The two codecs differ just in the number after "hw:", the PC's card has a name without the codec
// text, and the sound server's device has no parentheses at all. The search and the card names on
// the panel are tested against these differences.
const char* const kPc = "HDA Intel PCH: ALC892 Analog (hw:0,0)";
const char* const kCodec1 = "USB Audio CODEC: USB Audio (hw:1,0)";
const char* const kCodec2 = "USB Audio CODEC: USB Audio (hw:2,0)";
const char* const kServer = "default";

// Records what the sound cards tell the screen. The lists keep the order of the calls, so a test
// can check that the panels were locked first and released later.
struct View final : SoundCardsView {
    std::vector<bool> panels;
    Texts hints;
    int openingHidden = 0;
    // The outer optional is empty until the panel has been shown, and the inner one is empty when
    // it was shown without a help text.
    std::optional<std::optional<std::string>> panelHelp;
    std::vector<bool> hourglass;
    void showPanelsEnabled(bool on) override { panels.push_back(on); }
    void showHint(const std::string& t) override { hints.push_back(t); }
    void hideOpeningPanel() override { ++openingHidden; }
    void showSoundCardsPanel(const std::optional<std::string>& help) override { panelHelp = help; }
    void showHourglass(bool on) override { hourglass.push_back(on); }
};

// Adds an attached view to the shared rig of the same name. The view is attached in the
// constructor's body, when this class's members already exist.
class SoundRig : public testsupport::SoundRig {
public:
    explicit SoundRig(NullDevices devices, bool noDevices = false)
        : testsupport::SoundRig(std::move(devices), noDevices) {
        sound.attachView(view);
    }
    View view;
};

// The PC's own card, the unit's two codecs and the sound server's device, play and record; the
// record device of codec `cueCodec` (1 or 2; 0 none) hears its own play device.
NullDevices unitDevices(int cueCodec) {
    // Both lists hold the codecs at positions 1 and 2, so a codec's number is also its device
    // number here. The pair {1, 1} therefore joins play device 1 to record device 1.
    NullDevices d{{kPc, kCodec1, kCodec2, kServer}, {kPc, kCodec1, kCodec2, kServer}, {}};
    if (cueCodec)
        d.loopbacks = {{cueCodec, cueCodec}};
    return d;
}

// In the title, P1 and P2 are the play device numbers of the two codecs, R1 and R2 their record
// devices, and -1 means none. The search counts as successful once a play codec is listed, even if
// no record device belongs to it.
TEST(SoundCards, TheEnumerationFindsTheCodecsAndTheRecordDeviceOfEach) {
    struct Case {
        const char* what;
        NullDevices devices;
        std::string numbers; // the SNDENUM title
        bool found;
    };
    // In the Windows-style case the record list has the codecs in the opposite order, so R1:2 R2:1
    // shows that they are paired by name and not by position. In the third case the last codec, at
    // 3, takes P2, and R2 is -1 because its record device is not listed.
    const std::vector<Case> cases = {
        {"ALSA cards", unitDevices(0), "P1:1 P2:2 R1:1 R2:2", true},
        {"Windows-style names",
         {{"Speakers (Realtek)", "Speakers (USB Audio CODEC )", "Speakers (2- USB Audio CODEC )"},
          {"Microphone (Realtek)", "Microphone (2- USB Audio CODEC )",
           "Microphone (USB Audio CODEC )"},
          {}},
         "P1:1 P2:2 R1:2 R2:1",
         true},
        {"a third codec takes the second's place",
         {{kPc, kCodec1, kCodec2, "USB Audio CODEC: USB Audio (hw:3,0)"}, {kPc, kCodec1}, {}},
         "P1:1 P2:3 R1:1 R2:-1",
         true},
        {"no record device of the codec",
         {{kPc, kCodec1}, {kPc}, {}},
         "P1:1 P2:-1 R1:-1 R2:-1",
         true},
        {"no codec", {{kPc, kServer}, {kPc}, {}}, "P1:-1 P2:-1 R1:-1 R2:-1", false},
    };
    for (const auto& c : cases) {
        SoundRig rig(c.devices);
        EXPECT_EQ(rig.sound.EnumeratePlayRecordSoundCards(), c.found) << c.what;
        // One search writes one line, so the exact count also catches a search that logs twice.
        const auto lines = rig.withCode("SNDENUM");
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].type, "1");
        EXPECT_EQ(lines[0].title, c.numbers) << c.what;
        EXPECT_EQ(lines[0].message, "Sound cards enumerated as: " + c.numbers);
        EXPECT_TRUE(rig.dialogs.shown.empty()) << c.what << ": no default device is a codec";
        EXPECT_EQ(rig.sound.readout().playList, c.devices.outputs);
    }
}

// A codec as the default play and record device: one notice (never a modal box: the search
// runs on timers) says both, and the devices it means are the ones the unit's status panel
// names as the defaults.
TEST(SoundCards, ACodecAsTheDefaultDeviceIsWarnedAboutOnceAndStillUsed) {
    // With nothing in the registry the first device of a list is the default, here codec 1 for
    // both play and record. The codec is still taken as the first one, at device 0.
    SoundRig rig({{kCodec1, kCodec2}, {kCodec1, kCodec2}, {}});
    EXPECT_TRUE(rig.sound.EnumeratePlayRecordSoundCards());
    EXPECT_EQ(rig.sound.soundCardIndex1(), 0);
    // Two warnings apply but one notice is shown, with the play text followed by the record text.
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              std::string(soundTexts::kPlayDefaultIsCodec) + soundTexts::kRecordDefaultIsCodec);
    EXPECT_EQ(rig.sound.defaultPlayName(), kCodec1);
    EXPECT_EQ(rig.sound.defaultRecordName(), kCodec1);

    // The registry's default play device is the PC's own card: only the record warning.
    SoundRig other({{kCodec1, kCodec2, kPc}, {kCodec1}, {}});
    // The PC's card is third in the play list, so without this entry codec 1 would be the default.
    // The registry name wins over the position, which leaves just the record warning.
    other.registry.writeString("HKEY_CURRENT_USER\\Software\\Microsoft\\Multimedia\\Sound Mapper",
                               "Playback", kPc);
    other.sound.EnumeratePlayRecordSoundCards();
    EXPECT_EQ(other.dialogs.texts(), (Texts{soundTexts::kRecordDefaultIsCodec}));
    EXPECT_EQ(other.sound.defaultPlayName(), kPc);

    // No device: nothing to warn about, and the panel says so.
    SoundRig none({{}, {}, {}}, true);
    none.sound.EnumeratePlayRecordSoundCards();
    EXPECT_TRUE(none.dialogs.shown.empty());
    EXPECT_EQ(none.sound.defaultPlayName(), "Not Found");
    EXPECT_EQ(none.sound.defaultRecordName(), "Not Found");
}

// The whole search by cue tone: a wait, the enumeration, a tone on codec 1 that its own record
// device hears, then the assignment. The codec that hears itself becomes the cue, so the other
// one, codec 2, is the program.
TEST(SoundCards, TheCueToneHeardOnCodecOneMakesCodecTwoTheProgram) {
    SoundRig rig(unitDevices(1));
    rig.sound.SetupSoundCards();
    EXPECT_EQ(rig.unit.zeroed, 1) << "the switchers go to source 0 first";
    EXPECT_TRUE(rig.sound.searchWaiting());
    // One millisecond short of the half second, so nothing may be logged yet.
    rig.clock.advance(499);
    EXPECT_TRUE(rig.log.entries.empty()) << "half a second passes before the enumeration";
    ASSERT_TRUE(rig.until([&] { return rig.s.finished > 0; }, 1000));

    EXPECT_EQ(rig.engine.program, 2);
    EXPECT_EQ(rig.engine.cue, 1);
    // Each entry is a log code followed by its title, and the order is checked as well:
    // enumeration, start of the search, assignment.
    EXPECT_EQ(rig.codes(),
              (Texts{"SNDENUM P1:1 P2:2 R1:1 R2:2", "FNDCODEC Start to Look for Audio codecs",
                     "SNDASSGN PGM:2 CUE:1 REC:2"}));
    const auto assigned = rig.withCode("SNDASSGN")[0];
    EXPECT_EQ(assigned.message,
              "The Velmora Corvex sound cards have been assigned as: PGM:2 CUE:1 REC:2");
    EXPECT_EQ(rig.withCode("FNDCODEC")[0].message,
              "Total search to Find Corvex sound cards (Pulse then Silence sense)");
    EXPECT_EQ(rig.s.startUp, (Texts{"Searching... cue on Codec One", "Found cue on Codec1",
                                    "Assigned Sound device IDs"}));
    // Codec 2's record device records; outside console mode the phone recorder takes device 0.
    EXPECT_EQ(rig.users.calls, (Texts{"stop monitor", "main player 2", "pc player 1", "preview 1",
                                      "phone player 1", "monitor 2", "start monitor", "recording 2",
                                      "wave recorder 2", "phone recorder 0"}));
    EXPECT_EQ(rig.sound.readout().programCard, "USB Audio CODEC (card 2)");
    EXPECT_EQ(rig.sound.readout().cueCard, "USB Audio CODEC (card 1)");
    EXPECT_EQ(rig.sound.readout().status, "Corvex sound cards: FOUND");
    EXPECT_EQ(rig.view.hints, (Texts{"Corvex Program sound assigned to Codec 2"}));
    EXPECT_TRUE(rig.sound.soundSetupDone());
    EXPECT_EQ(rig.s.finished, 1);
    // The test is over: the tone stopped, the button usable, no more assignments.
    EXPECT_EQ(rig.sound.cueTestTicks(), 0);
    EXPECT_FALSE(rig.path.playerRunning());
    EXPECT_TRUE(rig.sound.readout().autoAssignEnabled);
    // Five more seconds, longer than a full tone on one codec, must not bring a second assignment.
    rig.clock.advance(5000);
    EXPECT_EQ(rig.withCode("SNDASSGN").size(), 1u);
    // The audio parameters were applied and saved by the assignment.
    EXPECT_TRUE(fs::exists(rig.store.pathOf(OptionFile::AudioParameters)));
}

// Now just codec 2 hears itself, so it becomes the cue and codec 1 the program, with codec 1's
// record device for recording.
TEST(SoundCards, TheCueToneHeardOnlyOnCodecTwoMakesCodecOneTheProgram) {
    SoundRig rig(unitDevices(2));
    rig.sound.SetupSoundCards();
    ASSERT_TRUE(rig.until([&] { return rig.s.finished > 0; }, 10000));
    // Codec 1's tone runs its 30 ticks unheard, then codec 2's is heard at once.
    EXPECT_EQ(rig.s.startUp, (Texts{"Searching... cue on Codec One", "Searching... cue on Codec2",
                                    "Found cue on Codec2", "Assigned Sound device IDs"}));
    EXPECT_EQ(rig.withCode("SNDASSGN")[0].title, "PGM:1 CUE:2 REC:1");
    EXPECT_EQ(rig.engine.program, 1);
    EXPECT_EQ(rig.engine.cue, 2);
}

// No loopback is set up, so both tones run their full length and the countdown can be followed. It
// drops by one tick per 100 ms and shows tenths of a second: 30 ticks read "3.0 secs", 29 read
// "2.9 secs" and 5 read "0.5 secs".
TEST(SoundCards, TheToneCountsDownOnThePanelAndLocksTheAutoAssignButton) {
    SoundRig rig(unitDevices(0));
    rig.sound.SetupSoundCards();
    ASSERT_TRUE(rig.until([&] { return rig.sound.cueTestTicks() > 0; }, 1000));
    EXPECT_EQ(rig.sound.readout().countdown, "3.0 secs");
    EXPECT_TRUE(rig.path.playerRunning());
    EXPECT_EQ(rig.path.playerDevice(), 1);
    EXPECT_EQ(rig.path.recorderDevice(), 1) << "the codec's own record input listens";
    rig.clock.advance(100);
    EXPECT_EQ(rig.sound.readout().countdown, "2.9 secs");
    EXPECT_FALSE(rig.sound.readout().autoAssignEnabled);
    rig.until([&] { return rig.sound.cueTestTicks() == 5; }, 3000);
    EXPECT_EQ(rig.sound.readout().countdown, "0.5 secs");
    // After codec 1's time has run out unheard, play and record device move on to codec 2
    // together.
    rig.until([&] { return rig.sound.cueTestCodec() == 2; }, 3000);
    EXPECT_EQ(rig.path.playerDevice(), 2);
    EXPECT_EQ(rig.path.recorderDevice(), 2);
}

// Follows one long path: both cue tones unheard, the hand-over to the silence sensor, its
// ten-second preparation, a tone on each codec, and the find on codec 2. The unit's part is played
// by the test, which sets its audio flag and calls silenceSenseReturn() itself.
TEST(SoundCards, AToneHeardNowhereHandsOverToTheSilenceSensorWhichFindsTheProgramOnCodecTwo) {
    SoundRig rig(unitDevices(0));
    rig.sound.SetupSoundCards();
    // The half-second wait and two tones of three seconds make about 6.5 seconds, which the limit
    // of 8 covers.
    ASSERT_TRUE(rig.until([&] { return rig.withCode("SOUNDCRD").size() == 1; }, 8000));
    const auto notIded = rig.withCode("SOUNDCRD")[0];
    EXPECT_EQ(notIded.type, "X");
    EXPECT_EQ(notIded.title, "Cards found but not IDed");
    EXPECT_EQ(notIded.scope, "All");
    EXPECT_TRUE(rig.sound.readout().cuePeakShown);
    EXPECT_EQ(rig.s.startUp.back(), "Searching... with Silence Sense");
    // The silence-sense search begins: the screen locked, the codec panel up, the sensor's
    // ten seconds counted down there.
    EXPECT_EQ(rig.view.panels, (std::vector<bool>{false}));
    EXPECT_TRUE(rig.sound.readout().codecPanelShown);
    EXPECT_EQ(rig.unit.written, (Texts{"!PG 00!"}));
    EXPECT_EQ(rig.sound.readout().codecCountdown, "Preparing for Test  ( 10 seconds )");
    rig.clock.advance(3000);
    EXPECT_EQ(rig.sound.readout().codecCountdown, "Preparing for Test  ( 7 seconds )");
    // One command went out at the start and three more follow when the countdown ends. Three of
    // the ten seconds have passed already, so the other seven and a small margin are allowed.
    ASSERT_TRUE(rig.until([&] { return rig.unit.written.size() == 4; }, 7100));
    EXPECT_EQ(rig.unit.written, (Texts{"!PG 00!", "!PG 00!", "!QU 00!", "!SL +!"}));
    EXPECT_EQ(rig.sound.silenceSenseState(), SilenceSense::WaitingForSensor);
    EXPECT_EQ(rig.sound.readout().codecStatus, "Turning Audio sensor on");

    // The sensor's first report: codec 1's tone; silence for three seconds: codec 2's.
    rig.sound.silenceSenseReturn();
    EXPECT_EQ(rig.sound.silenceSenseState(), SilenceSense::TestingCodec1);
    EXPECT_EQ(rig.path.playerDevice(), 1);
    rig.clock.advance(1000);
    EXPECT_EQ(rig.sound.readout().codecStatus, "  searching for Velmora codec 1");
    // One second of codec 1's three is over, so the change to codec 2 must come within the next
    // two. The extra 100 ms is room for the tick.
    ASSERT_TRUE(rig.until(
        [&] { return rig.sound.silenceSenseState() == SilenceSense::TestingCodec2; }, 2100));
    EXPECT_EQ(rig.path.playerDevice(), 2);
    rig.clock.advance(500);
    // The flag has to be set before the report, because the report is judged by it: audio present
    // means that the codec now playing is the program.
    rig.unit.audio = true;
    rig.sound.silenceSenseReturn();
    EXPECT_EQ(rig.sound.silenceSenseState(), SilenceSense::Idle);
    EXPECT_EQ(rig.engine.program, 2);
    EXPECT_EQ(rig.engine.cue, 1);
    EXPECT_EQ(rig.withCode("SNDASSGN").back().title, "PGM:2 CUE:1 REC:2");
    // Earlier steps of the search log under the same code, so the find is the last of these lines.
    const auto found = rig.withCode("FNDCODEC").back();
    EXPECT_EQ(found.type, "X");
    EXPECT_EQ(found.title, "found on Codec 2 w Silence Sense");
    EXPECT_EQ(found.message,
              "The Velmora sound codec was found on Codec 2 by Silence Sense function");
    EXPECT_EQ(rig.sound.readout().codecStatus, "Found Program on Codec 2. Assigned codecs");
    EXPECT_EQ(rig.s.finished, 1);

    // The codec panel shows the find for three seconds, then the screen works again.
    rig.clock.advance(2900);
    EXPECT_TRUE(rig.sound.readout().codecPanelShown);
    rig.clock.advance(200);
    EXPECT_FALSE(rig.sound.readout().codecPanelShown);
    EXPECT_EQ(rig.view.panels.back(), true);
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// The rig has a loopback on codec 1, so a cue test would have made codec 1 the cue and codec 2 the
// program. The opposite result at the end shows that the marker kept the cue test out.
TEST(SoundCards, SilenceSenseOnlySkipsTheCueTestAndFindsTheProgramOnCodecOne) {
    SoundRig rig(unitDevices(1));
    rig.marker(OptionFile::SilenceSenseOnly);
    rig.sound.SetupSoundCards();
    // Past the half-second wait but well inside the sensor's ten-second preparation, so the log
    // holds just the opening lines.
    rig.clock.advance(600);
    EXPECT_EQ(rig.codes(),
              (Texts{"SNDENUM P1:1 P2:2 R1:1 R2:2", "FNDCODEC Using Silence Sense Only",
                     "FNDCODEC Test for Codec w Silence sense"}));
    EXPECT_EQ(rig.s.startUp, (Texts{"Searching... using Silence Sense Only"}));
    ASSERT_TRUE(rig.until(
        [&] { return rig.sound.silenceSenseState() == SilenceSense::WaitingForSensor; }, 10100));
    // The first report starts codec 1's tone. The second arrives with audio while that tone plays,
    // so codec 1 is the program and codec 2 gets the cue.
    rig.sound.silenceSenseReturn();
    rig.unit.audio = true;
    rig.sound.silenceSenseReturn();
    EXPECT_EQ(rig.engine.program, 1);
    EXPECT_EQ(rig.engine.cue, 2);
    EXPECT_EQ(rig.withCode("FNDCODEC").back().title, "found on Codec 1 w Silence Sense");
}

// Here silenceSenseReturn() is never called. After three seconds of waiting the search gives up,
// tells the operator about the serial link and hands out the PC's play devices by their number.
TEST(SoundCards, ASensorThatNeverReportsFallsBackToTheLocalDevices) {
    SoundRig rig({{kCodec1, kCodec2}, {kPc}, {}});
    rig.marker(OptionFile::SilenceSenseOnly);
    rig.sound.SetupSoundCards();
    ASSERT_TRUE(rig.until(
        [&] { return rig.sound.silenceSenseState() == SilenceSense::WaitingForSensor; }, 11000));
    // Codec 1 is the default play device, so the enumeration may have left its own notice.
    // Clearing it lets the check below see just the one about the serial link.
    rig.dialogs.shown.clear();
    // Brackets the three-second limit: nothing has ended at 2.9 seconds, and the search is idle
    // again at 3.1.
    rig.clock.advance(2900);
    EXPECT_EQ(rig.s.finished, 0);
    rig.clock.advance(200);
    EXPECT_EQ(rig.sound.silenceSenseState(), SilenceSense::Idle);
    EXPECT_EQ(rig.dialogs.texts(), (Texts{soundTexts::kSerialLinkMissing}));
    EXPECT_EQ(rig.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    // Two play devices: program 1, cue 0.
    EXPECT_EQ(rig.engine.program, 1);
    EXPECT_EQ(rig.engine.cue, 0);
    EXPECT_EQ(rig.sound.readout().status, "Corvex sound cards: NOT FOUND");
    EXPECT_EQ(rig.sound.readout().codecStatus, "  could not find Velmora codecs");
    EXPECT_TRUE(rig.sound.readout().codecCloseImageShown);
    EXPECT_GE(rig.s.finished, 1);
}

// Unlike a sensor that stays silent, this one reports once but finds no audio. Both codecs then
// get their full three seconds, hence the lower bound of 6000 ms, before the local devices are
// used and a different notice is shown.
TEST(SoundCards, CodecsThatPassNoAudioFallBackToTheLocalDevicesAfterBothTests) {
    SoundRig rig(unitDevices(0));
    rig.marker(OptionFile::SilenceSenseOnly);
    rig.sound.SetupSoundCards();
    ASSERT_TRUE(rig.until(
        [&] { return rig.sound.silenceSenseState() == SilenceSense::WaitingForSensor; }, 11000));
    rig.sound.silenceSenseReturn(); // "SL=B": the sensor works, hears nothing
    const std::int64_t start = rig.clock.monotonicMs();
    ASSERT_TRUE(rig.until([&] { return rig.s.finished > 0; }, 7000));
    EXPECT_GE(rig.clock.monotonicMs() - start, 6000);
    EXPECT_FALSE(rig.sound.readout().codecPanelShown);
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kCodecsNotOperational);
    // Four play devices: the default device (the audio system's, 0) for program and cue.
    EXPECT_EQ(rig.engine.program, 0);
    EXPECT_EQ(rig.engine.cue, 0);
    // An assignment of local devices is logged with an empty title, since no codec number applies.
    EXPECT_EQ(rig.withCode("SNDASSGN").back().title, "");
}

// Starts the silence-sense search directly, without the cue test. The devices are looked for when
// the ten seconds are over, and finding no codec has to undo the lock on the screen, or the
// operator could not go on working.
TEST(SoundCards, ASilenceSenseSearchThatListsNoCodecGivesTheScreenBackAndEndsTheStartUp) {
    SoundRig rig({{kPc, kServer}, {kPc}, {}});
    rig.sound.silenceSenseStart();
    EXPECT_EQ(rig.view.panels, (std::vector<bool>{false}));
    rig.clock.advance(10000);
    EXPECT_EQ(rig.sound.readout().codecStatus, "Velmora Sound Cards not Found by Windows");
    EXPECT_EQ(rig.withCode("FNDCODEC").back().title, "Silence sense found no Sound Cards");
    EXPECT_TRUE(rig.sound.readout().codecCloseImageShown);
    // The lock from the start, then the release: both calls are expected, in this order.
    EXPECT_EQ(rig.view.panels, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.s.finished, 1);
    // After a failed search the panel stays up until it is closed by hand.
    rig.sound.closeCodecPanel();
    EXPECT_FALSE(rig.sound.readout().codecPanelShown);
}

// One play device serves program and cue. With two, the program takes 1 and the cue 0. With three
// or more, both take the default device: the one named in the registry if it is listed, as kServer
// at 2, else the system's own, 0.
TEST(SoundCards, TheLocalDevicesByTheirNumber) {
    struct Case {
        std::vector<std::string> play;
        const char* registryPlayback; // nullptr: none
        int program, cue;
    };
    const std::vector<Case> cases = {
        {{kPc}, nullptr, 0, 0},
        {{kPc, kServer}, nullptr, 1, 0},
        // Three or more (every Linux PC): the default device, the system's or the registry's.
        {{kPc, "HDMI: HDMI 0 (hw:0,3)", kServer}, nullptr, 0, 0},
        {{kPc, "HDMI: HDMI 0 (hw:0,3)", kServer}, kServer, 2, 2},
        {{kPc, "HDMI: HDMI 0 (hw:0,3)", kServer}, "a card not listed", 0, 0},
    };
    for (const auto& c : cases) {
        SoundRig rig({c.play, {kPc}, {}});
        // -5 is no device number, so a 0 found afterwards must have been assigned and cannot be a
        // leftover.
        rig.engine.program = rig.engine.cue = -5;
        if (c.registryPlayback)
            rig.registry.writeString(
                "HKEY_CURRENT_USER\\Software\\Microsoft\\Multimedia\\Sound Mapper", "Playback",
                c.registryPlayback);
        // Set beforehand because the end of the start-up has to remove this marker, also when just
        // local devices were found.
        rig.store.setMarker(OptionFile::OpeningOmbrix, true);
        rig.sound.SetupForLocalSoundCards();
        EXPECT_EQ(rig.engine.program, c.program) << c.play.size();
        EXPECT_EQ(rig.engine.cue, c.cue) << c.play.size();
        EXPECT_EQ(rig.s.finished, 1) << c.play.size();
        EXPECT_FALSE(rig.store.exists(OptionFile::OpeningOmbrix));
        EXPECT_EQ(rig.view.panels.back(), true);
        EXPECT_EQ(rig.sound.readout().status, "Corvex sound cards: NOT FOUND");
    }
    // No play device at all: nothing to assign, the start-up ends all the same.
    SoundRig none({}, true);
    none.sound.SetupForLocalSoundCards();
    // Without a play device no assignment is logged, yet the start-up still reports its end, so
    // nothing is left waiting for it.
    EXPECT_TRUE(none.withCode("SNDASSGN").empty());
    EXPECT_EQ(none.s.finished, 1);
}

// The enumeration comes up empty and the local devices are assigned in the same step, so no tone
// is played and no sensor awaited. With two play devices the program is 1 and the cue 0.
TEST(SoundCards, WithoutCodecsTheSearchUsesTheLocalDevices) {
    SoundRig rig({{kPc, kServer}, {kPc}, {}});
    rig.sound.SetupSoundCards();
    rig.clock.advance(500);
    // The assignment has an empty title, which leaves the blank after its code.
    EXPECT_EQ(rig.codes(), (Texts{"SNDENUM P1:-1 P2:-1 R1:-1 R2:-1", "SNDASSGN ",
                                  "FNDCODEC Silence Sense: no Sound Cards"}));
    EXPECT_EQ(rig.withCode("FNDCODEC")[0].message,
              "Using Silence Sense only finds NO Corvex sound cards");
    EXPECT_EQ(rig.engine.program, 1);
    EXPECT_EQ(rig.engine.cue, 0);
    EXPECT_EQ(rig.s.finished, 1);
}

TEST(SoundCards, RefusedDevicesAreListedInTheHintWhileTheUnitAnswers) {
    SoundRig rig(unitDevices(1));
    rig.sound.EnumeratePlayRecordSoundCards();
    // These three users turn down the device they are given. The hint lists them by number, 9, 10
    // and 10b, in that order.
    rig.users.refused = {"monitor", "recording", "wave recorder"};
    // The first argument is the program's device and the second the cue's. One refusal is enough
    // for a false result, but it does not stop the start-up from ending.
    EXPECT_FALSE(rig.sound.AssignDeviceIDs(2, 1));
    EXPECT_EQ(rig.view.hints.back(), "Error assigning sound card device IDs: (9,10,10b)");
    // The start-up ends all the same.
    EXPECT_EQ(rig.s.finished, 1);

    // With the unit not answering, a refusal by the engine still gives false, but the hint is the
    // ordinary one about the assignment and lists no numbers.
    rig.unit.answering = false;
    rig.engine.refuse = true;
    rig.users.refused.clear();
    EXPECT_FALSE(rig.sound.AssignDeviceIDs(2, 1));
    EXPECT_EQ(rig.view.hints.back(), "Corvex Program sound assigned to Codec 2");
}

// A PC with its own cards only: the start-up hands them out and the panel names them, also a
// device whose name has no card in parentheses ("default", the sound server's), which it names
// whole rather than leave its box empty.
TEST(SoundCards, ThePanelNamesThePcsOwnDevicesItHandsOut) {
    // A single play device, so program and cue both get number 0 and both boxes show the same
    // name.
    SoundRig rig({{"default"}, {"default"}, {}});
    rig.sound.EnumeratePlayRecordSoundCards();
    rig.sound.SetupForLocalSoundCards();
    EXPECT_EQ(rig.engine.program, 0);
    EXPECT_EQ(rig.sound.readout().programCard, "default");
    EXPECT_EQ(rig.sound.readout().cueCard, "default");
}

// Assigning by hand touches just the users of that side: the main player for the program, and the
// PC player, preview and phone player for the cue. The monitor is set both times.
TEST(SoundCards, AProgramDeviceChosenByHandThatIsNoCodecGivesNoRecordDevice) {
    SoundRig rig(unitDevices(1));
    rig.sound.EnumeratePlayRecordSoundCards();
    rig.dialogs.answers = {true};
    rig.sound.assignProgramFromList(0);
    EXPECT_EQ(rig.engine.program, 0);
    EXPECT_EQ(rig.withCode("SNDASSGN").back().title, "");
    // Device 0 is no codec, so there is no matching record device: the monitor gets -1, and
    // neither recording nor the wave recorder is given a device.
    EXPECT_EQ(rig.users.calls,
              (Texts{"main player 0", "monitor -1", "start monitor", "phone recorder 0"}));
    EXPECT_EQ(rig.sound.readout().programCard, "HDA Intel PCH (card 0)");

    // In console mode the phone recorder is stopped and given the default record device.
    rig.users.calls.clear();
    // Changes what happens to the phone recorder alone: it is now stopped and set to -1, where it
    // was given device 0 before.
    rig.modes.console = true;
    rig.dialogs.answers = {true};
    rig.sound.assignCueFromList(3);
    EXPECT_EQ(rig.engine.cue, 3);
    EXPECT_EQ(rig.users.calls, (Texts{"pc player 3", "preview 3", "phone player 3", "monitor -1",
                                      "phone recorder stopped -1"}));

    // No selection: the operator is told.
    rig.dialogs.answers = {true};
    // -1 stands for a list without a selection.
    rig.sound.assignProgramFromList(-1);
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kSelectFromList);
    // No: nothing changes.
    const auto before = rig.log.entries.size();
    rig.dialogs.answers = {false};
    rig.sound.assignProgramFromList(2);
    EXPECT_EQ(rig.log.entries.size(), before);
}

// A reading that repeats exactly is taken as 0 at each tenth repeat. The signal here never
// changes, so in 22 ticks this happens twice, ten ticks apart.
TEST(SoundCards, ARepeatedCueLevelReadsNothingOnEveryTenthTick) {
    // A constant level on codec 1's record input (an input left standing) above the threshold
    // the station has saved.
    SoundRig rig({{kPc, kCodec1}, {kCodec1}, {}});
    // The output is interleaved stereo, so there are two samples to fill for each frame. 0.1 of
    // full scale measures as 0.1 * 32767, about 3277.
    platform::audio::setNullInputSignal(*rig.system, [](float* out, int frames, std::int64_t) {
        std::fill(out, out + 2 * frames, 0.1f);
    });
    // 5000 is above the 3277 that will be measured. At the default of 1000 the tone would count as
    // heard at once, and the test would end before a level could repeat.
    platform::writeTextLines(rig.store.pathOf(OptionFile::CueCodecTestLevel), {"5000"});
    rig.sound.readCueTestLevel();
    EXPECT_EQ(rig.sound.cueTestLevel(), 5000);
    rig.sound.SetupSoundCards();
    ASSERT_TRUE(rig.until([&] { return rig.sound.cueTestTicks() > 0; }, 1000));
    std::vector<int> levels;
    for (int i = 0; i < 22; ++i) {
        rig.clock.advance(100);
        levels.push_back(rig.sound.cuePeakLevel());
    }
    // 3277 measured (0.1 of full scale); its tenth repeat reads 0.
    std::vector<int> zeros;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == 0)
            zeros.push_back(static_cast<int>(i));
        else
            EXPECT_NEAR(levels[i], 3277, 2) << i;
    ASSERT_EQ(zeros.size(), 2u);
    EXPECT_EQ(zeros[1] - zeros[0], 10);
    EXPECT_FALSE(rig.sound.cueToneHeard()) << "below the saved threshold";
    // The zero readings do not lower the highest peak, which is also the value the panel shows.
    EXPECT_NEAR(rig.sound.cuePeakMax(), 3277, 2);
    EXPECT_EQ(rig.sound.readout().cuePeak,
              "Cue peak detect max = " + std::to_string(rig.sound.cuePeakMax()));
}

// A click on the level does one of two things: if the file exists it offers to delete it, and
// otherwise it saves a new level from the peak seen so far. The test goes through both in turn.
TEST(SoundCards, TheCueTestLevelIsSavedFromThePeakSeenAndAWordInItsFileCountsAsNone) {
    SoundRig rig(unitDevices(1));
    platform::writeTextLines(rig.store.pathOf(OptionFile::CueCodecTestLevel), {"loud"});
    // "loud" is no number, so the level falls back to 1000, while the question below still quotes
    // the word as the saved value.
    rig.sound.readCueTestLevel();
    EXPECT_EQ(rig.sound.cueTestLevel(), 1000);
    rig.dialogs.answers = {true};
    rig.sound.cueTestLevelClicked();
    EXPECT_EQ(rig.dialogs.texts().back(),
              "MESSAGE: would you like to delete the 'Cue Codec Test Level.txt' file ?\n\rThe "
              "saved value is currently = loud.\n\rThis will return the default level to 1000 "
              "after the application is restarted.\n\r");
    EXPECT_FALSE(rig.store.exists(OptionFile::CueCodecTestLevel));

    // A search heard its tone: 0.7 of the highest peak is saved.
    rig.sound.SetupSoundCards();
    ASSERT_TRUE(rig.until([&] { return rig.s.finished > 0; }, 1000));
    // The product is cut to a whole number, the same way the saved value is formed. A result above
    // 10000 means the peak was over 14000, far from the default threshold.
    const int saved = static_cast<int>(rig.sound.cuePeakMax() * 0.7);
    EXPECT_GT(saved, 10000);
    // The file was deleted above, so this click saves.
    rig.sound.cueTestLevelClicked();
    EXPECT_EQ(rig.dialogs.texts().back(),
              "Saved " + std::to_string(saved) + " as the Cue codec test value");
    EXPECT_EQ(rig.store.readNumber(OptionFile::CueCodecTestLevel), saved);
}

// A missing selection and a frequency that is no number both get the same message and play
// nothing. Blanks around the number are accepted.
TEST(SoundCards, TheTestPulsePlaysTheTypedFrequencyOnTheSelectedDevice) {
    SoundRig rig(unitDevices(0));
    rig.sound.testPulse(-1, "1000");
    rig.sound.testPulse(1, "loud");
    EXPECT_EQ(rig.dialogs.texts(),
              (Texts{soundTexts::kSelectForPulse, soundTexts::kSelectForPulse}));
    rig.sound.testPulse(3, " 440 ");
    EXPECT_TRUE(rig.path.playerRunning());
    EXPECT_EQ(rig.path.playerDevice(), 3);
    EXPECT_EQ(rig.path.generator().frequency(), 440.0);
    // 40 ticks of 100 ms make four seconds, ten ticks longer than a tone of the search, and the
    // player has stopped once they have passed.
    EXPECT_EQ(rig.sound.cueTestTicks(), 40);
    rig.clock.advance(4000);
    EXPECT_FALSE(rig.path.playerRunning());
    EXPECT_TRUE(rig.log.entries.empty()) << "a manual pulse assigns nothing";
}

// Three ways to start a search. The button asks first and stops the audio, the LED shows a
// message, and the unit's panel starts at once. In each case the switchers are set to zero, and a
// No to the question leaves them alone.
TEST(SoundCards, TheOperatorsSearchesAskOrTellAndStopTheAudioFirst) {
    SoundRig rig(unitDevices(1));
    rig.dialogs.answers = {false};
    rig.sound.autoAssignSoundCards();
    EXPECT_EQ(rig.unit.zeroed, 0);
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kAutoAssignQuestion);

    // Opening the panel fills the device lists, so the empty play list checked below shows that
    // the new search has cleared it.
    rig.sound.openSoundCardsPanel();
    rig.dialogs.answers = {true};
    rig.sound.autoAssignSoundCards();
    EXPECT_EQ(rig.engine.stops, 1);
    EXPECT_EQ(rig.users.calls, (Texts{"close recording", "stop preview"}));
    EXPECT_TRUE(rig.sound.readout().playList.empty());
    EXPECT_EQ(rig.sound.readout().programCard, "----");
    EXPECT_EQ(rig.sound.readout().status, "Corvex sound cards: ----");
    EXPECT_EQ(rig.unit.zeroed, 1);

    rig.sound.searchFromLed();
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kLedSearch);
    EXPECT_EQ(rig.unit.zeroed, 2);
    rig.sound.searchFromUnitPanel();
    EXPECT_EQ(rig.unit.zeroed, 3);
    // Still one stop: neither the LED nor the unit's panel has stopped the engine again.
    EXPECT_EQ(rig.engine.stops, 1);
    // Searches that follow each other run once: only the last one goes on.
    ASSERT_TRUE(rig.until([&] { return rig.s.finished > 0; }, 2000));
    EXPECT_EQ(rig.withCode("SNDENUM").size(), 1u);
}

// Opening the panel is enough to list the devices, without a search. The silence-sense list shows
// the same devices as the play list.
TEST(SoundCards, TheSoundCardsPanelShowsTheDevicesAndItsHelp) {
    SoundRig rig(unitDevices(1));
    rig.sound.openSoundCardsPanel();
    ASSERT_TRUE(rig.view.panelHelp.has_value());
    EXPECT_FALSE(rig.view.panelHelp->has_value()) << "no help file";
    EXPECT_EQ(rig.sound.readout().playList.size(), 4u);
    EXPECT_EQ(rig.sound.readout().recordList.size(), 4u);
    EXPECT_EQ(rig.sound.readout().silenceSenseList, rig.sound.readout().playList);
    // Written after the first opening, so the second one has to look for the file again to find
    // it.
    testsupport::TempDataRoot::writeFile(rig.temp.dataRoot() / "KestraneHelp" / "SoundCards.rtf",
                                         "{\\rtf1 Help}");
    rig.sound.openSoundCardsPanel();
    EXPECT_EQ(*rig.view.panelHelp, std::optional<std::string>("{\\rtf1 Help}"));
}

// The record default is written as soon as the question is answered, whereas the play default goes
// through timers. Both refuse a codec.
TEST(SoundCards, TheDefaultDevicesAreKeptInTheRegistry) {
    SoundRig rig(unitDevices(1));
    EXPECT_EQ(rig.sound.GetDefaultPlaySoundCard(false), "Not Found");
    // The name is trimmed first, so blanks count as empty. The next line shows that the record
    // default is still not set.
    EXPECT_EQ(rig.sound.SetDefaultRecordSoundCard("  "), "") << "an empty name writes nothing";
    // With true the current name is also shown in a dialog, and with false it is just returned.
    EXPECT_EQ(rig.sound.GetDefaultRecordSoundCard(true), "Not Found");
    EXPECT_EQ(rig.dialogs.texts().back(), "The CURRENT default Record sound card is: Not Found");

    // A codec is refused as the default record device; another card is written after a Yes.
    rig.sound.setDefaultRecordFromList(kCodec1);
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kRecordDefaultCannotBeCodec);
    rig.dialogs.answers = {true};
    // The blanks around the name must not reach the registry, and the value read back below has
    // none.
    rig.sound.setDefaultRecordFromList(std::string(" ") + kPc + " ");
    EXPECT_EQ(rig.dialogs.texts().back(),
              std::string("The default Windows Record sound card is Not Found\n\rWould you like "
                          "to change it to the selected card (") +
                  kPc + ") ?");
    EXPECT_EQ(rig.sound.GetDefaultRecordSoundCard(false), kPc);

    // The default play device: asked twice, written a second later, read back a second after.
    rig.dialogs.answers = {true, true};
    rig.sound.setDefaultPlayFromList(kServer);
    EXPECT_EQ(rig.dialogs.texts().back(),
              "The current Windows default sound card is : .\n\rWould you like to change it to "
              "(default) ?");
    // Right after the answers nothing is written yet and the hourglass is up. One second later the
    // name is in the registry, and another second later it is read back and the hourglass goes.
    EXPECT_EQ(rig.sound.GetDefaultPlaySoundCard(false), "Not Found");
    EXPECT_EQ(rig.view.hourglass, (std::vector<bool>{true}));
    rig.clock.advance(1000);
    EXPECT_EQ(rig.sound.GetDefaultPlaySoundCard(false), "default");
    rig.clock.advance(1000);
    EXPECT_EQ(rig.view.hourglass, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.dialogs.texts().back(),
              "The NEW default sound card is: default.\r\nOmbrix must be closed and then reopened "
              "to reflect the changes.");
    // kServer is the fourth play device, number 3, so the new name is matched to its place in the
    // list.
    EXPECT_EQ(rig.sound.defaultPlayDevice(), 3);
    // A codec is never made the default play device.
    rig.dialogs.answers = {true};
    rig.sound.setDefaultPlayFromList(kCodec2);
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kDefaultCannotBeCodec);
}

// The developer file "C:Zarvik.txt" shows the cue peak read-out at the first tick it exists;
// the tick looks for it again only when its folder's entries changed.
TEST(SoundCards, TheDeveloperFileShowsTheCuePeakReadOutWhenItAppears) {
    // No search is started here: the tick that looks for the file runs from the beginning.
    SoundRig rig(unitDevices(0));
    rig.clock.advance(300);
    EXPECT_FALSE(rig.sound.readout().cuePeakShown);
    // The tick goes by changes in the folder's entries, so the folder is left to settle first and
    // the marker added below is a change of its own.
    testsupport::TempDataRoot::waitUntilSettled(rig.temp.path());
    rig.clock.advance(300);
    EXPECT_FALSE(rig.sound.readout().cuePeakShown);
    rig.marker(OptionFile::ZarvikCurrentFolder);
    // One tick is enough once the file is there.
    rig.clock.advance(100);
    EXPECT_TRUE(rig.sound.readout().cuePeakShown);
}

} // namespace

} // namespace soundcardstest
