/*
 * Two start-up checks that tell the operator through dialogs when something needed is absent:
 * fonts and the MPEG decoder. The font check compares the system's font list with a fixed table,
 * tries to load files from a Fonts folder if anything is missing, then compares again and reports
 * what is still absent. The decoder check runs a function handed in by the caller and reports its
 * failure both on screen and in the event log. Neither stops the program; the caller gets the
 * result.
 */
#include "main/shell/StartChecks.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace kestrane::shell {

namespace fs = std::filesystem;

namespace startCheckTexts {
const char* const kFontsMissing = "MESSAGE: The following font(s) were not found: \n\r\n\r";
const char* const kFontSourceMissing =
    "MESSAGE:\n\r\n\r  The missing font(s) were not found !\n\r  Windows will substitute fonts "
    "for the\n\r  missing fonts but text in Ombrix will\n\r  not display properly !\n\r";
const char* const kDecoderFailed =
    "MPEG DECODER ERROR\n\r\n\rThe MPEG audio decoder (libmpg123) could not be started !!!\n\r"
    "Kestrane-Ombrix can not play MPEG audio files until it is installed.\n\r\n\r";
} // namespace startCheckTexts

// Each entry pairs the line shown to the operator, indented for the message, with the names that
// count as that font. The names must be upper case, because they are compared exactly with
// upper-cased text.
const std::vector<NeededFont>& neededFonts() {
    static const std::vector<NeededFont> fonts = {
        {"    Arial Narrow", {"ARIAL NARROW", "ARIALN.TTF"}},
        {"    Lucida Handwriting Italic", {"LUCIDA HANDWRITING ITALIC", "LHANDW.TTF"}},
        {"    Lucida Sans Unicode", {"LUCIDA SANS UNICODE", "LSANSUNI.TTF", "L_10646.TTF"}},
        {"    Westminster", {"WESTMINSTER", "WESTM.TTF"}},
    };
    return fonts;
}

namespace {

// One matching name is enough: "LSANSUNI.TTF" or "L_10646.TTF" alone satisfies Lucida Sans
// Unicode. The result keeps the table's order.
std::vector<std::string> missingFonts(const std::set<std::string>& present) {
    std::vector<std::string> missing;
    for (const auto& font : neededFonts()) {
        const bool found = std::any_of(font.files.begin(), font.files.end(),
                                       [&](const char* f) { return present.count(f) > 0; });
        if (!found)
            missing.push_back(font.line);
    }
    return missing;
}

std::string fontsMessage(const std::vector<std::string>& missing) {
    std::string text = startCheckTexts::kFontsMissing;
    for (const auto& line : missing)
        text += line + "\n\r";
    return text;
}

using platform::isFolder;

} // namespace

// Returns the message lines of the fonts still missing, empty when none are. Dialogs appear only
// if fonts remain missing after the folder has been tried.
std::vector<std::string> AutoTestAndInstallFonts2(platform::FontLibrary& fonts,
                                                  platform::Dialogs& dialogs,
                                                  const fs::path& rootDir) {
    std::set<std::string> present;
    for (const auto& f : fonts.systemFontFiles())
        present.insert(platform::toUpperAscii(platform::trim(f)));
    auto missing = missingFonts(present);
    if (missing.empty())
        return missing;

    // The folder beside the data root, then the one inside it; the last that exists is used.
    fs::path source;
    for (const fs::path& candidate : {rootDir.parent_path() / "Fonts", rootDir / "Fonts"})
        if (isFolder(candidate))
            source = candidate;
    if (source.empty()) {
        dialogs.message(fontsMessage(missing));
        dialogs.message(startCheckTexts::kFontSourceMissing);
        return missing;
    }

    std::vector<fs::path> files;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop, and the files gathered so far are
    // still used. An error from is_regular_file skips only that entry, since a successful
    // increment clears ec before the condition reads it.
    for (fs::directory_iterator it(source, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the load order the same from run to run.
    std::sort(files.begin(), files.end());
    // A file that is no font, or cannot be read, is passed over.
    for (const auto& file : files)
        if (fonts.loadForProgram(file))
            present.insert(platform::toUpperAscii(platform::trim(file.filename().string())));
    // Loaded files count by file name, so a loaded "arialn.ttf" becomes "ARIALN.TTF" and clears
    // Arial Narrow, while a renamed copy would still be reported.
    missing = missingFonts(present);
    if (!missing.empty())
        dialogs.message(fontsMessage(missing));
    return missing;
}

// Returns true with no message or log entry when the check succeeds. On failure the operator sees
// a fixed text, and the check's own error text goes only to the log.
bool TestForAndMessageAboutMMMPEG32DLL(links::EventLog& log, platform::Dialogs& dialogs,
                                       bool (*check)(std::string* error)) {
    std::string error;
    if (check(&error))
        return true;
    dialogs.notify(startCheckTexts::kDecoderFailed);
    log.UpdateEventLog("X", "mmmpeg32", "MPEG decoder failed", "",
                       "The MPEG audio decoder could not be started: " + error);
    return false;
}

} // namespace kestrane::shell
