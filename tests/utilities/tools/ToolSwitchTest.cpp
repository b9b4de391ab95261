/*
 * Checks that toggling a tool hides the one shown before it, or the tool itself if it was showing,
 * and that closed() makes the next toggle show the window again.
 */
#include "utilities/tools/ToolSwitch.h"

#include <gtest/gtest.h>

using namespace kestrane::tools;

TEST(ToolSwitch, AtMostOneToolWindowShowsAndASecondClickHidesIt) {
    ToolSwitch s;
    s.toggle(Tool::SigGen);
    EXPECT_TRUE(s.visible(Tool::SigGen));
    s.toggle(Tool::Com);
    EXPECT_FALSE(s.visible(Tool::SigGen));
    EXPECT_TRUE(s.visible(Tool::Com));
    s.toggle(Tool::Com);
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_FALSE(s.visible(static_cast<Tool>(i))) << i;
    s.toggle(Tool::Sound);
    s.closed(Tool::Sound);
    s.toggle(Tool::Sound);
    EXPECT_TRUE(s.visible(Tool::Sound)) << "a window closed by itself opens on the next click";
}
