/*
 * Exercises mass renaming of coded audio files: the category helpers on their own, then single
 * renames, list runs and folder runs through one fixture. The fixture joins the renamer to a rig
 * supplying the library folder, dialogs, log, clock and used cart numbers, and to two recorders,
 * one for directory changes and one for view calls. Tests put files on disk, fill the boxes,
 * rename, then compare disk, dialogs, log and recorders. AutoRenameFile has its result when it
 * returns, but runs begun by renameList or renameFolder only move on as the rig's clock is
 * advanced, so their tests must step it before checking.
 */
#include "main/library/MassRename.h"

#include "common/VelmoraAudioRecord.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace massrenametest {

namespace {

using namespace librarytest;
namespace texts = kestrane::library::massrenameTexts;

// The library as a run sees it: the rig's naming, and the directory changes recorded.
struct RecordingLibrary final : RenameLibrary {
    // Keeps a reference only, so the rig must outlive this object.
    explicit RecordingLibrary(LibraryRig& rig) : rig(rig) {}
    DirectoryInfo ProcessAudioFileForDirectory(const fs::path& path) override {
        return rig.naming.ProcessAudioFileForDirectory(path);
    }
    void ZarviksUpdateDirectory(ChangeKind kind, const DirectoryInfo& entry) override {
        // Only the file name is kept, so expectations need not know the folder the rig works in;
        // the order of the entries is the order of the calls.
        announced.emplace_back(kind, fs::path(entry.Path.str()).filename().string());
    }
    fs::path libraryDir() const override { return rig.library; }
    std::vector<std::string> libraryFileNames() const override {
        return platform::listRegularFiles(rig.library);
    }
    LibraryRig& rig;
    std::vector<std::pair<ChangeKind, std::string>> announced;
};

// Records what the renamer tells its view. Progress texts pile up, so tests read the last one with
// back(), and the end of a run is counted rather than flagged, so a second notification would
// show.
struct ProgressView final : MassRenameView {
    void showProgress(const std::string& text) override { progress.push_back(text); }
    void runEnded() override { ++ended; }
    void showNumberingBoxes(const CartNumberBoxes& boxes) override { shown = boxes; }
    std::vector<std::string> progress;
    // The starting text is one that no numbering test expects, so a view that was never told about
    // the boxes cannot pass for one that was.
    CartNumberBoxes shown{"(nothing shown)", ""};
    int ended = 0;
};

// Gives each test a fresh rig, recorders and renamer; the boxes are public and keep their values
// between calls within a test.
class MassRenameTest : public ::testing::Test {
protected:
    MassRenameTest() { rename.attachView(view); }

    // Runs the timer steps until the run ends (one file a step).
    void runToEnd() {
        // The cap turns a run that never ends into a failed assertion instead of a hanging test.
        for (int i = 0; i < 10000 && rename.running(); ++i)
            rig.clock.advance(1);
        // A failed assertion here leaves only this helper; the calling test carries on with its
        // own checks.
        ASSERT_FALSE(rename.running());
    }

    // Declaration order matters: the library refers to the rig, and the renamer is built from
    // both. Members are destroyed in reverse, so the renamer goes before the objects it was given.
    LibraryRig rig;
    RecordingLibrary library{rig};
    ProgressView view;
    MassRename rename{library, rig.usedCartNumbers, rig.log, rig.dialogs, rig.clock};
};

TEST(MassRenameCategories, CodesAreAddedSortedAndKeptWithinEightCharacters) {
    struct Case {
        const char* text;
        const char* codes;
        // Empty keeps the artist already in the text; otherwise it replaces the name while the
        // bracketed codes stay, as the last row shows.
        const char* artist;
        const char* expected;
    };
    // In the first row codes 2 and 5 gain 3 and 1 and come out in order as 1235. Digits sort
    // before letters, so K2 becomes 2K, and a text without brackets gets a pair.
    const Case cases[] = {
        {"Artist[25]", "31", "", "Artist[1235]"},
        // 3 already stands in the attribute part: only 1 is added.
        {"Artist[25-3B]", "31", "", "Artist[125-3B]"},
        // Four codes and a four-character attribute part fill the eight characters.
        {"Artist[1234-ABC]", "6789", "", "Artist[1234-ABC]"},
        {"Artist", "K2", "", "Artist[2K]"},
        {"Artist[25]", "1", "New Name", "New Name[125]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addMusicCategories(c.text, c.codes, c.artist), c.expected) << c.text;
}

TEST(MassRenameCategories, CodesAreRemovedWithoutRegardToCaseFromTheCodesOnly) {
    EXPECT_EQ(removeMusicCategories("Artist[12B-3]", "b", ""), "Artist[12-3]");
    // The attribute part keeps its characters.
    EXPECT_EQ(removeMusicCategories("Artist[12B-3]", "3", ""), "Artist[12B-3]");
    // Removing 1 and 2 from K21 leaves K, whatever order the codes are given in, and the new
    // artist name takes over the remaining code.
    EXPECT_EQ(removeMusicCategories("Artist[K21]", "12", "Other"), "Other[K]");
}

// Checks the box test by itself first, then that a list run refuses to start on the same bad
// value.
TEST_F(MassRenameTest, BoxesAreCheckedBeforeAnyRun) {
    struct Case {
        const char* intro;
        const char* startDate;
        bool accepted;
        const char* shown; // "" none
    };
    // The blank masks count as unfilled and pass. A filled intro needs both leading digits, so a
    // blank before the 5 is refused with a message, while a comma in place of the point is refused
    // silently. 30 February has the right shape but is no date.
    const Case cases[] = {
        {"  . ", "  _  _    ", true, ""},
        {" 5.2", "  _  _    ", false, texts::kIntroBad},
        {"05.2", "  _  _    ", true, ""},
        {"05,2", "  _  _    ", false, ""},
        {"05.2", "02_30_2005", false, texts::kStartDateBad},
        {"05.2", "02_28_2005", true, ""},
    };
    for (const auto& c : cases) {
        // The rig gathers dialogs across calls; without clearing, the exact comparison below would
        // also see the texts of earlier rows.
        rig.dialogs.shown.clear();
        rename.boxes.intro = c.intro;
        rename.boxes.startDate = c.startDate;
        EXPECT_EQ(rename.TestForAutoRename(), c.accepted) << c.intro << " " << c.startDate;
        if (*c.shown)
            EXPECT_EQ(rig.dialogs.texts(), std::vector<std::string>{c.shown});
        else
            EXPECT_TRUE(rig.dialogs.shown.empty()) << c.intro;
    }
    // A run with a bad box does not start and touches nothing.
    rig.add(coded("100", "Song"));
    // The intro is still the valid 05.2 of the last row, so the date alone stops the run.
    rename.boxes.startDate = "02_30_2005";
    EXPECT_FALSE(rename.renameList({coded("100", "Song")}));
    EXPECT_TRUE(rig.dialogs.sawText(texts::kCannotStart));
    EXPECT_TRUE(fs::exists(rig.library / coded("100", "Song")));
}

TEST_F(MassRenameTest, FilledBoxesReplaceTheFilesValuesAndTheChangeIsAnnounced) {
    rig.add(coded("100", "Song", "Artist[25]"));
    // Start 7 with width 4 gives 7 x 1000 = 7000, which is free because the only file holds 100.
    rename.boxes.cartNumber = {"7", "4"};
    rename.boxes.intro = "05.2";
    rename.boxes.startDate = "02_28_2005";
    rename.boxes.addCategories = "31";
    const auto renamed = rename.AutoRenameFile(rig.library / coded("100", "Song", "Artist[25]"));
    ASSERT_TRUE(renamed);
    const std::string expected =
        "7000+Song+Artist[1235]+05.2+00.0+M+02_28_2005+12_31_2099+0+03_00_0+.wav";
    EXPECT_EQ(renamed->filename().string(), expected);
    EXPECT_EQ(rig.namesOnDisk(rig.library), std::vector<std::string>{expected});
    // A rename is announced as two changes, the old name deleted first and then the new name
    // added, and the order is part of the check.
    ASSERT_EQ(library.announced.size(), 2u);
    EXPECT_EQ(library.announced[0],
              std::make_pair(ChangeKind::Deleted, coded("100", "Song", "Artist[25]")));
    EXPECT_EQ(library.announced[1], std::make_pair(ChangeKind::New, expected));
}

// A file whose trailer tag keeps what its name cannot (numbered categories, the year) is renamed
// with its trailer brought up to date: the new cart, the new song card, the same numbered
// categories and year. Readers that prefer the trailer then find the name's data.
TEST_F(MassRenameTest, ATrailerTagTakesTheNewNamesData) {
    const std::string name = coded("100", "Song", "Artist[25]");
    rig.add(name);
    common::VelmoraAudioRecord record;
    record.set(common::VelmoraField::CartNo, "100");
    record.set(common::VelmoraField::Title, "Song");
    record.set(common::VelmoraField::Year, "1999");
    // The song card 25 is followed by two daypart bytes in the same field. Adding category 3 must
    // change the card to 235 and leave those two bytes alone.
    record.set(common::VelmoraField::Data, std::string("25\x01\x0c"));
    std::string error;
    ASSERT_TRUE(common::writeVelmoraFooter(rig.library / name, record, &error)) << error;
    rename.boxes.cartNumber = {"7", "4"};
    rename.boxes.addCategories = "3";
    const auto renamed = rename.AutoRenameFile(rig.library / name);
    ASSERT_TRUE(renamed);
    const auto read = common::Read_VelmoraAudioRecord_FromFile("ALL", *renamed);
    EXPECT_EQ(platform::trim(read.get(common::VelmoraField::CartNo)), "7000");
    // The record written above has no artist, so this value can only have come from the file name,
    // without its bracketed codes.
    EXPECT_EQ(platform::trim(read.get(common::VelmoraField::Artist)), "Artist");
    EXPECT_EQ(read.get(common::VelmoraField::Year), "1999");
    EXPECT_EQ(common::songCardOfField(read.get(common::VelmoraField::Data)), "235");
    EXPECT_EQ(common::daypartOfField(read.get(common::VelmoraField::Data)), "\x01\x0c");
}

// "Start:" is read as a whole number: the numbers run from Start x 10^(Width-1) upward, past
// the numbers the library already holds, and the box shows what the numbering read (a start
// that is no number, 1).
TEST_F(MassRenameTest, StartIsAWholeNumberAndTheBoxShowsTheValueUsed) {
    struct Case {
        const char* start;
        std::vector<std::string> given;
        const char* shown;
    };
    // Start 5 at width 5 begins at 50000, which is held, so 50001 and 50002 follow. Start 5000
    // begins at 50000000, which is free and used at once. The "x" counts as 1, begins at the held
    // 10000 and so gives 10001.
    const Case cases[] = {
        {"5", {"50001", "50002"}, "5"},
        {"5000", {"50000000", "50000001"}, "5000"},
        {"x", {"10001", "10002"}, "1"},
    };
    // The station already holds 10000 and 50000; 1000 is the range a first figure of "5000"
    // would never reach, and "x" must not land in it either.
    rig.add(coded("10000", "Held"));
    rig.add(coded("50000", "Held"));
    rig.add(coded("1000", "Held"));
    for (int k = 0; k < 6; ++k)
        rig.add(coded(std::to_string(700 + k), "Song" + std::to_string(k)));
    // As a run starts: the numbers of the library folder.
    rig.usedCartNumbers.SetUpCartnosForAutoassign(library.libraryFileNames());
    // Runs on across the rows, so each of the six renames takes a file not yet renamed.
    int song = 0;
    for (const Case& c : cases) {
        std::vector<std::string> given;
        for (int k = 0; k < 2; ++k) {
            const std::string name =
                coded(std::to_string(700 + song), "Song" + std::to_string(song));
            ++song;
            // The same start is entered for both files of a row, and the used numbers are set up
            // only once. The second file must still get the next number, so a number just given
            // has to count as taken.
            rename.boxes.cartNumber = {c.start, "5"};
            const auto renamed = rename.AutoRenameFile(rig.library / name);
            ASSERT_TRUE(renamed) << c.start;
            given.push_back(common::GetCartNo(renamed->filename().string()));
            EXPECT_EQ(view.shown.start, c.shown) << c.start;
            EXPECT_EQ(view.shown.width, "5") << c.start;
        }
        EXPECT_EQ(given, c.given) << "Start " << c.start;
    }
}

// A name that needs no change still returns a path, so callers cannot take a result as proof that
// the name changed.
TEST_F(MassRenameTest, BlankBoxesLeaveACodedFileAsItIs) {
    const std::string name = coded("100", "Song", "Artist[25]");
    rig.add(name);
    const auto renamed = rename.AutoRenameFile(rig.library / name);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(rig.namesOnDisk(rig.library), std::vector<std::string>{name});
}

TEST_F(MassRenameTest, ClashKeepsBothFilesAndAnnouncesNothing) {
    const std::string source = coded("100", "Song");
    const std::string taken = coded("100", "Song", "Artist", "S");
    rig.add(source, "first");
    rig.add(taken, "second");
    // Type S turns the source's name into exactly the name of the second file, which forces the
    // clash.
    rename.boxes.type = "S";
    EXPECT_FALSE(rename.AutoRenameFile(rig.library / source));
    auto names = rig.namesOnDisk(rig.library);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{source, taken}));
    // The names alone would not show an overwritten file, so the content is compared too.
    EXPECT_EQ(*platform::readFile(rig.library / taken), "second");
    EXPECT_TRUE(library.announced.empty());
    EXPECT_FALSE(rig.log.entries.empty());
}

// Files elsewhere can be renamed, but the directory hears nothing of it. A non-audio file is left
// where it is and not moved to the deleted files.
TEST_F(MassRenameTest, OutsideTheLibraryNonAudioIsSkippedAndNothingIsAnnounced) {
    const fs::path other = rig.root.dataRoot() / "Elsewhere";
    testsupport::TempDataRoot::writeFile(other / "notes.txt", "text");
    testsupport::TempDataRoot::writeFile(other / coded("100", "Song"), "audio");
    rename.boxes.type = "S";
    EXPECT_FALSE(rename.AutoRenameFile(other / "notes.txt"));
    EXPECT_TRUE(fs::exists(other / "notes.txt"));
    EXPECT_FALSE(fs::exists(rig.root.dataRoot() / "Deleted Files" / "notes.txt"));
    ASSERT_TRUE(rename.AutoRenameFile(other / coded("100", "Song")));
    EXPECT_TRUE(fs::exists(other / coded("100", "Song", "Artist", "S")));
    EXPECT_TRUE(library.announced.empty());
}

TEST_F(MassRenameTest, ListRunRenamesOneFilePerStepAndStopEndsItBetweenFiles) {
    std::vector<std::string> names;
    for (int i = 0; i < 15; ++i) {
        names.push_back(coded(std::to_string(100 + i), "Song"));
        rig.add(names.back());
    }
    rename.boxes.type = "S";
    // Answers the question asked before the run; without a yes the run does not start.
    rig.dialogs.answers = {true};
    ASSERT_TRUE(rename.renameList(names));
    EXPECT_TRUE(rig.dialogs.sawText(texts::listQuestion(15)));
    // Logged at the start with the size of the list, so it says 15 although only 10 files are
    // renamed in the end.
    EXPECT_TRUE(rig.log.hasMessage("15 audio files were mass renamed in the LIBRARY screen"));
    // Nothing is renamed inside the start: the files go one per step.
    EXPECT_EQ(rename.filesDone(), 0);
    for (int i = 0; i < 1000 && rename.filesDone() < 10; ++i)
        rig.clock.advance(1);
    ASSERT_EQ(rename.filesDone(), 10);
    // Called between two steps, so the eleventh file must not be touched: the count stays at 10
    // after the run is driven to its end.
    rename.stop();
    runToEnd();
    EXPECT_EQ(rename.filesDone(), 10);
    EXPECT_TRUE(rig.dialogs.sawText("Aborted List rename process with 10 files renamed"));
    EXPECT_FALSE(rig.dialogs.sawText(texts::kComplete));
    EXPECT_EQ(view.progress.back(), "Renamed 10 files");
    EXPECT_EQ(view.ended, 1);
    // The type stands between plus signs in a coded name, so "+S+" marks the renamed files; the
    // other five keep their old type.
    int renamed = 0;
    for (const auto& n : rig.namesOnDisk(rig.library))
        renamed += n.find("+S+") != std::string::npos ? 1 : 0;
    EXPECT_EQ(renamed, 10);
}

TEST_F(MassRenameTest, ListRunToTheEndAndANoAnswer) {
    rig.add(coded("100", "Song"));
    rig.dialogs.answers = {false};
    EXPECT_FALSE(rename.renameList({coded("100", "Song")}));
    EXPECT_FALSE(rename.running());
    rig.dialogs.answers = {true};
    rename.boxes.type = "O";
    // The second entry points out of the library and no such file was created. It must not stop
    // the run, and it still counts, so filesDone reaches 2 with one file renamed.
    ASSERT_TRUE(rename.renameList({coded("100", "Song"), "../escape.wav"}));
    runToEnd();
    EXPECT_TRUE(rig.dialogs.sawText(texts::kComplete));
    EXPECT_TRUE(fs::exists(rig.library / coded("100", "Song", "Artist", "O")));
    EXPECT_EQ(rename.filesDone(), 2);
}

TEST_F(MassRenameTest, FolderRunTakesEveryFileOfTheChosenFolder) {
    const fs::path other = rig.root.dataRoot() / "Batch";
    testsupport::TempDataRoot::writeFile(other / coded("100", "One"), "audio");
    testsupport::TempDataRoot::writeFile(other / coded("101", "Two"), "audio");
    testsupport::TempDataRoot::writeFile(other / "readme.txt", "text");
    // The chosen file only points to its folder: picking the readme still brings in both coded
    // files.
    rig.dialogs.files = {(other / "readme.txt").string()};
    rig.dialogs.answers = {true};
    rename.boxes.type = "S";
    ASSERT_TRUE(rename.renameFolder());
    runToEnd();
    auto names = rig.namesOnDisk(other);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{coded("100", "One", "Artist", "S"),
                                               coded("101", "Two", "Artist", "S"), "readme.txt"}));
    // The readme keeps its name but is counted, which makes 3 for two renamed files.
    EXPECT_EQ(view.progress.back(), "3");
    EXPECT_TRUE(rig.dialogs.sawText(texts::kComplete));
}

} // namespace

} // namespace massrenametest
