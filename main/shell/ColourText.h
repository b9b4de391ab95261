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
inline constexpr ColourValue kGray = 0x808080;
inline constexpr ColourValue kSilver = 0xC0C0C0;
inline constexpr ColourValue kWhite = 0xFFFFFF;
inline constexpr ColourValue kAqua = 0xFFFF00;
inline constexpr ColourValue kYellow = 0x00FFFF;
inline constexpr ColourValue kRed = 0x0000FF;
inline constexpr ColourValue kNavy = 0x800000;
inline constexpr ColourValue kBlack = 0x000000;

// The colour as red, green and blue (0x00BBGGRR): a system colour becomes the value the
// standard Windows scheme gives it, "clNone" black and "clDefault" the button face.
ColourValue colourToRgb(ColourValue colour);
inline int redOf(ColourValue rgb) {
    return static_cast<int>(rgb & 0xFF);
}
inline int greenOf(ColourValue rgb) {
    return static_cast<int>((rgb >> 8) & 0xFF);
}
inline int blueOf(ColourValue rgb) {
    return static_cast<int>((rgb >> 16) & 0xFF);
}
inline ColourValue rgbColour(int red, int green, int blue) {
    return static_cast<ColourValue>(red & 0xFF) | (static_cast<ColourValue>(green & 0xFF) << 8) |
           (static_cast<ColourValue>(blue & 0xFF) << 16);
}

// The colour's constant name ("clMaroon", "clSilver", "clBtnFace", ...) when it has one, else
// "$" and eight upper-case hexadecimal digits ("$00C08000"). This is the text form the setup
// file has always used.
std::string colourToText(ColourValue colour);

// The reverse: a constant name (any case), "$" + hex, "0x" + hex or a decimal number;
// nullopt for anything else (an empty text included).
std::optional<ColourValue> textToColour(std::string_view text);

} // namespace kestrane::shell
