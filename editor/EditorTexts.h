#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Halvex's read-outs: run times from tenths of a second and the silence box's check and hint.
namespace halvex {

// Tenths of a second (a negative value counts as 0) as "mm:ss.t"; the hours are dropped, so
// the minutes wrap at 60: 36610 -> "01:01.0".
std::string tenthstoruntime(std::int32_t tenths);

// What a key released in the silence box leads to: a whole number is kept and written to
// SilenceLevel.txt (any value; its users bound it); anything else sets the box back to "40"
// with a message.
struct SilenceBoxCheck {
    std::string boxText;               // what the box reads afterwards
    std::optional<std::string> stored; // the line for SilenceLevel.txt, when one is written
    std::string message;               // shown to the operator; empty when none
};
SilenceBoxCheck checkSilenceBox(const std::string& text);
// The silence box's hint, with the amplitude its level stands for.
std::string silenceBoxHint(const std::string& text);

} // namespace halvex
