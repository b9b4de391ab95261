#pragma once

// The programs' windows are designed on an 800 x 600 canvas and scaled to the screen once, at
// creation, by one factor: the rules by which a screen size gives that factor and a design length
// its length on the screen, shared by the main window and the editor's window.
namespace common {

inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const ScreenRect&) const = default;
};

// `screenScale`: the screen width / 800 when the screen is at most 4:3 (or higher than wide),
// else its height / 600.
double screenScaleFor(int screenWidth, int screenHeight);
// A window is scaled by Trunc(screenScale x 1000) / 1000: the factor in thousandths.
int scalePermille(double screenScale);
// A design length scaled by `permille` thousandths (rounded to the nearest pixel, as the
// window's own scaling rounds).
int scaledLength(int designLength, int permille);
ScreenRect scaledRect(const ScreenRect& design, int permille);

} // namespace common
