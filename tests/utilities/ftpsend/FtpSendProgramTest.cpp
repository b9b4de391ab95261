// The sender program, built as Ombrix-FTP builds it, uploading to a real FTP server
// (pyftpdlib on 127.0.0.1) through libcurl.

#include "utilities/ftpsend/FtpSendProgram.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/FtpServer.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TempDataRoot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ftpsendprogramtest {

using namespace kestrane::ftpsend;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Keeps the whole history of status texts, not just the last, so a test can prove that a text was
// not shown at any moment of an upload.
class RecordingView final : public NoFtpSenderView {
public:
    void showStatus(const std::string& t) override { statuses.push_back(t); }
    std::string status() const { return statuses.empty() ? "" : statuses.back(); }
    // The last status alone decides: the exact success text, or one that begins with
    // "Disconnected." whatever reason follows it, since rfind from position 0 is a test for a
    // prefix. Before the first status the text is empty and this is false, so a wait on it cannot
    // end too early.
    bool finished() const {
        const std::string s = status();
        return s == "Transfer complete." || s.rfind("Disconnected.", 0) == 0;
    }
    std::vector<std::string> statuses;
};

// Ombrix-FTP on 11 December 2026, started from a folder beside its data folder, with its
// support account in a test settings file that names the local server.
class FtpSendProgramTest : public ::testing::Test {
protected:
    // The simulated date is what puts "12-11-2026_" at the front of the names expected on the
    // server. The data folder is made beside the start folder's other contents, so the sender
    // works there and not in the default data root.
    FtpSendProgramTest() : clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 9, 15)) {
        fs::create_directories(root() / "web" / "downloads");
        fs::create_directories(startFolder() / "Ombrix" / "KestraneBackUps");
    }

    fs::path root() const { return temp.path() / "ftproot"; }
    fs::path startFolder() const { return temp.path() / "station"; }
    fs::path archive() const {
        return startFolder() / "Ombrix" / "KestraneBackUps" / "SendToVelmoraZip.exe";
    }
    fs::path downloads() const { return root() / "web" / "downloads"; }

    // An archive of `size` bytes that are not all alike.
    std::string writeArchive(std::size_t size) {
        std::string bytes(size, '\0');
        // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte
        // 256 is (256 * 131 + 1) & 0xFF = 1. A block lost, doubled or swapped on the way therefore
        // shows in the comparison.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
        testsupport::TempDataRoot::writeFile(archive(), bytes);
        return bytes;
    }

    // The settings file: the server's port, and the password only when given (else the
    // default stands).
    void writeAccount(int port, const std::string& password = "") {
        std::string text = "[SupportFtp]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(port) +
                           "\r\nUser=station\r\n";
        if (!password.empty())
            text += "Password=" + password + "\r\n";
        testsupport::TempDataRoot::writeFile(accountFile(), text);
    }
    fs::path accountFile() const { return temp.path() / "support.ini"; }

    // The program as Ombrix-FTP builds it, opened, its lamp lit once.
    FtpSender& openProgram() {
        // The tests write the archive and the settings file before they call this, so the sender
        // meets both at its start. The services are lent, not given: the fixture has to outlive
        // the program.
        program = std::make_unique<FtpSendProgram>(
            FtpSendProgram::Services{clock, clock, dialogs, log, startFolder(), accountFile()});
        // The view is attached before open() so that it also gets what opening shows. The archive
        // is looked for on a clock tick, and simulated time stands still until it is moved, hence
        // the advance before a test sends.
        program->sender().attachView(view);
        program->sender().open();
        clock.advance(FtpSender::kLampMs);
        return program->sender();
    }

    // Runs the event loop (the worker's reports arrive through it) until `done` or 60 s.
    template <class Done> bool pumpUntil(Done done) {
        // Real time is measured here because the simulated clock does not move by itself and could
        // not end a wait for a real server.
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Each turn runs a short event loop that a timer quits after 20 ms, then asks `done`
            // again. A plain sleep would block the thread and no report would be delivered. A
            // condition that already holds returns without a turn.
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    // Folders are left out and paths are relative to the server's root. The order of a directory
    // walk is not defined, so a comparison with a list of two or more files would need sorting
    // first.
    std::vector<std::string> filesOnServer() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root()))
            if (e.is_regular_file())
                out.push_back(fs::relative(e.path(), root()).string());
        return out;
    }

    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are members declared before it, not locals of the constructor.
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    std::ostringstream log;
    RecordingView view;
    // Declared last so that it is destroyed first, while the view, log, dialogs, clock and
    // application it works with still exist.
    std::unique_ptr<FtpSendProgram> program;
};

TEST_F(FtpSendProgramTest, ArchiveIsStoredByteForByteUnderItsDatedNameAndTheDefaultPassword) {
    START_SERVER(server, root(), "station", "rasp6083");
    // 307217 bytes: enough for many network blocks, and the odd 17 leaves a last block that is not
    // full.
    const std::string bytes = writeArchive(300 * 1024 + 17);
    writeAccount(server.port());

    testing::internal::CaptureStderr();
    FtpSender& sender = openProgram();
    sender.send("Jo Ann KXYZ");
    const bool finished = pumpUntil([&] { return view.finished(); });
    // The capture is ended before the ASSERT, because a failed ASSERT leaves the test at once and
    // would leave stderr captured for the tests after it.
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(finished) << view.status();

    EXPECT_EQ(view.status(), "Transfer complete.");
    EXPECT_TRUE(dialogs.sawText("Transfer complete"));
    // Comparing the full list also proves that no partial or second file was left anywhere under
    // the root.
    EXPECT_EQ(filesOnServer(),
              std::vector<std::string>{"web/downloads/12-11-2026_Jo_Ann_KXYZ.exe"});
    EXPECT_EQ(platform::readFile(downloads() / "12-11-2026_Jo_Ann_KXYZ.exe"), bytes);
    EXPECT_TRUE(server.waitFor("STORED web/downloads/12-11-2026_Jo_Ann_KXYZ.exe"));
    // The client closed its connection.
    EXPECT_TRUE(server.waitFor("DISCONNECT"));

    // The password stands only in the settings file.
    std::string everything = log.str() + stderrText;
    for (const auto& s : view.statuses)
        everything += s + "\n";
    for (const auto& t : dialogs.texts())
        everything += t + "\n";
    EXPECT_EQ(everything.find("rasp6083"), std::string::npos) << everything;
}

TEST_F(FtpSendProgramTest, NameWithSeparatorsAndALineBreakIsStoredAsOneSafeFile) {
    START_SERVER(server, root(), "station", "Pw-9");
    const std::string bytes = writeArchive(1000);
    writeAccount(server.port(), "Pw-9");

    FtpSender& sender = openProgram();
    // Traced: "/" and ":" become "-", the blanks become "_", and the carriage return and line feed
    // are dropped, so "101.5" and "DELE" join. Had the line break survived, the server could have
    // read "DELE web" as a command of its own.
    sender.send("K/XYZ: 101.5\r\nDELE web");
    ASSERT_TRUE(pumpUntil([&] { return view.finished(); })) << view.status();

    EXPECT_EQ(view.status(), "Transfer complete.");
    EXPECT_EQ(filesOnServer(),
              std::vector<std::string>{"web/downloads/12-11-2026_K-XYZ-_101.5DELE_web.exe"});
    EXPECT_EQ(platform::readFile(downloads() / "12-11-2026_K-XYZ-_101.5DELE_web.exe"), bytes);
}

TEST_F(FtpSendProgramTest, ReadOnlyFolderOnTheServerGivesNoTransferCompleteAndAClosedConnection) {
    // In pyftpdlib's permission letters "elr" allows changing folder, listing and reading; storing
    // needs "w", which is absent.
    START_SERVER(server, root(), "station", "Pw-9", "elr");
    writeArchive(1000);
    writeAccount(server.port(), "Pw-9");

    FtpSender& sender = openProgram();
    sender.send("Jo Ann KXYZ");
    ASSERT_TRUE(pumpUntil([&] { return view.finished(); })) << view.status();

    // Refused at the store itself (550), after a good login and change of folder.
    EXPECT_TRUE(server.waitFor("LOGIN station"));
    EXPECT_EQ(view.status().rfind("Disconnected. The file was not sent", 0), 0u) << view.status();
    EXPECT_NE(view.status().find("server reply 550"), std::string::npos) << view.status();
    // All statuses are searched, since a success shown for a moment would be hidden by the later
    // "Disconnected." text.
    for (const auto& s : view.statuses)
        EXPECT_EQ(s.find("Transfer complete"), std::string::npos) << s;
    EXPECT_FALSE(dialogs.sawText("Transfer complete"));
    EXPECT_TRUE(filesOnServer().empty());
    EXPECT_TRUE(server.waitFor("DISCONNECT"));
    EXPECT_NE(log.str().find("not sent"), std::string::npos) << log.str();
}

TEST_F(FtpSendProgramTest, WrongPasswordIsNotSentAndNeverShown) {
    START_SERVER(server, root(), "station", "right-one");
    writeArchive(1000);
    writeAccount(server.port(), "Wr0ng-Secret");

    testing::internal::CaptureStderr();
    FtpSender& sender = openProgram();
    sender.send("KXYZ");
    const bool finished = pumpUntil([&] { return view.finished(); });
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(finished) << view.status();

    EXPECT_TRUE(server.waitFor("LOGIN-FAILED station"));
    // Only the start of the text is fixed here; the reason after it is left open.
    EXPECT_EQ(view.status().rfind("Disconnected.", 0), 0u) << view.status();
    EXPECT_TRUE(filesOnServer().empty());
    std::string everything = log.str() + stderrText;
    for (const auto& s : view.statuses)
        everything += s + "\n";
    for (const auto& t : dialogs.texts())
        everything += t + "\n";
    EXPECT_EQ(everything.find("Wr0ng-Secret"), std::string::npos) << everything;
}

TEST_F(FtpSendProgramTest, SendDuringATransferAbortsItAndUploadsNothingMore) {
    // A server that takes 64 KB a second: 16 MB would take minutes.
    START_SERVER(server, root(), "station", "Pw-9", "elradfmw", 64 * 1024);
    // At 64 KB a second this needs 256 seconds, far beyond the 60 that pumpUntil waits, so the
    // upload cannot complete before the second Send.
    writeArchive(16 * 1024 * 1024);
    writeAccount(server.port(), "Pw-9");

    FtpSender& sender = openProgram();
    sender.send("KXYZ");
    // An upload that fails early also ends this wait, instead of using up the full minute; the
    // next line then tells the two cases apart.
    ASSERT_TRUE(pumpUntil([&] { return sender.busy() || view.finished(); })) << view.status();
    ASSERT_TRUE(sender.busy()) << view.status();

    sender.send("KXYZ");
    ASSERT_TRUE(pumpUntil([&] { return view.finished(); })) << view.status();
    EXPECT_EQ(view.status(), "Disconnected. The file was not sent (aborted).");
    EXPECT_FALSE(dialogs.sawText("Transfer complete"));
    // Cut short: the connection is gone and the server holds less than the archive.
    EXPECT_TRUE(server.waitFor("DISCONNECT"));
    std::error_code ec;
    const auto held = fs::file_size(downloads() / "12-11-2026_KXYZ.exe", ec);
    // When the file is missing, file_size sets the error and returns the largest value of its
    // type, which would fail the comparison. A missing file counts as 0 bytes held.
    EXPECT_LT(ec ? 0 : held, 16u * 1024 * 1024);
    // The second Send started no upload of its own: one login only.
    int logins = 0;
    // The blank after "LOGIN" matters: it keeps "LOGIN-FAILED" events out of the count.
    for (const auto& e : server.events())
        logins += e.rfind("LOGIN ", 0) == 0;
    EXPECT_EQ(logins, 1);
}

// The built program, started from a folder that holds its data, on a PC without a support
// account file, then told to end by the system.
TEST(OmbrixFtpProgram, WritesTheDefaultAccountOwnerOnlyAndKeepsTheNameWhenToldToEnd) {
    const fs::path built = testsupport::builtProgram("Ombrix-FTP");
    if (built.empty() || !fs::exists(built))
        GTEST_SKIP() << "Ombrix-FTP is not built";
    testsupport::TempDataRoot temp;
    // The name is written with a bare line feed, while the sender writes a carriage return and
    // line feed. The changed ending at the end of the test proves that the file was written again
    // at close and not merely left alone.
    const fs::path nameFile =
        temp.path() / "cwd" / "Ombrix" / "KestraneSetup" / "FTP CS Send Name.txt";
    testsupport::TempDataRoot::writeFile(nameFile, "Jo Ann KXYZ\n");
    const fs::path account = temp.systemDrive() / "Velmora" / "support.ini";

    testsupport::StartedProgram program(built, temp.path(), "ftp");
    ASSERT_TRUE(program.started());
    const auto until = std::chrono::steady_clock::now() + 60s;
    // The account file's appearance is the sign that the program has started up. The loop also
    // stops if the program ends by itself, so that the check below can print its output without
    // waiting out the minute.
    while (!fs::exists(account) && program.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(program.running()) << platform::readFile(temp.path() / "ftp.out").value_or("");
    // An exact comparison: any right for the group or for others fails it, as would an execute
    // bit.
    EXPECT_EQ(fs::status(account).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(platform::readFile(account).value_or("").find("Password=rasp6083\r\n"),
              std::string::npos);

    ::kill(program.pid(), SIGTERM);
    const auto status = program.waitExit(60s);
    const std::string output = platform::readFile(temp.path() / "ftp.out").value_or("");
    ASSERT_TRUE(status) << output;
    // WIFEXITED is false for a process that the signal killed, so this holds only if the program
    // caught SIGTERM and returned 0 itself.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
    // Closed the ordinary way: the name is kept again, as the station writes text.
    EXPECT_EQ(platform::readFile(nameFile).value_or(""), "Jo Ann KXYZ\r\n");
    EXPECT_NE(output.find("it was written with the default account"), std::string::npos) << output;
    EXPECT_EQ(output.find("rasp6083"), std::string::npos) << output;
}

} // namespace

} // namespace ftpsendprogramtest
