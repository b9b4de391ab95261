/*
 * Capitalises typed call letters, stores them in the options and passes the trimmed form to the
 * now-playing outputs.
 */
#include "main/shell/CallLetters.h"

#include "platform/Text.h"

namespace kestrane::shell {

links::NowPlayingSettings nowPlayingSettingsOf(const SetupOptions& options) {
    return {platform::toUpperAscii(platform::trim(options.callletterbox))};
}

std::string changeCallLetters(SetupOptions& options, links::NowPlayingOutputs& outputs,
                              const std::string& typed) {
    options.callletterbox = platform::toUpperAscii(typed);
    // The box text keeps its outer spaces, while callLetters holds it trimmed.
    options.callLetters = platform::trim(options.callletterbox);
    outputs.applySettings(nowPlayingSettingsOf(options));
    return options.callletterbox;
}

} // namespace kestrane::shell
