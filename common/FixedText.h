#pragma once

#include "platform/Text.h"

#include <cstddef>
#include <string>
#include <string_view>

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

    FixedText& operator=(std::string_view s) {
        s_ = platform::cutChars(s, N);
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

} // namespace common
