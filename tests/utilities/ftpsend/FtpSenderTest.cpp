/*
 * Drives one sender in memory, with simulated time and a fake FTP client, so that each tick,
 * network event and answer happens when the test calls for it. The usual path is: write the
 * archive, open(), advance 100 ms so the lamp tick finds it, then send(), which leaves a request
 * in the fake. The test then plays the server through the fake's listener and reads the outcome
 * from the view, the dialogs and the log. That listener is null until a send is accepted and again
 * after finish(), so server events are valid only between the two.
 */
#include "utilities/ftpsend/FtpSender.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/TempDataRoot.h"
#include "tests/utilities/ftpsend/FakeFtpUpload.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ftpsendertest {

using namespace kestrane::ftpsend;
namespace fs = std::filesystem;

namespace {

class RecordingView final : public FtpSenderView {
public:
    void showName(const std::string& n) override { name = n; }
    void showArchive(bool p, const std::string& t) override {
        // Each call adds an entry, even with an unchanged value, so the length of the list tells
        // how often the sender touched the window.
        lamps.push_back(p);
        archiveText = t;
    }
    void showStatus(const std::string& t) override { statuses.push_back(t); }
    void showProgress(std::int64_t p, std::int64_t m) override {
        position = p;
        maximum = m;
    }
    std::string status() const { return statuses.empty() ? "" : statuses.back(); }

    std::string name;
    std::vector<bool> lamps;
    std::string archiveText;
    std::vector<std::string> statuses;
    // Starts at -1, so the 0 expected after an upload proves that the bar was reset and not simply
    // never set.
    std::int64_t position = -1;
    std::int64_t maximum = -1;
};

// The sender on 11 December 2026, with its data folder in a temporary system drive.
class FtpSenderTest : public ::testing::Test {
protected:
    // The sender is built from the other members, so it is declared after them and destroyed
    // before them. It is attached but not opened: tests first put files in place, or close it
    // without opening.
    FtpSenderTest()
        : clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 14, 30, 0)),
          sender({clock, clock, dialogs, upload, log}, account(), temp.dataRoot()) {
        fs::create_directories(temp.dataRoot());
        sender.attachView(view);
    }

    static common::SupportAccount account() {
        common::SupportAccount a;
        a.host = "support.example.net";
        // Not FTP's usual port 21, so a request that ignored the account's port would be noticed.
        a.port = 2121;
        a.user = "station";
        a.password = "S3cret-Word";
        return a;
    }

    // The content does not matter to the fake, which never opens the file; the size of an upload
    // is whatever the test passes to transferStarted.
    void writeArchive() {
        testsupport::TempDataRoot::writeFile(
            temp.dataRoot() / "KestraneBackUps" / "SendToVelmoraZip.exe", "archive");
    }

    // Everything the sender showed or wrote, for searches.
    std::string everything() const {
        std::string all = log.str();
        for (const auto& s : view.statuses)
            all += s + "\n";
        for (const auto& t : dialogs.texts())
            all += t + "\n";
        return all;
    }

    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    testsupport::FakeFtpUpload upload;
    std::ostringstream log;
    RecordingView view;
    FtpSender sender;
};

TEST_F(FtpSenderTest, DataFolderIsTheStartFoldersOmbrixElseTheDefaultRootMadeWhenMissing) {
    fs::create_directories(temp.path() / "beside" / "Ombrix");
    EXPECT_EQ(findDataFolder(temp.path() / "beside"), temp.path() / "beside" / "Ombrix");

    // Removing the whole drive means that the parents of the data root have to be made again too,
    // not just its last folder.
    fs::remove_all(temp.systemDrive());
    EXPECT_EQ(findDataFolder(temp.path() / "elsewhere"), temp.dataRoot());
    EXPECT_TRUE(fs::is_directory(temp.dataRoot()));
    EXPECT_EQ(findDataFolder(""), temp.dataRoot());
}

TEST_F(FtpSenderTest, LampShowsTheArchiveWithinATickOfItsComingAndGoing) {
    sender.open();
    // open() itself reports nothing; the first tick does, even when the archive is absent, which
    // is why the list then starts with false.
    EXPECT_TRUE(view.lamps.empty());
    clock.advance(100);
    ASSERT_EQ(view.lamps, std::vector<bool>{false});
    EXPECT_EQ(view.archiveText, "SendToVelmoraZip.exe does NOT exist");

    // Unchanged ticks leave the window alone.
    clock.advance(1000);
    EXPECT_EQ(view.lamps.size(), 1u);

    writeArchive();
    clock.advance(100);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(view.lamps, (std::vector<bool>{false, true}));
    EXPECT_EQ(view.archiveText, "SendToVelmoraZip.exe exists");

    fs::remove(sender.archivePath());
    clock.advance(100);
    EXPECT_EQ(view.lamps, (std::vector<bool>{false, true, false}));
}

TEST_F(FtpSenderTest, BlankNameOrMissingArchiveIsRefusedWithItsMessage) {
    sender.open();
    clock.advance(100);
    for (const char* blank : {"", "   "}) {
        // Emptied on each pass so that the comparison sees this pass's message alone.
        dialogs.shown.clear();
        sender.send(blank);
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{"Please enter a name in the Name box !"});
    }

    dialogs.shown.clear();
    sender.send("Jo Ann KXYZ");
    // The text is compared whole, including its line breaks, which are a line feed followed by a
    // carriage return and not the usual order.
    const std::string expected =
        "MESSAGE\n\r\n\rThe file SENDTOVELMORAZIP.exe does not exists in the\n\r" +
        (temp.dataRoot() / "KestraneBackUps").string() +
        " folder.\n\r\n\r"
        "In Kestrane-Ombrix, go to MENU, SETUP, and click on the\n\r"
        "CREATE VELMORA ZIP FILE button at the bottom to create the file.\n\r"
        "Return to this FTP software and resend the file.";
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Message);
    EXPECT_EQ(dialogs.shown[0].text, expected);
    EXPECT_TRUE(upload.requests.empty());

    // The archive arriving while the window is open is sent without a restart.
    writeArchive();
    clock.advance(100);
    sender.send("Jo Ann KXYZ");
    EXPECT_EQ(upload.requests.size(), 1u);
}

TEST_F(FtpSenderTest, SendStoresTheArchiveUnderItsDatedNameInWebDownloads) {
    writeArchive();
    sender.open();
    clock.advance(100);
    sender.send("Jo Ann KXYZ");

    ASSERT_EQ(upload.requests.size(), 1u);
    const auto& r = upload.requests[0];
    EXPECT_EQ(r.remoteFolder, "/web/downloads");
    EXPECT_EQ(r.remoteName, "12-11-2026_Jo_Ann_KXYZ.exe");
    EXPECT_EQ(r.localFile, temp.dataRoot() / "KestraneBackUps" / "SendToVelmoraZip.exe");
    EXPECT_EQ(r.host, "support.example.net");
    EXPECT_EQ(r.port, 2121);
    EXPECT_EQ(r.user, "station");
    EXPECT_EQ(r.password, "S3cret-Word");
    EXPECT_EQ(view.status(), "Connecting to support.example.net.");

    // 2048 bytes half a second after the file started to go: 4 KB a second.
    upload.listener->transferStarted(4096);
    EXPECT_TRUE(sender.busy());
    EXPECT_EQ(view.maximum, 4096);
    // No time has passed since the start, so there is nothing to divide by; the speed has to read
    // 0.00.
    upload.listener->transferProgress(0);
    EXPECT_EQ(view.status(), "Upload speed 0.00 KB/s");
    clock.advance(500);
    upload.listener->transferProgress(2048);
    EXPECT_EQ(view.status(), "Upload speed 4.00 KB/s");
    EXPECT_EQ(view.position, 2048);
    clock.advance(1500);
    // The speed is the average since the start, not since the last report: 4 KB over 0.5 + 1.5
    // seconds is 2.00, while the last step alone, 2 KB in 1.5 seconds, would give 1.33.
    upload.listener->transferProgress(4096);
    EXPECT_EQ(view.status(), "Upload speed 2.00 KB/s");

    upload.finish(true);
    EXPECT_FALSE(sender.busy());
    EXPECT_EQ(view.status(), "Transfer complete.");
    EXPECT_EQ(view.position, 0);
    // Shown without waiting for a click: the result arrives from the network.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    EXPECT_EQ(dialogs.shown[0].text, "Transfer complete");
    EXPECT_EQ(everything().find("S3cret-Word"), std::string::npos) << everything();
}

TEST_F(FtpSenderTest, FailedStoreReportsNothingAsSent) {
    writeArchive();
    sender.open();
    clock.advance(100);
    sender.send("KXYZ");
    upload.listener->transferStarted(7);
    // All 7 bytes have gone out before the store is refused: a full count is not success, only the
    // result passed to uploadFinished is.
    upload.listener->transferProgress(7);
    upload.finish(false, "Failed FTP upload: 550");

    EXPECT_EQ(view.status(), "Disconnected. The file was not sent (Failed FTP upload: 550).");
    EXPECT_EQ(everything().find("Transfer complete"), std::string::npos) << everything();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(sender.busy());
    EXPECT_EQ(view.position, 0);
}

TEST_F(FtpSenderTest, SendWhileConnectedAbortsAndSendsNothingAbortButtonAbortsToo) {
    writeArchive();
    sender.open();
    clock.advance(100);
    sender.send("KXYZ");
    upload.listener->transferStarted(100);

    // The fake's abort() only counts, so the connection stays open until finish() and the Abort
    // button below still has something to abort.
    sender.send("KXYZ");
    EXPECT_EQ(upload.aborts, 1);
    EXPECT_EQ(upload.requests.size(), 1u);

    sender.abortTransfer();
    EXPECT_EQ(upload.aborts, 2);
    upload.finish(false, "aborted");
    EXPECT_EQ(view.status(), "Disconnected. The file was not sent (aborted).");

    // Closed: the next Send sends again.
    sender.send("KXYZ");
    EXPECT_EQ(upload.requests.size(), 2u);
}

TEST_F(FtpSenderTest, NameIsKeptAtCloseAndShownAtTheNextStartButABlankOneIsNotKept) {
    sender.close("Jo Ann KXYZ");
    EXPECT_EQ(platform::readFile(sender.nameFile()).value_or(""), "Jo Ann KXYZ\r\n");
    // Written whole through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(platform::listRegularFiles(sender.nameFile().parent_path()),
              std::vector<std::string>{"FTP CS Send Name.txt"});

    // A blank name leaves the file as it was; it neither empties nor removes it.
    sender.close("   ");
    EXPECT_EQ(platform::readFile(sender.nameFile()).value_or(""), "Jo Ann KXYZ\r\n");

    // A second sender over the same data folder stands for the next start, with a view of its own
    // so that nothing shown earlier can be mistaken for its name.
    FtpSender again({clock, clock, dialogs, upload, log}, account(), temp.dataRoot());
    RecordingView shown;
    again.attachView(shown);
    again.open();
    EXPECT_EQ(shown.name, "Jo Ann KXYZ");
}

TEST_F(FtpSenderTest, ANameThatCannotBeKeptIsLogged) {
    // A file where the setup folder should be.
    testsupport::TempDataRoot::writeFile(temp.dataRoot() / "KestraneSetup", "");
    // close() must return normally here: the failure goes to the log and does not keep the program
    // from ending.
    sender.close("KXYZ");
    EXPECT_NE(log.str().find("the name could not be kept"), std::string::npos) << log.str();
}

} // namespace

} // namespace ftpsendertest
