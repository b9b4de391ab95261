#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// One serial port of the station (the interface unit's line, the second port of the serial
// strings): the device file in raw mode, 8 data bits, no parity, 1 stop bit, no flow control,
// opened non-blocking so that a device that stops reading never holds the GUI thread.
//
// Received bytes are read on a short poll of the timer service and handed to the data handler
// on the GUI thread, as the serial components' data-available events were. Because the poll is
// an ordinary timer, the simulated clock drives it in tests exactly as the real timers do in
// the program: a pseudo-terminal standing in for the device delivers its bytes at the first
// poll after they were written.
class SerialPort {
public:
    // How often a port that is open looks for received bytes.
    static constexpr int kPollMs = 10;
    // The most a poll hands over: 100 KB a second, four times what the fastest standard line
    // (230400 baud) carries. A device that sends faster than any line can (a flood on a
    // pseudo-terminal, a driver gone wrong) waits in the kernel's buffer, so the bytes a poll
    // must handle, and the time it takes from the other timers, stay bounded.
    static constexpr std::size_t kMostPerPoll = 1024;

    SerialPort(TimerService& timers, std::string name);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens `device` at `baud` (closing what was open first). False, with the reason, when the
    // device cannot be opened or set up, or the rate is not one of the standard rates.
    bool open(const std::filesystem::path& device, int baud, std::string* error = nullptr);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& device() const { return device_; }
    int baud() const { return baud_; }

    // Writes all of `bytes`; false when the port is closed or the device did not take them
    // all (the rest is dropped: a command to a device that stopped reading is not retried).
    bool write(std::string_view bytes);
    // Discards what was received and not yet handed over, the device's input queue included.
    void flushInput();

    // Called with the bytes received since the last poll, while the port is open.
    void setDataHandler(std::function<void(std::string_view)> handler) {
        handler_ = std::move(handler);
    }
    // Called, with the reason, when the device went away under the open port (a USB adapter
    // pulled out or re-enumerating, a pseudo-terminal whose other end closed): the device hung
    // up, or a read or write met an I/O error. The port has closed itself by then, so a dead
    // descriptor is never polled again; its owner may open the device again.
    void setFailureHandler(std::function<void(const std::string&)> handler) {
        failureHandler_ = std::move(handler);
    }
    // Reads what has arrived now and hands it to the data handler (the poll does this by
    // itself; a caller that must see a reply before going on may ask at once).
    void poll();

private:
    void fail(const std::string& reason);

    int fd_ = -1;
    std::filesystem::path device_;
    int baud_ = 0;
    // Counts the opens: a failure found by a poll is not blamed on a port opened meanwhile.
    std::uint64_t opened_ = 0;
    std::function<void(std::string_view)> handler_;
    std::function<void(const std::string&)> failureHandler_;
    std::unique_ptr<Timer> pollTimer_;
};

// True for the rates a serial port can be set to (300 ... 230400).
bool isStandardBaudRate(int baud);

} // namespace platform
