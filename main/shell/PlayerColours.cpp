/*
 * Computes the colour runs of the player panels and the cart wall, and moves clashing player
 * colours apart. Both gradients convert their two end colours first, then shift red, green and
 * blue separately through one integer step helper. The clash check advances a colour with the
 * single-step function and stores the result before it looks at the next player, so the players'
 * order decides which one gives way.
 */
#include "main/shell/PlayerColours.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kestrane::shell {

namespace {

// One component moved `steps` steps of `a` towards `b`, a step being |b - a| / `parts`.
int towards(int a, int b, int parts, int steps) {
    // The division cuts, so fewer than `parts` steps never pass b, and a difference below `parts`
    // gives no movement: 0 to 255 in 7 parts moves by 36 and stands at 216 after 6 steps, while 10
    // to 30 in 30 parts stays at 10.
    const int step = std::abs(b - a) / parts;
    return b < a ? a - step * steps : a + step * steps;
}

} // namespace

std::array<ColourValue, 7> playerPanelGradient(ColourValue colour1, ColourValue colour2) {
    const ColourValue c1 = colourToRgb(colour1);
    const ColourValue c2 = colourToRgb(colour2);
    std::array<ColourValue, 7> out{};
    for (int k = 0; k < 7; ++k)
        out[static_cast<std::size_t>(k)] =
            rgbColour(towards(redOf(c1), redOf(c2), 7, k), towards(greenOf(c1), greenOf(c2), 7, k),
                      towards(blueOf(c1), blueOf(c2), 7, k));
    return out;
}

std::array<ColourValue, 30> cartWallGradient(ColourValue colour1, ColourValue colour2,
                                             bool randomColours, std::mt19937& random) {
    const ColourValue c1 = colourToRgb(colour1);
    const ColourValue c2 = colourToRgb(colour2);
    std::array<ColourValue, 30> out{};
    std::uniform_int_distribution<int> component(0, 254);
    for (int r = 0; r < 30; ++r) {
        if (randomColours) {
            // Separate statements fix the draw order as red, green, blue; as arguments of one call
            // their order would be unspecified.
            const int red = component(random);
            const int green = component(random);
            const int blue = component(random);
            out[static_cast<std::size_t>(r)] = rgbColour(red, green, blue);
        } else {
            out[static_cast<std::size_t>(r)] = rgbColour(towards(redOf(c1), redOf(c2), 30, r),
                                                         towards(greenOf(c1), greenOf(c2), 30, r),
                                                         towards(blueOf(c1), blueOf(c2), 30, r));
        }
    }
    return out;
}

ColourValue nextPlayerColour(ColourValue colour) {
    const ColourValue c = colourToRgb(colour);
    // A component at the top swings instead of wrapping to 0: 253, 254, 255, 254.
    auto up = [](int v) { return v >= 255 ? 254 : v + 1; };
    return rgbColour(up(redOf(c)), up(greenOf(c)), up(blueOf(c)));
}

std::array<bool, 3> PlayColorsCheck(std::array<ColourValue, 3>& players,
                                    std::span<const ColourValue> taken) {
    std::array<bool, 3> changed{};
    for (std::size_t p = 0; p < players.size(); ++p) {
        auto clashes = [&](ColourValue x) {
            if (x == kGray)
                return true;
            // Players before p already hold their moved colours, later ones their incoming ones:
            // if 1 and 2 are equal, 1 moves first.
            for (std::size_t o = 0; o < players.size(); ++o)
                if (o != p && players[o] == x)
                    return true;
            return std::find(taken.begin(), taken.end(), x) != taken.end();
        };
        ColourValue x = players[p];
        std::vector<ColourValue> seen;
        while (clashes(x)) {
            // Each step depends on the colour alone, so a repeated value means the upward search
            // is going round in a cycle.
            if (std::find(seen.begin(), seen.end(), x) != seen.end()) {
                // The two values of the alternation both clash: walk down from the lower one.
                // Each step gives a colour not met before, and there are fewer clashing colours
                // than steps down to black.
                ColourValue low = colourToRgb(std::min(x, nextPlayerColour(x)));
                auto down = [](int v) { return v > 0 ? v - 1 : 0; };
                for (int guard = 0; guard < 256 && clashes(low); ++guard)
                    low = rgbColour(down(redOf(low)), down(greenOf(low)), down(blueOf(low)));
                x = low;
                break;
            }
            seen.push_back(x);
            x = nextPlayerColour(x);
        }
        if (x != players[p]) {
            players[p] = x;
            changed[p] = true;
        }
    }
    return changed;
}

} // namespace kestrane::shell
