#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Windows version the station's rules compare with. No Windows version table names Linux,
// so every rule that compares a Windows version sees the version a current Windows (8 and
// later) reports to a program that declares no compatibility with it: 6.2. Linux thus counts as
// a modern system everywhere (single-instance locks, high priority, the interface unit found by
// its identity, the newer paths of the sound set-up) and no warning calls it too old. What the
// programs show of the system comes from the machine itself (OperatingSystem below).
struct WindowsVersion {
    int major = 6;
    int minor = 2;
};
inline WindowsVersion comparedWindowsVersion() {
    return {};
}

// What uname(2) tells of the running kernel.
struct KernelName {
    std::string system;  // "Linux"
    std::string release; // "6.1.0-18-amd64"
    std::string machine; // "x86_64", "aarch64"
};
KernelName runningKernel();

// The operating system as the machine tells it, in the fields the PC reports show. The name is
// os-release's PRETTY_NAME (else its NAME and VERSION, else the kernel's name). The version
// numbers are the kernel's, as a Windows version is its kernel's: release "6.1.0-18-amd64"
// gives major 6, minor 1, build 0; the service pack is the kernel's name and whole release
// ("Linux 6.1.0-18-amd64"), which also tells the distribution's kernel update.
struct OperatingSystem {
    std::string name;
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string servicePack;
    std::string machine; // the kernel's machine name, for the processor's architecture
};
// `root` is the folder that holds "etc/os-release" (or "usr/lib/os-release"): "/" on the
// running machine, a folder of the test's own in tests.
OperatingSystem readOperatingSystem(const std::filesystem::path& root, const KernelName& kernel);
// The name an os-release text gives (PRETTY_NAME, else NAME and VERSION), unquoted; empty when
// it gives none.
std::string osReleaseName(std::string_view osRelease);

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
    // The operating system's name and version.
    virtual OperatingSystem operatingSystem() const = 0;
};

// The running machine: /proc/meminfo, cpufreq in sysfs or /proc/cpuinfo, os-release and
// uname, the primary QScreen (needs a QGuiApplication; none gives nullopt), QSerialPortInfo.
// The files are read under `root` ("/"; tests give a folder of their own) and the kernel is
// the one `kernel` names.
class SystemPcProfile final : public PcProfile {
public:
    explicit SystemPcProfile(std::filesystem::path root = "/", KernelName kernel = runningKernel())
        : root_(std::move(root)), kernel_(std::move(kernel)) {}
    std::optional<std::uint64_t> physicalMemoryBytes() const override;
    std::optional<std::int64_t> cpuMhz() const override;
    std::optional<int> screenWidth() const override;
    std::vector<std::string> serialPorts() const override;
    OperatingSystem operatingSystem() const override;

private:
    std::filesystem::path root_;
    KernelName kernel_;
};

// A PC made up by a test.
class FakePcProfile final : public PcProfile {
public:
    std::optional<std::uint64_t> physicalMemoryBytes() const override { return memoryBytes; }
    std::optional<std::int64_t> cpuMhz() const override { return mhz; }
    std::optional<int> screenWidth() const override { return width; }
    std::vector<std::string> serialPorts() const override { return ports; }
    OperatingSystem operatingSystem() const override { return os; }

    std::optional<std::uint64_t> memoryBytes = 8ull << 30;
    std::optional<std::int64_t> mhz = 3000;
    std::optional<int> width = 1920;
    std::vector<std::string> ports;
    OperatingSystem os{"Debian GNU/Linux 12 (bookworm)", 6, 1, 0, "Linux 6.1.0-18-amd64", "x86_64"};
};

// Parsers of the kernel's reports, kept apart so that tests can feed them known texts.
// "MemTotal:  16318412 kB" in /proc/meminfo, as bytes.
std::optional<std::uint64_t> parseMemTotal(std::string_view meminfo);
// The highest "cpu MHz : 2400.000" of /proc/cpuinfo, whole MHz.
std::optional<std::int64_t> parseCpuInfoMhz(std::string_view cpuinfo);
// sysfs cpuinfo_max_freq (kHz) as whole MHz.
std::optional<std::int64_t> parseCpuFreqKhz(std::string_view text);

} // namespace platform
