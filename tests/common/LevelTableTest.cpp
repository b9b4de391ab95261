#include "common/LevelTable.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelTable, DbToIntMapsLevelsToAmplitudes) {
    const struct {
        int decibels;
        int amplitude;
    } cases[] = {{0, 32767},  {1, 26030}, {3, 20680}, {6, 14640}, {10, 9240},
                 {20, 2930},  {40, 300},  {70, 10},   {71, 10},   {100, 10},
                 {-10, 9240}, {-40, 300}, {200, 10},  {-200, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(common::dBtoInt(c.decibels), c.amplitude) << c.decibels << " dB";
}

TEST(LevelTable, RowsTruncateTowardZero) {
    const struct {
        int i;
        int amplitude;
        int level;
    } rows[] = {{1, 10, -70},     {2, 20, -64},     {3, 30, -60},    {10, 100, -50},
                {100, 1000, -30}, {200, 2000, -24}, {300, 3000, -20}};
    const auto& table = common::levelTable();
    for (const auto& r : rows) {
        EXPECT_EQ(table[r.i - 1].amplitude, r.amplitude) << r.i;
        EXPECT_EQ(table[r.i - 1].level, r.level) << r.i;
    }
    const auto lines = common::levelTableLines();
    ASSERT_EQ(lines.size(), 300u);
    EXPECT_EQ(lines.front(), "10 >>> -70");
    EXPECT_EQ(lines.back(), "3000 >>> -20");
}

TEST(LevelTable, TableAndConversionAgree) {
    // A threshold read from the table is the amplitude the trigger uses.
    for (const auto& row : common::levelTable())
        EXPECT_LE(common::dBtoInt(row.level), row.amplitude) << row.amplitude;
}

} // namespace
