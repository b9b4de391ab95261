#include "common/ScreenScale.h"

#include <gtest/gtest.h>

namespace {

// The companion programs' windows keep the size they were drawn at on a 1024 x 768 screen (and
// on a smaller one) and grow with a larger screen as the main program's window does.
TEST(ScreenScale, CompanionWindowsGrowWithTheScreenFromTheSizeTheyWereDrawnAt) {
    struct Case {
        int width;
        int height;
        int permille;
    };
    const Case cases[] = {
        {800, 600, 1000},   {1024, 768, 1000},  {1280, 1024, 1250}, {1366, 768, 1000},
        {1920, 1080, 1406}, {2560, 1440, 1875}, {3840, 2160, 2812},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::companionPermille(c.width, c.height), c.permille)
            << c.width << "x" << c.height;
    EXPECT_EQ(common::scaledLength(440, 1875), 825);
    EXPECT_EQ(common::scaledLength(-3, 1500), -5) << "half away from zero";
}

} // namespace
