#pragma once

#include <cstdint>

namespace platform::audio {

// When the block being rendered on this thread reaches the air: the monotonic time (the program
// clock's, in microseconds) of its first frame, or -1 when the output does not know it. The
// output sets it around each render; a source reads it inside renderAdd() to tie its frames to
// the clock (timed starts to the sample).
std::int64_t renderBlockStartUs() noexcept;

// Anything an output bus mixes: a chain's mixer, a cue player. renderAdd() runs on the
// output's render thread: it adds `frames` frames of interleaved stereo to `out` and never
// locks, allocates or touches a file.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void renderAdd(float* out, int frames) noexcept = 0;
};

} // namespace platform::audio
