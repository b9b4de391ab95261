/*
 * Mixes many sources into one output stream per device, fans one capture stream out to many sinks,
 * and chooses the sound system that supplies the drivers. AudioSystem makes buses and shared
 * inputs on first request and keys them by device number; each starts its driver for its first
 * user and stops it after its last. The control side and the audio threads share fixed arrays of
 * atomic pointers instead of a lock, so removing a source or sink clears its pointer first and
 * then waits for the block in progress. The parsers at the end turn environment text into an
 * AudioSelection, which createAudioSystem() acts on.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/ThreadPriority.h"
#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::audio {

std::string AudioSystem::schedulingNote() const {
    return decodeMode_ == DecodeMode::Worker ? platform::airScheduling().text() : std::string();
}

OutputBus::~OutputBus() {
    // The slots are declared after driver_ and so are destroyed before it; a driver still running
    // at that point would render from dead slots.
    if (driver_)
        driver_->stop();
}

bool OutputBus::enable(AudioSource& source, const BufferSettings& settings, std::string* error) {
    // A source that already has a slot, even a disabled one, gets the same slot back. Giving it a
    // second would mix it twice.
    Slot* slot = nullptr;
    for (auto& s : slots_)
        if (s.source.load() == &source)
            slot = &s;
    if (!slot)
        for (auto& s : slots_)
            if (!slot && s.source.load() == nullptr)
                slot = &s;
    if (!slot) {
        if (error)
            *error = "too many outputs on one device";
        return false;
    }
    // The pointer goes in before the flag because render() tests the flag first: once it sees the
    // flag set, the source is there to be read.
    slot->source.store(&source);
    slot->on.store(true);
    if (!driver_) {
        if (error)
            *error = "no driver";
        // Only the flag is taken back on failure. The source keeps its slot, and a later enable()
        // finds it there.
        slot->on.store(false);
        return false;
    }
    // The settings reach the driver only when it starts; a source that joins a running bus plays
    // with the buffers already in use.
    if (!driver_->running() && !driver_->start(settings, error)) {
        slot->on.store(false);
        return false;
    }
    return true;
}

bool OutputBus::anyEnabled() const {
    for (const auto& s : slots_)
        if (s.on.load() && s.source.load())
            return true;
    return false;
}

// The source keeps its slot, and a block in progress may still call it after this returns if other
// sources keep the bus running. Use detach() before destroying a source.
void OutputBus::disable(AudioSource& source) {
    for (auto& s : slots_)
        if (s.source.load() == &source)
            s.on.store(false);
    if (driver_ && driver_->running() && !anyEnabled())
        driver_->stop();
}

bool OutputBus::isEnabled(const AudioSource& source) const {
    for (const auto& s : slots_)
        if (s.source.load() == &source)
            return s.on.load();
    return false;
}

void OutputBus::detach(AudioSource& source) {
    bool found = false;
    for (auto& s : slots_)
        if (s.source.load() == &source) {
            s.on.store(false);
            s.source.store(nullptr);
            found = true;
        }
    if (!found)
        return;
    if (driver_ && driver_->running() && !anyEnabled()) {
        driver_->stop();
        return;
    }
    // A render may still hold the pointer: wait for the block in progress to end (one block is
    // a few milliseconds; the limit guards a stalled device).
    const std::uint64_t seq = renderSeq_.load(std::memory_order_acquire);
    // An odd count means a block is being rendered. With seq 7 the loop waits for the count to
    // move on to 8; with seq 6 no block was in progress and there is nothing to wait for.
    if (seq & 1) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (renderSeq_.load(std::memory_order_acquire) == seq &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }
}

namespace {
// One value per thread, so buses rendering on different threads do not see each other's block
// times.
thread_local std::int64_t tBlockStartUs = -1;
} // namespace

std::int64_t renderBlockStartUs() noexcept {
    return tBlockStartUs;
}

void OutputBus::render(float* out, int frames, std::int64_t blockStartUs) noexcept {
    tBlockStartUs = blockStartUs;
    // Makes the count odd for the length of the mix; the matching increment after clipping makes
    // it even again. detach() relies on that parity, so no slot may be read outside the pair.
    renderSeq_.fetch_add(1, std::memory_order_acq_rel);
    // Sources add to the buffer rather than overwrite it, so it has to start as silence.
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto& s : slots_) {
        if (!s.on.load(std::memory_order_acquire))
            continue;
        if (AudioSource* src = s.source.load(std::memory_order_acquire))
            src->renderAdd(out, frames);
    }
    // Clipping waits for the whole sum, as one source may bring back into range what another
    // pushed out of it.
    clipBlock(out, static_cast<std::size_t>(2 * frames));
    renderSeq_.fetch_add(1, std::memory_order_acq_rel);
    frames_.fetch_add(frames, std::memory_order_acq_rel);
    tBlockStartUs = -1;
}

AudioSystem::~AudioSystem() = default;

// Callers may keep the returned pointer while other buses are added: the map owns each bus through
// a unique_ptr, so the bus itself stays put until the buses are cleared.
OutputBus* AudioSystem::bus(int device) {
    const auto names = outputDevices();
    if (device < 0 || device >= static_cast<int>(names.size()))
        return nullptr;
    auto it = buses_.find(device);
    if (it != buses_.end())
        return it->second.get();
    auto bus = std::make_unique<OutputBus>(device, names[static_cast<std::size_t>(device)]);
    // The driver is made second because makeDriver() takes the finished bus it will drive.
    bus->setDriver(makeDriver(*bus));
    OutputBus* raw = bus.get();
    buses_.emplace(device, std::move(bus));
    return raw;
}

SharedInput* AudioSystem::input(int device) {
    if (device < 0 || device >= static_cast<int>(inputDevices().size()))
        return nullptr;
    // Indexing inserts an empty entry for a new device, filled just below. No capture stream is
    // opened until the first attach().
    auto& slot = inputs_[device];
    if (!slot)
        slot = std::make_unique<SharedInput>(*this, device);
    return slot.get();
}

// --- SharedInput -------------------------------------------------------------------------------

SharedInput::~SharedInput() {
    // As with the output bus, the sink array is destroyed before driver_, so capture has to end
    // first.
    if (driver_)
        driver_->stop();
}

bool SharedInput::anyAttached() const {
    for (const auto& s : sinks_)
        if (s.load(std::memory_order_acquire))
            return true;
    return false;
}

bool SharedInput::attached(const CaptureSink& sink) const {
    for (const auto& s : sinks_)
        if (s.load(std::memory_order_acquire) == &sink)
            return true;
    return false;
}

bool SharedInput::attach(CaptureSink& sink, const BufferSettings& settings, std::string* error) {
    if (!attached(sink)) {
        std::atomic<CaptureSink*>* free = nullptr;
        for (auto& s : sinks_)
            if (!free && s.load(std::memory_order_acquire) == nullptr)
                free = &s;
        if (!free) {
            if (error)
                *error = "too many listeners on input " + std::to_string(device_);
            return false;
        }
        // The sink is listed before the stream starts and so hears its first block; each failure
        // below takes it out again.
        free->store(&sink, std::memory_order_release);
    }
    // The driver is kept once opened, so a stopped stream restarts without opening the device
    // again. After a null result the next attach() tries to open it once more.
    if (!driver_)
        driver_ = system_.openCapture(device_);
    if (!driver_) {
        if (error)
            *error = "no input device " + std::to_string(device_);
        detach(sink);
        return false;
    }
    if (!driver_->running() && !driver_->start(*this, settings, error)) {
        detach(sink);
        return false;
    }
    return true;
}

void SharedInput::detach(CaptureSink& sink) {
    bool found = false;
    for (auto& s : sinks_)
        if (s.load(std::memory_order_acquire) == &sink) {
            s.store(nullptr, std::memory_order_release);
            found = true;
        }
    if (!found)
        return;
    if (driver_ && driver_->running() && !anyAttached()) {
        driver_->stop();
        return;
    }
    // A block in progress may still hand audio to the sink: wait for it to end (a block is a
    // few milliseconds; the limit guards a stalled device).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // delivering_ is above zero while captured() walks the sinks. Here the wait is for zero, not
    // for a change of count as in OutputBus::detach().
    while (delivering_.load(std::memory_order_acquire) != 0 &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
}

void SharedInput::captured(const float* stereo, int frames) noexcept {
    // Raised before the first sink pointer is read, so that detach() can see a delivery that may
    // already hold its sink.
    delivering_.fetch_add(1, std::memory_order_acq_rel);
    for (auto& s : sinks_)
        if (CaptureSink* sink = s.load(std::memory_order_acquire))
            sink->captured(stereo, frames);
    delivering_.fetch_sub(1, std::memory_order_acq_rel);
}

// "file:a.wav" gives File with "a.wav". A bare "file:" has no path and, like null or unknown text,
// leaves the PortAudio default.
AudioSelection parseAudioSelection(const char* value) {
    AudioSelection sel;
    if (!value)
        return sel;
    const std::string v = value;
    if (v == "null") {
        sel.kind = AudioSelection::Kind::Null;
    } else if (v.rfind("file:", 0) == 0 && v.size() > 5) {
        sel.kind = AudioSelection::Kind::File;
        sel.file = v.substr(5);
    }
    return sel;
}

std::vector<std::string> parseDeviceNames(const char* value) {
    std::vector<std::string> names;
    if (!value)
        return names;
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        // Without a further semicolon, semi is npos and substr() takes all that remains. "A;;B"
        // gives "A" and "B", the empty middle name being dropped.
        const std::string_view name = rest.substr(0, semi);
        if (!name.empty())
            names.emplace_back(name);
        if (semi == std::string_view::npos)
            break;
        rest.remove_prefix(semi + 1);
    }
    return names;
}

std::vector<std::pair<int, int>> parseLoopbacks(const char* value) {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& entry : parseDeviceNames(value)) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos)
            continue;
        char* end = nullptr;
        const std::string play = entry.substr(0, colon), record = entry.substr(colon + 1);
        const long p = std::strtol(play.c_str(), &end, 10);
        // strtol() leaves end at the first character it could not use, so "1x" is dropped. Empty
        // text needs its own test, since end then points at the terminator as it does after a full
        // number.
        if (play.empty() || *end != '\0' || p < 0)
            continue;
        // Only the first colon splits the entry: "0:1:2" leaves "1:2" as the record part, which
        // stops at its colon and is dropped.
        const long r = std::strtol(record.c_str(), &end, 10);
        if (record.empty() || *end != '\0' || r < 0)
            continue;
        pairs.emplace_back(static_cast<int>(p), static_cast<int>(r));
    }
    return pairs;
}

AudioSelection audioSelectionFromEnvironment() {
    // An unset variable arrives as null, which each parser accepts and answers with its default or
    // an empty list.
    AudioSelection sel = parseAudioSelection(std::getenv("KESTRANE_AUDIO"));
    sel.deviceNames = parseDeviceNames(std::getenv("KESTRANE_AUDIO_DEVICES"));
    sel.inputNames = parseDeviceNames(std::getenv("KESTRANE_AUDIO_INPUTS"));
    sel.loopbacks = parseLoopbacks(std::getenv("KESTRANE_AUDIO_LOOPBACK"));
    return sel;
}

std::filesystem::path fileOfDevice(const std::filesystem::path& file, int device) {
    if (device == 0)
        return file;
    std::filesystem::path out = file;
    // Only the last path component changes: device 2 of "air/out.wav" writes "air/out-2.wav", in
    // the same directory.
    out.replace_filename(file.stem().string() + "-" + std::to_string(device) +
                         file.extension().string());
    return out;
}

std::unique_ptr<AudioSystem> createAudioSystem(const AudioSelection& selection,
                                               const AudioTiming& timing) {
    const NullDevices devices{selection.deviceNames, selection.inputNames, selection.loopbacks};
    switch (selection.kind) {
    case AudioSelection::Kind::Null:
        return createNullAudioSystem(timing, {}, devices);
    case AudioSelection::Kind::File:
        return createNullAudioSystem(timing, selection.file, devices);
    case AudioSelection::Kind::PortAudio:
        break;
    }
    std::string error;
    if (auto pa = createPortAudioSystem(&error))
        return pa;
    // The fallback is made without the names and loopbacks of the selection, so it shows the null
    // output's default devices.
    auto fallback = createNullAudioSystem(timing);
    fallback->setNote("No usable sound device (" + error + "): playing through the null output");
    // The log has it too; a station started from a terminal is told at once that it is silent.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, fallback->note().c_str());
    return fallback;
}

} // namespace platform::audio
