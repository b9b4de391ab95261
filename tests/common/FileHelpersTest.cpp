#include "common/FileHelpers.h"

#include "tests/support/CurrentFolder.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(FileHelpers, SetFileReadOnlyToFalseClearsProtectionAndIgnoresMissingFiles) {
    testsupport::TempDataRoot temp;
    const fs::path f = temp.path() / "KestraneSetup.kst";
    testsupport::TempDataRoot::writeFile(f, "x");
    ::chmod(f.c_str(), 0444);
    common::SetFileReadOnlyToFalse(f);
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_EQ(st.st_mode & 0077, 0044u); // the other bits are kept
    common::SetFileReadOnlyToFalse(temp.path() / "missing.txt");
    EXPECT_FALSE(fs::exists(temp.path() / "missing.txt"));
}

TEST(FileHelpers, GetMyCurrentdirIsTheProcessFolderWithoutATrailingSeparator) {
    testsupport::TempDataRoot temp;
    const fs::path folder = temp.path() / "start here";
    testsupport::CurrentFolder guard(folder);
    EXPECT_EQ(common::GetMyCurrentdir(), fs::canonical(folder).string());
    fs::current_path("/");
    EXPECT_EQ(common::GetMyCurrentdir(), "/");
}

TEST(FileHelpers, GetMyCurrentdirOfARemovedFolderIsEmpty) {
    testsupport::TempDataRoot temp;
    const fs::path folder = temp.path() / "gone";
    testsupport::CurrentFolder guard(folder);
    fs::remove(folder);
    // The kernel reports the removed folder with a " (deleted)" note or not at all; either
    // way the helper must not crash. An empty answer sends the data root to its default.
    const std::string dir = common::GetMyCurrentdir();
    EXPECT_TRUE(dir.empty() || !fs::exists(dir)) << dir;
}

} // namespace
