#include "platform/widgets/PanelPaint.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <random>

namespace platform {

namespace {

// A panel's whole look, kept beside the panel rather than in a property of it: the painter
// reads it at every paint, and a property read first walks the control's class tables by name
// (some eighty names for a label).
struct PanelLook {
    PanelPaint paint;
    bool stretch = false;
    bool selfPainted = false; // the widget calls paintPanel() in its own paint event
};

QHash<const QObject*, PanelLook>& looks() {
    static QHash<const QObject*, PanelLook> table;
    return table;
}

PanelLook lookOf(const QObject& widget) {
    return looks().value(&widget);
}

bool samePaint(const PanelPaint& a, const PanelPaint& b) {
    return a.fill == b.fill && a.light == b.light && a.dark == b.dark && a.edge == b.edge;
}

void paintLook(QPainter& painter, const QWidget& widget, const PanelPaint& paint) {
    QRect r = widget.rect();
    if (paint.fill.isValid())
        painter.fillRect(r, paint.fill);
    for (int i = 0; i < paint.edge && r.width() > 1 && r.height() > 1; ++i) {
        if (paint.light.isValid()) {
            painter.fillRect(r.left(), r.top(), r.width(), 1, paint.light);
            painter.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, paint.light);
        }
        if (paint.dark.isValid()) {
            painter.fillRect(r.left(), r.bottom(), r.width(), 1, paint.dark);
            painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, paint.dark);
        }
        r.adjust(1, 1, -1, -1);
    }
}

// A plain label that shows nothing over its panel: no text, pixmap, movie or frame. (Its
// QPicture is not asked for: asking makes a picture, a painting device with a buffer of its
// own, at every paint, and none of the programs' labels shows one.)
bool blankLabel(const QWidget& widget) {
    if (widget.metaObject() != &QLabel::staticMetaObject)
        return false;
    const auto& label = static_cast<const QLabel&>(widget);
    return label.text().isEmpty() && label.frameWidth() == 0 && label.pixmap().isNull() &&
           !label.movie();
}

class PanelPainter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto found = looks().constFind(widget);
        if (found == looks().constEnd())
            return false;
        const PanelLook look = *found;
        if (look.selfPainted)
            return false;
        if (look.stretch) {
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                const QPixmap picture = label->pixmap();
                if (picture.isNull())
                    return false;
                QPainter painter(label);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(label->contentsRect(), picture);
                return true;
            }
        }
        const PanelPaint& paint = look.paint;
        if (!paint.fill.isValid() && paint.edge <= 0)
            return false;
        {
            QPainter painter(widget);
            paintLook(painter, *widget, paint);
        }
        // A label with nothing of its own to draw (the players' indicators, which the
        // automation's animation recolours ten times a second) is done: its own paint would
        // only set up a second painter to draw nothing.
        return blankLabel(*widget);
    }
};

PanelPainter& painter() {
    static PanelPainter instance;
    return instance;
}

// Keeps `look` for `widget`, hooking the painter on the first look and letting the look go
// with the widget.
void setLook(QWidget& widget, const PanelLook& look) {
    auto& table = looks();
    const auto found = table.find(&widget);
    if (found != table.end()) {
        *found = look;
        return;
    }
    table.insert(&widget, look);
    widget.installEventFilter(&painter());
    QObject::connect(&widget, &QObject::destroyed, &painter(),
                     [](QObject* gone) { looks().remove(gone); });
}

} // namespace

void setPanelPaint(QWidget& widget, const PanelPaint& paint) {
    PanelLook look = lookOf(widget);
    if (samePaint(look.paint, paint))
        return;
    look.paint = paint;
    setLook(widget, look);
    widget.setAttribute(Qt::WA_OpaquePaintEvent, paint.fill.isValid() && paint.fill.alpha() == 255);
    widget.update();
}

void setPanelFillColour(QWidget& widget, const QColor& fill) {
    const auto found = looks().find(&widget);
    if (found == looks().end()) {
        setPanelPaint(widget, {fill, {}, {}, 0});
        return;
    }
    if (found->paint.fill == fill)
        return;
    found->paint.fill = fill;
    widget.setAttribute(Qt::WA_OpaquePaintEvent, fill.isValid() && fill.alpha() == 255);
    widget.update();
}

void paintsPanelItself(QWidget& widget) {
    PanelLook look = lookOf(widget);
    look.selfPainted = true;
    setLook(widget, look);
}

void paintPanel(QPainter& painter, const QWidget& widget) {
    const auto found = looks().constFind(&widget);
    if (found != looks().constEnd())
        paintLook(painter, widget, found->paint);
}

void stretchPicture(QLabel& label) {
    label.setScaledContents(false);
    PanelLook look = lookOf(label);
    look.stretch = true;
    setLook(label, look);
    label.setAttribute(Qt::WA_OpaquePaintEvent);
    label.update();
}

void setPanelFill(QWidget& widget, const QColor& fill, const QColor& frame, int edge) {
    setPanelPaint(widget, {fill, frame, frame, frame.isValid() ? edge : 0});
}

QPixmap grainPicture(QColor base, unsigned seed, int strength) {
    constexpr int kSize = 64;
    QImage img(kSize, kSize, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-strength, strength);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int sheen = ((x + y) % kSize) / 8 - 4;
            const int n = noise(random) + sheen;
            img.setPixel(x, y,
                         qRgb(std::clamp(base.red() + n, 0, 255),
                              std::clamp(base.green() + n, 0, 255),
                              std::clamp(base.blue() + n, 0, 255)));
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace platform
