/*
 * Applies the window's scale factor to style sheet lengths and layout margins, both through
 * common::scaledLength.
 */
#include "editor/windows/EditorScale.h"

#include <QRegularExpression>

namespace halvex {

// Copies the text between matches unchanged and replaces each length; at factor 1500 "font-size:
// 14px" becomes "font-size: 21px".
QString scaledSheet(const QWidget& widget, const QString& sheet) {
    static const QRegularExpression length("(\\d+)px");
    QString out;
    qsizetype from = 0;
    for (auto m = length.globalMatch(sheet); m.hasNext();) {
        const auto match = m.next();
        out += sheet.mid(from, match.capturedStart() - from);
        out += QString::number(scaledPx(widget, match.captured(1).toInt())) + "px";
        from = match.capturedEnd();
    }
    return out + sheet.mid(from);
}

void scaleLayouts(QWidget& root) {
    const int permille = screenPermille(root);
    // Leaves without marking the layouts, so a later call with another factor can still scale
    // them.
    if (permille == 1000)
        return;
    auto scaled = [permille](int n) { return common::scaledLength(n, permille); };
    for (QLayout* layout : root.findChildren<QLayout*>()) {
        if (layout->property("scaled").toBool())
            continue;
        layout->setProperty("scaled", true);
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()),
                                   scaled(m.bottom()));
        // A grid whose two spacings differ reports -1, which must not be scaled.
        if (layout->spacing() > 0)
            layout->setSpacing(scaled(layout->spacing()));
    }
}

} // namespace halvex
