#include "platform/widgets/FittedLabel.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace platform {

QFont FittedLabel::drawnFont() const {
    QFont f = font();
    const int room = contentsRect().width();
    // The style sheet gives sizes in pixels; a font from elsewhere may carry points.
    // The text's ink can reach a pixel past its advance (the last letter's overhang).
    const auto needs = [this](const QFont& font) {
        const QFontMetrics fm(font);
        const int flags = static_cast<int>(alignment()) | Qt::TextExpandTabs;
        return std::max(fm.horizontalAdvance(text()),
                        fm.boundingRect(contentsRect(), flags, text()).width());
    };
    while (needs(f) > room) {
        if (f.pixelSize() > 5)
            f.setPixelSize(f.pixelSize() - 1);
        else if (f.pixelSize() <= 0 && f.pointSizeF() > 4.0)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else
            break;
    }
    return f;
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setFont(drawnFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

} // namespace platform
