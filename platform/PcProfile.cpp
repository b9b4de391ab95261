#include "platform/PcProfile.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSerialPortInfo>

#include <charconv>

namespace platform {
namespace {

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
        start = end + 1;
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        auto kb = leadingNumber(line.substr(9));
        if (!kb || *kb < 0)
            return std::nullopt;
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
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        auto mhz = leadingNumber(line.substr(colon + 1)); // the whole MHz before the point
        if (mhz && *mhz > 0 && (!best || *mhz > *best))
            best = mhz;
    }
    return best;
}

std::optional<std::int64_t> parseCpuFreqKhz(std::string_view text) {
    auto khz = leadingNumber(text);
    if (!khz || *khz <= 0)
        return std::nullopt;
    return *khz / 1000;
}

std::optional<std::uint64_t> SystemPcProfile::physicalMemoryBytes() const {
    auto text = readFile("/proc/meminfo");
    return text ? parseMemTotal(*text) : std::nullopt;
}

std::optional<std::int64_t> SystemPcProfile::cpuMhz() const {
    if (auto text = readFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        if (auto mhz = parseCpuFreqKhz(*text))
            return mhz;
    auto text = readFile("/proc/cpuinfo");
    return text ? parseCpuInfoMhz(*text) : std::nullopt;
}

std::optional<int> SystemPcProfile::screenWidth() const {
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
