/*
 * Builds the library's list lines and text reports from the directory, and sorts, searches and
 * edits the lines once they are shown. LibraryList sees only finished text: it cuts cells out of a
 * line by character position, so the column widths used to build the lines and the SortColumn
 * values must agree. Its search takes the first line not below the typed text, which is meaningful
 * when the lines are in order of the current column. The artist report feeds LoadArtistSongs,
 * which reads the name back out of a report line.
 */
#include "main/librarymanager/LibraryLists.h"

#include "common/CartFileName.h"
#include "platform/Text.h"

#include <algorithm>
#include <map>

namespace kestrane::librarymanager {
namespace {

// Up to `width` characters of `line` from position `from` (1-based).
std::string slice(std::string_view line, std::size_t from, std::size_t width) {
    // substr throws when its start lies beyond the end, and a position of 0 would wrap round to a
    // huge index; a short line simply has an empty cell.
    if (from == 0 || from > line.size())
        return {};
    return std::string(line.substr(from - 1, width));
}

std::string cartOfLine(std::string_view line) {
    return platform::trim(slice(line, 1, 8));
}

} // namespace

std::string libraryListHeader() {
    // The first three widths are those of the rows in LoadFilenametype and must change with them:
    // titles start at position 11, texts at 39 and types at 74.
    return platform::padChars(" CART#", 10) + platform::padChars("TITLE", 28) +
           platform::padChars("TEXT", 35) + platform::padChars("TYPE", 4);
}

std::vector<std::string> LoadFilenametype(const library::Directory& directory,
                                          std::string_view type) {
    std::vector<std::string> lines;
    // Counts blank carts over the whole walk and is not reset by a filled one, so the hundredth
    // blank ends the list wherever it stands.
    int gaps = 0;
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const auto& e = directory[i];
        const std::string cart = platform::toUpperAscii(platform::trim(e.Cart.str()));
        if (cart.empty()) {
            // The library row ends at its first gaps; the walk stops instead of running over
            // the whole table.
            if (++gaps >= 100)
                break;
            continue;
        }
        // An empty `type` lists every type; otherwise the comparison is exact, including case.
        if (!type.empty() && e.Type.str() != type)
            continue;
        if (cart == "BREAK" || cart == "END GAME")
            continue;
        // The console mode's pseudo cart "SONG" (a random song when loaded) has no file: the
        // list counts the library's files.
        if (cart == "SONG" && platform::trim(e.Path.str()).empty())
            continue;
        lines.push_back(platform::padChars(e.Cart.str(), 10) +
                        platform::padChars(e.Title.str(), 28) +
                        platform::padChars(e.Text.str(), 35) + platform::padChars(e.Type.str(), 2));
    }
    return lines;
}

std::string typeOfButton(std::string_view caption) {
    const auto open = caption.find('(');
    // The search starts at the opening bracket, so a ")" earlier in the caption is passed over:
    // "1) Music (M)" gives "M". A caption without brackets gives an empty text.
    const auto close = caption.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return {};
    return std::string(caption.substr(open + 1, close - open - 1));
}

void LibraryList::fill(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    column_ = SortColumn::Cart;
    // Forgetting the last sort makes the next sortBy work on the new lines, even for the column
    // that was sorted before.
    lastSorted_.reset();
}

bool LibraryList::sortBy(SortColumn column) {
    // Set before the early return, because search reads this column even when no sorting is
    // needed.
    column_ = column;
    if (lastSorted_ == column)
        return false;
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(lines_.size());
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        // The key is the cell's first eight characters and then the row number, which makes each
        // key distinct. The number is compared as text, so among equal cells row 10 comes before
        // row 2.
        std::string key =
            platform::padChars(slice(lines_[n], static_cast<std::size_t>(column), 8), 8) +
            std::to_string(n);
        keys.emplace_back(platform::toUpperAscii(key), n);
    }
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(lines_.size());
    for (const auto& [key, n] : keys)
        if (!platform::trim(lines_[n]).empty())
            sorted.push_back(std::move(lines_[n]));
    lines_ = std::move(sorted);
    lastSorted_ = column;
    return true;
}

// Each cell is cut to the length of the typed text, so a beginning is enough: "be" against the
// titles "Abba" and "Beatles" compares "AB" and then "BE", and finds the second. Without a match
// the next higher line is returned, and nullopt when every line is lower. Empty input finds the
// first line.
std::optional<std::size_t> LibraryList::search(std::string_view typed) const {
    const std::string text = platform::toUpperAscii(platform::trim(typed));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string part = platform::toUpperAscii(
            platform::trim(slice(lines_[i], static_cast<std::size_t>(column_), text.size())));
        if (!(part < text))
            return i;
    }
    return std::nullopt;
}

bool LibraryList::removeCart(std::string_view cart) {
    const std::string wanted = platform::trim(cart);
    // The line's cart is read from its first eight characters and compared with case. The first
    // match alone is removed, and the others keep their order, so a sorted list stays sorted.
    const auto it = std::find_if(lines_.begin(), lines_.end(),
                                 [&](const std::string& l) { return cartOfLine(l) == wanted; });
    if (it == lines_.end())
        return false;
    lines_.erase(it);
    return true;
}

void LibraryList::setLine(std::size_t row, std::string line) {
    // A row beyond the end appends the line instead of leaving a gap.
    if (row < lines_.size())
        lines_[row] = std::move(line);
    else
        lines_.push_back(std::move(line));
}

std::optional<std::size_t> searchFileNames(const std::vector<std::string>& names,
                                           std::string_view typed) {
    // The same first-not-lower search as in the list, but on the raw names: nothing is trimmed or
    // folded, so the names must be in plain character order, where "B" comes before "a".
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!(std::string_view(names[i]).substr(0, typed.size()) < typed))
            return i;
    return std::nullopt;
}

std::vector<std::string> unnamedFiles(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& name : names) {
        const std::string cart = common::GetCartNo(name);
        // An un-named file is known by a five-figure cart number beginning with 9: "90012" counts,
        // while "9001", "80012" and "9A012" do not.
        if (cart.size() == 5 && cart[0] == '9' && platform::parseWholeNumber(cart))
            out.push_back(name);
    }
    return out;
}

std::vector<std::string> typeReport(const library::Directory& directory, std::size_t fileCount,
                                    std::size_t unnamedCount) {
    std::vector<std::string> lines;
    lines.push_back(platform::padChars("Total Files in the Library: ", 40) +
                    std::to_string(fileCount));
    lines.emplace_back();
    lines.push_back(platform::padChars("Un-named Files in the Library: ", 40) +
                    std::to_string(unnamedCount));
    // The map keeps the letters in order and holds only those that occur, so a type without files
    // gets no line.
    std::map<char, int> counts;
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const std::string& t = directory[i].Type.str();
        if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z')
            ++counts[t[0]];
    }
    for (const auto& [letter, count] : counts) {
        lines.emplace_back();
        lines.push_back(platform::padChars("Files of Audio type: ", 40) + letter + "= " +
                        std::to_string(count));
    }
    return lines;
}

std::vector<std::string> artistReport(const library::Directory& directory) {
    std::vector<std::string> artists;
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const auto& e = directory[i];
        std::string text = platform::trim(e.Text.str());
        if (text.empty() || e.Type.str() != "M")
            continue;
        const auto open = text.rfind('[');
        const auto close = text.rfind(']');
        // Cuts the last bracketed part, where the song card stands, so that "Band [A]" and "Band
        // [B]" count as one artist. A "]" that comes before the "[" is left alone.
        if (open != std::string::npos && close != std::string::npos && close > open)
            text.erase(open, close - open + 1);
        artists.push_back(std::move(text));
    }
    std::sort(artists.begin(), artists.end());
    std::vector<std::string> lines;
    // Each pass takes one run of equal names, which works because the sort has put them side by
    // side: A, A, B gives 2 songs for A and 1 song for B.
    for (std::size_t i = 0; i < artists.size();) {
        std::size_t j = i;
        while (j < artists.size() && artists[j] == artists[i])
            ++j;
        const std::size_t run = j - i;
        lines.push_back(platform::padChars(artists[i], 30) + " (" + std::to_string(run) +
                        (run == 1 ? " song)" : " songs)"));
        i = j;
    }
    return lines;
}

std::vector<std::string> LoadArtistSongs(const library::Directory& directory,
                                         std::string_view reportLine) {
    // The report pads the name to 30 characters before the count, so the first 25 hold nothing but
    // the name and its padding.
    const std::string artist = platform::trim(platform::cutChars(reportLine, 25));
    std::vector<std::string> songs;
    for (int i = 1; i <= directory.LibrarySize(); ++i) {
        const auto& e = directory[i];
        if (platform::trim(common::GetTextWithoutMusicCategories(e.Text.str())) == artist &&
            !platform::trim(e.Cart.str()).empty())
            songs.push_back(platform::padChars(e.Cart.str(), 10) + e.Title.str());
    }
    // The rows start with the cart, so sorting whole rows orders them by cart as text and then by
    // title.
    std::sort(songs.begin(), songs.end());
    return songs;
}

std::string lastPlayedMessage(const std::string& cart, const std::string& artist,
                              const std::string& date, const std::string& time,
                              long long songsAgo) {
    const std::string br = "\n\r";
    std::string m = "CART #:  " + cart + br;
    if (!artist.empty())
        m += "ARTIST:  " + artist + br;
    m += br + "LAST PLAYED" + br + br;
    m += "   " + date + "     " + br;
    m += "   " + time + "     " + br;
    // Zero is shown as a bare "0", 1 as "1 song ago" and 2 as "2 songs ago".
    if (songsAgo == 0)
        m += "   0" + br;
    else
        m += "   " + std::to_string(songsAgo) + (songsAgo == 1 ? " song ago" : " songs ago") + br;
    return m;
}

} // namespace kestrane::librarymanager
