#include "platform/widgets/LedDigit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QtMath>

#include <algorithm>

#include <array>

namespace platform {

namespace {

// Segments a..g of each figure, as bits 0..6.
constexpr std::array<unsigned, 10> kDigitSegments{
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// A figure of `size` on its background: a box with a small margin, segments hexagons of
// thickness t.
void paintFigure(QPainter& p, QSizeF size, int value, const QColor& lit, const QColor& unlit,
                 const QColor& background) {
    const qreal w = size.width();
    const qreal h = size.height();
    p.fillRect(QRectF(QPointF(0, 0), size), background);
    const qreal mx = w * 0.14;
    const qreal my = h * 0.08;
    const qreal left = mx;
    const qreal right = w - mx;
    const qreal top = my;
    const qreal bottom = h - my;
    const qreal mid = (top + bottom) / 2;
    const qreal t = std::max<qreal>(1.0, std::min(w, h) * 0.13);
    auto horizontal = [&](qreal y) {
        QPainterPath s;
        s.moveTo(left + t * 0.5, y);
        s.lineTo(left + t, y - t / 2);
        s.lineTo(right - t, y - t / 2);
        s.lineTo(right - t * 0.5, y);
        s.lineTo(right - t, y + t / 2);
        s.lineTo(left + t, y + t / 2);
        s.closeSubpath();
        return s;
    };
    auto vertical = [&](qreal x, qreal y0, qreal y1) {
        QPainterPath s;
        s.moveTo(x, y0 + t * 0.5);
        s.lineTo(x + t / 2, y0 + t);
        s.lineTo(x + t / 2, y1 - t);
        s.lineTo(x, y1 - t * 0.5);
        s.lineTo(x - t / 2, y1 - t);
        s.lineTo(x - t / 2, y0 + t);
        s.closeSubpath();
        return s;
    };
    const std::array<QPainterPath, 7> segments{
        horizontal(top + t / 2),                      // a
        vertical(right - t / 2, top + t / 2, mid),    // b
        vertical(right - t / 2, mid, bottom - t / 2), // c
        horizontal(bottom - t / 2),                   // d
        vertical(left + t / 2, mid, bottom - t / 2),  // e
        vertical(left + t / 2, top + t / 2, mid),     // f
        horizontal(mid),                              // g
    };
    const unsigned segmentsLit = kDigitSegments[static_cast<std::size_t>(value)];
    for (std::size_t i = 0; i < segments.size(); ++i) {
        p.setBrush((segmentsLit >> i) & 1u ? lit : unlit);
        p.drawPath(segments[i]);
    }
}

} // namespace

LedDigit::LedDigit(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // The read-out's panel gets the clicks and the hints of its figures.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    markOpaque();
}

void LedDigit::markOpaque() {
    // A figure on a solid background covers every pixel it owns: what lies under it is not
    // painted again each time the figure changes (the tenths of a count-down, ten times a
    // second).
    setAttribute(Qt::WA_OpaquePaintEvent, kind_ == Kind::Figure && background_.alpha() == 255);
}

void LedDigit::setClickable(bool clickable) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
}

void LedDigit::setValue(int value) {
    if (value < 0 || value > 9)
        value = 0;
    if (value != value_) {
        value_ = value;
        update();
    }
}

void LedDigit::setColours(const QColor& lit, const QColor& unlit, const QColor& background) {
    if (lit == lit_ && unlit == unlit_ && background == background_)
        return;
    lit_ = lit;
    unlit_ = unlit;
    background_ = background;
    keyLook_.clear();
    markOpaque();
    update();
}

void LedDigit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal w = width();
    const qreal h = height();
    if (kind_ != Kind::Figure) {
        // A separator stands in the gap it shares with its neighbours' margins: it draws only
        // its dots, so that it never covers a figure.
        const qreal dot = std::max<qreal>(1.5, std::min(w, h) * 0.18);
        p.setBrush(lit_);
        if (kind_ == Kind::Colon) {
            p.drawEllipse(QPointF(w / 2, h * 0.32), dot / 2, dot / 2);
            p.drawEllipse(QPointF(w / 2, h * 0.72), dot / 2, dot / 2);
        } else {
            p.drawEllipse(QPointF(w / 2, h * 0.88), dot / 2, dot / 2);
        }
        return;
    }
    if (background_.alpha() < 255) {
        paintFigure(p, QSizeF(w, h), value_, lit_, unlit_, background_);
        return;
    }
    // A solid figure is drawn once per look and kept: the tenths of a count-down change ten
    // times a second, and drawing the seven antialiased segments again each time costs far
    // more than copying the picture.
    const qreal dpr = devicePixelRatioF();
    // The key's look part is made again only when the size or the look changed: a count-down's
    // tenths paint ten times a second.
    if (keyLook_.isEmpty() || keySize_ != size() || keyDpr_ != dpr) {
        keySize_ = size();
        keyDpr_ = dpr;
        keyLook_ = QStringLiteral("led %1x%2@%3 %4 %5 %6 ")
                       .arg(width())
                       .arg(height())
                       .arg(dpr)
                       .arg(lit_.rgba(), 0, 16)
                       .arg(unlit_.rgba(), 0, 16)
                       .arg(background_.rgba(), 0, 16);
    }
    const QString key = keyLook_ + QChar(char16_t(u'0' + value_));
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(QSize(qCeil(w * dpr), qCeil(h * dpr)));
        picture.setDevicePixelRatio(dpr);
        QPainter drawn(&picture);
        drawn.setRenderHint(QPainter::Antialiasing);
        drawn.setPen(Qt::NoPen);
        paintFigure(drawn, QSizeF(w, h), value_, lit_, unlit_, background_);
        drawn.end();
        QPixmapCache::insert(key, picture);
    }
    p.drawPixmap(0, 0, picture);
}

} // namespace platform
