/*
 * Paints a one-line plain text from cached character pictures, and leaves any other content to
 * QLabel after painting the panel behind it. A paint picks the look for the current font, ink and
 * pixel ratio, adds up the advances to place the text, then draws one finished line picture. The
 * steps share looks_[0], so takeLook must run before character() and line(), which use it without
 * checking that it fits the label.
 */
#include "platform/widgets/ReadoutLabel.h"

#include "platform/widgets/PanelPaint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kPad = 2;              // pixels either side of a character's advance
constexpr int kMostCharacters = 128; // the pictures start again past this many

} // namespace

ReadoutLabel::ReadoutLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Otherwise QLabel would guess the format and could read markup in the text.
    setTextFormat(Qt::PlainText);
    // Its panel is painted with the painter that draws its text.
    paintsPanelItself(*this);
}

bool ReadoutLabel::drawsItself() const {
    const QString t = text();
    // An ampersand is left to QLabel, which can take it as a shortcut mark.
    return !t.isEmpty() && isEnabled() && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
           !wordWrap() && pixmap().isNull() && !t.contains(QChar(u'\n')) &&
           !t.contains(QChar(u'&'));
}

void ReadoutLabel::takeLook(const QFont& font, const QColor& ink, qreal dpr) {
    const auto same = [&](const Look& look) {
        return look.dpr == dpr && look.ink == ink && look.font == font;
    };
    if (same(looks_[0]))
        return;
    // The swap brings the older look forward for the second test. If that does not fit either, it
    // is the one overwritten, and the look just used survives in looks_[1].
    std::swap(looks_[0], looks_[1]);
    if (same(looks_[0]))
        return;
    Look& look = looks_[0];
    look.characters.clear();
    look.line = QPixmap();
    look.font = font;
    look.ink = ink;
    look.dpr = dpr;
    const QFontMetricsF metrics(font);
    look.height = metrics.height();
    look.ascent = metrics.ascent();
}

const ReadoutLabel::Character& ReadoutLabel::character(QChar c) {
    Look& look = looks_[0];
    if (auto it = look.characters.constFind(c.unicode()); it != look.characters.constEnd())
        return *it;
    if (look.characters.size() >= kMostCharacters)
        look.characters.clear();
    const QFontMetricsF metrics(look.font);
    Character made;
    made.advance = metrics.horizontalAdvance(c);
    const int width = static_cast<int>(std::ceil(made.advance)) + 2 * kPad;
    const int height = static_cast<int>(std::ceil(look.height));
    // An advance of 7.3 gives 8 + 4 = 12 logical pixels, so 24 device pixels at a ratio of 2.
    made.picture = QPixmap(QSize(width, height) * look.dpr);
    made.picture.setDevicePixelRatio(look.dpr);
    made.picture.fill(Qt::transparent);
    QPainter p(&made.picture);
    p.setFont(look.font);
    p.setPen(look.ink);
    p.drawText(QPointF(kPad, look.ascent), QString(c));
    p.end();
    return *look.characters.insert(c.unicode(), made);
}

const QPixmap& ReadoutLabel::line(const QString& text, qreal fraction) {
    Look& look = looks_[0];
    if (!look.line.isNull() && look.lineText == text && look.lineFraction == fraction)
        return look.line;
    // Each character where it would stand drawn on its own: its left at the fraction plus the
    // advances before it, rounded to the pixel.
    std::vector<std::pair<int, const QPixmap*>> placed;
    placed.reserve(static_cast<std::size_t>(text.size()));
    // With a fraction of 0.4 and advances of 7.3 the lefts are 0, 8 and 15: rounding the running
    // sum, not each advance, keeps the error from building up.
    qreal x = fraction;
    int width = 1;
    for (QChar c : text) {
        const Character& one = character(c);
        const int left = static_cast<int>(std::lround(x));
        placed.emplace_back(left, &one.picture);
        width = std::max(width, left + static_cast<int>(std::ceil(one.picture.width() / look.dpr)));
        x += one.advance;
    }
    const int height = std::max(1, static_cast<int>(std::ceil(look.height)));
    QPixmap made(QSize(width, height) * look.dpr);
    made.setDevicePixelRatio(look.dpr);
    made.fill(Qt::transparent);
    QPainter p(&made);
    for (const auto& [left, picture] : placed)
        p.drawPixmap(left, 0, *picture);
    p.end();
    look.line = made;
    look.lineText = text;
    look.lineFraction = fraction;
    return look.line;
}

void ReadoutLabel::paintEvent(QPaintEvent* event) {
    if (!drawsItself()) {
        {
            // This painter must end before QLabel opens its own on the same widget, hence the
            // inner block.
            QPainter panel(this);
            paintPanel(panel, *this);
        }
        QLabel::paintEvent(event);
        return;
    }
    const QString t = text();
    takeLook(font(), palette().brush(foregroundRole()).color(), devicePixelRatioF());
    const qreal lineHeight = looks_[0].height;
    // Measuring also makes the missing pictures, before line() takes pointers into the hash.
    qreal width = 0;
    for (QChar c : t)
        width += character(c).advance;
    const QRectF area = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = area.left();
    if (align & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    qreal y = area.top();
    if (align & Qt::AlignBottom)
        y = area.bottom() + 1 - lineHeight;
    else if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - lineHeight) / 2;
    // A text 43.5 wide, centred in an area from 0 to 100, starts at 28.25: left is 28, the
    // fraction 0.25 goes into the line picture, and that is drawn at 26 because its first kPad
    // pixels are padding.
    const int left = static_cast<int>(std::floor(x));
    const QPixmap& picture = line(t, x - left);
    QPainter p(this);
    paintPanel(p, *this);
    p.drawPixmap(left - kPad, static_cast<int>(std::lround(y)), picture);
}

} // namespace platform
