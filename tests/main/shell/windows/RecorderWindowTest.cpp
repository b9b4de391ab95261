// The recorder screen over the station scenario: the RECORDER button shows it, its threshold
// panel and "Setup" work on the station's recorder set-up, its record buttons on the timed
// recorder, its switcher picker on the interface unit; it never closes. The picture of the screen
// goes to build/screens/.

#include "common/PcmFrameReader.h"
#include "common/TimeText.h"
#include "common/WaveFormat.h"
#include "common/windows/WaveScope.h"
#include "main/recording/windows/PhoneRecorderPanel.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Recorder.h"
#include "platform/widgets/DemoKeyReleases.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/Screens.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace recorderwindowtest {

using namespace kestrane;
using testsupport::findNamed;
using testsupport::StationScenario;

namespace {

const QSize kScreen(1280, 1024);

using testsupport::withUnit;

class RecorderOnStation {
public:
    // The station's library is scanned (and its sound searched) before the windows are made,
    // unless `scanFirst` is false: then the test scans when it likes.
    explicit RecorderOnStation(StationScenario::Options options = {}, bool scanFirst = true,
                               QSize screen = kScreen)
        : s(options) {
        if (scanFirst)
            s.scanLibrary();
        window = testsupport::laidOutMainWindow(screen);
        windows = std::make_unique<shell::ProgramWindows>(*window, *s.program);
        recorderLaidOut_ = recorder().size();
        // The program starts with its main window in front, as large as the screen.
        testsupport::showAtScreenSize(*window);
    }
    ~RecorderOnStation() {
        windows.reset();
        window.reset();
    }
    recording::RecorderWindow& recorder() { return *windows->recorder(); }
    template <typename T = QWidget> T* find(const char* name) {
        return findNamed<T>(recorder(), name);
    }
    void press(const char* name) { testsupport::click(find<QPushButton>(name)); }
    // The operator opens the recorder screen from the menu of the window in front, each press
    // through the window's hit-testing: on the main window its "MENU" (in the bottom strip of
    // the on-air screen, at the top of the left column of the others), then "RECORDER"; on the
    // library window and on the recorder screen itself their "MENU", then "RECORDER".
    bool openFromMenu() {
        QWidget* library = windows->libraryManager();
        const char* menu = "Label297";
        const char* recorderButtonName = "recordpnlbtn";
        QWidget* front = window.get();
        if (recorder().isVisible()) {
            showRecorderAsLaidOut();
            front = &recorder();
            menu = "Label1";
            recorderButtonName = "recbtn";
        } else if (library && library->isVisible()) {
            front = library;
            menu = "menubtn";
            recorderButtonName = "recordbtn";
        } else {
            // The main clock's first tick maximises the main window: as large as the station's
            // screen, not the test platform's.
            testsupport::showAtScreenSize(*window);
            if (window->currentScreen() != "Air")
                menu = "Label495";
        }
        QWidget* recorderButton = findNamed(*front, recorderButtonName);
        if (!recorderButton->isVisible())
            testsupport::click(findNamed(*front, menu));
        EXPECT_EQ(testsupport::widgetHitAt(recorderButton), recorderButton);
        testsupport::click(recorderButton);
        showRecorderAsLaidOut();
        return recorder().isVisible();
    }
    // The recorder screen as the operator sees it. The program shows it full screen, which on
    // the test platform's smaller screen would cut it: it is shown at the size the program laid
    // it out for the station's screen instead, from the screen's top left.
    void showRecorderAsLaidOut() {
        auto& shown = recorder();
        if (!shown.isVisible())
            return;
        testsupport::placeAsLaidOut(shown, recorderLaidOut_);
        QApplication::processEvents();
    }
    // The operator leaves the recorder screen for the main window's on-air screen: "MENU", then
    // "ON AIR".
    void leaveForAir() {
        if (find("recmenupnl")->isHidden())
            press("Label1");
        press("airbtn");
    }
    // The main clock runs until the interface unit answers; then the operator opens the screen.
    bool showOnceTheUnitAnswers() {
        s.program->clockTimers->startMainClock();
        const bool answered = advanceUntil(
            s, [&] { return s.link->corvexRS232Connected(); }, 15000);
        return openFromMenu() && answered;
    }

    StationScenario s;
    std::unique_ptr<shell::MainWindow> window;
    std::unique_ptr<shell::ProgramWindows> windows;

private:
    QSize recorderLaidOut_; // the recorder window's size as the program laid it out
};

class RecorderWindowTest : public ::testing::Test {
protected:
    testsupport::OwnApplication app_;
};

// The window built with fakes of its ways out, for what depends on how it is made.
struct FakeScreens final : recording::RecorderScreens {
    void showMainScreen(const std::string& screen) override { shown.push_back(screen); }
    void showLibrary() override { shown.push_back("Library"); }
    bool inTestMode() const override { return false; }
    void saveScreenPicture() override { ++pictures; }
    void openSignalGenerator(QWidget&) override { shown.push_back("Generator"); }
    std::vector<std::string> shown;
    int pictures = 0;
};
struct FakeDemoKeys final : platform::DemoKeyReleases {
    void keyReleased(int key, Qt::KeyboardModifiers) override { released.push_back(key); }
    std::vector<int> released;
};
struct FakeSwitcher final : recording::RecordSwitcher {
    void forceRecordSwitcher(int source) override { sent.push_back(source); }
    void SetRecordSwitcher(int source) override { sent.push_back(source); }
    int lastRecordSource() const override { return sent.empty() ? 0 : sent.back(); }
    std::vector<int> sent;
};

std::vector<std::string> entries(const QListWidget* list) {
    std::vector<std::string> out;
    for (int k = 0; k < list->count(); ++k)
        out.push_back(list->item(k)->text().toStdString());
    return out;
}

// The operator clicks the entry `text` of a list (scrolled into sight first), through the
// window's hit-testing.
void pickEntry(QListWidget* list, const QString& text, bool doubleClick = false) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    testsupport::clickLine(list, list->row(found.front()), doubleClick);
}

} // namespace

TEST_F(RecorderWindowTest, TheRecorderButtonShowsTheScreenWithItsListInAFixedPitchFont) {
    RecorderOnStation r;
    EXPECT_FALSE(r.recorder().isVisible());
    // RECORDER in the left column of the log screen, reached by the main menu's LOG.
    testsupport::chooseFromMainMenu(*r.window, "logpnlbtn");
    testsupport::click(findNamed(*r.window, "pnlRecorderSelect"));
    r.showRecorderAsLaidOut();
    ASSERT_TRUE(r.recorder().isVisible());
    EXPECT_EQ(r.recorder().windowTitle(), " Ombrix Segmented Recorder");
    auto* heading = r.find<QLabel>("ListBox10");
    EXPECT_EQ(heading->text().toStdString(), recording::headingLine());
    EXPECT_TRUE(QFontInfo(heading->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(r.find<QListWidget>("TRlistbox")->font()).fixedPitch());
    testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-screen");

    // ON AIR, in the menu the "MENU" caption opens, hides it and brings the main window's air
    // screen back.
    r.press("Label1");
    r.press("airbtn");
    EXPECT_FALSE(r.recorder().isVisible());
}

// The "MENU" caption opens the menu panel; each screen button hides the recorder screen and
// shows its screen of the main window, or the library window; RECORDER comes back to it with the
// menu closed. The list buttons of the menu do nothing.
TEST_F(RecorderWindowTest, TheMenuPanelsButtonsLeaveForTheirScreens) {
    RecorderOnStation r;
    auto* library = r.windows->libraryManager();
    ASSERT_NE(library, nullptr);
    struct Case {
        const char* button;
        const char* screen; // the shown screen afterwards
        bool recorderShown;
        bool libraryShown;
    };
    for (const Case& c :
         {Case{"airbtn", "Air", false, false}, Case{"schedbtn", "Schedule", false, false},
          Case{"logbtn", "Log", false, false}, Case{"recbtn", "Recorder", true, false},
          Case{"libbtn", "Library", false, true}}) {
        ASSERT_TRUE(r.openFromMenu()) << c.button;
        auto* menu = r.find("recmenupnl");
        EXPECT_TRUE(menu->isHidden()) << c.button;
        r.press("Label1");
        ASSERT_FALSE(menu->isHidden()) << c.button;
        testsupport::click(r.find(c.button));
        EXPECT_EQ(r.s.program->setupScreen->currentScreen(), c.screen) << c.button;
        EXPECT_EQ(r.recorder().isVisible(), c.recorderShown) << c.button;
        EXPECT_TRUE(menu->isHidden()) << c.button;
        EXPECT_EQ(library->isVisible(), c.libraryShown) << c.button;
    }

    // The "MENU" caption closes the panel again; the list buttons change no screen.
    ASSERT_TRUE(r.openFromMenu());
    r.press("Label1");
    r.press("Label1");
    EXPECT_TRUE(r.find("recmenupnl")->isHidden());
    r.press("Label1");
    for (const char* idle :
         {"playlistbtn", "cartsbtn", "savelistbtn", "loadlistbtn", "clearlistbtn"}) {
        r.press(idle);
        EXPECT_TRUE(r.recorder().isVisible()) << idle;
        EXPECT_EQ(r.s.program->setupScreen->currentScreen(), "Recorder") << idle;
    }
}

// "Min" puts the recorder back to PCM 44100 Hz, 16 bit, stereo after another PCM format was
// chosen, for this run: the stored format stays the chosen one.
TEST_F(RecorderWindowTest, MinRecordsInCdQualityWithoutStoringIt) {
    RecorderOnStation r;
    ASSERT_TRUE(r.openFromMenu());
    const auto& table = common::formatTable();
    const auto low = std::find_if(table.begin(), table.end(), [](const auto& f) {
        return f.isPcm() && f.samplesPerSec == 22050 && f.channels == 1;
    });
    ASSERT_NE(low, table.end());
    r.s.dialogs.picks.push_back(static_cast<std::size_t>(low - table.begin()));
    r.s.dialogs.answers = {false};
    r.press("fcImageBtn3");
    ASSERT_EQ(r.s.program->recorderAudio->recordFormat().sampleRate, 22050);
    r.press("Label9");
    const auto now = r.s.program->recorderAudio->recordFormat();
    EXPECT_EQ(now.sampleRate, 44100);
    EXPECT_EQ(now.bitsPerSample, 16);
    EXPECT_EQ(now.channels, 2);
    std::string why;
    const auto stored = common::readStoredFormat(r.s.program->services.registry,
                                                 common::kWaveRecorderFormatValue, &why);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->samplesPerSec, 22050u);
}

TEST_F(RecorderWindowTest, TheThresholdPanelSavesOnlyANumberFrom50To1000) {
    RecorderOnStation r;
    ASSERT_TRUE(r.openFromMenu());
    const auto file = r.s.dataRoot() / "KestraneSetup" / "Trigger value.txt";
    // "Setup": the chooser cancelled, then Yes to the threshold question opens the panel.
    r.s.dialogs.answers = {true};
    r.press("fcImageBtn3");
    auto* panel = r.find("thresholdpnl");
    ASSERT_FALSE(panel->isHidden());
    auto* box = r.find<QLineEdit>("Edit13");
    const QString offered = box->text();
    EXPECT_EQ(offered, QString::number(r.s.program->timedRecorder->peakHold() + 100));
    testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-threshold-panel");

    for (const char* refused : {"1200", "letters"}) {
        r.s.dialogs.shown.clear();
        testsupport::typeInto(box, refused);
        r.press("Button13");
        EXPECT_TRUE(r.s.dialogs.sawText("Please enter a NUMBER between 50-1000")) << refused;
        EXPECT_EQ(box->text(), offered) << refused;
        EXPECT_FALSE(panel->isHidden()) << refused;
        EXPECT_FALSE(std::filesystem::exists(file)) << refused;
    }
    testsupport::typeInto(box, "300");
    r.press("Button13");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(platform::readFirstLine(file).value_or(""), "300");
    EXPECT_EQ(r.s.program->timedRecorder->settings.audioThreshold, 300);
}

TEST_F(RecorderWindowTest, SetupWithACompressedFormatChangesNeitherTheRegistryNorTheFormat) {
    RecorderOnStation r;
    ASSERT_TRUE(r.openFromMenu());
    const auto& table = common::formatTable();
    std::size_t compressed = table.size();
    for (std::size_t k = 0; k < table.size() && compressed == table.size(); ++k)
        if (!table[k].isPcm())
            compressed = k;
    ASSERT_LT(compressed, table.size());
    const auto stored = [&] {
        std::string why;
        return common::readStoredFormat(r.s.program->services.registry,
                                        common::kWaveRecorderFormatValue, &why);
    };
    const auto before = r.s.program->recorderAudio->recordFormat();
    const auto storedBefore = stored();
    r.s.dialogs.picks = {compressed};
    r.s.dialogs.answers = {false};
    r.press("fcImageBtn3");
    const auto after = r.s.program->recorderAudio->recordFormat();
    EXPECT_EQ(after, before);
    EXPECT_EQ(stored().has_value(), storedBefore.has_value());
    EXPECT_TRUE(r.find("thresholdpnl")->isHidden()) << "No to the question: no panel";
}

TEST_F(RecorderWindowTest, RecordAndStopForwardToTheTimedRecorder) {
    RecorderOnStation r;
    ASSERT_TRUE(r.openFromMenu());
    testsupport::typeInto(r.find<QLineEdit>("cartnobox"), "NEW1");
    testsupport::typeInto(r.find<QLineEdit>("titlebox"), "New take");
    testsupport::typeInto(r.find<QLineEdit>("typebox"), "S");
    r.press("fcImageBtn1");
    ASSERT_TRUE(r.s.program->timedRecorder->manualRecording());
    r.press("fcImageBtn2");
    EXPECT_FALSE(r.s.program->timedRecorder->manualRecording());
}

// The recorder's 20 ms tick shows its lamp and input level only when they change; a change is
// still shown on the next tick.
TEST_F(RecorderWindowTest, TheRecordingLampFollowsTheTakeOnTheNextTicks) {
    RecorderOnStation r;
    ASSERT_TRUE(r.openFromMenu());
    auto* lamp = r.find<QLabel>("Rled");
    auto* level = r.find<QLabel>("Label5");
    r.s.advance(100);
    EXPECT_EQ(lamp->styleSheet(), "background: #363A5C");
    EXPECT_EQ(level->text(), "Input  Peak= 0%");
    testsupport::typeInto(r.find<QLineEdit>("cartnobox"), "NEW1");
    testsupport::typeInto(r.find<QLineEdit>("titlebox"), "New take");
    testsupport::typeInto(r.find<QLineEdit>("typebox"), "S");
    r.press("fcImageBtn1");
    ASSERT_TRUE(r.s.program->timedRecorder->manualRecording());
    r.s.advance(100);
    EXPECT_EQ(lamp->styleSheet(), "background: red");
    EXPECT_EQ(level->styleSheet(), "color: aqua");
    r.press("fcImageBtn2");
    r.s.advance(100);
    EXPECT_EQ(lamp->styleSheet(), "background: #363A5C");
    EXPECT_EQ(level->styleSheet(), "");
}

// The record lamp asks before it stops the take it shows: No leaves it recording, Yes stops it
// and files it in the library as the stop button would. With nothing recording it asks nothing.
TEST_F(RecorderWindowTest, AClickOnTheRecordLampStopsTheTakeWhenTheOperatorSaysYes) {
    RecorderOnStation r;
    ASSERT_TRUE(r.openFromMenu());
    auto* lamp = r.find<QLabel>("Rled");
    r.s.dialogs.shown.clear();
    testsupport::click(lamp);
    EXPECT_TRUE(r.s.dialogs.shown.empty()) << "no recording: the lamp asks nothing";
    testsupport::typeInto(r.find<QLineEdit>("cartnobox"), "LAMP1");
    testsupport::typeInto(r.find<QLineEdit>("titlebox"), "Lamp take");
    testsupport::typeInto(r.find<QLineEdit>("typebox"), "S");
    r.press("fcImageBtn1");
    ASSERT_TRUE(r.s.program->timedRecorder->manualRecording());
    r.s.advance(3000);
    for (const bool yes : {false, true}) {
        r.s.dialogs.shown.clear();
        r.s.dialogs.answers = {yes};
        testsupport::click(lamp);
        ASSERT_EQ(r.s.dialogs.shown.size(), 1u);
        EXPECT_EQ(r.s.dialogs.shown[0].text, "Do you want to STOP this Recording?");
        EXPECT_EQ(r.s.program->timedRecorder->manualRecording(), !yes);
        if (!yes) {
            EXPECT_TRUE(testsupport::saveScreen(r.recorder(), "recorder-record-lamp-recording"));
        }
    }
    r.s.advance(1000);
    EXPECT_NE(r.s.dirOf("LAMP1"), 0) << "the stopped take is filed in the library";
}

TEST_F(RecorderWindowTest, TheCloseRequestIsRefusedAndTheOpenMarkStays) {
    RecorderOnStation r;
    const auto mark = r.s.dataRoot() / "Kestrane Advanced Setup" / "Kestrane Is Open.txt";
    std::filesystem::create_directories(mark.parent_path());
    ASSERT_TRUE(platform::writeMarker(mark));
    r.recorder().show();
    EXPECT_FALSE(r.recorder().close());
    EXPECT_TRUE(r.recorder().isVisible());
    EXPECT_TRUE(std::filesystem::exists(mark));
}

TEST_F(RecorderWindowTest, CtrlOrAltF1AloneSavesAPictureOfTheScreen) {
    StationScenario s;
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int pictures;
    };
    for (const Case& c :
         {Case{Qt::ControlModifier, 1}, Case{Qt::AltModifier, 1},
          Case{Qt::ControlModifier | Qt::AltModifier, 0}, Case{Qt::NoModifier, 0}}) {
        FakeScreens screens;
        FakeSwitcher switcher;
        FakeDemoKeys demoKeys;
        recording::RecorderWindow w({*s.program->timedRecorder, *s.program->timedRecordList,
                                     *s.program->recorderSetup, *s.program->encodingChain, switcher,
                                     screens, s.dialogs, demoKeys},
                                    {});
        testsupport::typeKey(&w, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(screens.pictures, c.pictures) << c.modifiers.toInt();
        // The release goes on to the screen demo, whatever the modifiers: it decides.
        EXPECT_EQ(demoKeys.released, std::vector<int>{Qt::Key_F1}) << c.modifiers.toInt();
    }
}

// The picker's entry 5 double-clicked twice sets the record switcher once: the link sends a
// source only when it changes.
TEST_F(RecorderWindowTest, APickedRecordSourceIsSentToTheUnitOnce) {
    RecorderOnStation r(withUnit());
    ASSERT_TRUE(r.showOnceTheUnitAnswers());
    auto* list = r.find<QListWidget>("ListBox11");
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->item(0)->text(), "OFF");
    auto* picker = r.find("selectrecordpnl");
    for (int k = 0; k < 2; ++k) {
        r.press("getswitcherpnl");
        ASSERT_FALSE(picker->isHidden());
        testsupport::clickLine(list, 5, true);
        EXPECT_TRUE(picker->isHidden());
    }
    r.press("getswitcherpnl");
    testsupport::clickLine(list, 6, true);
    ASSERT_TRUE(advanceUntil(
        r.s, [&] { return r.s.unit->count("!RS 06!") > 0; }, 5000));
    EXPECT_EQ(r.s.unit->count("!RS 05!"), 1);
}

// The main clock's record-switcher caption follows whatever set the switcher last: the picker,
// a timed record's set-up that forces its source, the picker's "OFF".
TEST_F(RecorderWindowTest, TheRecordSwitcherCaptionFollowsTheSourceLastSet) {
    RecorderOnStation r(withUnit());
    ASSERT_TRUE(r.showOnceTheUnitAnswers());
    auto* caption = r.find<QLabel>("recordswitcherlbl");
    auto* list = r.find<QListWidget>("ListBox11");
    const auto shows = [&](const std::string& text) {
        return advanceUntil(
            r.s, [&] { return caption->text().toStdString() == text; }, 3000);
    };
    EXPECT_TRUE(shows("Record Switcher: 0")) << caption->text().toStdString();
    struct Case {
        int picked; // picker entry double-clicked, or -1
        int forced; // source a timed set-up forces, or -1
        const char* expected;
    };
    for (const Case& c : {Case{5, -1, "Record Switcher: 5"}, Case{-1, 12, "Record Switcher: 12"},
                          Case{16, -1, "Record Switcher: 16"}, Case{0, -1, "Record Switcher: 0"}}) {
        if (c.picked >= 0) {
            r.press("getswitcherpnl");
            testsupport::clickLine(list, c.picked, true);
        } else {
            r.s.link->forceRecordSwitcher(c.forced);
        }
        EXPECT_TRUE(shows(c.expected))
            << c.expected << " shown as " << caption->text().toStdString();
    }
}

// A voice track that starts shows VTpnl over the schedule screen with its times from the main
// clock's task; "Abort" ends the track and hides the panel.
TEST_F(RecorderWindowTest, TheVoiceTrackPanelShowsTheTrackUntilAbort) {
    RecorderOnStation r;
    auto& vt = *r.s.program->voiceTracks;
    auto* panel = r.windows->voiceTrackPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
    const std::int64_t t0 = r.s.program->services.clock.monotonicMs();
    vt.VTRecorder("Start", t0);
    ASSERT_TRUE(vt.recording());
    EXPECT_FALSE(panel->isHidden());
    auto* elapsed = findNamed<QLabel>(*panel, "Label601");
    ASSERT_TRUE(advanceUntil(
        r.s, [&] { return elapsed->text() == "00:02.5"; }, 10000))
        << elapsed->text().toStdString();
    EXPECT_EQ(findNamed<QLabel>(*panel, "label599")->text().toStdString(), [&] {
        char text[16];
        const int left = std::max(0, vt.minimumLength() - 25);
        std::snprintf(text, sizeof text, "%02d:%02d.%d", left / 600, left / 10 % 60, left % 10);
        return std::string(text);
    }());
    testsupport::chooseFromMainMenu(*r.window, "schedpnlbtn");
    testsupport::saveWindowOnScreen(*r.window, kScreen, "voice-track-panel");

    testsupport::click(findNamed<QPushButton>(*panel, "Panel180"));
    EXPECT_FALSE(vt.recording());
    EXPECT_TRUE(panel->isHidden());
    r.s.advance(200);
    EXPECT_EQ(elapsed->text(), "00:00.0");
    EXPECT_EQ(findNamed<QLabel>(*panel, "label599")->text(), "00:00.0");
}

// "Record Options" puts the recording page in place of the library folder's; its boxes show and
// edit the setup values; a second press brings the folder page back.
TEST_F(RecorderWindowTest, RecordOptionsTogglesThePageOfTheRecordingBoxes) {
    RecorderOnStation r;
    auto& options = r.s.program->setupOptions;
    options.mskRecordingOptionsVTintro = "01.0";
    testsupport::click(findNamed(*r.window, "Label297"));
    testsupport::click(findNamed(*r.window, "setuppnlbtn"));
    auto* setup = findNamed(*r.window, "pnlOptions");
    ASSERT_FALSE(setup->isHidden());
    auto* page = findNamed(*setup, "recoptionspnl");
    auto* folder = findNamed(*setup, "pnlKN4SchedPath");
    EXPECT_TRUE(page->isHidden());

    testsupport::click(findNamed(*setup, "pnlRecordingOptions"));
    EXPECT_FALSE(page->isHidden());
    EXPECT_TRUE(folder->isHidden());
    struct Case {
        const char* box;
        std::string shell::SetupOptions::*option;
    };
    for (const Case& c :
         {Case{"mskRecordingOptionsVTintro", &shell::SetupOptions::mskRecordingOptionsVTintro},
          Case{"trecwindowsizebox", &shell::SetupOptions::trecwindowsizebox},
          Case{"mskRecordingOptionsVTruntime",
               &shell::SetupOptions::mskRecordingOptionsVTruntime}}) {
        auto* box = findNamed<QLineEdit>(*page, c.box);
        EXPECT_EQ(box->text().toStdString(), options.*c.option) << c.box;
        testsupport::typeInto(box, "02.5");
        EXPECT_EQ(options.*c.option, "02.5") << c.box;
    }
    testsupport::saveWindowOnScreen(*r.window, kScreen, "record-options-page");

    testsupport::click(findNamed(*setup, "pnlRecordingOptions"));
    EXPECT_TRUE(page->isHidden());
    EXPECT_FALSE(folder->isHidden());
}

// The recording page's five numbered groups with their captions and boxes, all in reach of the
// mouse with "Record Options" still in front; the sixth box shows its design length and is no
// setup value. Pictures at 1024 x 768 and 2560 x 1440.
TEST_F(RecorderWindowTest, TheRecordOptionsPageShowsItsFiveNumberedGroups) {
    for (const QSize screen : {QSize(1024, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        RecorderOnStation r({}, true, screen);
        testsupport::click(findNamed(*r.window, "Label297"));
        testsupport::click(findNamed(*r.window, "setuppnlbtn"));
        auto* setup = findNamed(*r.window, "pnlOptions");
        testsupport::click(findNamed(*setup, "pnlRecordingOptions"));
        auto* page = findNamed(*setup, "recoptionspnl");
        ASSERT_TRUE(page->isVisible());
        const auto text = [&](const char* name) {
            auto* l = findNamed<QLabel>(*page, name);
            return l ? l->text().toStdString() : std::string();
        };
        struct Caption {
            const char* name;
            const char* text;
        };
        for (const Caption& c :
             {Caption{"recgrp1lbl", "1) RECORD LEVEL"},
              Caption{"recgrp2lbl", "2) TIMED RECORD SETUP"},
              Caption{"recgrp3lbl", "3) VOICE TRACK RECORD SETUP"},
              Caption{"recgrp4lbl", "4) RECORD FORMAT"}, Caption{"recgrp5lbl", "5) SEGMENT RECORD"},
              Caption{"lblRecTrigLevel", "Record Trigger level:"},
              Caption{"trecwindowsizelbl", "Timed Record Window\n(length in 10th of secs)"},
              Caption{"lblVTruntime", "Voice Track Length:"},
              Caption{"mskRecordingOptionsVTintrolbl", "Voice Track Intro time:"},
              Caption{"mskRecordingOptionsVTextrolbl", "Voice Track Extro time:"},
              Caption{"mskRecordingOptionsVTTimeToWaitlbl", "Voice Track Length:"}}) {
            EXPECT_EQ(text(c.name), c.text) << c.name;
            EXPECT_TRUE(findNamed<QLabel>(*page, c.name)->isVisible()) << c.name;
        }
        for (const char* box : {"mskRecordingOptionsRecTrigLevel", "trecwindowsizebox",
                                "mskRecordingOptionsVTruntime", "mskRecordingOptionsVTintro",
                                "mskRecordingOptionsVTextro", "mskRecordingOptionsVTTimeToWait",
                                "pnlRecordingFormat", "Panel84"})
            EXPECT_TRUE(testsupport::reachable(findNamed(*page, box))) << box;
        EXPECT_TRUE(testsupport::reachable(findNamed(*setup, "pnlRecordingOptions")));
        auto* wait = findNamed<QLineEdit>(*page, "mskRecordingOptionsVTTimeToWait");
        EXPECT_EQ(wait->text().toStdString(), "01:00.0");
        const shell::SetupOptions before = r.s.program->setupOptions;
        testsupport::typeInto(wait, "02:00.0");
        EXPECT_EQ(r.s.program->setupOptions.mskRecordingOptionsVTruntime,
                  before.mskRecordingOptionsVTruntime);
        testsupport::saveWindowOnScreen(*r.window, screen,
                                        screen.width() == 1024 ? "record-options-1024x768"
                                                               : "record-options-2560x1440");
    }
}

// PHONERS shows the phone recorder's panel; its buttons record, stop and load the take; " Save
// as" with no cart number says so and writes nothing.
TEST_F(RecorderWindowTest, ThePhonersViewHostsThePhoneRecordersPanel) {
    RecorderOnStation r;
    auto* panel = r.windows->phonePanel();
    ASSERT_NE(panel, nullptr);
    testsupport::click(findNamed(*r.window, "d5pnlbtn"));
    auto* host = findNamed(*r.window, "editorparentpnl");
    ASSERT_FALSE(host->isHidden());
    EXPECT_EQ(panel->parentWidget(), host);
    auto& phone = *r.s.program->phoneRecorder;

    testsupport::click(findNamed<QPushButton>(*panel, "btnrecord"));
    ASSERT_TRUE(phone.recording());
    r.s.advance(3000);
    testsupport::click(findNamed<QPushButton>(*panel, "btnstop"));
    EXPECT_FALSE(phone.recording());
    ASSERT_TRUE(phone.editor().isLoaded());
    EXPECT_EQ(findNamed<QLabel>(*panel, "filelbl")->text(), "Loaded: TempPhoner.wav");
    EXPECT_FALSE(findNamed<QLabel>(*panel, "selectionlbl")->text().isEmpty());
    // The take's overview fills the wave display, the whole take selected.
    auto* wave = findNamed<common::WaveScope>(*panel, "Oscope3");
    EXPECT_NEAR(static_cast<int>(wave->values().size()), wave->width(), 2);
    EXPECT_EQ(wave->selection().first, 0);
    EXPECT_NEAR(wave->selection().second, wave->width(), 2);
    testsupport::saveWindowOnScreen(*r.window, kScreen, "phone-panel");

    const auto before = std::distance(std::filesystem::directory_iterator(r.s.libraryFolder()),
                                      std::filesystem::directory_iterator());
    r.s.dialogs.shown.clear();
    testsupport::typeInto(findNamed<QLineEdit>(*panel, "textedit"), "Caller");
    testsupport::click(findNamed<QPushButton>(*panel, "fcImageBtn9"));
    ASSERT_EQ(r.s.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.s.dialogs.shown[0].text.rfind("ERROR: please enter a cart number below", 0), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.s.libraryFolder()),
                            std::filesystem::directory_iterator()),
              before);

    r.s.dialogs.shown.clear();
    testsupport::click(findNamed<QPushButton>(*panel, "btnpause"));
    EXPECT_TRUE(r.s.dialogs.sawText("Pause is not active in this mode"));
}

// The phone editor's " Open" asks for a wave file, offering wave files: cancelled it changes
// nothing, a chosen file is loaded whole.
TEST_F(RecorderWindowTest, ThePhoneEditorsOpenOffersWaveFiles) {
    RecorderOnStation r;
    testsupport::showAtScreenSize(*r.window);
    testsupport::click(findNamed(*r.window, "d5pnlbtn"));
    auto* panel = r.windows->phonePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    auto& phone = *r.s.program->phoneRecorder;
    auto* open = findNamed<QPushButton>(*panel, "fcImageBtn3");

    r.s.dialogs.shown.clear();
    testsupport::click(open);
    ASSERT_EQ(r.s.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.s.dialogs.shown[0].text, "Open Wave File");
    ASSERT_EQ(r.s.dialogs.openFilters.size(), 1u);
    EXPECT_EQ(r.s.dialogs.openFilters[0], "Wave-Files(*.wav)|*.wav");
    EXPECT_FALSE(phone.editor().isLoaded());

    const auto take = r.s.dataRoot() / "Calls" / "Caller one.wav";
    std::filesystem::create_directories(take.parent_path());
    testsupport::writeToneWav(take, {});
    r.s.dialogs.files.push_back(take.string());
    testsupport::click(open);
    EXPECT_EQ(r.s.dialogs.openFilters.size(), 2u);
    ASSERT_TRUE(phone.editor().isLoaded());
    EXPECT_EQ(findNamed<QLabel>(*panel, "filelbl")->text(), "Loaded: Caller one.wav");
}

// The Record Options page's "Select Format" and the phone panel's "Setup" open the one "Select
// Format" chooser over the format table, for the voice tracks' recorder and the phone recorder.
TEST_F(RecorderWindowTest, TheVoiceTrackAndPhoneFormatButtonsOpenTheSharedChooser) {
    RecorderOnStation r;
    const auto& table = common::formatTable();
    std::size_t pcm = table.size();
    for (std::size_t k = 0; k < table.size() && pcm == table.size(); ++k)
        if (table[k].isPcm() && table[k].samplesPerSec == 22050)
            pcm = k;
    ASSERT_LT(pcm, table.size());
    using shell::StationProgram;
    struct Case {
        const char* button;
        void (*press)(RecorderOnStation&);
        platform::audio::Recorder& (*recorder)(StationProgram&);
    };
    const Case cases[] = {
        {"Record Options: Select Format",
         [](RecorderOnStation& on) {
             testsupport::click(findNamed(*on.window, "Label297"));
             testsupport::click(findNamed(*on.window, "setuppnlbtn"));
             auto* setup = findNamed(*on.window, "pnlOptions");
             testsupport::click(findNamed(*setup, "pnlRecordingOptions"));
             testsupport::click(findNamed(*setup, "pnlRecordingFormat"));
         },
         [](StationProgram& p) -> platform::audio::Recorder& { return p.audioEngine->recorder(); }},
        {"phone panel: Setup",
         [](RecorderOnStation& on) {
             testsupport::click(findNamed(*on.window, "d5pnlbtn"));
             testsupport::click(findNamed<QPushButton>(*on.windows->phonePanel(), "fcImageBtn1"));
         },
         [](StationProgram& p) -> platform::audio::Recorder& { return p.phoneAudio->recorder(); }},
    };
    for (const Case& c : cases) {
        auto& recorder = c.recorder(*r.s.program);
        ASSERT_NE(recorder.format().sampleRate, 22050) << c.button;
        r.s.dialogs.shown.clear();
        r.s.dialogs.picks = {pcm};
        c.press(r);
        ASSERT_FALSE(r.s.dialogs.shown.empty()) << c.button;
        EXPECT_EQ(r.s.dialogs.shown[0].text, "Select Format") << c.button;
        EXPECT_EQ(r.s.dialogs.offered.size(), table.size()) << c.button;
        EXPECT_EQ(recorder.format().sampleRate, 22050) << c.button;
    }
}

// The switcher display starts at "00" and shows the two figures of each "RS=" reply the
// interface unit sends.
TEST_F(RecorderWindowTest, AnRsReplyOfTheUnitBecomesTheSwitcherDisplaysCaption) {
    StationScenario::Options o;
    o.unit = true;
    RecorderOnStation r(o);
    ASSERT_TRUE(r.s.unit);
    auto* display = r.find<QPushButton>("getswitcherpnl");
    EXPECT_EQ(display->text(), "00");
    for (const char* source : {"07", "12"}) {
        r.s.unit->send(std::string("RS=") + source);
        EXPECT_TRUE(advanceUntil(
            r.s, [&] { return display->text() == source; }, 10000))
            << source << " shown as " << display->text().toStdString();
    }
}

// On a 1280 x 1024 screen the 800 x 600 design grows by the main window's scale; the threshold
// panel opens in the middle of the screen.
TEST_F(RecorderWindowTest, TheScreenGrowsWithTheMainWindowAndCentresTheThresholdPanel) {
    RecorderOnStation r;
    const double scale = r.window->screenScale();
    ASSERT_GT(scale, 1.0);
    struct Case {
        const char* control;
        QRect design;
    };
    for (const Case& c :
         {Case{"TRlistbox", {8, 348, 784, 212}}, Case{"cartnobox", {8, 64, 110, 24}},
          Case{"getswitcherpnl", {8, 118, 50, 24}}, Case{"ListBox7", {414, 164, 62, 120}}}) {
        const QRect at = r.find(c.control)->geometry();
        EXPECT_NEAR(at.x(), c.design.x() * scale, 1) << c.control;
        EXPECT_NEAR(at.y(), c.design.y() * scale, 1) << c.control;
        EXPECT_NEAR(at.width(), c.design.width() * scale, 1) << c.control;
    }
    r.s.dialogs.answers = {true};
    ASSERT_TRUE(r.openFromMenu());
    r.press("fcImageBtn3");
    auto* panel = r.find("thresholdpnl");
    ASSERT_FALSE(panel->isHidden());
    EXPECT_NEAR(panel->geometry().center().x(), r.recorder().rect().center().x(), 1);
    EXPECT_NEAR(panel->geometry().center().y(), r.recorder().rect().center().y(), 1);
}

// The mouse over a control puts its hint in the hint panel and after the main window's caption
// prefix in the window caption; the input caption's hint quotes the trigger level, the
// extension caption's names the encoding format.
TEST_F(RecorderWindowTest, TheMouseOverAControlShowsItsHint) {
    RecorderOnStation r(withUnit());
    ASSERT_TRUE(r.showOnceTheUnitAnswers());
    r.leaveForAir();
    r.s.program->timedRecorder->settings.audioThreshold = 350;
    ASSERT_TRUE(r.openFromMenu());
    const QString prefix =
        QString::fromStdString(r.s.program->mainScreen->modeTitle) + QString(18, ' ') + "Help: ";
    struct Case {
        const char* control;
        std::string hint;
    };
    const std::string days = "select the day, hour, minute, and second to start the timed record";
    for (const Case& c :
         {Case{"fcImageBtn1", "click to START recording"},
          Case{"fcImageBtn4", "click to PLAY the selected audio file"},
          Case{"getswitcherpnl", "Displays the record source, Click to open a window to select a "
                                 "new record channel"},
          Case{"Label5",
               "Audio trigger level Setup is = 350 .  Click to change from Percent to Level."},
          Case{"Label4", r.s.program->encodingChain->recordFormatText()},
          Case{"Panel6", "displays time of day clock"},
          Case{"ListBox1", days},
          Case{"ListBox2", days},
          Case{"ListBox3", days},
          Case{"ListBox4", days},
          Case{"ListBox5", "select the switcher source channel for the timed record"},
          Case{"ListBox6", "select the type of recording trigger(time, closure, audio, etc)"},
          Case{"ListBox7", "select a length for the timed record event"},
          Case{"MaskEdit1", "enter a custom length for the timed record event"},
          Case{"Edit2", "enter an 8 character cart number for a timed recording"},
          Case{"Edit3", "enter up to a 25 character title for the timed recording"},
          Case{"Edit4", "enter a single character cart Type (ie: S for spot)"},
          Case{"findnextpnl", "search the list for the next timed record event in this day"},
          Case{"Panel12", "add the event as defined above to the timed record list"},
          Case{"changepnl",
               "select a line in the list and click on this button to load the event above"},
          Case{"Panel18", "click to delete the selected timed record event from the list"},
          Case{"TRlistbox", "displays the list of all timed record events in the schedule"}}) {
        r.find<QLabel>("commentpnl")->clear();
        testsupport::hoverThrough(r.find(c.control));
        EXPECT_EQ(r.find<QLabel>("commentpnl")->text().toStdString(), c.hint) << c.control;
        EXPECT_EQ(r.recorder().windowTitle(), prefix + QString::fromStdString(c.hint)) << c.control;
    }
    EXPECT_FALSE(r.s.program->encodingChain->recordFormatText().empty());

    // In test mode the input caption's hint names the file the level is kept in, and the menu
    // caption's hint says what it opens.
    r.s.program->modes->SetupForTest(1);
    for (const Case& c :
         {Case{"Label5", "audio trigger level= 350 .  [Saved in KestraneSetup\\Trigger value.txt]"},
          Case{"Label1", "click to open Menu to other screens"}}) {
        testsupport::hoverThrough(r.find(c.control));
        EXPECT_EQ(r.find<QLabel>("commentpnl")->text().toStdString(), c.hint) << c.control;
    }
}

// The "Next Record" caption reports the encoding chain's formats in five messages, from the
// stored encoding format the program starts with; the rate read-out shows the writer's rate,
// hidden while a compressed format has not reached the writer. Once the encoding input runs the
// indicator turns aqua and the writer has the converter's format; closed, it is red again.
TEST_F(RecorderWindowTest, TheEncodingChainsFormatsRateAndInputIndicator) {
    struct Case {
        const char* name;
        std::optional<common::WaveFormatRecord> stored;
        std::vector<std::string> report;
        const char* rate; // nullptr: the read-out is hidden
        const char* runningRate;
    };
    const Case cases[] = {
        {"nothing stored",
         std::nullopt,
         {"Wave in: 44100", "ACM out: 44100", "Wav out: 44100", "Wav out: 2",
          "Wav out: PCM, 44.100 kHz, 16 Bit, Stereo"},
         "44k/s",
         "44k/s"},
        {"PCM 22.05 kHz 8 bit mono",
         common::pcmFormat(22050, 8, 1),
         {"Wave in: 22050", "ACM out: 22050", "Wav out: 22050", "Wav out: 1",
          "Wav out: PCM, 22.050 kHz, 8 Bit, Mono"},
         "22k/s",
         "22k/s"},
        {"MPEG layer 2, 48 kHz",
         common::mpegLayer2Format(48000, 192, 2),
         {"Wave in: 44100", "ACM out: 48000", "Wav out: 0", "Wav out: 0",
          "Wav out: Unknown Format"},
         nullptr,
         "48k/s"},
    };
    for (const Case& c : cases) {
        StationScenario::Options o;
        o.recordDevices = {"Line In"};
        if (c.stored)
            o.registryValues = [&c](platform::Registry& registry) {
                ASSERT_TRUE(
                    common::writeStoredFormat(registry, common::kWaveFormatValue, *c.stored));
            };
        RecorderOnStation r(o);
        ASSERT_TRUE(r.openFromMenu()) << c.name;
        auto* lamp = r.find<QLabel>("Panel23");
        auto* rate = r.find<QLabel>("Label35");
        r.s.advance(100); // the recorder's ticks
        EXPECT_EQ(lamp->styleSheet(), "background: red") << c.name;
        EXPECT_EQ(rate->isVisible(), c.rate != nullptr) << c.name;
        EXPECT_EQ(rate->text().toStdString(), c.rate ? c.rate : "") << c.name;

        r.s.dialogs.shown.clear();
        testsupport::click(r.find("Label21"));
        std::vector<std::string> shown;
        for (const auto& s : r.s.dialogs.shown)
            shown.push_back(s.text);
        EXPECT_EQ(shown, c.report) << c.name;
        if (!c.rate)
            testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-encoding-readouts");

        // The screen-demo recorder's start and stop of the encoding input.
        auto& input = *r.s.program->encodingInput;
        ASSERT_TRUE(input.setDevice(0)) << c.name;
        ASSERT_TRUE(input.start()) << c.name;
        r.s.advance(100);
        EXPECT_EQ(lamp->styleSheet(), "background: aqua") << c.name;
        EXPECT_TRUE(rate->isVisible()) << c.name;
        EXPECT_EQ(rate->text().toStdString(), c.runningRate) << c.name;
        if (!c.rate)
            testsupport::saveWindowOnScreen(r.recorder(), kScreen,
                                            "recorder-encoding-input-running");
        input.close();
        r.s.advance(100);
        EXPECT_EQ(lamp->styleSheet(), "background: red") << c.name;
        EXPECT_EQ(rate->isVisible(), c.rate != nullptr) << c.name;
    }
}

// The clickable captions "MENU" and "Min" are scaled with the screen as the other captions are:
// they draw in the window's font, not in a smaller one.
TEST_F(RecorderWindowTest, TheMenuAndMinCaptionsDrawInTheWindowsFont) {
    RecorderOnStation r;
    ASSERT_GT(r.window->screenScale(), 1.0);
    const int windowPixels = QFontInfo(r.recorder().font()).pixelSize();
    EXPECT_EQ(QFontInfo(r.find("Label21")->font()).pixelSize(), windowPixels);
    for (const char* caption : {"Label1", "Label9"}) {
        auto* button = r.find<QPushButton>(caption);
        button->ensurePolished();
        EXPECT_EQ(QFontInfo(button->font()).pixelSize(), windowPixels) << caption;
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white)) << caption;
    }
}

namespace {

// The station on Tuesday 17 March 2026 at 13:00, without the interface unit unless asked.
StationScenario::Options tuesdayAt(int hour, bool unit = false) {
    StationScenario::Options o;
    o.start = platform::SimulatedClock::localDateTime(2026, 3, 17, hour, 0, 0);
    o.unit = unit;
    return o;
}

std::string listFileBytes(const StationScenario& s) {
    return platform::readFile(s.dataRoot() / "KestraneSetup" / "KestraneTimeRec.kst")
        .value_or("<no file>");
}

// The event the editing controls are set to, chosen with the mouse and typed as an operator does.
void enterEvent(RecorderOnStation& r, const recording::EventEntry& e) {
    pickEntry(r.find<QListWidget>("ListBox1"), QString::fromStdString(e.day));
    pickEntry(r.find<QListWidget>("ListBox2"), QString::fromStdString(e.hour));
    pickEntry(r.find<QListWidget>("ListBox3"), QString::fromStdString(e.minute));
    pickEntry(r.find<QListWidget>("ListBox4"), QString::fromStdString(e.second));
    pickEntry(r.find<QListWidget>("ListBox5"), QString::fromStdString(e.source));
    pickEntry(r.find<QListWidget>("ListBox6"), QString::fromStdString(e.trigger));
    pickEntry(r.find<QListWidget>("ListBox7"), QString::fromStdString(e.length));
    testsupport::typeInto(r.find<QLineEdit>("Edit2"), QString::fromStdString(e.cart));
    testsupport::typeInto(r.find<QLineEdit>("Edit3"), QString::fromStdString(e.title));
    testsupport::typeInto(r.find<QLineEdit>("Edit4"), QString::fromStdString(e.type));
}

recording::EventEntry eventOf(const char* day, const char* h, const char* m, const char* sec,
                              const char* source, const char* trigger, const char* length,
                              const char* cart, const char* title, const char* type) {
    recording::EventEntry e;
    e.day = day;
    e.hour = h;
    e.minute = m;
    e.second = sec;
    e.source = source;
    e.trigger = trigger;
    e.length = length;
    e.cart = cart;
    e.title = title;
    e.type = type;
    return e;
}

} // namespace

// The timed-record editor on the screen, every press through the window's hit-testing: events
// added from the lists and boxes land in "KestraneTimeRec.kst" in week order, a conflicting one
// is refused, a double-click loads a line into the controls, "Change", day "Delete" and "Copy
// and Paste" say they are not completed and leave the file's bytes alone, "Delete" removes the
// selected line and the right button on it the whole list.
TEST_F(RecorderWindowTest, TheTimedRecordEditorAddsChangesAndDeletesEventsOnTheScreen) {
    RecorderOnStation r(tuesdayAt(13, true));
    ASSERT_TRUE(r.showOnceTheUnitAnswers());
    ASSERT_TRUE(r.openFromMenu());
    auto& dialogs = r.s.dialogs;
    dialogs.shown.clear();
    const auto press = [&](const char* name, Qt::MouseButton button = Qt::LeftButton) {
        EXPECT_EQ(testsupport::widgetHitAt(r.find(name)), r.find(name))
            << name << " lies under another control";
        testsupport::click(r.find(name), button);
    };
    const std::string noon =
        "3-Tuesday      14:00:00   02      0-Timed (T)      00:30   NEWS1     Noon feed           "
        "        O              \r\n";
    const auto morningEntry = eventOf("2-Monday", "09", "15", "30", "05", "3-(C) w audio", "01:30",
                                      "NEWS2", "Morning feed", "S");
    const std::string morning = recording::TRentryToLine(morningEntry) + "\r\n";

    // Add: Tuesday 14:00:00 on source 02, timed, 30 seconds.
    enterEvent(r, eventOf("3-Tuesday", "14", "00", "00", "02", "0-Timed (T)", "00:30", "NEWS1",
                          "Noon feed", "O"));
    EXPECT_EQ(r.find<QLineEdit>("MaskEdit1")->text(), "00:30") << "the duration into the box";
    press("Panel12");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().front();
    EXPECT_EQ(listFileBytes(r.s), noon);
    // A Monday event goes before it: the file is in week order.
    enterEvent(r, morningEntry);
    press("Panel12");
    EXPECT_EQ(listFileBytes(r.s), morning + noon);
    auto* list = r.find<QListWidget>("TRlistbox");
    ASSERT_EQ(list->count(), 2);
    r.s.advance(100); // the recorder's ticks: the clock and the count-down
    EXPECT_FALSE(r.find<QLabel>("Panel6")->text().isEmpty());
    testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-editor");

    // One that starts inside the noon feed is refused, the noon feed's line selected.
    enterEvent(r, eventOf("3-Tuesday", "14", "00", "15", "02", "0-Timed (T)", "00:30", "NEWS3",
                          "Late", "O"));
    press("Panel12");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"There is a conflicting Event !!!"});
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(listFileBytes(r.s), morning + noon);

    // A double-click on the noon line loads it into the controls.
    dialogs.shown.clear();
    testsupport::clickLine(list, 1, true);
    EXPECT_EQ(r.recorder().entryFromControls().cart, "NEWS1");
    const auto shown = r.recorder().entryFromControls();
    EXPECT_EQ(recording::TRentryToLine(shown) + "\r\n", noon);

    // "Change" changes nothing; the RECORDER screen shows no day "Delete" and no "Copy and
    // Paste".
    dialogs.shown.clear();
    dialogs.answers = {true};
    press("changepnl");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"This function is not yet completed"});
    EXPECT_EQ(listFileBytes(r.s), morning + noon);
    for (const char* hidden : {"deletedaypnl", "copypastepnl"})
        EXPECT_FALSE(testsupport::reachable(r.find(hidden))) << hidden;

    // "Delete" of the Monday line, after its question.
    dialogs.shown.clear();
    testsupport::clickLine(list, 0);
    dialogs.answers = {true};
    press("Panel18");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Are you certain that you want to delete this event?"});
    EXPECT_EQ(listFileBytes(r.s), noon);
    // The right button on "Delete": the whole list, after its question.
    dialogs.shown.clear();
    dialogs.answers = {true};
    press("Panel18", Qt::RightButton);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Would you like to delete the ENTIRE list?"});
    EXPECT_EQ(listFileBytes(r.s), "");
    EXPECT_EQ(list->count(), 0);
}

// The count-down counts to the next event of today, and clears once nothing is due: deleting
// the whole list leaves "00:00:00.0", not the time it last showed.
TEST_F(RecorderWindowTest, TheCountDownClearsWhenTheListIsDeleted) {
    RecorderOnStation r(tuesdayAt(13));
    ASSERT_TRUE(r.s.program->timedRecordList->add(
        eventOf("3-Tuesday", "13", "07", "00", "0", "0-Timed (T)", "00:30", "NEWS1", "Feed", "O")));
    ASSERT_TRUE(r.openFromMenu());
    // 13:00:23: the event is 6 minutes 37 seconds away.
    while (r.s.tenthsNow() < (13 * 3600 + 23) * 10)
        r.s.advance(100);
    auto* countdown = r.find<QLabel>("Panel7");
    EXPECT_EQ(countdown->text().toStdString(), "00:06:37.0");
    testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-countdown");

    auto* remove = r.find("Panel18");
    ASSERT_EQ(testsupport::widgetHitAt(remove), remove) << "Delete lies under another control";
    r.s.dialogs.answers = {true};
    testsupport::click(remove, Qt::RightButton);
    ASSERT_EQ(r.s.dialogs.texts(),
              std::vector<std::string>{"Would you like to delete the ENTIRE list?"});
    ASSERT_EQ(r.find<QListWidget>("TRlistbox")->count(), 0);
    r.s.advance(100);
    EXPECT_EQ(countdown->text().toStdString(), "00:00:00.0");
    testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-countdown-list-deleted");
}

// "Find Next" selects the first event of today at or after now and scrolls it to the top; with
// none left today it says so.
TEST_F(RecorderWindowTest, FindNextSelectsTheNextEventOfToday) {
    RecorderOnStation r(tuesdayAt(13));
    auto& list = *r.s.program->timedRecordList;
    for (const auto& e :
         {eventOf("3-Tuesday", "10", "00", "00", "0", "0-Timed (T)", "00:30", "A1", "a", "O"),
          eventOf("3-Tuesday", "14", "00", "00", "0", "0-Timed (T)", "00:30", "A2", "b", "O"),
          eventOf("3-Tuesday", "16", "00", "00", "0", "0-Timed (T)", "00:30", "A3", "c", "O"),
          eventOf("4-Wednesday", "09", "00", "00", "0", "0-Timed (T)", "00:30", "A4", "d", "O")})
        ASSERT_TRUE(list.add(e));
    ASSERT_TRUE(r.openFromMenu());
    auto* lines = r.find<QListWidget>("TRlistbox");
    r.s.dialogs.shown.clear();
    testsupport::click(r.find("findnextpnl"));
    EXPECT_TRUE(r.s.dialogs.shown.empty());
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(list.selectedLine(), 2);
    EXPECT_EQ(lines->currentItem()->text().left(17).toStdString(), "3-Tuesday      14");

    while (r.s.clock.localTime().hour < 16 || r.s.clock.localTime().minute < 30)
        r.s.advance(60000);
    testsupport::click(r.find("findnextpnl"));
    EXPECT_EQ(r.s.dialogs.texts(),
              std::vector<std::string>{"There are no more timed record events in this day"});
}

// The screen is made before the sound search; once the search finds no interface unit
// (PC-only), the trigger list offers the two timed triggers, the source list the single source
// "0", and the switcher display and its caption are gone. An event added then carries source "0".
// With the unit the lists stay whole.
TEST_F(RecorderWindowTest, ThePcOnlyListsFollowTheSoundSearch) {
    const std::vector<std::string> all = {"0-Timed (T)", "1-Closure (C)", "2-(T) w audio",
                                          "3-(C) w audio"};
    for (const bool unit : {false, true}) {
        SCOPED_TRACE(unit ? "with the unit" : "PC-only");
        RecorderOnStation r(tuesdayAt(13, unit), false);
        EXPECT_EQ(entries(r.find<QListWidget>("ListBox6")), all) << "before the search";
        EXPECT_EQ(r.find<QListWidget>("ListBox5")->count(), 17);
        r.s.scanLibrary();
        ASSERT_EQ(r.s.program->modes->values().modePCOnly, !unit);
        ASSERT_TRUE(r.openFromMenu());
        auto* triggers = r.find<QListWidget>("ListBox6");
        auto* sources = r.find<QListWidget>("ListBox5");
        if (unit) {
            EXPECT_EQ(entries(triggers), all);
            EXPECT_EQ(sources->count(), 17);
            EXPECT_TRUE(r.find("getswitcherpnl")->isVisible());
            EXPECT_TRUE(r.find("recordswitcherlbl")->isVisible());
            continue;
        }
        EXPECT_EQ(entries(triggers), (std::vector<std::string>{"0-Timed (T)", "2-(T) w audio"}));
        EXPECT_EQ(entries(sources), std::vector<std::string>{"0"});
        EXPECT_FALSE(r.find("getswitcherpnl")->isVisible());
        EXPECT_FALSE(r.find("recordswitcherlbl")->isVisible());
        testsupport::saveWindowOnScreen(r.recorder(), kScreen, "recorder-pc-only");

        enterEvent(r, eventOf("3-Tuesday", "15", "30", "00", "0", "2-(T) w audio", "01:00", "FEED1",
                              "Afternoon", "O"));
        testsupport::click(r.find("Panel12"));
        EXPECT_EQ(listFileBytes(r.s),
                  "3-Tuesday      15:30:00   0       2-(T) w audio    01:00   FEED1     "
                  "Afternoon                   O              \r\n");
    }
}

// The test aids show only in the technician test mode: "Create Test Record Event for Now" sets
// the controls 10 seconds ahead, the 12-minute test schedule writes its 840 events.
TEST_F(RecorderWindowTest, TheTestAidsShowInTestModeOnly) {
    RecorderOnStation r(tuesdayAt(13, true));
    ASSERT_TRUE(r.showOnceTheUnitAnswers());
    r.leaveForAir();
    ASSERT_TRUE(r.openFromMenu());
    for (const char* aid : {"testnowpnl", "test5pnl", "test12pnl"})
        EXPECT_FALSE(r.find(aid)->isVisible()) << aid;
    r.leaveForAir();
    r.s.program->modes->SetupForTest(1);
    ASSERT_TRUE(r.openFromMenu());
    for (const char* aid : {"testnowpnl", "test5pnl", "test12pnl"})
        EXPECT_TRUE(r.find(aid)->isVisible()) << aid;

    while (r.s.clock.localTime().second != 55)
        r.s.advance(1000);
    const auto now = r.s.clock.localTime();
    testsupport::click(r.find("testnowpnl"));
    const auto e = r.recorder().entryFromControls();
    EXPECT_EQ(e.day, "3-Tuesday");
    const int due = now.hour * 3600 + now.minute * 60 + now.second + 10;
    EXPECT_EQ(std::stoi(e.hour) * 3600 + std::stoi(e.minute) * 60 + std::stoi(e.second), due);
    EXPECT_EQ(e.second, "05");
    EXPECT_EQ(e.source, "01");
    EXPECT_EQ(e.trigger, "2-(T) w audio");
    EXPECT_EQ(e.length, "00:15");
    EXPECT_EQ(e.cart, "TestR");
    EXPECT_EQ(e.title, "test title");
    EXPECT_EQ(e.type, "X");

    r.s.dialogs.shown.clear();
    r.s.dialogs.answers = {true};
    testsupport::click(r.find("test12pnl"));
    ASSERT_EQ(r.s.dialogs.shown.size(), 1u);
    EXPECT_NE(r.s.dialogs.shown[0].text.find("every twelve minutes through the week (840 events)"),
              std::string::npos);
    EXPECT_EQ(r.s.program->timedRecordList->lineCount(), 840);
    EXPECT_EQ(r.find<QListWidget>("TRlistbox")->count(), 840);
}

// A PC whose line out is cabled to its line in: in test mode the signal-generator image opens the
// main window's generator on the recorder screen; its tone, heard on the monitor input, moves the
// input meters (the take's stay down, nothing records), and the input read-out follows it. A
// click on the input caption switches the read-out between the peak in percent and the level; a
// click on the trigger indicator puts the held peak back to zero. Pictures at 1024 x 768 and
// 2560 x 1440 with the tone playing.
TEST_F(RecorderWindowTest, TheMetersFollowATestToneAndTheReadOutSwitchesAndResetsByClick) {
    struct Case {
        QSize screen;
        const char* picture;
    };
    for (const Case& c : {Case{{1024, 768}, "recorder-meters-1024x768"},
                          Case{{2560, 1440}, "recorder-meters-2560x1440"}}) {
        SCOPED_TRACE(c.screen.width());
        StationScenario::Options o = tuesdayAt(13);
        o.playDevices = {"Line Out"};
        o.recordDevices = {"Line In"};
        o.loopbacks = {{0, 0}};
        RecorderOnStation r(o, true, c.screen);
        r.s.program->modes->SetupForTest(1);
        ASSERT_TRUE(r.openFromMenu());
        auto* image = r.find("Image7");
        ASSERT_TRUE(testsupport::reachable(image));
        testsupport::hoverThrough(image);
        EXPECT_EQ(r.find<QLabel>("commentpnl")->text().toStdString(),
                  "click to open a Signal Generator window");
        testsupport::click(image);
        auto* generator = r.find("genpnl");
        ASSERT_TRUE(generator && generator->isVisible());
        EXPECT_EQ(generator->window(), &r.recorder());
        testsupport::click(r.find("gentonebtn"));
        ASSERT_TRUE(r.s.program->testSignals->playerRunning());

        std::array<QProgressBar*, 4> meters{};
        for (int k = 0; k < 4; ++k)
            meters[static_cast<std::size_t>(k)] =
                r.find<QProgressBar>(("MMLevel" + std::to_string(k + 1)).c_str());
        auto* readout = r.find<QLabel>("Label5");
        ASSERT_TRUE(advanceUntil(
            r.s,
            [&] {
                return meters[1]->value() > 1000 && meters[3]->value() > 1000 &&
                       readout->text() != "Input  Peak= 0%";
            },
            10000))
            << meters[1]->value() << " " << meters[3]->value() << " "
            << readout->text().toStdString();
        EXPECT_EQ(meters[0]->value(), 0);
        EXPECT_EQ(meters[2]->value(), 0);
        EXPECT_TRUE(readout->text().startsWith("Input  Peak= ")) << readout->text().toStdString();
        EXPECT_TRUE(readout->text().endsWith("%"));
        r.s.advance(200);
        testsupport::saveWindowOnScreen(r.recorder(), c.screen, c.picture);

        // Percent, then level, then percent again.
        testsupport::click(readout);
        r.s.advance(40);
        const QString level = readout->text();
        ASSERT_TRUE(level.startsWith("Input level= ")) << level.toStdString();
        EXPECT_EQ(level.mid(13).toInt(), r.s.program->timedRecorder->peakHold());
        EXPECT_GT(level.mid(13).toInt(), 0);
        testsupport::click(readout);
        r.s.advance(40);
        EXPECT_TRUE(readout->text().startsWith("Input  Peak= ")) << readout->text().toStdString();

        // The tone off: the meters fall, the held peak stays until the indicator is clicked.
        testsupport::click(r.find("genoffbtn"));
        ASSERT_TRUE(advanceUntil(
            r.s, [&] { return meters[1]->value() == 0 && meters[3]->value() == 0; }, 10000));
        ASSERT_GT(r.s.program->timedRecorder->peakHold(), 0);
        testsupport::click(r.find("triggerpnl"));
        r.s.advance(40);
        EXPECT_EQ(r.s.program->timedRecorder->peakHold(), 0);
        EXPECT_EQ(readout->text().toStdString(), "Input  Peak= 0%");
    }
}

// `ScaleRecForm`: the window covers the whole screen less a pixel of height over a black
// background; the centre panel is the 800 x 600 design at the main window's scale, 2 pixels
// from the top and centred. The clock shows the time of day. Pictures at 1024 x 768 and
// 1920 x 1080 with the editor filled.
TEST_F(RecorderWindowTest, TheScreenCoversTheWholeScreenWithTheCentrePanelCentred) {
    struct Case {
        QSize screen;
        const char* picture;
    };
    for (const Case& c : {Case{{1024, 768}, "recorder-1024x768"},
                          Case{{1920, 1080}, "recorder-1920x1080"}, Case{{2560, 1440}, nullptr}}) {
        SCOPED_TRACE(c.screen.width());
        RecorderOnStation r(tuesdayAt(13), true, c.screen);
        ASSERT_TRUE(r.openFromMenu());
        const double scale = r.window->screenScale();
        EXPECT_EQ(r.recorder().size(), QSize(c.screen.width(), c.screen.height() - 1));
        auto* background = r.find("backgroundpnl");
        EXPECT_EQ(background->geometry(), QRect(QPoint(0, 0), c.screen));
        EXPECT_EQ(background->palette().color(QPalette::Window), QColor(Qt::black));
        auto* centre = r.find("centerpnl");
        EXPECT_EQ(centre->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_NEAR(centre->width(), 800 * scale, 1);
        EXPECT_NEAR(centre->height(), 600 * scale, 1);
        EXPECT_EQ(centre->y(), 2);
        EXPECT_LE(std::abs(centre->x() - (c.screen.width() - centre->width()) / 2), 1);
        // Nothing of the design reaches outside the centre panel.
        for (const char* control : {"TRlistbox", "commentpnl", "Panel6", "fcImageBtn3"})
            EXPECT_TRUE(centre->rect().contains(r.find(control)->geometry())) << control;

        r.s.advance(1000);
        EXPECT_EQ(r.find<QLabel>("Panel6")->text().toStdString(),
                  common::pcLongTime(r.s.clock.localTime()));
        if (!c.picture)
            continue;
        ASSERT_TRUE(r.s.program->timedRecordList->add(eventOf("3-Tuesday", "14", "00", "00", "0",
                                                              "0-Timed (T)", "00:30", "NEWS1",
                                                              "Noon feed", "O")));
        enterEvent(r, eventOf("3-Tuesday", "15", "30", "00", "0", "2-(T) w audio", "01:00", "FEED1",
                              "Afternoon", "O"));
        testsupport::click(r.find("Panel12"));
        ASSERT_EQ(r.find<QListWidget>("TRlistbox")->count(), 2);
        r.s.advance(1000);
        testsupport::saveWindowOnScreen(r.recorder(), c.screen, c.picture);
    }
}

// The phone editor: a take recorded from a signal, marked with the mouse on the main view (the
// left button sets the start, the right one the end, a drag moves the end mark) and nudged with
// ">>|" and "|<<", saved with " Save as": the saved cart holds exactly the marked frames, byte
// for byte. The views follow "Zoom", "Real" and "Full", "Bars" and "Wave"; the controls say what
// they do in the main window's hint line. The panel fills the Phoners view, scaled.
TEST_F(RecorderWindowTest, ThePhoneEditorSavesExactlyThePartMarkedWithTheMouseAndTheNudges) {
    const QSize screen(1024, 768);
    RecorderOnStation r({}, true, screen);
    // A signal whose frames differ from one another.
    platform::audio::setNullInputSignal(
        *r.s.audioSystem, [](float* stereo, int frames, std::int64_t first) {
            for (int i = 0; i < frames; ++i) {
                const double t = static_cast<double>(first + i) / 44100.0;
                stereo[2 * i] = static_cast<float>(0.6 * std::sin(2 * 3.14159265 * 330 * t));
                stereo[2 * i + 1] = static_cast<float>(0.4 * std::sin(2 * 3.14159265 * 97 * t));
            }
        });
    testsupport::showAtScreenSize(*r.window);
    testsupport::click(findNamed(*r.window, "d5pnlbtn"));
    auto* panel = r.windows->phonePanel();
    auto* host = findNamed(*r.window, "editorparentpnl");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), host->size());
    EXPECT_NEAR(panel->scale(), host->height() / 470.0, 0.001);
    auto& phone = *r.s.program->phoneRecorder;
    const auto press = [&](const char* name, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* control = findNamed(*panel, name);
        EXPECT_EQ(testsupport::widgetHitAt(control), control) << name;
        testsupport::click(control, button);
    };

    press("btnrecord");
    ASSERT_TRUE(phone.recording());
    r.s.advance(6000);
    press("btnstop");
    ASSERT_TRUE(phone.editor().isLoaded());
    const auto& view = phone.editor();
    const common::Frames total = view.totalFrames();
    ASSERT_GE(total, 6 * 44100 - 100);
    // The drawn waveform: both views filled, the overview's columns not silent.
    auto* main = findNamed<common::WaveScope>(*panel, "Oscope1");
    auto* overview = findNamed<common::WaveScope>(*panel, "Oscope3");
    EXPECT_EQ(static_cast<int>(main->values().size()), main->width());
    EXPECT_GT(*std::max_element(overview->values().begin(), overview->values().end()), 10000);
    EXPECT_TRUE(findNamed(*panel, "Oscope2")->isVisible()) << "a stereo take: both channels";

    // The start mark at a fifth of the view, the end mark at four fifths.
    const int w = main->width();
    const int h = main->height();
    testsupport::clickAt(main, QPoint(w / 5, h / 2));
    testsupport::clickAt(main, QPoint(4 * w / 5, h / 2), Qt::RightButton);
    const common::Frames start = view.columnToSample(w / 5);
    EXPECT_EQ(view.selStart(), start);
    EXPECT_EQ(view.selEnd(), view.columnToSample(4 * w / 5));
    // The end mark dragged back to three fifths.
    testsupport::dragThrough(main, QPoint(4 * w / 5, h / 2), QPoint(3 * w / 5, h / 2));
    const common::Frames end = view.columnToSample(3 * w / 5);
    EXPECT_EQ(view.selEnd(), end);
    // ">>|" moves the start 1000 frames on, "|<<" the end 1000 frames back, twice.
    press("BitBtn3");
    press("BitBtn4");
    press("BitBtn4");
    EXPECT_EQ(view.selStart(), start + 1000);
    EXPECT_EQ(view.selEnd(), end - 2000);
    EXPECT_EQ(main->selection().first, view.sampleToColumn(start + 1000));
    EXPECT_TRUE(phone.playing()) << "a nudge auditions the moved mark";
    press("stopbtn");
    EXPECT_FALSE(phone.playing());

    // The views: the selection alone, a frame a column, the whole take again.
    press("ZoomInBtn");
    EXPECT_LT(view.zoom(), view.zoomMax());
    EXPECT_LE(view.viewStart(), view.selStart());
    press("RealViewBtn");
    EXPECT_EQ(view.zoom(), 1);
    press("FullViewBtn");
    EXPECT_EQ(view.zoom(), view.zoomMax());
    EXPECT_EQ(view.viewStart(), 0);
    press("SpeedButton2");
    EXPECT_EQ(main->style(), common::WaveScope::Style::Bars);
    testsupport::saveWindowOnScreen(*r.window, screen, "phone-editor-marked");
    press("SpeedButton1");
    EXPECT_EQ(main->style(), common::WaveScope::Style::Lines);
    for (const auto& [control, hint] :
         {std::pair{"BitBtn1", "click to move the start edit point to the left in the file"},
          std::pair{"RealViewBtn", "click to view the audio file at maximum resolution"},
          std::pair{"SpeedButton2", "click to display the waveform as Bars"}}) {
        testsupport::hoverThrough(findNamed(*panel, control));
        EXPECT_EQ(r.s.program->mainScreen->hints().hintText(), hint) << control;
    }

    // " Save as" with the boxes typed in: exactly the marked frames.
    testsupport::typeInto(findNamed<QLineEdit>(*panel, "cartedit"), "CALL7");
    testsupport::typeInto(findNamed<QLineEdit>(*panel, "textedit"), "Caller");
    r.s.dialogs.shown.clear();
    press("fcImageBtn9");
    EXPECT_EQ(r.s.dialogs.texts(),
              std::vector<std::string>{"The file was saved with cart number:  CALL7\n\r"});
    const auto frames = [](const std::filesystem::path& file, common::Frames first,
                           common::Frames count) {
        common::PcmFrameReader reader;
        EXPECT_TRUE(reader.open(file)) << file;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 4);
        EXPECT_EQ(reader.read(first, count, bytes.data()), count) << file;
        return std::make_pair(reader.totalFrames(), bytes);
    };
    const common::Frames marked = end - 2000 - (start + 1000);
    // The library names the file fully as it learns the cart from it.
    std::filesystem::path savedFile;
    for (const auto& e : std::filesystem::directory_iterator(r.s.libraryFolder()))
        if (e.path().filename().string().rfind("CALL7+Caller+", 0) == 0)
            savedFile = e.path();
    ASSERT_FALSE(savedFile.empty());
    const auto saved = frames(savedFile, 0, marked);
    const auto take = frames(phone.takeFile(), start + 1000, marked);
    EXPECT_EQ(saved.first, marked) << "the saved cart holds the marked part and nothing more";
    EXPECT_TRUE(saved.second == take.second) << "frame for frame";
}

} // namespace recorderwindowtest
