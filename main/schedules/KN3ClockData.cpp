#include "main/schedules/KN3ClockData.h"

#include <algorithm>
#include <optional>

namespace kestrane::schedules {

namespace {

constexpr std::size_t kChannels = 40;
constexpr std::size_t kPasswords = 45;
constexpr std::size_t kPasswordBytes = 7;
constexpr std::size_t kPasswordShown = 6;
constexpr std::size_t kJockNames = 40;
constexpr std::size_t kJockNameBytes = 17;
constexpr std::size_t kJockNameShown = 16;

// The bytes of the file, read only where they exist; positions count from 1.
class Bytes {
public:
    Bytes(std::string_view data, std::size_t passwordsFrom, std::size_t passwordsTo)
        : data_(data.substr(0, std::min(data.size(), kKN3BytesRead))),
          passwordsFrom_(passwordsFrom), passwordsTo_(passwordsTo) {}

    std::optional<unsigned char> at(std::size_t position) const {
        if (position < 1 || position > data_.size())
            return std::nullopt;
        return static_cast<unsigned char>(data_[position - 1]);
    }
    bool password(std::size_t position) const {
        return position >= passwordsFrom_ && position < passwordsTo_;
    }
    // The byte as the lists show a character: printable ASCII as itself, anything else ".",
    // a password byte "*", a position past the end "-".
    std::string shown(std::size_t position) const {
        const auto b = at(position);
        if (!b)
            return "-";
        if (password(position))
            return "*";
        if (*b >= 0x20 && *b < 0x7f)
            return std::string(1, static_cast<char>(*b));
        return ".";
    }
    std::size_t size() const { return data_.size(); }

private:
    std::string_view data_;
    std::size_t passwordsFrom_, passwordsTo_;
};

// A 16-bit value of the file: high byte first, the high byte weighing 255.
std::optional<int> value16(const Bytes& b, std::size_t position) {
    const auto hi = b.at(position);
    const auto lo = b.at(position + 1);
    if (!hi || !lo)
        return std::nullopt;
    return *hi * 255 + *lo;
}

} // namespace

std::size_t kn3ChannelsStart(std::size_t fileSize) {
    return (fileSize < 20000 ? 7200 : 21600) + 1;
}

KN3Listing LoadKN3Clockdata(std::string_view data, std::size_t fileSize, bool byByte) {
    KN3Listing out;
    std::size_t p = kn3ChannelsStart(fileSize);
    const std::size_t passwordsFrom = p + kChannels + 1;
    const std::size_t passwordsTo = passwordsFrom + kPasswords * kPasswordBytes;
    const Bytes b(data, passwordsFrom, passwordsTo);

    if (byByte) {
        for (std::size_t pos = 1; pos <= b.size(); ++pos)
            out.bytes.push_back(std::to_string(pos) + ": " + b.shown(pos));
    }

    auto& s = out.sections;
    s.push_back("Primary Sat Channels: " + std::to_string(p));
    for (std::size_t i = 1; i <= kChannels; ++i, ++p) {
        const auto v = b.at(p);
        s.push_back(std::to_string(i) + ": " + (v ? std::to_string(*v) : std::string("-")));
    }
    ++p;
    s.push_back("Passwords: " + std::to_string(p));
    for (std::size_t i = 1; i <= kPasswords; ++i, p += kPasswordBytes) {
        std::string text;
        for (std::size_t k = 0; k < kPasswordShown; ++k)
            text += b.shown(p + k);
        s.push_back(std::to_string(i) + ": " + text);
    }
    // The assignments begin inside the last password.
    p -= 5;
    s.push_back("Clock-Jock Assignments: " + std::to_string(p));
    for (int h = 1; h <= 24; ++h) {
        for (int d = 1; d <= 7; ++d, p += 4) {
            // The first assignments share their bytes with the end of the last password: the
            // file lays them out that way, and they are listed as the assignments they are.
            // A value past the file's end is "-".
            std::string clock = "-";
            std::string jock = "-";
            if (const auto c = value16(b, p))
                clock = (*c >= 0x20 && *c < 0x7f) ? std::string(1, static_cast<char>(*c))
                                                  : std::string(".");
            if (const auto j = value16(b, p + 2))
                jock = std::to_string(*j);
            s.push_back("Day: " + std::to_string(d) + ", Hour: " + std::to_string(h) +
                        "... Clock: " + clock + ", Jock: " + jock);
        }
    }
    ++p;
    s.push_back("Jock Names: " + std::to_string(p));
    for (std::size_t i = 1; i <= kJockNames; ++i, p += kJockNameBytes) {
        std::string name;
        for (std::size_t k = 0; k < kJockNameShown; ++k)
            name += b.shown(p + k);
        s.push_back("Jock name " + std::to_string(i) + ":" + name);
    }
    s.push_back("Total Bytes Processed: " + std::to_string(p));
    return out;
}

} // namespace kestrane::schedules
