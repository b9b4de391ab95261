#pragma once

#include "platform/PcProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The PC information report: a plain-text description of the PC the station runs on
// (processor, speed, operating system, drives, environment, memory, sound cards, serial ports,
// processor affinity) that support staff read to judge whether a PC is fit for automation. The
// report is built from what a PcFacts tells; the main program reads the facts from the running
// Linux system, tests from a fake.
namespace common {

// The processor as the machine tells it.
struct ProcessorFacts {
    int architecture = 0; // 0 x86, 1 MIPS, 2 Alpha, 3 PowerPC, 0xFFFF any other
    std::string name;     // the processor's model name ("Intel(R) Core(TM) i5-8400 CPU")
    int level = 0;        // the family
    int revision = 0;     // model in the high byte, stepping in the low byte
    int count = 1;        // processors
};

// The operating system's name and version as the machine tells them.
using OsFacts = platform::OperatingSystem;

enum class DriveType { Unknown, NoRoot, Removable, Fixed, Remote, CdRom, RamDisk };

struct DriveFacts {
    std::string letter; // what names the drive: on Linux its mount point
    DriveType type = DriveType::Fixed;
    std::optional<std::uint64_t> size; // nullopt: not readable (no medium)
    std::optional<std::uint64_t> free;
    std::string label;
    std::uint32_t serial = 0;
    std::string fileSystem;
    bool failed = false; // the drive could not be asked at all
};

struct MemoryFacts {
    int loadPercent = 0;
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPaging = 0;
    std::uint64_t availablePaging = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
};

struct AffinityFacts {
    std::uint64_t systemMask = 1;
    std::uint64_t processMask = 1;
};

// What the report is built from. A fact the PC cannot tell is nullopt: its section stops there
// and the report goes on with the next one.
class PcFacts {
public:
    virtual ~PcFacts() = default;
    // The current date and time in the PC's short date and long time formats.
    virtual std::string dateTimeText() const = 0;
    virtual std::optional<ProcessorFacts> processor() const = 0;
    // The processor's speed in MHz.
    virtual std::optional<std::int64_t> cpuMhz() const = 0;
    virtual std::optional<OsFacts> os() const = 0;
    virtual std::optional<std::vector<DriveFacts>> drives() const = 0;
    // "NAME=value" strings of the process environment.
    virtual std::optional<std::vector<std::string>> environment() const = 0;
    virtual std::optional<MemoryFacts> memory() const = 0;
    // Product names of the play devices, in device order.
    virtual std::optional<std::vector<std::string>> soundCards() const = 0;
    // True when COM port `n` (1..20) opens now; the port is closed again at once.
    virtual bool comPortOpens(int n) = 0;
    virtual std::optional<AffinityFacts> affinity() const = 0;
};

// A PC made up by a test: every fact set, none failing, until a test says otherwise.
class FakePcFacts final : public PcFacts {
public:
    std::string dateTimeText() const override { return when; }
    std::optional<ProcessorFacts> processor() const override { return cpu; }
    std::optional<std::int64_t> cpuMhz() const override { return mhz; }
    std::optional<OsFacts> os() const override { return system; }
    std::optional<std::vector<DriveFacts>> drives() const override { return disks; }
    std::optional<std::vector<std::string>> environment() const override { return env; }
    std::optional<MemoryFacts> memory() const override { return mem; }
    std::optional<std::vector<std::string>> soundCards() const override { return cards; }
    bool comPortOpens(int n) override {
        for (int p : openPorts)
            if (p == n)
                return true;
        return false;
    }
    std::optional<AffinityFacts> affinity() const override { return masks; }

    std::string when = "3/14/2026 7:00:00 PM";
    std::optional<ProcessorFacts> cpu =
        ProcessorFacts{0, "Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", 6, 0x9E0A, 4};
    std::optional<std::int64_t> mhz = 3000;
    std::optional<OsFacts> system = platform::FakePcProfile{}.os;
    std::optional<std::vector<DriveFacts>> disks = std::vector<DriveFacts>{};
    std::optional<std::vector<std::string>> env = std::vector<std::string>{};
    std::optional<MemoryFacts> mem = MemoryFacts{};
    std::optional<std::vector<std::string>> cards = std::vector<std::string>{};
    std::vector<int> openPorts;
    std::optional<AffinityFacts> masks = AffinityFacts{15, 15};
};

// `GetComputerAssets`: the full report, one line an item.
std::vector<std::string> GetComputerAssets(PcFacts& facts);
// `DisplayComputerAssets`: the shorter configuration report (no environment, sound cards or
// serial ports).
std::vector<std::string> DisplayComputerAssets(PcFacts& facts);
// A report as one message: every line followed by LF CR.
std::string reportMessage(const std::vector<std::string>& lines);

// A whole number with thousands separators ("%.0n"), right-justified in `width` characters.
std::string thousands(std::int64_t value, std::size_t width = 0);
// The processors a process mask of 0..15 names ("Processors 1 and 3"); nullopt above 15.
std::optional<std::string> affinityText(std::uint64_t mask);
// An environment string as the report shows it. The report goes into the support archive,
// which leaves the PC, and into every backup, so no credential may show: the value of a variable
// whose name suggests one (PASS, PWD, TOKEN, KEY, SECRET, CRED, AUTH, PRIVATE, COOKIE,
// SIGNATURE, in any case) shows as "*****"; in any other value the user and password of every
// URL ("scheme://*****@host"; of a proxy address also without a scheme) and the values of URL
// parameters and "name=value" pieces whose name suggests one are masked the same way.
std::string environmentLine(std::string_view nameValue);

} // namespace common
