/*
 * Works out where panels and grid columns go, as plain integer arithmetic that keeps no state and
 * touches no control. A constant table holds the fixed places; the functions derive the rest from
 * the sizes passed in. The widths from scheduleGridColumns are meant to feed
 * scheduleGridTitleLefts, so the titles follow the grid's rounding.
 */
#include "main/shell/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace kestrane::shell {

namespace {

// Entries with width or height -1 keep the control's design size.
constexpr DesignPlace kFixedPlaces[] = {
    {"Panel173", 160, 72},
    {"testpnl", 552, 2},
    {"viewdirpnl", 192, 64},
    {"neweventpnl", 435, 37},
    {"ballgamepnl", 435, 37},
    {"rightmenupnl", 556, 364},
    {"MAINMENUPNL", 3, 35},
    {"specialeventpnl", 0, 536, 800, 49},
    {"myeventpnl", 110, 8},
    {"sortedlogpnl", 80, 104},
    {"logpnl", 0, 96},
    {"schedulepnl", 0, 96},
    {"recorderpnl", 0, 96},
    {"pnlLogDisplay", 0, 0},
    {"pnlLoadBeginning", 16, 184, 761, 129},
    {"pnlShadow", 32, 200, 761, 129},
    {"imgLoadBeginning", 8, 8, 742, 123},
    {"imgSaveName", 8, 8, 742, 123},
    // Below the right-hand view bar, whose DIRECTORY puts it away (with the sort buttons and
    // its own heading): over the bar it would hide the way out.
    {"pnlHelp", 436, 27, 365, 510},
    {"pnlMessage", 268, 216, 265, 81},
    {"pnlJinglesCopy", 0, 0, 409, 537},
    {"imgDirectory", 10, 10, 573, 27},
    {"imgOptionsBackground", 0, 0, 409, 393},
    {"pnlOptions", 0, 40},
    {"pnlSearch", 670, 536, 146, 45},
    {"pnlKeyboard", 613, 536, 208, 45},
    {"txtKeyboard", 5, 5, 60, 44},
    {"mskTime", 5, 5, 260, 44},
};

} // namespace

// A control wider than the screen starts at 0, so its left edge stays visible.
int centredLeft(int screenWidth, int width) {
    return std::max(0, (screenWidth - width) / 2);
}

// Unlike centredLeft this does not clamp: a panel 900 wide in a window 800 wide gets left -50 and
// overhangs both sides equally.
ScreenPoint centredPanel(int windowWidth, int windowHeight, int panelWidth, int panelHeight) {
    return {(windowWidth - panelWidth) / 2, (windowHeight - panelHeight) / 2};
}

// The shadow's offset grows with the panel's right and bottom edges, reaching 32 at the screen's
// edge: left 100, width 300 on a screen 800 wide gives 16, so the shadow starts at 116.
ScreenPoint logDisplayShadow(const ScreenRect& d, int screenWidth, int screenHeight) {
    // The cast to double comes before the division; in integers an edge short of the screen's
    // would give 0. A screen size of zero or less gives no offset.
    const int dx =
        screenWidth > 0
            ? static_cast<int>(std::trunc(static_cast<double>(d.left + d.width) / screenWidth * 32))
            : 0;
    const int dy = screenHeight > 0
                       ? static_cast<int>(
                             std::trunc(static_cast<double>(d.top + d.height) / screenHeight * 32))
                       : 0;
    return {d.left + dx, d.top + dy};
}

std::array<int, 8> scheduleGridColumns(int gridWidth) {
    static constexpr std::array<int, 8> kSeventyThirds{10, 10, 26, 7, 5, 5, 2, 7};
    std::array<int, 8> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = gridWidth * kSeventyThirds[i] / 73;
    return out;
}

std::array<int, 8> scheduleGridTitleLefts(int gridLeft, const std::array<int, 8>& columns) {
    std::array<int, 8> out{};
    int left = gridLeft;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = left;
        // The extra 1 steps over the line between columns.
        left += columns[i] + 1;
    }
    return out;
}

// The span views a static table, so it stays valid for the whole run.
std::span<const DesignPlace> fixedDesignPlaces() {
    return kFixedPlaces;
}

} // namespace kestrane::shell
