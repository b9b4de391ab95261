// Remote command files on their own, with a fake of the unit's command sender.

#include "main/links/RemoteComCommands.h"

#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace remotecomcommandstest {

using namespace kestrane::links;
namespace fs = std::filesystem;

namespace {

struct Sender final : UnitCommands {
    std::vector<std::string> sent;
    bool Com1output(const std::string& command) override {
        sent.push_back(command);
        return true;
    }
};

struct Rig {
    testsupport::TempDataRoot temp;
    Sender unit;
    testsupport::RecordingEventLog log;
    RemoteComCommands remote{unit, log, temp.dataRoot()};
    fs::path folder() const { return temp.dataRoot() / "RemoteComCommands"; }
    void drop(const std::string& name) {
        testsupport::TempDataRoot::writeFile(folder() / name, "");
    }
    // One main-clock tick.
    void tick() { remote.TestForandExecuteRemoteComCommands(); }
    bool folderEmpty() const { return fs::is_empty(folder()); }
};

TEST(RemoteComCommands, CommandsGoOutInNameOrderOnTheFifthTickAndTheFilesGo) {
    Rig r;
    for (const char* name : {"!QU 05!", "!PG 03!", "!OU 01!"})
        r.drop(name);
    for (int i = 0; i < 4; ++i)
        r.tick();
    EXPECT_TRUE(r.unit.sent.empty());
    r.tick();
    EXPECT_EQ(r.unit.sent, (std::vector<std::string>{"!OU 01!", "!PG 03!", "!QU 05!"}));
    EXPECT_TRUE(r.folderEmpty());
    ASSERT_EQ(r.log.entries.size(), 3u);
    EXPECT_EQ(r.log.entries[0].type, "F");
    EXPECT_EQ(r.log.entries[0].code, "RemCom");
    EXPECT_EQ(r.log.entries[0].title, "Com: !OU 01!");
    EXPECT_EQ(r.log.entries[0].scope, "All");
    EXPECT_EQ(r.log.entries[0].message,
              "An external program forced a remote RS232 comm command (!OU 01!)");

    // The next poll is five ticks later and finds nothing to do.
    for (int i = 0; i < 5; ++i)
        r.tick();
    EXPECT_EQ(r.unit.sent.size(), 3u);
}

TEST(RemoteComCommands, ANameThatIsNoCommandIsLoggedAndDeletedUnsent) {
    Rig r;
    for (const char* name : {"notes.txt", "!PG 03!!QU 05!", "!PG 03!"})
        r.drop(name);
    for (int i = 0; i < 5; ++i)
        r.tick();
    EXPECT_EQ(r.unit.sent, std::vector<std::string>{"!PG 03!"});
    EXPECT_TRUE(r.folderEmpty());
    ASSERT_EQ(r.log.entries.size(), 3u);
    EXPECT_EQ(r.log.entries[2].message,
              "A file in RemoteComCommands is not an RS232 comm command and was deleted without "
              "being sent (notes.txt)");
}

// A backlog of thousands of files goes out a bounded piece a tick, in name order, each once.
TEST(RemoteComCommands, ABacklogGoesOutABoundedPieceATick) {
    Rig r;
    constexpr int kFiles = 3000;
    char name[16];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(name, sizeof name, "!QU %04d!", i);
        r.drop(name);
    }
    for (int i = 0; i < RemoteComCommands::kCallsPerPoll; ++i)
        r.tick();
    EXPECT_EQ(r.unit.sent.size(), std::size_t(RemoteComCommands::kFilesPerCall));
    std::size_t ticks = 1;
    while (!r.folderEmpty() && ticks < 1000) {
        const std::size_t before = r.unit.sent.size();
        r.tick();
        ++ticks;
        EXPECT_LE(r.unit.sent.size() - before, std::size_t(RemoteComCommands::kFilesPerCall));
    }
    ASSERT_EQ(r.unit.sent.size(), std::size_t(kFiles));
    EXPECT_EQ(ticks, std::size_t(kFiles / RemoteComCommands::kFilesPerCall));
    EXPECT_TRUE(std::is_sorted(r.unit.sent.begin(), r.unit.sent.end()));
    EXPECT_EQ(r.log.entries.size(), std::size_t(kFiles));

    // A file taken away after the listing, before its turn came, is not sent.
    r.unit.sent.clear();
    for (int i = 0; i < 25; ++i) {
        std::snprintf(name, sizeof name, "!PG %02d!", i);
        r.drop(name);
    }
    for (int i = 0; i < RemoteComCommands::kCallsPerPoll; ++i)
        r.tick();
    ASSERT_EQ(r.unit.sent.size(), std::size_t(RemoteComCommands::kFilesPerCall));
    fs::remove(r.folder() / "!PG 22!");
    r.tick();
    EXPECT_EQ(r.unit.sent.size(), 24u);
    EXPECT_EQ(std::count(r.unit.sent.begin(), r.unit.sent.end(), "!PG 22!"), 0);
    EXPECT_TRUE(r.folderEmpty());
}

// The command folder replaced by a symbolic link: the files of the folder it points to are
// neither sent nor deleted, and the refusal is logged once.
TEST(RemoteComCommands, AFolderThatIsALinkIsRefused) {
    Rig r;
    const fs::path elsewhere = r.temp.path() / "elsewhere";
    testsupport::TempDataRoot::writeFile(elsewhere / "!PG 03!", "");
    testsupport::TempDataRoot::writeFile(elsewhere / "report.doc", "keep me");
    fs::create_directories(r.temp.dataRoot());
    fs::create_directory_symlink(elsewhere, r.folder());
    for (int i = 0; i < 20; ++i)
        r.tick();
    EXPECT_TRUE(r.unit.sent.empty());
    EXPECT_TRUE(fs::exists(elsewhere / "!PG 03!"));
    EXPECT_TRUE(fs::exists(elsewhere / "report.doc"));
    ASSERT_EQ(r.log.entries.size(), 1u);
    EXPECT_EQ(r.log.entries[0].title, "Command folder refused");
    EXPECT_NE(r.log.entries[0].message.find("is a symbolic link"), std::string::npos);
}

TEST(RemoteComCommands, AMissingFolderIsPassedOverQuietly) {
    Rig r;
    for (int i = 0; i < 10; ++i)
        r.tick();
    EXPECT_TRUE(r.unit.sent.empty());
    EXPECT_TRUE(r.log.entries.empty());
}

TEST(RemoteComCommands, AFileThatCannotBeDeletedIsNeverSentAndLoggedOnce) {
    Rig r;
    r.drop("!PG 03!");
    fs::permissions(r.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    // The administrator deletes whatever the folder's rights say: nothing to see then.
    if (::geteuid() == 0) {
        fs::permissions(r.folder(), fs::perms::owner_all);
        GTEST_SKIP() << "running as root: a folder cannot keep its files";
    }
    for (int i = 0; i < 15; ++i)
        r.tick();
    fs::permissions(r.folder(), fs::perms::owner_all);
    EXPECT_TRUE(r.unit.sent.empty());
    ASSERT_EQ(r.log.entries.size(), 1u);
    EXPECT_EQ(r.log.entries[0].message,
              "A remote RS232 comm command file could not be deleted and was not sent (!PG 03!)");
    // Once it can be deleted it goes out, once.
    for (int i = 0; i < 5; ++i)
        r.tick();
    EXPECT_EQ(r.unit.sent, std::vector<std::string>{"!PG 03!"});
}

} // namespace

} // namespace remotecomcommandstest
