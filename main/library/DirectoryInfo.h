#pragma once

#include "common/DirectoryInfo.h"

#include <cassert>
#include <cstdint>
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
// applied; row 4 play-list events that are no library cart. Sized once for the run.
class Directory {
public:
    static constexpr int kRows = 5;
    explicit Directory(int librarySize)
        : librarySize_(librarySize),
          rows_(kRows, std::vector<DirectoryInfo>(static_cast<std::size_t>(librarySize) + 1)) {}

    int LibrarySize() const { return librarySize_; }

    DirectoryInfo& at(int row, int index) {
        assert(row >= 0 && row < kRows && index >= 0 && index <= librarySize_);
        return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
    }
    const DirectoryInfo& at(int row, int index) const {
        assert(row >= 0 && row < kRows && index >= 0 && index <= librarySize_);
        return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
    }
    // Row 1, the library.
    DirectoryInfo& operator[](int index) { return at(1, index); }
    const DirectoryInfo& operator[](int index) const { return at(1, index); }
    bool validIndex(int index) const { return index >= 1 && index <= librarySize_; }

    // Used entries of row 1, the two pseudo carts included.
    int DirectoryCount = 0;

    void clearAll() {
        for (auto& row : rows_)
            for (auto& e : row)
                e.clear();
        DirectoryCount = 0;
    }

private:
    int librarySize_;
    std::vector<std::vector<DirectoryInfo>> rows_;
};

} // namespace kestrane::library
