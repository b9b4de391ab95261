/*
 * Implements the HID bus over hidapi, with one worker thread doing the reading. enumerate() lists
 * the devices, closes the handles of those that are gone and opens new ones; the worker reads the
 * open ones and queues their reports until takeReports() collects them. One mutex guards the open
 * handles, the refused paths and the queue. When hidapi fails to initialise, no worker starts and
 * both lists stay empty.
 */
#include "utilities/corvextools/HidWatch.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace kestrane::corvextools {
namespace {

// A null string gives an empty one, and each character outside ASCII becomes '?', so "Gerät" reads
// "Ger?t".
std::string narrow(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p)
        out.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return out;
}

// Devices are opened when they are listed and read on one worker, each in turn with a short
// timeout; what comes is queued for the GUI thread. A device that cannot be opened (no rights
// to its hidraw node) is listed but not read.
class HidapiBus final : public HidBus {
public:
    HidapiBus() {
        ok_ = hid_init() == 0;
        if (ok_)
            worker_ = std::thread([this] { run(); });
    }
    ~HidapiBus() override {
        stop_ = true;
        // The worker must have ended before the handles are closed without the lock, and hidapi is
        // shut down only after the last handle.
        if (worker_.joinable())
            worker_.join();
        for (auto& [path, dev] : open_)
            hid_close(dev);
        if (ok_)
            hid_exit();
    }

    std::vector<HidDevice> enumerate() override {
        std::vector<HidDevice> out;
        if (!ok_)
            return out;
        hid_device_info* list = hid_enumerate(0, 0);
        for (hid_device_info* d = list; d; d = d->next)
            out.push_back({d->path ? d->path : "", narrow(d->product_string), d->vendor_id,
                           d->product_id, narrow(d->serial_number)});
        hid_free_enumeration(list);
        std::lock_guard lock(mutex_);
        for (auto it = open_.begin(); it != open_.end();) {
            bool listed = false;
            for (const auto& d : out)
                listed = listed || d.path == it->first;
            if (listed) {
                ++it;
            } else {
                hid_close(it->second);
                it = open_.erase(it);
            }
        }
        // A refused path is not tried again while this object lives, so enumerating does not
        // repeat a failed open every time.
        for (const auto& d : out)
            if (!open_.count(d.path) && !refused_.count(d.path)) {
                if (hid_device* dev = hid_open_path(d.path.c_str()))
                    open_[d.path] = dev;
                else
                    refused_[d.path] = true;
            }
        return out;
    }

    std::vector<HidReport> takeReports() override {
        std::lock_guard lock(mutex_);
        std::vector<HidReport> out;
        // The swap leaves the queue empty under the lock, so each report is handed out once.
        out.swap(reports_);
        return out;
    }

private:
    void run() {
        unsigned char buf[256];
        while (!stop_) {
            std::vector<std::pair<std::string, hid_device*>> devices;
            {
                std::lock_guard lock(mutex_);
                devices.assign(open_.begin(), open_.end());
            }
            if (devices.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            for (const auto& [path, dev] : devices) {
                std::lock_guard lock(mutex_);
                // The list was copied under an earlier lock; enumerate() may have closed this
                // handle since and taken its path out of the map.
                if (!open_.count(path))
                    continue;
                // A timeout of 0 returns at once, with 0 when no report is waiting, so a silent
                // device does not hold up the lock.
                const int n = hid_read_timeout(dev, buf, sizeof buf, 0);
                if (n > 0)
                    reports_.push_back({path, std::vector<std::uint8_t>(buf, buf + n), false});
                else if (n < 0) {
                    // A device that fails once is read no more: one "error", not a flood.
                    reports_.push_back({path, {}, true});
                    hid_close(dev);
                    // The path belongs to the local copy, so it can still be used after the erase.
                    open_.erase(path);
                    refused_[path] = true;
                }
            }
            // The reads do not wait, so this pause is what keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, hid_device*> open_;
    std::map<std::string, bool> refused_;
    std::vector<HidReport> reports_;
    std::thread worker_;
};

} // namespace

// The worker starts with the object but has nothing to read until the first enumerate() opens a
// device.
std::unique_ptr<HidBus> createHidapiBus() {
    return std::make_unique<HidapiBus>();
}

} // namespace kestrane::corvextools
