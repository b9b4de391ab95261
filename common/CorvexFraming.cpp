/*
 * Builds and checks "!"-framed commands, decodes closure states from hex figures, and cuts a
 * received byte stream into reply lines. ReplyAssembler::feed appends to pending_, lets the cutter
 * of the current mode pass finished lines to take, then calls cap on what is left. After an
 * overflow, afterCap_ makes take search the next line for the start of a reply.
 */
#include "common/CorvexFraming.h"

#include <algorithm>
#include <cctype>

namespace common::corvex {

// Clamping keeps the field two characters wide: 5 gives "05", 120 gives "99".
std::string twoFigures(int n) {
    n = std::clamp(n, 0, 99);
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string programSwitcherCommand(int source) {
    return "!PG " + twoFigures(source) + "!";
}

std::string cueSwitcherCommand(int source) {
    return "!QU " + twoFigures(source) + "!";
}

std::string recordSwitcherCommand(int source) {
    return "!RS " + twoFigures(source) + "!";
}

std::string tallyCommand(int source, bool on) {
    return "!ST " + twoFigures(source) + (on ? "+!" : "-!");
}

std::string outputCommand(unsigned mask) {
    static constexpr char kFigures[] = "0123456789ABCDEF";
    // Only the low eight bits are sent, which also keeps both table indexes within 0 to 15: 0x1A3
    // gives "!OU A3!".
    mask &= 0xFFu;
    return std::string("!OU ") + kFigures[mask >> 4] + kFigures[mask & 0xFu] + "!";
}

bool isCommand(std::string_view text) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (text.size() < 4 || text.front() != '!' || text.back() != '!')
        return false;
    if (!letter(text[1]) || !letter(text[2]))
        return false;
    if (text.size() == 4)
        return true;
    // "!" two letters, a blank, at least one printable character, "!".
    if (text[3] != ' ' || text.size() < 6)
        return false;
    for (std::size_t i = 4; i + 1 < text.size(); ++i) {
        const char c = text[i];
        // An inner "!" would end the frame early. Bytes from 0x80 up fail whether char is signed
        // or not.
        if (c < 0x20 || c > 0x7E || c == '!')
            return false;
    }
    return true;
}

std::string HextoBinary(char figure) {
    int v = -1;
    if (figure >= '0' && figure <= '9')
        v = figure - '0';
    else if (figure >= 'A' && figure <= 'F')
        v = figure - 'A' + 10;
    // Lower-case letters also end here and read as "0000".
    if (v < 0)
        return "0000";
    std::string bits(4, '0');
    for (int i = 0; i < 4; ++i)
        if (v & (8 >> i))
            bits[static_cast<std::size_t>(i)] = '1';
    return bits;
}

// Bits run from closure 8 down to 1: "2A1" has the bits 10100001 and gives "28", "26", "21".
// Missing figures count as '0'.
std::vector<std::string> decodeClosures(std::string_view bankAndBits) {
    auto at = [&](std::size_t i) { return i < bankAndBits.size() ? bankAndBits[i] : '0'; };
    const char b = at(0);
    const char bank = (b >= '0' && b <= '9') ? b : '0';
    const std::string bits = HextoBinary(at(1)) + HextoBinary(at(2));
    std::vector<std::string> out;
    for (int i = 1; i <= 8; ++i)
        if (bits[static_cast<std::size_t>(i - 1)] == '1')
            out.push_back({bank, static_cast<char>('0' + 9 - i)});
    return out;
}

std::vector<std::string> ReplyAssembler::feed(std::string_view bytes) {
    std::vector<std::string> out;
    pending_.append(bytes);
    if (mode_ == Mode::Default)
        cutDefault(out);
    else
        cutClassic(out);
    // Runs after the cutting, so finished lines do not count towards the limit.
    cap();
    return out;
}

void ReplyAssembler::take(std::string line, std::vector<std::string>& out) {
    if (!afterCap_) {
        out.push_back(std::move(line));
        return;
    }
    // Cleared whatever the search finds, so just one line after an overflow is searched. "xxAB=12"
    // gives "AB=12" and adds 2 to discarded_.
    afterCap_ = false;
    // The last reply start in the noise: two upper-case letters and "=".
    for (std::size_t at = line.size() < 3 ? 0 : line.size() - 3; at + 3 <= line.size(); --at) {
        if (std::isupper(static_cast<unsigned char>(line[at])) &&
            std::isupper(static_cast<unsigned char>(line[at + 1])) && line[at + 2] == '=') {
            discarded_ += at;
            out.push_back(line.substr(at));
            return;
        }
        // at is unsigned; without this break it would wrap below zero and the loop would read out
        // of range.
        if (at == 0)
            break;
    }
    discarded_ += line.size();
}

void ReplyAssembler::cutDefault(std::vector<std::string>& out) {
    std::size_t start = 0;
    for (std::size_t cr; (cr = pending_.find('\r', start)) != std::string::npos; start = cr + 1) {
        std::string line = pending_.substr(start, cr - start);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        take(std::move(line), out);
    }
    // An unfinished line stays in pending_ for the next feed.
    pending_.erase(0, start);
}

void ReplyAssembler::cutClassic(std::vector<std::string>& out) {
    // Nothing is cut until the buffer ends with kReplyEnd, so a reply arriving in parts is held
    // whole.
    if (pending_.size() < 2 || pending_.compare(pending_.size() - 2, 2, kReplyEnd) != 0)
        return;
    std::size_t start = 0;
    while (start <= pending_.size()) {
        std::size_t end = pending_.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = pending_.size();
        const std::string_view piece = std::string_view(pending_).substr(start, end - start);
        const bool blank = std::all_of(piece.begin(), piece.end(), [](char c) {
            return static_cast<unsigned char>(c) <= 0x20;
        });
        if (!blank)
            take(std::string(piece), out);
        start = end + 1;
    }
    pending_.clear();
}

void ReplyAssembler::cap() {
    if (pending_.size() <= kMaxPending)
        return;
    discarded_ += pending_.size();
    pending_.clear();
    // The bytes that follow belong to a line whose beginning is gone.
    afterCap_ = true;
}

} // namespace common::corvex
