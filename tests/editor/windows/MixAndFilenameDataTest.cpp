// The mix panel and the Filename Data panel as the operator works them, every control reached
// through the window's hit-testing: the microphone's meters follow what the record device hears
// during a mix recording (the bed heard back through a cable from the play device), "Edit" and
// "Mix" show and put away the Filename Data panel as its own label and its "Mix" do, the mix
// recording's and the save's failures say their texts, and the library path's label leads to a
// new library folder.

#include "common/WaveFormat.h"
#include "editor/CartSave.h"
#include "editor/EditorFrame.h"
#include "editor/windows/FilenameDataPanel.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/WindowInput.h"

#include "platform/Files.h"
#include "platform/widgets/AudioDisplays.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mixandfilenamedatatest {

namespace {

namespace fs = std::filesystem;
using testsupport::click;
using testsupport::Halvex;

template <typename T = QWidget> T* inMix(Halvex& h, const char* name) {
    auto* panel = h.find<QWidget>("mixpnl");
    EXPECT_NE(panel, nullptr);
    return panel ? panel->findChild<T*>(name) : nullptr;
}

void openMix(Halvex& h) {
    h.clickFlashAway();
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "Mix1"));
    QApplication::processEvents();
}

} // namespace

// The record device is joined by a cable to the play device the mix panel's players play on:
// the bed, which plays during a mix recording, is what the microphone hears, and the meters
// beside the six buttons show it while the recording runs, at rest before and after.
TEST(MixPanel, TheMicMetersShowWhatIsRecordedDuringAMixRecording) {
    Halvex h(false, {}, {{}, {}, {{0, 0}}});
    openMix(h);
    const fs::path bed = h.program->frame().paths().bed / "bed.wav";
    testsupport::writeToneWav(bed, {.seconds = 20.0, .frequency = 440.0, .amplitude = 0.8});
    // Assign mode: a click on the bed line picks its file.
    click(inMix<QPushButton>(h, "assignbitsbtn2"));
    h.dialogs.files = {bed.string()};
    click(inMix<QPushButton>(h, "bedpnl"));
    click(inMix<QPushButton>(h, "assignbitsbtn2"));
    h.runMs(200);
    EXPECT_EQ(inMix<QPushButton>(h, "bedpnl")->text().left(7), "bed.wav");
    bool captioned = false;
    for (auto* label : h.find<QWidget>("mixpnl")->findChildren<QLabel*>())
        captioned = captioned || (label->text() == "Music bed" && label->isVisible());
    EXPECT_TRUE(captioned) << "the bed line's caption";

    auto* left = inMix<platform::LevelDisplay>(h, "MMLevel1");
    auto* right = inMix<platform::LevelDisplay>(h, "MMLevel2");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(testsupport::reachable(left));
    testsupport::hoverThrough(left);
    EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text(),
              "displays the Mic recorder levels during recording");
    h.runMs(500);
    EXPECT_LT(left->level(), 0.01) << "no recording: nothing to show";

    auto* record = inMix<QPushButton>(h, "btnrecord");
    EXPECT_EQ(record->text(), "Start Mix Record");
    testsupport::typeInto(inMix<QLineEdit>(h, "Edit1"), "5");
    click(record);
    ASSERT_TRUE(h.program->mix().recording());
    h.runMs(1500);
    EXPECT_NEAR(left->level(), 0.8, 0.08);
    EXPECT_NEAR(right->level(), 0.8, 0.08);
    testsupport::saveWindowOnScreen(*h.window, {1024, 768}, "halvex-mix-recording");
    click(inMix<QPushButton>(h, "btnstop"));
    EXPECT_FALSE(h.program->mix().recording());
    ASSERT_TRUE(h.runUntil([&] { return !h.program->mix().creatingMix(); }));
    h.runMs(1500);
    EXPECT_LT(left->level(), 0.01) << "the recording is over";
    // What the meters showed is what was recorded.
    const auto mic = testsupport::readWav(h.program->mix().micFile());
    ASSERT_TRUE(mic.ok);
    EXPECT_NEAR(mic.peak(mic.frames() / 4, mic.frames() / 2), 0.8f, 0.05f);
}

// "Edit" shows the Filename Data panel in front, "Mix" puts it away, as do its own "Mix" and
// the label that names it, which also brings it back; the Edit mode opens with it put away.
TEST(MixPanel, EditAndMixShowAndPutAwayTheFilenameDataPanel) {
    Halvex h;
    openMix(h);
    auto* panel = h.find<QWidget>("editpnl2");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto* mix = inMix<QPushButton>(h, "Panel4");
    auto* edit = inMix<QPushButton>(h, "Panel3");
    testsupport::hoverThrough(mix);
    EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text(),
              "click to open the Mix window to create Record mixes (mic, Mix Files, and Bed)");
    testsupport::hoverThrough(edit);
    EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text(),
              "click to open the Edit window to create Mix Files and beds");
    click(mix);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(testsupport::reachable(h.find<QWidget>("e1")));
    click(edit);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(testsupport::reachable(h.find<QWidget>("e1")));
    // The panel's own "Mix", then its label.
    click(h.find<QPushButton>("Panel13"));
    EXPECT_FALSE(panel->isVisible());
    auto* label = h.find<QLabel>("filenamedatalbl");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Filename Data");
    click(label);
    EXPECT_TRUE(panel->isVisible());
    click(label);
    EXPECT_FALSE(panel->isVisible());
    click(label);
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "Edit1"));
    EXPECT_FALSE(panel->isVisible()) << "the Edit mode opens without it";
    click(label);
    EXPECT_TRUE(testsupport::reachable(h.find<QWidget>("fcImageBtn12")));
}

// A Mic.wav of the last take that cannot be replaced refuses the recording with its text.
TEST(MixPanel, AnOldTakeThatCannotBeReplacedIsSaid) {
    Halvex h;
    openMix(h);
    fs::create_directories(h.program->mix().micFile() / "held");
    click(inMix<QPushButton>(h, "btnrecord"));
    EXPECT_TRUE(h.dialogs.sawText("ERROR: recording Mic.wav could not be started"));
    EXPECT_FALSE(h.program->mix().recording());
}

// "Save File" says which step failed: an old temp file of the cart's name that cannot be
// deleted nor replaced; and a stored save format that is no format at all is said before the
// save goes on.
TEST(FilenameData, SaveFileSaysItsFailingSteps) {
    // Through a short link: the library lies outside the data root, where the save path's
    // length counts as it stands.
    Halvex h(true);
    h.clickFlashAway();
    ASSERT_FALSE(h.openTone("tone.wav", {.seconds = 1.0}).empty());
    testsupport::typeInto(h.find<QLineEdit>("e1"), "4321");
    testsupport::typeInto(h.find<QLineEdit>("e2"), "Promo");
    const auto& paths = h.program->frame().paths();
    fs::create_directories(h.reach() / "library");
    h.program->editor().setLibraryFolder(h.reach() / "library");
    // The temp file of the cart the boxes name.
    auto boxes = h.window->findChild<halvex::FilenameDataPanel*>("editpnl2")->boxes();
    boxes.runtime = h.find<QLineEdit>("e10")->text().toStdString();
    const auto name = halvex::cartFileName(boxes, ".mp3");
    ASSERT_TRUE(name);
    fs::create_directories(paths.temp / fs::path(*name).replace_extension(".TMP") / "held");
    ASSERT_TRUE(h.program->registry().writeBinary(common::kFormatsKey, common::kWaveFormatValue,
                                                  {1, 0, 2}));
    h.dialogs.shown.clear();
    click(h.find<QPushButton>("fcImageBtn12"));
    EXPECT_EQ(h.dialogs.texts(), (std::vector<std::string>{"Can not set encode wave format!",
                                                           "Save error: 5", "Save error: 7"}));
    EXPECT_TRUE(platform::listPlainFiles(h.reach() / "library").empty());
}

// A click on the library path: the hint says it changes the path; OK leads to the file dialog,
// whose audio file names the new library folder; Cancel changes nothing.
TEST(FilenameData, TheLibraryPathLabelBrowsesForANewLibrary) {
    Halvex h;
    h.clickFlashAway();
    auto* path = h.find<QLabel>("Label9");
    ASSERT_NE(path, nullptr);
    testsupport::hoverThrough(path);
    EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text(),
              "displays the Path to the audio Library. Click to change the path.");
    const fs::path folder = h.reach() / "new library";
    testsupport::writeToneWav(folder / "cart.wav", {.seconds = 0.2});
    const auto before = h.program->frame().paths().library;

    h.dialogs.answers = {false};
    h.dialogs.files = {(folder / "cart.wav").string()};
    click(path);
    EXPECT_EQ(h.dialogs.shown.back().text,
              "Browse to select a new Library path. Then click on an audio file in the library!");
    EXPECT_EQ(h.program->frame().paths().library, before) << "Cancel";

    h.dialogs.answers = {true};
    click(path);
    EXPECT_EQ(h.program->frame().paths().library, folder);
    h.runMs(200);
    EXPECT_EQ(path->text().toStdString(), "Audio Library path: " + folder.string());
    const auto stored =
        platform::readFirstLine(h.program->frame().paths().setup / "ProdEditorPathToAudio.txt");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, folder.string());
}

// A pick for the main program that is no main program is refused with its text.
TEST(FilenameData, APickThatIsNoMainProgramIsRefused) {
    Halvex h;
    h.clickFlashAway();
    testsupport::writeToneWav(h.reach() / "other.wav", {.seconds = 0.1});
    h.dialogs.files = {(h.reach() / "other.wav").string()};
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "SetPathtoKestraneOmbrix1"));
    EXPECT_TRUE(h.dialogs.sawText("Please select a file named Kestrane-Ombrix.exe"));
}

// The Filename Data panel's nudge copies move the markers as the editor's own buttons do.
TEST(FilenameData, TheNudgeCopiesMoveTheMarkersAsTheEditorsOwn) {
    Halvex h;
    h.clickFlashAway();
    ASSERT_FALSE(h.openTone("tone.wav", {.seconds = 2.0}).empty());
    const auto& view = h.program->editor().view();
    const auto left = view.leftMark();
    const auto right = view.rightMark();
    click(h.find<QPushButton>("BitBtn6")); // >>|
    EXPECT_EQ(view.leftMark(), left + 1000);
    click(h.find<QPushButton>("BitBtn5")); // <<|
    EXPECT_EQ(view.leftMark(), left);
    click(h.find<QPushButton>("BitBtn7")); // |<<
    EXPECT_EQ(view.rightMark(), right - 1000);
    click(h.find<QPushButton>("BitBtn8")); // |>>
    EXPECT_EQ(view.rightMark(), right);
    for (const char* name : {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8"}) {
        testsupport::hoverThrough(h.find<QWidget>(name));
        EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text().left(27), "click to move the edit poin")
            << name;
    }
}

// The splice panel's own play and stop audition the edit view's file; "mpg" saves it as MP3.
TEST(FilenameData, TheSplicePanelsTransportAndMpgReachTheEditor) {
    Halvex h;
    h.clickFlashAway();
    ASSERT_FALSE(h.openTone("tone.wav", {.seconds = 2.0}).empty());
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "Splice1"));
    click(h.find<QPushButton>("fcImageBtn15"));
    EXPECT_TRUE(h.program->editor().isPlaying());
    click(h.find<QPushButton>("fcImageBtn13"));
    EXPECT_FALSE(h.program->editor().isPlaying());

    const fs::path mp3 = h.reach() / "promo.mp3";
    h.dialogs.saveFiles = {mp3.string()};
    click(h.find<QPushButton>("BitBtn10"));
    ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().encoding(); }));
    EXPECT_TRUE(fs::exists(mp3));
}

// The pop-up panel lies on its shadow; the mass conversion's chooser opens its new-folder box
// from its image; the log's title adds a line that shows how lines look; the second format
// line repeats the first; the Mix mode's legend repeats the hint.
TEST(FilenameData, PopUpShadowChooserImageLogTitleAndLegend) {
    Halvex h;
    h.clickFlashAway();
    EXPECT_EQ(h.find<QLabel>("Label55")->text().toStdString(), h.program->frame().versionText());
    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "MassConvert1"));
    auto* panel = h.find<QWidget>("massencodepnl");
    auto* shadow = h.find<QWidget>("schadowpnl");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(shadow->geometry().topLeft(), panel->geometry().topLeft() + QPoint(10, 10));
    EXPECT_EQ(shadow->size(), panel->size());
    EXPECT_EQ(h.find<QLabel>("Label60")->text(), h.find<QLabel>("Label23")->text());

    click(h.find<QPushButton>("changedirbtn"));
    auto* box = h.find<QWidget>("createfolderpnl");
    EXPECT_FALSE(box->isVisible());
    click(h.find<QLabel>("newfolderimg"));
    EXPECT_TRUE(box->isVisible());
    click(h.find<QPushButton>("choosercancel"));

    click(h.find<QPushButton>("viewlogbtn"));
    auto* list = h.find<QListWidget>("errorlistbox");
    const int before = list->count();
    click(h.find<QLabel>("errorlogtitle"));
    ASSERT_EQ(list->count(), before + 1);
    EXPECT_NE(list->item(before)->text().indexOf("typical error here"), -1);
    click(h.find<QPushButton>("closelogbtn"));

    click(h.find<QWidget>("massclosepic"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(shadow->isVisible());

    ASSERT_TRUE(testsupport::chooseMenuItem(*h.window, "Mix1"));
    testsupport::hoverThrough(inMix(h, "Panel1"));
    EXPECT_EQ(inMix<QLabel>(h, "catlbl")->text(),
              "click to normalize the displayed files audio level (to max level)");
}

// The changed screens at the largest station screen: the mix panel with its meters and the
// Filename Data panel's label and "Mix".
TEST(MixPanel, TheMixScreenAt2560x1440) {
    Halvex h(false, {2560, 1440});
    openMix(h);
    EXPECT_EQ(h.window->size(), QSize(1920, 1440));
    for (const char* name : {"MMLevel1", "MMLevel2", "Panel3", "Panel4", "Button3", "btnrecord"})
        EXPECT_TRUE(testsupport::reachable(inMix(h, name))) << name;
    EXPECT_TRUE(testsupport::reachable(h.find<QWidget>("Panel13")));
    EXPECT_TRUE(testsupport::reachable(h.find<QWidget>("filenamedatalbl")));
    testsupport::saveWindowOnScreen(*h.window, {2560, 1440}, "halvex-mix-2560x1440");
}

} // namespace mixandfilenamedatatest
