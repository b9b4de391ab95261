#include "utilities/autostart/windows/LauncherWindow.h"

#include "common/ScreenScale.h"
#include "common/windows/ScaledWindow.h"
#include "platform/FontLibrary.h"
#include "platform/SimulatedClock.h"
#include "platform/widgets/QtDialogs.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFitWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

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

// The launcher's window shown over the launcher at 6 in the morning, on the test platform's
// screen or on one of `screen`'s size.
struct ShownLauncher {
    explicit ShownLauncher(QSize screen = {})
        : app(screen), clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 6)),
          autostart({clock, dialogs, launcher, exit}, setupFolder(), temp.systemDrive()) {
        autostart.attachView(window);
        autostart.open();
        window.show();
    }
    fs::path setupFolder() {
        const fs::path folder = temp.systemDrive() / "Velmora/Ombrix/KestraneSetup";
        fs::create_directories(folder);
        return folder;
    }

    testsupport::OwnApplication app;
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    NoLauncher launcher;
    NoExit exit;
    LauncherWindow window;
    Autostart autostart;
};

TEST(LauncherWindow, ShowsTheProgramItStartsOnGreenAndIsSavedAsAScreen) {
    ShownLauncher l;
    LauncherWindow& window = l.window;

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

// Its text fits at the stations' screen sizes.
class LauncherTextFit : public ::testing::TestWithParam<QSize> {};

TEST_P(LauncherTextFit, TheLineFits) {
    ShownLauncher l(GetParam());
    testsupport::MisfitReport report;
    testsupport::checkShownWindows(GetParam(), "autostart", "starting", report);
    EXPECT_EQ(report.text(), "");
}

// Drawn for a 1024 x 768 screen, the window grows with a larger one as the main program's does
// and lies in the middle of the screen.
TEST_P(LauncherTextFit, GrowsWithTheScreenInItsMiddle) {
    ShownLauncher l(GetParam());
    l.window.centreOnScreen();
    const int permille = common::companionPermille(GetParam().width(), GetParam().height());
    const QSize size(common::scaledLength(LauncherWindow::kClientWidth, permille),
                     common::scaledLength(LauncherWindow::kClientHeight, permille));
    EXPECT_EQ(l.window.size(), size);
    EXPECT_EQ(l.window.pos(), QPoint((GetParam().width() - size.width()) / 2,
                                     (GetParam().height() - size.height()) / 2));
    EXPECT_EQ(l.window.findChild<QLabel*>("Label1")->geometry(), QRect(QPoint(0, 0), size));
}

INSTANTIATE_TEST_SUITE_P(StationScreens, LauncherTextFit,
                         ::testing::ValuesIn(testsupport::kStationScreens),
                         [](const auto& info) { return testsupport::sizeName(info.param); });

// A launcher that lies in none of its places shows its instructions in a box in the middle of the
// screen, at the screen's scale as the window would be, every line whole; its OK, clicked through
// the box's window, closes it, and the launcher ends without a window.
class LauncherInstructions : public ::testing::TestWithParam<QSize> {};

TEST_P(LauncherInstructions, OpenMidScreenWholeAndCloseByTheirOk) {
    const QSize screen = GetParam();
    testsupport::OwnApplication app(screen);
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 6));
    platform::QtDialogs dialogs(nullptr, true);
    NoLauncher launcher;
    class CountedExit final : public LauncherExit {
    public:
        void endLauncher() override { ++ends; }
        int ends = 0;
    } exit;
    LauncherWindow window;
    common::useScreenFont(); // as the program does
    const fs::path elsewhere = temp.systemDrive() / "Velmora/Ombrix/kestranesetup";
    fs::create_directories(elsewhere);
    Autostart autostart({clock, dialogs, launcher, exit}, elsewhere, temp.systemDrive());
    autostart.attachView(window);

    testsupport::MisfitReport report;
    QRect placed;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = testsupport::openBox();
        ASSERT_NE(box, nullptr);
        placed = box->geometry();
        testsupport::checkShownWindows(screen, "autostart", "instructions", report);
        testsupport::clickBoxButton(box, QMessageBox::Ok);
        closed = QApplication::activeModalWidget() == nullptr;
    });
    autostart.open();
    EXPECT_TRUE(closed) << "OK did not close the box";
    EXPECT_EQ(autostart.mode(), LaunchMode::None);
    EXPECT_EQ(exit.ends, 1);
    EXPECT_EQ(report.text(), "");
    // Within a few pixels: the box may settle its size once more after it shows.
    EXPECT_LE(std::abs(placed.center().x() - screen.width() / 2), 4) << placed.x();
    EXPECT_LE(std::abs(placed.center().y() - screen.height() / 2), 4) << placed.y();
    EXPECT_GT(placed.height(), 300) << "every line of the instructions shows";
    // Its width grows with its font, as its height does: no narrow column of short lines.
    EXPECT_GT(placed.width(), placed.height()) << placed.width() << "x" << placed.height();
}

INSTANTIATE_TEST_SUITE_P(Screens, LauncherInstructions,
                         ::testing::Values(QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)),
                         [](const auto& info) { return testsupport::sizeName(info.param); });

} // namespace
