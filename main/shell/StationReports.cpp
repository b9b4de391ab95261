// The reports' share of the station builder: the log screen over the event log, the music log
// report and the SCHEDULER screen's reports over the week in memory and the library.

#include "main/shell/StationProgram.h"
#include "platform/Text.h"

namespace kestrane::shell {
namespace {

// The scheduled picks' separation report, as the SCHEDULER screen's reports list it.
class ScheduledMusicLines final : public schedules::ScheduledMusicSource {
public:
    explicit ScheduledMusicLines(const automation::MusicHistory& history) : history_(history) {}
    std::vector<std::string> scheduledMusicLines() const override {
        std::vector<std::string> lines;
        for (const auto& line : history_.scheduledSeparationLog)
            if (!platform::trim(line).empty())
                lines.push_back(line);
        return lines;
    }

private:
    const automation::MusicHistory& history_;
};

} // namespace

void StationProgram::buildReports() {
    logScreen = std::make_unique<links::LogScreen>(*eventLog, services.timers, services.dialogs);
    logScreen->settings.rootDir = paths.rootDir;
    musicReport = std::make_unique<automation::MusicReportForm>(services.clock, services.dialogs);
    musicReport->settings.rootDir = paths.rootDir;
    auto music = std::make_shared<ScheduledMusicLines>(*musicHistory);
    const schedules::ScheduledMusicSource* scheduledMusic = music.get();
    reportsSurroundings_ = music;
    scheduleReports = std::make_unique<schedules::ScheduleReportsScreen>(
        station->WeekSchedule, *scheduleGrid, station->state.Directory, librarySettings,
        services.clock, services.dialogs, *scheduledMusic);
    scheduleReports->settings.rootDir = paths.rootDir;
}

} // namespace kestrane::shell
