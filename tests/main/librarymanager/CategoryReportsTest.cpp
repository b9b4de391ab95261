/*
 * Checks the text reports on music categories and the saving of a shown report to disk, using a
 * small library built in memory. The directory is filled first and the category index rebuilt from
 * it, and the report functions then read the two together. The saving test goes through a report
 * object instead, fed by a source that owns its own library, scripted dialogs that hand out file
 * names in order, and a log that collects lines.
 */
#include "main/librarymanager/CategoryReports.h"

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace kestrane;
using namespace kestrane::librarymanager;
namespace fs = std::filesystem;

// A small music library: songs in categories 0, 3 and I (10), one non-music cart, and one song
// in category I whose run time no one could read.
struct MusicLibrary {
    library::Directory directory{12};
    automation::MusicCategoryDirectory categories{12};

    void add(int index, const std::string& cart, const std::string& text,
             const std::string& runtime, const std::string& type = "M") {
        auto& e = directory[index];
        e.Path = "/lib/" + cart + "+song.wav";
        e.Cart = cart;
        e.Text = text;
        e.Runtime = runtime;
        e.Type = type;
    }
    MusicLibrary() {
        // One text can put a song in two categories: Artist[I3] counts for 10 and 3, and
        // Artist[03-MB] counts for 0 and 3. The averages below depend on these shared songs.
        add(1, "S1", "Artist[I3]", "03:00.0");
        add(2, "S2", "Artist[I]", "04:00.1");
        add(3, "AD1", "Spot[0]", "00:30.0", "S");
        add(4, "S3", "Artist[0]", "02:59.9");
        add(5, "S4", "Artist[03-MB]", "03:10.0");
        // The index is derived from the directory, so this has to follow the last add. A cart
        // added later would be missing from the reports until the next rebuild.
        categories.rebuild(directory);
    }
};

TEST(CategoryReports, AverageSongLengthPerCategoryWithSongs) {
    MusicLibrary lib;
    EXPECT_EQ(averageSongLengthReport(lib.categories, lib.directory),
              (std::vector<std::string>{
                  kAverageSongLengthTitle, "",
                  "Category 0 = 03:05.0", // (1799 + 1900) / 2 = 1849.5, rounded up
                  "Category 3 = 03:05.0", // (1800 + 1900) / 2
                  "Category 10 = 03:30.1" // (1800 + 2401) / 2 = 2100.5
              }));
}

TEST(CategoryReports, AnUnreadableRunTimeNamesItsCategoryAndRecord) {
    MusicLibrary lib;
    // The run time is changed after the rebuild, so the report has to take it from the directory
    // and not from the category index.
    lib.directory[2].Runtime = "4:0";
    const auto lines = averageSongLengthReport(lib.categories, lib.directory);
    ASSERT_EQ(lines.size(), 5u);
    // The error stands where the average of category 10 would be. The lines for 0 and 3 are still
    // given, which keeps the count at five.
    EXPECT_EQ(lines[4], "Error: Catno: 10, line: 2");
}

TEST(CategoryReports, SongsByCategoryHeadsUnnamedCategoriesByNumber) {
    MusicLibrary lib;
    // Five rotation lines, then names for "0" and "1" only.
    const std::vector<std::string> names{"D", "E", "F", "G", "H", "Gold", ""};
    // Category n finds its name at index 5 + n: 0 gets "Gold" at 5 and 1 gets the blank at 6,
    // while 3 and 10 lie past the end of the list and are headed by number alone.
    const auto lines = songsByCategoryReport(lib.categories, names);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "LIST OF MUSIC (TYPE M) BY CATEGORY");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "CATEGORY: 0  GOLD");
    EXPECT_EQ(lines[3], "  S3+song.wav");
    EXPECT_EQ(lines[4], "  S4+song.wav");
    EXPECT_EQ(lines[6], "CATEGORY: 1  "); // a blank name line still is a line
    // Whole lines are compared, so the heading of category 1 cannot pass for that of 10.
    const auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(at("CATEGORY: 3"));
    EXPECT_TRUE(at("CATEGORY: 10"));
    EXPECT_FALSE(at("CATEGORY: I  "));

    // The automation's own list keeps its code-and-blank heading.
    const auto automationList = automation::songListByCategory(lib.categories, names);
    EXPECT_NE(std::find(automationList.begin(), automationList.end(), "CATEGORY: I  "),
              automationList.end());
}

TEST(CategoryReports, AllAssignmentsHasOneLinePerSong) {
    MusicLibrary lib;
    const auto lines = allAssignmentsReport(lib.categories);
    ASSERT_EQ(lines.size(), 4u);
    // The index counts its songs from 1, the report lines from 0. S1 and S4 are in two categories
    // but take one line each, and the spot takes none.
    EXPECT_EQ(lines[0], automation::ConvertCategoryRecordToString(lib.categories.musicCatArray[1]));
    EXPECT_NE(lines[3].find("S4+song.wav"), std::string::npos);
}

// Keeps the title and text of logged events. Errors are dropped, so the number of lines is the
// number of events.
struct RecordingLog : links::EventLog {
    std::vector<std::string> lines;
    void UpdateEventLog(const std::string&, const std::string&, const std::string& title,
                        const std::string&, const std::string& text) override {
        lines.push_back(title + ": " + text);
    }
    void UpdateError(const std::string&, int, int) override {}
};

// Hands out references into its own library, so it must outlive whatever reads them. With no music
// names, the report heads its categories by number.
struct ReportSource : CategoryReportSource {
    MusicLibrary lib;
    const automation::MusicCategoryDirectory& categories() const override { return lib.categories; }
    const library::Directory& directory() const override { return lib.directory; }
    std::vector<std::string> musicNames() const override { return {}; }
};

TEST(CategoryReports, SaveToFileAddsTxtOnlyWhenMissing) {
    testsupport::TempDataRoot temp;
    ReportSource source;
    platform::ScriptedDialogs dialogs;
    RecordingLog log;
    MusicCategoryReports reports(source, dialogs, log, temp.path());
    reports.showSongsByCategory();
    // A copy taken before the saves, so that the file is compared with what was on show at that
    // time.
    const auto shown = reports.lines();

    // One name is used up by each save: "list" gains the ending, "other.TXT" has it already
    // whatever its case, the third lies in a folder that does not exist, and the fourth save finds
    // no name left.
    dialogs.saveFiles = {(temp.path() / "list").string(), (temp.path() / "other.TXT").string(),
                         (temp.path() / "no folder" / "x").string()};
    EXPECT_TRUE(reports.saveToFile());
    EXPECT_TRUE(reports.saveToFile());
    EXPECT_EQ(platform::readTextLines(temp.path() / "list.txt"), shown);
    EXPECT_TRUE(fs::exists(temp.path() / "other.TXT"));
    EXPECT_FALSE(fs::exists(temp.path() / "other.TXT.txt"));
    EXPECT_EQ(dialogs.shown[0].text, kSaveSongsByCategoryTitle);
    // The dialog offers its filter in Qt's form, not the "name|pattern" pair of another
    // toolkit, which a Qt dialog would show as it stands.
    EXPECT_EQ(dialogs.saveFilters[0], "Text files (*.txt)");

    EXPECT_FALSE(reports.saveToFile());
    // The failed write leaves one line in the log; the two good saves left none.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(reports.saveToFile()); // cancelled
}

} // namespace
