#pragma once

namespace platform::audio {

// How an output or input is fed by its driver, from the audio parameters: the thread priority
// (1 higher, 2 highest, 3 time critical), the driver's report mode (1 window messages,
// 2 callback, 3 thread), and the size in bytes and number of its buffers. The program output
// and the encoding input take the same set.
struct BufferParameters {
    int priority = 1;
    int mode = 1;
    int bufferBytes = 4096;
    int bufferCount = 25;
    bool operator==(const BufferParameters&) const = default;
};

} // namespace platform::audio
