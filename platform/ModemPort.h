#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The four modem-status inputs of a serial port.
struct ModemLines {
    bool carrierDetect = false;
    bool dataSetReady = false;
    bool clearToSend = false;
    bool ringIndicator = false;
    bool operator==(const ModemLines&) const = default;
};

// A serial port whose modem-status inputs are read as contacts (a mixing console signals
// through them), with a plain text terminal beside. The reader polls: a pseudo-terminal has no
// such lines, so tests put a fake here.
class ModemPort {
public:
    virtual ~ModemPort() = default;
    // The PC's serial ports by device path, in any order.
    virtual std::vector<std::string> availablePorts() const = 0;
    // Opens `device` at `baud`, 8 data bits, no parity, 1 stop bit (closing what was open); false,
    // with the reason, when it cannot.
    virtual bool open(const std::string& device, int baud, std::string* error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Writes all of `text`; false when the port is closed or did not take it.
    virtual bool write(std::string_view text) = 0;
    // What was received since the last call.
    virtual std::string read() = 0;
    // The input lines now; nullopt when the port is closed or could not be asked.
    virtual std::optional<ModemLines> lines() = 0;
    // The two outputs (request to send, data terminal ready); false when not set.
    virtual bool setRequestToSend(bool on) = 0;
    virtual bool setDataTerminalReady(bool on) = 0;
};

// A PC without serial ports: none is listed and none opens.
class NoModemPort final : public ModemPort {
public:
    std::vector<std::string> availablePorts() const override { return {}; }
    bool open(const std::string& device, int, std::string* error) override {
        if (error)
            *error = device + ": no serial ports";
        return false;
    }
    void close() override {}
    bool isOpen() const override { return false; }
    bool write(std::string_view) override { return false; }
    std::string read() override { return {}; }
    std::optional<ModemLines> lines() override { return std::nullopt; }
    bool setRequestToSend(bool) override { return false; }
    bool setDataTerminalReady(bool) override { return false; }
};

// The real port, on QtSerialPort (its pinout signals are read by one ioctl each time).
std::unique_ptr<ModemPort> makeQtModemPort();

} // namespace platform
