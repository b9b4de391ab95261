// The PC tools' share of the station builder: the PC information report, the upkeep tools, the
// companion of the outside watchdog and the demo player.

#include "main/shell/StationProgram.h"

#include "common/SystemPcFacts.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <sstream>

namespace kestrane::shell {
namespace {

// The station as the watchdog's state files mirror it.
class StationForMonitor final : public MonitoredStation {
public:
    explicit StationForMonitor(StationProgram& program) : p_(program) {}
    bool unitPresent() const override { return p_.unitLink->corvexPresent(); }
    bool programSwitcherOn() const override { return p_.unitLink->switcherOn(); }
    bool timedEventPending() const override { return p_.timedEvents->timerRunning(); }
    bool playListEmpty() const override { return p_.station->playList.Schedule(1).DirNumber == 0; }
    bool unitReportsSilence() const override { return p_.unitLink->silenceReported(); }
    bool audioPresent() const override { return p_.audioEngine->audioPresent; }
    void ShutDownEverythingBeforeClosing() override {
        p_.shutdown_->ShutDownEverythingBeforeClosing();
    }

private:
    StationProgram& p_;
};

// The station's share of a demo's start and its voice-over in the cue player.
class StationForDemo final : public DemoStation {
public:
    explicit StationForDemo(StationProgram& program) : p_(program) {}
    void SetScreensToAir() override {
        std::error_code ec;
        std::filesystem::remove(p_.paths.setupDir() / "Opening Ombrix.txt", ec);
        p_.engine->stopAndClearPlayList();
    }
    bool playVoiceOver(const std::filesystem::path& file) override {
        auto& deck = p_.audioEngine->cueChain().deck(0);
        // Opened by the deck's worker: a voice-over found not to open later stays silent.
        if (!deck.setFileName(file.string()))
            return false;
        // The usual end trim.
        deck.setEndPointBeforeEndMs(p_.engine->settings.playShortAgain);
        auto& output = p_.audioEngine->waveOutQ();
        return output.running() || output.start();
    }
    void stopVoiceOver() override {
        p_.audioEngine->cueChain().deck(0).setFileName("");
        p_.audioEngine->waveOutQ().close();
    }

private:
    StationProgram& p_;
};

struct UpkeepSurroundings {
    explicit UpkeepSurroundings(StationProgram& p) : monitorStation(p), demoStation(p) {}
    StationForMonitor monitorStation;
    StationForDemo demoStation;
};

// The upkeep tools' options in the registry: the programs the stop button may end (names
// separated by ';') and the maker's web pages. None by default.
PcUpkeepSettings upkeepSettings(const platform::Registry& registry) {
    constexpr const char* kKey = "Software\\Velmora\\PcTools";
    PcUpkeepSettings s;
    std::istringstream names(registry.readString(kKey, "StopPrograms").value_or(""));
    for (std::string name; std::getline(names, name, ';');)
        if (!platform::trim(name).empty())
            s.stopPrograms.push_back(platform::trim(name));
    s.supportPage = registry.readString(kKey, "SupportPage").value_or("");
    s.updatePage = registry.readString(kKey, "UpdatePage").value_or("");
    s.tutorialPage = registry.readString(kKey, "TutorialPage").value_or("");
    return s;
}

} // namespace

void StationProgram::buildUpkeep() {
    auto surroundings = std::make_shared<UpkeepSurroundings>(*this);
    upkeepSurroundings_ = surroundings;
    auto& processes = *services.processes;

    pcFacts = std::make_unique<common::SystemPcFacts>(
        services.clock, services.pc, services.registry, services.timers, *audioSystem);
    pcInformation =
        std::make_unique<PcInformationReport>(*pcFacts, paths.rootDir / "Reports", *eventLog);
    pcInformationLink_.connect(pcInformation.get());

    upkeepSystem = std::make_unique<SystemUpkeep>();
    upkeep = std::make_unique<PcUpkeep>(
        *upkeepSystem, services.clock, clockSetter(), processes, *libraryFolder, services.dialogs,
        *eventLog, UpkeepFolders{platform::systemDrive() / "Velmora", paths.rootDir});
    upkeep->settings = upkeepSettings(services.registry);

    monitor = std::make_unique<MonitorCompanion>(
        MonitorCompanion::Places{paths.setupDir(), paths.startDir}, services.clock,
        surroundings->monitorStation, services.locks, processes, services.dialogs, *eventLog);
    demo = std::make_unique<DemoPlayer>(paths.rootDir, services.clock, surroundings->demoStation,
                                        services.dialogs, *eventLog);
}

void StationProgram::wireUpkeep() {
    auto& tasks = clockTimers->mainTasks();
    tasks.add("cpuUsageReadout", [this] { upkeep->cpuUsageReadout(); });
    tasks.add("TrimAppMemorySize", [this] { upkeep->TrimAppMemorySize(); });
    tasks.add("OmbrixMonitorRecovery", [this] { monitor->OmbrixMonitorRecovery(); });
    tasks.add("PlayADemo", [this] { demo->PlayADemo(""); });
}

} // namespace kestrane::shell
