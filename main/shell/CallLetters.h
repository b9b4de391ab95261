#pragma once

#include "main/links/NowPlayingOutputs.h"
#include "main/shell/SetupFile.h"

#include <string>

// The station's call letters as the setup box `callletterbox` holds them. The box turns what is
// typed into capitals; the now-playing outputs take its trimmed text at power-up and again at
// every change of the box, so a new name reaches the RDS text with the next entry, not only
// after a restart.
namespace kestrane::shell {

// The now-playing outputs' settings as the setup options hold them.
links::NowPlayingSettings nowPlayingSettingsOf(const SetupOptions& options);

// The box changed to `typed`: kept in capitals in the setup options (the setup file saves them)
// and handed to the outputs at once. Returns the box's new text.
std::string changeCallLetters(SetupOptions& options, links::NowPlayingOutputs& outputs,
                              const std::string& typed);

} // namespace kestrane::shell
