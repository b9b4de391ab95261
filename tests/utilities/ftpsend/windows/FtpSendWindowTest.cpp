#include "utilities/ftpsend/windows/FtpSendWindow.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextFitWalk.h"
#include "tests/support/WindowInput.h"
#include "tests/utilities/ftpsend/FakeFtpUpload.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace kestrane::ftpsend;
namespace fs = std::filesystem;

namespace {

// The sender's window over the sender on 11 December 2026, its FTP client a fake.
class FtpSendWindowTest : public ::testing::Test {
protected:
    // On the test platform's screen, or on one of `screen`'s size.
    explicit FtpSendWindowTest(QSize screen = {})
        : app_(screen), clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 16, 5)),
          sender({clock, clock, dialogs, upload, log}, common::SupportAccount{}, temp.dataRoot()),
          window(sender) {
        testsupport::TempDataRoot::writeFile(
            temp.dataRoot() / "KestraneSetup" / FtpSender::kNameFile, "Jo Ann KXYZ\r\n");
        sender.attachView(window);
        sender.open();
        window.show();
    }

    template <class W> W* control(const char* name) {
        auto* w = window.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::string text(const char* label) { return control<QLabel>(label)->text().toStdString(); }

    testsupport::OwnApplication app_;
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    testsupport::FakeFtpUpload upload;
    std::ostringstream log;
    FtpSender sender;
    FtpSendWindow window;
};

TEST_F(FtpSendWindowTest, ShowsTheKeptNameTheLampAndAnUploadUnderWayAndIsSavedAsAScreen) {
    EXPECT_EQ(window.windowTitle().toStdString(), "  Ombrix FTP transmitter");
    EXPECT_EQ(control<QLineEdit>("nameeditbox")->text().toStdString(), "Jo Ann KXYZ");
    EXPECT_EQ(text("existslbl"), "--------------------");
    EXPECT_EQ(text("Label1"), "VELMORA OMBRIX FTP SUPPORT");
    EXPECT_NE(control<QPlainTextEdit>("Memo1")->toPlainText().indexOf("SendToVelmoraZip.exe"), -1);

    clock.advance(FtpSender::kLampMs);
    EXPECT_EQ(text("existslbl"), "SendToVelmoraZip.exe does NOT exist");
    EXPECT_NE(control<QFrame>("ledpnl")->styleSheet().indexOf("#FF0000"), -1);

    testsupport::TempDataRoot::writeFile(
        temp.dataRoot() / "KestraneBackUps" / FtpSender::kArchiveName, "archive");
    clock.advance(FtpSender::kLampMs);
    EXPECT_EQ(text("existslbl"), "SendToVelmoraZip.exe exists");
    EXPECT_NE(control<QFrame>("ledpnl")->styleSheet().indexOf("#00FFFF"), -1);

    testsupport::click(control<QPushButton>("Button2"));
    ASSERT_EQ(upload.requests.size(), 1u);
    EXPECT_EQ(upload.requests[0].remoteName, "12-11-2026_Jo_Ann_KXYZ.exe");
    upload.listener->transferStarted(1024 * 1024);
    clock.advance(2000);
    upload.listener->transferProgress(512 * 1024);
    EXPECT_EQ(text("statusbarlbl"), "Upload speed 256.00 KB/s");
    auto* bar = control<QProgressBar>("ProgressBar1");
    EXPECT_EQ(bar->maximum(), 1024 * 1024);
    EXPECT_EQ(bar->value(), 512 * 1024);

    EXPECT_TRUE(testsupport::saveScreen(window, "ombrix-ftp"));

    testsupport::click(control<QPushButton>("Button1"));
    EXPECT_EQ(upload.aborts, 1);
}

TEST_F(FtpSendWindowTest, SendWithABlankNameAsksForOneAndClosingKeepsTheTypedName) {
    clock.advance(FtpSender::kLampMs);
    testsupport::typeInto(control<QLineEdit>("nameeditbox"), "  ");
    testsupport::click(control<QPushButton>("Button2"));
    EXPECT_TRUE(dialogs.sawText("Please enter a name in the Name box !"));
    EXPECT_TRUE(upload.requests.empty());

    testsupport::typeInto(control<QLineEdit>("nameeditbox"), "Sam WXYZ");
    window.close();
    EXPECT_EQ(platform::readFile(sender.nameFile()).value_or(""), "Sam WXYZ\r\n");
}

// With no window manager the window has no frame to close it with: Escape, typed as the operator
// types it, closes it, and the name typed is kept for the next start.
TEST_F(FtpSendWindowTest, EscapeClosesTheWindowAndKeepsTheTypedName) {
    testsupport::typeInto(control<QLineEdit>("nameeditbox"), "Sam WXYZ");
    testsupport::keyThrough(control<QLineEdit>("nameeditbox"), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(platform::readFile(sender.nameFile()).value_or(""), "Sam WXYZ\r\n");
}

} // namespace

// Drawn for a 1024 x 768 screen, the window grows with a larger one as the main program's does
// and opens in the middle of the screen; its heading is a bold face a third larger than the
// text (its letters as tall as the face's size, not a few pixels).
class FtpSendOnScreen : public FtpSendWindowTest, public ::testing::WithParamInterface<QSize> {
protected:
    FtpSendOnScreen() : FtpSendWindowTest(GetParam()) {}
};

TEST_P(FtpSendOnScreen, GrowsWithTheScreenOpensInItsMiddleAndShowsItsHeadingLarger) {
    const bool large = GetParam().width() == 2560;
    window.centreOnScreen();
    const QSize size = large ? QSize(825, 881) : QSize(440, 470);
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(window.pos(), QPoint((GetParam().width() - size.width()) / 2,
                                   (GetParam().height() - size.height()) / 2));
    auto* heading = control<QLabel>("Label1");
    const int text = control<QLabel>("Label2")->font().pixelSize();
    EXPECT_EQ(text, large ? 23 : 12);
    EXPECT_EQ(heading->font().pixelSize(), large ? 30 : 16);
    EXPECT_TRUE(heading->font().bold());
    // The letters drawn are as tall as a capital of that face, whole within the label.
    const QImage drawn = heading->grab().toImage();
    int top = drawn.height(), bottom = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(bottom - top + 1, heading->font().pixelSize() * 6 / 10)
        << "the heading's letters are " << bottom - top + 1 << " px high";
    testsupport::saveProgramScreen(GetParam(), "ombrix-ftp-" + testsupport::sizeName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, FtpSendOnScreen,
                         ::testing::Values(QSize(1024, 768), QSize(2560, 1440)),
                         [](const auto& info) { return testsupport::sizeName(info.param); });

// The sender's texts fit where they are drawn at the stations' screen sizes: the window as it
// opens, with the archive found, and with an upload under way.
class FtpSendTextFit : public FtpSendWindowTest, public ::testing::WithParamInterface<QSize> {
protected:
    FtpSendTextFit() : FtpSendWindowTest(GetParam()) {}
    void check(const char* screen) {
        testsupport::checkShownWindows(GetParam(), "ombrix-ftp", screen, report);
    }
    testsupport::MisfitReport report;
};

TEST_P(FtpSendTextFit, EveryTextOfTheSenderFits) {
    check("opened");
    clock.advance(FtpSender::kLampMs);
    check("no archive");
    testsupport::TempDataRoot::writeFile(
        temp.dataRoot() / "KestraneBackUps" / FtpSender::kArchiveName, "archive");
    clock.advance(FtpSender::kLampMs);
    testsupport::click(control<QPushButton>("Button2"));
    ASSERT_EQ(upload.requests.size(), 1u);
    upload.listener->transferStarted(1024 * 1024);
    clock.advance(2000);
    check("sending");
    EXPECT_EQ(report.text(), "");
}

INSTANTIATE_TEST_SUITE_P(StationScreens, FtpSendTextFit,
                         ::testing::ValuesIn(testsupport::kStationScreens),
                         [](const auto& info) { return testsupport::sizeName(info.param); });
