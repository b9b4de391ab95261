#pragma once

#include "common/ScreenScale.h"

#include <array>
#include <span>

// The main window is designed on an 800 x 600 canvas and runs full screen: its design is scaled
// to the screen once at creation (common/ScreenScale.h); the fixed design places of its floating
// panels, and the geometry the panels take when they are shown. The window applies them; they
// are worked out here so that a screen size gives the same layout everywhere.
namespace kestrane::shell {

using common::kDesignHeight;
using common::kDesignWidth;
using common::scaledLength;
using common::scaledRect;
using common::scalePermille;
using common::ScreenRect;
using common::screenScaleFor;

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The left of the working area `pnlcenter`: centred on the screen, never left of 0.
int centredLeft(int screenWidth, int width);

// `Openpanel`: the place of a panel centred on the window, by integer division that rounds
// towards zero (a panel larger than the window gets negative offsets).
ScreenPoint centredPanel(int windowWidth, int windowHeight, int panelWidth, int panelHeight);
// The drop shadow of a floating panel lies 15 px right of and 12 px below it.
inline constexpr ScreenPoint kPanelShadowOffset{15, 12};
// The drop shadow of the message panel lies 16 px right of and 16 px below it.
inline constexpr ScreenPoint kMessageShadowOffset{16, 16};

// `FindLogDisplayShadow`: the shadow of the right-hand display moves away from it with the
// distance of the display's right and bottom edges from the screen's top-left corner, up to
// 32 px.
ScreenPoint logDisplayShadow(const ScreenRect& display, int screenWidth, int screenHeight);

// The week-schedule grid `strKN4Sched`: its eight column widths as fractions of the grid's
// width (10, 10, 26, 7, 5, 5, 2 and 7 of 73, each cut).
std::array<int, 8> scheduleGridColumns(int gridWidth);
// The lefts of the column titles `ttl1` .. `ttl8` over a grid whose left edge is `gridLeft`:
// each 1 pixel right of the end of the previous column.
std::array<int, 8> scheduleGridTitleLefts(int gridLeft, const std::array<int, 8>& columns);

// A fixed design place of `PositionObjectsInFormCreate` (design units, before scaling); a
// width or height of -1 keeps the control's design size.
struct DesignPlace {
    const char* control;
    int left;
    int top;
    int width = -1;
    int height = -1;
};
std::span<const DesignPlace> fixedDesignPlaces();

} // namespace kestrane::shell
