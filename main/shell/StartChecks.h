#pragma once

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/FontLibrary.h"

#include <filesystem>
#include <string>
#include <vector>

// Two checks of the start: the fonts the screens need, and the MPEG decoder library.
namespace kestrane::shell {

namespace startCheckTexts {
extern const char* const kFontsMissing;
extern const char* const kFontSourceMissing;
extern const char* const kDecoderFailed;
} // namespace startCheckTexts

// The fonts the screens are drawn in, each with the file names it is known by (upper case) and
// the line that names it when it is missing.
struct NeededFont {
    const char* line;
    std::vector<const char*> files;
};
const std::vector<NeededFont>& neededFonts();

// `AutoTestAndInstallFonts2`: when one of the screens' fonts is not among the system's fonts,
// the font files of the "Fonts" folder beside the data root (or in it, which wins) are loaded
// for this program alone; the system is not written to and nothing restarts. A font still
// missing afterwards is named to the operator, and a missing folder is reported (the screens
// then use substitutes). Returns the lines of the fonts still missing.
std::vector<std::string> AutoTestAndInstallFonts2(platform::FontLibrary& fonts,
                                                  platform::Dialogs& dialogs,
                                                  const std::filesystem::path& rootDir);

// `TestForAndMessageAboutMMMPEG32DLL`: the MPEG decoder library starts (`check`); when it does
// not, the operator is told without a wait (it runs on the main clock) and it is logged. True
// when the decoder works.
bool TestForAndMessageAboutMMMPEG32DLL(links::EventLog& log, platform::Dialogs& dialogs,
                                       bool (*check)(std::string* error));

} // namespace kestrane::shell
