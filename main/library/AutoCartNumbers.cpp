#include "main/library/AutoCartNumbers.h"

#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace kestrane::library {

namespace {

// A whole decimal number (optional sign, at most 18 figures); nullopt for anything else.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    const std::string t = platform::trim(text);
    std::string_view v(t);
    bool negative = false;
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    if (v.empty() || v.size() > 18)
        return std::nullopt;
    std::int64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

std::string withoutExtension(std::string_view name) {
    const std::filesystem::path p{std::string(name)};
    return p.has_extension() ? p.stem().string() : std::string(name);
}

} // namespace

std::string getcartno(std::string_view fileName) {
    const std::size_t plus = fileName.find('+');
    const std::string part = plus == std::string_view::npos ? withoutExtension(fileName)
                                                            : std::string(fileName.substr(0, plus));
    return platform::utf8Length(part) > 8 ? std::string() : part;
}

AutoCartNumberTable::AutoCartNumberTable()
    : table_(index(kLast) + 1, 0), handedOut_(index(kLast) + 1, 0) {}

void AutoCartNumberTable::rebuild(const std::vector<std::string>& fileNames) {
    std::fill(table_.begin(), table_.end(), 0);
    std::fill(handedOut_.begin(), handedOut_.end(), 0);
    for (const std::string& name : fileNames) {
        if (name.empty() || name[0] != '9')
            continue;
        // A name without "+" gets its name (without extension) as its cart number when it
        // is short enough, so such a number is taken as well.
        const std::size_t plus = name.find('+');
        const std::string part =
            plus == std::string::npos ? withoutExtension(name) : name.substr(0, plus);
        if (platform::utf8Length(part) > 8)
            continue;
        const auto n = parseInteger(part);
        if (n && *n >= kFirst && *n <= kLast)
            table_[index(static_cast<int>(*n))] = 1;
    }
}

std::optional<std::string> AutoCartNumberTable::take(const std::vector<std::uint8_t>& used) {
    for (int number = kFirst; number <= kLast; ++number) {
        const std::size_t i = index(number);
        if (used[i] || handedOut_[i])
            continue;
        handedOut_[i] = 1;
        table_[i] = 1;
        return std::to_string(number);
    }
    return std::nullopt;
}

std::optional<std::string> AutoCartNumberTable::Get90000CartNo(const Directory& directory,
                                                               bool directoryLoadRunning) {
    if (directoryLoadRunning)
        return take(table_);
    std::vector<std::uint8_t> used(table_.size(), 0);
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const auto n = parseInteger(directory[i].Cart.str());
        if (n && *n >= kFirst && *n <= kLast)
            used[index(static_cast<int>(*n))] = 1;
    }
    return take(used);
}

void UsedCartNumbers::SetUpCartnosForAutoassign(const std::vector<std::string>& fileNames) {
    list_.clear();
    for (const std::string& name : fileNames) {
        std::string cart = getcartno(name);
        if (!cart.empty())
            list_.push_back(std::move(cart));
    }
    std::sort(list_.begin(), list_.end());
}

std::string UsedCartNumbers::autoassigncartno(CartNumberBoxes& boxes) {
    int width = 5;
    if (const auto w = parseInteger(boxes.width))
        width = static_cast<int>(std::clamp<std::int64_t>(*w, 3, kMaxWidth));
    boxes.width = std::to_string(width);

    // The start is a whole number that the numbers begin with: 5 with width 5 gives 50000 to
    // 59999, 5000 gives 50000000 to 50009999. Anything else (also a negative number, whose "-"
    // would make the cart a rotation member) counts as no number and shows as 1.
    std::int64_t start = 1;
    if (const auto s = parseInteger(boxes.start); s && *s >= 0)
        start = *s;
    boxes.start = std::to_string(start);

    std::int64_t span = 1;
    for (int i = 1; i < width; ++i)
        span *= 10;
    // A cart number has at most 8 figures: a range beyond them has no number to give.
    constexpr std::int64_t kLargestCart = 99999999;
    if (start > kLargestCart / span) {
        list_.emplace_back();
        return {};
    }
    std::unordered_set<std::int64_t> used;
    for (const std::string& row : list_)
        if (const auto n = parseInteger(row))
            used.insert(*n);

    std::string result;
    const std::int64_t last = std::min(start * span + span - 1, kLargestCart);
    for (std::int64_t n = start * span; n <= last; ++n) {
        if (used.count(n))
            continue;
        result = std::to_string(n);
        if (result.size() < static_cast<std::size_t>(width))
            result.insert(0, static_cast<std::size_t>(width) - result.size(), '0');
        break;
    }
    list_.push_back(result);
    return result;
}

} // namespace kestrane::library
