#pragma once

#include "common/ScreenScale.h"

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The companion programs' windows on the screen they run on: built in pixels of a 1024 x 768
// screen, scaled once by the factor of that screen (common/ScreenScale.h) so that they grow with
// the screen as the main program does.
namespace common {

// The factor, in thousandths, of a companion window on `screen` (the primary screen when null).
int companionPermille(const QScreen* screen);

// The size, in pixels, of a program's texts that name no size of their own (its message boxes,
// file dialogs and menus) on a screen of `screen`'s size: their size on a 1024 x 768 screen, grown
// with the screen as the windows are. The primary screen's when `screen` is empty.
int screenTextPixels(QSize screen = {});
// Makes the program's face, at that size, the application's font: a companion program's boxes
// and menus grow with the screen as its windows do.
void useScreenFont();

// Scales a window built for a 1024 x 768 screen by `permille` thousandths, once, after it was
// built: its fonts (its own and every control's, styled ones too), the fixed, least and most sizes
// of its controls, the places of the controls and panels that no layout places, the layouts'
// margins, spacing and fixed gaps, and the window's own size. 1000 changes nothing.
void scaleWindow(QWidget& window, int permille);

// The top left at which a window of `size` lies centred on `screen` (never left of or above
// it).
QPoint centredOn(const QRect& screen, const QSize& size);

} // namespace common
