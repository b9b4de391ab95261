#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Windows version the station's programs see: Windows 8 and later report 6.2 to a program
// that declares no compatibility with them, and the version table names no 6.2.
struct WindowsVersion {
    int major = 6;
    int minor = 2;
    int build = 9200;        // the build Windows 8 reports
    std::string servicePack; // none
};
inline WindowsVersion windowsVersion() {
    return {};
}

// What the start-up checks learn of the PC. A figure the machine does not tell is nullopt.
class PcProfile {
public:
    virtual ~PcProfile() = default;
    virtual std::optional<std::uint64_t> physicalMemoryBytes() const = 0;
    // The processor's rated clock in MHz (its highest frequency, not the momentary one, which
    // power saving lowers when the PC is idle).
    virtual std::optional<std::int64_t> cpuMhz() const = 0;
    // Width in pixels of the primary screen.
    virtual std::optional<int> screenWidth() const = 0;
    // Device paths of the serial ports ("/dev/ttyS0", "/dev/ttyUSB0"), in the order the
    // system lists them.
    virtual std::vector<std::string> serialPorts() const = 0;
};

// The running machine: /proc/meminfo, cpufreq in sysfs or /proc/cpuinfo, the primary QScreen
// (needs a QGuiApplication; none gives nullopt), QSerialPortInfo.
class SystemPcProfile final : public PcProfile {
public:
    std::optional<std::uint64_t> physicalMemoryBytes() const override;
    std::optional<std::int64_t> cpuMhz() const override;
    std::optional<int> screenWidth() const override;
    std::vector<std::string> serialPorts() const override;
};

// A PC made up by a test.
class FakePcProfile final : public PcProfile {
public:
    std::optional<std::uint64_t> physicalMemoryBytes() const override { return memoryBytes; }
    std::optional<std::int64_t> cpuMhz() const override { return mhz; }
    std::optional<int> screenWidth() const override { return width; }
    std::vector<std::string> serialPorts() const override { return ports; }

    std::optional<std::uint64_t> memoryBytes = 8ull << 30;
    std::optional<std::int64_t> mhz = 3000;
    std::optional<int> width = 1920;
    std::vector<std::string> ports;
};

// Parsers of the kernel's reports, kept apart so that tests can feed them known texts.
// "MemTotal:  16318412 kB" in /proc/meminfo, as bytes.
std::optional<std::uint64_t> parseMemTotal(std::string_view meminfo);
// The highest "cpu MHz : 2400.000" of /proc/cpuinfo, whole MHz.
std::optional<std::int64_t> parseCpuInfoMhz(std::string_view cpuinfo);
// sysfs cpuinfo_max_freq (kHz) as whole MHz.
std::optional<std::int64_t> parseCpuFreqKhz(std::string_view text);

} // namespace platform
