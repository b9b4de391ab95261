#include "platform/widgets/QtDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, StationLineBreaksBecomeLineBreaks) {
    EXPECT_EQ(platform::QtDialogs::displayText("MESSAGE\n\r\n\r   text\n\r").toStdString(),
              "MESSAGE\n\n   text\n");
    EXPECT_EQ(platform::QtDialogs::displayText("a\r\nb\nc\rd").toStdString(), "a\nb\nc\nd");
    EXPECT_EQ(platform::QtDialogs::displayText("Caf\xC3\xA9").toStdString(), "Caf\xC3\xA9");
}

} // namespace
