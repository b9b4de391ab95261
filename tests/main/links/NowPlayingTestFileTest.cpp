// The now-playing test panel's file: written byte for byte with nothing added, read back with
// each byte's code, and a failed write reported with the old file kept.

#include "main/links/NowPlayingTestFile.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

using kestrane::links::NowPlayingTestFile;
namespace fs = std::filesystem;

namespace {

// Lists the dialogs' texts in the order shown, so that one comparison also catches an extra or a
// missing dialog.
std::vector<std::string> texts(const platform::ScriptedDialogs& dialogs) {
    std::vector<std::string> out;
    for (const auto& d : dialogs.shown)
        out.push_back(d.text);
    return out;
}

TEST(NowPlayingTestFile, WritesTheTextWithoutALineEndAndReadsEveryByteBack) {
    testsupport::TempDataRoot temp;
    platform::ScriptedDialogs dialogs;
    NowPlayingTestFile file(temp.path(), dialogs);
    EXPECT_EQ(file.file(), temp.path() / "Test Fake text file.txt");
    ASSERT_TRUE(file.write("ab\t"));
    EXPECT_EQ(platform::readFile(file.file()), "ab\t");
    EXPECT_TRUE(dialogs.shown.empty());

    EXPECT_EQ(file.read(), "ab\t");
    // Reading shows three dialogs: the size, a line with the code of each byte, and the text. The
    // tab has code 9 and appears as a blank in the second, but stays a tab in the third.
    EXPECT_EQ(texts(dialogs),
              (std::vector<std::string>{"File size = 3", "97 - a\n98 - b\n9 -  \n", "ab\t"}));
}

TEST(NowPlayingTestFile, AFailedWriteSaysSoAndKeepsTheOldFile) {
    testsupport::TempDataRoot temp;
    platform::ScriptedDialogs dialogs;
    {
        // The folder's place holds a plain file.
        ASSERT_TRUE(platform::atomicWrite(temp.path() / "not a folder", "x"));
        // Nothing can be created or opened below a plain file, so both calls fail, and each shows
        // one dialog.
        NowPlayingTestFile missing(temp.path() / "not a folder", dialogs);
        EXPECT_FALSE(missing.write("title   artist"));
        EXPECT_EQ(missing.read(), std::nullopt);
    }
    EXPECT_EQ(texts(dialogs), (std::vector<std::string>{"Error writing fake text file. Line = 0",
                                                        "Error reading fake text file"}));

    NowPlayingTestFile file(temp.path(), dialogs);
    ASSERT_TRUE(file.write("old"));
    // The old file itself stays writable; what is blocked is creating or renaming files in its
    // folder.
    fs::permissions(temp.path(), fs::perms::owner_write, fs::perm_options::remove);
    const bool written = file.write("new");
    // The right is given back before the skip, which leaves the test at once, so that the
    // temporary folder can still be cleared.
    fs::permissions(temp.path(), fs::perms::owner_write, fs::perm_options::add);
    if (written)
        GTEST_SKIP() << "the folder stays writable (running as root)";
    EXPECT_EQ(platform::readFile(file.file()), "old");
}

} // namespace
