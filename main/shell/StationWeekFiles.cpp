// The week files' share of the station builder: the week-selection buttons with the Saturday
// swap on the main clock, the hour, day and music templates and the hour export, all on the
// SCHEDULER screen's grid.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// "Remote" and "Local" start the station again on another data root. Until the station can
// build its parts again while it runs, the choice is kept in "RemoteSchedPath" (which the next
// start reads) and the log says so.
class DataRootAtNextStart final : public schedules::DataRootSwitch {
public:
    explicit DataRootAtNextStart(links::EventLog& log) : log_(log) {}
    void useDataRoot(const std::filesystem::path& root) override {
        log_.UpdateEventLog("X", "PCSCHED", "Data root", "",
                            "The schedule's data root becomes " + root.string() +
                                " at the next start");
    }

private:
    links::EventLog& log_;
};

} // namespace

void StationProgram::buildWeekFiles() {
    auto& dialogs = services.dialogs;
    auto roots = std::make_shared<DataRootAtNextStart>(*eventLog);
    dataRootSwitch_ = roots;
    standIn("data-root switch: Remote and Local start the station again on the chosen data root "
            "(until then the choice is kept for the next start)");
    const auto localRoot = paths.localRootDir.empty() ? paths.rootDir : paths.localRootDir;
    weekFiles = std::make_unique<schedules::WeekFiles>(
        *scheduleGrid, *weekStore, station->WeekSchedule, services.clock, *eventLog, dialogs,
        *roots, paths.rootDir, localRoot);
    scheduleTemplates = std::make_unique<schedules::ScheduleTemplates>(
        *scheduleGrid, *eventLog, dialogs, services.clock, paths.rootDir);
    scheduleExport = std::make_unique<schedules::ScheduleExport>(
        *scheduleGrid, *weekStore, services.clock, *eventLog, dialogs);
    kn3Clock = std::make_unique<schedules::KN3ClockViewer>(*eventLog, dialogs, paths.rootDir);
}

void StationProgram::wireWeekFiles() {
    clockTimers->mainTasks().add("TestForAndUseNextWeeksSchedule",
                                 [this] { weekFiles->TestForAndUseNextWeeksSchedule(); });
    clockTimers->mainTasks().add("weekLabel", [this] { weekFiles->showWeekLabel(); });
}

} // namespace kestrane::shell
