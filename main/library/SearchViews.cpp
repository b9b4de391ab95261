#include "main/library/SearchViews.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstring>
#include <utility>

namespace kestrane::library {

namespace {

// Upper-cases `text` eight bytes at a time while they are plain ASCII: a byte from 'a' to 'z'
// loses its 0x20 bit, worked out for all eight bytes of a word at once. Returns how many bytes
// it did; the rest starts with a word holding a byte beyond ASCII, or is shorter than a word.
std::size_t upperAsciiPrefix(char* text, std::size_t n) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = kOnes * 0x80;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (word & kHigh)
            break;
        const std::uint64_t fromA = word + kOnes * (0x80 - 'a');
        const std::uint64_t pastZ = word + kOnes * (0x80 - 'z' - 1);
        word ^= (fromA & ~pastZ & kHigh) >> 2;
        std::memcpy(text + i, &word, 8);
    }
    return i;
}

// Upper case as searchUpperInto gives it, in place over `n` bytes (the length never changes).
void upperInPlace(char* text, std::size_t n) {
    for (std::size_t i = upperAsciiPrefix(text, n); i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < n) {
            // U+00E0..U+00FE (but U+00F7, the division sign) to U+00C0..U+00DE.
            const auto d = static_cast<unsigned char>(text[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7)
                text[i + 1] = static_cast<char>(d - 0x20);
            ++i;
            continue;
        }
        // a..z to A..Z without a branch on every letter.
        text[i] = static_cast<char>(c - (static_cast<unsigned>(c - 'a') < 26u ? 0x20 : 0));
    }
}

} // namespace

std::string searchUpper(std::string_view text) {
    std::string out;
    searchUpperInto(out, text);
    return out;
}

void searchUpperInto(std::string& out, std::string_view text) {
    out.assign(text);
    upperInPlace(out.data(), out.size());
}

std::int32_t runtimeKey(const DirectoryInfo& entry) {
    // "00:" + Runtime read as hh:mm:ss.t, without making that text: the figures of
    // "mm:ss.t" at 0, 1, 3, 4 and 6, the separators as they come.
    const std::string_view runtime = entry.Runtime.str();
    if (runtime.size() < 7)
        return -1;
    static constexpr int kPositions[5] = {0, 1, 3, 4, 6};
    static constexpr std::int32_t kWeights[5] = {6000, 600, 100, 10, 1};
    std::int32_t total = 0;
    for (int i = 0; i < 5; ++i) {
        const char c = runtime[static_cast<std::size_t>(kPositions[i])];
        if (c < '0' || c > '9')
            return -1;
        total += kWeights[i] * (c - '0');
    }
    return total;
}

SearchViews::~SearchViews() = default;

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

// The keys of one view side by side in one block, so the sort reads them from a few hundred
// kilobytes instead of from every directory entry. (Not in the unnamed namespace: the views
// keep the last build's keys in one.)
class KeyArena {
public:
    // Room for the keys of Dir# 1..count, added in that order.
    explicit KeyArena(int count) {
        const auto n = static_cast<std::size_t>(count);
        offsets_.reserve(n + 2);
        offsets_.push_back(0); // Dir# 0 has an empty key
        bytes_.reserve(n * 24);
    }
    void add(std::string_view key) {
        offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        bytes_ += key;
    }
    // After the last key.
    void close() { offsets_.push_back(static_cast<std::uint32_t>(bytes_.size())); }
    // The keys of Dir# k and on read as empty.
    void emptyFrom(std::size_t k) {
        if (k < offsets_.size())
            std::fill(offsets_.begin() + static_cast<std::ptrdiff_t>(k) + 1, offsets_.end(),
                      offsets_[k]);
    }
    // Turns every key into search upper case: the whole block at once up to its first byte
    // beyond ASCII, key by key from the key that holds it (upper case of upper case is the
    // same, so bytes done twice stay right).
    void upperCase() {
        const std::size_t ascii = upperAsciiPrefix(bytes_.data(), bytes_.size());
        const auto from = std::upper_bound(offsets_.begin() + 1, offsets_.end() - 1, ascii);
        for (auto k = static_cast<std::size_t>(from - offsets_.begin()) - 1;
             k + 1 < offsets_.size(); ++k)
            upperInPlace(bytes_.data() + offsets_[k], offsets_[k + 1] - offsets_[k]);
    }
    std::string_view operator()(int k) const {
        const auto at = static_cast<std::size_t>(k);
        return std::string_view(bytes_).substr(offsets_[at], offsets_[at + 1] - offsets_[at]);
    }
    bool operator==(const KeyArena&) const = default;

private:
    std::string bytes_;
    std::vector<std::uint32_t> offsets_; // index Dir#; count + 1 ends the last key
};

namespace {

// Eight bytes of a key from `at` on as one number that orders as the bytes do (a key ending
// before padded with zero bytes).
std::uint64_t keyChunk(std::string_view key, std::size_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        unsigned char bytes[8] = {};
        if (at < key.size())
            std::memcpy(bytes, key.data() + at, std::min<std::size_t>(8, key.size() - at));
        std::uint64_t p;
        std::memcpy(&p, bytes, 8);
        return __builtin_bswap64(p);
    } else {
        std::uint64_t p = 0;
        for (std::size_t i = at; i < at + 8; ++i)
            p = (p << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
        return p;
    }
}

struct SortItem {
    std::uint64_t key;
    std::int32_t dir;
    std::int32_t size; // the key's length in bytes
};

// Stable radix sort of `items` by the low `bits` bits of their key, eleven bits a pass (six
// passes for a whole key rather than eight of a byte). The counts of every digit are taken in
// one pass; a digit all items share costs no pass.
void radixSort(std::vector<SortItem>& items, std::vector<SortItem>& scratch, int bits) {
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    constexpr std::uint64_t kMask = kDigits - 1;
    const int passes = (bits + kDigitBits - 1) / kDigitBits;
    const std::size_t n = items.size();
    std::vector<std::array<std::uint32_t, kDigits>> counts(static_cast<std::size_t>(passes));
    for (auto& c : counts)
        c.fill(0);
    for (const SortItem& item : items)
        for (int p = 0; p < passes; ++p)
            ++counts[static_cast<std::size_t>(p)][(item.key >> (kDigitBits * p)) & kMask];
    scratch.resize(n);
    for (int p = 0; p < passes; ++p) {
        auto& start = counts[static_cast<std::size_t>(p)];
        if (std::find(start.begin(), start.end(), n) != start.end())
            continue;
        std::uint32_t sum = 0;
        for (auto& c : start)
            sum += std::exchange(c, sum);
        for (const SortItem& item : items)
            scratch[start[(item.key >> (kDigitBits * p)) & kMask]++] = item;
        items.swap(scratch);
    }
}

// Orders a run of items whose keys are equal up to `depth` bytes and whose `key` holds the
// chunk at `depth`: by chunk, then keys ending in the chunk (a proper beginning of a longer key)
// by length, equal keys in descending Dir#; keys equal over the whole chunk and going on are
// ordered by their next chunk the same way.
void orderRun(SortItem* first, SortItem* last, const KeyArena& arena, std::size_t depth) {
    // A run of one key repeated (an artist's songs) already stands in descending Dir# order.
    const std::string_view firstKey = arena(first->dir);
    if (std::all_of(first + 1, last, [&](const SortItem& x) {
            return x.size == first->size && arena(x.dir) == firstKey;
        }))
        return;
    const auto depthSize = static_cast<std::int32_t>(depth);
    // Bytes from the chunk on: 0..8, or 9 for a key going on past it.
    auto rest = [depthSize](const SortItem& x) { return std::min(x.size - depthSize, 9); };
    auto before = [&rest](const SortItem& x, const SortItem& y) {
        if (x.key != y.key)
            return x.key < y.key;
        const std::int32_t rx = rest(x), ry = rest(y);
        if (rx != ry)
            return rx < ry;
        return x.dir > y.dir;
    };
    // Most runs are a handful of items: an insertion sort orders them without a call.
    if (last - first <= 16) {
        for (SortItem* i = first + 1; i < last; ++i) {
            const SortItem item = *i;
            SortItem* j = i;
            for (; j != first && before(item, *(j - 1)); --j)
                *j = *(j - 1);
            *j = item;
        }
    } else {
        std::sort(first, last, before);
    }
    for (SortItem* i = first; i != last;) {
        SortItem* j = i + 1;
        while (j != last && j->key == i->key && rest(*j) == rest(*i))
            ++j;
        if (rest(*i) == 9 && j - i > 1) {
            for (SortItem* it = i; it != j; ++it)
                it->key = keyChunk(arena(it->dir), depth + 8);
            orderRun(i, j, arena, depth + 8);
        }
        i = j;
    }
}

// The order of Dir# 1..count by text key, equal keys in descending Dir# order (the order
// inserting them one by one in Dir# order leaves). The first eight bytes of every key order
// the items by a radix sort; only items sharing those are ordered further, by whole numbers
// rather than by comparing texts.
std::vector<std::int32_t> sortedByText(const KeyArena& arena, int count,
                                       std::vector<SortItem>& scratch) {
    std::vector<SortItem> items;
    items.reserve(static_cast<std::size_t>(count));
    // Fed in descending Dir# order, the stable radix sort leaves equal keys in that order.
    for (int k = count; k >= 1; --k) {
        const std::string_view key = arena(k);
        items.push_back({keyChunk(key, 0), k, static_cast<std::int32_t>(key.size())});
    }
    radixSort(items, scratch, 64);
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && items[j].key == items[i].key)
            ++j;
        if (j - i > 1)
            orderRun(items.data() + i, items.data() + j, arena, 0);
        i = j;
    }
    std::vector<std::int32_t> order;
    order.reserve(items.size());
    for (const SortItem& item : items)
        order.push_back(item.dir);
    return order;
}

// The order of Dir# 1..count by runtime key, equal keys in descending Dir# order: fed in
// descending Dir# order, the stable radix sort keeps that order among equal keys.
std::vector<std::int32_t> sortedByRuntime(const std::vector<std::int32_t>& runtimes, int count,
                                          std::vector<SortItem>& scratch) {
    std::vector<SortItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int k = count; k >= 1; --k) {
        // Flipping the sign bit orders the signed keys as unsigned numbers.
        const auto key =
            static_cast<std::uint32_t>(runtimes[static_cast<std::size_t>(k)]) ^ 0x80000000u;
        items.push_back({key, k, 0});
    }
    radixSort(items, scratch, 32);
    std::vector<std::int32_t> order;
    order.reserve(items.size());
    for (const SortItem& item : items)
        order.push_back(item.dir);
    return order;
}

// Turns `keys` into their upper case for the Dir#s `into` has room for (the others empty) and
// writes them into it as well; the keys an earlier, larger directory left behind the last are
// emptied, as a first scan has them.
void upperKeys(KeyArena& keys, std::vector<std::string>& into, int count) {
    if (static_cast<std::size_t>(count) >= into.size())
        keys.emptyFrom(into.size());
    keys.upperCase();
    for (int k = 1; k <= count && static_cast<std::size_t>(k) < into.size(); ++k)
        into[static_cast<std::size_t>(k)].assign(keys(k));
    for (auto k = static_cast<std::size_t>(std::max(count, 0)) + 1; k < into.size(); ++k)
        into[k].clear();
}

} // namespace

struct SearchViews::LastBuild {
    bool built = false;
    // The keys as they stood in the directory (before upper case) and the orders they gave.
    KeyArena titles{0}, texts{0};
    std::vector<std::int32_t> runtimes;
    std::vector<std::int32_t> runtimeOrder, titleLower, titleUpper, textLower, textUpper;
};

SearchViews::SearchViews(Directory& directory, SearchViewArrays arrays, CartChecker& checker,
                         const LibrarySettings& settings)
    : last_(std::make_unique<LastBuild>()), directory_(directory), a_(arrays), checker_(checker),
      settings_(settings) {}

void SearchViews::buildAll(const std::function<void()>& progress, int progressEvery) {
    const int count = std::min(directory_.DirectoryCount, directory_.LibrarySize());

    // Every key is worked out once, in one pass over the directory, before the sorts, which
    // then order whole numbers. A view's keys are upper-cased where they stand once its
    // case-sensitive order is taken.
    KeyArena titles(count), texts(count);
    std::vector<std::int32_t> runtimes(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        const DirectoryInfo& entry = directory_[k];
        titles.add(entry.Title.str());
        texts.add(entry.Text.str());
        runtimes[static_cast<std::size_t>(k)] = runtimeKey(entry);
    }
    titles.close();
    texts.close();

    // The same keys in the same Dir#s give the same orders (the upper-case ones follow from
    // the keys too): those are taken as the last build left them, so a rescan of an unchanged
    // library sorts nothing. The views themselves are always written whole, since single
    // changes patch them between scans.
    LastBuild& last = *last_;
    const bool sameRuntimes = last.built && last.runtimes == runtimes;
    const bool sameTitles = last.built && last.titles == titles;
    const bool sameTexts = last.built && last.texts == texts;
    last.built = false;
    std::vector<SortItem> scratch;
    if (!sameRuntimes) {
        last.runtimeOrder = sortedByRuntime(runtimes, count, scratch);
        last.runtimes = std::move(runtimes);
    }
    placeOrder(a_.runTimeList, last.runtimeOrder, progress, progressEvery);
    if (!sameTitles) {
        last.titles = titles;
        last.titleLower = sortedByText(titles, count, scratch);
    }
    placeOrder(a_.titleListLower, last.titleLower, progress, progressEvery);
    upperKeys(titles, a_.titleDirectory, count);
    if (!sameTitles)
        last.titleUpper = sortedByText(titles, count, scratch);
    placeOrder(a_.titleListUpper, last.titleUpper, progress, progressEvery);
    if (!sameTexts) {
        last.texts = texts;
        last.textLower = sortedByText(texts, count, scratch);
    }
    placeOrder(a_.textListLower, last.textLower, progress, progressEvery);
    upperKeys(texts, a_.textdirectory, count);
    if (!sameTexts)
        last.textUpper = sortedByText(texts, count, scratch);
    placeOrder(a_.textListUpper, last.textUpper, progress, progressEvery);
    last.built = true;
    search_Load();
}

bool SearchViews::runTimeList_Update(int k) {
    return insertInto(a_.runTimeList, k, [this](int d) { return runtimeKey(directory_[d]); });
}
bool SearchViews::titleListLower_Update(int k) {
    return insertInto(a_.titleListLower, k, [this](int d) { return directory_[d].Title.str(); });
}
bool SearchViews::titleListUpper_Update(int k) {
    if (static_cast<std::size_t>(k) >= a_.titleDirectory.size())
        return false;
    return insertInto(a_.titleListUpper, k, [this](int d) -> const std::string& {
        return a_.titleDirectory[static_cast<std::size_t>(d)];
    });
}
bool SearchViews::textListLower_Update(int k) {
    return insertInto(a_.textListLower, k, [this](int d) { return directory_[d].Text.str(); });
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
    // A run-time sort has no text to walk: its lines are shown from the start.
    if (searchMode == "Time") {
        searchStart = 1;
        drawFrom(1);
        return;
    }
    // The walk compares in upper case whatever the box shows, against views sorted in upper
    // case, so a lower-case letter typed with "Uppercase Search" off finds the same carts.
    const std::string key = searchUpper(platform::trim(keyboardText_));
    const std::size_t length = platform::utf8Length(key);
    const int count = directory_.DirectoryCount;
    const int size = directory_.LibrarySize();

    auto fieldAt = [&](int i) -> std::string {
        if (searchMode == "Cart")
            return directory_[i].Cart.string();
        const int d = dirAt(activeView(), i);
        if (d < 1 || d > size)
            return {};
        return searchMode == "Title" ? directory_[d].Title.string() : directory_[d].Text.string();
    };
    int i = 1;
    while (i < count && i <= size &&
           key > platform::cutChars(searchUpper(platform::trim(fieldAt(i))), length))
        ++i;
    searchStart = i;
    drawFrom(i);
}

namespace {
// "mm:ss" as a masked box holds it while it is typed ("1_:__", "12:3"): the figures typed,
// every other one 0.
std::int32_t typedRunTimeTenths(std::string_view text) {
    const std::size_t colon = text.find(':');
    const auto figures = [](std::string_view part) {
        int value = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const char c = i < part.size() ? part[i] : '0';
            value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
        }
        return value;
    };
    const int minutes = figures(text.substr(0, colon));
    const int seconds = colon == std::string_view::npos ? 0 : figures(text.substr(colon + 1));
    return (minutes * 60 + seconds) * 10;
}
} // namespace

void SearchViews::mskTimeChange() {
    if (view_->cartMachineLinesPlaying() != 0)
        return;
    searchStart = runTimeSearchPosition(typedRunTimeTenths(mskTime));
    drawFrom(searchStart);
}

void SearchViews::search_Update() {
    if (searchStart > directory_.DirectoryCount) {
        search_Reset();
        return;
    }
    drawFrom(searchStart);
}

void SearchViews::moveSearchUpdate() {
    if (linesInUse())
        return;
    if (searchStart > directory_.DirectoryCount)
        searchStart = 1;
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
