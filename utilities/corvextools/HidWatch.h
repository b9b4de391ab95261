#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The HID window's core: the PC's USB HID devices listed and watched for arrival and removal,
// and the interface unit's Cue codec identified by the report it sends when asked ("!MU!").
namespace kestrane::corvextools {

struct HidDevice {
    std::string path; // what tells one device from another
    std::string product;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serial;
    bool operator==(const HidDevice&) const = default;
};

struct HidReport {
    std::string path; // the device that sent it
    std::vector<std::uint8_t> bytes;
    bool error = false;
};

// The HID devices of the PC. Reports are read on a worker and kept until taken on the GUI
// thread.
class HidBus {
public:
    virtual ~HidBus() = default;
    virtual std::vector<HidDevice> enumerate() = 0;
    // Reports received since the last call, in order.
    virtual std::vector<HidReport> takeReports() = 0;
};

// hidapi over hidraw (reading a device needs the udev rights to its /dev/hidraw node).
std::unique_ptr<HidBus> createHidapiBus();

// A device's line in the list: its product name, or its vendor and product IDs, and its serial.
std::string deviceLine(const HidDevice& device);

// What the HID window shows. Nothing until the window attaches.
class HidView {
public:
    virtual ~HidView() = default;
    // `devlistbox`, whole (first line selected).
    virtual void showDevices(const std::vector<std::string>& /*lines*/) = 0;
    // `historylistbox`, whole.
    virtual void showLog(const std::vector<std::string>& /*lines*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoHidView : public HidView {
public:
    void showDevices(const std::vector<std::string>& /*lines*/) override {}
    void showLog(const std::vector<std::string>& /*lines*/) override {}
};

class HidWatch {
public:
    static constexpr int kEnumerateMs = 1000;
    static constexpr int kReportMs = 100;

    HidWatch(HidBus& bus, platform::Dialogs& dialogs, platform::TimerService& timers);
    ~HidWatch();

    void attachView(HidView& view);
    void start();

    // The device list as shown; numbered once ("(DEV ID: nn) ") when first shown from the test
    // window.
    const std::vector<std::string>& deviceLines() const { return lines_; }
    void numberLines();
    const std::vector<std::string>& log() const { return log_; }
    void clearLog();
    // The Cue codec's HID index; -1 until a report came (or after a new query).
    int cueIndex() const { return cueIndex_; }
    void forgetCueIndex() { cueIndex_ = -1; }
    // "HID: no data", or "HID Cue Codec Dev ID: " and the index.
    std::string statusText() const;

    void enumerateNow(); // the device change
    void readReports();

private:
    void showLines();

    HidBus& bus_;
    platform::Dialogs& dialogs_;
    std::unique_ptr<platform::Timer> enumerateTimer_;
    std::unique_ptr<platform::Timer> reportTimer_;
    std::vector<HidDevice> devices_;
    std::vector<std::string> lines_;
    bool numbered_ = false;
    bool enumerated_ = false;
    std::vector<std::string> log_;
    int cueIndex_ = -1;
    NoHidView noView_;
    HidView* view_ = &noView_;
};

} // namespace kestrane::corvextools
