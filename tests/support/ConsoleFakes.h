#pragma once

// Fakes of the PC's clock setter and of a serial port's modem-status lines, for the time sync
// and the console line: no test sets the machine's clock, and a pseudo-terminal has no modem
// lines to drive.

#include "platform/ClockSetter.h"
#include "platform/ModemPort.h"
#include "platform/SimulatedClock.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// Sets the simulated clock's civil time, as the system would set the PC's; or fails with a
// reason, as a refusing policy would. Every request is kept.
class SimulatedClockSetter final : public platform::ClockSetter {
public:
    explicit SimulatedClockSetter(platform::SimulatedClock& clock) : clock_(clock) {}

    void setTime(std::chrono::system_clock::time_point when, Done done) override {
        requests.push_back(when);
        if (!failWith.empty()) {
            done(false, failWith);
            return;
        }
        clock_.setCivil(when);
        done(true, {});
    }

    std::vector<std::chrono::system_clock::time_point> requests;
    // Not empty: every request fails with this reason.
    std::string failWith;

private:
    platform::SimulatedClock& clock_;
};

// A serial port whose modem-status lines and received text the test sets.
class FakeModemPort final : public platform::ModemPort {
public:
    std::vector<std::string> availablePorts() const override { return ports; }
    bool open(const std::string& device, int baud, std::string* error) override {
        if (std::find(refuse.begin(), refuse.end(), device) != refuse.end()) {
            if (error)
                *error = device + ": refused";
            return false;
        }
        openDevice = device;
        openBaud = baud;
        opened.push_back(device);
        return true;
    }
    void close() override { openDevice.clear(); }
    bool isOpen() const override { return !openDevice.empty(); }
    bool write(std::string_view text) override {
        if (!isOpen())
            return false;
        written += text;
        return true;
    }
    std::string read() override {
        std::string out;
        out.swap(incoming);
        return out;
    }
    std::optional<platform::ModemLines> lines() override {
        if (!isOpen() || lineError)
            return std::nullopt;
        return state;
    }
    bool setRequestToSend(bool on) override {
        rts = on;
        return isOpen();
    }
    bool setDataTerminalReady(bool on) override {
        dtr = on;
        return isOpen();
    }

    std::vector<std::string> ports;  // as the PC lists them (unsorted)
    std::vector<std::string> refuse; // devices that do not open
    std::string openDevice;
    int openBaud = 0;
    std::vector<std::string> opened;
    platform::ModemLines state;
    bool lineError = false;
    std::string incoming;
    std::string written;
    bool rts = false;
    bool dtr = false;
};

} // namespace testsupport
