/*
 * Runs the report panels: it builds a report on request, keeps the result as state and then tells
 * the attached view to read it. State is therefore set before each view call. The report generator
 * and the scheduled-music list share one save, which writes whichever is showing, while the
 * missing-files report has its own lines and panel. Both saves end in the same write helper, which
 * shows a failure to the operator.
 */
#include "main/schedules/ScheduleReportsScreen.h"

#include "common/TextReports.h"
#include "main/library/CartCheck.h"

namespace kestrane::schedules {

// Only references are kept, so everything passed in must outlive the screen; each report reads the
// week as it stands at that moment.
ScheduleReportsScreen::ScheduleReportsScreen(const WeekSchedule& week, const ScheduleGrid& grid,
                                             const library::Directory& directory,
                                             const library::LibrarySettings& library,
                                             const platform::Clock& clock,
                                             platform::Dialogs& dialogs,
                                             const ScheduledMusicSource& music)
    : week_(week), grid_(grid), directory_(directory), library_(library), clock_(clock),
      dialogs_(dialogs), musicSource_(music) {}

// The music list is hidden on opening and on closing alike, so the panel never opens with it still
// showing.
void ScheduleReportsScreen::toggleReportPanel() {
    reportPanel_ = !reportPanel_;
    hideScheduledMusic();
    view_->showReportPanel(reportPanel_);
}

void ScheduleReportsScreen::toggleScheduledMusic() {
    musicShown_ = !musicShown_;
    // Fetched anew at each showing and before the view is told, because the view reads the list
    // from here. Hiding leaves the old lines in place.
    if (musicShown_)
        music_ = musicSource_.scheduledMusicLines();
    view_->showScheduledMusic(musicShown_);
}

// Does nothing when the list is already hidden, which spares the view a needless call.
void ScheduleReportsScreen::hideScheduledMusic() {
    if (!musicShown_)
        return;
    musicShown_ = false;
    view_->showScheduledMusic(false);
}

void ScheduleReportsScreen::runReport(ScheduleReportKind kind) {
    // Hidden first, so that a following save writes the new report and not the music list.
    hideScheduledMusic();
    std::string error;
    report_ = buildAndWriteScheduleReport(week_, kind, settings.rootDir, error);
    kind_ = kind;
    cartBox_ = kind == ScheduleReportKind::Cart || kind == ScheduleReportKind::Spot;
    // The old jump is an index into the previous report's lines and means nothing in the new one.
    jump_.reset();
    view_->showReport();
    // Comes after the report is shown: a failed write costs only the file, and the operator still
    // sees the rows.
    if (!error.empty())
        dialogs_.message(error);
}

void ScheduleReportsScreen::jumpToCart(const std::string& typed) {
    const auto line = scheduleReportJump(report_.lines, typed);
    if (!line)
        return; // nothing larger: the selection stays
    jump_ = line;
    view_->showJump(*line);
}

// Both save paths end here. An empty error text means the file was written; otherwise the message
// is shown and false tells the caller to leave its panel as it is.
bool ScheduleReportsScreen::save(const std::vector<std::string>& lines, const std::string& chosen) {
    const std::string error = common::saveReportLines(common::withTextExtension(chosen), lines);
    if (!error.empty()) {
        dialogs_.message(error);
        return false;
    }
    return true;
}

void ScheduleReportsScreen::saveReport() {
    if (const auto chosen = dialogs_.chooseSaveFile("Save the displayed List",
                                                    reportsDir().string(), "Text files (*.txt)"))
        saveReport(*chosen);
}

bool ScheduleReportsScreen::saveReport(const std::string& chosen) {
    // The choice is made when the file is written; before any report has been run its list is
    // empty.
    return save(musicShown_ ? music_ : report_.lines, chosen);
}

std::string ScheduleReportsScreen::checkQuestion(MissingFilesScope scope) {
    const std::string start = "Would you like to view a report with scheduled files that do NOT "
                              "exist or Out of date range for ";
    switch (scope) {
    case MissingFilesScope::Hour:
        return start + "this hour?";
    case MissingFilesScope::Day:
        return start + "this day?";
    case MissingFilesScope::Week:
        // Week leaves the switch for the return below, so every path gives a question.
        break;
    }
    return start + "the entire week?";
}

void ScheduleReportsScreen::checkMissingFiles(MissingFilesScope scope) {
    if (dialogs_.ask(checkQuestion(scope)))
        showMissingFilesReport(scope);
}

void ScheduleReportsScreen::showMissingFilesReport(MissingFilesScope scope) {
    MissingFilesRequest request;
    request.scope = scope;
    // Day and hour are filled in for every scope, and the scope tells the report which of them
    // count.
    request.schedDay = grid_.schedDay();
    request.schedHour = grid_.schedHour();
    request.today = library::dayNumberOf(clock_.localTime());
    // Dates are tested only with startKillDate on and modeConsole off.
    request.testDates = library_.startKillDate && !library_.modeConsole;
    missing_ = missingFilesReport(week_, directory_, request);
    missingShown_ = true;
    view_->showMissingFiles(true);
}

void ScheduleReportsScreen::saveMissingFiles() {
    const auto chosen =
        dialogs_.chooseSaveFile("Save a List of scheduled Audio files that do not exist",
                                (reportsDir() / missing_.saveName).string(), "Text files (*.txt)");
    // Without a chosen file nothing is written and the panel stays open.
    if (chosen)
        saveMissingFiles(*chosen);
}

bool ScheduleReportsScreen::saveMissingFiles(const std::string& chosen) {
    // The panel closes only after a successful write, so after a failure the lines are still there
    // for another try.
    if (!save(missing_.lines, chosen))
        return false;
    closeMissingFiles();
    return true;
}

// Only the panel goes; the report's lines stay until the next check replaces them.
void ScheduleReportsScreen::closeMissingFiles() {
    missingShown_ = false;
    view_->showMissingFiles(false);
}

} // namespace kestrane::schedules
