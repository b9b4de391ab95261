#pragma once

// A station scenario whose play list is full: 500 slots over 20 carts of a minute each.

#include "tests/support/StationScenario.h"

#include <string>

namespace bench {

inline void fillFullPlayList(testsupport::StationScenario& s) {
    for (int k = 1; k <= 20; ++k)
        s.addCart(testsupport::CartSpec(std::to_string(1000 + k), 60.0));
    s.scanLibrary();
    for (int k = 0; k < 500; ++k)
        s.appendCart(std::to_string(1001 + k % 20));
}

} // namespace bench
