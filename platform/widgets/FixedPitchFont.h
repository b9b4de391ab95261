#pragma once

#include <QFont>

namespace platform {

// A font whose characters are all one width, for lists whose columns must line up: the
// desktop's fixed font when its face is fixed pitch, else the first installed face that is
// ("Courier New", "Liberation Mono", "DejaVu Sans Mono" and "Noto Mono" first). Some desktops
// map their fixed font to a face whose widths differ (one of dual spacing).
QFont fixedPitchFont();

} // namespace platform
