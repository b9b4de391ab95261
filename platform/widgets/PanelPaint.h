#pragma once

#include <QColor>
#include <QPixmap>

class QLabel;
class QPainter;
class QWidget;

namespace platform {

// How a panel is painted under its contents: a fill and an edge `edge` pixels wide, light
// above and left and dark below and right (the same colour twice for a plain frame). An
// invalid colour paints nothing.
struct PanelPaint {
    QColor fill;
    QColor light;
    QColor dark;
    int edge = 0;
};

// Paints `widget`'s fill and edge before the widget paints its own contents. Unlike a style
// sheet, this costs the controls inside it nothing and passes nothing down to them; a new
// colour repaints the widget alone. A solid fill marks the widget opaque, so that what lies
// under it is not painted again each time it changes.
void setPanelPaint(QWidget& widget, const PanelPaint& paint);
// The same paint with a new fill: the edge stays (a panel recoloured ten times a second).
void setPanelFillColour(QWidget& widget, const QColor& fill);
// A plain fill with, when `frame` is valid, a frame of `edge` pixels in that colour.
void setPanelFill(QWidget& widget, const QColor& fill, const QColor& frame = {}, int edge = 1);

// A widget that paints its panel itself, at the start of its own paint event with paintPanel():
// its look is not painted for it beforehand, so that a paint takes one painter instead of two.
void paintsPanelItself(QWidget& widget);
// Paints `widget`'s fill and edge with `painter` (a widget that paints its panel itself).
void paintPanel(QPainter& painter, const QWidget& widget);

// Shows `label`'s picture stretched over the whole label, as a label with scaled contents does,
// but drawn to the label's size at each paint instead of kept at that size: a picture behind a
// whole window would otherwise hold a window-sized copy of itself. The picture is opaque.
void stretchPicture(QLabel& label);

// A small picture to tile or stretch under a panel: `base` with a grain of up to `strength`
// steps, the same for the same `seed`, and a soft diagonal sheen.
QPixmap grainPicture(QColor base, unsigned seed, int strength);

} // namespace platform
