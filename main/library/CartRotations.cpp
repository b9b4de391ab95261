/*
 * Picks the cart of a rotation that plays next and carries the last-played marks from one run to
 * the next through a text file. The marks are the Flag fields of the shared directory: a
 * sequential query moves a rotation's mark, a save writes the marked cart numbers, and a load sets
 * the marks again. Deleting a member shifts the mark back so the order goes on from there. A load
 * comes before the first save, because loaded_ and keepFile_ decide whether a save may touch the
 * file.
 */
#include "main/library/CartRotations.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::library {

namespace {

using platform::trimUpper;

} // namespace

// Everything but the path is held by reference, so the objects passed in must outlive this one.
CartRotations::CartRotations(Directory& directory, CartChecker& checker, links::EventLog& log,
                             const LibrarySettings& settings, RandomSource& random,
                             std::filesystem::path rotationFile)
    : directory_(directory), checker_(checker), log_(log), settings_(settings), random_(random),
      rotationFile_(std::move(rotationFile)) {}

// A call is not a mere lookup: it clears and sets marks, may repair directory entries and writes
// log events, so asking twice in sequential mode moves the rotation on by two members.
int CartRotations::Query_Rotation(std::string_view cart) {
    const std::string base = RemoveDash(cart);
    members_.clear();
    const bool dateOption = settings_.startKillDate;
    const int today = checker_.today();
    const int count = directory_.DirectoryCount;

    std::vector<int> list;
    int lastPlayed = 0;
    std::string runtime;
    // Entries after DirectoryCount are blank and so never members.
    for (int i = 1; i <= count && directory_.validIndex(i); ++i) {
        DirectoryInfo& e = directory_[i];
        if (RemoveDash(e.Cart.str()) != base)
            continue;
        // A member outside its dates is passed over before its mark is touched, so it keeps its
        // Flag.
        if (dateOption && !insideDates(e, today))
            continue;
        if (!cartFileExists(e.Path.str())) {
            const std::string number = e.Cart.str();
            if (checker_.repairEntry(i, number))
                log_.UpdateEventLog("F", number, "updated Dir data for Rotation", "",
                                    "Updated the directory for cartnumber: " + number +
                                        " because the cart number exists but the directory "
                                        "path is wrong");
        }
        // Taken before the second file check, so a member whose audio is still missing supplies
        // the length for the autofill search. The last member that passed the date check wins;
        // with none, the text stays empty.
        runtime = e.Runtime.str();
        if (!cartFileExists(e.Path.str()))
            continue;
        // Tested before adding, so 100 members are accepted and the 101st playable one ends the
        // walk.
        if (static_cast<int>(list.size()) == kMaxMembers) {
            log_.UpdateEventLog(
                "X", base, dateOption ? ">100 carts in rotation (1)" : ">100 carts in rotation (2)",
                "All",
                "Error: there are more than 100 carts in the cart rotation for "
                "cart number: " +
                    base);
            break;
        }
        list.push_back(i);
        // lastPlayed is a 1-based position in list, not a directory index; 0 means no mark was
        // found. With several marks the last one counts.
        if (e.Flag == "1")
            lastPlayed = static_cast<int>(list.size());
        e.Flag = "0";
        members_.push_back(e.Cart.str());
    }

    if (!list.empty()) {
        // Random choice sets no mark, and the loop has already cleared those of the listed
        // members.
        if (settings_.randomCartRotation) {
            std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
            return list[pick(random_)];
        }
        // With list {4, 7, 9} and the mark on entry 7, lastPlayed is 2, position becomes 3 and
        // entry 9 is chosen. With the mark on 9, position 4 is past the end and wraps to 1, entry
        // 4.
        int position = lastPlayed + 1;
        if (lastPlayed == 0 || position > static_cast<int>(list.size()))
            position = 1;
        const int chosen = list[static_cast<std::size_t>(position - 1)];
        directory_[chosen].Flag = "1";
        return chosen;
    }

    const int autofill = checker_.FindAutofillbyLength(runtime);
    if (autofill < 0) {
        log_.UpdateEventLog("X", base, "rotation does not exist", "All",
                            "Autofill does not exist for cart number: " + base);
        return 0;
    }
    const std::string filled = directory_[autofill].Cart.str();
    log_.UpdateEventLog("X", base, "replaced w " + filled, "All",
                        "Cart number: " + base + " was auto-filled with cart number " + filled);
    return autofill;
}

bool CartRotations::SaveRotationstoDisk() {
    // Skipping the write counts as success, so callers see false for a failed write alone.
    if (!loaded_ || keepFile_)
        return true;
    std::vector<std::string> lines;
    for (int i = 1; i <= directory_.LibrarySize(); ++i)
        if (directory_[i].Flag == "1")
            lines.push_back(directory_[i].Cart.str());
    platform::clearReadOnly(rotationFile_);
    std::string error;
    if (platform::writeTextLines(rotationFile_, lines, &error))
        return true;
    log_.UpdateEventLog("X", "ROTATION", "Rotations not saved", "",
                        "CartRotations.txt could not be written: " + error);
    return false;
}

bool CartRotations::LoadRotationsFromDisk() {
    std::error_code ec;
    // A missing file gives false with ec clear, while a failed check sets ec; the branch below
    // relies on that difference.
    const bool present = std::filesystem::exists(rotationFile_, ec);
    const auto lines = present ? platform::readTextLines(rotationFile_) : std::nullopt;
    if (!lines) {
        // Missing: no marks stored, nothing a save could lose. Unreadable: kept as it is.
        if (!present && !ec)
            loaded_ = true;
        else if (!loaded_)
            log_.UpdateEventLog("X", "ROTATION", "Rotations not read", "",
                                "CartRotations.txt could not be read; it is kept as it is");
        return false;
    }
    // A line that can be no cart number (control bytes, longer than a cart number's eight
    // characters) is damage: the file is kept aside before a save writes over it, and a file
    // that cannot be kept aside is not written over at all.
    int damaged = 0;
    for (const std::string& line : *lines) {
        const std::string_view key = platform::trimmed(line);
        const bool control = std::any_of(key.begin(), key.end(), [](char c) {
            // The cast matters where char is signed: bytes of non-ASCII letters would be negative
            // and pass for control bytes.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (control || platform::utf8Length(key) > 8)
            ++damaged;
    }
    if (damaged > 0 && !damageNoted_) {
        damageNoted_ = true;
        std::string error;
        const auto copy = platform::keepDamagedCopy(rotationFile_, &error);
        // Nothing resets keepFile_, so saves stay off for the life of this object.
        if (!copy)
            keepFile_ = true;
        log_.UpdateEventLog(
            "X", "ROTATION", "Rotations file damaged", "",
            "The rotations file " + rotationFile_.string() + " is damaged: " +
                std::to_string(damaged) + " of its " + std::to_string(lines->size()) +
                " lines are no cart number and were dropped; the cart numbers in it were read. " +
                (copy ? "The damaged file was kept as " + copy->filename().string()
                      : "No copy of it could be kept (" + error + "), so it is not written over"));
    }
    const int count = directory_.DirectoryCount;
    // Marks read into a directory of no audio files (a library folder that was not there) are
    // no marks: the file is kept until a directory holds carts.
    bool names = false;
    for (const std::string& line : *lines)
        names = names || !platform::trimmed(line).empty();
    bool carts = false;
    for (int i = 1; i <= count && directory_.validIndex(i) && !carts; ++i)
        carts = !directory_[i].Path.empty();
    // A file without names has nothing to lose, so it counts as loaded even when no entry has a
    // path.
    if (carts || !names)
        loaded_ = true;
    // The search never goes back, which suits a file written in directory order. An unknown number
    // leaves start alone, so the next line still searches from the last match.
    int start = 1;
    for (const std::string& line : *lines) {
        const std::string_view key = platform::trimmed(line);
        if (key.empty())
            continue;
        for (int i = start; i <= count && directory_.validIndex(i); ++i) {
            if (platform::equalsIgnoreCase(platform::trimmed(directory_[i].Cart.str()), key)) {
                directory_[i].Flag = "1";
                start = i;
                break;
            }
        }
    }
    return true;
}

// The deleted cart must still be in the directory, as its place there is the starting point. With
// 1234-1, 1234-2 and 1234-3, deleting 1234-2 marks 1234-1, and the next sequential query then
// picks 1234-3.
void CartRotations::SetLastCartRotationAfterDeleteFile(const DirectoryInfo& deleted) {
    const std::string number = deleted.Cart.str();
    if (number.find('-') == std::string::npos)
        return;
    const std::string_view key = platform::trimmed(number);
    const int count = directory_.DirectoryCount;
    int index = 0;
    for (int i = 1; i <= count && directory_.validIndex(i); ++i) {
        if (platform::equalsIgnoreCase(platform::trimmed(directory_[i].Cart.str()), key)) {
            index = i;
            break;
        }
    }
    if (index == 0)
        return;
    // Members are the carts whose base equals the deleted cart's base: 12345-1 is no member of
    // rotation 1234 although its number begins with it.
    const std::string base = trimUpper(RemoveDash(number));
    // When no earlier member exists no mark is set; a rotation without marks starts at its first
    // remaining member.
    for (int j = index - 1; j >= 1; --j) {
        if (trimUpper(RemoveDash(directory_[j].Cart.str())) == base) {
            directory_[j].Flag = "1";
            return;
        }
    }
}

} // namespace kestrane::library
