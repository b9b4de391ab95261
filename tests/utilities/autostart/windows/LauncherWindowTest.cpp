#include "utilities/autostart/windows/LauncherWindow.h"

#include "platform/SimulatedClock.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kestrane::autostart;
namespace fs = std::filesystem;

namespace {

class NoLauncher final : public ProgramLauncher {
public:
    void startDetached(const fs::path&, const fs::path&) override { ++starts; }
    int starts = 0;
};

class NoExit final : public LauncherExit {
public:
    void endLauncher() override {}
};

TEST(LauncherWindow, ShowsTheProgramItStartsOnGreenAndIsSavedAsAScreen) {
    testsupport::OwnApplication app;
    testsupport::TempDataRoot temp;
    fs::create_directories(temp.systemDrive() / "Velmora/Ombrix/KestraneSetup");
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 6));
    platform::ScriptedDialogs dialogs;
    NoLauncher launcher;
    NoExit exit;

    LauncherWindow window;
    Autostart autostart({clock, dialogs, launcher, exit},
                        temp.systemDrive() / "Velmora/Ombrix/KestraneSetup", temp.systemDrive());
    autostart.attachView(window);
    autostart.open();
    window.show();

    EXPECT_EQ(window.windowTitle().toStdString(), "Autostart Velmora Automation  (8-31-2017)");
    auto* label = window.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Starting Kestrane-Ombrix");
    EXPECT_EQ(window.size(), QSize(LauncherWindow::kClientWidth, LauncherWindow::kClientHeight));
    // Green behind white text, as the station knows it from log-on.
    const QImage drawn = window.grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(3, 3)), QColor(0x00, 0x80, 0x00));

    EXPECT_TRUE(testsupport::saveScreen(window, "autostart"));
}

} // namespace
