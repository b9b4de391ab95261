#pragma once

#include "main/library/DirectoryInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Library Manager's lists as data: the library list of one cart type with its sorting and
// search, the folder's file list and its unnamed files, and the type and artist reports.
namespace kestrane::librarymanager {

// The header of the library list: " CART#", "TITLE", "TEXT" and "TYPE" in columns of 10, 28,
// 35 and 4 characters.
std::string libraryListHeader();

// LoadFilenametype: one line per library cart of `type` (every type when empty), neither
// "BREAK" nor "END GAME". The walk ends after 100 entries without a cart number.
std::vector<std::string> LoadFilenametype(const library::Directory& directory,
                                          std::string_view type);

// The type letter of a type button's caption: the letter between its parentheses ("Spots (S)"
// gives "S"); empty for "All".
std::string typeOfButton(std::string_view caption);

// The start positions (from 1) of the library list's sort columns.
enum class SortColumn { Cart = 1, Title = 11, Artist = 39, Type = 74 };

// The library list with its sort state.
class LibraryList {
public:
    // Fills the list; "Cart" becomes the sort column, without sorting.
    void fill(std::vector<std::string> lines);
    // The sort buttons: every line keyed by its 8 characters at the column followed by its
    // line number, keys compared as text without regard to case; blank lines go. Sorting
    // again by the column sorted last does nothing. True when the lines were sorted.
    bool sortBy(SortColumn column);
    // The search box: the first line whose text at the sort column, as long as the search text
    // (upper-cased and trimmed), is not less than it.
    std::optional<std::size_t> search(std::string_view typed) const;
    // Removes the first line whose first 8 characters, trimmed, are `cart`.
    bool removeCart(std::string_view cart);
    // Replaces line `row` (or inserts when `row` is past the end).
    void setLine(std::size_t row, std::string line);

    const std::vector<std::string>& lines() const { return lines_; }
    SortColumn column() const { return column_; }
    std::optional<SortColumn> lastSorted() const { return lastSorted_; }

private:
    std::vector<std::string> lines_;
    SortColumn column_ = SortColumn::Cart;
    std::optional<SortColumn> lastSorted_;
};

// The all-files list's search: the first name whose beginning, as long as the typed text, is
// not less than it (case kept, nothing trimmed).
std::optional<std::size_t> searchFileNames(const std::vector<std::string>& names,
                                           std::string_view typed);

// The unnamed files: names whose cart number is an automatic one (five figures starting with
// "9").
std::vector<std::string> unnamedFiles(const std::vector<std::string>& names);

// "View Types": the type report's lines.
std::vector<std::string> typeReport(const library::Directory& directory, std::size_t fileCount,
                                    std::size_t unnamedCount);
// "View Artists": one line per artist of the music carts with the number of their songs.
std::vector<std::string> artistReport(const library::Directory& directory);
// The songs of the artist of a line of the artist report (its first 25 characters, trimmed).
std::vector<std::string> LoadArtistSongs(const library::Directory& directory,
                                         std::string_view reportLine);

// The message of "Last Played" (empty `artist`) and of "Artist": `date` and `time` as the
// music log gives them, `songsAgo` the plays since.
std::string lastPlayedMessage(const std::string& cart, const std::string& artist,
                              const std::string& date, const std::string& time, long long songsAgo);

} // namespace kestrane::librarymanager
