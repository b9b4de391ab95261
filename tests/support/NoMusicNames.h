#pragma once

#include "main/schedules/AirSchedule.h"

#include <string>
#include <vector>

namespace testsupport {

// An empty category names memo: music hours are described without a name.
struct NoMusicNames final : kestrane::schedules::MusicCategoryNames {
    std::vector<std::string> musicNames() const override { return {}; }
};

} // namespace testsupport
