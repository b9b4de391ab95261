/*
 * Converts between run times written as hours, minutes, seconds and tenths and plain counts of
 * tenths, in both directions.
 */
#include "common/TimeText.h"

#include <gtest/gtest.h>

namespace {

struct ToTenths {
    const char* text;
    std::int32_t tenths;
};

TEST(TimeText, RunTimeToTenthsTable) {
    // Separators and trailing text are not checked, and 75 minutes pass as 75 * 600 = 45000; too
    // short or non-numeric text gives -1.
    const ToTenths cases[] = {
        {"00:00:00.0", 0},     {"23:59:59.9", 863999},   {"99:59:59.9", 3599999},
        {"00:30.0", -1},       {"00:0a:00.0", -1},       {"00-00-00,5", 5},
        {"00:75:00.0", 45000}, {"01:00:00.5xyz", 36005}, {"", -1},
        {"0:00:00.0", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::RunTimeToTenths(c.text), c.tenths) << c.text;
}

TEST(TimeText, TenthsToRunTimeTable) {
    const struct {
        std::int32_t tenths;
        const char* text;
    } cases[] = {
        {0, "00:00:00.0"},  {36005, "01:00:00.5"},    {864000, "24:00:00.0"},
        {-7, "00:00:00.0"}, {3600000, "100:00:00.0"}, {599, "00:00:59.9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::TenthsToRunTime(c.tenths), c.text) << c.tenths;
}

} // namespace
