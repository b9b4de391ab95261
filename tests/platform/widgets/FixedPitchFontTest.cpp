#include "platform/widgets/FixedPitchFont.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

using testsupport::testApplication;

// A list's font made fixed-pitch keeps the list's size and weight, whatever sans font the
// control had and whatever fonts the machine has besides (a machine with more fonts can answer a
// plain "monospace" with a proportional one).
TEST(FixedPitchFont, AControlsFontTakesAFixedPitchFamilyAndKeepsItsSizeAndWeight) {
    testApplication();
    QFont pixel("Liberation Sans");
    pixel.setPixelSize(13);
    pixel.setBold(true);
    QFont point("DejaVu Sans", 9);
    for (const QFont& before : {pixel, point, QApplication::font()}) {
        const QFont after = platform::withFixedPitch(before);
        EXPECT_TRUE(QFontInfo(after).fixedPitch()) << QFontInfo(after).family().toStdString();
        EXPECT_EQ(after.pixelSize(), before.pixelSize());
        EXPECT_EQ(after.pointSizeF(), before.pointSizeF());
        EXPECT_EQ(after.weight(), before.weight());
    }
    EXPECT_TRUE(QFontInfo(platform::fixedPitchFont(8)).fixedPitch());
    EXPECT_EQ(platform::fixedPitchFont(8).pointSize(), 8);
}

} // namespace
