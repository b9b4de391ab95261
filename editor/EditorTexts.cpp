/*
 * Formats run times and judges the text of the silence box. The check and the hint both parse
 * through wholeNumber(), so they agree on what counts as a number; neither limits its range.
 */
#include "editor/EditorTexts.h"

#include "common/LevelTable.h"

#include <charconv>
#include <cstdio>

namespace halvex {

namespace {

std::string twoFigures(std::int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(n));
    return text;
}

// The box's text as a whole number (an optional sign, then figures only).
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but no plus, so a leading plus is stepped over. A number too big
    // for int sets ec and is refused.
    const auto [end, ec] = std::from_chars(first + (!text.empty() && text[0] == '+'), last, value);
    if (text.empty() || ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

std::string tenthstoruntime(std::int32_t tenths) {
    const std::int32_t t = tenths < 0 ? 0 : tenths;
    // 754 tenths give 1 minute, 154 / 10 = 15 seconds and 4 tenths: "01:15.4".
    return twoFigures(t % 36000 / 600) + ":" + twoFigures(t % 600 / 10) + "." +
           std::to_string(t % 10);
}

SilenceBoxCheck checkSilenceBox(const std::string& text) {
    if (!wholeNumber(text))
        return {"40", std::nullopt, "Please enter a number between 70 and 20"};
    return {text, text, {}};
}

std::string silenceBoxHint(const std::string& text) {
    const auto level = wholeNumber(text);
    if (!level)
        return "enter the silence level in dB... -20 to -70dB below max (---)";
    return "enter the silence trigger level in dB for Trim and Recorder... 20 to 70dB below "
           "peak out, (" +
           std::to_string(common::dBtoInt(*level)) + " out of 32767)";
}

} // namespace halvex
