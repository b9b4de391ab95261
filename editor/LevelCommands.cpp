/*
 * Checks what the level commands need, then leaves the work to the editor or the level tools.
 * Normalizing goes through the editor, while the peak and the cart times are read straight from
 * its current file.
 */
#include "editor/LevelCommands.h"

#include "editor/LevelTools.h"

#include <cctype>

namespace halvex {

namespace {

bool isWholeNumber(const std::string& text) {
    // A sign standing alone is not skipped, so it fails the digit test below.
    std::size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

bool LevelCommands::normalizeToBox(const std::string& normBox) {
    if (!isWholeNumber(normBox)) {
        dialogs_.message(kNotANumber);
        return false;
    }
    return editor_.normalize(normBox);
}

bool LevelCommands::normalizeToFullScale() {
    return editor_.normalize("0");
}

std::optional<std::string> LevelCommands::cartTime(bool intro) {
    if (!editor_.isLoaded() || editor_.levelToolBusy())
        return std::nullopt;
    // The prefix is needed: the members of the same names hide the free functions.
    const std::string text =
        intro ? halvex::introText(editor_.currentFile()) : halvex::extroText(editor_.currentFile());
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> LevelCommands::introText() {
    return cartTime(true);
}

std::optional<std::string> LevelCommands::extroText() {
    return cartTime(false);
}

void LevelCommands::showPeak() {
    // Shows the raw sample with its sign, or -1 when the file cannot be read.
    dialogs_.message(std::to_string(peakLevel(editor_.currentFile())));
}

} // namespace halvex
