// Ombrix-FTP's window over the program as it is built (the real FTP client), against a server
// that takes the archive's data and then never answers: not the store, not QUIT. The operator's
// Abort, and the system's request to end, must not wait for it.

#include "utilities/ftpsend/FtpSendProgram.h"
#include "utilities/ftpsend/windows/FtpSendWindow.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "platform/TerminationSignal.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <sstream>
#include <string>

using namespace kestrane::ftpsend;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class StalledServerTest : public ::testing::Test {
protected:
    StalledServerTest() : clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 9, 15)) {
        fs::create_directories(root() / "web" / "downloads");
        testsupport::TempDataRoot::writeFile(startFolder() / "Ombrix" / "KestraneBackUps" /
                                                 FtpSender::kArchiveName,
                                             std::string(200 * 1024, 'z'));
        testsupport::TempDataRoot::writeFile(
            startFolder() / "Ombrix" / "KestraneSetup" / FtpSender::kNameFile, "Jo Ann KXYZ\r\n");
    }

    fs::path root() const { return temp.path() / "ftproot"; }
    fs::path startFolder() const { return temp.path() / "station"; }

    // Ombrix-FTP as its main() builds it, its window shown, the archive lamp lit.
    void openProgram(int port) {
        const fs::path account = temp.path() / "support.ini";
        testsupport::TempDataRoot::writeFile(
            account, "[SupportFtp]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(port) +
                         "\r\nUser=station\r\nPassword=Pw-9\r\n");
        program = std::make_unique<FtpSendProgram>(
            FtpSendProgram::Services{clock, clock, dialogs, log, startFolder(), account});
        window = std::make_unique<FtpSendWindow>(program->sender());
        program->sender().attachView(*window);
        program->sender().open();
        window->show();
        clock.advance(FtpSender::kLampMs);
    }

    // Runs the event loop until `done` or the deadline; how long it took.
    template <class Done>
    std::optional<Clock::duration> pumpUntil(Done done, Clock::duration limit = 60s) {
        const auto start = Clock::now();
        while (!done()) {
            if (Clock::now() - start > limit)
                return std::nullopt;
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return Clock::now() - start;
    }

    void clickButton(const char* name) {
        testsupport::click(testsupport::findNamed(*window, name));
    }

    // Send clicked; true once the server has the data and has gone quiet.
    bool sendUntilTheServerStalls(testsupport::FtpServer& server) {
        clickButton("Button2");
        return server.waitFor("MUTE web/downloads/12-11-2026_Jo_Ann_KXYZ.exe").has_value() &&
               pumpUntil([&] { return program->sender().busy(); }, 10s).has_value();
    }

    std::string status() const {
        return testsupport::findNamed<QLabel>(*window, "statusbarlbl")->text().toStdString();
    }

    testsupport::OwnApplication app_;
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    std::ostringstream log;
    std::unique_ptr<FtpSendProgram> program;
    std::unique_ptr<FtpSendWindow> window;
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The bound the tests hold the ends to: the client waits a second for QUIT's answer at most,
// and a loaded machine gets room; a wait for the server would take a minute or more.
constexpr auto kPrompt = 10s;

TEST_F(StalledServerTest, AbortEndsTheUploadTheServerNeverConfirms) {
    START_SERVER(server, root(), "station", "Pw-9", "elradfmw", 0, /*muteAfterStore=*/true);
    openProgram(server.port());

    ASSERT_TRUE(sendUntilTheServerStalls(server)) << status();
    // The server keeps quiet: the upload waits for its reply.
    ASSERT_FALSE(pumpUntil([&] { return !program->sender().busy(); }, 1s)) << status();
    clickButton("Button1");
    const auto took = pumpUntil([&] { return !program->sender().busy(); });
    ASSERT_TRUE(took) << status();
    RecordProperty("abort_seconds", std::to_string(seconds(*took)));
    EXPECT_LT(*took, kPrompt) << seconds(*took) << " s";
    EXPECT_EQ(status(), "Disconnected. The file was not sent (aborted).");
    EXPECT_FALSE(dialogs.sawText("Transfer complete"));
}

// The system's request to end (SIGTERM) closes the window as main() has it do, and the program
// goes, while the upload still waits for the server.
TEST_F(StalledServerTest, ARequestToEndClosesTheProgramWhileTheServerKeepsQuiet) {
    START_SERVER(server, root(), "station", "Pw-9", "elradfmw", 0, /*muteAfterStore=*/true);
    platform::TerminationSignal termination;
    ASSERT_TRUE(termination.installed());
    openProgram(server.port());
    termination.listen([this] { window->close(); });

    ASSERT_TRUE(sendUntilTheServerStalls(server)) << status();
    const auto start = Clock::now();
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(pumpUntil([&] { return !window->isVisible(); }, 30s));
    // main() returns from the event loop and the program goes: its FTP client with it.
    window.reset();
    program.reset();
    const auto took = Clock::now() - start;
    RecordProperty("end_seconds", std::to_string(seconds(took)));
    EXPECT_LT(took, kPrompt) << seconds(took) << " s";
    // Closed the ordinary way: the name is kept.
    EXPECT_EQ(platform::readFile(startFolder() / "Ombrix" / "KestraneSetup" / FtpSender::kNameFile)
                  .value_or(""),
              "Jo Ann KXYZ\r\n");
}

} // namespace
