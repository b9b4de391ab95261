#include "main/shell/windows/ProgramWindows.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Screens.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

// The main window and the program on the simulated clock, on a station PC whose operator has
// answered the start-up questions, with a few carts in the library folder.
class ProgramWindowsTest : public ::testing::Test {
protected:
    ProgramWindowsTest()
        : machine(temp.path(), platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)) {
        const fs::path setup = temp.dataRoot() / "KestraneSetup";
        testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
        testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
        testsupport::ToneSpec tone;
        tone.seconds = 0.5;
        tone.channels = 1;
        tone.sampleRate = 8000;
        for (const char* name : {"0101+Morning+Band A+X+Y+Z+01_02_2024+12_31_2030+A+00_00_5+.wav",
                                 "0102+Noon+Band B+X+Y+Z+01_02_2024+12_31_2030+A+00_00_5+.wav",
                                 "0103+Night+Band C+X+Y+Z+01_02_2024+12_31_2030+A+00_00_5+.wav"})
            testsupport::writeToneWav(temp.dataRoot() / "Library" / name, tone);

        program = std::make_unique<StationProgram>(machine.services());
        program->creation().attachView(mainWindow);
    }

    // Creates the main window's state and the program, then the windows created with it.
    void createMainWindow() {
        ASSERT_EQ(program->start(), MainWindowCreation::Outcome::Created);
        windows = std::make_unique<ProgramWindows>(mainWindow, *program);
    }

    // One application per test, made before any window (the main window test does the same).
    testsupport::OwnApplication app_;
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc machine;
    platform::SimulatedClock& clock = machine.clock;
    platform::ScriptedDialogs& dialogs = machine.dialogs;
    MainWindow mainWindow;
    std::unique_ptr<StationProgram> program;
    // Declared after the program: the windows go first.
    std::unique_ptr<ProgramWindows> windows;
};

// Records what the load screen shows while a scan runs: the scan does not return to the event
// loop, so the screen is read each time its bar grows (that reaches the window at once).
class LoadScreenWatch final : public QObject {
public:
    explicit LoadScreenWatch(QWidget& window) : window_(window) {
        window.installEventFilter(this);
        window.findChild<QWidget*>("imgLoadScreenInd")->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show)
            appeared = true;
        else if (watched != &window_ && event->type() == QEvent::Resize &&
                 static_cast<QResizeEvent*>(event)->size().width() > 0)
            shown.emplace_back(window_.findChild<QLabel*>("lblLoading")->text().toStdString(),
                               window_.findChild<QLabel*>("lblCartNumber")->text().toStdString());
        return false;
    }
    bool appeared = false;
    std::vector<std::pair<std::string, std::string>> shown; // stage, counter

private:
    QWidget& window_;
};

TEST_F(ProgramWindowsTest, TheLoadScreenShowsTheFirstScanAsItRuns) {
    createMainWindow();
    kestrane::library::LoadScreenWindow* screen = windows->loadScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "TfrmLoadScreen");
    EXPECT_FALSE(screen->isVisible()) << "created hidden";

    LoadScreenWatch watch(*screen);
    // Power-up, then the first main-clock tick scans the library.
    for (int waited = 0; waited < 60000 && !program->scan->dirLoadedFlag; waited += 100)
        clock.advance(100);
    ASSERT_TRUE(program->scan->dirLoadedFlag) << "the first scan did not run";
    for (int waited = 0; waited < 60000 && program->scan->directoryLoadRunning(); waited += 100)
        clock.advance(100);

    EXPECT_TRUE(watch.appeared) << "the scan never showed the load screen";
    // The bar grows with each file loaded, the stage and the counter beside it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Loading Directory", "1"}, {"Loading Directory", "2"}, {"Loading Directory", "3"}};
    EXPECT_EQ(watch.shown, files);
    EXPECT_FALSE(screen->isVisible()) << "the load screen goes when the scan ends";
    EXPECT_TRUE(testsupport::saveScreen(*screen, "TfrmLoadScreen"));
}

TEST_F(ProgramWindowsTest, TheEngineWindowIsCreatedWithTheMainWindowAndShowsTheEngine) {
    createMainWindow();
    kestrane::playback::BriselWindow* engineWindow = windows->engineWindow();
    ASSERT_NE(engineWindow, nullptr);
    EXPECT_EQ(engineWindow->objectName(), "frmBriselPC");
    EXPECT_FALSE(engineWindow->isVisible()) << "created hidden";
    EXPECT_TRUE(engineWindow->isWindow()) << "a window of its own, not a panel of the main one";

    // The engine's read-out reaches the window through its view.
    engineWindow->show();
    auto* mute = engineWindow->findChild<QCheckBox*>("chkMasterMute");
    ASSERT_NE(mute, nullptr);
    program->audioEngine->setMasterMute(true);
    EXPECT_TRUE(mute->isChecked());
    program->audioEngine->showDeck(2);
    EXPECT_NE(engineWindow->findChild<QPushButton*>("fcDisplay3")->styleSheet().indexOf("red"), -1);
    clock.advance(200);
    EXPECT_EQ(engineWindow->findChild<QLabel*>("Label2")->text(), "-----");
    EXPECT_TRUE(testsupport::saveScreen(*engineWindow, "TfrmBriselPC"));

    // Once the windows are gone the engine shows nothing and runs on.
    windows.reset();
    program->audioEngine->setMasterMute(false);
    clock.advance(200);
}

} // namespace
