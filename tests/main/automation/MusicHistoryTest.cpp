/*
 * Checks the files that carry automation's music state over a restart: the played and scheduled
 * histories with their separation logs, the back-to-back settings and the category separations.
 * Each test prepares files in a temporary setup folder, drives the object that loads or saves
 * them, and reads the result back from disk. For the histories the order matters: the two load
 * calls come first, and what they could read decides what saveHistories may write. Refusals and
 * failures are observed through scripted dialogs and a recording event log.
 */
#include "main/automation/MusicHistory.h"
#include "main/automation/MusicScheduling.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

using namespace kestrane::automation;
namespace fs = std::filesystem;

namespace {

class MusicHistoryTest : public ::testing::Test {
protected:
    // The tests write straight into the setup folder, so it must exist before the first of them
    // does.
    void SetUp() override { fs::create_directories(setup()); }
    fs::path setup() const { return root.dataRoot() / "KestraneSetup"; }
    // A file that cannot be read gives no lines, so a check on size or content fails plainly
    // instead of reading an empty optional.
    std::vector<std::string> linesOf(const char* file) const {
        return platform::readTextLines(setup() / file).value_or(std::vector<std::string>{});
    }

    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(MusicHistoryTest, PlayedMusicKeepsThousandLinesAcrossRestarts) {
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += "/library/song" + std::to_string(i) + ".wav\r\n";
    testsupport::TempDataRoot::writeFile(setup() / kPlayedMusicFile, ten);

    {
        // The block ends this object before the next one is made, so the later loads can get the
        // history from the files alone, as after a restart.
        MusicHistory history(setup(), log);
        history.LoadPlayedMusicArray();
        history.LoadScheduledMusicArray(); // both files missing: loaded empty
        ASSERT_EQ(history.playedMusicHistory.size(), kMusicHistorySize);
        EXPECT_EQ(history.playedMusicHistory[0], "/library/song1.wav");
        EXPECT_EQ(history.playedMusicHistory[9], "/library/song10.wav");
        // Ten stored lines fill entries 0 to 9; the rest of the 1000 are padded with empty text.
        EXPECT_EQ(history.playedMusicHistory[10], "");
        EXPECT_EQ(history.playedSeparationLog.size(), kMusicHistorySize); // file missing
        // The newest entry goes to the front and the others move back one, so song10 goes from
        // index 9 to 10 while the length stays 1000.
        pushNewest(history.playedMusicHistory, "/library/new.wav");
        EXPECT_TRUE(history.saveHistories());
    }
    auto saved = linesOf(kPlayedMusicFile);
    ASSERT_EQ(saved.size(), kMusicHistorySize);
    EXPECT_EQ(saved[0], "/library/new.wav");
    EXPECT_EQ(saved[10], "/library/song10.wav");
    EXPECT_EQ(linesOf(kPlayedSeparationFile).size(), kMusicHistorySize);
    EXPECT_EQ(linesOf(kScheduledMusicFile).size(), kMusicHistorySize);
    EXPECT_EQ(linesOf(kScheduledSeparationFile).size(), kMusicHistorySize);
    const std::string bytes = *platform::readFile(setup() / kPlayedMusicFile);
    // The path is 16 characters, and the line ending "\r\n" makes it 18.
    EXPECT_EQ(bytes.substr(0, 18), "/library/new.wav\r\n");

    // A restart: a file of 1000 lines, most of them empty, loads and saves as 1000 again.
    for (int restart = 0; restart < 2; ++restart) {
        // Two rounds show that loading and saving neither adds nor loses lines, even though nearly
        // all of them are empty.
        MusicHistory history(setup(), log);
        history.LoadPlayedMusicArray();
        history.LoadScheduledMusicArray();
        EXPECT_EQ(history.playedMusicHistory[0], "/library/new.wav");
        EXPECT_EQ(history.playedMusicHistory[999], "");
        ASSERT_TRUE(history.saveHistories());
        EXPECT_EQ(linesOf(kPlayedMusicFile).size(), kMusicHistorySize);
    }
    // Missing files are a normal first start and are not logged.
    EXPECT_TRUE(log.entries.empty());
}

// A close before power-up has loaded the histories, or after a load that could not read a
// file, must not write empty entries over the stored history.
TEST_F(MusicHistoryTest, OnlyWhatWasLoadedIsSaved) {
    const std::string stored = "/library/kept.wav\r\n";
    testsupport::TempDataRoot::writeFile(setup() / kPlayedMusicFile, stored);
    testsupport::TempDataRoot::writeFile(setup() / kScheduledMusicFile, stored);
    {
        MusicHistory history(setup(), log);
        // With nothing loaded there is nothing to write, and that counts as success: the stored
        // file keeps its bytes and no missing file is created.
        EXPECT_TRUE(history.saveHistories());
        EXPECT_EQ(platform::readFile(setup() / kPlayedMusicFile), stored);
        EXPECT_FALSE(fs::exists(setup() / kPlayedSeparationFile));
    }
    {
        // The played history cannot be read: a folder stands where its file was.
        fs::remove(setup() / kPlayedMusicFile);
        // A folder makes the path exist yet be unreadable, which is handled differently from a
        // missing file: a missing one loads as empty and may be saved.
        fs::create_directories(setup() / kPlayedMusicFile);
        MusicHistory history(setup(), log);
        history.LoadPlayedMusicArray();
        history.LoadScheduledMusicArray();
        // The two separation files are missing as well, but the unreadable one alone makes an
        // entry.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].title, "Music history not read");
        pushNewest(history.playedMusicHistory, "/library/new.wav");
        // The unread history is skipped, not tried and failed, so the result is true and the song
        // just pushed is not stored.
        EXPECT_TRUE(history.saveHistories());
        EXPECT_TRUE(fs::is_directory(setup() / kPlayedMusicFile)) << "left as it was";
        EXPECT_EQ(linesOf(kPlayedSeparationFile).size(), kMusicHistorySize) << "missing: saved";
        EXPECT_EQ(linesOf(kScheduledMusicFile).front(), "/library/kept.wav");
    }
}

TEST_F(MusicHistoryTest, LongFileLoadsItsFirstThousandLines) {
    std::vector<std::string> lines;
    for (int i = 0; i < 1500; ++i)
        lines.push_back("p" + std::to_string(i));
    ASSERT_TRUE(platform::writeTextLines(setup() / kScheduledMusicFile, lines));
    MusicHistory history(setup(), log);
    history.LoadScheduledMusicArray();
    // Lines p0 to p999 are kept. As the newest entries stand first, the cut drops the oldest.
    EXPECT_EQ(history.scheduledMusicHistory.size(), kMusicHistorySize);
    EXPECT_EQ(history.scheduledMusicHistory[999], "p999");
}

TEST_F(MusicHistoryTest, FileThatCannotBeWrittenIsLoggedAndTheNextStillWritten) {
    MusicHistory history(setup(), log);
    // Loading comes before the folder is made, so that all four lists count as loaded. The other
    // way round the played history would be skipped at the save and no write would fail.
    history.LoadPlayedMusicArray();
    history.LoadScheduledMusicArray();
    // A folder in place of the played history: its file cannot be replaced.
    fs::create_directories(setup() / kPlayedMusicFile);
    pushNewest(history.playedSeparationLog, "line");
    // One failed write makes the result false, but the remaining lists are still written.
    EXPECT_FALSE(history.saveHistories());
    EXPECT_EQ(linesOf(kPlayedSeparationFile).front(), "line");
    EXPECT_EQ(linesOf(kScheduledMusicFile).size(), kMusicHistorySize);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, "MUSICHST");
}

TEST_F(MusicHistoryTest, BackToBackFileOfSixLinesSetsTheSettings) {
    struct Case {
        const char* file;
        SeparationSettings expected;
    };
    // In the second case the x on line three leaves 50 and 4 in force and the last four settings
    // at their default of 2. In the third, even the good 50 and 4 are ignored, because the number
    // of lines is checked before any is taken.
    const Case cases[] = {
        {"50\r\n4\r\n1\r\n3\r\n0\r\n5\r\n", {50, 4, 1, 3, 0, 5}},
        {"50\r\n4\r\nx\r\n3\r\n0\r\n5\r\n", {50, 4, 2, 2, 2, 2}}, // stops at the bad line
        {"50\r\n4\r\n1\r\n", {40, 3, 2, 2, 2, 2}},                // not six lines: defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::TempDataRoot::writeFile(setup() / kBackToBackFile, c.file);
        // Fresh settings for each case keep values of the case before from passing for defaults.
        SeparationSettings s;
        BackToBackMemo memo(setup(), dialogs);
        memo.load(s);
        EXPECT_EQ(s, c.expected);
    }
    fs::remove(setup() / kBackToBackFile);
    SeparationSettings s;
    BackToBackMemo memo(setup(), dialogs);
    memo.load(s);
    // Without a file the memo is filled from the default settings, so it starts with six lines
    // that can be saved.
    EXPECT_EQ(memo.lines, (std::vector<std::string>{"40", "3", "2", "2", "2", "2"}));
}

TEST_F(MusicHistoryTest, BackToBackSaveChecksTheMemo) {
    SeparationSettings s;
    BackToBackMemo memo(setup(), dialogs);

    memo.lines = {"40", "3", "2", "2", "2"};
    EXPECT_FALSE(memo.Button121Click(s));
    EXPECT_TRUE(dialogs.sawText("Error: all 6 numbers must be entered !!!"));

    memo.lines = {"40", "3", "two", "2", "2", "2"};
    EXPECT_FALSE(memo.Button121Click(s));
    EXPECT_TRUE(dialogs.sawText("Error: only numbers can be entered !!!"));
    // A refused save changes neither the settings in use nor the file.
    EXPECT_EQ(s, SeparationSettings{});
    EXPECT_FALSE(fs::exists(setup() / kBackToBackFile));

    memo.lines = {"150", "3", "2", "2", "2", "2"};
    EXPECT_FALSE(memo.Button121Click(s));
    EXPECT_TRUE(dialogs.sawText("Error: the max Titles number is 100 !"));
    // The line is lowered from 150 to the limit of 100, but this click still saves nothing; it
    // takes another one to store the corrected value.
    EXPECT_EQ(memo.lines[0], "100");
    EXPECT_FALSE(fs::exists(setup() / kBackToBackFile));

    memo.lines = {"60", "5", "1", "1", "1", "1", "9"};
    // The change handler cuts the seventh line, so the save that follows finds exactly six.
    EXPECT_TRUE(memo.Memo9Change());
    EXPECT_EQ(memo.lines.size(), 6u);
    EXPECT_TRUE(memo.Button121Click(s));
    EXPECT_EQ(s, (SeparationSettings{60, 5, 1, 1, 1, 1}));
    EXPECT_EQ(linesOf(kBackToBackFile), (std::vector<std::string>{"60", "5", "1", "1", "1", "1"}));
}

TEST_F(MusicHistoryTest, CategorySeparationsSavesOnlyNumbers) {
    testsupport::TempDataRoot::writeFile(setup() / kCategorySeparationsFile, "5\r\n7\r\n");
    CategorySeparations panel(setup(), dialogs);
    // The counts are indexed by category number and may be longer than the list shown, which has
    // one row for each of the 25 valid categories. Row 10 is still category 10, because the first
    // left-out letter, L, is number 13.
    std::vector<int> counts(50, 0);
    counts[0] = 12;
    counts[10] = 3; // "I"
    panel.open(counts);
    ASSERT_EQ(panel.countLines.size(), 25u);
    EXPECT_EQ(panel.countLines[0], "12");
    EXPECT_EQ(panel.countLines[10], "3");
    // The stored separations are shown as they are, not padded to 25 lines.
    EXPECT_EQ(panel.memoLines, (std::vector<std::string>{"5", "7"}));
    EXPECT_TRUE(panel.visible);

    // An empty line is accepted, as the later save shows; the x alone refuses the whole memo and
    // keeps the panel open for correction.
    panel.memoLines = {"5", "", "x"};
    EXPECT_FALSE(panel.close());
    EXPECT_TRUE(dialogs.sawText(
        "Error: please enter numbers only into the Separation Box! Please try again"));
    EXPECT_TRUE(panel.visible);

    panel.memoLines = {"5", "", "9"};
    EXPECT_TRUE(panel.close());
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(linesOf(kCategorySeparationsFile), (std::vector<std::string>{"5", "", "9"}));
}

namespace {
// Keeps the names in a plain vector to satisfy the MusicScheduling constructor; the test below
// sets none.
struct NamesMemo final : MusicNamesMemo {
    std::vector<std::string> musicNames() const override { return names; }
    void setMusicNames(std::vector<std::string> n) override { names = std::move(n); }
    std::vector<std::string> names;
};
} // namespace

// The program's close with the separation panel open saves numbers as the close picture does;
// a line that is no number is not saved, and the event log says so: no box waits at the close.
TEST_F(MusicHistoryTest, CategorySeparationsOpenAtTheProgramsCloseAreSavedWithoutABox) {
    BackToBackMemo backToBack(setup(), dialogs);
    SeparationSettings separations;
    MusicCategoryDirectory categories(10);
    NamesMemo names;
    MusicScheduling music(backToBack, separations, categories, names, dialogs, log,
                          {setup(), root.dataRoot() / "Reports"});
    music.openCategorySeparations();
    music.closeCategorySeparationsForProgramClose({"3", "", "7"});
    EXPECT_EQ(linesOf(kCategorySeparationsFile), (std::vector<std::string>{"3", "", "7"}));

    // The x refuses all the lines, not just its own, so the file keeps the three from the call
    // before. The reason goes to the log with the same text the panel would show in a box.
    music.closeCategorySeparationsForProgramClose({"3", "x"});
    EXPECT_EQ(linesOf(kCategorySeparationsFile), (std::vector<std::string>{"3", "", "7"}));
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().title, "Category separations not saved");
    EXPECT_EQ(log.entries.back().message, "Category Separations.txt was not saved: " +
                                              std::string(CategorySeparations::kNumbersOnly));
}
