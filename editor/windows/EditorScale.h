#pragma once

#include "common/ScreenScale.h"

#include <QLayout>
#include <QString>
#include <QVariant>
#include <QWidget>

// The editor window is designed for an 800 x 600 screen and scaled to its screen once, by the
// programs' `screenScale` (common/ScreenScale.h): its font, the lengths its controls are given
// and the room its layouts leave between them. The window keeps the factor as the property
// "screenPermille", which its panels read.
namespace halvex {

inline constexpr const char* kScreenPermille = "screenPermille";

// The factor of the window `widget` lies in, in thousandths (1000 outside the editor window).
inline int screenPermille(const QWidget& widget) {
    const QVariant v = widget.window()->property(kScreenPermille);
    return v.isValid() && v.toInt() > 0 ? v.toInt() : 1000;
}

// A length of the design in pixels of the screen.
inline int scaledPx(const QWidget& widget, int design) {
    return common::scaledLength(design, screenPermille(widget));
}

// A style sheet's "<n>px" lengths (font sizes, paddings, borders) in pixels of the screen.
QString scaledSheet(const QWidget& widget, const QString& sheet);

// The margins and spacing of every layout under `root` scaled once (a layout already scaled is
// left as it is), so that what the layouts place keeps its room as the font grows.
void scaleLayouts(QWidget& root);

} // namespace halvex
