/*
 * Polls the HID bus and turns what it finds into text lines for the view. One timer compares the
 * present device list with the last one and logs the differences; the other takes the queued
 * reports, logs their bytes and remembers the sender's index. That index is a position in the list
 * held when the report was read, so start() enumerates before it enables the timers. The view is
 * handed whole lists, and attachView passes the current ones to a window that comes late.
 */
#include "utilities/corvextools/HidWatch.h"

#include <algorithm>
#include <cstdio>

namespace kestrane::corvextools {

std::string deviceLine(const HidDevice& device) {
    std::string line = device.product;
    if (line.empty()) {
        // Both IDs are padded to four hex digits: vendor 0x12ab with product 0x7 gives "Device
        // VID=12ab PID=0007".
        char buf[48];
        std::snprintf(buf, sizeof buf, "Device VID=%.4x PID=%.4x", device.vendorId,
                      device.productId);
        line = buf;
    }
    if (!device.serial.empty())
        line += " (Serial=" + device.serial + ")";
    return line;
}

HidWatch::HidWatch(HidBus& bus, platform::Dialogs& dialogs, platform::TimerService& timers)
    : bus_(bus), dialogs_(dialogs) {
    enumerateTimer_ = timers.createTimer("HID devices", kEnumerateMs, [this] { enumerateNow(); });
    reportTimer_ = timers.createTimer("HID reports", kReportMs, [this] { readReports(); });
}

HidWatch::~HidWatch() = default;

void HidWatch::attachView(HidView& view) {
    view_ = &view;
    view_->showDevices(lines_);
    view_->showLog(log_);
}

void HidWatch::start() {
    enumerateNow();
    enumerateTimer_->setEnabled(true);
    reportTimer_->setEnabled(true);
}

void HidWatch::showLines() {
    lines_.clear();
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        std::string line = deviceLine(devices_[i]);
        if (numbered_) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "(DEV ID: %02d) ", static_cast<int>(i));
            line = buf + line;
        }
        lines_.push_back(line);
    }
    view_->showDevices(lines_);
}

void HidWatch::numberLines() {
    if (numbered_)
        return;
    numbered_ = true;
    showLines();
}

void HidWatch::enumerateNow() {
    const std::vector<HidDevice> now = bus_.enumerate();
    // Without the flag, a first pass that finds no devices would equal the empty devices_ and
    // never reach the view.
    if (now == devices_ && enumerated_)
        return;
    auto contains = [](const std::vector<HidDevice>& list, const HidDevice& d) {
        return std::find(list.begin(), list.end(), d) != list.end();
    };
    // The devices there at start are listed, not logged as arrivals.
    const bool first = !enumerated_;
    enumerated_ = true;
    // Both loops need the old devices_, so it is replaced only after them. A list that merely
    // changed order logs nothing.
    for (const auto& d : devices_)
        if (!contains(now, d))
            log_.push_back("Removal of " + deviceLine(d));
    for (const auto& d : now)
        if (!first && !contains(devices_, d))
            log_.push_back("Arrival of " + deviceLine(d));
    devices_ = now;
    showLines();
    view_->showLog(log_);
}

void HidWatch::readReports() {
    const std::vector<HidReport> reports = bus_.takeReports();
    if (reports.empty())
        return;
    for (const HidReport& r : reports) {
        if (r.error) {
            dialogs_.notify("error");
            continue;
        }
        // One box however many reports come: the dialogs never stack two of the same text.
        dialogs_.notify("arrived");
        // A path that is not listed keeps this value, one past the last index: 3 with three
        // devices.
        int index = static_cast<int>(devices_.size());
        for (std::size_t i = 0; i < devices_.size(); ++i)
            if (devices_[i].path == r.path)
                index = static_cast<int>(i);
        cueIndex_ = index;
        // The index is written in hex here but in decimal by statusText(): index 10 gives "0a"
        // here and "10" there.
        char buf[16];
        std::snprintf(buf, sizeof buf, "DEV ID: %.2x  ", index & 0xFF);
        std::string line = buf;
        for (std::uint8_t b : r.bytes) {
            std::snprintf(buf, sizeof buf, "BUTTON: %.2x ", b);
            line += buf;
        }
        log_.push_back(line);
    }
    view_->showLog(log_);
}

void HidWatch::clearLog() {
    log_.clear();
    view_->showLog(log_);
}

std::string HidWatch::statusText() const {
    if (cueIndex_ < 0)
        return "HID: no data";
    char buf[48];
    std::snprintf(buf, sizeof buf, "HID Cue Codec Dev ID: %02d", cueIndex_);
    return buf;
}

} // namespace kestrane::corvextools
