// The week files' share of the station builder: the week-selection buttons with the Saturday
// swap on the main clock, the hour, day and music templates and the hour export, all on the
// SCHEDULER screen's grid.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// "Remote" and "Local" start the station again on another data root: the request is kept and
// handed to the program's main loop, which closes this run the orderly way (every file saved and
// closed) and starts a new one on that root, which reads that root's files as any start does.
// While the station plays or records the root stays: a new start would cut the audio on air and
// close the recording half way.
class DataRootRestart final : public schedules::DataRootSwitch {
public:
    DataRootRestart(StationProgram& p, const library::RecorderState& recorder,
                    std::optional<std::filesystem::path>& requested)
        : p_(p), recorder_(recorder), requested_(requested) {}

    std::string switchRefused() const override {
        std::string busy;
        if (p_.engine && p_.engine->automationOn())
            busy = "the automation is on";
        else if (p_.cartWall && p_.cartWall->CartWallPlaying()) // any player, off automation
            busy = "a cart is playing";
        else if (recorder_.recordingRunning() || (p_.voiceTracks && p_.voiceTracks->recording()) ||
                 (p_.phoneRecorder && p_.phoneRecorder->recording()))
            busy = "a recording is running";
        if (busy.empty())
            return {};
        return "The data root can not be changed while " + busy +
               ". Stop it first, then press the button again.";
    }

    void useDataRoot(const std::filesystem::path& root) override {
        requested_ = root;
        p_.eventLog->UpdateEventLog("X", "PCSCHED", "Data root", "",
                                    "The station starts again on the data root " + root.string());
        if (p_.services.restarts)
            p_.services.restarts->restartOnDataRoot(root);
    }

private:
    StationProgram& p_;
    const library::RecorderState& recorder_;
    std::optional<std::filesystem::path>& requested_;
};

} // namespace

void StationProgram::buildWeekFiles() {
    auto& dialogs = services.dialogs;
    auto roots = std::make_shared<DataRootRestart>(*this, recorderState_, requestedDataRoot_);
    dataRootSwitch_ = roots;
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
