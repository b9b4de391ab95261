/*
 * Sizes and blanks the station's library-sized tables from one number N, which is checked before
 * any member changes. The vectors take their full memory here, while the growing tables only note
 * their length and drop what they held.
 */
#include "main/shell/StationState.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kestrane::shell {

void StationState::CreateArraysForFormCreate(int defaultLibrarySize) {
    // Beyond this the Dir# coding (2N and above for row 4) would overflow its 32 bits.
    if (defaultLibrarySize < 1 || defaultLibrarySize > library::kLargestDirNumberedSize)
        throw std::length_error("library size " + std::to_string(defaultLibrarySize) +
                                " is outside 1.." +
                                std::to_string(library::kLargestDirNumberedSize));
    LibrarySize = defaultLibrarySize;
    absentBlockOffset = 2 * LibrarySize;
    // Carts count from 1, so N of them need N + 1 slots, and the rotation tables take one more:
    // for N = 2000, n1 is 2001 and n2 is 2002.
    const auto n1 = static_cast<std::size_t>(LibrarySize) + 1;
    const auto n2 = static_cast<std::size_t>(LibrarySize) + 2;

    AutoCartNumberTable.assign(kAutoCartNumberTableLength, 0);
    Directory = library::Directory(LibrarySize);
    dirRecordTemplate.clear();

    audioRecordArray.reset(n1);
    for (auto& row : randomSongTable)
        row.reset(n1);
    musicCatIndex.reset(n1);
    for (auto& row : jingleTable)
        row.reset(n1);
    noteTextArray.assign(n1, std::string());

    rotationText.reset(n2);
    rotationTable.reset(n2);

    titleDirectory.assign(n1, std::string());
    textdirectory.assign(n1, std::string());
    titleListUpper.assign(n1, 0);
    titleListLower.assign(n1, 0);
    textListUpper.assign(n1, 0);
    textListLower.assign(n1, 0);
    runTimeList.assign(n1, 0);
    titleList.assign(n1, 0);
    textList.assign(n1, 0);
    // Slot 0 keeps the 0 from assign; entries 1..N need the marker because a 0 there would not
    // read as unused.
    for (auto* list : {&runTimeList, &titleList, &textList})
        std::fill(list->begin() + 1, list->end(), kUnusedListEntry);
}

} // namespace kestrane::shell
