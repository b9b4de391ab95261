/*
 * Builds three text reports on the music categories and lets the one last shown be saved. The free
 * functions work out the lines from the directories passed to them and keep no state.
 * MusicCategoryReports fetches its data anew on each request, keeps the lines in lines_ and passes
 * them to the attached view. saveToFile() writes those same lines, so a report has to be shown
 * before there is one to save.
 */
#include "main/librarymanager/CategoryReports.h"

#include "common/TimeText.h"
#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include <cmath>

namespace kestrane::librarymanager {

namespace fs = std::filesystem;

std::vector<std::string>
allAssignmentsReport(const automation::MusicCategoryDirectory& categories) {
    return automation::categoryListLines(categories);
}

std::vector<std::string> songsByCategoryReport(const automation::MusicCategoryDirectory& categories,
                                               const std::vector<std::string>& musicNames) {
    return automation::songListByCategory(categories, musicNames,
                                          automation::MissingCategoryName::Number);
}

std::vector<std::string>
averageSongLengthReport(const automation::MusicCategoryDirectory& categories,
                        const library::Directory& directory) {
    std::vector<std::string> lines{kAverageSongLengthTitle, ""};
    for (const int n : automation::validCategoryNumbers()) {
        long long sum = 0;
        long long count = 0;
        std::string error;
        // Starts at 1, so entry 0 is not looked at and the line number in an error is the array
        // index itself.
        for (std::size_t i = 1; i < categories.musicCatArray.size() && error.empty(); ++i) {
            const auto& record = categories.musicCatArray[i];
            if (record.blank() || record.path.empty() || !record.inCategory(n))
                continue;
            // Stays negative when the record points at no valid directory entry, which then counts
            // as an unreadable run time.
            std::int32_t tenths = -1;
            if (directory.validIndex(record.dirNumber))
                tenths = common::RunTimeToTenths("00:" + directory[record.dirNumber].Runtime.str());
            if (tenths < 0) {
                error = "Error: Catno: " + std::to_string(n) + ", line: " + std::to_string(i);
                break;
            }
            sum += tenths;
            ++count;
        }
        // The sum gathered so far is dropped for this category, and the next one is still worked
        // out.
        if (!error.empty()) {
            lines.push_back(error);
            continue;
        }
        if (count == 0)
            continue;
        // Songs of 1800, 1805 and 1806 tenths sum to 5411; the mean 1803.67 rounds to 1804, shown
        // as "03:00.4".
        const auto mean = static_cast<std::int32_t>(
            std::llround(static_cast<double>(sum) / static_cast<double>(count)));
        // "hh:mm:ss.t" less its hours.
        lines.push_back("Category " + std::to_string(n) + " = " +
                        common::TenthsToRunTime(mean).substr(3));
    }
    return lines;
}

MusicCategoryReports::MusicCategoryReports(CategoryReportSource& source, platform::Dialogs& dialogs,
                                           links::EventLog& log, fs::path dataRoot)
    : source_(source), dialogs_(dialogs), log_(log), dataRoot_(std::move(dataRoot)) {}

void MusicCategoryReports::togglePanel() {
    open_ = !open_;
    view_->showReportsPanel(open_);
}

// The lines are stored before the view is called, so lines() already returns the new report while
// the view draws it.
void MusicCategoryReports::show(const std::string& heading, std::vector<std::string> lines) {
    lines_ = std::move(lines);
    view_->showCategoryReport(heading, lines_);
}

void MusicCategoryReports::showAllAssignments() {
    show(automation::categoryListHeading(), allAssignmentsReport(source_.categories()));
}

void MusicCategoryReports::showSongsByCategory() {
    show("Songs by Category", songsByCategoryReport(source_.categories(), source_.musicNames()));
}

void MusicCategoryReports::showAverageSongLength() {
    show("Average Song Length", averageSongLengthReport(source_.categories(), source_.directory()));
}

bool MusicCategoryReports::saveToFile() {
    const auto chosen = dialogs_.chooseSaveFile(
        kSaveSongsByCategoryTitle, (dataRoot_ / "Reports").string(), "Text files (*.txt)");
    // A cancelled dialog ends quietly; only a failed write is logged and told to the operator.
    if (!chosen)
        return false;
    const fs::path file = automation::songListFileName(*chosen);
    std::string error;
    // A read-only file would refuse the write, so the mark is cleared first.
    platform::clearReadOnly(file);
    if (!platform::writeTextLines(file, lines_, &error)) {
        log_.UpdateEventLog("F", "LIBMGR", "Report not saved", "",
                            "The report could not be saved to " + file.string() + ": " + error);
        dialogs_.message("The list could not be saved to " + file.string() + ": " + error);
        return false;
    }
    return true;
}

} // namespace kestrane::librarymanager
