// The reports' share of the station builder: the log screen over the event log, the music log
// report and the SCHEDULER screen's reports over the week in memory and the library.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {

void StationProgram::buildReports() {
    logScreen = std::make_unique<links::LogScreen>(*eventLog, services.timers, services.dialogs);
    logScreen->settings.rootDir = paths.rootDir;
    musicReport = std::make_unique<automation::MusicReportForm>(services.clock, services.dialogs);
    musicReport->settings.rootDir = paths.rootDir;
    scheduleReports = std::make_unique<schedules::ScheduleReportsScreen>(
        station->WeekSchedule, *scheduleGrid, station->state.Directory, librarySettings,
        services.clock, services.dialogs);
    scheduleReports->settings.rootDir = paths.rootDir;
}

} // namespace kestrane::shell
