/*
 * Gathers facts about the PC from text files under a root folder, from uname, from Qt's screen
 * object and from its serial port list. The SystemPcProfile methods fetch a source on each call
 * and, for files, hand the text to the free parsing functions, which touch no file themselves.
 * Kernel names follow another path: they are taken once, passed in as a KernelName and merged with
 * the os-release text. A figure that can't be read or parsed becomes nullopt, while the operating
 * system's name falls back step by step.
 */
#include "platform/PcProfile.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSerialPortInfo>

#include <sys/utsname.h>

#include <charconv>

namespace platform {
namespace {

// Reads the integer a text starts with and ignores what follows: " 16318412 kB" gives 16318412 and
// "2400.000" gives 2400. The trim is needed because from_chars skips no leading blanks. No digits,
// or a number too large for 64 bits, gives nullopt.
std::optional<std::int64_t> leadingNumber(std::string_view s) {
    const std::string t = trim(s);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p == t.data())
        return std::nullopt;
    return v;
}

} // namespace

std::optional<std::uint64_t> parseMemTotal(std::string_view meminfo) {
    std::size_t start = 0;
    while (start < meminfo.size()) {
        std::size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos)
            end = meminfo.size();
        const std::string_view line = meminfo.substr(start, end - start);
        // When the last line has no newline this steps past the size, which ends the loop.
        start = end + 1;
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        auto kb = leadingNumber(line.substr(9));
        // A MemTotal line without a usable number ends the search; later lines are not tried.
        if (!kb || *kb < 0)
            return std::nullopt;
        // The kernel's kB are units of 1024 bytes: 16318412 becomes 16710053888.
        return static_cast<std::uint64_t>(*kb) * 1024u;
    }
    return std::nullopt;
}

std::optional<std::int64_t> parseCpuInfoMhz(std::string_view cpuinfo) {
    std::optional<std::int64_t> best;
    std::size_t start = 0;
    while (start < cpuinfo.size()) {
        std::size_t end = cpuinfo.find('\n', start);
        if (end == std::string_view::npos)
            end = cpuinfo.size();
        const std::string_view line = cpuinfo.substr(start, end - start);
        start = end + 1;
        if (line.rfind("cpu MHz", 0) != 0)
            continue;
        // Blanks or tabs may stand between the key and its colon, so the colon is searched for.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        auto mhz = leadingNumber(line.substr(colon + 1)); // the whole MHz before the point
        // There is a line per logical processor and their clocks can differ: 800.000 and 2400.000
        // give 2400.
        if (mhz && *mhz > 0 && (!best || *mhz > *best))
            best = mhz;
    }
    return best;
}

std::optional<std::int64_t> parseCpuFreqKhz(std::string_view text) {
    auto khz = leadingNumber(text);
    if (!khz || *khz <= 0)
        return std::nullopt;
    // Whole division drops the rest: 2399999 kHz gives 2399.
    return *khz / 1000;
}

KernelName runningKernel() {
    struct utsname u {};
    // With an empty release the version numbers later stay 0.
    if (::uname(&u) != 0)
        return {"Linux", "", ""};
    return {u.sysname, u.release, u.machine};
}

std::string osReleaseName(std::string_view osRelease) {
    // Lines "KEY=value", the value possibly in double or single quotes with backslash escapes.
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        std::size_t start = 0;
        while (start < osRelease.size()) {
            std::size_t end = osRelease.find('\n', start);
            if (end == std::string_view::npos)
                end = osRelease.size();
            const std::string line = trim(osRelease.substr(start, end - start));
            start = end + 1;
            // The "=" must follow the key directly, so VERSION does not match "VERSION_ID=12". The
            // size test comes first and keeps that index inside the line.
            if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 ||
                line[key.size()] != '=')
                continue;
            std::string v = line.substr(key.size() + 1);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
                const char quote = v.front();
                std::string out;
                for (std::size_t i = 1; i + 1 < v.size(); ++i) {
                    // A backslash is dropped and the character after it kept, in double quotes
                    // only. The bound keeps a backslash just before the closing quote as text, so
                    // the quote itself is never copied.
                    if (quote == '"' && v[i] == '\\' && i + 2 < v.size())
                        ++i;
                    out += v[i];
                }
                v = out;
            }
            // Control characters never reach a report line or a window.
            for (char& c : v)
                if (static_cast<unsigned char>(c) < 0x20)
                    c = ' ';
            return trim(v);
        }
        return std::nullopt;
    };
    if (auto pretty = value("PRETTY_NAME"); pretty && !pretty->empty())
        return *pretty;
    const std::string name = value("NAME").value_or("");
    const std::string version = value("VERSION").value_or("");
    // The trim removes the joining blank when either part is missing; with both missing the result
    // is empty.
    return trim(name + " " + version);
}

OperatingSystem readOperatingSystem(const std::filesystem::path& root, const KernelName& kernel) {
    OperatingSystem os;
    // The paths stay relative because joining an absolute one would replace the root. The second
    // file is read only when the first can't be, not when it merely lacks a name.
    auto text = readFile(root / "etc/os-release");
    if (!text)
        text = readFile(root / "usr/lib/os-release");
    if (text)
        os.name = osReleaseName(*text);
    if (os.name.empty())
        os.name = kernel.system;
    // "6.1.0-18-amd64": the numbers before the first character that is neither digit nor dot.
    int* parts[] = {&os.major, &os.minor, &os.build};
    const char* p = kernel.release.data();
    const char* end = p + kernel.release.size();
    for (int* part : parts) {
        const auto [next, ec] = std::from_chars(p, end, *part);
        // A number not followed by a dot is kept and ends the parsing: in "6.1.0-18-amd64" the 0
        // stops at the dash. A release of "6.1" leaves build at 0.
        if (ec != std::errc() || next == end || *next != '.') {
            if (ec != std::errc())
                *part = 0;
            break;
        }
        p = next + 1;
    }
    os.servicePack = trim(kernel.system + " " + kernel.release);
    os.machine = kernel.machine;
    return os;
}

std::optional<std::uint64_t> SystemPcProfile::physicalMemoryBytes() const {
    auto text = readFile(root_ / "proc/meminfo");
    return text ? parseMemTotal(*text) : std::nullopt;
}

std::optional<std::int64_t> SystemPcProfile::cpuMhz() const {
    // A missing file and an unusable number both fall through to /proc/cpuinfo.
    if (auto text = readFile(root_ / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        if (auto mhz = parseCpuFreqKhz(*text))
            return mhz;
    auto text = readFile(root_ / "proc/cpuinfo");
    return text ? parseCpuInfoMhz(*text) : std::nullopt;
}

OperatingSystem SystemPcProfile::operatingSystem() const {
    return readOperatingSystem(root_, kernel_);
}

std::optional<int> SystemPcProfile::screenWidth() const {
    // The cast gives null both without an application object and with a plain QCoreApplication,
    // which has no screens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->geometry().width();
}

std::vector<std::string> SystemPcProfile::serialPorts() const {
    std::vector<std::string> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(info.systemLocation().toStdString());
    return ports;
}

} // namespace platform
