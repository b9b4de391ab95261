// The recorder screen over the station scenario: the RECORDER button shows it, its threshold
// panel and "Setup" work on the station's recorder set-up, its record buttons on the timed
// recorder, its switcher picker on the interface unit; it never closes. The picture of the screen
// goes to build/screens/.

#include "common/WaveFormat.h"
#include "main/recording/windows/PhoneRecorderPanel.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/audio/Recorder.h"
#include "tests/support/MainWindowOnStation.h"
#include "tests/support/StationScenario.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kestrane;
using testsupport::findNamed;
using testsupport::StationScenario;

namespace {

const QSize kScreen(1280, 1024);

StationScenario::Options withUnit() {
    StationScenario::Options o;
    o.unit = true;
    return o;
}

class RecorderOnStation {
public:
    explicit RecorderOnStation(StationScenario::Options options = {}) : s(options) {
        s.scanLibrary();
        window = testsupport::laidOutMainWindow(kScreen);
        windows = std::make_unique<shell::ProgramWindows>(*window, *s.program);
    }
    ~RecorderOnStation() {
        windows.reset();
        window.reset();
    }
    recording::RecorderWindow& recorder() { return *windows->recorder(); }
    template <typename T = QWidget> T* find(const char* name) {
        return findNamed<T>(recorder(), name);
    }
    void press(const char* name) { find<QPushButton>(name)->click(); }
    // The main clock runs until the interface unit answers; then the screen shows.
    bool showOnceTheUnitAnswers() {
        s.program->clockTimers->startMainClock();
        const bool answered = advanceUntil(
            s, [&] { return s.link->corvexRS232Connected(); }, 15000);
        recorder().show();
        return answered;
    }

    StationScenario s;
    std::unique_ptr<shell::MainWindow> window;
    std::unique_ptr<shell::ProgramWindows> windows;
};

class RecorderWindowTest : public ::testing::Test {
protected:
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
};

// The window built with fakes of its ways out, for what depends on how it is made.
struct FakeScreens final : recording::RecorderScreens {
    void showMainScreen(const std::string& screen) override { shown.push_back(screen); }
    void showLibrary() override { shown.push_back("Library"); }
    bool inTestMode() const override { return false; }
    void saveScreenPicture() override { ++pictures; }
    std::vector<std::string> shown;
    int pictures = 0;
};
struct FakeSwitcher final : recording::RecordSwitcher {
    void forceRecordSwitcher(int source) override { sent.push_back(source); }
    void SetRecordSwitcher(int source) override { sent.push_back(source); }
    int lastRecordSource() const override { return sent.empty() ? 0 : sent.back(); }
    std::vector<int> sent;
};

std::vector<std::string> entries(const QComboBox* box) {
    std::vector<std::string> out;
    for (int k = 0; k < box->count(); ++k)
        out.push_back(box->itemText(k).toStdString());
    return out;
}

} // namespace

TEST_F(RecorderWindowTest, TheRecorderButtonShowsTheScreenWithItsListInAFixedPitchFont) {
    RecorderOnStation r;
    EXPECT_FALSE(r.recorder().isVisible());
    testsupport::click(findNamed(*r.window, "pnlRecorderSelect"));
    ASSERT_TRUE(r.recorder().isVisible());
    EXPECT_EQ(r.recorder().windowTitle(), " Ombrix Segmented Recorder");
    auto* heading = r.find<QLabel>("TRheadinglbl");
    EXPECT_EQ(heading->text().toStdString(), recording::headingLine());
    EXPECT_TRUE(QFontInfo(heading->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(r.find<QListWidget>("ListBox1")->font()).fixedPitch());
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
        library->hide();
        testsupport::click(findNamed(*r.window, "pnlRecorderSelect"));
        ASSERT_TRUE(r.recorder().isVisible()) << c.button;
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
    testsupport::click(findNamed(*r.window, "pnlRecorderSelect"));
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
        box->setText(refused);
        r.press("Button13");
        EXPECT_TRUE(r.s.dialogs.sawText("Please enter a NUMBER between 50-1000")) << refused;
        EXPECT_EQ(box->text(), offered) << refused;
        EXPECT_FALSE(panel->isHidden()) << refused;
        EXPECT_FALSE(std::filesystem::exists(file)) << refused;
    }
    box->setText("300");
    r.press("Button13");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(platform::readFirstLine(file).value_or(""), "300");
    EXPECT_EQ(r.s.program->timedRecorder->settings.audioThreshold, 300);
}

TEST_F(RecorderWindowTest, SetupWithACompressedFormatChangesNeitherTheRegistryNorTheFormat) {
    RecorderOnStation r;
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
    r.find<QLineEdit>("cartnobox")->setText("NEW1");
    r.find<QLineEdit>("titlebox")->setText("New take");
    r.find<QLineEdit>("typebox")->setText("S");
    r.press("fcImageBtn1");
    ASSERT_TRUE(r.s.program->timedRecorder->manualRecording());
    r.press("fcImageBtn2");
    EXPECT_FALSE(r.s.program->timedRecorder->manualRecording());
}

// The recorder's 20 ms tick shows its lamp and input level only when they change; a change is
// still shown on the next tick.
TEST_F(RecorderWindowTest, TheRecordingLampFollowsTheTakeOnTheNextTicks) {
    RecorderOnStation r;
    auto* lamp = r.find<QLabel>("Rled");
    auto* level = r.find<QLabel>("Label5");
    r.s.advance(100);
    EXPECT_EQ(lamp->styleSheet(), "background: #363A5C");
    EXPECT_EQ(level->text(), "Input  Peak= 0%");
    r.find<QLineEdit>("cartnobox")->setText("NEW1");
    r.find<QLineEdit>("titlebox")->setText("New take");
    r.find<QLineEdit>("typebox")->setText("S");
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

TEST_F(RecorderWindowTest, PcOnlyOffersTimedTriggersAndOneSource) {
    StationScenario s;
    struct Case {
        bool pcOnly;
        std::vector<std::string> triggers;
        std::size_t sources;
        std::string firstSource;
        bool switcherShown;
    };
    for (const Case& c : {Case{false,
                               {"0-Timed (T)", "1-Closure (C)", "2-(T) w audio", "3-(C) w audio"},
                               17,
                               "00",
                               true},
                          Case{true, {"0-Timed (T)", "2-(T) w audio"}, 1, "0", false}}) {
        FakeScreens screens;
        FakeSwitcher switcher;
        recording::RecorderWindowSettings settings;
        settings.pcOnly = c.pcOnly;
        recording::RecorderWindow w({*s.program->timedRecorder, *s.program->timedRecordList,
                                     *s.program->recorderSetup, *s.program->encodingChain, switcher,
                                     screens},
                                    settings);
        EXPECT_EQ(entries(findNamed<QComboBox>(w, "ComboBox5")), c.triggers) << c.pcOnly;
        auto* sources = findNamed<QComboBox>(w, "ComboBox4");
        EXPECT_EQ(static_cast<std::size_t>(sources->count()), c.sources) << c.pcOnly;
        EXPECT_EQ(sources->itemText(0).toStdString(), c.firstSource) << c.pcOnly;
        EXPECT_EQ(!findNamed(w, "getswitcherpnl")->isHidden(), c.switcherShown) << c.pcOnly;
        EXPECT_EQ(!findNamed(w, "recordswitcherlbl")->isHidden(), c.switcherShown) << c.pcOnly;
    }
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
        recording::RecorderWindow w({*s.program->timedRecorder, *s.program->timedRecordList,
                                     *s.program->recorderSetup, *s.program->encodingChain, switcher,
                                     screens},
                                    {});
        testsupport::typeKey(&w, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(screens.pictures, c.pictures) << c.modifiers.toInt();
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
        emit list->itemDoubleClicked(list->item(5));
        EXPECT_TRUE(picker->isHidden());
    }
    r.press("getswitcherpnl");
    emit list->itemDoubleClicked(list->item(6));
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
            emit list->itemDoubleClicked(list->item(c.picked));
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
    testsupport::click(findNamed(*r.window, "pnlKN4SchedSelect"));
    testsupport::saveWindowOnScreen(*r.window, kScreen, "voice-track-panel");

    findNamed<QPushButton>(*panel, "Panel180")->click();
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
        box->setText("02.5");
        emit box->textEdited(box->text());
        EXPECT_EQ(options.*c.option, "02.5") << c.box;
    }
    testsupport::saveWindowOnScreen(*r.window, kScreen, "record-options-page");

    testsupport::click(findNamed(*setup, "pnlRecordingOptions"));
    EXPECT_TRUE(page->isHidden());
    EXPECT_FALSE(folder->isHidden());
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

    findNamed<QPushButton>(*panel, "btnrecord")->click();
    ASSERT_TRUE(phone.recording());
    r.s.advance(3000);
    findNamed<QPushButton>(*panel, "btnstop")->click();
    EXPECT_FALSE(phone.recording());
    ASSERT_TRUE(phone.editor().isLoaded());
    EXPECT_EQ(findNamed<QLabel>(*panel, "filelbl")->text(), "Loaded: TempPhoner.wav");
    EXPECT_FALSE(findNamed<QLabel>(*panel, "selectionlbl")->text().isEmpty());
    // The take's overview fills the wave display, the whole take selected.
    auto* wave = findNamed<recording::PhoneWaveDisplay>(*panel, "wavepnl");
    EXPECT_NEAR(static_cast<int>(wave->peaks().size()), wave->width(), 2);
    EXPECT_EQ(wave->selectionColumns().first, 0);
    EXPECT_NEAR(wave->selectionColumns().second, wave->width(), 2);
    testsupport::saveWindowOnScreen(*r.window, kScreen, "phone-panel");

    const auto before = std::distance(std::filesystem::directory_iterator(r.s.libraryFolder()),
                                      std::filesystem::directory_iterator());
    r.s.dialogs.shown.clear();
    findNamed<QLineEdit>(*panel, "textedit")->setText("Caller");
    findNamed<QPushButton>(*panel, "fcImageBtn9")->click();
    ASSERT_EQ(r.s.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.s.dialogs.shown[0].text.rfind("ERROR: please enter a cart number below", 0), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.s.libraryFolder()),
                            std::filesystem::directory_iterator()),
              before);

    r.s.dialogs.shown.clear();
    findNamed<QPushButton>(*panel, "btnpause")->click();
    EXPECT_TRUE(r.s.dialogs.sawText("Pause is not active in this mode"));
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
             findNamed<QPushButton>(*on.windows->phonePanel(), "fcImageBtn1")->click();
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
    for (const Case& c : {Case{"ListBox1", {8, 180, 784, 380}}, Case{"cartnobox", {8, 72, 110, 24}},
                          Case{"getswitcherpnl", {240, 128, 50, 24}}}) {
        const QRect at = r.find(c.control)->geometry();
        EXPECT_NEAR(at.x(), c.design.x() * scale, 1) << c.control;
        EXPECT_NEAR(at.y(), c.design.y() * scale, 1) << c.control;
        EXPECT_NEAR(at.width(), c.design.width() * scale, 1) << c.control;
    }
    r.s.dialogs.answers = {true};
    testsupport::click(findNamed(*r.window, "pnlRecorderSelect"));
    r.press("fcImageBtn3");
    auto* panel = r.find("thresholdpnl");
    ASSERT_FALSE(panel->isHidden());
    EXPECT_NEAR(panel->geometry().center().x(), r.recorder().rect().center().x(), 1);
    EXPECT_NEAR(panel->geometry().center().y(), r.recorder().rect().center().y(), 1);
}

// The mouse over a control puts its hint in the hint panel and after the main window's caption
// prefix in the window caption; the input caption's hint quotes the trigger level.
TEST_F(RecorderWindowTest, TheMouseOverAControlShowsItsHint) {
    RecorderOnStation r;
    r.s.program->timedRecorder->settings.audioThreshold = 350;
    const QString prefix =
        QString::fromStdString(r.s.program->mainScreen->modeTitle) + QString(18, ' ') + "Help: ";
    struct Case {
        const char* control;
        const char* hint;
    };
    for (const Case& c :
         {Case{"fcImageBtn1", "click to START recording"},
          Case{"getswitcherpnl", "Displays the record source, Click to open a window to select a "
                                 "new record channel"},
          Case{"Label5",
               "Audio trigger level Setup is = 350 .  Click to change from Percent to Level."}}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(r.find(c.control), &enter);
        EXPECT_EQ(r.find<QLabel>("commentpnl")->text().toStdString(), c.hint) << c.control;
        EXPECT_EQ(r.recorder().windowTitle(), prefix + c.hint) << c.control;
    }

    // In test mode the input caption's hint names the file the level is kept in, and the menu
    // caption's hint says what it opens.
    r.s.program->modes->SetupForTest(1);
    for (const Case& c :
         {Case{"Label5", "audio trigger level= 350 .  [Saved in KestraneSetup\\Trigger value.txt]"},
          Case{"Label1", "click to open Menu to other screens"}}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(r.find(c.control), &enter);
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
        testsupport::click(findNamed(*r.window, "pnlRecorderSelect"));
        ASSERT_TRUE(r.recorder().isVisible()) << c.name;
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
