#include "main/library/CartRotations.h"

#include "platform/Files.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <set>

namespace cartrotationstest {

namespace {

using namespace librarytest;

class CartRotationsTest : public ::testing::Test {
protected:
    std::string cartOf(int index) { return rig.dir()[index].Cart.str(); }
    std::vector<std::string> marked() {
        std::vector<std::string> out;
        for (int i = 1; i <= rig.dir().DirectoryCount; ++i)
            if (rig.dir()[i].Flag == "1")
                out.push_back(cartOf(i));
        return out;
    }
    // A scan as at start-up, finished past its two-second wait.
    void scan() {
        ASSERT_TRUE(rig.scan.LoadDirectory(false));
        rig.clock.advance(2000);
        ASSERT_FALSE(rig.scan.directoryLoadRunning());
    }

    LibraryRig rig;
};

TEST_F(CartRotationsTest, MembersPlayInTurnAndSurviveARestart) {
    rig.add(coded("1234-1", "First"));
    rig.add(coded("1234-2", "Second"));
    rig.add(coded("1234-3", "Third"));
    rig.add(coded("12345-1", "Other rotation"));
    scan();

    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-1");
    EXPECT_EQ(marked(), (std::vector<std::string>{"1234-1"}));
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234-3")), "1234-2") << "only the base counts";
    EXPECT_EQ(marked(), (std::vector<std::string>{"1234-2"}));
    EXPECT_EQ(rig.rotations.lastQueryMembers(),
              (std::vector<std::string>{"1234-1", "1234-2", "1234-3"}));

    // Shutdown saves the mark; the next start's scan re-applies it.
    ASSERT_TRUE(rig.rotations.SaveRotationstoDisk());
    EXPECT_EQ(platform::readFile(rig.setup / "CartRotations.txt"), "1234-2\r\n");
    rig.dir().clearAll();
    scan();
    EXPECT_EQ(marked(), (std::vector<std::string>{"1234-2"}));
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-3");
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-1");
}

TEST_F(CartRotationsTest, DeletingTheMarkedMemberMovesOnToItsFollower) {
    rig.setRow({rig.entry("1234-1"), rig.entry("1234-2"), rig.entry("1234-3")});
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-1");
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-2");
    // 1234-2 is deleted while marked: 1234-1 takes the mark, the change run removes 1234-2.
    const DirectoryInfo deleted = rig.dir()[2];
    rig.rotations.SetLastCartRotationAfterDeleteFile(deleted);
    rig.setRow({rig.dir()[1], rig.dir()[3]});
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-3");
}

TEST_F(CartRotationsTest, MarkAfterDeletionStaysInsideTheRotation) {
    // 12345-1 begins with "1234" but belongs to rotation 12345.
    rig.setRow({rig.entry("1234-1"), rig.entry("12345-1"), rig.entry("1234-2")});
    rig.rotations.SetLastCartRotationAfterDeleteFile(rig.dir()[3]);
    EXPECT_EQ(marked(), (std::vector<std::string>{"1234-1"}));
    rig.rotations.SetLastCartRotationAfterDeleteFile(rig.dir()[1]); // no member before it
    EXPECT_EQ(marked(), (std::vector<std::string>{"1234-1"}));
    DirectoryInfo single = rig.dir()[1];
    single.Cart = "1234"; // no "-": nothing to hand on
    rig.rotations.SetLastCartRotationAfterDeleteFile(single);
    EXPECT_EQ(marked(), (std::vector<std::string>{"1234-1"}));
}

TEST_F(CartRotationsTest, RandomRotationMarksNothing) {
    rig.setRow({rig.entry("50-1"), rig.entry("50-2"), rig.entry("50-3")});
    rig.dir()[2].Flag = "1";
    rig.randomRotation = true;
    std::set<std::string> seen;
    for (int n = 0; n < 30; ++n)
        seen.insert(cartOf(rig.rotations.Query_Rotation("50")));
    EXPECT_EQ(seen, (std::set<std::string>{"50-1", "50-2", "50-3"}));
    EXPECT_TRUE(marked().empty());
}

TEST_F(CartRotationsTest, OutOfDateAndMissingMembers) {
    const int today = rig.today();
    DirectoryInfo expired = rig.entry("60-1");
    expired.KillDate = std::to_string(today - 1);
    expired.Flag = "1";
    DirectoryInfo gone = rig.entry("60-2", "Gone", "M", "00:30.0", false);
    rig.setRow({expired, gone, rig.entry("60-3"), rig.entry("60-4")});
    rig.startKillDate = true;
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("60")), "60-3");
    EXPECT_EQ(rig.dir()[1].Flag, "1") << "a member skipped for its dates keeps its flag";
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("60")), "60-4");
}

TEST_F(CartRotationsTest, NoMemberFallsBackToAutofill) {
    // The members' files are gone; their runtime still chooses the autofill.
    rig.setRow({rig.entry("70-1", "Gone", "S", "00:30.0", false),
                rig.entry("FILL", "Fill", "A", "00:31.0")});
    EXPECT_EQ(rig.rotations.Query_Rotation("70"), 2);
    EXPECT_EQ(rig.log.entries.back().title, "replaced w FILL");
    EXPECT_EQ(rig.log.entries.back().message,
              "Cart number: 70 was auto-filled with cart number FILL");

    rig.log.entries.clear();
    EXPECT_EQ(rig.rotations.Query_Rotation("80"), 0);
    ASSERT_EQ(rig.log.entries.size(), 2u);
    EXPECT_EQ(rig.log.entries[0].title, "None avail");
    EXPECT_EQ(rig.log.entries[1].title, "rotation does not exist");
    EXPECT_EQ(rig.log.entries[1].message, "Autofill does not exist for cart number: 80");
}

// The marks are the stored ones only once a scan has read them into a directory that holds
// carts: a close before (a start cut short, a library folder that was not there) must leave the
// file alone rather than write the empty marks of an empty directory over it.
TEST_F(CartRotationsTest, NoSaveBeforeTheStoredMarksAreLoaded) {
    const fs::path file = rig.setup / "CartRotations.txt";
    ASSERT_TRUE(platform::writeTextLines(file, {"1234-2"}));
    EXPECT_TRUE(rig.rotations.SaveRotationstoDisk()) << "nothing to save is no failure";
    EXPECT_EQ(platform::readFile(file), "1234-2\r\n");

    scan(); // an empty library folder
    EXPECT_FALSE(rig.rotations.rotationsLoaded());
    EXPECT_TRUE(rig.rotations.SaveRotationstoDisk());
    EXPECT_EQ(platform::readFile(file), "1234-2\r\n");

    rig.add(coded("1234-1", "First"));
    rig.add(coded("1234-2", "Second"));
    scan();
    EXPECT_TRUE(rig.rotations.rotationsLoaded());
    EXPECT_EQ(cartOf(rig.rotations.Query_Rotation("1234")), "1234-1");
    ASSERT_TRUE(rig.rotations.SaveRotationstoDisk());
    EXPECT_EQ(platform::readFile(file), "1234-1\r\n");
}

TEST_F(CartRotationsTest, AMissingFileLoadsAsNoMarksAndAFailedSaveIsLogged) {
    rig.add(coded("1234-1", "First"));
    scan();
    EXPECT_TRUE(rig.rotations.rotationsLoaded());
    fs::create_directories(rig.setup / "CartRotations.txt"); // cannot be replaced
    rig.log.entries.clear();
    EXPECT_FALSE(rig.rotations.SaveRotationstoDisk());
    ASSERT_EQ(rig.log.entries.size(), 1u);
    EXPECT_EQ(rig.log.entries[0].code, "ROTATION");
}

// Junk in the rotations file (lines that can be no cart number) is logged with the file's name,
// the damaged file is kept aside before the next save rewrites it with the marks that were
// read; a file that cannot be kept aside is not written over.
TEST_F(CartRotationsTest, JunkInTheRotationFileIsLoggedAndKeptAside) {
    rig.setRow({rig.entry("91-1"), rig.entry("91-2")});
    const fs::path file = rig.setup / "CartRotations.txt";
    const std::string junk = "91-2\r\n\x7f\x45LF\x02\x01\r\nnot a cart number at all\r\n";
    testsupport::TempDataRoot::writeFile(file, junk);
    rig.log.entries.clear();
    EXPECT_TRUE(rig.rotations.LoadRotationsFromDisk());
    EXPECT_EQ(marked(), std::vector<std::string>{"91-2"}) << "the cart number it holds is read";
    ASSERT_EQ(rig.log.entries.size(), 1u);
    EXPECT_EQ(rig.log.entries[0].title, "Rotations file damaged");
    EXPECT_NE(rig.log.entries[0].message.find(file.string()), std::string::npos);
    EXPECT_NE(rig.log.entries[0].message.find("2 of its 3 lines"), std::string::npos)
        << rig.log.entries[0].message;
    EXPECT_NE(rig.log.entries[0].message.find("CartRotations.txt.damaged"), std::string::npos);
    EXPECT_EQ(platform::readFile(rig.setup / "CartRotations.txt.damaged"), junk);
    ASSERT_TRUE(rig.rotations.SaveRotationstoDisk());
    EXPECT_EQ(platform::readFile(file), "91-2\r\n");

    // Again, with nowhere to keep a copy: the damaged file stays as it is.
    CartRotations again(rig.dir(), rig.checker, rig.log, rig.settings, rig.random, file);
    testsupport::TempDataRoot::writeFile(file, junk);
    fs::remove(rig.setup / "CartRotations.txt.damaged");
    for (int n = 1; n <= 100; ++n)
        fs::create_directories(rig.setup /
                               (n == 1 ? std::string("CartRotations.txt.damaged")
                                       : "CartRotations.txt.damaged-" + std::to_string(n)));
    rig.log.entries.clear();
    EXPECT_TRUE(again.LoadRotationsFromDisk());
    ASSERT_EQ(rig.log.entries.size(), 1u);
    EXPECT_NE(rig.log.entries[0].message.find("it is not written over"), std::string::npos);
    EXPECT_TRUE(again.SaveRotationstoDisk());
    EXPECT_EQ(platform::readFile(file), junk);
}

TEST_F(CartRotationsTest, RotationFileLinesForMissingCartsAreIgnored) {
    rig.setRow({rig.entry("90-1"), rig.entry("91-1"), rig.entry("91-2")});
    ASSERT_TRUE(
        platform::writeTextLines(rig.setup / "CartRotations.txt", {"91-1", "gone-7", " 91-2 "}));
    EXPECT_TRUE(rig.rotations.LoadRotationsFromDisk());
    EXPECT_EQ(marked(), (std::vector<std::string>{"91-1", "91-2"}));
    fs::remove(rig.setup / "CartRotations.txt");
    EXPECT_FALSE(rig.rotations.LoadRotationsFromDisk());
}

} // namespace

} // namespace cartrotationstest
