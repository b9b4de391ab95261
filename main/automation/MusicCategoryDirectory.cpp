#include "main/automation/MusicCategoryDirectory.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <bit>

namespace kestrane::automation {

namespace {

// The cart number at the front of a coded file name: the text before the first "+", trimmed
// and upper-cased; "" without a "+" or when it is longer than a cart number can be.
std::string cartOfFileName(const std::string& fileName) {
    const std::size_t plus = fileName.find('+');
    if (plus == std::string::npos)
        return {};
    std::string cart = platform::toUpperAscii(platform::trim(fileName.substr(0, plus)));
    if (platform::utf8Length(cart) > 8)
        return {};
    return cart;
}

} // namespace

bool isMusicCart(const library::DirectoryInfo& e) {
    return platform::equalsIgnoreCase(e.Type.str(), "M") &&
           !platform::trimmed(e.Path.str()).empty() &&
           !platform::equalsIgnoreCase(platform::trimmed(e.Cart.str()), "SONG");
}

int CatChartoInt(std::string_view text) {
    if (text.size() != 1)
        return -1;
    const char c = text[0];
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'I' && c <= 'Z')
        return c - 'I' + 10;
    return -1;
}

std::string CatInttoChar(int number) {
    if (number >= 0 && number <= 9)
        return std::string(1, static_cast<char>('0' + number));
    if (number >= 10 && number <= 27)
        return std::string(1, static_cast<char>('I' + number - 10));
    return {};
}

bool TestforValidCatChar(std::string_view text) {
    if (CatChartoInt(text) < 0)
        return false;
    return text != "L" && text != "M" && text != "S";
}

const std::vector<int>& validCategoryNumbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> v;
        for (int n = 0; n <= 27; ++n)
            if (TestforValidCatChar(CatInttoChar(n)))
                v.push_back(n);
        return v;
    }();
    return numbers;
}

namespace {

// Calls `each` with every valid category number of the "[...]" list in `text`, in the order
// they stand (a number may come twice): a song's categories are the valid category characters
// between the first "[" of its text and the next "]" or "-"; other characters are passed over.
template <class Each> void forEachCategoryIn(std::string_view text, Each each) {
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos)
        return;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ']' || c == '-' || c == '+')
            break;
        const std::string_view one(&text[i], 1);
        if (TestforValidCatChar(one))
            each(CatChartoInt(one));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

MusicCategoryDirectory::MusicCategoryDirectory(int librarySize)
    : musicCatArray(static_cast<std::size_t>(std::max(librarySize, 0)) + 1) {}

void MusicCategoryDirectory::fill(MusicCatRecord& record, int dirNumber, std::string_view path,
                                  std::string_view categoryText) const {
    // Written into the record's own storage: a rebuild makes no text and no list per song.
    record.clear();
    record.dirNumber = dirNumber;
    record.path.assign(path);
    forEachCategoryIn(categoryText,
                      [&record](int n) { record.member[static_cast<std::size_t>(n)] = 1; });
}

static_assert(kCategorySlots <= 64, "recount reads the slots as one 64-bit word");

void MusicCategoryDirectory::recount() {
    catSongCount.fill(0);
    for (std::size_t i = 1; i < musicCatArray.size(); ++i) {
        const auto& r = musicCatArray[i];
        if (r.blank())
            continue;
        // The slots the record is in, one set bit at a time.
        for (auto bits = r.member.to_ullong(); bits != 0; bits &= bits - 1)
            ++catSongCount[static_cast<std::size_t>(std::countr_zero(bits))];
    }
}

int MusicCategoryDirectory::rebuild(const library::Directory& directory) {
    for (auto& r : musicCatArray)
        r.clear();
    std::size_t next = 1;
    const int last = std::min(directory.LibrarySize(), static_cast<int>(musicCatArray.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const auto& e = directory[i];
        if (!isMusicCart(e))
            continue;
        fill(musicCatArray[next++], i, e.Path.str(), e.Text.str());
    }
    recount();
    return static_cast<int>(next - 1);
}

void MusicCategoryDirectory::insertInOrder(int dirNumber, const std::string& path,
                                           std::string_view categoryText) {
    // A record without a path is free (never filled, or blanked by a change); one of them
    // gives its place up, so the array keeps its size.
    auto firstFree = std::find_if(musicCatArray.begin() + 1, musicCatArray.end(),
                                  [](const MusicCatRecord& r) { return r.path.empty(); });
    if (firstFree == musicCatArray.end())
        return; // every record is in use: the directory itself is full
    musicCatArray.erase(firstFree);
    // In directory order, as a rebuild would place it: before the first filled record of a
    // later Dir#, else after the last filled record.
    auto at = musicCatArray.begin() + 1;
    for (auto it = musicCatArray.begin() + 1; it != musicCatArray.end(); ++it) {
        if (it->blank())
            continue;
        if (it->dirNumber > dirNumber) {
            at = it;
            break;
        }
        at = it + 1;
    }
    MusicCatRecord record;
    fill(record, dirNumber, path, categoryText);
    musicCatArray.insert(at, std::move(record));
}

void MusicCategoryDirectory::UpdateMusicCatDirectoryBySingleEvent(
    int dirNumber, const std::string& tag, const library::DirectoryInfo& entry) {
    if (dirNumber <= 0)
        return;
    const std::string path = entry.Path.str();
    // The categories come from the entry's text (the text field of its coded file name), as
    // the rebuild reads them: a "[" in a title is no category list.
    const std::string categoryText = entry.Text.str();
    const bool music = isMusicCart(entry);

    if (tag == kNewRecordTag) {
        // The directory opened a gap at dirNumber: every cart from there on moved one further.
        for (std::size_t i = 1; i < musicCatArray.size(); ++i) {
            auto& r = musicCatArray[i];
            if (!r.blank() && r.dirNumber >= dirNumber)
                ++r.dirNumber;
        }
        if (music)
            insertInOrder(dirNumber, path, categoryText);
    } else if (tag == kChangedTag) {
        // A change of a cart the category directory does not know is a new song to it; the
        // directory replaced the entry in place, so no Dir# moves.
        const std::string cart = platform::toUpperAscii(platform::trim(entry.Cart.str()));
        bool known = false;
        for (std::size_t i = 1; i < musicCatArray.size() && !known; ++i) {
            const auto& r = musicCatArray[i];
            known = !r.path.empty() && !cart.empty() && cartOfFileName(fileNameOf(r.path)) == cart;
        }
        if (!known) {
            if (music)
                insertInOrder(dirNumber, path, categoryText);
        } else {
            MusicCatRecord* target = nullptr;
            for (std::size_t i = 1; i < musicCatArray.size(); ++i) {
                if (musicCatArray[i].dirNumber == dirNumber) {
                    musicCatArray[i].clear();
                    if (!target)
                        target = &musicCatArray[i];
                }
            }
            if (music) {
                if (target)
                    fill(*target, dirNumber, path, categoryText);
                else
                    insertInOrder(dirNumber, path, categoryText);
            }
        }
    } else if (tag == kDeletedTag) {
        for (std::size_t i = 1; i < musicCatArray.size(); ++i) {
            auto& r = musicCatArray[i];
            if (r.dirNumber == dirNumber)
                r.clear();
            else if (r.dirNumber > dirNumber)
                --r.dirNumber; // the directory closes the gap
        }
    }
    recount();
}

int MusicCategoryDirectory::GetNumberOfSongsByCategory(std::string_view character) const {
    if (!TestforValidCatChar(character))
        return 0;
    return static_cast<int>(membersOf(CatChartoInt(character)).size());
}

std::vector<const MusicCatRecord*> MusicCategoryDirectory::membersOf(int n) const {
    std::vector<const MusicCatRecord*> out;
    for (std::size_t i = 1; i < musicCatArray.size(); ++i) {
        const auto& r = musicCatArray[i];
        if (!r.blank() && !r.path.empty() && r.inCategory(n))
            out.push_back(&r);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

std::string ConvertCategoryRecordToString(const MusicCatRecord& record) {
    std::string flags;
    for (int n = 0; n <= 27; ++n) {
        if (n > 0)
            flags += "-";
        flags += std::to_string(record.member[static_cast<std::size_t>(n)]);
    }
    return platform::padChars(" (" + flags + ")", 56) + " " +
           platform::padChars(fileNameOf(record.path), 40);
}

std::string categoryListHeading() {
    return platform::padChars("  0-1-2-3-4-5-6-7-8-9-I-J-K-----N-O-P-Q-R---T-U-V-W-X-Y-Z", 28) +
           "  " + platform::padChars("SONG FILENAMES", 40);
}

std::vector<std::string> categoryListLines(const MusicCategoryDirectory& directory) {
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < directory.musicCatArray.size(); ++i) {
        const auto& record = directory.musicCatArray[i];
        if (!record.path.empty())
            lines.push_back(ConvertCategoryRecordToString(record));
    }
    return lines;
}

std::string DisplayNoOfSongsInCategories(const std::array<int, kCategorySlots>& catSongCount) {
    std::string text = "SONGS IN CATEGORIES\n\r\n\r";
    for (int n : validCategoryNumbers()) {
        text += "Cat " + platform::padChars(CatInttoChar(n), 2) + "= " +
                std::to_string(catSongCount[static_cast<std::size_t>(n)]) + "\n\r";
    }
    return text;
}

std::string categoryName(const std::vector<std::string>& namesMemo, int categoryNumber) {
    const auto& valid = validCategoryNumbers();
    const auto it = std::find(valid.begin(), valid.end(), categoryNumber);
    if (it == valid.end())
        return {};
    const std::size_t line = 5 + static_cast<std::size_t>(it - valid.begin());
    return line < namesMemo.size() ? namesMemo[line] : std::string();
}

bool hasCategoryNameLine(const std::vector<std::string>& namesMemo, int categoryNumber) {
    const auto& valid = validCategoryNumbers();
    const auto it = std::find(valid.begin(), valid.end(), categoryNumber);
    return it != valid.end() && 5 + static_cast<std::size_t>(it - valid.begin()) < namesMemo.size();
}

std::vector<std::string> songListByCategory(const MusicCategoryDirectory& directory,
                                            const std::vector<std::string>& namesMemo,
                                            MissingCategoryName missing) {
    std::vector<std::string> lines{"LIST OF MUSIC (TYPE M) BY CATEGORY"};
    for (int n : validCategoryNumbers()) {
        lines.emplace_back();
        if (missing == MissingCategoryName::Number && !hasCategoryNameLine(namesMemo, n))
            lines.push_back("CATEGORY: " + std::to_string(n));
        else
            lines.push_back("CATEGORY: " + CatInttoChar(n) + "  " +
                            platform::toUpperAscii(categoryName(namesMemo, n)));
        for (const MusicCatRecord* r : directory.membersOf(n))
            lines.push_back("  " + fileNameOf(r->path));
    }
    return lines;
}

std::filesystem::path songListFileName(const std::filesystem::path& chosen) {
    std::filesystem::path file = chosen;
    if (!platform::hasExtension(file, ".txt"))
        file += ".txt";
    return file;
}

bool SaveSongListByCategoryToFile(const std::filesystem::path& chosen,
                                  const MusicCategoryDirectory& directory,
                                  const std::vector<std::string>& namesMemo, std::string* error) {
    const std::filesystem::path file = songListFileName(chosen);
    platform::clearReadOnly(file);
    return platform::writeTextLines(file, songListByCategory(directory, namesMemo), error);
}

std::string songKindTitle(int listPosition, const std::vector<std::string>& namesMemo) {
    if (listPosition <= 0)
        return "All type (M) audio files";
    const auto& valid = validCategoryNumbers();
    std::string name;
    if (listPosition - 1 < static_cast<int>(valid.size()))
        name = categoryName(namesMemo, valid[static_cast<std::size_t>(listPosition - 1)]);
    if (!platform::trim(name).empty())
        return name;
    return "Music Category " + std::to_string(listPosition - 1) + " song";
}

} // namespace kestrane::automation
