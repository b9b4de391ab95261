#include "main/shell/ColourText.h"

#include "platform/Text.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kestrane::shell {
namespace {

struct NamedColour {
    const char* name;
    ColourValue value;
};

constexpr ColourValue kSystem = 0xFF000000;

// The standard colours first, so that a value with two names prints as the first.
constexpr std::array<NamedColour, 52> kNamedColours{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", kSystem | 0x00},
    {"clBackground", kSystem | 0x01},
    {"clActiveCaption", kSystem | 0x02},
    {"clInactiveCaption", kSystem | 0x03},
    {"clMenu", kSystem | 0x04},
    {"clWindow", kSystem | 0x05},
    {"clWindowFrame", kSystem | 0x06},
    {"clMenuText", kSystem | 0x07},
    {"clWindowText", kSystem | 0x08},
    {"clCaptionText", kSystem | 0x09},
    {"clActiveBorder", kSystem | 0x0A},
    {"clInactiveBorder", kSystem | 0x0B},
    {"clAppWorkSpace", kSystem | 0x0C},
    {"clHighlight", kSystem | 0x0D},
    {"clHighlightText", kSystem | 0x0E},
    {"clBtnFace", kSystem | 0x0F},
    {"clBtnShadow", kSystem | 0x10},
    {"clGrayText", kSystem | 0x11},
    {"clBtnText", kSystem | 0x12},
    {"clInactiveCaptionText", kSystem | 0x13},
    {"clBtnHighlight", kSystem | 0x14},
    {"cl3DDkShadow", kSystem | 0x15},
    {"cl3DLight", kSystem | 0x16},
    {"clInfoText", kSystem | 0x17},
    {"clInfoBk", kSystem | 0x18},
    {"clHotLight", kSystem | 0x1A},
    {"clGradientActiveCaption", kSystem | 0x1B},
    {"clGradientInactiveCaption", kSystem | 0x1C},
    {"clMenuHighlight", kSystem | 0x1D},
    {"clMenuBar", kSystem | 0x1E},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
}};

// The standard Windows scheme's system colours, by index (0x00BBGGRR).
constexpr std::array<ColourValue, 31> kSystemColours{{
    0xC8C8C8, // scroll bar
    0x000000, // background (desktop)
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application work space
    0xFF9933, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x544E43, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3-D dark shadow
    0xE3E3E3, // 3-D light
    0x000000, // info text
    0xE1FFFF, // info background
    0x000000, // (unused)
    0xCC6600, // hot light
    0xEAD1B9, // gradient active caption
    0xF2E4D7, // gradient inactive caption
    0xFF9933, // menu highlight
    0xF0F0F0, // menu bar
}};

std::optional<ColourValue> parseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    ColourValue v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return v;
}

} // namespace

std::string colourToText(ColourValue colour) {
    for (const auto& c : kNamedColours)
        if (c.value == colour)
            return c.name;
    char buf[12];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(colour));
    return buf;
}

ColourValue colourToRgb(ColourValue colour) {
    if ((colour & kSystem) == kSystem) {
        const ColourValue index = colour & 0xFF;
        return index < kSystemColours.size() ? kSystemColours[index] : 0x000000;
    }
    if (colour == 0x1FFFFFFF)
        return 0x000000;
    if (colour == 0x20000000)
        return kSystemColours[15];
    return colour & 0xFFFFFF;
}

std::optional<ColourValue> textToColour(std::string_view text) {
    const std::string t = platform::trim(text);
    if (t.empty())
        return std::nullopt;
    for (const auto& c : kNamedColours)
        if (platform::equalsIgnoreCase(t, c.name))
            return c.value;
    if (t[0] == '$')
        return parseHex(std::string_view(t).substr(1));
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        return parseHex(std::string_view(t).substr(2));
    if (const auto n = platform::parseWholeNumber(t))
        return static_cast<ColourValue>(*n);
    return std::nullopt;
}

} // namespace kestrane::shell
