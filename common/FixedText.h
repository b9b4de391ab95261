#pragma once

#include "platform/Text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace common {

// A text field of fixed capacity, counted in characters: a longer value is cut to the
// capacity on a character boundary. The station's records are made of these.
template <std::size_t N> class FixedText {
public:
    static constexpr std::size_t capacity = N;

    FixedText() = default;
    FixedText(std::string_view s) : s_(platform::cutChars(s, N)) {}
    FixedText(const std::string& s) : s_(platform::cutChars(s, N)) {}
    FixedText(const char* s) : s_(platform::cutChars(s, N)) {}

    // Written into the storage the field has already: refilling a table allocates nothing.
    FixedText& operator=(std::string_view s) {
        s_.assign(s.data(), platform::cutCharsLength(s, N));
        return *this;
    }
    FixedText& operator=(const std::string& s) { return *this = std::string_view(s); }
    FixedText& operator=(const char* s) { return *this = std::string_view(s); }

    const std::string& str() const { return s_; }
    operator const std::string&() const { return s_; }
    operator std::string_view() const { return s_; }
    const char* c_str() const { return s_.c_str(); }
    bool empty() const { return s_.empty(); }
    std::size_t size() const { return s_.size(); }
    void clear() { s_.clear(); }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.s_ == b.s_; }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.s_ == b; }
    friend bool operator==(const FixedText& a, const char* b) { return a.s_ == b; }
    friend std::string operator+(const std::string& a, const FixedText& b) { return a + b.s_; }
    friend std::string operator+(const FixedText& a, const std::string& b) { return a.s_ + b; }

private:
    std::string s_;
};

// A text field kept whole, read like a FixedText: for values no record on disk holds in a
// fixed width and that must never be cut, such as the full path of a cart's audio file (a cut
// path names a file that does not exist).
class WholeText {
public:
    WholeText() = default;
    WholeText(std::string_view s) : s_(s) {}
    WholeText(const std::string& s) : s_(s) {}
    WholeText(std::string&& s) : s_(std::move(s)) {}
    WholeText(const char* s) : s_(s) {}

    WholeText& operator=(std::string_view s) {
        s_ = s;
        return *this;
    }
    WholeText& operator=(const std::string& s) {
        s_ = s;
        return *this;
    }
    WholeText& operator=(std::string&& s) {
        s_ = std::move(s);
        return *this;
    }
    WholeText& operator=(const char* s) { return *this = std::string_view(s); }
    void reserve(std::size_t n) { s_.reserve(n); }
    WholeText& append(std::string_view s) {
        s_.append(s);
        return *this;
    }

    const std::string& str() const { return s_; }
    operator const std::string&() const { return s_; }
    operator std::string_view() const { return s_; }
    const char* c_str() const { return s_.c_str(); }
    bool empty() const { return s_.empty(); }
    std::size_t size() const { return s_.size(); }
    void clear() { s_.clear(); }

    friend bool operator==(const WholeText& a, const WholeText& b) { return a.s_ == b.s_; }
    friend bool operator==(const WholeText& a, std::string_view b) { return a.s_ == b; }
    friend bool operator==(const WholeText& a, const char* b) { return a.s_ == b; }
    friend std::string operator+(const std::string& a, const WholeText& b) { return a + b.s_; }
    friend std::string operator+(const WholeText& a, const std::string& b) { return a.s_ + b; }

private:
    std::string s_;
};

} // namespace common
