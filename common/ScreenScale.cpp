#include "common/ScreenScale.h"

#include <algorithm>
#include <cmath>

namespace common {

double screenScaleFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return 1.0;
    // Compared in whole numbers: width / height <= 4 / 3.
    if (static_cast<long long>(screenWidth) * 3 <= static_cast<long long>(screenHeight) * 4)
        return static_cast<double>(screenWidth) / kDesignWidth;
    return static_cast<double>(screenHeight) / kDesignHeight;
}

int scalePermille(double screenScale) {
    // 1.28 is 1.27999... in binary: a hair is added so that the cut keeps the thousandth the
    // figure names.
    return static_cast<int>(std::trunc(screenScale * 1000.0 + 1e-9));
}

int scaledLength(int designLength, int permille) {
    const long long v = static_cast<long long>(designLength) * permille;
    // Rounded half away from zero.
    return static_cast<int>(v >= 0 ? (v + 500) / 1000 : -((-v + 500) / 1000));
}

ScreenRect scaledRect(const ScreenRect& d, int permille) {
    // The edges are scaled, so that neighbouring controls stay neighbours.
    const int left = scaledLength(d.left, permille);
    const int top = scaledLength(d.top, permille);
    return {left, top, scaledLength(d.left + d.width, permille) - left,
            scaledLength(d.top + d.height, permille) - top};
}

int companionPermille(int screenWidth, int screenHeight) {
    const long long own = scalePermille(screenScaleFor(screenWidth, screenHeight));
    const long long drawn =
        scalePermille(screenScaleFor(kCompanionScreenWidth, kCompanionScreenHeight));
    return static_cast<int>(std::max(1000LL, own * 1000 / drawn));
}

} // namespace common
