#pragma once

#include "common/VelmoraAudioRecord.h"
#include "main/library/DirectoryInfo.h"

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrane::shell {

// A library-sized table that holds only the entries written into it. It reads as size()
// entries; an entry never written reads as a blank T. Writing an entry grows the table up to
// it (entries handed out earlier stay where they are), so a large library whose tables are
// barely used costs next to nothing.
template <class T> class GrowingTable {
public:
    // size() entries, all blank.
    void reset(std::size_t size) {
        size_ = size;
        held_.clear();
    }
    std::size_t size() const { return size_; }

    const T& operator[](std::size_t i) const {
        if (i < held_.size())
            return held_[i];
        if (i >= size_)
            throw std::out_of_range("table entry " + std::to_string(i) + " of " +
                                    std::to_string(size_));
        return blank();
    }
    // The entry to write; the table grows to it.
    T& at(std::size_t i) {
        if (i >= size_)
            throw std::out_of_range("table entry " + std::to_string(i) + " of " +
                                    std::to_string(size_));
        if (i >= held_.size())
            held_.resize(i + 1);
        return held_[i];
    }

    // Entries the table holds in memory: 0..held() - 1.
    std::size_t held() const { return held_.size(); }

private:
    static const T& blank() {
        static const T none{};
        return none;
    }

    std::size_t size_ = 0;
    std::deque<T> held_;
};

// The main program's library-sized tables: every array whose length follows the library size
// N, sized once for the run by CreateArraysForFormCreate and never re-sized. The tables of
// picks, rotations and cart records are GrowingTables: they read as their full length but hold
// only the entries written.
struct StationState {
    // An entry of the search-view lists that refers to no cart.
    static constexpr std::int32_t kUnusedListEntry = 6060;
    static constexpr int kAutoCartNumberTableLength = 10001;
    static constexpr int kRotationMembers = 100;  // rotationTable entries 1..100 of a rotation
    static constexpr int kRotationTextFields = 3; // rotationText entries 1..3 of a rotation

    // N; every library-sized array has N + 1 elements, index 0 of none of them is used.
    int LibrarySize = 0;
    // 2 × N: a play-list Dir# above it addresses row 4 of the Directory.
    int absentBlockOffset = 0;

    // Free automatic cart numbers 90000..99999 (filled by the automatic numbering).
    std::vector<std::int32_t> AutoCartNumberTable;
    library::Directory Directory{0};
    // A blank entry, copied wherever an entry is to be emptied.
    library::DirectoryInfo dirRecordTemplate;

    // The cart data records of the music category picks, 0..N.
    GrowingTable<common::VelmoraAudioRecord> audioRecordArray;
    std::array<GrowingTable<std::int32_t>, 3> randomSongTable; // rows 0..2, entries 0..N
    GrowingTable<std::int32_t> musicCatIndex;                  // 0..N
    std::array<GrowingTable<std::int32_t>, 3> jingleTable;     // rows 0..2, entries 0..N
    std::vector<std::string> noteTextArray;                    // 0..N: play-list notes

    // Rotations, entries 0..N+1: up to three texts and up to 100 member Dir#s each.
    GrowingTable<std::array<std::string, kRotationTextFields + 1>> rotationText;
    GrowingTable<std::array<std::int32_t, kRotationMembers + 1>> rotationTable;

    // Search views, 0..N each.
    std::vector<std::string> titleDirectory;
    std::vector<std::string> textdirectory;
    std::vector<std::int32_t> titleListUpper;
    std::vector<std::int32_t> titleListLower;
    std::vector<std::int32_t> textListUpper;
    std::vector<std::int32_t> textListLower;
    std::vector<std::int32_t> runTimeList; // kUnusedListEntry marks an unused entry
    std::vector<std::int32_t> titleList;   // kUnusedListEntry marks an unused entry
    std::vector<std::int32_t> textList;    // also pages the cart wall

    // Sizes every library-sized array for `defaultLibrarySize` entries and clears them: every
    // Directory entry and the template blank, notes and rotation texts empty, the three
    // search-view lists marked unused. Called once, while the main window is created. A size
    // below 1 or above library::kLargestDirNumberedSize throws std::length_error, one the PC
    // cannot hold std::bad_alloc.
    void CreateArraysForFormCreate(int defaultLibrarySize);
};

} // namespace kestrane::shell
