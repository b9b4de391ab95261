// Remote command files on their own, with a fake of the unit's command sender.

#include "main/links/RemoteComCommands.h"

#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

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
