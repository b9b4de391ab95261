/*
 * Keeps one source on one output bus at a time: start() looks the bus up and enables the source on
 * it, close() only disables it, and a change of device or destruction detaches it.
 */
#include "platform/audio/WaveOut.h"

namespace platform::audio {

WaveOut::~WaveOut() {
    if (bus_)
        bus_->detach(source_);
}

bool WaveOut::setDevice(int index, std::string* error) {
    OutputBus* next = system_.bus(index);
    if (!next) {
        if (error)
            *error = "no output device " + std::to_string(index);
        return false;
    }
    device_ = index;
    if (next == bus_)
        return true;
    // Asked before detaching, because running() needs the old bus.
    const bool wasRunning = running();
    if (bus_)
        bus_->detach(source_);
    // A stopped output stays without a bus; the next start() finds it from device_.
    bus_ = nullptr;
    if (wasRunning)
        return start(error);
    return true;
}

bool WaveOut::start(std::string* error) {
    if (!bus_)
        bus_ = system_.bus(device_);
    if (!bus_) {
        if (error)
            *error = "no output device " + std::to_string(device_);
        return false;
    }
    return bus_->enable(source_, settings_, error);
}

void WaveOut::close() {
    if (bus_)
        bus_->disable(source_);
}

bool WaveOut::running() const {
    return bus_ && bus_->isEnabled(source_) && bus_->running();
}

std::int64_t WaveOut::framesRendered() const {
    return bus_ ? bus_->framesRendered() : 0;
}

} // namespace platform::audio
