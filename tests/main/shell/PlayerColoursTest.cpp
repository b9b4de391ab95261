#include "main/shell/PlayerColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kestrane::shell;

namespace {

TEST(PlayerColours, ThePlayerPanelsGradeInSevenths) {
    const struct {
        ColourValue c1, c2;
        std::array<ColourValue, 7> panels;
    } cases[] = {
        // The same colour twice: six panels and the seventh all of it.
        {0x123456,
         0x123456,
         {0x123456, 0x123456, 0x123456, 0x123456, 0x123456, 0x123456, 0x123456}},
        // Black to white: steps of 36 on each component.
        {0x000000,
         0xFFFFFF,
         {0x000000, 0x242424, 0x484848, 0x6C6C6C, 0x909090, 0xB4B4B4, 0xD8D8D8}},
        // Downwards where colour 2's component is below colour 1's.
        {0x0000FF,
         0x000000,
         {0x0000FF, 0x0000DB, 0x0000B7, 0x000093, 0x00006F, 0x00004B, 0x000027}},
        // A system colour is taken as its value (the button face, 0xF0F0F0).
        {0xFF00000F,
         0xF0F0F0,
         {0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playerPanelGradient(c.c1, c.c2), c.panels) << std::hex << c.c1 << " " << c.c2;
}

TEST(PlayerColours, TheCartWallRowsGradeInThirtiethsOrAreDrawnAtRandom) {
    std::mt19937 random(7);
    const auto rows = cartWallGradient(0x000000, 0x0000FF, false, random);
    EXPECT_EQ(rows[0], 0x000000u);
    EXPECT_EQ(rows[1], 0x000008u);
    EXPECT_EQ(rows[29], 0x0000E8u) << "row 30 is 29 steps from colour 1";
    const auto drawn = cartWallGradient(0x000000, 0x0000FF, true, random);
    int differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_LE(redOf(drawn[i]), 254);
        EXPECT_LE(greenOf(drawn[i]), 254);
        EXPECT_LE(blueOf(drawn[i]), 254);
        differing += drawn[i] != rows[i];
    }
    EXPECT_GT(differing, 25);
}

TEST(PlayerColours, AClashingPlayerColourMovesUntilItIsFree) {
    const std::vector<ColourValue> wall{0x102030, 0x112131};
    const struct {
        std::array<ColourValue, 3> players;
        std::array<ColourValue, 3> after;
    } cases[] = {
        // Nothing clashes: nothing moves.
        {{0xFABD74, 0x9494FE, 0xC6FEAB}, {0xFABD74, 0x9494FE, 0xC6FEAB}},
        // Equal to a cart-wall colour: (1, 1, 1) steps past every taken colour.
        {{0x102030, 0x9494FE, 0xC6FEAB}, {0x122232, 0x9494FE, 0xC6FEAB}},
        // Grey is reserved.
        {{0x808080, 0x9494FE, 0xC6FEAB}, {0x818181, 0x9494FE, 0xC6FEAB}},
        // Equal to another player: the players are checked in turn, so player 1 moves.
        {{0x9494FE, 0x9494FE, 0xC6FEAB}, {0x9595FF, 0x9494FE, 0xC6FEAB}},
        // Pure white first becomes (254, 254, 254); 255 is never passed.
        {{0xFFFFFF, 0xFFFFFF, 0xC6FEAB}, {0xFEFEFE, 0xFFFFFF, 0xC6FEAB}},
        {{0x00FFFE, 0x00FFFE, 0xC6FEAB}, {0x01FEFF, 0x00FFFE, 0xC6FEAB}},
    };
    for (const auto& c : cases) {
        auto players = c.players;
        const auto changed = PlayColorsCheck(players, wall);
        EXPECT_EQ(players, c.after) << std::hex << c.players[0] << " " << c.players[1];
        for (std::size_t p = 0; p < 3; ++p)
            EXPECT_EQ(changed[p], c.players[p] != c.after[p]) << p;
    }
}

TEST(PlayerColours, AColourAlternatingBetweenTwoClashingValuesEndsOnAFreeOne) {
    // White, white and (254, 254, 254): player 1 alternates between white and (254, 254, 254),
    // which the other two hold.
    std::array<ColourValue, 3> players{0xFFFFFF, 0xFFFFFF, 0xFEFEFE};
    const std::vector<ColourValue> taken{0xFDFDFD};
    PlayColorsCheck(players, taken);
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_NE(players[p], 0x808080u);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), players[p]), 0) << p;
        for (std::size_t o = 0; o < 3; ++o) {
            if (o != p) {
                EXPECT_NE(players[p], players[o]) << p << " " << o;
            }
        }
    }
    // The search ends on the first free colour below the alternation; the others are free then.
    EXPECT_EQ(players[0], 0xFCFCFCu);
    EXPECT_EQ(players[1], 0xFFFFFFu);
    EXPECT_EQ(players[2], 0xFEFEFEu);

    // Every taken colour near white at once still ends.
    std::vector<ColourValue> all;
    for (int r = 250; r <= 255; ++r)
        for (int g = 250; g <= 255; ++g)
            for (int b = 250; b <= 255; ++b)
                all.push_back(rgbColour(r, g, b));
    std::array<ColourValue, 3> crowded{0xFFFFFF, 0xFEFEFE, 0xFEFFFE};
    PlayColorsCheck(crowded, all);
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(std::count(all.begin(), all.end(), crowded[p]), 0) << p;
}

} // namespace
