#pragma once

#include "platform/Clock.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Deck.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::audio {

// The output buffer settings of the station's audio parameters: buffer size in bytes of
// 16-bit stereo (4096, 8192 or 12288), buffer count (5, 10 or 25), and a thread priority
// (0 default .. 3 time-critical) that the sound-card output passes on where it can.
struct BufferSettings {
    int bufferBytes = 4096;
    int bufferCount = 25;
    int priority = 0;

    int framesPerBuffer() const { return bufferBytes / 4; }
};

class OutputBus;
class AudioSystem;

// Drives one bus: a sound-card stream, or a clock-paced renderer for `null` and `file`.
class OutputDriver {
public:
    virtual ~OutputDriver() = default;
    virtual bool start(const BufferSettings& settings, std::string* error) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Frames of sound the driver could not hand on in time (a file output's writer that fell
    // behind a stalled disk), since it was made.
    virtual std::int64_t framesDropped() const { return 0; }
};

// One bus per physical output device: every logical output on the device (program, cue, game)
// is a source mixed here. The bus runs while at least one of its sources is enabled.
class OutputBus {
public:
    static constexpr int kMaxSources = 8;

    OutputBus(int device, std::string name) : device_(device), name_(std::move(name)) {}
    ~OutputBus();
    OutputBus(const OutputBus&) = delete;
    OutputBus& operator=(const OutputBus&) = delete;

    void setDriver(std::unique_ptr<OutputDriver> driver) { driver_ = std::move(driver); }
    int device() const { return device_; }
    const std::string& name() const { return name_; }

    // GUI thread. enable() starts the device when it is not running.
    bool enable(AudioSource& source, const BufferSettings& settings, std::string* error);
    void disable(AudioSource& source);
    bool isEnabled(const AudioSource& source) const;
    // Removes the source for good; returns once the render thread no longer uses it.
    void detach(AudioSource& source);
    bool running() const { return driver_ && driver_->running(); }
    std::int64_t framesRendered() const { return frames_.load(std::memory_order_acquire); }
    // The driver's (OutputDriver::framesDropped).
    std::int64_t framesDropped() const { return driver_ ? driver_->framesDropped() : 0; }

    // Render thread: fills `out` with the sum of the enabled sources, clipped. `blockStartUs`:
    // the monotonic time in microseconds at which the block's first frame reaches the air, -1
    // when the driver does not know it (renderBlockStartUs() tells the sources).
    void render(float* out, int frames, std::int64_t blockStartUs = -1) noexcept;

private:
    struct Slot {
        std::atomic<AudioSource*> source{nullptr};
        std::atomic<bool> on{false};
    };
    bool anyEnabled() const;

    int device_;
    std::string name_;
    std::unique_ptr<OutputDriver> driver_;
    std::array<Slot, kMaxSources> slots_;
    std::atomic<std::uint64_t> renderSeq_{0};
    std::atomic<std::int64_t> frames_{0};
};

// Receives captured input on the capture thread; never locks, allocates or touches a file.
class CaptureSink {
public:
    virtual ~CaptureSink() = default;
    virtual void captured(const float* stereo, int frames) noexcept = 0;
};

// One input device capturing at 44.1 kHz, stereo.
class CaptureDriver {
public:
    virtual ~CaptureDriver() = default;
    virtual bool start(CaptureSink& sink, const BufferSettings& settings, std::string* error) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// One input device's capture stream, shared by every sink that listens to the device (the
// monitor's peak detector, the wave recorder, the test recorder...): a sound card's hardware
// device takes one stream only. The stream starts with the first sink and stops with the last.
class SharedInput final : public CaptureSink {
public:
    static constexpr int kMaxSinks = 8;

    SharedInput(AudioSystem& system, int device) : system_(system), device_(device) {}
    ~SharedInput() override;
    SharedInput(const SharedInput&) = delete;
    SharedInput& operator=(const SharedInput&) = delete;

    int device() const { return device_; }
    // GUI thread. The sink hears the device from now on; the stream is opened and started when
    // it is the first. False (the sink not added) when the device cannot capture.
    bool attach(CaptureSink& sink, const BufferSettings& settings, std::string* error = nullptr);
    // Returns once the capture thread no longer calls the sink; the last sink stops the stream.
    void detach(CaptureSink& sink);
    bool attached(const CaptureSink& sink) const;
    bool running() const { return driver_ && driver_->running(); }

    // Capture thread: hands the block to every sink.
    void captured(const float* stereo, int frames) noexcept override;

private:
    bool anyAttached() const;

    AudioSystem& system_;
    int device_;
    std::unique_ptr<CaptureDriver> driver_;
    std::array<std::atomic<CaptureSink*>, kMaxSinks> sinks_{};
    std::atomic<int> delivering_{0};
};

// The sound system of one program: its devices and their buses.
class AudioSystem {
public:
    virtual ~AudioSystem();
    // "portaudio", "null" or "file".
    virtual std::string kind() const = 0;
    virtual std::vector<std::string> outputDevices() const = 0;
    virtual std::vector<std::string> inputDevices() const = 0;
    virtual std::unique_ptr<CaptureDriver> openCapture(int device) = 0;
    // The system's default play and record devices (what sounds of other programs use), as
    // numbers in the lists above; -1 when the system names none of them.
    virtual int defaultOutputDevice() const { return outputDevices().empty() ? -1 : 0; }
    virtual int defaultInputDevice() const { return inputDevices().empty() ? -1 : 0; }

    // Worker threads with sound cards and real time; inline decoding on a clock-driven output.
    DecodeMode decodeMode() const { return decodeMode_; }
    // The bus of an output device, made on first use; null for a device not in the list.
    OutputBus* bus(int device);
    // The shared capture stream of an input device, made on first use; null for a device not
    // in the list.
    SharedInput* input(int device);
    // A note for the log about how the system was chosen (a missing device), or empty.
    const std::string& note() const { return note_; }
    void setNote(std::string note) { note_ = std::move(note); }
    // How the decks' and outputs' threads are scheduled (platform::airScheduling), for the log;
    // empty with inline decoding, where the system runs no threads of its own.
    std::string schedulingNote() const;

protected:
    explicit AudioSystem(DecodeMode mode) : decodeMode_(mode) {}
    virtual std::unique_ptr<OutputDriver> makeDriver(OutputBus& bus) = 0;

    // Buses and inputs are stopped and destroyed before the derived system's own members.
    void closeBuses() {
        inputs_.clear();
        buses_.clear();
    }

private:
    DecodeMode decodeMode_;
    std::string note_;
    std::map<int, std::unique_ptr<OutputBus>> buses_;
    std::map<int, std::unique_ptr<SharedInput>> inputs_;
};

// Which system $KESTRANE_AUDIO asks for: "portaudio" (also when unset or unknown), "null",
// or "file:<path>". The null and file outputs present themselves as one play device of their
// own name and one record device, or, when $KESTRANE_AUDIO_DEVICES lists names separated by
// ";", as those play devices, and when $KESTRANE_AUDIO_INPUTS does, as those record devices:
// a PC without sound cards can then stand for one with the interface unit's two USB codecs.
// $KESTRANE_AUDIO_LOOPBACK joins play devices to record devices as a cable would, "0:1;1:0"
// (play device 0 heard on record device 1, ...): a joined record device hears what its play
// device plays, the others silence.
struct AudioSelection {
    enum class Kind { PortAudio, Null, File };
    Kind kind = Kind::PortAudio;
    std::filesystem::path file;
    std::vector<std::string> deviceNames;
    std::vector<std::string> inputNames;
    // (play device, record device) pairs.
    std::vector<std::pair<int, int>> loopbacks;
};
// "a;b;c" as names, empty ones dropped.
std::vector<std::string> parseDeviceNames(const char* value);
// "0:1;1:0" as (play, record) pairs; an entry that is not two numbers is dropped.
std::vector<std::pair<int, int>> parseLoopbacks(const char* value);
AudioSelection parseAudioSelection(const char* value);
AudioSelection audioSelectionFromEnvironment();

// Clock-driven: the `null` and `file` outputs render when the timer service fires (on the
// simulated clock in tests, deterministic sample for sample); otherwise they pace themselves
// in real time on their own thread. PortAudio always runs in real time.
struct AudioTiming {
    platform::Clock* clock = nullptr;
    platform::TimerService* timers = nullptr;
    bool clockDriven = false;
};

// Makes the system asked for. PortAudio with no usable output device falls back to `null`
// and says so in note(), for the caller to log.
std::unique_ptr<AudioSystem> createAudioSystem(const AudioSelection& selection,
                                               const AudioTiming& timing);

// The `null` system, paced by the clock; `file` is the same with the output written to WAV:
// play device 0 to `file`, each further play device n to a file of its own beside it, named
// with "-<n>" after the stem ("program.wav", "program-1.wav"). Tests may give the null input a
// signal.
struct NullDevices {
    std::vector<std::string> outputs; // empty: one device of the output's own name
    std::vector<std::string> inputs;  // empty: one "Null input"
    std::vector<std::pair<int, int>> loopbacks;
};
std::unique_ptr<AudioSystem> createNullAudioSystem(const AudioTiming& timing,
                                                   std::filesystem::path file = {},
                                                   NullDevices devices = {});
// The WAV file of play device `device` of a `file` output writing to `file`.
std::filesystem::path fileOfDevice(const std::filesystem::path& file, int device);
// Sound cards through PortAudio; null (with `error` set) when PortAudio has no output device.
std::unique_ptr<AudioSystem> createPortAudioSystem(std::string* error);

// A signal for the null input: fills `frames` stereo frames starting at input frame `first`.
using InputSignal = std::function<void(float* stereo, int frames, std::int64_t first)>;
void setNullInputSignal(AudioSystem& system, InputSignal signal);

} // namespace platform::audio
