#include "editor/windows/HalvexWindow.h"

#include "editor/windows/MixPanel.h"
#include "editor/windows/WaveScope.h"
#include "platform/SimulatedClock.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

namespace fs = std::filesystem;
using testsupport::Halvex;

// A press and release of `button` at `at` on `control`, as Qt delivers them.
void clickAt(QWidget* control, Qt::MouseButton button, QPoint at) {
    const QPointF local(at);
    const QPointF global(control->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

TEST(HalvexWindow, OpensAStereoFileAndShowsItsSelection) {
    Halvex h;
    ASSERT_TRUE(h.program->started());
    testsupport::ToneSpec tone;
    tone.seconds = 4;
    tone.frequency = 3;
    tone.amplitude = 0.8;
    const fs::path file = h.root.path() / "audio" / "spot.wav";
    testsupport::writeToneWav(file, tone);
    h.program->editor().displaySelectedFile(file);
    ASSERT_TRUE(h.settled());
    EXPECT_TRUE(h.find<halvex::WaveScope>("Oscope2")->isVisible());
    EXPECT_TRUE(h.find<halvex::WaveScope>("Oscope4")->isVisible());
    EXPECT_TRUE(h.find<QPushButton>("playbtn")->isEnabled());
    EXPECT_EQ(h.find<QLabel>("StatusMode")->text(), "Stereo 16 bits");
    // Trimmed: a sine starts at zero, so the sound begins one frame in.
    EXPECT_EQ(h.find<QLabel>("Panel7")->text(), "0:03.999");
    EXPECT_EQ(h.find<QLineEdit>("e10")->text(), "00:03.9");
    EXPECT_EQ(h.find<QListWidget>("ListBox2")->item(0)->text(), "10 >>> -70");
    // A click in the main view sets the left marker where the operator clicked.
    auto* scope = h.find<halvex::WaveScope>("Oscope1");
    clickAt(scope, Qt::LeftButton, QPoint(scope->width() / 4, 10));
    clickAt(scope, Qt::RightButton, QPoint(scope->width() * 3 / 4, 10));
    h.clock.advance(200);
    QApplication::processEvents();
    EXPECT_GT(h.program->editor().view().selStart(), 0);
    EXPECT_LT(h.program->editor().view().selEnd(), h.program->editor().view().totalFrames());
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-edit"));
}

TEST(HalvexWindow, MonoHidesTheRightChannelScopes) {
    Halvex h;
    testsupport::ToneSpec tone;
    tone.channels = 1;
    const fs::path file = h.root.path() / "audio" / "mono.wav";
    testsupport::writeToneWav(file, tone);
    h.program->editor().displaySelectedFile(file);
    ASSERT_TRUE(h.settled());
    EXPECT_TRUE(h.find<halvex::WaveScope>("Oscope1")->isVisible());
    EXPECT_FALSE(h.find<halvex::WaveScope>("Oscope2")->isVisible());
    EXPECT_FALSE(h.find<halvex::WaveScope>("Oscope4")->isVisible());
    EXPECT_EQ(h.find<halvex::WaveScope>("Oscope1")->height(),
              h.find<QWidget>("MMPanel1")->height());
}

TEST(HalvexWindow, RecorderDownTakesTheInputAndHandsTheTakeToTheView) {
    Halvex h;
    testsupport::click(h.find<QPushButton>("SpeedButton2"));
    auto* countDown = h.find<QLineEdit>("rectimebox");
    EXPECT_TRUE(countDown->isVisible());
    countDown->setText("00:02");
    auto* silence = h.find<QLineEdit>("MaskEdit1");
    silence->setText("-55");
    testsupport::click(h.find<QPushButton>("btnrecord"));
    EXPECT_EQ(silence->text(), "55");
    EXPECT_TRUE(h.find<QWidget>("specropnl")->isVisible());
    *h.level = 0.9f;
    ASSERT_TRUE(h.runUntil([&] { return h.program->recorder().isRecording(); }));
    h.clock.advance(1000);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-recorder"));
    ASSERT_TRUE(h.runUntil([&] { return !h.program->recorder().isRecording(); }));
    ASSERT_TRUE(h.settled());
    EXPECT_TRUE(h.program->editor().isLoaded());
    EXPECT_EQ(h.program->editor().currentFile(),
              h.program->frame().paths().temp / "TempRecord.wav");
    EXPECT_EQ(h.find<QLabel>("peaklbl")->text(), "84%");
}

TEST(HalvexWindow, SetupPathMenusReachTheRecorderAndTheFrame) {
    Halvex h;
    auto* formats = h.window->findChild<QAction*>("SelectFormat1");
    ASSERT_NE(formats, nullptr);
    h.dialogs.picks = {0};
    formats->trigger();
    const std::string first = h.dialogs.offered.at(0);
    EXPECT_EQ(common::formatText(h.program->recorder().recordFormat()), first);
    EXPECT_EQ(h.find<QLabel>("mycommentpnl")->text().toStdString(), "Record format: " + first);

    const fs::path program = h.root.systemDrive() / "Velmora" / "Kestrane-Ombrix";
    h.dialogs.files = {program.string()};
    h.window->findChild<QAction*>("SetPathtoKestraneOmbrix1")->trigger();
    EXPECT_EQ(h.program->frame().paths().updateCommands,
              h.root.systemDrive() / "Velmora" / "Ombrix" / "UpdateCommands");
    h.window->findChild<QAction*>("ViewpathtoKestraneOmbrix1")->trigger();
    EXPECT_TRUE(h.dialogs.sawText(program.string()));
}

TEST(HalvexWindow, HandOversNotBuiltYetAreListed) {
    Halvex h;
    const auto& missing = h.program->notConnected();
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].rfind("ConvertToStandardWave:", 0), 0u);
    EXPECT_EQ(missing[1].rfind("LogConversionError:", 0), 0u);
    EXPECT_EQ(missing[2].rfind("MixPlayers:", 0), 0u);
}

TEST(HalvexWindow, FilenameDataSavesTheSelectionAsALibraryCart) {
    Halvex h;
    const fs::path library = h.root.path() / "library";
    testsupport::writeToneWav(library / "pick.wav", {});
    h.dialogs.files = {(library / "pick.wav").string()};
    h.window->findChild<QAction*>("SetAudioLibraryPath1")->trigger();
    const fs::path program = h.root.systemDrive() / "Velmora" / "Kestrane-Ombrix";
    h.dialogs.files = {program.string()};
    h.window->findChild<QAction*>("SetPathtoKestraneOmbrix1")->trigger();
    const fs::path commands = h.program->frame().paths().updateCommands;
    fs::create_directories(commands);
    fs::remove(library / "pick.wav");

    testsupport::ToneSpec tone;
    tone.seconds = 3;
    const fs::path file = h.root.path() / "audio" / "take.wav";
    testsupport::writeToneWav(file, tone);
    h.program->editor().displaySelectedFile(file);
    ASSERT_TRUE(h.settled());
    // The format label opens the chooser over the table; Layer-2 is picked.
    const auto& table = common::formatTable();
    const auto layer2 = common::mpegLayer2Format(44100, 192, 2);
    h.dialogs.picks = {
        static_cast<std::size_t>(std::find(table.begin(), table.end(), layer2) - table.begin())};
    h.window->findChild<QAction*>("SetACMsaveformat1")->trigger();
    EXPECT_EQ(h.find<QLabel>("extlbl")->text().toStdString(), common::formatText(layer2));

    const std::pair<const char*, const char*> typed[] = {
        {"e1", "1234"}, {"e2", "Song"}, {"e3", "Artist"}, {"e6", "M"},
        {"e11", "12"},  {"e4", "05.0"}, {"e5", "03.5"},
    };
    for (const auto& [name, text] : typed) {
        auto* box = h.find<QLineEdit>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setText(text);
        if (std::string(name) == "e6")
            emit box->textEdited(text);
    }
    EXPECT_TRUE(h.find<QLineEdit>("e11")->isEnabled()) << "type M takes categories";
    h.find<QLineEdit>("e10")->setText("00:03.0");
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-filename-data"));
    h.find<QPushButton>("fcImageBtn12")->click();
    ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().cartSave().busy(); }));
    const std::string name =
        "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+00_03_0+.mp2";
    EXPECT_TRUE(fs::exists(library / name)) << h.dialogs.texts().size();
    EXPECT_TRUE(fs::exists(commands / ("NEW-" + name)));
    EXPECT_EQ(h.program->editor().sourceName(), name);
}

TEST(HalvexWindow, MixPanelRecordsAndOpensTheMix) {
    Halvex h;
    testsupport::ToneSpec tone;
    tone.seconds = 1;
    const fs::path jingle = h.root.path() / "jingle.wav";
    testsupport::writeToneWav(jingle, tone);
    h.program->mix().setEventFile(0, jingle);
    h.window->findChild<QAction*>("Mix1")->trigger();
    auto* panel = h.window->findChild<halvex::MixPanel*>("mixpnl");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QPushButton*>("b1")->text(), "jingle.wav");
    panel->findChild<QLineEdit*>("Edit1")->setText("5");
    panel->findChild<QPushButton*>("btnrecord")->click();
    ASSERT_TRUE(h.program->mix().recording());
    for (int t = 0; t < 1500; t += 10)
        h.clock.advance(10);
    panel->findChild<QPushButton*>("b1")->click();
    QApplication::processEvents();
    EXPECT_EQ(panel->findChild<QLabel*>("label6")->text(), "0:03.500");
    EXPECT_TRUE(testsupport::saveScreen(*panel, "halvex-mix"));
    ASSERT_TRUE(h.runUntil(
        [&] { return !h.program->mix().recording() && !h.program->mix().creatingMix(); }));
    EXPECT_FALSE(panel->findChild<QWidget*>("createmixpnl")->isVisible());
    EXPECT_EQ(h.program->editor().currentFile(), h.program->mix().mixFile());
}

} // namespace
