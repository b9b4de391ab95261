#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/library/LibrarySettings.h"
#include "main/schedules/MissingFilesReport.h"
#include "main/schedules/ScheduleGrid.h"
#include "main/schedules/ScheduleReport.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::schedules {

// What the schedule report generator and the missing-files report show. Every method does
// nothing until the panels attach themselves; they read the screen's state when told.
class ScheduleReportsView {
public:
    virtual ~ScheduleReportsView() = default;
    // The report generator panel opened or closed.
    virtual void showReportPanel(bool /*shown*/) {}
    // A report was built: its header, lines and the cart box's state.
    virtual void showReport() {}
    // The cart box's jump chose this line.
    virtual void showJump(std::size_t /*line*/) {}
    // The missing-files report panel opened (with its lines) or closed.
    virtual void showMissingFiles(bool /*shown*/) {}
    // The scheduled-music list shown (with its lines) or hidden.
    virtual void showScheduledMusic(bool /*shown*/) {}
};

// The songs the music rotation picked while schedules were filled, as the reports list them.
class ScheduledMusicSource {
public:
    virtual ~ScheduledMusicSource() = default;
    // Their separation report lines, newest first (empty entries left out).
    virtual std::vector<std::string> scheduledMusicLines() const = 0;
};

// The SCHEDULER screen's reports: the schedule report generator (`reportspnl`, "Reports") with
// its five kinds, cart jump and save, and the missing-files checks of an hour, a day or the
// week ("Check Hour", "Check Day", "Check Week") with their report panel and save. Every report is
// built from the week in memory; files are written atomically and a failed write is shown.
class ScheduleReportsScreen {
public:
    struct Settings {
        std::filesystem::path rootDir;
    };

    ScheduleReportsScreen(const WeekSchedule& week, const ScheduleGrid& grid,
                          const library::Directory& directory,
                          const library::LibrarySettings& library, const platform::Clock& clock,
                          platform::Dialogs& dialogs, const ScheduledMusicSource& music);

    Settings settings;

    void attachView(ScheduleReportsView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // --- the report generator ------------------------------------------------------------------
    void toggleReportPanel(); // Panel171Click / ViewReportsPnl; Image107Click closes it too
    // Button80Click .. Button105Click: builds the kind, writes "Reports/Schedule Report.txt";
    // the by-cart kinds show the cart box emptied.
    void runReport(ScheduleReportKind kind);
    void jumpToCart(const std::string& typed); // Edit21KeyUp
    // Button66Click: asks for the file; the scheduled-music list while it shows, else the report.
    void saveReport();
    bool saveReport(const std::string& chosen);
    // "Scheduled Music": its list (`musicschedlistbox`) shown, filled anew, when hidden and
    // hidden when shown. The report buttons and the panel's opening hide it.
    void toggleScheduledMusic();
    bool scheduledMusicShown() const { return musicShown_; }
    const std::vector<std::string>& scheduledMusic() const { return music_; }

    // --- the missing-files report --------------------------------------------------------------
    // "Check Hour", "Check Day", "Check Week": asks first, then builds and shows the report.
    void checkMissingFiles(MissingFilesScope scope);
    // `ShowMissingFilesReport`: the report of the grid's selected hour or day, or the week.
    void showMissingFilesReport(MissingFilesScope scope);
    void saveMissingFiles(); // "Save Report to File": asks for the file, hides the panel
    bool saveMissingFiles(const std::string& chosen);
    void closeMissingFiles(); // the panel's close picture

    // --- state --------------------------------------------------------------------------------
    bool reportPanelShown() const { return reportPanel_; }
    const ScheduleReport& report() const { return report_; }
    std::optional<ScheduleReportKind> kind() const { return kind_; }
    bool cartBoxShown() const { return cartBox_; }
    std::optional<std::size_t> jumpLine() const { return jump_; }
    bool missingFilesShown() const { return missingShown_; }
    const MissingFilesResult& missingFiles() const { return missing_; }

    // The question asked before a check of `scope`.
    static std::string checkQuestion(MissingFilesScope scope);

private:
    std::filesystem::path reportsDir() const { return settings.rootDir / "Reports"; }
    bool save(const std::vector<std::string>& lines, const std::string& chosen);
    void hideScheduledMusic();

    const WeekSchedule& week_;
    const ScheduleGrid& grid_;
    const library::Directory& directory_;
    const library::LibrarySettings& library_;
    const platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    const ScheduledMusicSource& musicSource_;
    ScheduleReportsView noView_;
    ScheduleReportsView* view_ = &noView_;

    bool reportPanel_ = false;
    ScheduleReport report_;
    std::optional<ScheduleReportKind> kind_;
    bool cartBox_ = false;
    std::optional<std::size_t> jump_;
    bool missingShown_ = false;
    bool musicShown_ = false;
    std::vector<std::string> music_;
    MissingFilesResult missing_;
};

} // namespace kestrane::schedules
