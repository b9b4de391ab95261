#pragma once

#include "common/PcReport.h"
#include "platform/Clock.h"
#include "platform/PcProfile.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The PC information report's facts as the running Linux system tells them: the processor
// from /proc/cpuinfo and the kernel's machine name (an x86 processor is architecture 0 with its
// model name, its family the level, model and stepping the revision), the speed from the PC
// profile's rated clock (no busy second of measuring), the operating system from the PC
// profile (os-release and the kernel), every mounted real file system as a drive (its mount
// point for the letter), memory from /proc/meminfo (swap for the paging file, the commit limit
// for virtual memory), the audio layer's play devices, COM 1-20 through the registry's
// [SerialPorts] map, and the affinity from sched_getaffinity.
namespace common {

// One line of /proc/mounts.
struct MountLine {
    std::string device, mountPoint, fileSystem;
};

// Parsers of the kernel's reports, apart so that tests can feed them known texts.
// The architecture code of a kernel's machine name ("x86_64", "i686": 0; "mips": 1; "alpha":
// 2; "ppc64le": 3; any other 0xFFFF).
int architectureOf(std::string_view machine);
// Model name, family, model, stepping and the processor count of /proc/cpuinfo (x86 names), on
// a machine of the kernel's machine name `machine`.
ProcessorFacts parseCpuInfo(std::string_view cpuinfo, std::string_view machine);
// MemTotal, MemAvailable, SwapTotal, SwapFree, CommitLimit and Committed_AS of /proc/meminfo.
std::optional<MemoryFacts> parseMemInfo(std::string_view meminfo);
// File systems /proc/filesystems lists without "nodev" (those that live on a device).
std::set<std::string> parseDeviceFileSystems(std::string_view filesystems);
// The mounts of real file systems: those on a device, and network shares. Escaped blanks
// ("\040") in mount points are decoded.
std::vector<MountLine> parseRealMounts(std::string_view mounts,
                                       const std::set<std::string>& deviceFileSystems);
// The drive type of a mount: network shares Remote, optical file systems CDROM, a device the
// kernel marks removable Removable, everything else Fixed.
DriveType driveTypeOf(const MountLine& mount, bool removable);

class SystemPcFacts final : public PcFacts {
public:
    // `root`: the folder holding "proc/cpuinfo", "proc/meminfo" and "proc/mounts" ("/" on the
    // running machine).
    SystemPcFacts(const platform::Clock& clock, const platform::PcProfile& pc,
                  const platform::Registry& registry, platform::TimerService& timers,
                  const platform::audio::AudioSystem& audio, std::filesystem::path root = "/");

    std::string dateTimeText() const override;
    std::optional<ProcessorFacts> processor() const override;
    std::optional<std::int64_t> cpuMhz() const override { return pc_.cpuMhz(); }
    std::optional<OsFacts> os() const override;
    std::optional<std::vector<DriveFacts>> drives() const override;
    std::optional<std::vector<std::string>> environment() const override;
    std::optional<MemoryFacts> memory() const override;
    std::optional<std::vector<std::string>> soundCards() const override {
        return audio_.outputDevices();
    }
    bool comPortOpens(int n) override;
    std::optional<AffinityFacts> affinity() const override;

private:
    const platform::Clock& clock_;
    const platform::PcProfile& pc_;
    const platform::Registry& registry_;
    platform::TimerService& timers_;
    const platform::audio::AudioSystem& audio_;
    std::filesystem::path root_;
};

} // namespace common
