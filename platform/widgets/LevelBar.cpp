#include "platform/widgets/LevelBar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {
constexpr int kSegments = 20;
} // namespace

LevelBar::LevelBar(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelBar::setLevel(int percent) {
    const int level = std::clamp(percent, 0, 100);
    if (level == level_)
        return;
    level_ = level;
    update();
}

QSize LevelBar::sizeHint() const {
    const QFontMetrics fm(font());
    return {std::max(fm.horizontalAdvance(caption_) + 8, 40), 120 + fm.height()};
}

QSize LevelBar::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(caption_) + 8, 60 + fm.height()};
}

void LevelBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    const QFontMetrics fm(font());
    const int captionHeight = fm.height() + 2;
    const QRect bar(rect().center().x() - 9, 4, 18, height() - captionHeight - 8);
    const int lit = (level_ * kSegments + 99) / 100;
    const int step = std::max(bar.height() / kSegments, 2);
    for (int i = 0; i < kSegments; ++i) {
        const int top = bar.bottom() - (i + 1) * step + 1;
        const int percent = (i + 1) * 100 / kSegments;
        QColor colour = percent <= 70   ? QColor(0, 200, 0)
                        : percent <= 90 ? QColor(230, 210, 0)
                                        : QColor(230, 0, 0);
        if (i >= lit)
            colour = colour.darker(400);
        painter.fillRect(QRect(bar.left(), top, bar.width(), step - 1), colour);
    }
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, height() - captionHeight, width(), captionHeight), Qt::AlignCenter,
                     caption_);
}

} // namespace platform
