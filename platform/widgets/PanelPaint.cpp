#include "platform/widgets/PanelPaint.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* kFill = "panelFill";
constexpr const char* kLight = "panelLight";
constexpr const char* kDark = "panelDark";
constexpr const char* kEdge = "panelEdge";
constexpr const char* kStretch = "stretchPicture";

class PanelPainter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->property(kStretch).toBool()) {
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
        const QColor fill = widget->property(kFill).value<QColor>();
        const int edge = widget->property(kEdge).toInt();
        if (!fill.isValid() && edge <= 0)
            return false;
        QPainter painter(widget);
        QRect r = widget->rect();
        if (fill.isValid())
            painter.fillRect(r, fill);
        const QColor light = widget->property(kLight).value<QColor>();
        const QColor dark = widget->property(kDark).value<QColor>();
        for (int i = 0; i < edge && r.width() > 1 && r.height() > 1; ++i) {
            if (light.isValid()) {
                painter.fillRect(r.left(), r.top(), r.width(), 1, light);
                painter.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, light);
            }
            if (dark.isValid()) {
                painter.fillRect(r.left(), r.bottom(), r.width(), 1, dark);
                painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, dark);
            }
            r.adjust(1, 1, -1, -1);
        }
        return false;
    }
};

PanelPainter& painter() {
    static PanelPainter instance;
    return instance;
}

QVariant colourValue(const QColor& colour) {
    return colour.isValid() ? QVariant(colour) : QVariant();
}

} // namespace

void setPanelPaint(QWidget& widget, const PanelPaint& paint) {
    const bool same = widget.property(kFill).value<QColor>() == paint.fill &&
                      widget.property(kLight).value<QColor>() == paint.light &&
                      widget.property(kDark).value<QColor>() == paint.dark &&
                      widget.property(kEdge).toInt() == paint.edge;
    if (same)
        return;
    const bool painted = widget.property(kFill).isValid() || widget.property(kEdge).toInt() > 0;
    widget.setProperty(kFill, colourValue(paint.fill));
    widget.setProperty(kLight, colourValue(paint.light));
    widget.setProperty(kDark, colourValue(paint.dark));
    widget.setProperty(kEdge, paint.edge > 0 ? QVariant(paint.edge) : QVariant());
    widget.setAttribute(Qt::WA_OpaquePaintEvent, paint.fill.isValid() && paint.fill.alpha() == 255);
    if (!painted)
        widget.installEventFilter(&painter());
    widget.update();
}

void stretchPicture(QLabel& label) {
    label.setScaledContents(false);
    label.setProperty(kStretch, true);
    label.setAttribute(Qt::WA_OpaquePaintEvent);
    label.installEventFilter(&painter());
    label.update();
}

void setPanelFill(QWidget& widget, const QColor& fill, const QColor& frame, int edge) {
    setPanelPaint(widget, {fill, frame, frame, frame.isValid() ? edge : 0});
}

} // namespace platform
