#pragma once

#include "main/library/DirectoryInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The library picker (`Taudiolistform`): the main window's audio-event list, in which the event
// manager and the play-log display pick a cart.
namespace kestrane::librarymanager {

// The audio-event list's sort keys ("Cartno", "Title", "Text", "Runtime").
enum class PickerSort { Cartno, Title, Text, Runtime };
std::string sortKeyName(PickerSort sort);

// loadaudiolibrary: one line per library cart, four columns each after two blanks (cart 8,
// title 26, the first 20 characters of the text and "..." in 23, run time 7), the sort's column
// first; the lines sorted as text.
std::vector<std::string> audioEventLines(const library::Directory& directory, PickerSort sort);

// Where the cart and the title start in a line (from 1).
struct PickerColumns {
    std::size_t cart;
    std::size_t title;
};
PickerColumns pickerColumns(PickerSort sort);

// The picker's search box: the first line whose characters from position 3, as many as the
// search text has, upper-cased, equal the search text upper-cased and trimmed.
std::optional<std::size_t> pickerSearch(const std::vector<std::string>& lines,
                                        std::string_view typed);

// The library entry (1..LibrarySize) of a picker line: the first whose trimmed cart number and
// title equal those the line holds at the sort's columns.
std::optional<int> pickerEntry(const library::Directory& directory, std::string_view line,
                               PickerSort sort);

} // namespace kestrane::librarymanager
