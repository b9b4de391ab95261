/*
 * Paints a level as twenty segments over a wrapped caption. The caption's measured height drives
 * the layout: captionBounds() feeds both size hints and paintEvent(), which gives the bar what
 * height the caption leaves. A new level only repaints, while a new caption size also changes the
 * geometry.
 */
#include "platform/widgets/LevelBar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {
constexpr int kSegments = 20;
constexpr int kBarWidth = 18;
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

LevelBar::LevelBar(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    // Holds because paintEvent() fills the whole rectangle first; Qt then skips painting the
    // background beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelBar::setLevel(int percent) {
    const int level = std::clamp(percent, 0, 100);
    if (level == level_)
        return;
    level_ = level;
    update();
}

void LevelBar::setCaptionPointSize(int points) {
    captionPoints_ = points;
    // The size hints depend on the caption font, so the layout has to ask for them again.
    updateGeometry();
    update();
}

QFont LevelBar::captionFont() const {
    QFont f = font();
    if (captionPoints_ > 0)
        f.setPointSize(captionPoints_);
    return f;
}

QRect LevelBar::captionBounds(int width) const {
    // The caption wraps at its blanks; its widest word sets the narrowest the meter can be.
    const QFontMetrics fm(captionFont());
    int widest = 0;
    for (const QString& word : caption_.split(' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    const int w = std::max(width, widest + 4);
    // The height of 1000 is only room to wrap in; the bounds returned are those of the text.
    QRect bounds = fm.boundingRect(QRect(0, 0, w, 1000), kCaptionFlags, caption_);
    // Two lines at least, so that meters side by side have bars of one height.
    bounds.setHeight(std::max(bounds.height(), 2 * fm.lineSpacing()));
    return bounds;
}

QSize LevelBar::sizeHint() const {
    const QRect caption = captionBounds(kBarWidth + 8);
    return {std::max(caption.width() + 4, kBarWidth + 8), 120 + caption.height()};
}

QSize LevelBar::minimumSizeHint() const {
    const QRect caption = captionBounds(kBarWidth + 8);
    return {std::max(caption.width() + 4, kBarWidth + 8), 60 + caption.height()};
}

void LevelBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    painter.setFont(captionFont());
    // Measured for the width the caption is drawn in below, so that both wrap alike.
    const int captionHeight = captionBounds(width() - 4).height() + 2;
    const QRect bar(rect().center().x() - kBarWidth / 2, 4, kBarWidth,
                    height() - captionHeight - 8);
    // Rounds up, so any level above 0 lights a segment: 1 gives 120 / 100 = 1, 50 gives 10, and 96
    // already gives all 20.
    const int lit = (level_ * kSegments + 99) / 100;
    const int step = std::max(bar.height() / kSegments, 2);
    for (int i = 0; i < kSegments; ++i) {
        const int top = bar.bottom() - (i + 1) * step + 1;
        // The segment's upper edge decides its colour: i = 13 is 70 % and green, i = 14 is 75 %
        // and yellow, i = 18 is 95 % and red.
        const int percent = (i + 1) * 100 / kSegments;
        QColor colour = percent <= 70   ? QColor(0, 200, 0)
                        : percent <= 90 ? QColor(230, 210, 0)
                                        : QColor(230, 0, 0);
        if (i >= lit)
            colour = colour.darker(400);
        painter.fillRect(QRect(bar.left(), top, bar.width(), step - 1), colour);
    }
    painter.setPen(Qt::white);
    painter.drawText(QRect(2, height() - captionHeight, width() - 4, captionHeight), kCaptionFlags,
                     caption_);
}

} // namespace platform
