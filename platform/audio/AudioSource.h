#pragma once

namespace platform::audio {

// Anything an output bus mixes: a chain's mixer, a cue player. renderAdd() runs on the
// output's render thread: it adds `frames` frames of interleaved stereo to `out` and never
// locks, allocates or touches a file.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void renderAdd(float* out, int frames) noexcept = 0;
};

} // namespace platform::audio
