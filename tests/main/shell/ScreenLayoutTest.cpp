/*
 * Checks the arithmetic that fits an 800 by 600 design to a real screen: scale, scaled rectangles,
 * centring, the log display's shadow and the schedule grid's columns. The scale from
 * screenScaleFor goes through scalePermille into whole thousandths, the unit scaledRect and
 * scaledLength take. Literal expected pixels pin the rounding as well as the formulas.
 */
#include "main/shell/ScreenLayout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string_view>

using namespace kestrane::shell;

namespace {

TEST(ScreenLayout, TheWindowScalesByTheScreensWidthUpToFourThirdsElseByItsHeight) {
    const struct {
        int width, height;
        int permille;
    } cases[] = {
        {800, 600, 1000},   // the design screen
        {1024, 768, 1280},  // 4:3: by the width
        {1920, 1080, 1800}, // wider than 4:3: by the height
        {1280, 1024, 1600}, // narrower than 4:3: by the width
        {1366, 768, 1280},  {1600, 1200, 2000}, {640, 480, 800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalePermille(screenScaleFor(c.width, c.height)), c.permille)
            << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(screenScaleFor(1024, 768), 1.28);
    EXPECT_DOUBLE_EQ(screenScaleFor(1920, 1080), 1.8);
}

TEST(ScreenLayout, ScalingKeepsNeighboursTouching) {
    // Two controls side by side in the design stay side by side at any scale.
    const ScreenRect left{268, 216, 265, 81};
    const ScreenRect right{533, 216, 10, 81};
    for (int permille : {1000, 1280, 1600, 1800, 1333}) {
        const ScreenRect a = scaledRect(left, permille);
        const ScreenRect b = scaledRect(right, permille);
        EXPECT_EQ(a.right(), b.left) << permille;
    }
    // The size agrees with the distance between scaled edges: 268 * 1.28 gives 343 and 533 * 1.28
    // gives 682, so the width is 339; 216 gives 276 and 297 gives 380, so the height is 104, where
    // cutting 81 * 1.28 = 103.68 down would give 103.
    EXPECT_EQ(scaledRect({268, 216, 265, 81}, 1280), (ScreenRect{343, 276, 339, 104}));
    EXPECT_EQ(scaledLength(600, 1800), 1080);
}

TEST(ScreenLayout, TheWorkingAreaIsCentredButNeverLeftOfTheScreen) {
    EXPECT_EQ(centredLeft(1920, 1440), 240);
    EXPECT_EQ(centredLeft(1024, 1024), 0);
    EXPECT_EQ(centredLeft(1024, 1100), 0) << "wider than the screen: at 0";
    EXPECT_EQ(centredLeft(1025, 1022), 1);
}

TEST(ScreenLayout, OpenpanelCentresEvenAPanelLargerThanTheWindow) {
    EXPECT_EQ(centredPanel(1024, 767, 300, 200), (ScreenPoint{362, 283}));
    // Negative offsets round towards zero.
    EXPECT_EQ(centredPanel(1024, 767, 1101, 800), (ScreenPoint{-38, -16}));
    EXPECT_EQ(centredPanel(100, 100, 103, 100), (ScreenPoint{-1, 0}));
}

TEST(ScreenLayout, TheLogDisplaysShadowGrowsWithItsDistanceFromTheTopLeft) {
    // Right edge at the screen's right: 32 px; bottom at half the screen: 16 px.
    EXPECT_EQ(logDisplayShadow({0, 0, 1024, 384}, 1024, 768), (ScreenPoint{32, 16}));
    // The result is a position, not a bare offset: the right edge 100 + 412 = 512 is half of 1024,
    // so 16 px go onto the left 100, and the bottom 384 is half of 768, so 16 go onto the top 50.
    EXPECT_EQ(logDisplayShadow({100, 50, 412, 334}, 1024, 768), (ScreenPoint{116, 66}));
    EXPECT_EQ(logDisplayShadow({0, 0, 0, 0}, 1024, 768), (ScreenPoint{0, 0}));
}

TEST(ScreenLayout, TheScheduleGridsColumnsAreFractionsOfSeventyThreeAndTheTitlesFollowThem) {
    const auto columns = scheduleGridColumns(730);
    EXPECT_EQ(columns, (std::array<int, 8>{100, 100, 260, 70, 50, 50, 20, 70}));
    const auto cut = scheduleGridColumns(500);
    // Widths are cut down, not rounded: 500 * 7 / 73 = 47.9 gives 47.
    EXPECT_EQ(cut, (std::array<int, 8>{68, 68, 178, 47, 34, 34, 13, 47}));
    const auto titles = scheduleGridTitleLefts(20, columns);
    EXPECT_EQ(titles[0], 20);
    EXPECT_EQ(titles[1], 121);
    // One extra pixel for each column to the left: 20 + 650 + 7 = 677.
    EXPECT_EQ(titles[7], 20 + std::accumulate(columns.begin(), columns.begin() + 7, 0) + 7);
}

TEST(ScreenLayout, TheFixedPlacesHoldTheFloatingPanels) {
    // Returns a pointer into the table, which must therefore outlive the call; nullptr means no
    // such control.
    auto place = [](std::string_view name) -> const DesignPlace* {
        for (const auto& p : fixedDesignPlaces())
            if (name == p.control)
                return &p;
        return nullptr;
    };
    const DesignPlace* message = place("pnlMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->left, 268);
    EXPECT_EQ(message->width, 265);
    const DesignPlace* load = place("pnlLoadBeginning");
    const DesignPlace* shadow = place("pnlShadow");
    ASSERT_TRUE(load && shadow);
    EXPECT_EQ(shadow->left, load->left + 16);
    EXPECT_EQ(shadow->top, load->top + 16);
    EXPECT_EQ(shadow->width, load->width);
    const DesignPlace* events = place("neweventpnl");
    const DesignPlace* games = place("ballgamepnl");
    ASSERT_TRUE(events && games);
    EXPECT_EQ(events->left, games->left);
    EXPECT_EQ(events->top, games->top);
}

} // namespace
