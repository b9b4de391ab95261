// The headers of test programs: the standard ones and GoogleTest, compiled once per target.
#pragma once

#include "std.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
