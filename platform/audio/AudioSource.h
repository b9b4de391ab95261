#pragma once

#include <cstdint>

namespace platform::audio {

// When the block being rendered on this thread reaches the air: the monotonic time (the program
// clock's, in microseconds) of its first frame, or -1 when the output does not know it. The
// output sets it around each render; a source reads it inside renderAdd() to tie its frames to
// the clock (timed starts to the sample).
std::int64_t renderBlockStartUs() noexcept;

// Brings every output that renders behind the clock (the real-time null and file outputs of a
// program with a GUI thread) up to the present: the blocks whose time has come are rendered
// first, so that what the caller then reads of the players, and tells them, is as of now. The
// players' control calls and read-outs call it; it is cheap when no such output runs, and does
// nothing inside a render.
void outputsToNow() noexcept;

// Anything an output bus mixes: a chain's mixer, a cue player. renderAdd() runs on the
// output's render thread: it adds `frames` frames of interleaved stereo to `out` and never
// locks, allocates or touches a file.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void renderAdd(float* out, int frames) noexcept = 0;
};

} // namespace platform::audio
