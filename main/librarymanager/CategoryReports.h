#pragma once

#include "main/automation/MusicCategoryDirectory.h"
#include "main/library/DirectoryInfo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Dialogs;
}
namespace kestrane::links {
class EventLog;
}

// The Library Manager's reports on the music categories: every song's category marks, the songs
// of each category and the average song length of each category.
namespace kestrane::librarymanager {

inline constexpr const char* kAverageSongLengthTitle = "AVERAGE SONG LENGTH BY CATEGORY";
inline constexpr const char* kSaveSongsByCategoryTitle = "Save Songs by Category to file";

// "All Assignments": the category line of every record that names a file, in library order.
std::vector<std::string> allAssignmentsReport(const automation::MusicCategoryDirectory& categories);

// "Songs by Category": the automation's song list, a category the names list has no line for
// headed by its number.
std::vector<std::string> songsByCategoryReport(const automation::MusicCategoryDirectory& categories,
                                               const std::vector<std::string>& musicNames);

// "Average Song Length": the title, an empty line and "Category <n> = mm:ss.t" for each category
// with songs: the mean of their run times (from the directory entries the records name) rounded
// to tenths. A song whose run time cannot be read gives "Error: Catno: <n>, line: <record>" in
// place of its category's line.
std::vector<std::string>
averageSongLengthReport(const automation::MusicCategoryDirectory& categories,
                        const library::Directory& directory);

// What the reports draw on.
class CategoryReportSource {
public:
    virtual ~CategoryReportSource() = default;
    virtual const automation::MusicCategoryDirectory& categories() const = 0;
    virtual const library::Directory& directory() const = 0;
    // The main window's music names list (rotations on lines 1-5, then the categories).
    virtual std::vector<std::string> musicNames() const = 0;
};

// What the reports panel shows. Does nothing until the window attaches.
class CategoryReportsView {
public:
    virtual ~CategoryReportsView() = default;
    virtual void showReportsPanel(bool /*open*/) {}
    virtual void showCategoryReport(const std::string& /*heading*/,
                                    const std::vector<std::string>& /*lines*/) {}
};

// The reports panel ("Music Categories" of the library-by-type view).
class MusicCategoryReports {
public:
    MusicCategoryReports(CategoryReportSource& source, platform::Dialogs& dialogs,
                         links::EventLog& log, std::filesystem::path dataRoot);

    void attachView(CategoryReportsView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // The "Music Categories" button: the panel opens, or closes when it is open.
    void togglePanel();
    bool isOpen() const { return open_; }
    void showAllAssignments();
    void showSongsByCategory();
    void showAverageSongLength();
    const std::vector<std::string>& lines() const { return lines_; }
    // "Save to File": the shown list through a save dialog. False when cancelled or not written.
    bool saveToFile();

private:
    void show(const std::string& heading, std::vector<std::string> lines);

    CategoryReportSource& source_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    std::filesystem::path dataRoot_;
    CategoryReportsView noView_;
    CategoryReportsView* view_ = &noView_;
    bool open_ = false;
    std::vector<std::string> lines_;
};

} // namespace kestrane::librarymanager
