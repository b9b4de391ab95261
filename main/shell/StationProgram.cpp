#include "main/shell/StationProgram.h"

#include "main/library/LibrarySize.h"
#include "platform/SystemPaths.h"

#include <algorithm>

namespace kestrane::shell {

StationProgram::StationProgram(Services s, MainWindowCreation::Hooks windowHooks) : services(s) {
    MainWindowCreation::Hooks hooks = std::move(windowHooks);
    hooks.GetDefaultLibrarySize = [this] {
        return library::GetDefaultLibrarySize({paths.rootDir, platform::systemDrive()});
    };
    hooks.CreateArraysForFormCreate = [this] {
        station = std::make_unique<Station>(values.defaultLibrarySize);
    };
    hooks.poweruptimerTimer = [this] {
        if (powerUp)
            powerUp->poweruptimerTimer();
    };
    creation_ = std::make_unique<MainWindowCreation>(s.dialogs, s.pc, s.locks, s.registry, s.timers,
                                                     paths, values, std::move(hooks));
}

StationProgram::~StationProgram() {
    // Timers and the audio threads stop before the objects their handlers reach.
    clockTimers.reset();
    hourLoader.reset();
    timedEvents.reset();
    engine.reset();
    if (audioEngine)
        audioEngine->shutdown();
    audioEngine.reset();
    audioSystem.reset();
}

MainWindowCreation::Outcome StationProgram::start() {
    const auto outcome = creation_->FormCreate();
    if (outcome == MainWindowCreation::Outcome::Created)
        build();
    return outcome;
}

void StationProgram::build() {
    if (!station)
        station = std::make_unique<Station>(values.defaultLibrarySize);
    if (services.interfaceUnit) {
        interfaceUnit = services.interfaceUnit;
    } else {
        interfaceUnit = &noInterfaceUnit;
        standIn("interface unit: switcher, serial strings and closures on the serial line");
    }
    buildShell();
    buildLibrary();
    buildAudio();
    buildAutomation();
    wireShell();
    wireLibrary();
    wireAutomation();
}

std::vector<std::string> StationProgram::notConnected() const {
    std::vector<std::string> out = standIns_;
    if (clockTimers) {
        for (const auto& place : clockTimers->sysTasks().unregistered())
            out.push_back("system-time timer: " + place);
        for (const auto& place : clockTimers->mainTasks().unregistered())
            out.push_back("main clock: " + place);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void StationProgram::soundSetUpFinished() {
    powerUp->StartAutomationifImproperlyShutdown();
    // From here the automation button works, and a start asked for at power-up begins.
    engine->setStartupComplete();
}

bool StationProgram::closeQuery() {
    if (!shutdown_)
        return true; // nothing was started: no data root, nothing to save
    return shutdown_->FormCloseQuery();
}

void StationProgram::terminate() {
    if (shutdown_)
        shutdown_->closeWithoutQuestion();
}

} // namespace kestrane::shell
