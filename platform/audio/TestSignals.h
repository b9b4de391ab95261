#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleTap.h"
#include "platform/audio/WaveOut.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// The test signal path of the main program: a tone generator feeding a test player, and a test
// recorder feeding a peak detector. The sound-card search plays its test tone through it and
// listens for it on a codec's record input; the signal generator lines up levels with it.
namespace platform::audio {

// The shapes a test tone can have. Sine unless a caller chooses another.
enum class ToneShape { Sine, Square, Triangle, Noise };

// A test tone (sine unless told otherwise), 44.1 kHz stereo. Frequency, amplitude and shape
// change at once, on any thread; the phase runs on, so a change never clicks.
class ToneGenerator final : public AudioSource {
public:
    // Amplitude in 16-bit sample units (0..32767).
    void setAmplitude(int amplitude);
    int amplitude() const { return amplitude_.load(std::memory_order_relaxed); }
    void setFrequency(double hz);
    double frequency() const { return frequency_.load(std::memory_order_relaxed); }
    void setShape(ToneShape shape) { shape_.store(shape, std::memory_order_relaxed); }
    ToneShape shape() const { return shape_.load(std::memory_order_relaxed); }

    void renderAdd(float* out, int frames) noexcept override;
    // The highest magnitude of the tone rendered since the last call (0..32767): the level the
    // generator itself puts out, 0 while nothing plays it.
    int takePeak() { return peak_.exchange(0, std::memory_order_acq_rel); }
    // The tone as it is played, for a display that follows it.
    SampleTap& outputTap() { return tap_; }

private:
    SampleTap tap_;
    std::atomic<int> amplitude_{16384};
    std::atomic<int> peak_{0};
    std::atomic<double> frequency_{1000.0};
    std::atomic<ToneShape> shape_{ToneShape::Sine};
    double phase_ = 0.0;               // render thread only
    std::uint32_t noise_ = 0x2545F491; // render thread only: white noise, the same each run
};

// The level of an input as a spectrum peak: the input (both channels averaged) is cut into
// blocks of 16 samples, each block's 8 frequency bins are measured (bin 0 being the block's
// mean), and the largest bin value since the last reading is kept. A bin of a full-scale sine
// reads `fullScale`: 32767 (16-bit sample units) unless the reader wants another scale.
class PeakDetector final : public CaptureSink {
public:
    static constexpr int kFftLength = 16;
    static constexpr int kBins = kFftLength / 2;

    explicit PeakDetector(int fullScale = 32767) : fullScale_(static_cast<float>(fullScale)) {}

    // The largest bin value of the blocks measured since the last call; when no block came in
    // since then (the input stopped), the last reading again, as a detector left standing
    // shows its last spectrum.
    int level();
    // Forgets the last reading (the next level() with no input is 0).
    void reset();

    // Capture thread.
    void captured(const float* stereo, int frames) noexcept override;

private:
    float fullScale_;
    std::array<float, kFftLength> block_{};
    int filled_ = 0;     // capture thread only
    bool sound_ = false; // capture thread only: a sample of the block so far is not 0
    std::atomic<int> peak_{0};
    std::atomic<bool> fresh_{false};
    std::atomic<bool> restart_{false};
    int last_ = 0; // reader only
};

// The tone generator on a test player (an output of its own on any play device) and the test
// recorder (any record device) with its peak detector. GUI thread.
class TestSignalPath {
public:
    explicit TestSignalPath(AudioSystem& system);
    ~TestSignalPath();
    TestSignalPath(const TestSignalPath&) = delete;
    TestSignalPath& operator=(const TestSignalPath&) = delete;

    AudioSystem& system() { return system_; }
    ToneGenerator& generator() { return generator_; }

    // --- the test player --------------------------------------------------------------------
    // The play device the next start plays on; false (device kept) for one not in the list.
    bool setPlayerDevice(int device);
    int playerDevice() const { return player_.device(); }
    bool startPlayer(std::string* error = nullptr);
    void closePlayer();
    bool playerRunning() const { return player_.running(); }

    // --- the test recorder and its detector ---------------------------------------------------
    // The record device the next start listens on (-1: none, the recorder cannot start); false
    // (device kept) for one not in the list.
    bool setRecorderDevice(int device);
    int recorderDevice() const { return recorderDevice_; }
    // Starts listening and the detector with it.
    bool startRecorder(std::string* error = nullptr);
    void closeRecorder();
    bool recorderRunning() const { return listening_; }
    // The detector measures while the recorder listens; it is enabled from the recorder's start
    // until its reset.
    bool detectorEnabled() const { return detectorEnabled_; }
    int detectorLevel() { return detector_.level(); }
    void resetDetector();

private:
    AudioSystem& system_;
    ToneGenerator generator_;
    WaveOut player_;
    PeakDetector detector_;
    // The record device's shared stream, heard while `listening_`.
    SharedInput* input_ = nullptr;
    bool listening_ = false;
    int recorderDevice_ = -1;
    bool detectorEnabled_ = false;
};

} // namespace platform::audio
