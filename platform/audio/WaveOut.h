#pragma once

#include "platform/audio/AudioSystem.h"

namespace platform::audio {

// A chain's logical output (program, cue, game): its source played on the bus of the output
// device it is assigned to. Start opens the device when it is not running; close stops this
// output (the device itself stops when no other output on it plays).
class WaveOut {
public:
    WaveOut(AudioSystem& system, AudioSource& source) : system_(system), source_(source) {}
    ~WaveOut();
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    // Moves the output to device `index` of the system's output list; a running output goes
    // on playing there. False (and nothing changes) for an index not in the list.
    bool setDevice(int index, std::string* error = nullptr);
    int device() const { return device_; }
    // Applied the next time the device starts.
    void setBufferSettings(const BufferSettings& settings) { settings_ = settings; }
    const BufferSettings& bufferSettings() const { return settings_; }

    bool start(std::string* error = nullptr);
    void close();
    bool running() const;
    // Frames the device of this output has played since it was made.
    std::int64_t framesRendered() const;
    // Frames the device of this output could not hand on in time (OutputDriver::framesDropped).
    std::int64_t framesDropped() const { return bus_ ? bus_->framesDropped() : 0; }

private:
    AudioSystem& system_;
    AudioSource& source_;
    int device_ = 0;
    BufferSettings settings_;
    OutputBus* bus_ = nullptr; // the bus this output is attached to, once started
};

} // namespace platform::audio
