// The station's archives: result texts, names, what the support archive packs (and never
// packs), and the zip run on its worker, taken up on the simulated clock's poll timer.

#include "main/links/BackupArchives.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace kestrane::links;
using testsupport::TempDataRoot;

// The self-extractor of the unzip package. It stands in front of the zip data, which is why the
// archives are named .exe and unzip can still list and test them.
constexpr const char* kStub = "/usr/bin/unzipsfx";

TEST(ZipTexts, ResultCodesGiveTheirTexts) {
    struct Case {
        int code;
        const char* text;
    };
    // The text is chosen by the code and not by the number inside it: 280 reads "ERROR 260", while
    // 260 itself has no entry and falls to the undefined text.
    for (const Case& c :
         {Case{0, "ZIP successful !!!"}, Case{50, "WARNING 50- Empty ZIP file !!!"},
          Case{280, "ERROR 260- Temp File !!!"}, Case{510, "ERROR 510- Cant create directory !!!"},
          Case{999, "Undefined Error: 999"}, Case{260, "Undefined Error: 260"},
          Case{-1, "Undefined Error: -1"}})
        EXPECT_EQ(Showerror(c.code), c.text) << c.code;
    // Each failure of the writer has a text of its own.
    using F = platform::ZipFailure;
    // rfind with position 0 matches only at the start, so a failure that fell through to
    // "Undefined Error" would not pass.
    for (F f :
         {F::NothingToDo, F::CantOpenStub, F::CantCreateDirectory, F::Read, F::Structure, F::Write})
        EXPECT_EQ(Showerror(zipResultCode(f)).rfind("ERROR ", 0), 0u);
}

TEST(ArchiveNames, DateAndTimeAreMadeFitForAFileName) {
    const auto t =
        platform::Clock::toLocal(platform::SimulatedClock::localDateTime(2005, 12, 8, 10, 19, 45));
    // Slashes and colons become hyphens and the day has no leading zero, so 10:19:45 on 12/8/2005
    // gives this text.
    EXPECT_EQ(backupDateTimeText(t), "12-8-2005 10-19-45 AM");
    const fs::path root = "/data/Ombrix";
    EXPECT_EQ(archiveFile(root, ArchiveKind::Backup, t),
              root / "KestraneBackUps" / "12-8-2005 10-19-45 AM BUZip.exe");
    EXPECT_EQ(archiveFile(root, ArchiveKind::DailyBackup, t),
              root / "KestraneDailyBackUps" / "12-8-2005 10-19-45 AM BUZip.exe");
    // The support archive has no date in its name, so each one is made under the same name.
    EXPECT_EQ(archiveFile(root, ArchiveKind::Support, t),
              root / "KestraneBackUps" / "SendToVelmoraZip.exe");
}

// A station's data root with the report sources of a test.
class Archives : public ::testing::Test, public ReportSources, public SupportSender {
protected:
    // The fixture itself is the source of the report lines and the sender, so it hands itself to
    // the writer and to the archives. The one simulated clock is passed twice, so advancing it
    // drives both the time and the poll timer.
    Archives()
        : clock(platform::SimulatedClock::localDateTime(2005, 12, 8, 10, 19, 45)),
          writer(root(), *this, log),
          archives({clock, clock, dialogs, log}, {root(), kStub}, writer, *this) {}

    // Without the tools the test is skipped here, before a file is written, and its body does not
    // run.
    void SetUp() override {
        if (!fs::exists(kStub) || !fs::exists("/usr/bin/unzip"))
            GTEST_SKIP() << "the Debian package unzip is not installed";
        const auto w = [this](const fs::path& rel, const std::string& bytes) {
            TempDataRoot::writeFile(root() / rel, bytes);
        };
        w("KestraneSetup/Station Name.txt", "KXYZ\r\n");
        // A password in hashed form. A backup takes it along, the support archive does not.
        w("KestraneSetup/Setup Password", "pbkdf2-sha256$100000$c2FsdA==$aGFzaA==");
        w("KestraneSetup/Old Carts.zip", std::string(3000, 'q'));
        w("KestraneSetup/Deeper/Colors.txt", "1\r\n");
        w("KestraneLogs/PCLog.kst", "log");
        // Stands beside PCLog.kst to show that the support archive picks that one log and not the
        // whole folder.
        w("KestraneLogs/Other.kst", "not packed");
        w("KestraneSchdl/PCSched.kst", std::string(400, '\0'));
        w("KestraneSchdl/PCSched Backups/old.kst", "not in the support archive");
        w("KestraneDaySched/Mon.txt", "day");
        w("Deleted Files/0001+gone.wav", "x");
        // This file and the next are the two the library report must count and list.
        w("Library/0002+Song.wav", "y");
        w("Library/0003+Other.wav", "z");
        w("Reports/PC Profile Report.txt", "PROCESSOR INFORMATION\r\n");
        w("Unrelated/secret.txt", "not packed");
    }

    fs::path root() const { return temp.dataRoot(); }

    // Lets the simulated clock run until the worker's archive is taken up (real-time deadline).
    // Simulated time creeps a millisecond a turn, so the wait stays within the second.
    bool waitForArchive() {
        // The worker runs in real time, so the deadline needs the steady clock; the simulated one
        // moves only when told to.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (archives.busy()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The finished archive is taken up only when simulated time reaches the poll, so
            // without this call busy() would stay true until the deadline.
            clock.advance(1);
        }
        return true;
    }

    // The names inside an archive, by unzip's listing.
    std::string listing(const fs::path& archive) {
        const fs::path out = temp.path() / "listing.txt";
        // The quotes are needed because archive names contain spaces. Error output goes into the
        // same file, so a failed listing shows its reason in the test's message.
        std::system(("unzip -Z1 '" + archive.string() + "' > '" + out.string() + "' 2>&1").c_str());
        return platform::readFile(out).value_or("");
    }
    int unzipTest(const fs::path& archive) {
        // The result is unzip's exit code, 0 for an archive that passes its test, or -1 when the
        // shell did not end normally.
        const int status =
            std::system(("unzip -tq '" + archive.string() + "' >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Fixed answers from here on, so the reports can be compared line by line.
    fs::path libraryFolder() const override { return root() / "Library"; }
    std::vector<std::string> processNames() override { return {"bash", "kestrane", "Xorg"}; }
    std::vector<std::string> cpuUsageLines() override { return {"CPU % USED", "  CPU #1 - 5%"}; }
    void startSender() override { ++senderStarts; }

    // The order of these members matters: the clock, dialogs and log must exist before the writer
    // and the archives that refer to them, and temp comes first because root() is read while the
    // writer is built.
    TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    SupportReportWriter writer;
    BackupArchives archives;
    int senderStarts = 0;
};

TEST_F(Archives, SupportArchiveCarriesTheReportsAndNoSecrets) {
    dialogs.answers = {true, true}; // make it; send it
    // Returns while the worker is still packing, so nothing on disk may be checked before
    // waitForArchive().
    archives.createSupportArchiveOnRequest();
    ASSERT_TRUE(archives.busy());
    ASSERT_TRUE(waitForArchive());
    const fs::path exe = root() / "KestraneBackUps" / "SendToVelmoraZip.exe";
    ASSERT_TRUE(fs::exists(exe)) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(unzipTest(exe), 0);

    const std::string names = listing(exe);
    // The newline pins the end of a listed name, so "KestraneSetup/" must be an entry of its own
    // and is not met by the files below it. The profile report was put there by SetUp; the other
    // four reports are written by this run.
    for (const char* name :
         {"KestraneSetup/", "KestraneSetup/Station Name.txt", "KestraneSetup/Deeper/Colors.txt",
          "KestraneLogs/PCLog.kst", "KestraneSchdl/PCSched.kst", "KestraneDaySched/Mon.txt",
          "Reports/PC Profile Report.txt", "Reports/Deleted Files Report.txt",
          "Reports/Audio Library Report.txt", "Reports/Running Processes Report.txt",
          "Reports/CPU Usage Report.txt"})
        EXPECT_NE(names.find(std::string(name) + "\n"), std::string::npos) << name << "\n" << names;
    // Searched without a newline, so a match anywhere in a path counts, whether as a folder or as
    // a file.
    for (const char* name : {"Setup Password", "Other.kst", "PCSched Backups", "Unrelated"})
        EXPECT_EQ(names.find(name), std::string::npos) << name;

    // The count comes before the names, with an empty line between them.
    EXPECT_EQ(
        platform::readTextLines(root() / "Reports" / "Audio Library Report.txt"),
        (std::vector<std::string>{"PATH TO LIBRARY: " + (root() / "Library").string(),
                                  "No of Audio Files = 2", "", "0002+Song.wav", "0003+Other.wav"}));
    // Here the names come first, in the order given, and the count is last.
    EXPECT_EQ(
        platform::readTextLines(root() / "Reports" / "Running Processes Report.txt"),
        (std::vector<std::string>{"bash", "kestrane", "Xorg", "", "Total Running Processes = 3"}));
    // The size is read from the finished file, so the message must report the whole archive,
    // self-extractor included.
    EXPECT_TRUE(dialogs.sawText("Compressed ZIP file successfully created. \n\r\n\rFile size is " +
                                std::to_string(fs::file_size(exe)) + " bytes"));
    EXPECT_TRUE(dialogs.sawText(archiveTexts::kFtpQuestion));
    EXPECT_EQ(senderStarts, 1);
}

TEST_F(Archives, TwoBackupsInOneSecondLeaveOneFile) {
    // Answers yes to whatever is asked, so no list of answers has to be kept in step.
    dialogs.defaultAnswer = true;
    archives.createBackupOnRequest();
    EXPECT_TRUE(dialogs.sawText(archives.backupQuestion()));
    ASSERT_TRUE(waitForArchive());
    // The file name is made from the second, so both backups must start within it. The clock
    // starts at 45 and moves a millisecond a turn, which leaves room for fewer than 1000 turns.
    ASSERT_EQ(clock.localTime().second, 45);
    archives.createBackupOnRequest();
    ASSERT_TRUE(waitForArchive());
    // The whole folder is compared, so a leftover working file would fail here too.
    EXPECT_EQ(platform::listPlainFiles(root() / "KestraneBackUps"),
              std::vector<std::string>{"12-8-2005 10-19-45 AM BUZip.exe"});
    const fs::path exe = root() / "KestraneBackUps" / "12-8-2005 10-19-45 AM BUZip.exe";
    EXPECT_EQ(unzipTest(exe), 0);
    const std::string names = listing(exe);
    // A backup restores the whole schedule folder, and the setup as it was.
    for (const char* name :
         {"KestraneSchdl/PCSched Backups/old.kst", "KestraneSetup/Setup Password"})
        EXPECT_NE(names.find(name), std::string::npos) << name;
    // Logs belong to the support archive and stay out of a backup.
    EXPECT_EQ(names.find("KestraneLogs"), std::string::npos);
    EXPECT_TRUE(log.entries.empty());
}

// A plain password of an older installation that power-up could not hash yet (a full disk)
// stays out of a backup; the rest of the setup goes in.
TEST_F(Archives, ABackupLeavesOutAPasswordStillInClear) {
    // Replaces the hashed text that SetUp wrote under the same name. The backup must therefore
    // decide by the content of the file and not by its name.
    TempDataRoot::writeFile(root() / "KestraneSetup" / "Setup Password", "Open Sesame\r\n");
    dialogs.defaultAnswer = true;
    archives.createBackupOnRequest();
    ASSERT_TRUE(waitForArchive());
    const fs::path exe = root() / "KestraneBackUps" / "12-8-2005 10-19-45 AM BUZip.exe";
    ASSERT_EQ(unzipTest(exe), 0);
    const std::string names = listing(exe);
    EXPECT_EQ(names.find("Setup Password"), std::string::npos) << names;
    EXPECT_NE(names.find("KestraneSetup/Station Name.txt"), std::string::npos) << names;
}

TEST_F(Archives, OneArchiveAtATimeAndAFailureIsShownAndLogged) {
    // Shares the fixture's dialogs and log, so its messages can be checked there. Only the path of
    // the self-extractor differs, and no file exists at it.
    BackupArchives broken({clock, clock, dialogs, log}, {root(), root() / "no-stub"}, writer,
                          *this);
    // True only means that the work has started; the failure comes out later, through the poll.
    ASSERT_TRUE(broken.CreateBackupZip(ArchiveKind::Backup, true));
    // Refused because the first archive has not been taken up yet, even if its worker has already
    // failed.
    EXPECT_FALSE(broken.CreateBackupZip(ArchiveKind::Backup, true));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (broken.busy() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A whole poll interval each turn, since this test does not have to stay within one
        // second.
        clock.advance(BackupArchives::kPollMs);
    }
    // The loop also ends at its deadline, so this tells a finished run from one that timed out.
    ASSERT_FALSE(broken.busy());
    EXPECT_TRUE(dialogs.sawText("ERROR 440- Cant open binary file !!!"));
    EXPECT_TRUE(dialogs.sawText(archiveTexts::kZipProcessingError));
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().title, "Zip failed");
    // A failed run leaves nothing under the archive's final name.
    EXPECT_FALSE(fs::exists(root() / "KestraneBackUps" / "12-8-2005 10-19-45 AM BUZip.exe"));
}

} // namespace
