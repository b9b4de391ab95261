#pragma once

#include <random>

// What the library's rules read of the station's options while they run. The station fills
// them from its setup options at power-up and whenever the setup file is read; a test sets them
// directly. Unfilled, every option is off.
namespace kestrane::library {

struct LibrarySettings {
    // "Start and Kill dates" (chkStartKillDate): carts are tested against their dates.
    bool startKillDate = false;
    // "Random Rotation" (chkRandomCartRot): rotation members are drawn at random.
    bool randomCartRotation = false;
    // "Uppercase Search" (chkUpperCase): the keyboard text box shows upper case.
    bool upperCaseSearch = false;
    // The console mode (modeConsole): no random play after a scan, and the quiet reload resets
    // the cart display and the search mode.
    bool modeConsole = false;
};

// The one seedable generator every random pick of the library draws from; the station owns
// it and tests seed it.
using RandomSource = std::mt19937;

} // namespace kestrane::library
