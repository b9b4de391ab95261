#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::shell {

// A colour as stored by the station: 0x00BBGGRR, or a system colour (0xFF0000nn) or one of
// the two special values "clNone" and "clDefault".
using ColourValue = std::uint32_t;

inline constexpr ColourValue kMaroon = 0x000080;

// The colour's constant name ("clMaroon", "clSilver", "clBtnFace", ...) when it has one, else
// "$" and eight upper-case hexadecimal digits ("$00C08000"). This is the text form the setup
// file has always used.
std::string colourToText(ColourValue colour);

// The reverse: a constant name (any case), "$" + hex, "0x" + hex or a decimal number;
// nullopt for anything else (an empty text included).
std::optional<ColourValue> textToColour(std::string_view text);

} // namespace kestrane::shell
