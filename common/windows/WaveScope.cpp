/*
 * Keeps the data of one waveform view and repaints it from that state. The setters store their
 * values and call update(), so the drawing happens later in paintEvent(), and several setter calls
 * in a row can share one repaint. Mouse events change nothing here; they leave as signals carrying
 * the x position, which is also the column.
 */
#include "common/windows/WaveScope.h"

#include <QMouseEvent>
#include <QPainter>

namespace common {

WaveScope::WaveScope(Style style, QColor colour, QWidget* parent)
    : QWidget(parent), style_(style), colour_(colour) {
    // Without tracking, Qt sends move events only while a button is held, and moved() would not
    // follow a hovering mouse.
    setMouseTracking(true);
    setMinimumSize(4, 1);
}

void WaveScope::setStyle(Style style) {
    style_ = style;
    update();
}

void WaveScope::setValues(const std::vector<std::int32_t>& values, bool eightBit) {
    values_ = values;
    eightBit_ = eightBit;
    update();
}

void WaveScope::setSelection(int fromColumn, int toColumn) {
    selFrom_ = fromColumn;
    selTo_ = toColumn;
    update();
}

void WaveScope::setMarkers(int left, int right) {
    left_ = left;
    right_ = right;
    update();
}

void WaveScope::setCursorColumn(int column) {
    cursor_ = column;
    update();
}

void WaveScope::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 32, 0));
    const int h = height();
    const int mid = h / 2;
    // The end column is exclusive: 10 to 14 fills four columns. An empty or reversed range fills
    // nothing.
    if (selTo_ > selFrom_)
        p.fillRect(QRect(selFrom_, 0, selTo_ - selFrom_, h), QColor(0, 72, 0));
    p.setPen(QColor(0, 96, 0));
    p.drawLine(0, mid, width(), mid);
    p.setPen(colour_);
    // Full deflection takes half the height. With h = 200, a 16-bit value of 16384 gives 50 and
    // lands on y = 50; the 8-bit value 192 is 64 above its centre and lands there too.
    const double scale = (h / 2.0) / (eightBit_ ? 128.0 : 32768.0);
    auto yOf = [&](std::int32_t v) {
        const double centred = eightBit_ ? v - 128 : v;
        return mid - static_cast<int>(centred * scale);
    };
    const int n = std::min<int>(static_cast<int>(values_.size()), width());
    for (int x = 0; x < n; ++x) {
        if (style_ == Style::Mirrored) {
            const int y = yOf(values_[x]);
            p.drawLine(x, y, x, 2 * mid - y);
        } else if (style_ == Style::Bars) {
            p.drawLine(x, mid, x, yOf(values_[x]));
        } else if (x > 0) {
            p.drawLine(x - 1, yOf(values_[x - 1]), x, yOf(values_[x]));
        }
    }
    p.setPen(QColor(128, 0, 0));
    for (int m : {left_, right_})
        if (m >= 0 && m <= width())
            p.drawLine(m, 0, m, h);
    if (cursor_ > 0) {
        p.setPen(QColor(0, 0, 200));
        p.drawLine(cursor_, 0, cursor_, h);
    }
}

void WaveScope::mousePressEvent(QMouseEvent* e) {
    emit pressed(static_cast<int>(e->position().x()), e->button() == Qt::LeftButton);
}
void WaveScope::mouseMoveEvent(QMouseEvent* e) {
    emit moved(static_cast<int>(e->position().x()));
}
void WaveScope::mouseReleaseEvent(QMouseEvent* e) {
    emit released(static_cast<int>(e->position().x()));
}

void layoutScopePair(const QWidget& holder, WaveScope& upper, WaveScope& lower, bool stereo) {
    const int w = holder.width();
    const int h = holder.height();
    lower.setVisible(stereo);
    if (stereo) {
        upper.setGeometry(0, 0, w, h / 2);
        // The lower view takes the odd pixel: a height of 101 splits into 50 and 51.
        lower.setGeometry(0, h / 2, w, h - h / 2);
    } else {
        upper.setGeometry(0, 0, w, h);
    }
}

} // namespace common
