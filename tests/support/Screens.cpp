/*
 * Renders widgets into a 1024 x 768 image in memory and writes it as a PNG to the "screens" folder
 * under $KESTRANE_BUILD_DIR, or under the current folder when that is unset. The two functions
 * share no state.
 */
#include "tests/support/Screens.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace testsupport {

bool saveScreen(QWidget& window, const std::string& name) {
    const char* build = std::getenv("KESTRANE_BUILD_DIR");
    const QString folder = QString(build ? build : ".") + "/screens";
    // The result is not checked here: without the folder, the save at the end fails and returns
    // false.
    QDir().mkpath(folder);
    constexpr int kLeft = 40;
    constexpr int kTop = 40;
    constexpr int kTitleHeight = 24;
    const QPixmap client = window.grab();
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(QColor(0x3A, 0x6E, 0xA5));
    {
        QPainter painter(&screen);
        const QRect title(kLeft, kTop, client.width(), kTitleHeight);
        painter.fillRect(title, QColor(0xDD, 0xDD, 0xDD));
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPointSize(9);
        painter.setFont(font);
        painter.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         window.windowTitle());
        // The client area starts at y = 40 + 24 = 64, so whatever exceeds 984 x 704 pixels is cut
        // off at the image's edge.
        painter.drawPixmap(kLeft, kTop + kTitleHeight, client);
    }
    return screen.save(folder + "/" + QString::fromStdString(name) + ".png");
}

bool saveDesktop(const std::vector<QWidget*>& windows, const std::string& name) {
    const char* build = std::getenv("KESTRANE_BUILD_DIR");
    const QString folder = QString(build ? build : ".") + "/screens";
    QDir().mkpath(folder);
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&screen);
        for (QWidget* window : windows)
            if (window && window->isVisible())
                painter.drawPixmap(window->pos(), window->grab());
    }
    return screen.save(folder + "/" + QString::fromStdString(name) + ".png");
}

} // namespace testsupport
