/*
 * Checks how the play list is saved to and loaded from text files. A saved file holds one line per
 * slot for the carts, then one per slot for the rotation marks; a load looks each cart up in the
 * directory and appends it behind what the list already holds. The fixture itself answers the two
 * questions the file code asks, whether the players segue and which week file is configured, while
 * scripted dialogs supply the chosen paths and record what was shown. The tests cover full lists,
 * lost carts, damaged files and the protected week files.
 */
#include "main/playback/PlayListFiles.h"
#include "platform/Files.h"
#include "tests/main/playback/PlayListFixture.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using kestrane::playback::NewEvent;
using kestrane::playback::PlayList;
using kestrane::playback::PlayListFiles;
using kestrane::playback::SegueState;
using kestrane::playback::WeekFileInUse;
namespace fs = std::filesystem;

namespace {

// The fixture stands for the automation players (`segue` says whether they segue) and for the
// schedules, whose configured week file is "Schedules/Week.kst".
class PlayListFilesTest : public ::testing::Test, public SegueState, public WeekFileInUse {
protected:
    // The fixture passes itself twice, as segue state and as week-file source. `root` and `f` are
    // declared before `files`, so both are ready when its constructor takes them.
    PlayListFilesTest() : files(f.list, f, *this, *this, f.dialogs, f.log, {root.dataRoot()}) {
        fs::create_directories(files.folder());
        a = f.addCart("A100");
        rot = f.addCart("ROT-2");
        c = f.addCart("C300");
    }

    // Three carts, the second played as a rotation.
    bool segueInProgress() const override { return segue; }
    fs::path weekFileInUse() const override { return root.dataRoot() / "Schedules" / "Week.kst"; }

    // Only the second event has the rotation mark, so a loaded copy that lost or shifted the marks
    // renders differently from "A100|ROT-2*|C300".
    void threeCarts() {
        f.append(NewEvent::owned(a));
        f.append(NewEvent::owned(rot, 1));
        f.append(NewEvent::owned(c));
    }
    // Each call adds one more library cart named FILL, so it also uses up a place in the fixture's
    // directory of ten.
    void fillWith(int events) {
        const int filler = f.addCart("FILL");
        for (int k = 0; k < events; ++k)
            f.append(NewEvent::owned(filler));
    }
    fs::path file(const std::string& name) const { return files.folder() / name; }
    void writeLines(const fs::path& p, const std::vector<std::string>& lines) {
        ASSERT_TRUE(platform::writeTextLines(p, lines));
    }

    testsupport::TempDataRoot root;
    testsupport::PlayListFixture f;
    bool segue = false;
    PlayListFiles files;
    int a = 0, rot = 0, c = 0;
};

TEST_F(PlayListFilesTest, ThreeCartsAreSavedAsExactlyAThousandLines) {
    threeCarts();
    f.append(NewEvent::note("not saved"));
    f.append(NewEvent::nonLibrary(testsupport::PlayListFixture::event("SOURCE 5")));
    f.dialogs.saveFiles = {file("Morning.txt").string()};
    ASSERT_TRUE(files.chooseFileAndSave());

    std::string expected;
    for (const char* cart : {"A100", "ROT-2", "C300"})
        expected += std::string(cart) + "\r\n";
    for (int k = 4; k <= 500; ++k)
        expected += "\r\n";
    for (const char* rota : {"0", "1", "0"})
        expected += std::string(rota) + "\r\n";
    for (int k = 504; k <= 1000; ++k)
        expected += "0\r\n";
    EXPECT_EQ(platform::readFile(file("Morning.txt")), expected);
    EXPECT_EQ(platform::readTextLines(file("Morning.txt"))->size(), 1000u);
    EXPECT_TRUE(f.log.entries.empty());
}

TEST_F(PlayListFilesTest, ALoadAppendsWhatFitsAndSaysTheListIsFull) {
    threeCarts();
    ASSERT_TRUE(files.save(file("Three.txt")));
    f.list.ClearOnAirPlaylistWithoutMessage();
    fillWith(498);
    testsupport::RedrawCounter view;
    // Attached after the list was filled, so the counter sees the redraws of the load alone.
    f.list.attachView(view);
    const int& redraws = view.redraws;

    ASSERT_TRUE(files.load(file("Three.txt")));
    // 498 events leave two free slots: A100 goes to 499 and ROT-2 to 500 with its mark. A partly
    // loaded file still counts as a success, while the second load below finds no free slot and
    // returns false.
    EXPECT_EQ(f.list.Schedulenumber(), 500);
    EXPECT_EQ(f.list.Schedule(499), (kestrane::playback::ScheduleSlot{a, 0, 0, 0, 0}));
    EXPECT_EQ(f.list.Schedule(500), (kestrane::playback::ScheduleSlot{rot, 1, 0, 0, 0}));
    EXPECT_EQ(f.list.ScheduleLogTime(500), "");
    // The third cart found no room: said, not dropped without a word.
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"The Schedule is FULL"});
    EXPECT_EQ(f.list.Schedulemark(), -2);
    EXPECT_EQ(redraws, 1);

    f.dialogs.shown.clear();
    EXPECT_FALSE(files.load(file("Three.txt")));
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"The Schedule is FULL"});
}

TEST_F(PlayListFilesTest, ALoadIntoAnEmptyListGivesTheThreeEvents) {
    threeCarts();
    ASSERT_TRUE(files.save(file("Three.txt")));
    f.list.ClearOnAirPlaylistWithoutMessage();
    // A mark other than -2 is set first, so the check below proves that the load resets it.
    f.list.setSchedulemark(7);
    f.dialogs.files = {file("Three.txt").string()};
    ASSERT_TRUE(files.LoadSchedule());
    EXPECT_EQ(f.render(), "A100|ROT-2*|C300");
    EXPECT_EQ(f.list.Schedulemark(), -2);
    EXPECT_EQ(f.dialogs.texts().size(), 1u); // only the file dialog
}

TEST_F(PlayListFilesTest, CartsMissingFromTheDirectoryAreCountedInOneMessage) {
    struct Case {
        std::vector<std::string> carts;
        std::string loaded;
        std::string message;
    };
    for (const auto& k : std::vector<Case>{
             {{"A100", "LOST1", "c300"},
              "A100|C300",
              "1 cart from the schedule was not loaded because it did not exist in the "
              "Directory"},
             {{"LOST1", "A100", "LOST2", "LOST3"},
              "A100",
              "3 carts from the schedule were not loaded because they did not exist in the "
              "Directory"}}) {
        SCOPED_TRACE(k.message);
        f.list.ClearOnAirPlaylistWithoutMessage();
        f.dialogs.shown.clear();
        // These files have no rotation lines at all, which a load accepts. "c300" finds C300
        // because the lookup ignores case, and lost carts are skipped without failing the load.
        writeLines(file("Some.txt"), k.carts);
        ASSERT_TRUE(files.load(file("Some.txt")));
        EXPECT_EQ(f.render(), k.loaded);
        EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{k.message});
    }
}

TEST_F(PlayListFilesTest, EmptyLinesAndMissingLinesLeaveTheListPacked) {
    // A saved note or special event is an empty line; a short file ends early.
    writeLines(file("Short.txt"), {"A100", "", "ROT-2", "", "C300"});
    ASSERT_TRUE(files.load(file("Short.txt")));
    EXPECT_EQ(f.render(), "A100|ROT-2|C300");
}

TEST_F(PlayListFilesTest, ADamagedFileLeavesTheListAsItWas) {
    f.append(NewEvent::owned(c));
    std::vector<std::string> lines(1000);
    lines[0] = "A100";
    lines[1] = "ROT-2";
    lines[500] = "0";
    // Index 501 is the rotation mark of slot 2, and "one" is no number. Both carts at the top are
    // known, so a load that appended while still reading would leave them in the list before it
    // met the bad line.
    lines[501] = "one";
    writeLines(file("Damaged.txt"), lines);
    EXPECT_FALSE(files.load(file("Damaged.txt")));
    EXPECT_EQ(f.render(), "C300");
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Loading the Schedule FAILED!"});
    EXPECT_EQ(f.log.entries.back().code, "LISTLOAD");
}

TEST_F(PlayListFilesTest, TheWeekFileIsNeverWrittenNorLoaded) {
    threeCarts();
    const fs::path week = root.dataRoot() / "KestraneSchdl" / "PCSched.kst";
    const fs::path configured = root.dataRoot() / "Schedules" / "Week.kst";
    testsupport::TempDataRoot::writeFile(week, "week bytes");
    testsupport::TempDataRoot::writeFile(configured, "other week bytes");
    // Both week files are reached by a path spelled differently from their own, one through ".."
    // and one through a linked folder, so comparing the path texts would miss them.
    fs::create_directory_symlink(root.dataRoot() / "Schedules", root.path() / "link");
    for (const fs::path& p :
         {root.dataRoot() / "KestraneSchdl" / ".." / "KestraneSchdl" / "PCSched.kst",
          root.path() / "link" / "Week.kst"}) {
        SCOPED_TRACE(p.string());
        EXPECT_TRUE(files.isWeekFile(p));
        EXPECT_FALSE(files.save(p));
        EXPECT_FALSE(files.load(p));
    }
    EXPECT_EQ(platform::readFile(week), "week bytes");
    EXPECT_EQ(platform::readFile(configured), "other week bytes");
    EXPECT_EQ(f.render(), "A100|ROT-2*|C300");
    // The refusal opens no dialog; the caller learns of it only from the false result.
    EXPECT_TRUE(f.dialogs.shown.empty());
    // A name that merely begins like the week file's, in the list folder, stays usable.
    EXPECT_FALSE(files.isWeekFile(file("pcsched.kst.txt")));
}

// The list buttons serve the play list only: in cart-machine mode they say so and neither ask
// for a file nor touch the list; in play-list mode they save and load through the dialogs,
// the save offering text files.
TEST_F(PlayListFilesTest, TheListButtonsServeThePlayListModeOnly) {
    threeCarts();
    EXPECT_FALSE(files.saveButton(false));
    EXPECT_FALSE(files.loadButton(false));
    EXPECT_EQ(f.dialogs.texts(), (std::vector<std::string>{kestrane::playback::kListOnlyMessage,
                                                           kestrane::playback::kListOnlyMessage}));
    EXPECT_EQ(f.render(), "A100|ROT-2*|C300");

    f.dialogs.shown.clear();
    f.dialogs.saveFiles = {file("Kept.txt").string()};
    ASSERT_TRUE(files.saveButton(true));
    f.dialogs.files = {file("Kept.txt").string()};
    ASSERT_TRUE(files.loadButton(true));
    // A load appends and does not replace, so the three saved events follow the three still in the
    // list.
    EXPECT_EQ(f.render(), "A100|ROT-2*|C300|A100|ROT-2*|C300");
    EXPECT_EQ(f.dialogs.shown.size(), 2u) << "a save dialog and an open dialog, nothing else";
}

TEST_F(PlayListFilesTest, DialogAndFileErrorsAreShown) {
    EXPECT_FALSE(files.chooseFileAndSave()); // cancelled
    EXPECT_FALSE(files.LoadSchedule());
    const fs::path absent = file("Absent.txt");
    EXPECT_FALSE(files.load(absent));
    EXPECT_FALSE(files.save(root.path() / "no such folder" / "x.txt"));
    // With no scripted answer a file dialog counts as cancelled. Each of the first two calls
    // therefore leaves two texts, the dialog's empty one and the message; the direct load and save
    // leave one each.
    EXPECT_EQ(f.dialogs.texts(),
              (std::vector<std::string>{"", "No File Selected!", "", "No File Selected!",
                                        "File " + absent.string() + "Does Not Exist",
                                        "Error saving Schedule."}));

    // A load waits while the players segue.
    segue = true;
    f.dialogs.shown.clear();
    // The load is turned down before the file dialog opens, so nothing at all is recorded.
    EXPECT_FALSE(files.LoadSchedule());
    EXPECT_TRUE(f.dialogs.shown.empty());
}

} // namespace
