/*
 * Drives a modem's serial line through one QSerialPort behind the ModemPort interface. A port must
 * be opened before text can be written or read or the control lines used; on a closed port these
 * calls return false, an empty string or nullopt. Reads and writes go through Qt's buffers and do
 * not wait for the device, so the thread's event loop has to run for bytes to move.
 */
#include "platform/ModemPort.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace platform {
namespace {

class QtModemPort final : public ModemPort {
public:
    std::vector<std::string> availablePorts() const override {
        std::vector<std::string> out;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            out.push_back(info.systemLocation().toStdString());
        return out;
    }

    bool open(const std::string& device, int baud, std::string* error) override {
        // Reopening is allowed: the former device is released first, even if the new one then
        // fails to open.
        close();
        port_.setPortName(QString::fromStdString(device));
        if (!port_.open(QIODevice::ReadWrite)) {
            if (error)
                *error = device + ": " + port_.errorString().toStdString();
            return false;
        }
        // Stops at the first setting the device refuses.
        const bool set = port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8) &&
                         port_.setParity(QSerialPort::NoParity) &&
                         port_.setStopBits(QSerialPort::OneStop) &&
                         port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!set) {
            if (error)
                *error = device + ": " + port_.errorString().toStdString();
            // The error text is taken before this close, and a half-configured port is never left
            // open.
            port_.close();
            return false;
        }
        // Qt holds at most this many unread bytes.
        port_.setReadBufferSize(8192);
        return true;
    }

    void close() override {
        if (port_.isOpen())
            port_.close();
    }
    bool isOpen() const override { return port_.isOpen(); }

    bool write(std::string_view text) override {
        if (!port_.isOpen())
            return false;
        const qint64 n = port_.write(text.data(), static_cast<qint64>(text.size()));
        // True means that Qt's buffer took the whole text, not that it has been sent.
        return n == static_cast<qint64>(text.size());
    }

    std::string read() override {
        if (!port_.isOpen())
            return {};
        // Takes what has arrived so far, which may be part of a line or nothing.
        return port_.readAll().toStdString();
    }

    std::optional<ModemLines> lines() override {
        if (!port_.isOpen())
            return std::nullopt;
        const QSerialPort::PinoutSignals s = port_.pinoutSignals();
        // The error state is what tells a failed query from lines that are all off. It persists in
        // the port, so it is cleared to let the next call start afresh.
        if (port_.error() != QSerialPort::NoError) {
            port_.clearError();
            return std::nullopt;
        }
        return ModemLines{s.testFlag(QSerialPort::DataCarrierDetectSignal),
                          s.testFlag(QSerialPort::DataSetReadySignal),
                          s.testFlag(QSerialPort::ClearToSendSignal),
                          s.testFlag(QSerialPort::RingIndicatorSignal)};
    }

    // Qt lets the program set this line only without hardware flow control, which open() turns
    // off.
    bool setRequestToSend(bool on) override { return port_.isOpen() && port_.setRequestToSend(on); }
    bool setDataTerminalReady(bool on) override {
        return port_.isOpen() && port_.setDataTerminalReady(on);
    }

private:
    QSerialPort port_;
};

} // namespace

std::unique_ptr<ModemPort> makeQtModemPort() {
    return std::make_unique<QtModemPort>();
}

} // namespace platform
