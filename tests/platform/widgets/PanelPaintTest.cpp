#include "platform/widgets/PanelPaint.h"
#include "platform/widgets/ReadoutLabel.h"
#include "tests/support/TestApplication.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::testApplication;

QColor at(QWidget& w, int x, int y) {
    return w.grab().toImage().pixelColor(x, y);
}

// Pixels of neither colour: the widget's own contents.
int otherPixels(QWidget& w, const QColor& fill, const QColor& edge) {
    const QImage shot = w.grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixelColor(x, y) != fill && shot.pixelColor(x, y) != edge;
    return n;
}

// A fill and an edge are painted under the widget's own contents, change at once, and go: for a
// label, a label that shows nothing (until it is given a text), and a read-out, which paints its
// panel itself.
TEST(PanelPaint, AFillAndAnEdgeShowUnderTheContentsAndFollowEachChange) {
    testApplication();
    struct Case {
        const char* what;
        std::unique_ptr<QLabel> label;
    };
    Case cases[] = {{"label", std::make_unique<QLabel>("x")},
                    {"blank label", std::make_unique<QLabel>()},
                    {"read-out", std::make_unique<platform::ReadoutLabel>("x")}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLabel& label = *c.label;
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
        if (label.text().isEmpty()) {
            EXPECT_EQ(otherPixels(label, blue, green), 0);
            label.setText("x");
        }
        EXPECT_GT(otherPixels(label, blue, green), 0) << "the text shows over the panel";
        platform::setPanelPaint(label, {});
        EXPECT_NE(at(label, 10, 10), blue);
    }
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
