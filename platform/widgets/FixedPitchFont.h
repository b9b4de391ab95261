#pragma once

#include <QFont>
#include <QString>

namespace platform {

// A fixed-pitch font for lists whose lines are columns of fixed widths. The first installed of
// the usual fixed-pitch families is asked for by name: the desktop's own "monospace" choice can
// fall on a font that is not fixed-pitch once a machine has more fonts. `pointSize` <= 0 keeps
// the default size.
QFont fixedPitchFont(int pointSize = 0);

// `font` with fixedPitchFont()'s family: its size and weight kept.
QFont withFixedPitch(QFont font);

// The families fixedPitchFont() tries, in order, as a style-sheet font-family list.
const char* fixedPitchFamilies();
// The style-sheet declaration "font-family: <those families>;".
QString fixedPitchFamilyRule();

} // namespace platform
