// Zip archives through libzip, plain and behind the unzipsfx stub, checked with Info-ZIP's own
// unzip and by running the self-extractor.

#include "platform/ZipArchive.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataRoot;

// Doubles as the condition for running the fixture's tests and as the stub put in front of each
// archive they write.
constexpr const char* kStub = "/usr/bin/unzipsfx";

// The exit code of `command` run by the shell, its output to `output`.
int run(const std::string& command, const fs::path& output) {
    // The redirection is appended to the text, so in a command joined with && it belongs to the
    // last part only. Error output goes to the same file, which lets a failed check quote it.
    const int status = std::system((command + " > '" + output.string() + "' 2>&1").c_str());
    // A command that did not end normally gives -1, which no real exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Needed because the names hold blanks, as in "1-2-2026 BUZip.exe"; the path itself must not
// contain a single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Gives each test its own temporary folder with a small source tree, and a job that packs that
// tree. A test changes the job where it needs a different outcome.
class ZipArchiveTest : public ::testing::Test {
protected:
    // Skipping here also keeps the test body from running, so a PC without the tools reports a
    // skip, not a failure.
    void SetUp() override {
        if (!fs::exists(kStub) || !fs::exists("/usr/bin/unzip"))
            GTEST_SKIP() << "the Debian package unzip is not installed";
        TempDataRoot::writeFile(src() / "Setup" / "a.txt", std::string(5000, 'a'));
        TempDataRoot::writeFile(src() / "Setup" / "Inner" / "b.bin", binary());
        // No real archive, just a run of one letter under an archive's extension in mixed case.
        TempDataRoot::writeFile(src() / "Setup" / "old.ZiP", std::string(4000, 'z'));
    }
    fs::path src() const { return temp.path() / "src"; }
    static std::string binary() {
        std::string b;
        // As 7 is odd, each run of 256 bytes holds every byte value once, zero and line ends
        // included, so any text conversion on the way would change the content.
        for (int i = 0; i < 3000; ++i)
            b.push_back(static_cast<char>(i * 7));
        return b;
    }
    platform::ZipJob job(const fs::path& target) const {
        platform::ZipJob j;
        // Each entry pairs a source file with its name in the archive. A folder has an empty
        // source and a name ending in a slash, and stands before what it contains.
        j.entries = {{{}, "Setup/"},
                     {src() / "Setup" / "a.txt", "Setup/a.txt"},
                     {{}, "Setup/Inner/"},
                     {src() / "Setup" / "Inner" / "b.bin", "Setup/Inner/b.bin"},
                     {src() / "Setup" / "old.ZiP", "Setup/old.ZiP"}};
        j.comment = "This will restore an older set of files";
        j.stub = kStub;
        j.target = target;
        return j;
    }

    TempDataRoot temp;
};

TEST_F(ZipArchiveTest, SelfExtractorTestsCleanAndExtractsTheFilesByteIdentical) {
    const fs::path exe = temp.path() / "out" / "Backups" / "1-2-2026 BUZip.exe";
    const auto outcome = platform::writeZip(job(exe)); // the folder is made
    ASSERT_TRUE(outcome.ok()) << outcome.detail;
    // The size reported covers the whole file, stub included.
    EXPECT_EQ(outcome.size, fs::file_size(exe));

    const fs::path log = temp.path() / "unzip.txt";
    // No "extra bytes" warning: the offsets were moved by the stub's length.
    EXPECT_EQ(run("unzip -t " + quoted(exe), log), 0) << platform::readFile(log).value_or("");
    EXPECT_EQ(run("unzip -v " + quoted(exe), log), 0);
    const std::string listing = platform::readFile(log).value_or("");
    // The archive inside an archive is stored, the text deflated.
    for (const std::string line : {"Stored", "Defl:N"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;

    const fs::path into = temp.path() / "extracted";
    fs::create_directories(into);
    // The stub unpacks into the current folder, hence the cd first. Starting the file by its path
    // also proves that it was written as executable.
    const int rc = run("cd " + quoted(into) + " && " + quoted(exe), log);
    const std::string said = platform::readFile(log).value_or("");
    EXPECT_EQ(rc, 0) << said;
    // The stub prints the introduction before it extracts.
    EXPECT_NE(said.find("This will restore an older set of files"), std::string::npos) << said;
    // The file is read as an optional, so one that was not extracted fails the comparison as well.
    EXPECT_EQ(platform::readFile(into / "Setup" / "a.txt"), std::string(5000, 'a'));
    EXPECT_EQ(platform::readFile(into / "Setup" / "Inner" / "b.bin"), binary());
    EXPECT_EQ(platform::readFile(into / "Setup" / "old.ZiP"), std::string(4000, 'z'));
}

TEST_F(ZipArchiveTest, FailuresSayWhyAndLeaveTheOldArchive) {
    const fs::path exe = temp.path() / "out.exe";
    TempDataRoot::writeFile(exe, "the old archive");
    struct Case {
        const char* what;
        platform::ZipFailure expected;
    };
    // All rounds share one target, and each starts from a good job with a single part spoiled, so
    // the failure reported can be put down to that part.
    for (const Case& c : {Case{"no stub", platform::ZipFailure::CantOpenStub},
                          Case{"no entries", platform::ZipFailure::NothingToDo},
                          Case{"vanished file", platform::ZipFailure::Read}}) {
        auto j = job(exe);
        if (std::string(c.what) == "no stub")
            j.stub = temp.path() / "missing-unzipsfx";
        if (std::string(c.what) == "no entries")
            j.entries.clear();
        // Added behind five good entries, so the old archive must survive even though most of the
        // job could be read.
        if (std::string(c.what) == "vanished file")
            j.entries.push_back({src() / "gone.txt", "Setup/gone.txt"});
        const auto outcome = platform::writeZip(j);
        EXPECT_EQ(outcome.failure, c.expected) << c.what;
        EXPECT_FALSE(outcome.detail.empty()) << c.what;
        EXPECT_EQ(platform::readFile(exe), "the old archive") << c.what;
    }
}

// Only the last extension counts, in any case and behind a folder: "b.zip.bak" and "a.zipx" do not
// match, nor does "zip", which has no dot.
TEST(ZipOffsets, ArchiveExtensionsAreStoredInAnyCase) {
    for (const char* name : {"a.zip", "B.ZIP", "c.Lzh", "d.arj", "e.ZOO", "f/g.zip"})
        EXPECT_TRUE(platform::storedWithoutCompression(name)) << name;
    for (const char* name : {"a.txt", "zip", "a.zipx", "a.kst", "b.zip.bak", ""})
        EXPECT_FALSE(platform::storedWithoutCompression(name)) << name;
}

TEST(ZipOffsets, WhatIsNoZipIsLeftAsItIs) {
    // The third sample has the signature and the 22-byte length of a zip end record, but its
    // fields are all ones and point far outside the data. Recognising the signature alone is
    // therefore not enough.
    for (std::string bytes : {std::string(), std::string("not a zip at all"),
                              std::string("PK\x05\x06", 4) + std::string(18, '\xff')}) {
        // The offsets are shifted in place, so a copy is needed to show that a refusal changed
        // nothing.
        const std::string before = bytes;
        EXPECT_FALSE(platform::shiftZipOffsets(bytes, 100));
        EXPECT_EQ(bytes, before);
    }
}

} // namespace
