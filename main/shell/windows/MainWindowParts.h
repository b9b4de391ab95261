#pragma once

#include "main/shell/ColourText.h"

// What the source files of the main window share: colours of its panels and the design
// geometry of the right-hand list.
namespace kestrane::shell {

inline constexpr ColourValue kDarkBlue = 0x6A0000; // the flat look's panels
inline constexpr ColourValue kInfoIdle = 0x400000;
inline constexpr ColourValue kButtonOff = 6044214; // colorButtonOff
inline constexpr ColourValue kTimeInk = 0xFF8C8C;

inline constexpr int kListLeft = 410;
inline constexpr int kListWidth = 390;
inline constexpr int kRowTop = 70;
inline constexpr int kRowHeight = 14;

} // namespace kestrane::shell
