/*
 * Drives the import folder run by run against temporary folders and a clock the tests move. One
 * ImportAudioFiles call is one run, and an audio file is taken in only when its size is the same
 * as at the run before, which is why tests call it twice. Taking a file in moves it to the
 * library, adds or updates the cart's entry and sends the replaced file to "Deleted Files". In
 * normal use mainClockTick counts idle ticks, then carries out the update commands and starts the
 * timer that imports.
 */
#include "tests/main/library/LibraryChangesRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace importfoldertest {

namespace {

using namespace changestest;

// A missing file gets a text of its own, so it cannot be mistaken for an empty one in a
// comparison.
std::string content(const fs::path& p) {
    return platform::readFile(p).value_or("<missing>");
}

TEST(ImportFolder, WaveEntersUnderItsCodedNameOnTheSecondRunItsSizeStayed) {
    ChangesRig rig;
    rig.load(kThree);
    rig.addFile(rig.import.folder(), "Morning Show Open.wav");

    // The first run only notes the size; the file and the directory stay as they were.
    rig.import.ImportAudioFiles();
    EXPECT_EQ(rig.namesIn(rig.import.folder()), std::vector<std::string>{"Morning Show Open.wav"});
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_FALSE(rig.import.importRunning());

    rig.import.ImportAudioFiles();
    EXPECT_TRUE(rig.namesIn(rig.import.folder()).empty());
    const int at = rig.find("90000");
    // A cart that is not found gives a position past DirectoryCount, so this has to hold before
    // the entry is read.
    ASSERT_LE(at, rig.dir().DirectoryCount);
    const fs::path path = rig.dir()[at].Path.str();
    EXPECT_EQ(path.parent_path(), rig.library);
    EXPECT_TRUE(fs::exists(path));
    // The original name carries no cart number, so the import builds a coded name with the first
    // free automatic number, 90000.
    EXPECT_TRUE(common::IsFormattedName(path.filename().string()));
    EXPECT_EQ(common::GetCartNo(path.filename().string()), "90000");
    const auto* line = rig.logEntry("New cart");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, "F");
    EXPECT_EQ(line->code, "90000");
    EXPECT_EQ(line->message,
              "Updated the directory for the imported cart number: 90000 for (90000)");
    EXPECT_EQ(rig.viewProblems(), "");
}

// A symbolic link in the import folder is no file to take in: it and what it points to stay
// where they are, and it is logged once while it stays.
TEST(ImportFolder, SymbolicLinksAreLeftWhereTheyAreAndLoggedOnce) {
    ChangesRig rig;
    rig.load(kThree);
    const fs::path elsewhere = rig.library.parent_path() / "Private";
    rig.addFile(elsewhere, "Private interview.wav", "private audio");
    // The link below is made directly, and that fails if its parent folder does not exist.
    fs::create_directories(rig.import.folder());
    fs::create_symlink(elsewhere / "Private interview.wav",
                       rig.import.folder() / "Private interview.wav");
    rig.addFile(rig.import.folder(), "Morning Show Open.wav");

    // Two runs bring the real file in; the third shows that the link is not logged again.
    for (int run = 0; run < 3; ++run)
        rig.import.ImportAudioFiles();

    EXPECT_LE(rig.find("90000"), rig.dir().DirectoryCount); // the real file came in
    // Checked as a link, not just as an existing path, so a copy of its target left in its place
    // would fail.
    EXPECT_TRUE(fs::is_symlink(rig.import.folder() / "Private interview.wav"));
    EXPECT_EQ(content(elsewhere / "Private interview.wav"), "private audio");
    EXPECT_EQ(rig.namesIn(elsewhere), std::vector<std::string>{"Private interview.wav"});
    int told = 0;
    for (const auto& e : rig.log.entries)
        if (e.title == "Import refused: link") {
            ++told;
            EXPECT_EQ(e.message, "The import folder's entry Private interview.wav is a symbolic "
                                 "link; only files copied into the import folder are imported, "
                                 "so it was left where it is");
        }
    EXPECT_EQ(told, 1);
    // Nor can a link be moved in by name.
    EXPECT_FALSE(rig.import.MoveImportFileToAudioLibrary("Private interview.wav"));
}

TEST(ImportFolder, GrowingAndEmptyFilesWait) {
    ChangesRig rig;
    rig.load(kThree);
    const std::string name = coded("2000", "Slow copy");
    rig.addFile(rig.import.folder(), name, "part one");
    testsupport::TempDataRoot::writeFile(rig.import.folder() / coded("2100", "Empty"), "");

    rig.import.ImportAudioFiles();
    {
        // The inner block closes the stream, so the added text is on disk before the next run. The
        // runs see 8, 21 and 21 bytes: the second differs from the first and waits, the third
        // matches and takes the file in.
        std::ofstream more(rig.import.folder() / name, std::ios::app);
        more << " and part two";
    }
    rig.import.ImportAudioFiles();
    EXPECT_TRUE(fs::exists(rig.import.folder() / name)); // it grew between the runs
    rig.import.ImportAudioFiles();
    EXPECT_FALSE(fs::exists(rig.import.folder() / name));
    EXPECT_EQ(content(rig.library / name), "part one and part two");
    EXPECT_EQ(rig.carts(), "1000|2000|3000|5000|END GAME|BREAK");
    // The empty file's size has not changed for several runs, so an unchanged size alone is not
    // enough to bring a file in.
    rig.import.ImportAudioFiles();
    EXPECT_TRUE(fs::exists(rig.import.folder() / coded("2100", "Empty")));
    // An empty file that stays empty is told once, not at every run.
    int told = 0;
    for (const auto& e : rig.log.entries)
        if (e.title == "Import waits: empty file") {
            ++told;
            EXPECT_EQ(e.message, "The import folder's file " + coded("2100", "Empty") +
                                     " is empty (0 bytes); it is left where it is and imported "
                                     "once it holds audio");
        }
    EXPECT_EQ(told, 1);
}

// The import folder and the update command folder, each replaced by a symbolic link to another
// folder: the station neither imports, moves nor deletes what the link points to, and says so
// once.
TEST(ImportFolder, WatchedFoldersThatAreLinksAreRefused) {
    ChangesRig rig;
    rig.load(kThree);
    const fs::path elsewhere = rig.library.parent_path() / "Someone else's";
    // One name for each thing a run could do if it followed the link: clear away a wrong type,
    // import a coded file, carry out a NEW- command.
    const std::vector<std::string> theirs = {"notes.txt", coded("2000", "Theirs"),
                                             "NEW-" + kThree[0]};
    for (const auto& name : theirs)
        rig.addFile(elsewhere, name, "their file");
    for (const fs::path& watched : {rig.import.folder(), rig.commands.folder()}) {
        // The link needs the folder's own name, so any real folder there has to go first.
        fs::remove_all(watched);
        fs::create_directory_symlink(elsewhere, watched);
    }

    for (int run = 0; run < 3; ++run) {
        // Commands and imports run in turn, so each of the two folders is met three times and
        // still has to be reported just once.
        rig.commands.CheckLibraryUpdateCommands();
        rig.import.ImportAudioFiles();
    }
    auto names = rig.namesIn(elsewhere);
    // The order in which a folder lists its files is not fixed, so both sides are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    auto expected = theirs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const auto& name : theirs)
        EXPECT_EQ(content(elsewhere / name), "their file") << name;
    // Either state will do: the folder may never have been made, or it may exist with nothing in
    // it.
    EXPECT_TRUE(!fs::exists(rig.dataRoot / "Deleted Files") ||
                fs::is_empty(rig.dataRoot / "Deleted Files"));
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    std::map<std::string, int> told;
    for (const auto& e : rig.log.entries)
        ++told[e.title];
    // Reading a title that was not logged gives 0, so a missing report fails here as plainly as a
    // repeated one.
    EXPECT_EQ(told["Import folder refused"], 1);
    EXPECT_EQ(told["Command folder refused"], 1);
}

TEST(ImportFolder, FileOfAnExistingCartReplacesItsOldFile) {
    ChangesRig rig;
    rig.load(kThree);
    const std::string name = coded("3000", "Cherry Remix");
    rig.addFile(rig.import.folder(), name, "remix");
    rig.import.ImportAudioFiles();
    rig.import.ImportAudioFiles();

    // The cart keeps its place and gets no second entry; the title and path of entry 2 change
    // instead.
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    EXPECT_EQ(rig.dir()[2].Title.str(), "Cherry Remix");
    EXPECT_EQ(rig.dir()[2].Path.str(), (rig.library / name).string());
    EXPECT_EQ(content(rig.library / name), "remix");
    // The new file has another name, so the old one would stay behind as a second file of cart
    // 3000 if it were not moved out.
    EXPECT_FALSE(fs::exists(rig.library / kThree[1]));
    EXPECT_EQ(content(rig.dataRoot / "Deleted Files" / kThree[1]), "audio of " + kThree[1]);
    const auto* line = rig.logEntry("Changed ");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->code, "3000");
    EXPECT_EQ(rig.viewProblems(), "");
}

TEST(ImportFolder, FileOfTheSameNameReplacesTheOldOneAfterItIsIn) {
    ChangesRig rig;
    rig.load(kThree);
    rig.addFile(rig.import.folder(), kThree[1], "new take");
    rig.import.ImportAudioFiles();
    rig.import.ImportAudioFiles();

    // Old and new file share one name here, so the old one must leave that name before the new one
    // can take it. The contents tell the two apart.
    EXPECT_EQ(content(rig.library / kThree[1]), "new take");
    EXPECT_EQ(content(rig.dataRoot / "Deleted Files" / kThree[1]), "audio of " + kThree[1]);
    EXPECT_EQ(rig.namesIn(rig.library).size(), 3u); // no temporary name left behind
    EXPECT_TRUE(rig.logged("Changed "));
}

TEST(ImportFolder, AFailedMoveNeverLeavesTheCartWithoutAudio) {
    ChangesRig rig;
    rig.load(kThree);
    // "Deleted Files" cannot be made: the old file of the same name cannot leave.
    testsupport::TempDataRoot::writeFile(rig.dataRoot / "Deleted Files", "in the way");
    // A plain file now stands where the folder would go, so moving the old audio out must fail.
    // The new take has the same name and depends on that move.
    rig.addFile(rig.import.folder(), kThree[1], "new take");
    rig.import.ImportAudioFiles();
    rig.import.ImportAudioFiles();

    EXPECT_EQ(content(rig.library / kThree[1]), "audio of " + kThree[1]);
    EXPECT_EQ(content(rig.import.folder() / kThree[1]), "new take"); // back, to be tried again
    EXPECT_EQ(rig.namesIn(rig.library).size(), 3u);
    EXPECT_TRUE(rig.dialogs.sawText("Error moving file"));
    // No change is logged and the entry keeps its path, so the directory still describes the file
    // that is really there.
    EXPECT_FALSE(rig.logged("Changed "));
    EXPECT_EQ(rig.dir()[2].Path.str(), (rig.library / kThree[1]).string());

    // A new name that cannot be taken in (a folder stands there): the old cart stays whole.
    const std::string remix = coded("5000", "Elder Remix");
    // A folder with the target name blocks the new file. The old file has a different name, so
    // removing it too early would leave cart 5000 with no audio at all.
    fs::create_directories(rig.library / remix);
    rig.addFile(rig.import.folder(), remix, "remix");
    rig.import.ImportAudioFiles();
    rig.import.ImportAudioFiles();
    EXPECT_EQ(content(rig.library / kThree[2]), "audio of " + kThree[2]);
    EXPECT_EQ(rig.dir()[3].Title.str(), "Elder");
    // The file stays in the import folder, where a later run can try it again.
    EXPECT_TRUE(fs::exists(rig.import.folder() / remix));
}

TEST(ImportFolder, OtherFileTypesGoToDeletedFiles) {
    ChangesRig rig;
    rig.load(kThree);
    // An extension in capitals and a name with none both count as wrong types, while .MP3 is
    // accepted in spite of its capitals.
    rig.addFile(rig.import.folder(), "notes.TXT", "text");
    rig.addFile(rig.import.folder(), "cover", "no extension");
    rig.addFile(rig.import.folder(), coded("2000", "Upper", "A", "03_00_0", ".MP3"), "mp3");
    // One run is enough: wrong types do not wait for a steady size.
    rig.import.ImportAudioFiles();

    EXPECT_TRUE(fs::exists(rig.dataRoot / "Deleted Files" / "notes.TXT"));
    EXPECT_TRUE(fs::exists(rig.dataRoot / "Deleted Files" / "cover"));
    // The extension is logged as it is written in the name, and is empty for a name without one.
    EXPECT_TRUE(rig.logged("Bad ext1= .TXT: notes.TXT"));
    EXPECT_TRUE(rig.logged("Bad ext1= : cover"));
    EXPECT_EQ(rig.namesIn(rig.import.folder()).size(), 1u); // the .MP3 waits for its second run
    EXPECT_EQ(rig.view.colours, (std::vector<std::uint32_t>{0xFFFF00, 6044214}));
}

TEST(ImportFolder, AtMostTwentyFilesARun) {
    ChangesRig rig;
    rig.load(kThree);
    for (int i = 0; i < 25; ++i)
        rig.addFile(rig.import.folder(), coded(std::to_string(6000 + i), "Batch"), "a");
    rig.import.ImportAudioFiles();
    rig.import.ImportAudioFiles();
    // The first run notes 20 of the 25 files and the second takes those 20 in, which leaves 5.
    EXPECT_EQ(rig.namesIn(rig.import.folder()).size(), 5u);
    // Three loaded carts, the END GAME and BREAK entries and 20 imports make 25; the last five
    // make it 30.
    EXPECT_EQ(rig.dir().DirectoryCount, 25);
    rig.import.ImportAudioFiles(); // the last five are seen for the first time
    EXPECT_EQ(rig.namesIn(rig.import.folder()).size(), 5u);
    rig.import.ImportAudioFiles();
    EXPECT_TRUE(rig.namesIn(rig.import.folder()).empty());
    EXPECT_EQ(rig.dir().DirectoryCount, 30);
    EXPECT_EQ(rig.viewProblems(), "");
}

TEST(ImportFolder, LibrarySizeWarningEveryFortyFirstRun) {
    ChangesRig rig(100);
    rig.load(kThree);
    for (int i = 0; i < 48; ++i)
        rig.addFile(rig.library, "extra" + std::to_string(i) + ".wav", "x"); // 51 files
    // Forty runs pass without a word although the library already holds too many files, so the
    // size is not looked at on each run.
    for (int run = 1; run <= 40; ++run)
        rig.import.ImportAudioFiles();
    EXPECT_TRUE(rig.dialogs.shown.empty());
    rig.import.ImportAudioFiles();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    // A plain notice is expected, with no question that would hold up the import for an answer.
    EXPECT_EQ(rig.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "IMPORTANT\n\r\n\r\n\rYou have reached maximum audio library size. Ombrix must be "
              "closed and reopened before more audio files can be added to the library!");
}

TEST(ImportFolder, IdleTicksPaceCommandsAndImports) {
    ChangesRig rig;
    rig.load(kThree);
    // The command lies in the file's name, DEL- and the name of the library file, so the file
    // itself can be empty.
    testsupport::TempDataRoot::writeFile(rig.commands.folder() / ("DEL-" + kThree[0]), "");
    rig.addFile(rig.import.folder(), "readme.txt", "text");

    // The default threshold is 150 idle ticks, so 149 leave one to go.
    for (int i = 0; i < 149; ++i)
        rig.import.mainClockTick();
    EXPECT_EQ(rig.view.ticksLeft, 1);
    rig.folder.loading = true; // a load holds the count back
    for (int i = 0; i < 20; ++i)
        rig.import.mainClockTick();
    // Ticks during a load are not counted, but the count is kept rather than set back to zero.
    EXPECT_EQ(rig.import.importIdleCount, 149);
    rig.folder.loading = false;
    EXPECT_EQ(rig.namesIn(rig.commands.folder()).size(), 1u);
    // The 150th tick carries out the commands at once but only starts the timer for the import, so
    // readme.txt is still there until the clock has moved on 500 ms.
    rig.import.mainClockTick();
    EXPECT_TRUE(rig.namesIn(rig.commands.folder()).empty());
    EXPECT_EQ(rig.carts(), "3000|5000|END GAME|BREAK");
    EXPECT_TRUE(rig.import.Importaudiotimer().enabled());
    EXPECT_TRUE(fs::exists(rig.import.folder() / "readme.txt"));
    rig.clock.advance(500);
    // The timer is off again after its one import, so the next has to wait for the tick count.
    EXPECT_FALSE(rig.import.Importaudiotimer().enabled());
    EXPECT_FALSE(fs::exists(rig.import.folder() / "readme.txt"));

    // PL5: the next run after ten more idle ticks.
    rig.import.importSoon();
    // After importSoon nine ticks are not enough and the tenth starts the timer, instead of the
    // full 150.
    for (int i = 0; i < 9; ++i)
        rig.import.mainClockTick();
    EXPECT_FALSE(rig.import.Importaudiotimer().enabled());
    rig.import.mainClockTick();
    EXPECT_TRUE(rig.import.Importaudiotimer().enabled());
}

TEST(ImportFolder, SchedulingPcLeavesTheCommandsButImports) {
    ChangesRig rig;
    rig.load(kThree);
    rig.import.schedulingPc = true;
    // A low threshold reaches the due tick after three calls instead of 150.
    rig.import.importIdleThreshold = 3;
    testsupport::TempDataRoot::writeFile(rig.commands.folder() / ("DEL-" + kThree[0]), "");
    rig.addFile(rig.import.folder(), "readme.txt", "text");
    for (int i = 0; i < 3; ++i)
        rig.import.mainClockTick();
    rig.clock.advance(500);
    // The command is left in its folder, not thrown away, and cart 1000 stays in the directory.
    EXPECT_EQ(rig.namesIn(rig.commands.folder()).size(), 1u);
    EXPECT_EQ(rig.carts(), "1000|3000|5000|END GAME|BREAK");
    // The wrong type has been cleared out, which shows that the import ran on the same tick count
    // that passed over the commands.
    EXPECT_TRUE(fs::exists(rig.dataRoot / "Deleted Files" / "readme.txt"));
}

TEST(ImportFolder, SetFileTimeNowStampsTheClockTimeToTheSecond) {
    ChangesRig rig;
    const fs::path p = rig.addFile(rig.dataRoot, "PCSched.kst", "x");
    ASSERT_TRUE(SetFileTimeNow(p, rig.clock));
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The cast drops the fraction of a second, to match a stamp whose nanoseconds must be 0.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(rig.clock.now().time_since_epoch())
            .count();
    EXPECT_EQ(st.st_mtim.tv_sec, seconds);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    // A missing file gives false and no exception, so the caller has to look at the result.
    EXPECT_FALSE(SetFileTimeNow(rig.dataRoot / "missing.kst", rig.clock));
}

} // namespace

} // namespace importfoldertest
