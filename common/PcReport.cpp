#include "common/PcReport.h"

#include "platform/Text.h"

#include <array>
#include <cstdio>

namespace common {
namespace {

using Lines = std::vector<std::string>;

std::string hex4(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return buf;
}

std::string architectureText(const ProcessorFacts& p) {
    switch (p.architecture) {
    case 0:
        // The processor's own model name where a Windows PC names its type ("Pentium").
        return "Intel Processor Architecture: " + p.name;
    case 1:
        return "MIPS Processor Architecture";
    case 2:
        return "DEC ALPHA Processor Architecture";
    case 3:
        return "PPC Processor Architecture";
    case 0xFFFF:
        return "Unknown Processor Architecture";
    default:
        return {};
    }
}

std::string driveTypeText(DriveType t) {
    switch (t) {
    case DriveType::Unknown:
        return ": No Type Information";
    case DriveType::NoRoot:
        return ": Root does not exist";
    case DriveType::Removable:
        return ": Removable";
    case DriveType::Fixed:
        return ": Fixed";
    case DriveType::Remote:
        return ": Remote";
    case DriveType::CdRom:
        return ": CDROM";
    case DriveType::RamDisk:
        return ": RamDisk";
    }
    return {};
}

std::int64_t sizeOrMinusOne(const std::optional<std::uint64_t>& v) {
    return v ? static_cast<std::int64_t>(*v) : -1;
}

void processorSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("PROCESSOR INFORMATION");
    const auto p = facts.processor();
    if (!p)
        return;
    out.push_back("  " + architectureText(*p));
    out.push_back("  No of Processors: " + std::to_string(p->count));
    if (p->architecture == 0) {
        const std::string rev = hex4(p->revision);
        out.push_back("  Processor Level: " + std::to_string(p->level));
        out.push_back("  Processor Revision/Model: " + rev.substr(0, 2));
        out.push_back("  Processor Revision/Stepping: " + rev.substr(2, 2));
    }
}

void speedSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.push_back("CPU speed: " + thousands(facts.cpuMhz().value_or(0), 5) + " MHz");
}

void osSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("OPERATING SYSTEM");
    const auto os = facts.os();
    if (!os)
        return;
    out.push_back("  OS: " + os->name);
    out.push_back("  Major Version: " + std::to_string(os->major));
    out.push_back("  Minor Version: " + std::to_string(os->minor));
    out.push_back("  Build Number: " + std::to_string(os->build));
    const std::string sp = platform::trim(os->servicePack);
    out.push_back("  Service Pack: " + (sp.empty() ? "no Service Pack has been installed" : sp));
}

void drivesSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("AVAILABLE DRIVES");
    const auto drives = facts.drives();
    if (!drives)
        return;
    int position = 0;
    for (const auto& d : *drives) {
        ++position;
        if (d.failed) {
            out.push_back("Error" + std::to_string(position));
            continue;
        }
        out.push_back("  " + d.letter + platform::padChars(driveTypeText(d.type), 21) +
                      " , Size: " + thousands(sizeOrMinusOne(d.size), 15) + " bytes" +
                      " , Free: " + thousands(sizeOrMinusOne(d.free), 15) + " bytes");
        const std::string label = platform::trim(d.label);
        out.push_back("      (Volume Name: " + (label.empty() ? "No name assigned" : d.label) +
                      ", Serial #: " + std::to_string(d.serial) +
                      ", File Sys Name: " + d.fileSystem + ")");
    }
}

void environmentSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("ENVIRONMENT VARIABLES");
    const auto env = facts.environment();
    if (!env) {
        out.emplace_back("  Error geting Environment Variables");
        return;
    }
    for (const auto& s : *env)
        out.push_back("  " + environmentLine(s));
}

void memorySection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back(platform::toUpperAscii("Global Memory Status:"));
    const auto m = facts.memory();
    if (!m)
        return;
    const auto bytes = [](std::uint64_t v) {
        return thousands(static_cast<std::int64_t>(v)) + " bytes";
    };
    // The 64-bit memory-status record: its size is 64 bytes.
    out.emplace_back("  Record structure size: 64 bytes");
    out.push_back("  Current memory load: " + std::to_string(m->loadPercent) + "%");
    out.push_back("  Total physical memory: " + bytes(m->totalPhysical));
    out.push_back("  Total available physical memory: " + bytes(m->availablePhysical));
    out.push_back("  Total paging file size: " + bytes(m->totalPaging));
    out.push_back("  Total available paging file memory: " + bytes(m->availablePaging));
    out.push_back("  Total virtual memory: " + bytes(m->totalVirtual));
    out.push_back("  Total available virtual memory: " + bytes(m->availableVirtual));
}

void soundSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("SOUND CARDS");
    const auto cards = facts.soundCards();
    if (!cards)
        return;
    for (std::size_t i = 0; i < cards->size(); ++i)
        if (!platform::trim((*cards)[i]).empty())
            out.push_back("  " + std::to_string(i + 1) + ": " + (*cards)[i]);
}

void portsSection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("COMPORTS");
    std::string exist = "  Tested ports that DO exist are: ";
    std::string missing = "  Tested ports that do NOT exist are: ";
    for (int n = 1; n <= 20; ++n)
        (facts.comPortOpens(n) ? exist : missing) += std::to_string(n) + ", ";
    out.push_back(exist);
    out.push_back(missing);
    out.emplace_back("  (Note: ports in use by another program will NOT exist in this test)");
}

void affinitySection(PcFacts& facts, Lines& out) {
    out.emplace_back();
    out.emplace_back("CPU AFFINITY:");
    const auto a = facts.affinity();
    if (!a)
        return;
    out.push_back("  System mask: " + std::to_string(a->systemMask));
    out.push_back("  Application mask: " + std::to_string(a->processMask));
    if (const auto text = affinityText(a->processMask))
        out.push_back("  Application assigned to: " + *text);
}

} // namespace

std::string thousands(std::int64_t value, std::size_t width) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    if (negative)
        grouped.insert(grouped.begin(), '-');
    if (grouped.size() < width)
        grouped.insert(0, width - grouped.size(), ' ');
    return grouped;
}

std::optional<std::string> affinityText(std::uint64_t mask) {
    static constexpr std::array<const char*, 16> kTexts = {
        "All processors",     "Processor 1",        "Processor 2",        "Processors 1 and 2",
        "Processor 3",        "Processors 1 and 3", "Processors 2 and 3", "Processors 1,2,3",
        "Processor 4",        "Processors 1 and 4", "Processors 2 and 4", "Processors 1,2,4",
        "Processors 3 and 4", "Processors 1,3,4",   "Processors 2,3,4",   "Processors 1,2,3,4",
    };
    if (mask > 15)
        return std::nullopt;
    return kTexts[mask];
}

namespace {

constexpr const char* kMask = "*****";

// A name (of a variable, of a URL's parameter) that says its value is a credential.
bool credentialName(std::string_view name) {
    const std::string upper = platform::toUpperAscii(name);
    for (const char* word : {"PASS", "PWD", "TOKEN", "KEY", "SECRET", "CRED", "AUTH", "PRIVATE",
                             "COOKIE", "SIGNATURE"})
        if (upper.find(word) != std::string::npos)
            return true;
    return false;
}

bool endsAuthority(char c) {
    return c == '/' || c == '?' || c == '#' || c == ' ' || c == '\t' || c == ',' || c == ';' ||
           c == '"' || c == '\'';
}

// "scheme://user:password@host" shows as "scheme://*****@host", wherever a URL stands in the
// value (a list of them included). With `bare`, a value that is one address without a scheme
// ("user:password@proxy:3128", as proxy settings are often written) is masked the same way.
std::string maskUserInfo(std::string value, bool bare) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t scheme = value.find("://", from);
        std::size_t start = 0;
        if (scheme != std::string::npos)
            start = scheme + 3;
        else if (bare && from == 0)
            start = 0;
        else
            break;
        std::size_t end = start;
        while (end < value.size() && !endsAuthority(value[end]))
            ++end;
        const std::size_t at = value.rfind('@', end == 0 ? 0 : end - 1);
        if (at != std::string::npos && at >= start && at < end)
            value.replace(start, at - start, kMask);
        if (scheme == std::string::npos)
            break;
        from = start + 1;
    }
    return value;
}

// "...?user=x&password=y" shows as "...?user=x&password=*****": the parameters of a URL, and
// the "name=value" pieces of a setting string ("Server=db;Pwd=y"), whose name says credential.
std::string maskCredentialParameters(std::string value) {
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t eq = value.find('=', at);
        if (eq == std::string::npos)
            break;
        std::size_t nameFrom = eq;
        while (nameFrom > at && value[nameFrom - 1] != '?' && value[nameFrom - 1] != '&' &&
               value[nameFrom - 1] != ';' && value[nameFrom - 1] != ' ')
            --nameFrom;
        std::size_t valueEnd = eq + 1;
        while (valueEnd < value.size() && value[valueEnd] != '&' && value[valueEnd] != ';' &&
               value[valueEnd] != ' ' && value[valueEnd] != '#')
            ++valueEnd;
        if (valueEnd > eq + 1 &&
            credentialName(std::string_view(value).substr(nameFrom, eq - nameFrom))) {
            value.replace(eq + 1, valueEnd - eq - 1, kMask);
            valueEnd = eq + 1 + std::string_view(kMask).size();
        }
        at = valueEnd;
    }
    return value;
}

} // namespace

std::string environmentLine(std::string_view nameValue) {
    const auto eq = nameValue.find('=');
    // A string with no name part ("=C:=C:\" on the original platform) is shown as it is.
    if (eq == std::string_view::npos || eq == 0)
        return std::string(nameValue);
    const std::string_view name = nameValue.substr(0, eq);
    const std::string head(nameValue.substr(0, eq + 1));
    if (credentialName(name))
        return head + kMask;
    std::string value(nameValue.substr(eq + 1));
    const bool proxy = platform::toUpperAscii(name).find("PROXY") != std::string::npos;
    value = maskUserInfo(std::move(value), proxy);
    value = maskCredentialParameters(std::move(value));
    return head + value;
}

std::vector<std::string> GetComputerAssets(PcFacts& facts) {
    Lines out;
    out.push_back(facts.dateTimeText());
    processorSection(facts, out);
    speedSection(facts, out);
    osSection(facts, out);
    drivesSection(facts, out);
    environmentSection(facts, out);
    memorySection(facts, out);
    soundSection(facts, out);
    portsSection(facts, out);
    affinitySection(facts, out);
    return out;
}

std::vector<std::string> DisplayComputerAssets(PcFacts& facts) {
    Lines out;
    out.push_back(facts.dateTimeText());
    out.emplace_back();
    out.emplace_back("PC CONFIGURATION");
    processorSection(facts, out);
    speedSection(facts, out);
    osSection(facts, out);
    drivesSection(facts, out);
    memorySection(facts, out);
    affinitySection(facts, out);
    return out;
}

std::string reportMessage(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n\r";
    return text;
}

} // namespace common
