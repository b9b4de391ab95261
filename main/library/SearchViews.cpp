#include "main/library/SearchViews.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <compare>
#include <numeric>

namespace kestrane::library {

std::string searchUpper(std::string_view text) {
    std::string out;
    searchUpperInto(out, text);
    return out;
}

void searchUpperInto(std::string& out, std::string_view text) {
    out.assign(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE (but U+00F7, the division sign) to U+00C0..U+00DE.
            const auto d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7)
                out[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
}

std::int32_t runtimeKey(const DirectoryInfo& entry) {
    return common::RunTimeToTenths("00:" + entry.Runtime.str());
}

SearchViews::SearchViews(Directory& directory, SearchViewArrays arrays, CartChecker& checker,
                         const LibrarySettings& settings)
    : directory_(directory), a_(arrays), checker_(checker), settings_(settings) {}

// --- building and patching -----------------------------------------------------------------

template <class Key>
bool SearchViews::insertInto(std::vector<std::int32_t>& view, int k, const Key& key) {
    const int count = directory_.DirectoryCount;
    const int size = directory_.LibrarySize();
    if (k < 1 || k > size || count < 0 || static_cast<std::size_t>(count) + 1 >= view.size())
        return false;
    const auto keyK = key(k);
    int i = 1;
    // An element that names no entry (a view never built) counts as greatest: the walk stops
    // there and nothing outside the arrays is read.
    while (i <= count) {
        const int e = view[static_cast<std::size_t>(i)];
        if (e < 1 || e > size || !(key(e) < keyK))
            break;
        ++i;
    }
    std::copy_backward(view.begin() + i, view.begin() + count + 1, view.begin() + count + 2);
    view[static_cast<std::size_t>(i)] = k;
    return true;
}

void SearchViews::placeOrder(std::vector<std::int32_t>& view,
                             const std::vector<std::int32_t>& order,
                             const std::function<void()>& progress, int progressEvery) {
    const auto count = order.size();
    if (count == 0 || view.size() < count + 1)
        return;
    std::copy(order.begin(), order.end(), view.begin() + 1);
    // The entry with the greatest key (the first in Dir# order among equals) fills the rest.
    std::fill(view.begin() + static_cast<std::ptrdiff_t>(count) + 1, view.end(), order.back());
    if (progress && progressEvery > 0)
        for (std::size_t n = static_cast<std::size_t>(progressEvery); n <= count;
             n += static_cast<std::size_t>(progressEvery))
            progress();
}

namespace {

// The keys of one view side by side in one block, so the sort reads them from a few hundred
// kilobytes instead of from every directory entry.
struct KeyArena {
    std::string bytes;
    std::vector<std::string_view> keys; // index Dir#

    template <class F> KeyArena(int count, const F& text) {
        std::vector<std::size_t> offsets(static_cast<std::size_t>(count) + 2, 0);
        for (int k = 1; k <= count; ++k) {
            offsets[static_cast<std::size_t>(k)] = bytes.size();
            bytes += text(k);
        }
        offsets[static_cast<std::size_t>(count) + 1] = bytes.size();
        keys.resize(static_cast<std::size_t>(count) + 1);
        for (int k = 1; k <= count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            keys[at] = std::string_view(bytes).substr(offsets[at], offsets[at + 1] - offsets[at]);
        }
    }
    std::string_view operator()(int k) const { return keys[static_cast<std::size_t>(k)]; }
};

// The first eight bytes of a key as one number that orders as the bytes do (a shorter key
// padded with zero bytes, which no title or text holds), so most comparisons of a sort need
// no look at the text itself.
std::uint64_t keyPrefix(std::string_view key) {
    std::uint64_t p = 0;
    for (std::size_t i = 0; i < 8; ++i)
        p = (p << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return p;
}

// The order of Dir# 1..count by text key, equal keys in descending Dir# order. The items are
// first put in order of their eight-byte prefixes by a byte-wise radix sort (a few passes over
// a small array); only items that share a prefix are then compared by their whole keys.
std::vector<std::int32_t> sortedByText(const KeyArena& arena, int count) {
    struct Item {
        std::uint64_t prefix;
        std::int32_t dir;
    };
    const auto n = static_cast<std::size_t>(count);
    std::vector<Item> items;
    items.reserve(n);
    for (int k = 1; k <= count; ++k)
        items.push_back({keyPrefix(arena(k)), k});
    std::vector<Item> scratch(n);
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const Item& item : items)
            ++start[((item.prefix >> shift) & 0xFF) + 1];
        if (std::find(start.begin() + 1, start.end(), n) != start.end())
            continue; // every item has the same byte here
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const Item& item : items)
            scratch[start[(item.prefix >> shift) & 0xFF]++] = item;
        items.swap(scratch);
    }
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && items[j].prefix == items[i].prefix)
            ++j;
        if (j - i > 1)
            std::sort(items.begin() + static_cast<std::ptrdiff_t>(i),
                      items.begin() + static_cast<std::ptrdiff_t>(j),
                      [&arena](const Item& x, const Item& y) {
                          const int c = arena(x.dir).compare(arena(y.dir));
                          return c != 0 ? c < 0 : x.dir > y.dir;
                      });
        i = j;
    }
    std::vector<std::int32_t> order;
    order.reserve(n);
    for (const Item& item : items)
        order.push_back(item.dir);
    return order;
}

} // namespace

void SearchViews::buildAll(const std::function<void()>& progress, int progressEvery) {
    const int count = std::min(directory_.DirectoryCount, directory_.LibrarySize());

    // Runtimes are converted once, not at every comparison.
    std::vector<std::int32_t> runtimes(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k)
        runtimes[static_cast<std::size_t>(k)] = runtimeKey(directory_[k]);
    // The order inserting Dir# 1..count one by one gives: ascending key, and among equal keys
    // the later insert first. A sort reaches it without the quadratic walk.
    std::vector<std::int32_t> byRuntime(static_cast<std::size_t>(count));
    std::iota(byRuntime.begin(), byRuntime.end(), 1);
    std::sort(byRuntime.begin(), byRuntime.end(), [&runtimes](std::int32_t x, std::int32_t y) {
        const auto rx = runtimes[static_cast<std::size_t>(x)];
        const auto ry = runtimes[static_cast<std::size_t>(y)];
        return rx != ry ? rx < ry : x > y;
    });
    placeOrder(a_.runTimeList, byRuntime, progress, progressEvery);

    const KeyArena titles(
        count, [this](int k) -> const std::string& { return directory_[k].Title.str(); });
    placeOrder(a_.titleListLower, sortedByText(titles, count), progress, progressEvery);
    for (int k = 1; k <= count && static_cast<std::size_t>(k) < a_.titleDirectory.size(); ++k)
        searchUpperInto(a_.titleDirectory[static_cast<std::size_t>(k)], titles(k));
    const KeyArena titlesUpper(count, [this](int k) -> std::string_view {
        const auto at = static_cast<std::size_t>(k);
        return at < a_.titleDirectory.size() ? a_.titleDirectory[at] : std::string_view();
    });
    placeOrder(a_.titleListUpper, sortedByText(titlesUpper, count), progress, progressEvery);

    const KeyArena texts(count,
                         [this](int k) -> const std::string& { return directory_[k].Text.str(); });
    placeOrder(a_.textListLower, sortedByText(texts, count), progress, progressEvery);
    for (int k = 1; k <= count && static_cast<std::size_t>(k) < a_.textdirectory.size(); ++k)
        searchUpperInto(a_.textdirectory[static_cast<std::size_t>(k)], texts(k));
    const KeyArena textsUpper(count, [this](int k) -> std::string_view {
        const auto at = static_cast<std::size_t>(k);
        return at < a_.textdirectory.size() ? a_.textdirectory[at] : std::string_view();
    });
    placeOrder(a_.textListUpper, sortedByText(textsUpper, count), progress, progressEvery);
    search_Load();
}

bool SearchViews::runTimeList_Update(int k) {
    return insertInto(a_.runTimeList, k, [this](int d) { return runtimeKey(directory_[d]); });
}
bool SearchViews::titleListLower_Update(int k) {
    return insertInto(a_.titleListLower, k,
                      [this](int d) -> const std::string& { return directory_[d].Title.str(); });
}
bool SearchViews::titleListUpper_Update(int k) {
    if (static_cast<std::size_t>(k) >= a_.titleDirectory.size())
        return false;
    return insertInto(a_.titleListUpper, k, [this](int d) -> const std::string& {
        return a_.titleDirectory[static_cast<std::size_t>(d)];
    });
}
bool SearchViews::textListLower_Update(int k) {
    return insertInto(a_.textListLower, k,
                      [this](int d) -> const std::string& { return directory_[d].Text.str(); });
}
bool SearchViews::textListUpper_Update(int k) {
    if (static_cast<std::size_t>(k) >= a_.textdirectory.size())
        return false;
    return insertInto(a_.textListUpper, k, [this](int d) -> const std::string& {
        return a_.textdirectory[static_cast<std::size_t>(d)];
    });
}

void SearchViews::search_Delete(int k) {
    const int count = directory_.DirectoryCount;
    for (auto* view : {&a_.runTimeList, &a_.titleListLower, &a_.titleListUpper, &a_.textListLower,
                       &a_.textListUpper}) {
        const int last = std::min<int>(count, static_cast<int>(view->size()) - 1);
        for (int i = 1; i <= last; ++i) {
            if ((*view)[static_cast<std::size_t>(i)] == k) {
                std::copy(view->begin() + i + 1, view->begin() + last + 1, view->begin() + i);
                break;
            }
        }
    }
}

void SearchViews::search_Load() {
    const std::size_t n = static_cast<std::size_t>(directory_.LibrarySize()) + 1;
    auto copyView = [n](const std::vector<std::int32_t>& from, std::vector<std::int32_t>& to) {
        const std::size_t m = std::min({n, from.size(), to.size()});
        if (m > 1)
            std::copy(from.begin() + 1, from.begin() + static_cast<std::ptrdiff_t>(m),
                      to.begin() + 1);
    };
    copyView(a_.titleListUpper, a_.titleList);
    copyView(a_.textListUpper, a_.textList);
    keyboardUpperCase_ = settings_.upperCaseSearch;
    if (keyboardUpperCase_)
        keyboardText_ = searchUpper(keyboardText_);
}

// --- the search screen ---------------------------------------------------------------------

const std::vector<std::int32_t>* SearchViews::activeView() const {
    if (searchMode == "Title")
        return &a_.titleList;
    if (searchMode == "Text")
        return &a_.textList;
    if (searchMode == "Cart")
        return nullptr; // row 1 in Dir# order
    return &a_.runTimeList;
}

int SearchViews::dirAt(const std::vector<std::int32_t>* view, int position) const {
    if (!view)
        return position;
    if (position < 1 || static_cast<std::size_t>(position) >= view->size())
        return 0;
    return (*view)[static_cast<std::size_t>(position)];
}

void SearchViews::drawFrom(int start) {
    const int count = directory_.DirectoryCount;
    const int shown = std::min(kLines, count);
    const auto* view = activeView();
    const bool dates = settings_.startKillDate;
    for (int line = 1; line <= shown; ++line) {
        const int p = start + line - 1;
        view_->showSearchLineDateMark(line, "");
        if (p > count) {
            view_->blankSearchLine(line);
            continue;
        }
        const int d = dirAt(view, p);
        view_->showSearchLine(d, line);
        if (dates)
            checker_.CheckStartKillDate(d, line);
    }
}

void SearchViews::setKeyboardText(std::string_view text) {
    std::string value = keyboardUpperCase_ ? searchUpper(text) : std::string(text);
    if (value == keyboardText_)
        return;
    keyboardText_ = std::move(value);
    searchForKeyboardText();
}

void SearchViews::searchForKeyboardText() { // txtKeyboardChange
    if (view_->cartMachineLinesPlaying() != 0)
        return;
    if (searchMode == "Time")
        return;
    // The walk compares in upper case whatever the box shows, against views sorted in upper
    // case, so a lower-case letter typed with "Uppercase Search" off finds the same carts.
    const std::string key = searchUpper(platform::trim(keyboardText_));
    const std::size_t length = platform::utf8Length(key);
    const int count = directory_.DirectoryCount;
    const int size = directory_.LibrarySize();

    auto fieldAt = [&](int i) -> std::string {
        if (searchMode == "Cart")
            return directory_[i].Cart.str();
        const int d = dirAt(activeView(), i);
        if (d < 1 || d > size)
            return {};
        return searchMode == "Title" ? directory_[d].Title.str() : directory_[d].Text.str();
    };
    int i = 1;
    while (i < count && i <= size &&
           key > platform::cutChars(searchUpper(platform::trim(fieldAt(i))), length))
        ++i;
    searchStart = i;
    drawFrom(i);
}

void SearchViews::search_Update() {
    if (searchStart > directory_.DirectoryCount) {
        search_Reset();
        return;
    }
    drawFrom(searchStart);
}

void SearchViews::search_Reset() {
    runTimeFigures = {"0", "0", "0", "0"};
    selectedRunTimeFigure = 1;
    mskTime = "00:00";
    for (int n = 0; n < 4; ++n)
        view_->pressKeyboardKey("0");
    // A start left beyond the directory (after deletions) would reset the next redraw again.
    searchStart = 1;
    setKeyboardText("0");
    setKeyboardText("");
    searchCaption.clear();
}

int SearchViews::runTimeSearchPosition(std::int32_t tenths) const {
    const int count = directory_.DirectoryCount;
    const int size = directory_.LibrarySize();
    int i = 1;
    while (i < count && static_cast<std::size_t>(i) < a_.runTimeList.size()) {
        const int d = a_.runTimeList[static_cast<std::size_t>(i)];
        if (d < 1 || d > size || runtimeKey(directory_[d]) >= tenths)
            break;
        ++i;
    }
    return i;
}

} // namespace kestrane::library
