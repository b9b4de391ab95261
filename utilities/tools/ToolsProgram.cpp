/*
 * Wires the tool objects to the services handed in and forwards opening and rescanning to them.
 */
#include "utilities/tools/ToolsProgram.h"

namespace kestrane::tools {

// The play devices are listed once here; a later change reaches the mixers through
// scanForSoundCards().
ToolsProgram::ToolsProgram(const Services& s)
    : audio_(s.audio), pcInformation_(s.pcFacts),
      pcSetup_(s.launcher, s.systemDrive, s.dialogs, s.log),
      signalGenerator_(s.audio, s.clock, s.timers, s.dialogs, s.log),
      soundMixers_(s.mixer, s.audio.outputDevices(), s.dialogs, s.log),
      terminal_(s.timers, s.clock, s.registry, s.dialogs, s.currentFolder, s.log) {}

void ToolsProgram::open() {
    soundMixers_.open();
    terminal_.open();
}

void ToolsProgram::scanForSoundCards() {
    soundMixers_.LoadSoundcardList(audio_.outputDevices());
}

} // namespace kestrane::tools
