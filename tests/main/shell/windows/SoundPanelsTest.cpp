// The Sound Cards panel, the codec panel, the audio-parameter panel and the generator panel,
// offscreen over the sound cards' rig: clicks reach the core's operations, the core's state
// reaches the controls, and each panel is saved as a screenshot under build/screens/.

#include "main/shell/ModeSwitches.h"
#include "main/shell/windows/AudioParametersPanel.h"
#include "main/shell/windows/GeneratorPanel.h"
#include "main/shell/windows/SoundCardsPanel.h"
#include "tests/support/SoundCardsRig.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kestrane::shell;
using testsupport::SoundRig;

namespace {

// The position of a name in the rig's list is the device number the tests compare with: 0 for this
// one, 1 and 2 for the codecs, 3 for "default". The two codec names differ only in their hw
// number, and here that number equals the list position, so reordering the list changes the
// numbers expected below.
const char* const kPc = "HDA Intel PCH: ALC892 Analog (hw:0,0)";
const char* const kCodec1 = "USB Audio CODEC: USB Audio (hw:1,0)";
const char* const kCodec2 = "USB Audio CODEC: USB Audio (hw:2,0)";

// Saves `widget` drawn on a 1024 x 768 screen as build/screens/<name>.png.
void saveScreen(QWidget& widget, const char* name) {
    testsupport::savePanelOnDesktop(widget, name);
}

// Finds a control by object name and by type, so a name that exists on another kind of widget
// counts as missing. A miss is reported with the name and null is returned; the callers
// dereference the result at once, so the reported name is the clue if a test then crashes.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// GoogleTest builds a new fixture for each test, so assignments, queued answers and clock time in
// the rig do not carry over from one test to the next.
class SoundPanelsTest : public ::testing::Test {
protected:
    SoundPanelsTest()
        : rig({{kPc, kCodec1, kCodec2, "default"}, {kPc, kCodec1, kCodec2, "default"}, {{1, 1}}}) {
        screen.resize(1024, 768);
    }

    // Declared first because Qt needs the application object before any QWidget is constructed;
    // members are destroyed in reverse order, so the application also outlives the screen.
    testsupport::OwnApplication app_;
    SoundRig rig;
    QWidget screen; // stands for the main window the panels hang in
};

// One panel goes through opening, search, assignment by hand, test pulse and closing; each step
// starts from the state the step before it left.
TEST_F(SoundPanelsTest, TheSoundCardsPanelShowsTheSearchAndAssignsByClick) {
    SoundCardsPanel panel(rig.sound, nullptr, &screen);
    EXPECT_FALSE(panel.isVisible()) << "created hidden";
    // A child widget counts as visible only when its parents are shown too, so the screen has to
    // be up before the panel's visibility is checked.
    screen.show();
    rig.sound.openSoundCardsPanel();
    ASSERT_TRUE(panel.isVisible());
    auto* plays = child<QListWidget>(panel, "soundcardslistbox");
    EXPECT_EQ(plays->count(), 4);
    EXPECT_EQ(plays->currentRow(), 0) << "the first entry is selected";
    EXPECT_EQ(child<QListWidget>(panel, "recordcardslistbox")->count(), 4);

    // "Auto-assign Sound Cards": the question, then the search; the codecs are found and the
    // labels show the cards now in use.
    rig.dialogs.answers = {true};
    testsupport::click(child<QPushButton>(panel, "Button45"));
    EXPECT_EQ(rig.dialogs.texts().back(), soundTexts::kAutoAssignQuestion);
    // The search is still under way when the click returns: the label holds dashes until the loop
    // below sees it finish.
    EXPECT_EQ(child<QPushButton>(panel, "card1lbl")->text(), "----");
    ASSERT_TRUE(rig.until([&] { return rig.s.finished > 0; }, 2000));
    // The label keeps the name up to its first colon and adds the card number: "USB Audio CODEC:
    // USB Audio (hw:2,0)" becomes "USB Audio CODEC (card 2)". The program gets device 2 and the
    // cue device 1.
    EXPECT_EQ(child<QPushButton>(panel, "card1lbl")->text(), "USB Audio CODEC (card 2)");
    EXPECT_EQ(child<QPushButton>(panel, "card2lbl")->text(), "USB Audio CODEC (card 1)");
    EXPECT_EQ(child<QLabel>(panel, "soundcardstatuslbl")->text(), "Corvex sound cards: FOUND");
    EXPECT_EQ(rig.engine.program, 2);
    EXPECT_EQ(rig.engine.cue, 1);
    EXPECT_EQ(rig.withCode("SNDASSGN").back().title, "PGM:2 CUE:1 REC:2");

    // The program label assigns the play device selected in the list.
    testsupport::clickLine(plays, 0);
    rig.dialogs.answers = {true};
    testsupport::click(child<QPushButton>(panel, "card1lbl"));
    EXPECT_EQ(rig.engine.program, 0);
    EXPECT_EQ(child<QPushButton>(panel, "card1lbl")->text(), "HDA Intel PCH (card 0)");

    // The test pulse on the selected device, with its countdown; the button waits for it.
    testsupport::clickLine(plays, 2);
    testsupport::typeInto(child<QLineEdit>(panel, "freqbox"), "440");
    testsupport::click(child<QPushButton>(panel, "Button43"));
    EXPECT_EQ(rig.path.playerDevice(), 2);
    EXPECT_EQ(child<QLabel>(panel, "countdownlbl")->text(), "4.0 secs");
    // The rig's clock moves only by hand and counts milliseconds: 1000 takes the countdown from
    // 4.0 to 3.0 secs without waiting.
    rig.clock.advance(1000);
    EXPECT_EQ(child<QLabel>(panel, "countdownlbl")->text(), "3.0 secs");
    EXPECT_FALSE(child<QPushButton>(panel, "Button45")->isEnabled());
    saveScreen(panel, "soundcardpnl");

    // 1000 + 3100 = 4100 ms, just past the 4.0 secs of the pulse, so the button is released.
    rig.clock.advance(3100);
    EXPECT_TRUE(child<QPushButton>(panel, "Button45")->isEnabled());
    testsupport::click(child<QToolButton>(panel, "Image53"));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(SoundPanelsTest, TheCodecPanelFollowsTheSilenceSenseSearch) {
    SoundCardsPanel panel(rig.sound, nullptr, &screen);
    screen.show();
    // The codec panel is handed out by reference from the Sound Cards panel, which therefore has
    // to stay alive for the whole test.
    CodecSilencePanel& codec = panel.codecPanel();
    EXPECT_FALSE(codec.isVisible());
    rig.sound.silenceSenseStart();
    EXPECT_TRUE(codec.isVisible());
    EXPECT_FALSE(child<QToolButton>(codec, "Image175")->isVisible());
    rig.clock.advance(4000);
    // The preparation lasts 10 seconds: 10 - 4 = 6 are left here, and the next 6000 ms bring the
    // search to the following step.
    EXPECT_EQ(child<QLabel>(codec, "Label612")->text(), "Preparing for Test  ( 6 seconds )");
    rig.clock.advance(6000);
    EXPECT_EQ(child<QListWidget>(codec, "codecdevicelistbox")->count(), 4);
    EXPECT_EQ(child<QLabel>(codec, "codecstatuslbl")->text(), "Turning Audio sensor on");
    saveScreen(codec, "codecsilencepnl");
}

// The operating modes the audio-parameter panel's delay boxes belong to.
struct PanelModes {
    // Mode changes are reported to these empty methods, so they have no effect outside the
    // switches.
    struct NoUsers final : ModeUsers {
        void modesChanged(const ModeValues&) override {}
        void pcOnlyAudio() override {}
        void endProgram() override {}
    };
    explicit PanelModes(SoundRig& rig)
        : modes(rig.store, options, rig.dialogs, rig.log, process, users,
                {"Sat", true, rig.temp.systemDrive(), rig.temp.dataRoot()}) {}
    SetupOptions options;
    platform::FakeProcessControl process;
    NoUsers users;
    // Declared last so that the options, process and users passed to its constructor are built
    // before it.
    ModeSwitches modes;
};

TEST_F(SoundPanelsTest, TheAudioParameterButtonsShowTheCodesAndAreRefusedWhileADeckPlays) {
    PanelModes modes(rig);
    AudioParametersPanel panel(rig.parameters, modes.modes, &screen);
    screen.show();
    rig.parameters.openPanel();
    ASSERT_TRUE(panel.isVisible());
    // The start-up set is down.
    EXPECT_TRUE(child<QPushButton>(panel, "prioritybtn2")->isChecked());
    EXPECT_TRUE(child<QPushButton>(panel, "buffersbtn3")->isChecked());
    EXPECT_FALSE(child<QPushButton>(panel, "modebtn2")->isVisible()) << "no callback mode";

    testsupport::click(child<QPushButton>(panel, "prioritybtn3"));
    // The digit at the end of a button's name is the code it sets.
    EXPECT_EQ(rig.parameters.code(AudioParameter::Priority), 3);
    EXPECT_TRUE(child<QPushButton>(panel, "prioritybtn3")->isChecked());
    EXPECT_FALSE(child<QPushButton>(panel, "prioritybtn2")->isChecked());
    // A click on one parameter leaves the full set of six codes in the file, one to a line, and
    // the comparison depends on their order.
    EXPECT_EQ(rig.store.readLines(OptionFile::AudioParameters),
              (std::vector<std::string>{"3", "1", "1", "3", "1", "3"}));

    // While a deck plays the click is refused and the button stays up.
    rig.engine.playing = true;
    testsupport::click(child<QPushButton>(panel, "sizebtn3"));
    EXPECT_EQ(rig.dialogs.texts().back(),
              "This parameter can not be changed while audio is playing");
    // A checkable button changes its own mark when clicked, so a refusal must also leave the marks
    // as they were: the clicked one up and the earlier choice down.
    EXPECT_FALSE(child<QPushButton>(panel, "sizebtn3")->isChecked());
    EXPECT_TRUE(child<QPushButton>(panel, "sizebtn1")->isChecked());
    rig.engine.playing = false;

    testsupport::click(child<QPushButton>(panel, "restoredefaultsbtn"));
    EXPECT_TRUE(child<QPushButton>(panel, "modebtn3")->isChecked());
    saveScreen(panel, "soundcardparameterspnl");
    testsupport::click(child<QToolButton>(panel, "soundcardparametersclose"));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(SoundPanelsTest, TheGeneratorPanelPlaysItsToneOnTheChosenDevice) {
    // The meters come before the generator and the generator before the panel, since each is
    // passed to the next and must outlive it.
    testsupport::FakeGeneratorMeters meters;
    kestrane::shell::SignalGenerator generator(rig.path, meters, rig.dialogs);
    GeneratorPanel panel(generator, &screen);
    screen.show();
    EXPECT_FALSE(panel.isVisible());
    // The list is filled from the sound cards' play names, so row 3, clicked below, is "default"
    // and is expected as player device 3.
    generator.OpenGenPnl(rig.sound.GetPlaySoundCardNamesAsStringList());
    ASSERT_TRUE(panel.isVisible());
    testsupport::clickLine(child<QListWidget>(panel, "gendevicelistbox"), 3);
    // The slider need not stop exactly at 2500, so the value reached is kept and the later checks
    // use it. The tolerance is 20000 / 50 = 400, which accepts 2100 to 2900.
    const int hz = testsupport::slideThrough(child<QSlider>(panel, "genfrequency"), 2500);
    EXPECT_NEAR(hz, 2500, 20000 / 50);
    EXPECT_EQ(child<QLabel>(panel, "genfrequencylbl")->text(), QString::number(hz) + " Hz");
    testsupport::click(child<QPushButton>(panel, "gentonebtn"));
    EXPECT_TRUE(rig.path.playerRunning());
    EXPECT_EQ(rig.path.playerDevice(), 3);
    EXPECT_EQ(rig.path.generator().frequency(), static_cast<double>(hz));
    saveScreen(panel, "genpnl");
    testsupport::click(child<QPushButton>(panel, "genoffbtn"));
    EXPECT_FALSE(rig.path.playerRunning());
}

} // namespace
