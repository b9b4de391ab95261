// The headers of window test programs, compiled once per target.
#pragma once

#include "test.h"
#include "widgets.h"
