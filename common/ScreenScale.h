#pragma once

// How a program's windows are scaled to the screen they run on: one factor for the whole
// design, from the screen's size. The main program's and the editor's windows are designed on
// an 800 x 600 canvas and scaled by `screenScale` at creation; the companion programs' windows
// were drawn in pixels of a 1024 x 768 screen and grow with the screen by the same rule.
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

// The screen the companion programs' windows were drawn for: on it they keep their size.
inline constexpr int kCompanionScreenWidth = 1024;
inline constexpr int kCompanionScreenHeight = 768;
// The factor, in thousandths, of a companion program's windows on a screen of this size: the
// main program's screen scale over the one it has on a 1024 x 768 screen, so the companions
// grow with the screen as the main program does; never below 1000 (a smaller screen keeps the
// windows at the size they were drawn).
int companionPermille(int screenWidth, int screenHeight);

} // namespace common
