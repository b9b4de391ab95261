#pragma once

// Halvex's wave views are the editors' shared scope widget.
#include "common/windows/WaveScope.h"

namespace halvex {
using WaveScope = common::WaveScope;
} // namespace halvex
