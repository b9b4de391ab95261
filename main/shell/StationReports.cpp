// The reports' share of the station builder: the log screen over the event log.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {

void StationProgram::buildReports() {
    logScreen = std::make_unique<links::LogScreen>(*eventLog, services.timers, services.dialogs);
    logScreen->settings.rootDir = paths.rootDir;
}

} // namespace kestrane::shell
