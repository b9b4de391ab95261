// The FTP window, the "Upload Status" panel and the backup tiles of the setup screen in the
// built program, offscreen, against a real FTP server (pyftpdlib on 127.0.0.1); the windows are
// saved as screenshots under build/screens/.
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/ProgramWindows.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ProgramWithWindows.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

// Each test drives the whole program through simulated clicks and typing, then checks the widgets
// and, for transfers, the files on disk. Two kinds of time are in play: the program runs on a
// simulated clock that a test moves by hand, while FTP traffic takes real time and reaches the
// widgets only when deliverUntil runs the event loop. Widgets are looked up by object name, and
// message boxes are read from the recorded dialogs. The server's folder lies inside the temporary
// root, so each FTP test starts its server on it before it connects or uploads.
class FtpWindowsTest : public ::testing::Test, protected testsupport::ProgramWithWindows {
protected:
    FtpWindowsTest()
        : ProgramWithWindows(platform::SimulatedClock::localDateTime(2026, 12, 14, 9, 59, 30)) {
        // Creates the parents too: "web" receives the support upload, and "shows" is the folder
        // line the browsing test selects.
        fs::create_directories(temp.path() / "ftproot" / "web" / "uploads" / "shows");
    }

    // A missing name, or one whose widget is not a T, records a failure but does not stop the
    // test. The result is then null, and callers use it at once, so the name must exist.
    template <typename T = QWidget> T* control(QWidget& in, const char* name) {
        T* w = in.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Lets the event loop deliver the FTP reports until `done` or a generous deadline.
    template <typename Done> bool deliverUntil(Done done) {
        // Measured on the real clock, since the server answers in real time however far the
        // simulated clock has moved.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Handles what is pending for at most 20 ms, then the condition is tested again;
            // without this call no report would reach the widgets.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    fs::path ftpRoot() const { return temp.path() / "ftproot"; }
    bool saw(const std::string& text) const {
        for (const auto& d : dialogs.shown)
            if (d.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(FtpWindowsTest, TheClocksSecondFigureOpensTheFtpWindowWhichBrowsesARealServer) {
    // The test types only the address, so this login must match the one the window already holds.
    START_SERVER(server, ftpRoot(), "dar84", "rasp6083");
    testsupport::TempDataRoot::writeFile(ftpRoot() / "web" / "uploads" / "promo.mp3", "mp3");
    mainWindow.show();
    auto* ftp = windows->ftpWindow();
    ASSERT_NE(ftp, nullptr);
    EXPECT_FALSE(ftp->isVisible());
    testsupport::click(control(mainWindow, "LEDDigitClock2"));
    ASSERT_TRUE(ftp->isVisible());
    EXPECT_EQ(ftp->windowTitle(), "Velmora FTP client");
    auto* host = control<QLineEdit>(*ftp, "FtpServerEdit");
    EXPECT_EQ(host->text(), "FTPHOST"); // no FtpHost.ini yet
    EXPECT_EQ(control<QLineEdit>(*ftp, "PasswordEdit")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(control<QPushButton>(*ftp, "UploadButton")->isEnabled());

    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    testsupport::typeInto(host, QString::fromStdString(address));
    testsupport::click(control<QPushButton>(*ftp, "ConnectButton"));
    auto* listing = control<QListWidget>(*ftp, "DirectoryListBox");
    // Two lines are expected, promo.mp3 and the folder "shows"; the checks below read a filled
    // list.
    ASSERT_TRUE(deliverUntil([&] { return listing->count() >= 2; }));
    EXPECT_EQ(control<QPushButton>(*ftp, "ConnectButton")->text(), "Disconnect");
    EXPECT_TRUE(control<QPushButton>(*ftp, "UploadButton")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(*ftp, "CurrentDirEdit")->text(), "/web/uploads");
    // Connecting stored the typed address, port included, in the file that was absent when the
    // window opened.
    EXPECT_EQ(kestrane::links::readFtpHost(temp.systemDrive() / "Velmora" / "FtpHost.ini"),
              address);
    // A folder line turns the download button into "Change dir".
    for (int i = 0; i < listing->count(); ++i)
        if (listing->item(i)->text().endsWith(" shows"))
            testsupport::clickLine(listing, i);
    EXPECT_EQ(control<QPushButton>(*ftp, "DownloadButton")->text(), "Change dir");
    auto* debug = control<QListWidget>(*ftp, "DebugListBox");
    EXPECT_FALSE(debug->findItems("PASS ****", Qt::MatchExactly).isEmpty());
    // Searches for the password as part of a line, so it would also be found inside a longer
    // message.
    EXPECT_TRUE(debug->findItems("rasp6083", Qt::MatchContains).isEmpty());
    EXPECT_TRUE(testsupport::saveScreen(*ftp, "TFTPform FTP window"));

    testsupport::click(control<QPushButton>(*ftp, "ConnectButton"));
    ASSERT_TRUE(
        deliverUntil([&] { return !windows->ftpWindow()->isHidden() && listing->count() == 0; }));
    EXPECT_EQ(control<QPushButton>(*ftp, "ConnectButton")->text(), "Connect");
}

TEST_F(FtpWindowsTest, TheSupportUploadShowsItsStatusPanelUntilTheTransferIsComplete) {
    START_SERVER(server, ftpRoot(), "velmora", "rasp6083");
    ASSERT_TRUE(platform::atomicWriteOwnerOnly(
        temp.systemDrive() / "Velmora" / "support.ini",
        "[SupportFtp]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(server.port()) +
            "\r\nUser=velmora\r\n"));
    const fs::path archive = temp.dataRoot() / "KestraneBackUps" / "SendToVelmoraZip.exe";
    // The size is what the test compares on the server: 40000 bytes sent, 40000 expected.
    testsupport::TempDataRoot::writeFile(archive, std::string(40000, 'z'));
    mainWindow.show();
    auto* panel = windows->uploadStatus();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());

    // The panel must show as soon as this returns, before the event loop has run; the end of the
    // transfer is awaited separately.
    EXPECT_TRUE(program->supportFtp->UploadToFTPUploadDir(archive, "test.exe"));
    EXPECT_FALSE(panel->isHidden());
    auto* status = control<QLabel>(*panel, "statusbarlbl");
    ASSERT_TRUE(deliverUntil([&] { return status->text() == "Transfer complete."; }));
    // The file lands in "web" under the name passed to the call, not the archive's own. A missing
    // file counts as size 0 and fails the comparison.
    EXPECT_EQ(platform::readFile(ftpRoot() / "web" / "test.exe").value_or("").size(), 40000u);
    EXPECT_TRUE(testsupport::saveScreen(mainWindow, "uploadstatuspnl upload status"));

    testsupport::click(control(*panel, "Image133")); // the close picture
    EXPECT_TRUE(panel->isHidden());
    // The shutdown finds the client connected and closes it.
    EXPECT_TRUE(program->supportFtpSession->connected());
}

TEST_F(FtpWindowsTest, TheSetupTilesReachTheBackupsAndTheSender) {
    struct Case {
        const char* tile;
        // Only part of a dialog's text, so the third case can stop at "at ".
        const char* shows;
    };
    const Case cases[] = {
        {"Label388", "Would you like to create a backup of your Setup and Schedule files ?"},
        {"Label389", "SendToVelmoraZip.exe"},
        {"Label557", "Ombrix-FTP can not be found at "},
    };
    // Once the start-up has ended: the main window at its screen's size, the help panel of a new
    // station closed, and the main menu's SETUP, whose screen holds the tiles.
    for (int i = 0; i < 600 && !program->soundCards->soundSetupDone(); ++i)
        clock.advance(100);
    // The loop above gives up after 600 steps of 100, so an unfinished set-up fails here instead
    // of hanging.
    ASSERT_TRUE(program->soundCards->soundSetupDone());
    testsupport::showAtScreenSize(mainWindow);
    if (control(mainWindow, "pnlHelp")->isVisible())
        testsupport::click(control(mainWindow, "lblHelp"));
    testsupport::chooseFromMainMenu(mainWindow, "setuppnlbtn");
    ASSERT_TRUE(control(mainWindow, "pnlOptions")->isVisible());
    for (const Case& c : cases) {
        // Forgets the previous tile's dialogs, so that each text must come from the click that
        // follows.
        dialogs.shown.clear();
        testsupport::click(control(mainWindow, c.tile));
        EXPECT_TRUE(saw(c.shows)) << c.tile;
    }
}

} // namespace
