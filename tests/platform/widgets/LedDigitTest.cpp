#include "platform/widgets/LedDigit.h"
#include "tests/support/TestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using testsupport::testApplication;

// The colour at the middle of the figure: segment g, lit in an 8 and unlit in a 1.
QColor middleOf(platform::LedDigit& digit) {
    const QImage shot = digit.grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// A solid figure is drawn once per look and value and then copied: every change of value or
// colour shows, and figures of one look show alike.
TEST(LedDigit, AFigureShowsEachValueAndColourItIsGiven) {
    testApplication();
    platform::LedDigit digit(platform::LedDigit::Kind::Figure);
    digit.resize(26, 42);
    const QColor red(255, 0, 0), green(0, 255, 0), unlit(32, 32, 32), navy(0, 0, 128);
    digit.setColours(red, unlit, navy);
    digit.setValue(8);
    EXPECT_EQ(middleOf(digit), red);
    digit.setColours(green, unlit, navy);
    EXPECT_EQ(middleOf(digit), green);
    digit.setValue(1);
    EXPECT_EQ(middleOf(digit), unlit);
    const QImage one = digit.grab().toImage();
    EXPECT_EQ(one.pixelColor(1, 1), navy) << "the background";

    platform::LedDigit twin(platform::LedDigit::Kind::Figure);
    twin.resize(26, 42);
    twin.setColours(green, unlit, navy);
    twin.setValue(1);
    EXPECT_EQ(twin.grab().toImage(), one);
    twin.resize(30, 48);
    twin.setValue(8);
    EXPECT_EQ(middleOf(twin), green) << "a new size is drawn anew";
}

} // namespace
