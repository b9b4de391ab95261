/*
 * Gathers the facts of the PC report from kernel text files, system calls and the station's own
 * services. The methods for processor, drives and memory read their files below `root_` and hand
 * the text to parsers that touch no system state, which in turn share the small line, field and
 * number helpers. A fact that cannot be had comes back as an empty optional. Only the proc files
 * follow `root_`: labels, removable flags, drive sizes, the environment and the affinity are
 * always those of the running machine.
 */
#include "common/SystemPcFacts.h"

#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/SerialPort.h"
#include "platform/Text.h"

#include <sched.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <sstream>

// The process's environment array; POSIX leaves its declaration to the program.
extern char** environ;

namespace common {
namespace {

namespace fs = std::filesystem;

// The value after "name :" of a "name : value" line, when the line is that field.
std::optional<std::string> fieldValue(std::string_view line, std::string_view name) {
    // The split is at the first colon, so a value may hold colons itself. The name must match
    // whole and in case: asking for "model" does not accept a "model name" line.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || platform::trim(line.substr(0, colon)) != name)
        return std::nullopt;
    return platform::trim(line.substr(colon + 1));
}

// Reads the leading digits and ignores what follows, so "8 kB" gives 8. No digits, a minus sign or
// a value beyond 64 bits give nothing.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t v = 0;
    const auto t = platform::trim(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end == t.data())
        return std::nullopt;
    return v;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" gives two lines, and an empty text gives none.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        out.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

// "\040" and the other octal escapes of /proc/mounts.
std::string unescapeOctal(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto octal = [&](std::size_t at) { return s[at] >= '0' && s[at] <= '7'; };
        // "\040" gives 0*64 + 4*8 + 0 = 32, a blank. The length is tested before the digits are
        // looked at, and a backslash without three octal digits after it is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// "\x20" escapes of udev's /dev/disk/by-label names.
std::string unescapeHex(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned v = 0;
        // The parse must end exactly two characters after the "x", so "\x20" gives 32 while "\x2g"
        // is copied unchanged.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
            std::from_chars(s.data() + i + 2, s.data() + i + 4, v, 16).ptr == s.data() + i + 4) {
            out += static_cast<char>(v);
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// /proc/filesystems lists network file systems as "nodev", so without this list `parseRealMounts`
// would drop every share. `driveTypeOf` uses the same list, which keeps the two in step.
bool isRemoteFileSystem(std::string_view fs) {
    for (const char* r : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ceph", "glusterfs"})
        if (fs == r)
            return true;
    return false;
}

// The entries in by-label are links to device nodes, so both sides are resolved to their real
// paths before they are compared. A missing folder, or a device without a label, gives an empty
// text.
std::string labelOf(const std::string& device) {
    std::error_code ec;
    const fs::path dev = fs::weakly_canonical(device, ec);
    if (ec)
        return {};
    for (const auto& e : fs::directory_iterator("/dev/disk/by-label", ec)) {
        std::error_code ec2;
        if (fs::weakly_canonical(e.path(), ec2) == dev && !ec2)
            return unescapeHex(e.path().filename().string());
    }
    return {};
}

bool removableDevice(const std::string& device) {
    // /dev/sdb1 belongs to /sys/block/sdb; the partition's own folder has no "removable".
    std::error_code ec;
    const fs::path dev = fs::weakly_canonical(device, ec);
    if (ec || dev.parent_path() != "/dev")
        return false;
    const std::string name = dev.filename().string();
    // Shortens the name until a block device with a flag turns up: "nvme0n1p2", "nvme0n1p", then
    // "nvme0n1". The first flag found decides, and no flag at all counts as not removable.
    for (std::size_t len = name.size(); len > 0; --len) {
        const auto flag =
            platform::readFirstLine("/sys/block/" + name.substr(0, len) + "/removable");
        if (flag)
            return platform::trim(*flag) == "1";
    }
    return false;
}

} // namespace

int architectureOf(std::string_view machine) {
    // The second character of the four is left open, so "i386" and "i686" both pass.
    if (machine == "x86_64" || machine == "x86" ||
        (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86"))
        return 0;
    if (machine.starts_with("mips"))
        return 1;
    if (machine.starts_with("alpha"))
        return 2;
    if (machine.starts_with("ppc") || machine.starts_with("powerpc"))
        return 3;
    return 0xFFFF;
}

// Counts the "processor" lines of the whole text but takes name, family, model and stepping from
// the first processor's block only.
ProcessorFacts parseCpuInfo(std::string_view cpuinfo, std::string_view machine) {
    ProcessorFacts p;
    p.architecture = architectureOf(machine);
    p.count = 0;
    int model = 0, stepping = 0;
    bool first = true;
    for (const auto line : lines(cpuinfo)) {
        if (fieldValue(line, "processor")) {
            // The count is tested before it is raised: the first "processor" line sees 0 and
            // leaves `first` set, the second sees 1 and closes the block.
            if (p.count++ > 0)
                first = false;
            continue;
        }
        if (!first)
            continue;
        if (const auto n = fieldValue(line, "model name"))
            p.name = *n;
        else if (const auto v = fieldValue(line, "cpu family"))
            p.level = static_cast<int>(number(*v).value_or(0));
        else if (const auto m = fieldValue(line, "model"))
            model = static_cast<int>(number(*m).value_or(0));
        else if (const auto s = fieldValue(line, "stepping"))
            stepping = static_cast<int>(number(*s).value_or(0));
    }
    // Model in the high byte, stepping in the low one: model 158 and stepping 10 give 158*256 + 10
    // = 40458 (0x9E0A). The masks keep either from spilling into the other.
    p.revision = ((model & 0xFF) << 8) | (stepping & 0xFF);
    // A text without "processor" lines still describes a machine with at least one.
    if (p.count == 0)
        p.count = 1;
    return p;
}

std::optional<MemoryFacts> parseMemInfo(std::string_view meminfo) {
    std::optional<std::uint64_t> total, avail, swapTotal, swapFree, commitLimit, committed;
    for (const auto line : lines(meminfo)) {
        // Reads a field such as "16384 kB" as bytes: the text is cut at the blank and 16384 * 1024
        // = 16777216 is returned.
        const auto kb = [&](std::string_view name) -> std::optional<std::uint64_t> {
            const auto v = fieldValue(line, name);
            if (!v)
                return std::nullopt;
            const auto n = number(v->substr(0, v->find(' ')));
            return n ? std::optional<std::uint64_t>(*n * 1024) : std::nullopt;
        };
        if (auto v = kb("MemTotal"))
            total = v;
        else if (auto a = kb("MemAvailable"))
            avail = a;
        else if (auto st = kb("SwapTotal"))
            swapTotal = st;
        else if (auto sf = kb("SwapFree"))
            swapFree = sf;
        else if (auto cl = kb("CommitLimit"))
            commitLimit = cl;
        else if (auto ca = kb("Committed_AS"))
            committed = ca;
    }
    // Total and available memory are indispensable, and the total is divided by below; the other
    // fields have substitutes.
    if (!total || *total == 0 || !avail)
        return std::nullopt;
    MemoryFacts m;
    m.totalPhysical = *total;
    // Capped at the total so that the unsigned subtraction in the next step cannot wrap.
    m.availablePhysical = std::min(*avail, *total);
    // The division rounds down: 8 GiB in total with 3 GiB available gives 62, not 62.5.
    m.loadPercent = static_cast<int>((m.totalPhysical - m.availablePhysical) * 100 / *total);
    m.totalPaging = swapTotal.value_or(0);
    m.availablePaging = std::min(swapFree.value_or(0), m.totalPaging);
    m.totalVirtual = commitLimit.value_or(*total);
    const std::uint64_t used = committed.value_or(0);
    // With overcommit the kernel can promise more than the limit; that counts as nothing left
    // instead of wrapping to a huge number.
    m.availableVirtual = used < m.totalVirtual ? m.totalVirtual - used : 0;
    return m;
}

std::set<std::string> parseDeviceFileSystems(std::string_view filesystems) {
    std::set<std::string> out;
    for (const auto line : lines(filesystems)) {
        if (line.starts_with("nodev"))
            continue;
        // Lines of device file systems begin with a tab where others have "nodev", so trimming
        // leaves the bare name.
        const std::string name = platform::trim(line);
        if (!name.empty())
            out.insert(name);
    }
    return out;
}

std::vector<MountLine> parseRealMounts(std::string_view mounts,
                                       const std::set<std::string>& deviceFileSystems) {
    std::vector<MountLine> out;
    for (const auto line : lines(mounts)) {
        std::istringstream in{std::string(line)};
        MountLine m;
        // Only the first three fields matter; a line with fewer is skipped.
        if (!(in >> m.device >> m.mountPoint >> m.fileSystem))
            continue;
        if (!deviceFileSystems.contains(m.fileSystem) && !isRemoteFileSystem(m.fileSystem))
            continue;
        // Decoded only after the line was split: a real blank in "/media/My Disk" would have cut
        // the mount point in two.
        m.device = unescapeOctal(m.device);
        m.mountPoint = unescapeOctal(m.mountPoint);
        out.push_back(std::move(m));
    }
    return out;
}

DriveType driveTypeOf(const MountLine& mount, bool removable) {
    if (isRemoteFileSystem(mount.fileSystem))
        return DriveType::Remote;
    // Asked before the removable flag, because the kernel marks optical drives removable as well.
    if (mount.fileSystem == "iso9660" || mount.fileSystem == "udf")
        return DriveType::CdRom;
    return removable ? DriveType::Removable : DriveType::Fixed;
}

SystemPcFacts::SystemPcFacts(const platform::Clock& clock, const platform::PcProfile& pc,
                             const platform::Registry& registry, platform::TimerService& timers,
                             const platform::audio::AudioSystem& audio, fs::path root)
    : clock_(clock), pc_(pc), registry_(registry), timers_(timers), audio_(audio),
      root_(std::move(root)) {}

std::string SystemPcFacts::dateTimeText() const {
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const auto now = clock_.localTime();
    return pcShortDate(now) + " " + pcLongTime(now);
}

std::optional<ProcessorFacts> SystemPcFacts::processor() const {
    const auto text = platform::readFile(root_ / "proc/cpuinfo");
    if (!text)
        return std::nullopt;
    return parseCpuInfo(*text, pc_.operatingSystem().machine);
}

std::optional<OsFacts> SystemPcFacts::os() const {
    return pc_.operatingSystem();
}

std::optional<std::vector<DriveFacts>> SystemPcFacts::drives() const {
    const auto mounts = platform::readFile(root_ / "proc/mounts");
    const auto filesystems = platform::readFile(root_ / "proc/filesystems");
    if (!mounts || !filesystems)
        return std::nullopt;
    std::vector<DriveFacts> out;
    for (const auto& m : parseRealMounts(*mounts, parseDeviceFileSystems(*filesystems))) {
        DriveFacts d;
        d.letter = m.mountPoint;
        d.type = driveTypeOf(m, removableDevice(m.device));
        d.fileSystem = m.fileSystem;
        d.label = labelOf(m.device);
        struct statvfs st {};
        // A drive without its medium (or a share that does not answer) keeps its two lines
        // with -1 sizes.
        if (::statvfs(m.mountPoint.c_str(), &st) == 0) {
            // `f_blocks` and `f_bavail` count units of `f_frsize`: 1000 blocks of 4096 give
            // 4096000 bytes. Widening comes before the multiplication so that it is done in 64
            // bits.
            d.size = static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
            // `f_bavail` is the space open to ordinary users, which can be less than all free
            // blocks.
            d.free = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
            d.serial = static_cast<std::uint32_t>(st.f_fsid);
        }
        out.push_back(std::move(d));
    }
    return out;
}

std::optional<std::vector<std::string>> SystemPcFacts::environment() const {
    if (!environ)
        return std::nullopt;
    std::vector<std::string> out;
    // The array ends with a null pointer. Each "NAME=value" entry is copied, so the result does
    // not change with the environment later.
    for (char** e = environ; *e; ++e)
        out.emplace_back(*e);
    return out;
}

std::optional<MemoryFacts> SystemPcFacts::memory() const {
    const auto text = platform::readFile(root_ / "proc/meminfo");
    if (!text)
        return std::nullopt;
    return parseMemInfo(*text);
}

// Tests by really opening the port the registry maps to `n`, so a port that cannot be opened at
// this moment counts as absent.
bool SystemPcFacts::comPortOpens(int n) {
    platform::SerialPort port(timers_, "PC information port test");
    const bool opened = port.open(registry_.serialPortDevice(n), 9600);
    port.close();
    return opened;
}

std::optional<AffinityFacts> SystemPcFacts::affinity() const {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A pid of 0 asks for the calling thread's own mask.
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return std::nullopt;
    AffinityFacts a;
    a.processMask = 0;
    // The report's mask has 64 bits, so processors numbered 64 and up are left out.
    for (int i = 0; i < 64; ++i)
        if (CPU_ISSET(i, &set))
            a.processMask |= std::uint64_t{1} << i;
    const long configured = ::sysconf(_SC_NPROCESSORS_CONF);
    // `sysconf` can fail with -1, which is then taken as one processor.
    const int cpus = configured > 0 ? static_cast<int>(std::min<long>(configured, 64)) : 1;
    // Four processors give (1 << 4) - 1 = 15. Shifting a 64-bit value by 64 is undefined, hence
    // the separate case for a full mask.
    a.systemMask = cpus >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cpus) - 1;
    return a;
}

} // namespace common
