#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Whether a finished take holds audio. A record input that delivered nothing (an idle play
// device heard through a loopback, a device that went away) leaves a file with a header and no
// frame: such a take is no recording, and filing it would give a cart a run time it cannot play
// and replace the cart's good audio with nothing.
namespace kestrane::recording {

// Why the take at `file` holds no audio: an empty file, or a wave file whose data hold no whole
// frame. Nullopt when it holds some (or its kind cannot be told from its header).
std::optional<std::string> takeWithoutAudio(const std::filesystem::path& file);

} // namespace kestrane::recording
