#include "main/shell/LedReadouts.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrane::shell;

namespace {

// The figures of positions first..last of a row, as one string.
std::string figures(const LedReadouts& leds, int row, int first, int last) {
    std::string out;
    for (int p = first; p <= last; ++p)
        out += static_cast<char>('0' + leds.digit(row, p).value);
    return out;
}

TEST(LedReadouts, LEDDigitsWritesTheFiguresOfTheChosenPositions) {
    const struct {
        std::int32_t tenths;
        int row, first, last;
        std::string shown; // positions 1..7
    } cases[] = {
        // A negative time shows as zero.
        {-5, kLedPlayer1Time, 3, 7, "0000000"},
        // One hour: mm:ss.t 00:00.0 on a player's time row, 01:00:00.0 on the schedule row.
        {36000, kLedPlayer1Time, 3, 7, "0000000"},
        {36000, kLedScheduleRow, 1, 7, "0100000"},
        {754, kLedPlayer1Time + 1, 3, 7, "0001154"},
        {863999, kLedClockRow, 1, 6, "2359590"},
        // An intro row shows ss.t on positions 5..7.
        {123, kLedPlayer1Intro, 5, 7, "0000123"},
    };
    for (const auto& c : cases) {
        LedReadouts leds;
        leds.LEDDigits(c.tenths, c.row, c.first, c.last);
        EXPECT_EQ(figures(leds, c.row, 1, 7), c.shown) << c.tenths << " on row " << c.row;
    }
}

TEST(LedReadouts, AHundredHoursLeavesTheRowAsItWas) {
    LedReadouts leds;
    ASSERT_TRUE(leds.LEDDigits(12 * 36000 + 34 * 600 + 56 * 10 + 7, kLedScheduleRow, 1, 7));
    EXPECT_EQ(figures(leds, kLedScheduleRow, 1, 7), "1234567");
    EXPECT_FALSE(leds.LEDDigits(3600000, kLedScheduleRow, 1, 7));
    EXPECT_EQ(figures(leds, kLedScheduleRow, 1, 7), "1234567");
    // The same time again changes nothing either.
    EXPECT_FALSE(leds.LEDDigits(12 * 36000 + 34 * 600 + 56 * 10 + 7, kLedScheduleRow, 1, 7));
}

TEST(LedReadouts, LEDTimeColorsColoursTheRowOfItsPanel) {
    LedReadouts leds;
    EXPECT_EQ(leds.LEDTimeColors(LedPanel::Time2, 0xFFFFFF, 3, 9), kLedPlayer1Time + 1);
    EXPECT_EQ(leds.digit(kLedPlayer1Time + 1, 5).background, 0xFFFFFFu);
    EXPECT_EQ(leds.digit(kLedPlayer1Time + 1, 5).unlit, 0xFFFFFFu);
    EXPECT_EQ(leds.LEDTimeColors(LedPanel::Ind3, 0x00FF00, 3, 7), kLedPlayer1Ind + 2);
    EXPECT_EQ(leds.LEDTimeColors(LedPanel::Other, 0x00FF00, 3, 7), 0);
    leds.LEDColors(0x000080, kLedPlayer1Time, 3, 9);
    EXPECT_EQ(leds.digit(kLedPlayer1Time, 9).lit, 0x000080u);
    EXPECT_NE(leds.digit(kLedPlayer1Time, 2).lit, 0x000080u);
}

TEST(LedReadouts, LEDSizesChoosesTheDigitSizeFromThePanelsWidth) {
    // A 90-pixel panel for a player's time row: w = (90 - 2) / 7 = 12; width 11 is the last
    // size not above 12: size 3.
    const LedPlacement p = LEDSizes(90, 30, kLedPlayer1Time, 3, 9);
    EXPECT_EQ(p.digitWidth, 12);
    EXPECT_EQ(p.size, 3);
    EXPECT_EQ(p.top, (30 - kLedSizeHeights[3]) / 2);
    const struct {
        int width, size;
    } sizes[] = {{5, 0},  {6, 0},  {7, 1},   {10, 2},  {11, 3},  {13, 5},
                 {16, 7}, {18, 9}, {22, 11}, {23, 12}, {200, 12}};
    for (const auto& s : sizes)
        EXPECT_EQ(ledSizeFor(s.width), s.size) << s.width;
}

TEST(LedReadouts, LEDSizesPutsTheFiguresInTheirSlotsAndTheSeparatorsInTheGaps) {
    // mm:ss.t on a 90-pixel panel: w = 12, the row is 5 x 12 + 2 x 9 = 78 wide, from 6.
    const LedPlacement p = LEDSizes(90, 30, kLedPlayer1Time, 3, 9);
    ASSERT_TRUE(p.left[3] && p.left[4] && p.left[5] && p.left[6] && p.left[7]);
    ASSERT_TRUE(p.left[8] && p.left[9]);
    EXPECT_EQ(*p.left[3], 6);  // m
    EXPECT_EQ(*p.left[4], 18); // m
    EXPECT_EQ(*p.left[8], 27); // ":" three quarters of a digit after the slot before it
    EXPECT_EQ(*p.left[5], 39); // s
    EXPECT_EQ(*p.left[6], 51); // s
    EXPECT_EQ(*p.left[9], 60); // "."
    EXPECT_EQ(*p.left[7], 72); // t
    EXPECT_FALSE(p.left[1]) << "outside the range";
    // The figures run left to right.
    EXPECT_LT(*p.left[3], *p.left[4]);
    EXPECT_LT(*p.left[5], *p.left[6]);
    // ss.t of an intro row: the point between the seconds and the tenths.
    const LedPlacement intro = LEDSizes(60, 20, kLedPlayer1Intro, 5, 8);
    ASSERT_TRUE(intro.left[5] && intro.left[6] && intro.left[7] && intro.left[8]);
    EXPECT_LT(*intro.left[6], *intro.left[8]);
    EXPECT_LT(*intro.left[8], *intro.left[7]);
}

TEST(LedReadouts, EachRowHasItsFiguresAndSeparators) {
    EXPECT_EQ(ledKindOf(kLedClockRow, 6), LedKind::Digit);
    EXPECT_EQ(ledKindOf(kLedClockRow, 7), LedKind::Colon);
    EXPECT_EQ(ledKindOf(kLedClockRow, 9), LedKind::Spare);
    EXPECT_EQ(ledKindOf(kLedScheduleRow, 10), LedKind::Point);
    EXPECT_EQ(ledKindOf(kLedPlayer1Time, 2), LedKind::Spare);
    EXPECT_EQ(ledKindOf(kLedPlayer1Time, 9), LedKind::Point);
    EXPECT_EQ(ledKindOf(kLedPlayer1Ind, 7), LedKind::Colon);
    EXPECT_EQ(ledKindOf(kLedPlayer1Intro, 8), LedKind::Point);
    LedReadouts leds;
    EXPECT_FALSE(leds.digit(kLedPlayer1Time, 1).visible) << "spares show nothing";
    EXPECT_TRUE(leds.digit(kLedPlayer1Time, 3).visible);
}

} // namespace
