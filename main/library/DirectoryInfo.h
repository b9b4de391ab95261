#pragma once

#include "common/DirectoryInfo.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace kestrane::library {

using common::DirectoryInfo;

// What a Dir# refers to. 0 nothing; 1..N row 1 (library cart); N+1..2N the note text
// Dir# - N; above 2N row 4 entry Dir# - 2N (N = LibrarySize).
enum class DirKind { None, Library, Note, Row4 };

struct DirRef {
    DirKind kind = DirKind::None;
    int index = 0; // row-1 entry, note number or row-4 entry
};

inline DirRef decodeDirNumber(int dirNumber, int librarySize) {
    if (dirNumber <= 0)
        return {};
    if (dirNumber <= librarySize)
        return {DirKind::Library, dirNumber};
    if (dirNumber <= 2 * librarySize)
        return {DirKind::Note, dirNumber - librarySize};
    return {DirKind::Row4, dirNumber - 2 * librarySize};
}
inline int noteDirNumber(int note, int librarySize) {
    return librarySize + note;
}
inline int row4DirNumber(int entry, int librarySize) {
    return 2 * librarySize + entry;
}
// The largest library size N whose Dir#s all fit their 32-bit rows: row-4 entries are numbered
// above 2N, up to 3N.
inline constexpr int kLargestDirNumberedSize = (std::numeric_limits<std::int32_t>::max() - 1) / 3;

// The catalogue of the library: five rows (0..4) of LibrarySize + 1 entries; entry 0 of each
// row is never used. Row 1 the library carts then "END GAME" and "BREAK"; row 2 changes being
// applied; row 4 play-list events that are no library cart. Row 1 is sized once for the run;
// the other rows hold only what was written into them: a row grows to the highest entry
// written (entries already handed out stay where they are), and reading an entry it has not
// reached gives a blank one.
class Directory {
public:
    static constexpr int kRows = 5;
    explicit Directory(int librarySize)
        : librarySize_(librarySize), library_(static_cast<std::size_t>(librarySize) + 1) {}

    int LibrarySize() const { return librarySize_; }

    DirectoryInfo& at(int row, int index) {
        assert(row >= 0 && row < kRows && index >= 0 && index <= librarySize_);
        const auto i = static_cast<std::size_t>(index);
        if (row == 1)
            return library_[i];
        auto& other = rows_[static_cast<std::size_t>(row)];
        if (i >= other.size())
            other.resize(i + 1);
        return other[i];
    }
    const DirectoryInfo& at(int row, int index) const {
        assert(row >= 0 && row < kRows && index >= 0 && index <= librarySize_);
        const auto i = static_cast<std::size_t>(index);
        if (row == 1)
            return library_[i];
        const auto& other = rows_[static_cast<std::size_t>(row)];
        return i < other.size() ? other[i] : blank();
    }
    // Row 1, the library.
    DirectoryInfo& operator[](int index) { return at(1, index); }
    const DirectoryInfo& operator[](int index) const { return at(1, index); }
    bool validIndex(int index) const { return index >= 1 && index <= librarySize_; }

    // Used entries of row 1, the two pseudo carts included.
    int DirectoryCount = 0;

    void clearAll() {
        for (auto& e : library_)
            e.clear();
        for (auto& row : rows_)
            row.clear();
        DirectoryCount = 0;
    }

    // Memory the rows take: their entries and the texts those hold beyond the entries
    // themselves.
    std::size_t bytesUsed() const;

private:
    static const DirectoryInfo& blank() {
        static const DirectoryInfo none;
        return none;
    }

    int librarySize_;
    std::vector<DirectoryInfo> library_;
    // Rows 0, 2, 3 and 4 (element 1 unused); a deque keeps the entries handed out in place as
    // the row grows.
    std::array<std::deque<DirectoryInfo>, kRows> rows_;
};

} // namespace kestrane::library
