#pragma once

#include "main/shell/ColourText.h"

#include <array>
#include <random>
#include <span>

// The colours of the players and of the panels that show them. The player code marks a
// player's state by painting panels in that player's colour and recognises the state by
// comparing colours, so the three player colours must differ from one another and from every
// other colour those panels can take.
namespace kestrane::shell {

// The design colours of the six player indicators `pnlPlay1Ind` .. `pnlPlay6Ind`.
inline constexpr std::array<ColourValue, 6> kIndicatorColours{0xD9D9FF, 0xA8A8FF, 0x7575FF,
                                                              0x4444FF, 0x1313FF, 0x0000E1};

// `ButtonsColorSet`: the six player panels `pnlPlay1` .. `pnlPlay6` and, seventh, the library
// display's player panel, from colour 1 towards colour 2 in steps of a seventh of the
// difference (each component on its own, cut).
std::array<ColourValue, 7> playerPanelGradient(ColourValue colour1, ColourValue colour2);

// `JinglesColorSet`: the colours of the 30 cart-wall rows, from colour 1 towards colour 2 in
// steps of a thirtieth of the difference; with `randomColours` each row gets a colour of its
// own (each component 0..254).
std::array<ColourValue, 30> cartWallGradient(ColourValue colour1, ColourValue colour2,
                                             bool randomColours, std::mt19937& random);

// One step of the search for a free player colour: each component one up, 255 one down.
ColourValue nextPlayerColour(ColourValue colour);

// `PlayColorsCheck`: each player colour in turn (1, 2, 3) is moved until it equals none of
// `taken` (the panel, library-player, cart-wall and indicator colours), neither of the other two
// player colours, nor grey 0x808080. A colour whose components all lie at 254 or 255 can
// alternate between two values that both clash; the search then goes on downwards from the
// lower of them, one step on each component, so that it always ends. Which players changed.
std::array<bool, 3> PlayColorsCheck(std::array<ColourValue, 3>& players,
                                    std::span<const ColourValue> taken);

} // namespace kestrane::shell
