#include "platform/widgets/ReadoutLabel.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testsupport::testApplication;

const QColor kBackground(0, 0, 0);
const QColor kAqua(0, 255, 255);

void dress(QLabel& label, Qt::Alignment align, const QString& text) {
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setBold(true);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, kBackground);
    palette.setColor(QPalette::WindowText, kAqua);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.setAlignment(align);
    label.resize(160, 26);
    label.setText(text);
}

// Where the ink lies, and how much of it there is.
struct Ink {
    QRect box;
    long long amount = 0;
};

Ink inkOf(QLabel& label) {
    const QImage shot = label.grab().toImage();
    Ink ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const int level = c.green();
            if (level == 0)
                continue;
            ink.box |= QRect(x, y, 1, 1);
            ink.amount += level;
        }
    return ink;
}

// The readout shows its text where a plain label shows it, as much of it, in its ink: at each
// alignment the program uses, for a clock in both forms, a count-down and the automation
// button's caption. Its characters are set one by one, without the pairs' kerning, so the far
// end of a long text may lie two pixels off.
TEST(ReadoutLabel, ShowsItsTextAsAPlainLabelDoes) {
    testApplication();
    const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignRight | Qt::AlignVCenter};
    for (const Qt::Alignment align : aligns)
        for (const QString& text : {QStringLiteral("17:05:31"), QStringLiteral("5:03:26 PM"),
                                    QStringLiteral("00:00.0"), QStringLiteral("STOP AUTOMATION")}) {
            SCOPED_TRACE(text.toStdString() + " alignment " + std::to_string(int(align)));
            QLabel plain;
            platform::ReadoutLabel readout;
            dress(plain, align, text);
            dress(readout, align, text);
            const Ink a = inkOf(plain);
            const Ink b = inkOf(readout);
            ASSERT_FALSE(a.box.isEmpty());
            EXPECT_LE(std::abs(a.box.left() - b.box.left()), 2);
            EXPECT_LE(std::abs(a.box.right() - b.box.right()), 2);
            EXPECT_LE(std::abs(a.box.top() - b.box.top()), 1);
            EXPECT_LE(std::abs(a.box.bottom() - b.box.bottom()), 1);
            EXPECT_NEAR(static_cast<double>(b.amount), static_cast<double>(a.amount),
                        0.08 * static_cast<double>(a.amount));
        }
}

// Each new text and each new ink shows at its next paint.
TEST(ReadoutLabel, ANewTextOrInkShowsAtOnce) {
    testApplication();
    platform::ReadoutLabel readout;
    dress(readout, Qt::AlignCenter, "17:05:31");
    const QImage first = readout.grab().toImage();
    readout.setText("17:05:32");
    EXPECT_NE(readout.grab().toImage(), first);
    readout.setText("17:05:31");
    EXPECT_EQ(readout.grab().toImage(), first) << "the same text, the same picture";

    QPalette red = readout.palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    readout.setPalette(red);
    const QImage shot = readout.grab().toImage();
    bool redInk = false;
    bool aquaInk = false;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            redInk = redInk || c.red() > 128;
            aquaInk = aquaInk || c.green() > 0;
        }
    EXPECT_TRUE(redInk);
    EXPECT_FALSE(aquaInk) << "no character kept its old ink";

    // Back and forth between two inks, as the automation button's goes with the animation.
    QPalette aqua = readout.palette();
    aqua.setColor(QPalette::WindowText, kAqua);
    readout.setPalette(aqua);
    EXPECT_EQ(readout.grab().toImage(), first) << "the first ink again";
    readout.setPalette(red);
    EXPECT_EQ(readout.grab().toImage(), shot) << "the second ink again";
    readout.setText("17:05:32");
    readout.setPalette(aqua);
    readout.setText("17:05:31");
    EXPECT_EQ(readout.grab().toImage(), first);
}

// What the readout does not draw itself it leaves to the label: disabled text, several lines.
TEST(ReadoutLabel, OtherTextIsDrawnAsAPlainLabelDrawsIt) {
    testApplication();
    for (const QString& text : {QStringLiteral("17:05:31"), QStringLiteral("two\nlines")}) {
        QLabel plain;
        platform::ReadoutLabel readout;
        dress(plain, Qt::AlignCenter, text);
        dress(readout, Qt::AlignCenter, text);
        readout.setTextFormat(Qt::AutoText);
        const bool disabled = !text.contains('\n');
        plain.setEnabled(!disabled);
        readout.setEnabled(!disabled);
        EXPECT_EQ(readout.grab().toImage(), plain.grab().toImage()) << text.toStdString();
    }
}

} // namespace
