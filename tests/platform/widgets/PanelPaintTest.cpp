#include "platform/widgets/PanelPaint.h"
#include "tests/support/TestApplication.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using testsupport::testApplication;

QColor at(QWidget& w, int x, int y) {
    return w.grab().toImage().pixelColor(x, y);
}

// A fill and an edge are painted under the widget's own contents, change at once, and go.
TEST(PanelPaint, AFillAndAnEdgeShowUnderTheContentsAndFollowEachChange) {
    testApplication();
    QLabel label("x");
    label.resize(60, 40);
    label.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    platform::setPanelFill(label, red);
    EXPECT_EQ(at(label, 10, 10), red);
    EXPECT_EQ(at(label, 0, 0), red);
    platform::setPanelFill(label, blue, green, 2);
    EXPECT_EQ(at(label, 10, 10), blue);
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 20), QPoint(59, 39), QPoint(30, 38)})
        EXPECT_EQ(at(label, p.x(), p.y()), green) << p.x() << "," << p.y();
    platform::setPanelPaint(label, {});
    EXPECT_NE(at(label, 10, 10), blue);
}

// A stretched picture covers the label as scaled contents would: each quarter of a 2 x 2
// picture fills a quarter of the label.
TEST(PanelPaint, AStretchedPictureCoversTheWholeLabel) {
    testApplication();
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(1, 1, Qt::white);
    QLabel label;
    label.setPixmap(QPixmap::fromImage(image));
    platform::stretchPicture(label);
    label.resize(200, 100);
    EXPECT_EQ(at(label, 2, 2), QColor(Qt::red));
    EXPECT_EQ(at(label, 197, 2), QColor(Qt::green));
    EXPECT_EQ(at(label, 2, 97), QColor(Qt::blue));
    EXPECT_EQ(at(label, 197, 97), QColor(Qt::white));
}

} // namespace
