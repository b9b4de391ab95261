#pragma once

#include "main/schedules/WeekScheduleStore.h"
#include "platform/Clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

// The week files: the current week, up to five future weeks named after their Sunday, week
// templates, the Saturday swap that puts next week in place and the remote schedule root.
namespace kestrane::schedules {

class ScheduleGrid;

// The folder of the week templates under the data root.
inline constexpr const char* kWeekTemplateFolder = "Traffic and Billing/Templates";

// The week-selection buttons: `ss1` .. `ss6` on the schedule page, `st1` .. `st6` on the
// traffic page.
enum class WeekPage { Schedule, Traffic };

// What the week buttons show.
class WeekFilesView {
public:
    virtual ~WeekFilesView() = default;
    // Week 0 (current) .. 5 is selected: its buttons on both pages yellow, the others aqua.
    virtual void showSelectedWeek(int /*week*/) {}
    // The dates and file indicators (`SetupSelectSchedulesPnl`).
    virtual void showWeeks(const WeekSelection& /*weeks*/) {}
    // Label597: the schedule file in use (or the data root in use after Remote/Local).
    virtual void showSchedulePath(const std::string& /*text*/) {}
    virtual void hideSchedulePath() {}
    // `templatefilelistbox`: the week templates' names.
    virtual void showTemplates(const std::vector<std::string>& /*names*/) {}
    virtual void showBusy(bool /*busy*/) {}
    // A line of what the week buttons are doing ("Saving Schedule to: ...").
    virtual void showProgress(const std::string& /*text*/) {}
    // The week the grid edits: "Current week" or "Week of " + its Sunday's date.
    virtual void showWeekLabel(const std::string& /*text*/) {}
};

// The station started again on another data root (the power-up sequence in its re-run form).
class DataRootSwitch {
public:
    virtual ~DataRootSwitch() = default;
    // Why the station cannot change its data root now (it plays or records: a start on another
    // root would cut the audio and lose the recording), or empty when it can.
    virtual std::string switchRefused() const = 0;
    virtual void useDataRoot(const std::filesystem::path& root) = 0;
};

// The text shown before the operator picks the remote PC's "PCSched.kst".
std::string remoteRootExplanation();
// The data root a chosen remote "PCSched.kst" belongs to: the folder that holds its
// "KestraneSchdl" folder. nullopt when the name is not exactly "PCSched.kst" or the file is not
// in a "KestraneSchdl" folder.
std::optional<std::filesystem::path> remoteRootOf(const std::filesystem::path& chosen);

// The next Sunday's date text for a Saturday `t` (today + 1 - weekday + 7).
std::string nextSundayDateText(const platform::CivilTime& t);

class WeekFiles {
public:
    WeekFiles(ScheduleGrid& grid, WeekScheduleStore& store, WeekSchedule& week,
              const platform::Clock& clock, links::EventLog& log, platform::Dialogs& dialogs,
              DataRootSwitch& roots, std::filesystem::path dataRoot,
              std::filesystem::path localRoot);

    // A view attached anew is given the week label at the next clock tick.
    void attachView(WeekFilesView& view) {
        view_ = &view;
        shownWeekLabel_.reset();
    }
    void detachView() {
        view_ = &noView_;
        shownWeekLabel_.reset();
    }

    // 0 current week .. 5 week six.
    int selectedWeek() const { return selectedWeek_; }
    // "Current week", or "Week of " + the Sunday date the selected week's file is named after.
    std::string weekLabelText() const;
    // Every tick of the main clock: the week label, shown when its text changes.
    void showWeekLabel();
    std::filesystem::path templateFolder() const { return dataRoot_ / kWeekTemplateFolder; }
    std::vector<std::string> templateNames() const;

    // `SetupSelectSchedulesPnl`: the dates and indicators for today, shown.
    WeekSelection refresh();
    // `ss1Click`: the current week's file in use, loaded and shown.
    void selectCurrentWeek();
    // `ss2Click`: future week 1..5 (next week .. week six) from `page`. False when nothing
    // changed (no file on the traffic page, or the operator said No).
    bool selectWeek(int week, WeekPage page);
    // `Panel175Click` "Save Week as Template".
    bool saveWeekAsTemplate();
    // `Panel176Click` "Copy Template to Week": `templateName` of the template list.
    bool copyTemplateToWeek(const std::string& templateName);
    // `Panel177Click` "Delete Selected Week".
    bool deleteSelectedWeek();
    // `Panel178Click` "Delete Selected Template".
    bool deleteTemplate(const std::string& templateName);

    // `TestForAndUseNextWeeksSchedule`: every tick of the main clock. On Saturday at 22:59
    // next week's file replaces the current one, once; during hour 11 the guard is cleared.
    void TestForAndUseNextWeeksSchedule();
    bool swapDoneThisWeek() const { return swapGuard_; }

    // `MapPathToScheduleRemoteOmbrix` ("Remote"): false when cancelled or refused. Neither it
    // nor "Local" asks anything while the station cannot change its root: the reason is shown.
    bool mapToRemote();
    // `SpeedButton14Click` ("Local").
    bool useLocalRoot();
    bool mappedToRemote() const { return mappedToRemote_; }
    bool remotePathValid() const { return remotePathValid_; }

private:
    WeekSelection weeks() const;
    void useNextWeeksSchedule(const platform::CivilTime& now);
    void showPath();
    // False, after showing and logging why, when the data root cannot change now.
    bool rootMayChange();

    ScheduleGrid& grid_;
    WeekScheduleStore& store_;
    WeekSchedule& week_;
    const platform::Clock& clock_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    DataRootSwitch& roots_;
    std::filesystem::path dataRoot_;
    std::filesystem::path localRoot_;
    WeekFilesView noView_;
    WeekFilesView* view_ = &noView_;
    int selectedWeek_ = 0;
    std::string selectedWeekDate_; // the selected future week's Sunday, as its file names it
    std::optional<std::string> shownWeekLabel_;
    bool swapGuard_ = false;
    bool mappedToRemote_ = false;
    bool remotePathValid_ = true;
};

} // namespace kestrane::schedules
