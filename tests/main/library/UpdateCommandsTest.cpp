/*
 * Runs the update commands that other programs leave as files in a folder, the file name being the
 * whole command: NEW-, REN- or DEL- and then the name of an audio file. The tests first set up the
 * audio files on disk, then let CheckLibraryUpdateCommands work through the folder or hand a
 * single name to runCommand, and compare the carts, the log and what is left on disk. A command
 * that is refused or has no effect must leave the directory unchanged, and its command file goes
 * all the same. The last test updates and deletes single carts directly, without a command.
 */
#include "tests/main/library/LibraryChangesRig.h"

#include <gtest/gtest.h>

namespace updatecommandstest {

namespace {

using namespace changestest;

// Leaves one command waiting. Nothing is carried out before CheckLibraryUpdateCommands is called,
// so a test can queue several for the same pass.
void command(ChangesRig& rig, const std::string& name) {
    testsupport::TempDataRoot::writeFile(rig.commands.folder() / name, "");
}

TEST(UpdateCommands, NewRenAndLowerCaseDelChangeTheDirectoryAndAreConsumed) {
    ChangesRig rig;
    rig.load(kThree);

    const std::string added = coded("2000", "Banana split for two");
    rig.addFile(rig.library, added, "new audio");
    command(rig, "NEW-" + added);
    // The editor saved cart 5000 under a new title: the old name is gone.
    fs::remove(rig.library / kThree[2]);
    const std::string renamed = coded("5000", "Eldest");
    rig.addFile(rig.library, renamed, "saved again");
    command(rig, "REN-" + renamed);
    // Cart 3000 was deleted by another program; the command comes in lower case.
    fs::remove(rig.library / kThree[1]);
    command(rig, "del-" + kThree[1]);

    rig.commands.CheckLibraryUpdateCommands();

    // Cart 2000 is sorted in after 1000, not appended, 3000 is gone, and the two pseudo carts stay
    // last.
    EXPECT_EQ(rig.carts(), "1000|2000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.dir()[rig.find("5000")].Title.str(), "Eldest");
    EXPECT_EQ(rig.dir()[rig.find("2000")].Path.str(), (rig.library / added).string());
    EXPECT_TRUE(rig.namesIn(rig.commands.folder()).empty());
    EXPECT_EQ(rig.viewProblems(), "");
    // Three directory changes in one pass, yet "file list" is counted once: that work belongs to
    // the pass, not to the single command.
    EXPECT_EQ(rig.count("file list"), 1);

    // The log cuts cart and title to 20 characters: "2000: " takes 6, which leaves the 14 of
    // "Banana split f". The two shorter texts below appear whole.
    const auto* line = rig.logEntry("2000: Banana split f");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, "F");
    EXPECT_EQ(line->code, "New-X");
    EXPECT_EQ(line->message,
              "An external program forced a NEW cart directory update for: 2000: Banana split f");
    line = rig.logEntry("5000: Eldest");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->code, "Rename-X");
    EXPECT_EQ(line->message,
              "An external program forced a RENAME cart directory update for: 5000: Eldest");
    // The file was removed before the command ran, so number and title have to be found without
    // it.
    line = rig.logEntry("3000: Cherry");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->code, "Delete-X");
    EXPECT_EQ(line->message,
              "An external program forced a DELETED cart directory update for: 3000: Cherry");
}

TEST(UpdateCommands, NamesReachingOutsideTheLibraryFolderChangeNothing) {
    ChangesRig rig;
    rig.load(kThree);
    // A real audio file just outside the library folder, and one inside a subfolder of it.
    const std::string outside = coded("6666", "Outside");
    // Both files really exist. A missing file would be passed over without a log line, so the
    // refusals below can only come from the form of the name.
    rig.addFile(rig.library.parent_path(), outside, "audio");
    rig.addFile(rig.library / "sub", coded("7777", "Below"), "audio");

    // A name has to be a plain file name: parent steps, a subfolder, a control character or
    // nothing after the prefix are each refused. The last name steps out and back to a cart's own
    // file name, and is refused as well.
    const std::vector<std::string> refused = {"DEL-..",
                                              "NEW-../" + outside,
                                              "NEW-.",
                                              "REN-" + std::string("a\x01") + ".wav",
                                              "NEW-",
                                              "NEW-sub/" + coded("7777", "Below"),
                                              "DEL-../Library/" + kThree[0]};
    for (const auto& name : refused) {
        // Emptied for each name, so that the count of one below belongs to this command alone.
        rig.log.entries.clear();
        rig.commands.runCommand(name);
        EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK") << name;
        ASSERT_EQ(rig.log.entries.size(), 1u) << name;
        EXPECT_EQ(rig.log.entries[0].title, "Refused update command") << name;
        // The refused name is reported, but its control character must not get into the log text.
        EXPECT_EQ(rig.log.entries[0].message.find('\x01'), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(rig.library.parent_path() / outside));

    // The same through the folder: the command file is refused, logged and deleted.
    command(rig, "DEL-..");
    // The literal ends right after \x02, so the digits that begin the cart's file name cannot be
    // read as part of the hex escape.
    command(rig, "new-\x02" + kThree[0]);
    rig.log.entries.clear();
    rig.commands.CheckLibraryUpdateCommands();
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_TRUE(rig.namesIn(rig.commands.folder()).empty());
    EXPECT_EQ(rig.log.entries.size(), 2u);
}

// A command naming a symbolic link in the library folder (to a file outside it) is refused and
// logged, and leaves the link and its file alone; a command file that is itself a link is no
// command and is deleted with a log line.
TEST(UpdateCommands, SymbolicLinksAreRefused) {
    ChangesRig rig;
    rig.load(kThree);
    const fs::path elsewhere = rig.library.parent_path() / "Private";
    const std::string song = coded("6666", "Not for air");
    rig.addFile(elsewhere, song, "private audio");
    fs::create_symlink(elsewhere / song, rig.library / song);

    for (const std::string prefix : {"NEW-", "REN-", "DEL-"}) {
        rig.log.entries.clear();
        rig.commands.runCommand(prefix + song);
        EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK") << prefix;
        ASSERT_EQ(rig.log.entries.size(), 1u) << prefix;
        EXPECT_EQ(rig.log.entries[0].title, "Refused update command") << prefix;
        EXPECT_EQ(rig.log.entries[0].message,
                  "The library update command " + prefix + song + " was refused: " + song +
                      " is a symbolic link, not a file of the library folder; the command file "
                      "was deleted");
    }
    // is_symlink looks at the link itself and readFile follows a path to its target, so the two
    // checks together show that neither the link nor the file behind it was touched.
    EXPECT_TRUE(fs::is_symlink(rig.library / song));
    EXPECT_EQ(platform::readFile(elsewhere / song).value_or(""), "private audio");

    // Through the folder: a command file that is a link, and one naming the link.
    fs::create_directories(rig.commands.folder());
    // create_symlink does not make the folder above the link, and no command has been written yet
    // in this test, so the folder is created first. The link's name would be a proper command for
    // cart 1000; only its being a link stops it.
    fs::create_symlink(elsewhere / song, rig.commands.folder() / ("NEW-" + kThree[0]));
    command(rig, "NEW-" + song);
    rig.log.entries.clear();
    rig.commands.CheckLibraryUpdateCommands();
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_TRUE(fs::is_empty(rig.commands.folder()));
    ASSERT_EQ(rig.log.entries.size(), 2u);
    // The entries are compared by position: the command file that is a link is reported first, the
    // one naming a link second. Handling the folder in another order would fail here.
    EXPECT_EQ(rig.log.entries[0].message,
              "The library update command file NEW-" + kThree[0] +
                  " is a symbolic link, which is no command; it was deleted unread");
    EXPECT_EQ(rig.log.entries[1].title, "Refused update command");
    EXPECT_EQ(platform::readFile(elsewhere / song).value_or(""), "private audio");
}

TEST(UpdateCommands, NewOrRenOfAMissingFileIsConsumedWithoutEffect) {
    ChangesRig rig;
    rig.load(kThree);
    command(rig, "NEW-" + coded("2000", "Never written"));
    // Cart 1000 is in the directory under "Apple". Since no file with the new title exists, the
    // entry must keep its old title instead of being renamed or dropped.
    command(rig, "REN-" + coded("1000", "Gone"));
    command(rig, "XYZ-whatever.wav");
    rig.commands.CheckLibraryUpdateCommands();
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.dir()[1].Title.str(), "Apple");
    EXPECT_TRUE(rig.namesIn(rig.commands.folder()).empty());
    ASSERT_EQ(rig.log.entries.size(), 1u); // only the unknown command is worth a line
    EXPECT_EQ(rig.log.entries[0].title, "Unknown command file");
}

TEST(UpdateCommands, AnUnreadableFileNeverReachesTheQueue) {
    ChangesRig rig;
    rig.load(kThree);
    rig.addFile(rig.library, "broken take.wav", "not a wave file at all");
    command(rig, "NEW-broken take.wav");
    rig.commands.CheckLibraryUpdateCommands();
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    // An empty queue alone could also mean that a change was already carried out; only with the
    // unchanged carts above does it show that none was made.
    EXPECT_EQ(rig.changes.DirectoryChangeCount(), 0);
    EXPECT_TRUE(rig.logged("Not updated: broken take.wav"));
    // The naming moved the damaged file aside where the operator can still find it.
    EXPECT_TRUE(fs::exists(rig.dataRoot / "Deleted Files" / "broken take.wav"));
}

TEST(UpdateCommands, SingleFileUpdateAndDelete) {
    ChangesRig rig;
    // A cart number with letters, to show that it sorts after the numeric ones and is matched by
    // case when deleting.
    rig.load({coded("AB12", "Apple"), coded("3000", "Cherry")});

    const std::string name = coded("2000", "Phone call");
    rig.addFile(rig.library, name, "call");
    EXPECT_TRUE(rig.commands.DirectoryUpdateFromFilepath(rig.library / name));
    EXPECT_EQ(rig.carts(), "2000|3000|AB12|END GAME|BREAK");
    EXPECT_TRUE(rig.log.hasMessage(
        "The directory was updated for cart number: 2000 from the filepath (New cart)"));
    rig.addFile(rig.library, "noise.wav", "no wave");
    EXPECT_FALSE(rig.commands.DirectoryUpdateFromFilepath(rig.library / "noise.wav"));

    EXPECT_FALSE(rig.commands.DeleteAudiofileAndUpdateDirandSearches("ab12")); // case counts
    EXPECT_TRUE(fs::exists(rig.library / coded("AB12", "Apple")));
    // Spaces around the cart number are ignored, unlike its case. The audio file goes together
    // with the entry.
    EXPECT_TRUE(rig.commands.DeleteAudiofileAndUpdateDirandSearches(" AB12 "));
    EXPECT_FALSE(fs::exists(rig.library / coded("AB12", "Apple")));
    EXPECT_EQ(rig.carts(), "2000|3000|END GAME|BREAK");
    // The entry is gone after the first delete, so a second one finds nothing and reports false.
    EXPECT_FALSE(rig.commands.DeleteAudiofileAndUpdateDirandSearches("AB12"));
    // Checked last, so that it covers the views after both an insert and a delete.
    EXPECT_EQ(rig.viewProblems(), "");
}

} // namespace

} // namespace updatecommandstest
