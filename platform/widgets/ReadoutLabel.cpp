#include "platform/widgets/ReadoutLabel.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <cmath>

namespace platform {

namespace {

constexpr int kPad = 2;              // pixels either side of a character's advance
constexpr int kMostCharacters = 128; // the pictures start again past this many

} // namespace

ReadoutLabel::ReadoutLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

bool ReadoutLabel::drawsItself() const {
    const QString t = text();
    return !t.isEmpty() && isEnabled() && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
           !wordWrap() && pixmap().isNull() && !t.contains(QChar(u'\n')) &&
           !t.contains(QChar(u'&'));
}

const ReadoutLabel::Character& ReadoutLabel::character(QChar c) {
    if (auto it = characters_.constFind(c.unicode()); it != characters_.constEnd())
        return *it;
    if (characters_.size() >= kMostCharacters)
        characters_.clear();
    const QFontMetricsF metrics(font_);
    Character made;
    made.advance = metrics.horizontalAdvance(c);
    const int width = static_cast<int>(std::ceil(made.advance)) + 2 * kPad;
    const int height = static_cast<int>(std::ceil(metrics.height()));
    made.picture = QPixmap(QSize(width, height) * dpr_);
    made.picture.setDevicePixelRatio(dpr_);
    made.picture.fill(Qt::transparent);
    QPainter p(&made.picture);
    p.setFont(font_);
    p.setPen(ink_);
    p.drawText(QPointF(kPad, metrics.ascent()), QString(c));
    p.end();
    return *characters_.insert(c.unicode(), made);
}

void ReadoutLabel::paintEvent(QPaintEvent* event) {
    if (!drawsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    const QString t = text();
    const QColor ink = palette().brush(foregroundRole()).color();
    const qreal dpr = devicePixelRatioF();
    if (font() != font_ || ink != ink_ || dpr != dpr_) {
        characters_.clear();
        font_ = font();
        ink_ = ink;
        dpr_ = dpr;
    }
    qreal width = 0;
    for (QChar c : t)
        width += character(c).advance;
    const QRectF area = contentsRect();
    const QFontMetricsF metrics(font_);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = area.left();
    if (align & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    qreal y = area.top();
    if (align & Qt::AlignBottom)
        y = area.bottom() + 1 - metrics.height();
    else if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - metrics.height()) / 2;
    QPainter p(this);
    const int top = static_cast<int>(std::lround(y));
    for (QChar c : t) {
        const Character& one = character(c);
        p.drawPixmap(static_cast<int>(std::lround(x)) - kPad, top, one.picture);
        x += one.advance;
    }
}

} // namespace platform
