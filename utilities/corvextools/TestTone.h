#pragma once

#include "platform/Clock.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/TestSignals.h"
#include "platform/audio/WaveOut.h"

#include <cstdint>
#include <memory>
#include <ostream>

// The test tool's tone generator: a tone of a given shape, level and frequency on any play
// device, for a whole number of seconds or until stopped. The codec search plays its one-second
// test tones through it.
namespace kestrane::corvextools {

class TestTone {
public:
    static constexpr int kTickMs = 100;
    static constexpr int kFullVolume = 16384;

    TestTone(platform::audio::AudioSystem& audio, const platform::Clock& clock,
             platform::TimerService& timers, std::ostream& log);
    ~TestTone();
    TestTone(const TestTone&) = delete;
    TestTone& operator=(const TestTone&) = delete;

    // The volume of a level 0..100: level x 164, at most full volume.
    static int volumeOfLevel(int level);

    // `StartGenerator`: `seconds` 0 plays until stopped; shape 0 sine, 1 triangle, 2 square,
    // 3 noise. False when the device or the shape is not there (the tests go on).
    bool StartGenerator(int seconds, int device, int shape, int level, int hz);
    bool StopGenerator();
    // `Sendpulse`: one second of sine at full level.
    bool Sendpulse(int device, int hz) { return StartGenerator(1, device, 0, 100, hz); }

    bool running() const { return running_; }
    int device() const { return player_.device(); }
    int volume() const { return volume_; }
    // Whole seconds left (with a duration) or elapsed (without one), as its time panel shows.
    int secondsShown() const { return secondsShown_; }

private:
    void tick(); // `Timer1Timer`

    platform::audio::AudioSystem& audio_;
    const platform::Clock& clock_;
    std::ostream& log_;
    platform::audio::ToneGenerator tone_;
    platform::audio::WaveOut player_;
    std::unique_ptr<platform::Timer> timer_;
    bool running_ = false;
    int seconds_ = 0;
    int volume_ = kFullVolume;
    std::int64_t startMs_ = 0;
    int secondsShown_ = 0;
};

} // namespace kestrane::corvextools
