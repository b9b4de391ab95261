// The about window's share of the station builder: its version and console labels on the main
// clock.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {

void StationProgram::wireAboutLabels() {
    aboutLabels = std::make_unique<AboutLabels>(values.os, paths.setupDir());
    clockTimers->mainTasks().add("versionAndConsoleLabels",
                                 [this] { aboutLabels->versionAndConsoleLabels(); });
}

} // namespace kestrane::shell
