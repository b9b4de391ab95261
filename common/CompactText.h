#pragma once

#include "platform/Text.h"

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace common {

// What a compact field reads as: a view of its text (valid until the field changes) that also
// gives a std::string where one is asked for, so code written against fields holding a
// std::string reads these alike. Keep it no longer than the statement unless the record it
// views stays untouched.
class TextView : public std::string_view {
public:
    constexpr TextView() = default;
    constexpr TextView(const char* data, std::size_t size) : std::string_view(data, size) {}
    constexpr explicit TextView(std::string_view s) : std::string_view(s) {}
    // So that `field ? record.title.str() : "none"` reads as it did with std::string fields.
    constexpr TextView(const char* s) : std::string_view(s) {}
    operator std::string() const { return std::string(data(), size()); }
    constexpr TextView substr(size_type pos = 0, size_type n = npos) const {
        return TextView(std::string_view::substr(pos, n));
    }

    friend std::string operator+(const std::string& a, TextView b) {
        std::string out;
        out.reserve(a.size() + b.size());
        return out.append(a).append(b);
    }
    friend std::string operator+(TextView a, const std::string& b) {
        std::string out;
        out.reserve(a.size() + b.size());
        return out.append(a).append(b);
    }
    friend std::string operator+(const char* a, TextView b) { return std::string(a) + b; }
    friend std::string operator+(TextView a, const char* b) { return a + std::string(b); }
};

// A text field of fixed capacity, counted in characters (a longer value is cut to the capacity
// on a character boundary), kept in one machine word: up to seven bytes of text sit in the word
// itself, a longer text in a block of its own. For tables of many records whose fields are
// mostly empty or short ("0", "T", "ss.t"): a field costs 8 bytes where a std::string costs 32.
// Read it through str() (a view into the field, valid until the field changes) or string().
template <std::size_t N> class CompactText {
    static_assert(std::endian::native == std::endian::little,
                  "the inline text follows the tag byte, the word's low byte");
    static_assert(sizeof(std::uintptr_t) == sizeof(std::uint64_t));

public:
    static constexpr std::size_t capacity = N;

    CompactText() = default;
    CompactText(std::string_view s) { assign(s); }
    CompactText(const std::string& s) { assign(s); }
    CompactText(const char* s) { assign(s); }
    CompactText(const CompactText& other) { assignBytes(other.str()); }
    CompactText(CompactText&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
    ~CompactText() { release(); }

    CompactText& operator=(const CompactText& other) {
        if (this != &other)
            assignBytes(other.str());
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            release();
            word_ = std::exchange(other.word_, 0);
        }
        return *this;
    }
    // A longer text is written into the block the field has already when it fits.
    CompactText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    CompactText& operator=(const std::string& s) { return *this = std::string_view(s); }
    CompactText& operator=(const char* s) { return *this = std::string_view(s); }

    TextView str() const {
        if (word_ & 1)
            return {reinterpret_cast<const char*>(&word_) + 1,
                    static_cast<std::size_t>((word_ >> 1) & 7)};
        if (const Block* b = block())
            return {b->text(), b->size};
        return {};
    }
    std::string string() const { return std::string(str()); }
    operator std::string_view() const { return str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }
    void clear() { release(); }

    friend bool operator==(const CompactText& a, const CompactText& b) {
        return a.str() == b.str();
    }
    friend bool operator==(const CompactText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const CompactText& a, const char* b) { return a.str() == b; }
    friend bool operator==(const CompactText& a, const std::string& b) { return a.str() == b; }
    friend std::string operator+(const std::string& a, const CompactText& b) {
        return a + std::string(b.str());
    }
    friend std::string operator+(const CompactText& a, const std::string& b) {
        return std::string(a.str()) + b;
    }

private:
    // Text longer than the word holds. Allocated with operator new, so its address is even and
    // the word's low bit tells the two apart; the word all zeros is the empty text.
    struct Block {
        std::uint32_t size;
        std::uint32_t room;
        char* text() { return reinterpret_cast<char*>(this + 1); }
        const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static constexpr std::size_t kInline = sizeof(std::uint64_t) - 1;

    Block* block() const {
        return (word_ & 1) ? nullptr : reinterpret_cast<Block*>(static_cast<std::uintptr_t>(word_));
    }
    void release() {
        if (Block* b = block())
            ::operator delete(b);
        word_ = 0;
    }
    void assign(std::string_view s) { assignBytes(s.substr(0, platform::cutCharsLength(s, N))); }
    // `s` may view this field's own text: nothing is freed before it has been copied.
    void assignBytes(std::string_view s) {
        if (s.empty()) {
            release();
            return;
        }
        if (s.size() <= kInline) {
            std::uint64_t w = (static_cast<std::uint64_t>(s.size()) << 1) | 1;
            std::memcpy(reinterpret_cast<char*>(&w) + 1, s.data(), s.size());
            release();
            word_ = w;
            return;
        }
        const auto size = static_cast<std::uint32_t>(s.size());
        if (Block* b = block(); b && b->room >= size) {
            std::memmove(b->text(), s.data(), size);
            b->size = size;
            return;
        }
        auto* b = static_cast<Block*>(::operator new(sizeof(Block) + size));
        b->size = size;
        b->room = size;
        std::memcpy(b->text(), s.data(), size);
        release();
        word_ = reinterpret_cast<std::uintptr_t>(b);
    }

    std::uint64_t word_ = 0;
};

} // namespace common
