// The headers of window code: the standard ones and Qt Widgets, compiled once per target.
#pragma once

#include "std.h"

#include <QtWidgets/QtWidgets>
