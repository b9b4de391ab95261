/*
 * Saves play lists and schedule grid columns to text files and loads such files back into the play
 * list, with scripted dialogs supplying the file names. The fixture ties a PlayListScheduleFiles
 * to a play list, a song picker with a fixed answer and a temporary data root. Loading tests write
 * In.txt, queue it as the dialog's answer and then check the list and the messages shown. Saving
 * tests compare the written bytes, line ends included.
 */
#include "main/schedules/PlayListScheduleFiles.h"
#include "platform/Files.h"
#include "tests/main/playback/PlayListFixture.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using kestrane::playback::NewEvent;
using kestrane::playback::PlayList;
using kestrane::schedules::PlayListScheduleFiles;
namespace fs = std::filesystem;

namespace {

// The music rotation's plain song pick: always `dir` (0: none found).
struct FixedSong final : kestrane::schedules::SongPicker {
    std::int32_t dir = 0;
    int picks = 0;
    std::int32_t Findrandomsong() override {
        ++picks;
        return dir;
    }
};

class PlayListScheduleFilesTest : public ::testing::Test {
protected:
    // Keeps the directory numbers of three carts, because slots of the play list refer to carts by
    // that number.
    PlayListScheduleFilesTest() : files(f.list, song, f.dialogs, f.log, root.dataRoot()) {
        a = f.addCart("A100");
        abc = f.addCart("ABC");
        c = f.addCart("C300");
    }
    fs::path file(const std::string& name) const { return files.folder() / name; }
    // Uses up slots with a cart of its own, so a test can come close to the 500 limit and still
    // recognise what a load added.
    void fillWith(int events) {
        const int filler = f.addCart("FILL");
        for (int k = 0; k < events; ++k)
            f.append(NewEvent::owned(filler));
    }
    void loadLines(const std::vector<std::string>& lines) {
        // The folder has to exist before In.txt can be written. The earlier dialogs are cleared so
        // that messages() holds only what this load shows.
        fs::create_directories(files.folder());
        ASSERT_TRUE(platform::writeTextLines(file("In.txt"), lines));
        f.dialogs.files = {file("In.txt").string()};
        f.dialogs.shown.clear();
        ASSERT_TRUE(files.Load500EventScheduleFromDisk());
    }
    // What was shown, the file dialog left out.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : f.dialogs.shown)
            if (s.kind != platform::ScriptedDialogs::Shown::Kind::FileDialog)
                out.push_back(s.text);
        return out;
    }

    // The order of these members matters: files is constructed from root, f and song and must come
    // after them.
    testsupport::TempDataRoot root;
    testsupport::PlayListFixture f;
    FixedSong song;
    PlayListScheduleFiles files;
    int a = 0, abc = 0, c = 0;
};

TEST_F(PlayListScheduleFilesTest, TheListIsSavedOneCartALineWithRotationsMarked) {
    f.append(NewEvent::owned(a));
    // The 1 marks a rotation. Its line is the cart padded to eight characters with "=" behind it,
    // "ABC     =". Carts without the mark are written unpadded.
    f.append(NewEvent::owned(abc, 1));
    f.append(NewEvent::owned(c));
    // Only the word NOTE is saved; the text of the note is not part of the file.
    f.append(NewEvent::note("say hello"));
    f.append(NewEvent::nonLibrary(testsupport::PlayListFixture::event("SOURCE 5")));
    f.dialogs.saveFiles = {(root.dataRoot() / "Playlist Schedules" / "Monday").string()};
    ASSERT_TRUE(files.Save500EventScheduleToDisk());
    EXPECT_TRUE(fs::is_directory(files.folder()));
    EXPECT_EQ(platform::readFile(file("Monday.txt")),
              "A100\r\nABC     =\r\nC300\r\nNOTE\r\nSOURCE 5\r\n");

    // A name that already ends in .txt, in any case, is kept.
    f.dialogs.saveFiles = {file("Tuesday.Txt").string()};
    ASSERT_TRUE(files.Save500EventScheduleToDisk());
    EXPECT_TRUE(fs::exists(file("Tuesday.Txt")));
    EXPECT_FALSE(fs::exists(file("Tuesday.Txt.txt")));
}

TEST_F(PlayListScheduleFilesTest, ALoadIntoANearlyFullListSaysWhatDidNotFit) {
    // With 498 slots taken, two of the three lines fit. They go to slots 499 and 500 in file
    // order, the rotation mark included, and the third is counted in the message.
    fillWith(498);
    loadLines({"A100", "ABC     =", "C300"});
    EXPECT_EQ(f.list.Schedulenumber(), 500);
    EXPECT_EQ(f.list.Schedule(499), (kestrane::playback::ScheduleSlot{a, 0, 0, 0, 0}));
    EXPECT_EQ(f.list.Schedule(500), (kestrane::playback::ScheduleSlot{abc, 1, 0, 0, 0}));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"MESSAGE: > 500 events. 1 could not be loaded !"});
}

TEST_F(PlayListScheduleFilesTest, LinesAreTakenInCapitalsAndUnknownCartsAreCounted) {
    const int twin = f.addCart("c300"); // the library holds C300 twice
    testsupport::RedrawCounter view;
    f.list.attachView(view);
    const int& redraws = view.redraws;
    f.append(NewEvent::owned(a));
    // The one line c300 adds both library entries that match without regard to case, in slots 3
    // and 4. The empty line is skipped without being counted, so the three failures are LOST, SONG
    // and nothing.
    loadLines({"  abc=", "", "LOST    =", "c300", "SONG", "nothing"});
    EXPECT_EQ(f.render(), "A100|ABC*|C300|c300");
    EXPECT_EQ(f.list.Schedule(4).DirNumber, twin);
    // No song picked: "SONG" finds nothing and is counted with the unknown carts.
    EXPECT_EQ(messages(), std::vector<std::string>{"WARNING: 3 file(s) did NOT exist and could "
                                                   "not be loaded to play !"});
    // The view is redrawn once for the whole load and not for each event added.
    EXPECT_EQ(redraws, 1);

    EXPECT_EQ(song.picks, 1);
    // With a song to pick, the word SONG is replaced by that cart at load time, so the list shows
    // C300 and no failure is reported.
    song.dir = c;
    f.list.ClearOnAirPlaylistWithoutMessage();
    loadLines({"SONG", "A100"});
    EXPECT_EQ(f.render(), "C300|A100");
    EXPECT_TRUE(messages().empty());
}

TEST_F(PlayListScheduleFilesTest, ALoadIsBoundedAtFiveHundredSlots) {
    // Starting from an empty list, 500 of the 520 lines fit and the other 20 are only counted.
    loadLines(std::vector<std::string>(520, "A100"));
    EXPECT_EQ(f.list.Schedulenumber(), 500);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"MESSAGE: > 500 events. 20 could not be loaded !"});
}

TEST_F(PlayListScheduleFilesTest, TheGridHourIsSavedAsItsCartColumn) {
    // A grid without a single cart is refused with a message before anything is written.
    std::vector<std::string> grid(100);
    EXPECT_FALSE(files.SaveScheduleToDiskAsPlayList(grid));
    EXPECT_EQ(f.dialogs.texts(),
              std::vector<std::string>{"Message:  the Schedule is empty and can not be saved !"});

    // Empty and blank cells are left out, so the gaps between events are not kept in the file. The
    // cells that remain are written just as they are: "A100    " keeps its trailing blanks.
    grid[0] = "A100    ";
    grid[3] = "BREAK";
    grid[7] = "  ";
    grid[9] = "C300";
    f.dialogs.saveFiles = {file("Hour").string()};
    ASSERT_TRUE(files.SaveScheduleToDiskAsPlayList(grid));
    EXPECT_EQ(platform::readFile(file("Hour.txt")), "A100    \r\nBREAK\r\nC300\r\n");
}

TEST_F(PlayListScheduleFilesTest, CancelledDialogsChangeNothing) {
    f.append(NewEvent::owned(a));
    // No file name is queued, so the dialogs answer as if cancelled. The folder is there all the
    // same, since is_empty would throw for a path that does not exist, but no file has been put
    // into it.
    EXPECT_FALSE(files.Save500EventScheduleToDisk());
    EXPECT_FALSE(files.Load500EventScheduleFromDisk());
    EXPECT_EQ(f.render(), "A100");
    EXPECT_TRUE(fs::is_empty(files.folder()));
}

} // namespace
