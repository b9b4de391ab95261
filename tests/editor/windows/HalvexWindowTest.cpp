/*
 * Drives the editor window with clicks, typed keys and menu picks, then checks both the widgets
 * and the program behind them: view, recorder, mix, log, registry and the files written. Each test
 * makes its own Halvex, which brings the folders, clock, scripted dialogs and microphone, so no
 * state passes between tests. The answers and picks of a dialog are put into h.dialogs before the
 * click or menu pick that needs them. Work that goes on after a click moves on with the simulated
 * clock, so a test waits with runUntil or settled before it reads the result.
 */
#include "editor/windows/HalvexWindow.h"

#include "common/PcmFrameReader.h"
#include "common/WaveFormat.h"
#include "editor/windows/MixPanel.h"
#include "editor/windows/SplicePanel.h"
#include "editor/windows/WaveScope.h"
#include "platform/SimulatedClock.h"
#include "platform/widgets/AudioDisplays.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

namespace fs = std::filesystem;
using testsupport::Halvex;

// The mix panel opened from the menu, with a tone of `seconds` written as "jingle.wav" and set
// as its first event.
halvex::MixPanel* openMixWithJingle(Halvex& h, double seconds) {
    testsupport::ToneSpec tone;
    tone.seconds = seconds;
    const fs::path jingle = h.root.path() / "jingle.wav";
    testsupport::writeToneWav(jingle, tone);
    // Events count from zero and the panel's buttons from one: event 0 shows on "b1", as event 1
    // does on "b2".
    h.program->mix().setEventFile(0, jingle);
    // The start-up's flash panel lies over the window's middle until it is clicked away.
    h.clickFlashAway();
    // An ASSERT cannot stand in a function that returns a value, so a failure here is noted and
    // the helper goes on; the callers check the returned pointer, which is null when the panel is
    // not found.
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "Mix1"));
    return h.window->findChild<halvex::MixPanel*>("mixpnl");
}

TEST(HalvexWindow, OpensAStereoFileAndShowsItsSelection) {
    Halvex h;
    ASSERT_TRUE(h.program->started());
    testsupport::ToneSpec tone;
    tone.seconds = 4;
    tone.frequency = 3;
    tone.amplitude = 0.8;
    const fs::path file = h.openTone("spot.wav", tone);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(h.find<halvex::WaveScope>("Oscope2")->isVisible());
    EXPECT_TRUE(h.find<halvex::WaveScope>("Oscope4")->isVisible());
    EXPECT_TRUE(h.find<QPushButton>("playbtn")->isEnabled());
    EXPECT_EQ(h.find<QLabel>("StatusMode")->text(), "Stereo 16 bits");
    // Trimmed: a sine starts at zero, so the sound begins one frame in.
    EXPECT_EQ(h.find<QLabel>("Panel7")->text(), "0:03.999");
    // Both read-outs cut the time and do not round it: one frame short of 4 s is a little over
    // 3.9999 s, which gives 3.999 in milliseconds and 3.9 in tenths. Rounded, both would show 4 s.
    EXPECT_EQ(h.find<QLineEdit>("e10")->text(), "00:03.9");
    EXPECT_EQ(h.find<QListWidget>("ListBox2")->item(0)->text(), "10 >>> -70");
    // A click in the main view sets the left marker where the operator clicked.
    auto* scope = h.find<halvex::WaveScope>("Oscope1");
    testsupport::clickAt(scope, QPoint(scope->width() / 4, 10));
    // The right button sets the other marker, here at three quarters of the width, so the two
    // clicks leave a selection over the middle half of the view.
    testsupport::clickAt(scope, QPoint(scope->width() * 3 / 4, 10), Qt::RightButton);
    h.clock.advance(200);
    QApplication::processEvents();
    // A marker still at its end of the file would read 0 or totalFrames, so these strict
    // comparisons hold only when both clicks have moved one.
    EXPECT_GT(h.program->editor().view().selStart(), 0);
    EXPECT_LT(h.program->editor().view().selEnd(), h.program->editor().view().totalFrames());
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-edit"));
}

// The counterpart of the stereo test above, where "Oscope2" and "Oscope4" are shown: the same
// scopes must go away once a file has one channel.
TEST(HalvexWindow, MonoHidesTheRightChannelScopes) {
    Halvex h;
    testsupport::ToneSpec tone;
    tone.channels = 1;
    const fs::path file = h.openTone("mono.wav", tone);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(h.find<halvex::WaveScope>("Oscope1")->isVisible());
    EXPECT_FALSE(h.find<halvex::WaveScope>("Oscope2")->isVisible());
    EXPECT_FALSE(h.find<halvex::WaveScope>("Oscope4")->isVisible());
    // The remaining channel takes the whole height of the panel, so hiding the other scope leaves
    // no empty strip.
    EXPECT_EQ(h.find<halvex::WaveScope>("Oscope1")->height(),
              h.find<QWidget>("MMPanel1")->height());
}

// Follows one take from arming to the edit view. The microphone is silent when Record is clicked,
// and the test raises its level later, so the armed state can be checked before there is any
// sound.
TEST(HalvexWindow, RecorderDownTakesTheInputAndHandsTheTakeToTheView) {
    Halvex h; // the take lies under the data root: its path counts as the station spells it
    testsupport::click(h.find<QPushButton>("SpeedButton2"));
    auto* countDown = h.find<QLineEdit>("rectimebox");
    EXPECT_TRUE(countDown->isVisible());
    // The take's length, two seconds: the test never clicks a stop button, and the take ends by
    // itself once this has run down.
    testsupport::typeInto(countDown, "00:02");
    auto* silence = h.find<QLineEdit>("MaskEdit1");
    // A minus typed first is no whole number and resets the box at once: it goes in front last.
    testsupport::typeInto(silence, "55");
    testsupport::keyThrough(silence, Qt::Key_Home);
    testsupport::typeThrough(silence, "-");
    ASSERT_EQ(silence->text(), "-55");
    testsupport::click(h.find<QPushButton>("btnrecord"));
    // Record takes the minus off, so the box shows the plain number whether or not the operator
    // typed a sign.
    EXPECT_EQ(silence->text(), "55");
    EXPECT_TRUE(h.find<QWidget>("specropnl")->isVisible());
    // Armed, nothing is recorded yet: the panel's displays have nothing to follow.
    auto* spectrum = h.find<platform::SpectrumDisplay>("MMSpectrum1");
    ASSERT_NE(spectrum, nullptr);
    EXPECT_TRUE(spectrum->following());
    EXPECT_FALSE(h.program->recorder().displayTap().written());
    *h.level = 0.9f;
    ASSERT_TRUE(h.runUntil([&] { return h.program->recorder().isRecording(); }));
    // Half of the two-second take: the displays must be read while it runs, as its end hides the
    // panel and stops the spectrum from following.
    h.clock.advance(1000);
    QApplication::processEvents();
    // The microphone's 440 Hz: the spectrum's loudest bar is the one of 440 Hz (bars of
    // 172 Hz from 172 Hz), the meters near full scale.
    const auto& bars = spectrum->bars().bars();
    const int loudest = static_cast<int>(std::max_element(bars.begin(), bars.end()) - bars.begin());
    // Half a bar's width as tolerance lets just the nearest bar pass. The bars near the tone lie
    // at about 344.5 and 516.8 Hz: the second is 76.8 Hz from 440 and within 86.15, the first is
    // 95.5 Hz away and fails.
    EXPECT_NEAR(spectrum->barHz(loudest), 440.0, 172.3 / 2);
    // The microphone gives both channels the same samples, so the two meters must agree on 0.9.
    EXPECT_NEAR(h.find<platform::LevelDisplay>("MMLevel1")->level(), 0.9, 0.05);
    EXPECT_NEAR(h.find<platform::LevelDisplay>("MMLevel2")->level(), 0.9, 0.05);
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-recorder"));
    ASSERT_TRUE(h.runUntil([&] { return !h.program->recorder().isRecording(); }));
    EXPECT_FALSE(h.find<QWidget>("specropnl")->isVisible());
    EXPECT_FALSE(spectrum->following());
    // With the take over, the display must have let go of the tap as well as stopped drawing from
    // it.
    EXPECT_FALSE(h.program->recorder().displayTap().listened());
    // The take is handed over as a file that the edit view still has to decode, so the view is
    // given time to settle before its state is read.
    ASSERT_TRUE(h.settled());
    EXPECT_TRUE(h.program->editor().isLoaded());
    EXPECT_EQ(h.program->editor().currentFile(),
              h.program->frame().paths().temp / "TempRecord.wav");
    EXPECT_EQ(h.find<QLabel>("peaklbl")->text(), "84%");
}

// A record device that delivers nothing (here joined to the program's play device, which plays
// nothing) ends the take once the recorder's time-out has passed: the operator and the log are
// told, no take is left or handed to the view, and Record starts a take again.
TEST(HalvexWindow, RecordOnASilentDeviceEndsTheTakeAsFailedAndRecordWorksAgain) {
    // The first two arguments are the defaults, given so that the third can be: the pair in its
    // last list joins the record device to the play device.
    Halvex h(false, {}, {{}, {}, {{0, 0}}});
    h.clickFlashAway();
    auto& recorder = h.program->recorder();
    const fs::path take = recorder.recordPath();
    auto* record = h.find<QPushButton>("btnrecord");
    // The second round shows that a failed take leaves nothing behind that would keep Record from
    // starting, and that it fails in the same way again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("take " + std::to_string(attempt));
        // Without this the messages of the first round would satisfy the checks of the second.
        h.dialogs.shown.clear();
        testsupport::click(record);
        const std::int64_t clicked = h.clock.monotonicMs();
        h.runMs(200);
        ASSERT_TRUE(recorder.isRecording());
        EXPECT_TRUE(h.find<QWidget>("specropnl")->isVisible());
        EXPECT_EQ(h.find<QLabel>("Label3")->text(), "0:00.000");
        // Before the time-out the take runs on: a second Record is refused as a take in hand.
        h.runMs(static_cast<int>(halvex::EditorRecorder::kNoInputTimeoutMs) - 1000);
        ASSERT_TRUE(recorder.isRecording());
        testsupport::click(record);
        EXPECT_TRUE(h.dialogs.sawText("Recording is already in progress!"));
        ASSERT_TRUE(h.runUntil([&] { return !recorder.isRecording(); }, 100));
        // The wait above goes in steps of 100 ms, so the end may be seen up to a step late; the
        // 300 ms leave room for that, and a time-out started anew by the refused second click
        // would overrun them.
        EXPECT_LE(h.clock.monotonicMs() - clicked, halvex::EditorRecorder::kNoInputTimeoutMs + 300);
        EXPECT_TRUE(h.dialogs.sawText(halvex::EditorRecorder::kNoInputMessage));
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(h.program->conversionLog().lines().empty());
        EXPECT_NE(
            h.program->conversionLog().lines().back().find(halvex::EditorRecorder::kNoInputMessage),
            std::string::npos);
        EXPECT_FALSE(h.find<QWidget>("specropnl")->isVisible());
        EXPECT_FALSE(fs::exists(take));
        EXPECT_FALSE(h.program->editor().isLoaded());
    }
    // One line for each failed take: the Record click refused in each round adds none.
    EXPECT_EQ(h.program->conversionLog().lines().size(), 2u);
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-recorder-silent-device"));
}

TEST(HalvexWindow, SetupPathMenusReachTheRecorderAndTheFrame) {
    Halvex h;
    // A pick is a position in the list the chooser offers, so 0 takes the first format, whatever
    // the table holds there.
    h.dialogs.picks = {0};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SelectFormat1"));
    const std::string first = h.dialogs.offered.at(0);
    EXPECT_EQ(common::formatText(h.program->recorder().recordFormat()), first);
    EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text().toStdString(), "Record format: " + first);

    const fs::path program = h.root.systemDrive() / "Velmora" / "Kestrane-Ombrix";
    h.dialogs.files = {program.string()};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetPathtoKestraneOmbrix1"));
    // The commands folder is worked out from the picked path and lies beside it: a pick of
    // Velmora/Kestrane-Ombrix gives Velmora/Ombrix/UpdateCommands.
    EXPECT_EQ(h.program->frame().paths().updateCommands,
              h.root.systemDrive() / "Velmora" / "Ombrix" / "UpdateCommands");
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "ViewpathtoKestraneOmbrix1"));
    // The view command shows the path as it was picked, not the commands folder worked out from
    // it.
    EXPECT_TRUE(h.dialogs.sawText(program.string()));
}

// The builder's hand-overs reach the parts they stand for: the mix panel's audition plays and
// stops the file of the edit view (the recorder's hand-over is the recorder test's).
TEST(HalvexWindow, EveryHandOverReachesItsPart) {
    Halvex h;
    testsupport::ToneSpec tone;
    tone.seconds = 3;
    ASSERT_FALSE(h.openTone("take.wav", tone).empty());
    // Without this check, a file that began to play on opening would let the next expectation pass
    // with no hand-over made.
    ASSERT_FALSE(h.program->editor().isPlaying());
    h.program->mix().playMix();
    EXPECT_TRUE(h.program->editor().isPlaying()) << "the mix's audition plays the edit view";
    h.program->mix().stopMixPlay();
    EXPECT_FALSE(h.program->editor().isPlaying()) << "and stops it";
}

TEST(HalvexWindow, FilenameDataSavesTheSelectionAsALibraryCart) {
    // The library lies outside the data root, where its path counts as it stands: reached
    // through a short link, the save stays under the limit of 129 characters.
    Halvex h(true);
    const fs::path library = h.reach() / "library";
    // The library is set by picking a file inside it, so the folder needs one for the dialog to
    // name; it is removed again below, before the cart is saved.
    testsupport::writeToneWav(library / "pick.wav", {});
    h.dialogs.files = {(library / "pick.wav").string()};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetAudioLibraryPath1"));
    const fs::path program = h.reach() / "drive" / "Velmora" / "Kestrane-Ombrix";
    h.dialogs.files = {program.string()};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetPathtoKestraneOmbrix1"));
    const fs::path commands = h.program->frame().paths().updateCommands;
    fs::create_directories(commands);
    fs::remove(library / "pick.wav");

    testsupport::ToneSpec tone;
    tone.seconds = 3;
    const fs::path file = h.openTone("take.wav", tone);
    ASSERT_FALSE(file.empty());
    // The format label opens the chooser over the table; Layer-2 is picked.
    const auto& table = common::formatTable();
    const auto layer2 = common::mpegLayer2Format(44100, 192, 2);
    // The pick is given by position, so the format is looked up in the table rather than tied to a
    // fixed row.
    h.dialogs.picks = {
        static_cast<std::size_t>(std::find(table.begin(), table.end(), layer2) - table.begin())};
    h.dialogs.answers = {false}; // "No" to the question: the chooser stays shut
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetACMsaveformat1"));
    // A search from the back that may start no later than position 0 matches only at the very
    // beginning, so this asks whether the text starts with these words.
    EXPECT_EQ(h.dialogs.shown.back().text.rfind("SET THE AUDIO RECORD FORMAT", 0), 0u);
    EXPECT_EQ(h.find<QLabel>("extlbl")->text().toStdString(), "MPEG Layer-3");
    // The pick set above is still waiting, since the refused question never opened the chooser;
    // this round uses it.
    h.dialogs.answers = {true};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetACMsaveformat1"));
    EXPECT_EQ(h.find<QLabel>("extlbl")->text().toStdString(), "MPEG Layer-2");
    EXPECT_EQ(h.program->editor().cartSave().format(), layer2);

    h.clickFlashAway();
    // The type in "e6" is typed before the category in "e11", the box that type M opens for
    // typing.
    const std::pair<const char*, const char*> typed[] = {
        {"e1", "1234"}, {"e2", "Song"}, {"e3", "Artist"}, {"e6", "M"},
        {"e11", "12"},  {"e4", "05.0"}, {"e5", "03.5"},
    };
    for (const auto& [name, text] : typed) {
        auto* box = h.find<QLineEdit>(name);
        ASSERT_NE(box, nullptr) << name;
        testsupport::typeInto(box, text);
    }
    EXPECT_TRUE(h.find<QLineEdit>("e11")->isEnabled()) << "type M takes categories";
    // A new cart does not expire: the library's own kill date, not one already past.
    EXPECT_EQ(h.find<QLineEdit>("e8")->text(), "12/31/2099");
    testsupport::typeInto(h.find<QLineEdit>("e10"), "00:03.0");
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-filename-data"));
    testsupport::click(h.find<QPushButton>("fcImageBtn12"));
    ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().cartSave().busy(); }));
    // The name is built from the boxes: number, title, artist with the category in brackets, then
    // "e4", "e5" and the type. Dates and length have their separators turned into underscores, so
    // 12/31/2099 becomes 12_31_2099 and 00:03.0 becomes 00_03_0, while 05.0 and 03.5 keep their
    // points. The ending .mp2 comes from the Layer-2 format picked above.
    const std::string name =
        "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2099+0+00_03_0+.mp2";
    EXPECT_TRUE(fs::exists(library / name)) << h.dialogs.texts().size();
    EXPECT_TRUE(fs::exists(commands / ("NEW-" + name)));
    // After the save the view names its source by the new cart, no longer by take.wav.
    EXPECT_EQ(h.program->editor().sourceName(), name);
}

TEST(HalvexWindow, MixPanelRecordsAndOpensTheMix) {
    Halvex h;
    auto* panel = openMixWithJingle(h, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QPushButton*>("b1")->text(), "jingle.wav");
    testsupport::typeInto(panel->findChild<QLineEdit*>("Edit1"), "5");
    testsupport::click(panel->findChild<QPushButton*>("btnrecord"));
    ASSERT_TRUE(h.program->mix().recording());
    // 150 steps of 10 ms, 1.5 s in all, so the click on "b1" below falls in the middle of the
    // recording.
    for (int t = 0; t < 1500; t += 10)
        h.clock.advance(10);
    testsupport::click(panel->findChild<QPushButton*>("b1"));
    QApplication::processEvents();
    // The read-out counts down from the 5 typed into "Edit1": 5 s less the 1.5 s that have run
    // leave 3.5 s.
    EXPECT_EQ(panel->findChild<QLabel*>("label6")->text(), "0:03.500");
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-mix"));
    // The mix is made after the recording has ended, so both must be over before the panel and the
    // opened file are checked.
    ASSERT_TRUE(h.runUntil(
        [&] { return !h.program->mix().recording() && !h.program->mix().creatingMix(); }));
    EXPECT_FALSE(panel->findChild<QWidget*>("createmixpnl")->isVisible());
    EXPECT_EQ(h.program->editor().currentFile(), h.program->mix().mixFile());
}

TEST(HalvexWindow, MarkerCaptionsShowAndSwitchTheSaveFormats) {
    Halvex h;
    auto& save = h.program->editor().cartSave();
    // The two stored formats and the file opened below all differ: 48 kHz stereo Layer-2, 22.05
    // kHz mono PCM and 32 kHz mono. Each text checked later therefore tells which of the three it
    // was read from.
    const auto layer2 = common::mpegLayer2Format(48000, 192, 2);
    ASSERT_TRUE(common::writeStoredFormat(h.program->registry(), common::kWaveFormatValue, layer2));
    ASSERT_TRUE(common::writeStoredFormat(h.program->registry(), common::kPcmWaveFormatValue,
                                          common::pcmFormat(22050, 16, 1)));
    testsupport::ToneSpec tone;
    tone.seconds = 2;
    tone.channels = 1;
    tone.sampleRate = 32000;
    const fs::path file = h.openTone("voice.wav", tone);
    ASSERT_FALSE(file.empty());
    // The twins are compared only once a real time is shown; with the starting text still in place
    // they could match without having been updated.
    ASSERT_TRUE(h.runUntil([&] { return h.find<QLabel>("Panel7")->text() != "00:00:00"; }));

    // The Filename Data panel shows the marker read-outs' twins.
    for (const auto& [twin, readout] :
         {std::pair{"panel1b", "Panel1"}, std::pair{"panel5b", "Panel5"},
          std::pair{"panel7b", "Panel7"}})
        EXPECT_EQ(h.find<QLabel>(twin)->text(), h.find<QLabel>(readout)->text()) << twin;

    h.clickFlashAway();

    // Each caption, clicked, does its own thing with the formats.
    const auto click = [&](const char* name) {
        // A missing label ends this lambda alone, not the test, so later clicks still run and
        // report their own failures.
        auto* label = h.find<QLabel>(name);
        ASSERT_NE(label, nullptr) << name;
        testsupport::clickAt(label, QPoint(3, 3));
    };
    click("Label7");
    EXPECT_EQ(h.find<QLabel>("wavefilelbl")->text(), "Mono-16bit-32000");
    // Emptied first, so that the text found after the click can only have been written by that
    // click.
    h.find<QLabel>("wavefilelbl")->clear();
    click("wavefilelbl");
    EXPECT_EQ(h.find<QLabel>("wavefilelbl")->text(), "Mono-16bit-32000");
    click("Label44");
    EXPECT_EQ(h.dialogs.shown.back().text,
              "GetRecordACMFormat = MPEG Layer-2,192 kBit/s, 48.000 kHz, Stereo");
    click("Label34");
    EXPECT_EQ(h.dialogs.shown.back().text, "PCM Format = PCM,22.050 kHz, 16 Bit, Mono");
    for (const char* selection : {"Label45", "Label8"}) {
        // Each round goes back to the stored Layer-2 format first. Without this the second caption
        // would start from the PCM format the first one left, and would pass even if it did
        // nothing.
        click("Label46");
        EXPECT_EQ(save.format(), layer2) << "the stored save format taken again";
        click(selection);
        EXPECT_EQ(save.format(), save.pcmFormat()) << selection;
    }
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-format-readouts"));

    // "List Controls" on the splice panel shows a picked file's layout; a cancelled pick
    // shows nothing.
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "Splice1"));
    auto* splice = h.window->findChild<halvex::SplicePanel*>();
    ASSERT_NE(splice, nullptr);
    auto* controls = splice->findChild<QLabel*>("Label38");
    ASSERT_NE(controls, nullptr);
    h.dialogs.files = {file.string()};
    testsupport::clickAt(controls, QPoint(3, 3));
    EXPECT_EQ(h.dialogs.shown.back().text, "Mono-16bit-32000");
    const auto shown = h.dialogs.shown.size();
    // With no file left to give, the dialog comes back as cancelled.
    h.dialogs.files.clear();
    testsupport::clickAt(controls, QPoint(3, 3));
    // Just one more entry, and the next line shows it is the file dialog itself: no message with a
    // layout followed the cancelled pick.
    ASSERT_EQ(h.dialogs.shown.size(), shown + 1);
    EXPECT_EQ(h.dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::FileDialog);
}

TEST(HalvexWindow, MixPanelPlayPausesTheButtonsTimes) {
    Halvex h;
    testsupport::ToneSpec tone;
    // Long enough to outlast the half second run while it plays, so the buttons stay paused
    // because of the playback and not because it has already ended.
    tone.seconds = 2;
    const fs::path take = h.openTone("take.wav", tone);
    ASSERT_FALSE(take.empty());
    // The jingle's 20 s are far more than the test runs, so its countdown cannot reach the end and
    // stand still for that reason.
    auto* panel = openMixWithJingle(h, 20);
    ASSERT_NE(panel, nullptr);
    auto* b1 = panel->findChild<QPushButton*>("b1");
    testsupport::click(b1); // auditioned: the button counts down
    // Runs half a second of clock time and tells whether the button's text changed. It moves the
    // clock on each call, so the calls below are steps of the test as well as checks.
    const auto countingDown = [&] {
        const QString before = b1->text();
        for (int t = 0; t < 500; t += 10)
            h.clock.advance(10);
        QApplication::processEvents();
        return b1->text() != before;
    };
    // The countdown must be seen running first, or the standstill expected after Play would prove
    // nothing.
    ASSERT_TRUE(countingDown());
    testsupport::click(panel->findChild<QPushButton*>("playbtn"));
    EXPECT_TRUE(h.program->editor().isPlaying());
    EXPECT_FALSE(countingDown());
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-mix-playing"));
    testsupport::click(panel->findChild<QPushButton*>("stopbtn"));
    EXPECT_FALSE(h.program->editor().isPlaying());
    EXPECT_TRUE(countingDown());
}

TEST(HalvexWindow, MixPanelAssignsClearsAndNormalizesTheEditFile) {
    Halvex h;
    // A quiet take in the edit view: "Normalize Max" brings it to full scale.
    testsupport::ToneSpec quiet;
    quiet.seconds = 1;
    quiet.amplitude = 0.25;
    const fs::path take = h.openTone("take.wav", quiet);
    ASSERT_FALSE(take.empty());
    const fs::path jingle = h.root.path() / "jingle.wav";
    testsupport::writeToneWav(jingle, quiet);

    h.clickFlashAway();
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "Mix1"));
    auto* panel = h.window->findChild<halvex::MixPanel*>("mixpnl");
    ASSERT_NE(panel, nullptr);
    auto* b2 = panel->findChild<QPushButton*>("b2");
    // Switches the buttons from playing to assigning: until it is clicked again, a click on "b2"
    // asks for a file.
    testsupport::click(panel->findChild<QPushButton*>("assignbitsbtn2"));
    h.dialogs.files = {jingle.string()};
    testsupport::click(b2);
    EXPECT_EQ(h.program->mix().eventFile(1), jingle);
    testsupport::click(panel->findChild<QPushButton*>("assignbitsbtn2"));
    // Once assigning is over the button adds a bracketed part after the file name; that takes some
    // clock time, so it is waited for.
    ASSERT_TRUE(h.runUntil([&] { return b2->text().startsWith("jingle.wav  ("); }));
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-mix-assigned"));

    // The right button released on the button clears it once answered Yes.
    h.dialogs.answers = {true};
    testsupport::clickAt(b2, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(h.program->mix().eventFile(1).empty());
    // The dashes are the text of a button with no event, so the old file name must be gone from
    // the button as well as from the mix.
    EXPECT_EQ(b2->text(), "------------------------");

    // Looked up inside the mix panel, since the main window has a label of the same name for a
    // marker read-out. It works on the edit view's file, not on the jingle.
    testsupport::click(panel->findChild<QPushButton*>("Panel1"));
    ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().levelToolBusy(); }));
    // The level tool changes the file and the view then reads it again; both must be done before
    // the file is opened here.
    ASSERT_TRUE(h.settled());
    common::PcmFrameReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(take, &error)) << error;
    // Four bytes a frame: two channels of 16 bits.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reader.totalFrames()) * 4);
    ASSERT_EQ(reader.read(0, reader.totalFrames(), bytes.data()), reader.totalFrames());
    int peak = 0;
    // Each sample is put together low byte first, and the cast to 16 bits restores its sign. The
    // absolute value is taken as an int, so bytes 00 80, which make -32768, give 32768 and do not
    // overflow.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(
                                  static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)))));
    // The take was written at a quarter of full scale, so only a gain of about four brings its
    // peak to the top of the 16-bit range.
    EXPECT_EQ(peak, 32767);
}

TEST(HalvexWindow, LibraryPanelRenamesTheClickedCart) {
    Halvex h;
    const fs::path library = h.root.path() / "library";
    const std::string old = "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3";
    // The file holds WAV data under an .mp3 name, which is enough here: what the test checks is
    // read from the name.
    testsupport::writeToneWav(library / old, {});
    h.dialogs.files = {(library / old).string()};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetAudioLibraryPath1"));
    const fs::path program = h.root.systemDrive() / "Velmora" / "Kestrane-Ombrix";
    h.dialogs.files = {program.string()};
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "SetPathtoKestraneOmbrix1"));
    const fs::path commands = h.program->frame().paths().updateCommands;
    fs::create_directories(commands);

    h.clickFlashAway();
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "Library1"));
    auto* panel = h.find<QWidget>("viewtempfilespnl");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto* list = h.find<QListWidget>("FileListBox1");
    ASSERT_EQ(list->count(), 1);
    // Renaming is switched on before the line is clicked, so the click fills the boxes for a
    // rename and locks the cart number.
    testsupport::click(h.find<QPushButton>("renamebtn"));
    EXPECT_TRUE(h.find<QLabel>("legendlbl")->isVisible());
    // The line clicked, then the title typed over with the panel still open: the panel leaves
    // the boxes in reach.
    testsupport::clickLine(list, 0);
    EXPECT_EQ(h.find<QLineEdit>("e1")->text(), "1234");
    EXPECT_FALSE(h.find<QLineEdit>("e1")->isEnabled()) << "a rename keeps the cart number";
    // The length is turned back from its form in the file name: 03_25_4 is shown as 03:25.4.
    EXPECT_EQ(h.find<QLineEdit>("e10")->text(), "03:25.4");
    testsupport::typeInto(h.find<QLineEdit>("e2"), "Song Two");
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-library-rename"));
    h.dialogs.answers = {true};
    testsupport::click(h.find<QPushButton>("fcImageBtn12"));
    // Only the title differs from the old name. No wait is needed before the checks below: unlike
    // the save of a new cart, the rename is done when the click returns.
    const std::string renamed =
        "1234+Song Two+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3";
    EXPECT_TRUE(fs::exists(library / renamed));
    EXPECT_FALSE(fs::exists(library / old));
    EXPECT_TRUE(fs::exists(commands / ("REN-" + renamed)));
    // The list is refreshed and keeps the renamed cart as its current line, so the operator does
    // not lose the place.
    EXPECT_EQ(list->currentItem()->text().toStdString(), renamed);
}

} // namespace

namespace {

TEST(HalvexWindow, MassConvertPanelConvertsAFolderFromTheMenu) {
    Halvex h;
    // A folder of the station's data root: its converted files' paths count as the station
    // spells them, whatever folder the data root is here.
    const fs::path source = h.program->frame().paths().root / "library";
    // In order: one second, 22050 Hz, one channel, 16 bits, 440 Hz and an amplitude of 0.3.
    const testsupport::ToneSpec tone{1.0, 22050, 1, 16, 440.0, 0.3};
    testsupport::writeToneWav(source / "a.wav", tone);
    // A file that is not audio, put in to show that it is listed with the others but neither
    // converted nor counted.
    testsupport::writeBytes(source / "b.txt", "text");
    testsupport::writeBytes(source / "c.mp3", testsupport::encodeMp3(tone));

    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "MassConvert1"));
    auto* panel = h.window->findChild<QWidget*>("massencodepnl");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(testsupport::findNamed<QLabel>(*panel, "Label23")->text().toStdString(),
              h.program->massConversion().formatLine());

    // The destination chooser's drive box lists the root and the system drive.
    testsupport::click(testsupport::findNamed<QPushButton>(*panel, "changedirbtn"));
    auto* chooser = testsupport::findNamed(*panel, "savetopnl");
    EXPECT_TRUE(chooser->isVisible());
    auto* drives = testsupport::findNamed<QComboBox>(*panel, "drivebox");
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(0).toStdString(), "/");
    EXPECT_EQ(drives->itemText(1).toStdString(), h.root.systemDrive().string());
    testsupport::click(testsupport::findNamed<QPushButton>(*panel, "choosercancel"));
    EXPECT_FALSE(chooser->isVisible());

    // Picking one file stands for its whole folder: the list below shows all three files, not just
    // a.wav.
    h.dialogs.files = {(source / "a.wav").string()};
    testsupport::click(testsupport::findNamed<QPushButton>(*panel, "selectdirbtn"));
    EXPECT_EQ(testsupport::findNamed<QListWidget>(*panel, "massencodelistbox")->count(), 3);
    testsupport::click(testsupport::findNamed<QPushButton>(*panel, "startbtn"));
    auto& mass = h.program->massConversion();
    // A conversion that no longer runs may still be ending, so both states are waited out before
    // the results are read.
    ASSERT_TRUE(h.runUntil([&] { return !mass.running() && !mass.ending(); }));
    // The count covers the WAV and the MP3 file only; with the text file in it, this would read 3.
    EXPECT_EQ(testsupport::findNamed<QLabel>(*panel, "Panel15")->text().toStdString(), "2 of 2");
    EXPECT_EQ(testsupport::findNamed<QListWidget>(*panel, "destdirbox")->count(), 2);
    testsupport::click(testsupport::findNamed<QPushButton>(*panel, "viewlogbtn"));
    auto* log = testsupport::findNamed<QListWidget>(*panel, "errorlistbox");
    EXPECT_TRUE(log->isVisible());
    EXPECT_GE(log->count(), 2);
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-mass-convert"));

    // The menu closes the panel again.
    EXPECT_TRUE(testsupport::chooseMenuItem(*h.window, "MassConvert1"));
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
