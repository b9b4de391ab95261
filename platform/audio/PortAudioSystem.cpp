/*
 * Plays and records sound through PortAudio callback streams. createPortAudioSystem builds the
 * system and init fills the device lists, whose positions are the device numbers used outside.
 * Each driver is made from such a position and owns at most one stream: start opens it, and stop
 * closes it. While a stream runs, PortAudio calls the driver's static callback, which asks the bus
 * to render a block or hands captured frames to the sink. Pa_Initialize has to succeed before any
 * of this, and streams have to be closed before Pa_Terminate.
 */
#include "platform/ThreadPriority.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSystem.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace platform::audio {

namespace {

// Returns seconds: the time the buffers hold, but not less than the device's own low-latency
// default. Were kOutputRate 48000, 512 frames in 3 buffers would ask for 1536 / 48000 = 32 ms; a
// device whose low default is 40 ms would get 40 ms. A bufferCount below 2 counts as 2.
double latencyFor(const BufferSettings& s, const PaDeviceInfo* info, bool input) {
    const double wanted =
        static_cast<double>(s.framesPerBuffer()) * std::max(s.bufferCount, 2) / kOutputRate;
    const double low = input ? info->defaultLowInputLatency : info->defaultLowOutputLatency;
    return std::max(wanted, low);
}

// Opens and starts one stream; on any failure nothing stays open and the reason is given.
bool openStream(PaStream*& stream, const PaStreamParameters* in, const PaStreamParameters* out,
                const BufferSettings& settings, PaStreamCallback* callback, void* user,
                std::string* error) {
    PaError rc = Pa_OpenStream(&stream, in, out, kOutputRate,
                               static_cast<unsigned long>(settings.framesPerBuffer()), paClipOff,
                               callback, user);
    // One rc serves both calls, so the text given below belongs to whichever failed first. A
    // stream that opened but did not start still has to be closed.
    if (rc == paNoError)
        rc = Pa_StartStream(stream);
    if (rc == paNoError)
        return true;
    if (stream)
        Pa_CloseStream(stream);
    stream = nullptr;
    if (error)
        *error = Pa_GetErrorText(rc);
    return false;
}

// Does nothing on a null stream, so stop can be called twice or before start, and the destructors
// can call it regardless.
void closeStream(PaStream*& stream) {
    if (!stream)
        return;
    // Abort drops the buffers still pending, where Pa_StopStream would wait for them to play out.
    Pa_AbortStream(stream);
    Pa_CloseStream(stream);
    stream = nullptr;
}

// Plays one bus on one device. The bus is held by reference and `this` is the callback's user
// pointer, so both must stay in place while the stream runs.
class PaOutputDriver final : public OutputDriver {
public:
    PaOutputDriver(OutputBus& bus, PaDeviceIndex device) : bus_(bus), device_(device) {}
    ~PaOutputDriver() override { stop(); }

    // On a running stream this returns true and leaves the settings unread: new ones take effect
    // only after stop.
    bool start(const BufferSettings& settings, std::string* error) override {
        if (stream_)
            return true;
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device_);
        if (!info) {
            if (error)
                *error = "device not found";
            return false;
        }
        PaStreamParameters out{};
        out.device = device_;
        out.channelCount = kChannels;
        out.sampleFormat = paFloat32;
        out.suggestedLatency = latencyFor(settings, info, false);
        // The stream's thread runs the mixer and the decks' render: above the window thread,
        // as the decks' workers.
        bool opened = false;
        // The stream is opened inside the lambda because the raise covers threads started while it
        // runs. The outcome comes out through `opened`, as the call's return value is the thread
        // list that stop needs later.
        streamThreads_ = platform::raiseThreadsStartedDuring([&] {
            opened = openStream(stream_, nullptr, &out, settings, &PaOutputDriver::callback, this,
                                error);
        });
        return opened;
    }
    void stop() override {
        closeStream(stream_);
        // Comes after the close, so the threads are forgotten only once the stream that used them
        // is gone.
        platform::forgetAirThreads(streamThreads_);
        streamThreads_.clear();
    }
    bool running() const override { return stream_ != nullptr; }

private:
    static int callback(const void*, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<PaOutputDriver*>(user);
        // The block reaches the device's output after the stream's latency: its time on the
        // steady clock (the program's monotonic clock) is now plus that wait.
        std::int64_t startUs = -1;
        // Without usable times from the host, startUs stays -1 to mark the time as unknown. With a
        // DAC time of 10.030 s and a current time of 10.010 s, the block starts 20000 µs from now.
        // Only the difference is used, since PortAudio's clock need not share an origin with
        // steady_clock; a DAC time already past counts as now.
        if (time && time->outputBufferDacTime > 0.0 && time->currentTime > 0.0) {
            const double ahead = std::max(0.0, time->outputBufferDacTime - time->currentTime);
            startUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count() +
                      static_cast<std::int64_t>(ahead * 1e6);
        }
        self->bus_.render(static_cast<float*>(output), static_cast<int>(frames), startUs);
        return paContinue;
    }

    OutputBus& bus_;
    PaDeviceIndex device_;
    PaStream* stream_ = nullptr;
    // Filled by start, and handed back and emptied by stop.
    std::vector<pid_t> streamThreads_;
};

// Delivers one input device to a sink as interleaved stereo, whether the device has one channel or
// more.
class PaCaptureDriver final : public CaptureDriver {
public:
    explicit PaCaptureDriver(PaDeviceIndex device) : device_(device) {}
    ~PaCaptureDriver() override { stop(); }

    bool start(CaptureSink& sink, const BufferSettings& settings, std::string* error) override {
        if (stream_)
            return true;
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device_);
        if (!info) {
            if (error)
                *error = "device not found";
            return false;
        }
        // Sink, channel count and scratch are all set before the stream opens, because the
        // callback may run before openStream returns. The sink is kept by address and must outlive
        // the stream.
        sink_ = &sink;
        channels_ = std::min(info->maxInputChannels, 2);
        // Sized here so that the callback never allocates. The room is eight times the requested
        // block, as a host may deliver longer ones.
        scratch_.assign(static_cast<std::size_t>(settings.framesPerBuffer()) * 8 * kChannels, 0.0f);
        PaStreamParameters in{};
        in.device = device_;
        in.channelCount = channels_;
        in.sampleFormat = paFloat32;
        in.suggestedLatency = latencyFor(settings, info, true);
        return openStream(stream_, &in, nullptr, settings, &PaCaptureDriver::callback, this, error);
    }
    void stop() override { closeStream(stream_); }
    bool running() const override { return stream_ != nullptr; }

private:
    static int callback(const void* input, void*, unsigned long frames,
                        const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<PaCaptureDriver*>(user);
        const auto* in = static_cast<const float*>(input);
        // A block without input is skipped: the sink gets no call for it, not even silence.
        if (!in)
            return paContinue;
        if (self->channels_ == 2) {
            self->sink_->captured(in, static_cast<int>(frames));
            return paContinue;
        }
        // A mono input is heard on both sides; blocks longer than the scratch are cut up.
        unsigned long done = 0;
        // Counted in stereo frames, two floats each. With a scratch of 8192 floats cap is 4096, so
        // a mono block of 5000 frames reaches the sink as 4096 and then 904.
        const unsigned long cap = self->scratch_.size() / 2;
        while (done < frames) {
            const unsigned long n = std::min(cap, frames - done);
            for (unsigned long i = 0; i < n; ++i)
                self->scratch_[2 * i] = self->scratch_[2 * i + 1] = in[done + i];
            self->sink_->captured(self->scratch_.data(), static_cast<int>(n));
            done += n;
        }
        return paContinue;
    }

    PaDeviceIndex device_;
    PaStream* stream_ = nullptr;
    CaptureSink* sink_ = nullptr;
    int channels_ = 2;
    std::vector<float> scratch_;
};

// The sound libraries under PortAudio print to the terminal whatever their probing of absent
// devices finds (dozens of "ALSA lib ..." lines and the JACK client's "Cannot connect to server"
// on a PC without a sound server); the program says in one line of its own when it has no
// device. ALSA's handler is ALSA's own call; the JACK client library is loaded with PortAudio
// where PortAudio was built with JACK, so its setters are looked up rather than linked.
void silentAlsa(const char*, int, const char*, int, const char*, ...) {}
void silentJack(const char*) {}

// Has to run before Pa_Initialize, which does the probing. A setter that dlsym doesn't find is
// passed over, so a build without JACK needs no special case.
void quietSoundLibraries() {
    snd_lib_error_set_handler(&silentAlsa);
    using Setter = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (void* symbol = ::dlsym(RTLD_DEFAULT, name))
            reinterpret_cast<Setter>(symbol)(&silentJack);
}

class PortAudioSystem final : public AudioSystem {
public:
    PortAudioSystem() : AudioSystem(DecodeMode::Worker) {}
    ~PortAudioSystem() override {
        // Buses close first, while PortAudio is still initialised. Capture drivers belong to
        // whoever called openCapture and must be gone before this object is.
        closeBuses();
        if (initialized_)
            Pa_Terminate();
    }

    bool init(std::string* error) {
        quietSoundLibraries();
        const PaError rc = Pa_Initialize();
        if (rc != paNoError) {
            if (error)
                *error = Pa_GetErrorText(rc);
            return false;
        }
        // Set only on success, because Pa_Terminate may only answer a Pa_Initialize that
        // succeeded. Finding no output below still leaves it set, so the destructor cleans up.
        initialized_ = true;
        const PaDeviceIndex count = Pa_GetDeviceCount();
        // A negative count, PortAudio's way of reporting an error, skips the loop and ends as "no
        // output device".
        for (PaDeviceIndex i = 0; i < count; ++i) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            if (!info)
                continue;
            // Outputs need two channels, while one is enough for an input. A device with both
            // lands in both lists, usually at different positions.
            if (info->maxOutputChannels >= 2) {
                outputs_.push_back(i);
                outputNames_.emplace_back(info->name);
            }
            if (info->maxInputChannels >= 1) {
                inputs_.push_back(i);
                inputNames_.emplace_back(info->name);
            }
        }
        if (outputs_.empty()) {
            if (error)
                *error = "no output device";
            return false;
        }
        return true;
    }

    std::string kind() const override { return "portaudio"; }
    std::vector<std::string> outputDevices() const override { return outputNames_; }
    std::vector<std::string> inputDevices() const override { return inputNames_; }
    std::unique_ptr<CaptureDriver> openCapture(int device) override {
        if (device < 0 || device >= static_cast<int>(inputs_.size()))
            return nullptr;
        return std::make_unique<PaCaptureDriver>(inputs_[static_cast<std::size_t>(device)]);
    }
    // Gives a position in outputDevices(), or -1 when there is no default or the default was left
    // out of the list, as a mono output is.
    int defaultOutputDevice() const override {
        return indexOf(outputs_, Pa_GetDefaultOutputDevice());
    }
    int defaultInputDevice() const override { return indexOf(inputs_, Pa_GetDefaultInputDevice()); }

protected:
    // bus.device() must be a valid position in outputs_, not a PortAudio index.
    std::unique_ptr<OutputDriver> makeDriver(OutputBus& bus) override {
        return std::make_unique<PaOutputDriver>(bus,
                                                outputs_[static_cast<std::size_t>(bus.device())]);
    }

private:
    // Turns a PortAudio index into a list position: with outputs_ holding 1 and 4, device 4 gives
    // 1 and device 2 gives -1.
    static int indexOf(const std::vector<PaDeviceIndex>& list, PaDeviceIndex device) {
        const auto it = std::find(list.begin(), list.end(), device);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }

    bool initialized_ = false;
    // Each list runs parallel to its names below, so an index and its name are always added
    // together. They are filled once, in init.
    std::vector<PaDeviceIndex> outputs_, inputs_;
    std::vector<std::string> outputNames_, inputNames_;
};

} // namespace

// Returns null when init fails, with the reason in `error` if one was passed; the half-built
// system is destroyed on the way out.
std::unique_ptr<AudioSystem> createPortAudioSystem(std::string* error) {
    auto system = std::make_unique<PortAudioSystem>();
    if (!system->init(error))
        return nullptr;
    return system;
}

} // namespace platform::audio
