// The about window as the start-up's splash in the built program, offscreen: shown over the
// main window while the start-up runs, its progress bar moving, gone when the opening screen
// closes; its way to the PC information window and its picture key; Escape as the way out on a
// PC without a window manager. The screens are saved under build/screens/.

#include "main/shell/windows/ProgramWindows.h"

#include "common/windows/PcInfoWindow.h"
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ProgramWithWindows.h"
#include "tests/support/Screens.h"
#include "tests/support/WindowInput.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

class AboutWindowTest : public ::testing::Test, protected testsupport::ProgramWithWindows {
protected:
    AboutWindowTest()
        : ProgramWithWindows(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)) {
        // As the program starts: the main window first, then the splash over it.
        testsupport::showAtScreenSize(mainWindow);
        windows->showSplash();
    }
    ~AboutWindowTest() override { mainWindow.hide(); }

    AboutWindow& about() { return *windows->about(); }
    void tick(int ms = 100) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // A key released in the about window, as the keyboard sends it there.
    void releaseInAbout(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(about().windowHandle(), &release);
    }
};

// From the program's start to the end of its start-up: the splash lies over the main window,
// centred on the screen, through power-up and the library scan (its bar moving while the
// load screen is away), the program will not close under it, and it goes when the sound
// set-up closes the opening screen.
TEST_F(AboutWindowTest, TheSplashShowsThroughTheStartUpAndGoesWhenTheOpeningScreenCloses) {
    ASSERT_TRUE(about().isVisible());
    EXPECT_EQ(about().parentWidget(), &mainWindow) << "kept above the main window";
    EXPECT_FALSE(about().windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        << "never above the program's own message boxes";
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(about().pos(), QPoint((screen.width() - about().width()) / 2,
                                    (screen.height() - about().height()) / 2));
    EXPECT_FALSE(program->closeQuery()) << "no close while the splash shows";
    EXPECT_TRUE(dialogs.shown.empty()) << "and no question";

    // Power-up and the first scan: the start-up messages reach the splash.
    for (int i = 0; i < 600 && !program->scan->dirLoadedFlag; ++i)
        tick();
    ASSERT_TRUE(program->scan->dirLoadedFlag);
    if (!program->soundCards->soundSetupDone()) {
        EXPECT_TRUE(about().isVisible()) << "the start-up is not over";
        EXPECT_FALSE(testsupport::findNamed<QLabel>(about(), "flashlbl")->text().isEmpty());
        const int before = about().progressWidth();
        tick(1000);
        if (!program->soundCards->soundSetupDone()) {
            EXPECT_GT(about().progressWidth(), before) << "the bar moves";
        }
    }
    EXPECT_TRUE(testsupport::saveDesktop({&mainWindow, &about()}, "TfrmAbout at start-up"));

    for (int i = 0; i < 600 && !program->soundCards->soundSetupDone(); ++i)
        tick();
    ASSERT_TRUE(program->soundCards->soundSetupDone());
    tick();
    EXPECT_FALSE(about().isVisible());
    EXPECT_TRUE(testsupport::findNamed(mainWindow, "openingpnl")->isHidden());
    EXPECT_TRUE(testsupport::reachable(testsupport::findNamed(mainWindow, "Label297")))
        << "the menu is the operator's again";
}

// During the start-up the operator clicks the processor-affinity label: the PC information
// window opens over the middle of the main window and the splash goes; Escape closes the
// window again and the main window is there.
TEST_F(AboutWindowTest, Label6LeadsToThePcInformationWindowWhichEscapeCloses) {
    auto* label6 = testsupport::findNamed<QLabel>(about(), "Label6");
    ASSERT_TRUE(testsupport::reachable(label6));
    testsupport::click(label6);
    common::PcInfoWindow* info = windows->pcInfo();
    ASSERT_TRUE(info->isVisible());
    EXPECT_FALSE(about().isVisible());
    EXPECT_EQ(info->parentWidget(), &mainWindow);
    EXPECT_LE(
        (info->frameGeometry().center() - mainWindow.frameGeometry().center()).manhattanLength(),
        2);
    testsupport::click(testsupport::findNamed(*info, "Button1"));
    EXPECT_GT(testsupport::findNamed<QListWidget>(*info, "ListBox1")->count(), 10);
    EXPECT_TRUE(testsupport::saveDesktop({&mainWindow, info}, "Tpcinfoform from TfrmAbout"));
    testsupport::keyThrough(testsupport::findNamed(*info, "ListBox1"), Qt::Key_Escape);
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
}

// Ctrl+F1 or Alt+F1 released in the splash saves a picture of the screen under the name
// chosen; Ctrl+Shift+F1 does not. Escape puts the splash away, should the start-up never end.
TEST_F(AboutWindowTest, ThePictureKeyAndEscapeInTheSplash) {
    const fs::path chosen = temp.path() / "splash.png";
    dialogs.saveFiles = {chosen.string(), (temp.path() / "second.jpg").string()};
    releaseInAbout(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.saveFiles.size(), 2u) << "Ctrl+Shift+F1 is no picture key";
    releaseInAbout(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(temp.path() / "splash.jpg"));
    releaseInAbout(Qt::Key_F1, Qt::AltModifier);
    EXPECT_TRUE(fs::exists(temp.path() / "second.jpg"));
    EXPECT_TRUE(about().isVisible());

    releaseInAbout(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(about().isVisible());
    EXPECT_FALSE(program->closeQuery()) << "the close asks its question again";
    EXPECT_TRUE(dialogs.sawText("Do you want to EXIT Kestrane-X?"));
}

} // namespace
