#pragma once

#include <cstdint>

namespace kestrane::schedules {

// The plain random song pick of the music rotation, for a "SONG" line of a play-list file.
class SongPicker {
public:
    virtual ~SongPicker() = default;
    // A library Dir# of a music cart; 0 when none can be picked.
    virtual std::int32_t Findrandomsong() = 0;
};

} // namespace kestrane::schedules
