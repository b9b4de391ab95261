#pragma once

#include <functional>
#include <random>

// What the library's rules read of the station's options while they run. Each is asked at
// the moment it matters, so a change on the setup screen takes effect at the next check.
// Unfilled, every option reads as off.
namespace kestrane::library {

struct LibrarySettings {
    // "Start and Kill dates" (chkStartKillDate): carts are tested against their dates.
    std::function<bool()> startKillDate = [] { return false; };
    // "Random Rotation" (chkRandomCartRot): rotation members are drawn at random.
    std::function<bool()> randomCartRotation = [] { return false; };
    // "Uppercase Search" (chkUpperCase): the keyboard text box shows upper case.
    std::function<bool()> upperCaseSearch = [] { return false; };
};

// The one seedable generator every random pick of the library draws from; the station owns
// it and tests seed it.
using RandomSource = std::mt19937;

} // namespace kestrane::library
