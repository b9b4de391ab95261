#pragma once

#include "main/library/DirectoryInfo.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::automation {

// The file name of a library path (the song card and categories are read from it).
inline std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Category numbers 0..27: "0".."9" are 0..9, then "I" 10 up to "Z" 27 in alphabet order.
// Any other text gives -1.
int CatChartoInt(std::string_view text);
// The character of a category number; "" outside 0..27.
std::string CatInttoChar(int number);
// Only the 25 category codes are categories a song can belong to; "L", "M" and "S" never are.
bool TestforValidCatChar(std::string_view text);
// The numbers of the 25 valid categories, in number order.
const std::vector<int>& validCategoryNumbers();

inline constexpr int kCategorySlots = 50;

// A cart the music picks can choose: type "M", an audio file, and not the pseudo cart "SONG".
bool isMusicCart(const library::DirectoryInfo& entry);

// One record of the music category directory (`musicCatArray`): a music cart's Dir#, its file
// path and its member flag for each category slot (slot n = category number n). A record with
// Dir# 0 is blank.
struct MusicCatRecord {
    int dirNumber = 0;
    std::string path;
    // Membership of each category slot, a bit each: the directory holds a record for every
    // cart the library can take.
    std::bitset<kCategorySlots> member;

    bool blank() const { return dirNumber == 0; }
    bool inCategory(int n) const {
        return n >= 0 && n < kCategorySlots && member[static_cast<std::size_t>(n)] != 0;
    }
    // Keeps the path's storage, so a rebuild of the directory refills it without allocating.
    void clear() {
        dirNumber = 0;
        path.clear();
        member.reset();
    }
};

// The change tags of the library's change queue.
inline constexpr const char* kNewRecordTag = "NEWRECD-";
inline constexpr const char* kChangedTag = "CHANGED-";
inline constexpr const char* kDeletedTag = "DELETED-";

// The music category directory: one record per music cart of the library, in directory
// order, the per-category song counts and the category list of the music scheduling screen.
// Records blanked by a change stay in place and are skipped by every reader, so the songs
// behind them keep taking part in picks.
class MusicCategoryDirectory {
public:
    explicit MusicCategoryDirectory(int librarySize);

    // Records 1..LibrarySize (entry 0 unused).
    std::vector<MusicCatRecord> musicCatArray;
    // Music carts per category slot, counted by the last rebuild or change.
    std::array<int, kCategorySlots> catSongCount{};
    // The category list's lines (one report line per record) are made when a report shows
    // them, from the records: a copy kept here would hold a line for every music cart.

    // Rebuilds every record from row 1 of the directory (entries of type "M" with a file) and
    // recounts; returns the number of records filled. The artist ring is emptied by the
    // category pick's own rebuild call, not here.
    int rebuild(const library::Directory& directory);

    // One queued change of the directory, once the directory holds it: "NEWRECD-" (an entry
    // inserted at dirNumber: the records of later carts move one Dir# on), "CHANGED-" (the
    // entry at dirNumber replaced) or "DELETED-" (the entry at dirNumber gone: later records
    // move one Dir# back), with the entry as it is now. A new song's record goes in directory
    // order, so the filled records read as a rebuild from the directory would make them.
    void UpdateMusicCatDirectoryBySingleEvent(int dirNumber, const std::string& tag,
                                              const library::DirectoryInfo& entry);

    // Filled records that belong to category `character`; 0 for no valid category.
    int GetNumberOfSongsByCategory(std::string_view character) const;

    // The filled records of category n, in order.
    std::vector<const MusicCatRecord*> membersOf(int n) const;

private:
    void fill(MusicCatRecord& record, int dirNumber, std::string_view path,
              std::string_view categoryText) const;
    void insertInOrder(int dirNumber, const std::string& path, std::string_view categoryText);
    void recount();
};

// The category list line of a record: " (" the 28 flags of categories 0..27 joined by "-" ")"
// padded to 56, a blank, and the file name padded to 40.
std::string ConvertCategoryRecordToString(const MusicCatRecord& record);
// The heading shown above the category list.
std::string categoryListHeading();
// The category list: the line of every filled record, in directory order.
std::vector<std::string> categoryListLines(const MusicCategoryDirectory& directory);

// "View Categories": "SONGS IN CATEGORIES", two line breaks, then "Cat <c> = <count>" for each
// valid category (message-box line breaks are LF CR).
std::string DisplayNoOfSongsInCategories(const std::array<int, kCategorySlots>& catSongCount);

// The name of a valid category from the names memo: the names follow the five rotation lines,
// one per valid category in number order; "" when the memo has none.
std::string categoryName(const std::vector<std::string>& namesMemo, int categoryNumber);

// Whether the names memo has a line for a valid category (it may still be blank).
bool hasCategoryNameLine(const std::vector<std::string>& namesMemo, int categoryNumber);

// What a category heading shows when the names memo has no line for the category: nothing after
// the code (the music scheduling screen's list) or, in place of the code, the category number
// (the Library Manager's report, which names every category it lists).
enum class MissingCategoryName { Blank, Number };

// The song list of "Save Song List": a heading, then per valid category an empty line,
// "CATEGORY: <c>  <NAME>" and each member file name indented by two blanks.
std::vector<std::string>
songListByCategory(const MusicCategoryDirectory& directory,
                   const std::vector<std::string>& namesMemo,
                   MissingCategoryName missing = MissingCategoryName::Blank);
// The name a song list is saved under: ".txt" added unless the name ends so (in any case).
std::filesystem::path songListFileName(const std::filesystem::path& chosen);
// Writes that list to the file chosen in the save dialog (".txt" added when the name has no
// such ending). False when it could not be written.
bool SaveSongListByCategoryToFile(const std::filesystem::path& chosen,
                                  const MusicCategoryDirectory& directory,
                                  const std::vector<std::string>& namesMemo,
                                  std::string* error = nullptr);

// The title the event manager gives a SONG kind chosen from its song list ("SONG" first, then
// "SONG<c>" for each valid category): "All type (M) audio files" for "SONG", else the
// category's name, else "Music Category <position - 1> song".
std::string songKindTitle(int listPosition, const std::vector<std::string>& namesMemo);

} // namespace kestrane::automation
