/*
 * Reads and edits an INI file of named values, and maps COM port numbers to device paths through
 * one of its sections. Reads go through readRaw, which parses the file and returns the encoded
 * text right of '='; the typed readers then decode it. Writes encode the value first and hand it
 * to writeRaw, which edits the lines of one section and writes the whole list back. Nothing is
 * cached between calls, so a read followed by a write works on two separate loads of the file.
 */
#include "platform/Registry.h"

#include "platform/Files.h"
#include "platform/HexDigit.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <charconv>
#include <cstdio>

namespace platform {
namespace {

constexpr std::string_view kSerialPorts = "SerialPorts";

// A run of consecutive file lines. Joining the lines of all sections in order gives the whole file
// again, and writeRaw relies on that.
struct Section {
    std::string key;                // empty for the lines before the first section
    std::vector<std::string> lines; // the header line first (when there is one)
};

// The value stays in file notation because its first characters tell the typed readers what kind
// it is. An empty name means the '@' entry.
struct Entry {
    std::string name;
    std::string value; // the encoded text right of '='
};

// The section key of a "[...]" line, nullopt for any other line.
std::optional<std::string> headerKey(std::string_view line) {
    const std::string t = trim(line);
    // The length test guards front() and back() on a blank line and keeps size() - 2 below from
    // wrapping.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return std::nullopt;
    return trim(std::string_view(t).substr(1, t.size() - 2));
}

std::vector<Section> parse(const std::vector<std::string>& lines) {
    // One section without a key comes first, so back() is valid for lines ahead of the first
    // header and for an empty file.
    std::vector<Section> sections(1);
    for (const auto& line : lines) {
        if (auto key = headerKey(line))
            sections.push_back({*key, {}});
        sections.back().lines.push_back(line);
    }
    return sections;
}

std::optional<Entry> parseEntry(std::string_view line) {
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[')
        return std::nullopt;
    std::string_view s(t);
    Entry e;
    std::size_t i = 0;
    if (s.front() == '"') {
        // A quoted name may contain '=' or an escaped quote, so it is walked character by
        // character. The line "a\"=b"="x" has the name a"=b.
        for (i = 1; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size())
                ++i;
            e.name.push_back(s[i]);
        }
        if (i >= s.size())
            return std::nullopt;
        ++i;
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i >= s.size() || s[i] != '=')
            return std::nullopt;
    } else if (s.front() == '@') {
        i = 1;
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i >= s.size() || s[i] != '=')
            return std::nullopt;
    } else {
        i = s.find('=');
        if (i == std::string_view::npos || i == 0)
            return std::nullopt;
        e.name = trim(s.substr(0, i));
    }
    // All three branches leave i on the '=' that ends the name; any later '=' belongs to the
    // value.
    e.value = trim(s.substr(i + 1));
    return e;
}

// Line breaks have to be escaped because an entry is one line of the file; a raw one would cut the
// value in two.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// Stops at the first unescaped quote and ignores what follows: "USB" ; note gives USB. A backslash
// before a character other than n or r yields that character itself.
std::optional<std::string> unquote(std::string_view v) {
    if (v.empty() || v.front() != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < v.size(); ++i) {
        char c = v[i];
        if (c == '"')
            return out;
        if (c == '\\' && i + 1 < v.size()) {
            c = v[++i];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
        }
        out.push_back(c);
    }
    return std::nullopt; // no closing quote
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

std::string encodeName(std::string_view name, bool plain) {
    if (plain)
        return std::string(name);
    if (name.empty())
        return "@";
    return quote(name);
}

// Takes COM3 or com12 and refuses COM, COM0 and COM3x: the digits must reach the end of the name
// and give a number above zero.
std::optional<int> comNumberOf(std::string_view name) {
    if (!startsWithIgnoreCase(name, "COM"))
        return std::nullopt;
    int n = 0;
    const auto* b = name.data() + 3;
    const auto* e = name.data() + name.size();
    auto [p, ec] = std::from_chars(b, e, n);
    if (ec != std::errc() || p != e || b == e || n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

std::filesystem::path defaultRegistryFile() {
    return systemDrive() / "Velmora" / "registry.ini";
}

Registry::Registry(std::filesystem::path file) : file_(std::move(file)) {}

// Several sections may carry the same key; the search moves on to the next when the name is not in
// the first. An unreadable file gives the same nullopt as a missing value.
std::optional<std::string> Registry::readRaw(std::string_view key, std::string_view name) const {
    auto lines = readTextLines(file_);
    if (!lines)
        return std::nullopt;
    // The first entry counts; a write keeps only that one.
    for (const auto& section : parse(*lines)) {
        if (section.key.empty() || !equalsIgnoreCase(section.key, key))
            continue;
        for (const auto& line : section.lines) {
            auto e = parseEntry(line);
            if (e && equalsIgnoreCase(e->name, name))
                return e->value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Registry::readString(std::string_view key, std::string_view name) const {
    auto raw = readRaw(key, name);
    if (!raw)
        return std::nullopt;
    if (!raw->empty() && raw->front() == '"')
        return unquote(*raw);
    if (startsWithIgnoreCase(*raw, "hex") || startsWithIgnoreCase(*raw, "dword:"))
        return std::nullopt;
    return raw; // a hand-written value without quotes
}

std::optional<std::vector<std::uint8_t>> Registry::readBinary(std::string_view key,
                                                              std::string_view name) const {
    auto raw = readRaw(key, name);
    if (!raw || !startsWithIgnoreCase(*raw, "hex:"))
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The first figure of a pair waits here, -1 when none does. In hex:1f the 1 waits until f
    // completes 1 * 16 + 15 = 31.
    int high = -1;
    for (char c : std::string_view(*raw).substr(4)) {
        if (c == ',' || c == ' ' || c == '\t')
            continue;
        const int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt; // an odd number of figures
    // This can be empty: "hex:" alone is a value of no bytes, which is not the same as nullopt.
    return bytes;
}

bool Registry::writeString(std::string_view key, std::string_view name, std::string_view value,
                           std::string* error) {
    return writeRaw(key, name, quote(value), error);
}

bool Registry::writeBinary(std::string_view key, std::string_view name,
                           const std::vector<std::uint8_t>& value, std::string* error) {
    std::string text = "hex:";
    char buf[4];
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", value[i]);
        if (i)
            text.push_back(',');
        text += buf;
    }
    return writeRaw(key, name, text, error);
}

// Overwrites the first entry of that name in the first section with this key and erases duplicates
// further down that section. If the name is not there the line is added to the section, and if the
// section is not there it is appended to the file. Later sections with the same key stay as they
// are, since readRaw meets the first one first.
bool Registry::writeRaw(std::string_view key, std::string_view name,
                        std::optional<std::string> encoded, std::string* error) {
    std::vector<std::string> lines;
    if (auto existing = readTextLines(file_)) {
        lines = std::move(*existing);
    } else if (std::filesystem::exists(file_)) {
        if (error)
            *error = "cannot read " + file_.string();
        return false; // never replace a file we could not read
    }
    auto sections = parse(lines);
    const bool plain = equalsIgnoreCase(key, kSerialPorts);
    const std::optional<std::string> newLine =
        encoded ? std::optional<std::string>(encodeName(name, plain) + "=" + *encoded)
                : std::nullopt;

    bool done = false;
    for (auto& section : sections) {
        if (done || section.key.empty() || !equalsIgnoreCase(section.key, key))
            continue;
        auto& sl = section.lines;
        for (std::size_t i = 0; i < sl.size(); ++i) {
            auto e = parseEntry(sl[i]);
            if (!e || !equalsIgnoreCase(e->name, name))
                continue;
            if (newLine && !done) {
                sl[i] = *newLine;
                done = true;
            } else {
                // Erasing moves the next line to index i, so step back for the loop's ++i to visit
                // it. Index 0 is the header, which parseEntry refuses, so i is at least 1 here.
                sl.erase(sl.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
            }
        }
        if (!done && newLine) {
            // With a header, one entry and two blank lines, at goes from 4 to 2 and the new line
            // lands right after the entry. The limit of 1 keeps it below the header.
            std::size_t at = sl.size();
            while (at > 1 && trim(sl[at - 1]).empty())
                --at; // before the section's blank tail
            sl.insert(sl.begin() + static_cast<std::ptrdiff_t>(at), *newLine);
            done = true;
        }
        if (!newLine)
            done = true;
    }
    if (!done && newLine) {
        if (!sections.back().lines.empty() && !trim(sections.back().lines.back()).empty())
            sections.back().lines.emplace_back();
        sections.push_back({std::string(key), {"[" + std::string(key) + "]", *newLine}});
    }

    std::vector<std::string> out;
    for (const auto& section : sections)
        out.insert(out.end(), section.lines.begin(), section.lines.end());
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    return writeTextLines(file_, out, error);
}

std::filesystem::path Registry::serialPortDevice(int comNumber) const {
    if (auto v = readString(kSerialPorts, "COM" + std::to_string(comNumber)); v && !v->empty())
        return *v;
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

bool Registry::setSerialPortDevice(int comNumber, const std::filesystem::path& device,
                                   std::string* error) {
    // Plain text: the section is meant to be read and edited by the station's engineer.
    return writeRaw(kSerialPorts, "COM" + std::to_string(comNumber), device.string(), error);
}

// Goes through the section first and notes each COM number named there; the ttyS rule then gives
// way to those. With COM1=/dev/ttyUSB0 in the file, /dev/ttyUSB0 gives 1 and /dev/ttyS0 gives
// nullopt.
std::optional<int> Registry::comNumberOfDevice(const std::filesystem::path& device) const {
    std::vector<int> mapped;
    if (auto lines = readTextLines(file_)) {
        for (const auto& section : parse(*lines)) {
            if (!equalsIgnoreCase(section.key, kSerialPorts))
                continue;
            for (const auto& line : section.lines) {
                auto e = parseEntry(line);
                if (!e)
                    continue;
                auto n = comNumberOf(e->name);
                if (!n)
                    continue;
                mapped.push_back(*n);
                // Asks serialPortDevice instead of using this line's value, so a duplicate line
                // that reads pass over cannot match, and an empty value counts as the ttyS
                // default.
                if (serialPortDevice(*n) == device)
                    return n;
            }
        }
    }
    const std::string s = device.string();
    constexpr std::string_view kTtyS = "/dev/ttyS";
    if (s.compare(0, kTtyS.size(), kTtyS) != 0)
        return std::nullopt;
    int k = -1;
    const char* b = s.data() + kTtyS.size();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, k);
    if (ec != std::errc() || p != e || b == e || k < 0)
        return std::nullopt;
    for (int m : mapped)
        if (m == k + 1)
            return std::nullopt; // that COM number names another device
    return k + 1;
}

} // namespace platform
