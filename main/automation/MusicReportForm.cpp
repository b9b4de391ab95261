/*
 * Turns a typed date range and a music log into report lines, which can then be saved as text. The
 * live log and a log the operator picks both end in report(), which replaces lines_ as a whole.
 * Saving writes whatever lines_ holds at that moment, so dates changed since the last report have
 * no effect on the saved file. The view is told once the state has changed and reads it back from
 * the form.
 */
#include "main/automation/MusicReportForm.h"

#include "common/TextReports.h"
#include "main/library/CartCheck.h"

#include <system_error>

namespace kestrane::automation {

MusicReportForm::MusicReportForm(const platform::Clock& clock, platform::Dialogs& dialogs)
    : clock_(clock), dialogs_(dialogs) {}

std::filesystem::path MusicReportForm::liveLog() const {
    return settings.rootDir / "KestraneSetup" / "MusicArtistLog";
}

void MusicReportForm::resetDates() {
    const int today = library::dayNumberOf(clock_.localTime());
    endDate_ = reportDateText(today);
    // Both end days count in the report, so a start of 03/03 and an end of 03/10 cover eight
    // calendar days.
    startDate_ = reportDateText(today - 7);
    view_->showReport();
}

void MusicReportForm::createReport() {
    // Emptied first, so that a missing log leaves an empty list and a count of 0 rather than the
    // previous report.
    lines_.clear();
    std::error_code ec;
    // With the error code this call does not throw; a path that cannot be examined is answered
    // like a missing log.
    if (std::filesystem::is_regular_file(liveLog(), ec)) {
        report(liveLog());
        return;
    }
    view_->showReport();
    dialogs_.message(missingMusicArtistLogMessage(settings.rootDir));
}

void MusicReportForm::findMusicArtistLog() {
    if (const auto file = dialogs_.chooseFile("Find MusicArtistLog",
                                              (settings.rootDir / "Music Artist Logs").string()))
        report(*file);
}

void MusicReportForm::report(const std::filesystem::path& file) {
    MusicLogReport r = GetBMIReport(file, startDate_, endDate_);
    lines_ = std::move(r.lines);
    view_->showReport();
    if (!r.error.empty())
        dialogs_.message(r.error);
}

void MusicReportForm::saveReport() {
    if (const auto chosen =
            dialogs_.chooseSaveFile("", settings.rootDir.string(), "Text files (*.txt)"))
        saveReport(*chosen);
}

bool MusicReportForm::saveReport(const std::string& chosen) {
    const std::string error = common::saveReportLines(common::withTextExtension(chosen), lines_);
    if (error.empty())
        return true;
    dialogs_.message(error);
    return false;
}

} // namespace kestrane::automation
