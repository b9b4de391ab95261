#pragma once

#include "main/library/DirectoryInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Automatic cart numbers. Files that reach the library without a usable cart number get the
// lowest free number from 90000 to 99999; the library manager numbers files the operator
// renames in a range of the operator's choosing.
namespace kestrane::library {

// The cart number of a library file name for the "Used Cart Nos" list: the part before the
// first "+" (for a name without "+", the name without its extension, which is the number
// the directory gives such a file); empty when that part is longer than 8 characters.
std::string getcartno(std::string_view fileName);

// Which of the numbers 90000..99999 are taken. A number handed out is remembered until the
// next full load rebuilds the table, so two new files never get the same number, not even
// when the directory has not yet learnt of the first one.
class AutoCartNumberTable {
public:
    static constexpr int kFirst = 90000;
    static constexpr int kLast = 99999;

    AutoCartNumberTable();

    // At the start of every full load: marks the numbers the names of the library folder
    // carry and forgets the numbers handed out before.
    void rebuild(const std::vector<std::string>& fileNames);

    // The lowest free number as text. During a full load the table built from the file
    // names decides; otherwise the carts of the directory's row 1. Either way, numbers
    // handed out since the last rebuild count as taken. nullopt when all 10000 are taken:
    // the caller then leaves the file out and logs it.
    std::optional<std::string> Get90000CartNo(const Directory& directory,
                                              bool directoryLoadRunning);

private:
    static std::size_t index(int number) { return static_cast<std::size_t>(number - 89999); }
    std::optional<std::string> take(const std::vector<std::uint8_t>& used);

    std::vector<std::uint8_t> table_;     // index number - 89999; 1 used
    std::vector<std::uint8_t> handedOut_; // same indexing
};

// The numbering boxes of the library manager ("Start:" the number the cart numbers begin
// with, "Width:" the figures that follow it, plus one). The numbering normalises them and the
// window shows what it used.
struct CartNumberBoxes {
    std::string start = "1";
    std::string width = "5";
};

// The "Used Cart Nos" list of the library manager: the cart numbers of the library folder's
// files plus every number assigned since it was last built.
class UsedCartNumbers {
public:
    // SetUpCartnosForAutoassign: rebuilt from the names of the library folder, sorted.
    void SetUpCartnosForAutoassign(const std::vector<std::string>& fileNames);

    // autoassigncartno: the first number from Start x 10^(Width-1) to that plus
    // 10^(Width-1) - 1 that no row of the list holds (compared as integers), padded with "0"
    // to the width, and appended to the list. A width below 3 becomes 3 (above 8, 8), a width
    // or start that is no number 5 and 1, and the boxes show the values used. Empty (and an
    // empty row appended) when every number of the range is taken or longer than 8 figures.
    std::string autoassigncartno(CartNumberBoxes& boxes);

    void add(std::string cartNumber) { list_.push_back(std::move(cartNumber)); }
    const std::vector<std::string>& list() const { return list_; }

    // Widths above 8 would make numbers longer than a cart number can be.
    static constexpr int kMaxWidth = 8;

private:
    std::vector<std::string> list_;
};

} // namespace kestrane::library
