/*
 * Turns cart numbers into directory entries or library files and judges whether a cart may be
 * used. FindDirectory searches the in-memory directory and, when an entry's file is gone, has
 * repairEntry look the cart up in the library folder. CartCheck builds on that: it resolves the
 * number, tests file and dates, then may put an autofill cart into slot 1. Its result is read in
 * two parts, the returned bool and cartCheckStatus_, and a running flag turns away nested calls.
 * The date tests further down work from records freshly made from the folder's files instead of
 * the directory.
 */
#include "main/library/CartCheck.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <chrono>
#include <vector>

namespace kestrane::library {

namespace fs = std::filesystem;

namespace {

using platform::trimUpper;

bool fileExists(const std::string& path) {
    return cartFileExists(path);
}

// The names the automation engine treats as breaks rather than carts.
bool isBreakName(const std::string& upperTrimmed) {
    // The comparison is exact, so the caller must pass text already trimmed and upper-cased.
    return upperTrimmed == "BREAK" || upperTrimmed == "FBREAK" || upperTrimmed == "TBREAK" ||
           upperTrimmed == "SONG" || upperTrimmed == "END GAME";
}

// Types of the play-list events that an autofill may replace: spots and other short items,
// never music.
bool autofillReplaces(const std::string& type) {
    // Type "A" is not in the list, so a failing autofill cart in slot 1 is not itself replaced by
    // another one.
    return type == "S" || type == "N" || type == "W" || type == "R" || type == "O" || type == "P";
}

// The run times hold minutes and seconds, so an hour field is put in front: "03:25.0" is converted
// as "00:03:25.0".
std::int32_t runtimeTenths(std::string_view runtime) {
    return common::RunTimeToTenths("00:" + std::string(runtime));
}

// Falls back to the bare day number when it cannot be turned into a date, so a message still names
// the day.
std::string dayText(int day) {
    return common::DateFromDayNumber(day, '/').value_or(std::to_string(day));
}

} // namespace

// --- cart-number texts -------------------------------------------------------------------

std::string RemoveDash(std::string_view cart) {
    // Without a dash, find gives npos and substr then keeps the whole text. "1234-2" gives "1234",
    // and a text that begins with the dash gives an empty string.
    return std::string(cart.substr(0, cart.find('-')));
}

std::string BaseCartnumber(std::string_view cart) {
    // Trimming serves this test alone; a cart that is not blank goes on with its spaces kept.
    if (platform::trim(cart).empty())
        return {};
    return RemoveDash(cart);
}

// Cutting at "[" comes before the text piece is looked for, so a "+" inside the categories cannot
// be counted as a separator.
std::string GetArtistFromFilename(std::string_view fileName) {
    // The text piece of a coded name, without the categories that may follow it.
    return platform::trim(common::GetTextFromFilename(fileName.substr(0, fileName.find('['))));
}

// "ab12+Title.wav" and "ab12.wav" both give "AB12". A name that starts with "+" or "." gives an
// empty part.
std::string folderEntryCartPart(std::string_view fileName) {
    return trimUpper(fileName.substr(0, fileName.find_first_of("+.")));
}

// Counts whole calendar days, with the time of day left out: 30 December 1899 is 0 and 1 January
// 1900 is 2. Values from here can be compared directly with dateFieldDay.
int dayNumberOf(const platform::CivilTime& date) {
    using namespace std::chrono;
    const sys_days day{year{date.year} / month{static_cast<unsigned>(date.month)} /
                       std::chrono::day{static_cast<unsigned>(date.day)}};
    const sys_days epoch{year{1899} / December / 30};
    return static_cast<int>((day - epoch).count());
}

// The optional keeps "no date" apart from a real day 0, so callers must test it before comparing.
std::optional<int> dateFieldDay(std::string_view field) {
    if (platform::trim(field).empty())
        return std::nullopt;
    return platform::parseWholeNumber(field);
}

// Stricter than startKillDateMark: a blank or unreadable date fails here, whereas there it sets no
// limit.
bool insideDates(const DirectoryInfo& entry, int today) {
    const auto start = dateFieldDay(entry.StartDate.str());
    const auto kill = dateFieldDay(entry.KillDate.str());
    return start && kill && *start <= today && today <= *kill;
}

bool cartFileExists(std::string_view path) {
    if (path.empty())
        return false;
    // With the error code passed in, an unreachable path counts as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

// Both tests run, and the later one overwrites the mark. With start 45010, kill 45000 and today
// 45005 both hold, and the result is "AFTER KILL DATE".
std::string startKillDateMark(const DirectoryInfo& entry, int today) {
    std::string mark;
    if (const auto start = dateFieldDay(entry.StartDate.str()); start && today < *start)
        mark = "BEFORE START DATE";
    if (const auto kill = dateFieldDay(entry.KillDate.str()); kill && today > *kill)
        mark = "AFTER KILL DATE";
    return mark;
}

// Blue is the high byte, so "M" shows light blue, "S" light green, "O" light red and other types a
// paler blue. The comparison is exact, without trimming.
std::uint32_t cartTypeColour(std::string_view type) {
    if (type == "M")
        return 0xFF8888;
    if (type == "S")
        return 0x88FF88;
    if (type == "O")
        return 0x8888FF;
    return 0xFFD9D9;
}

// --- the checker ---------------------------------------------------------------------------

CartChecker::CartChecker(Directory& directory, AudioFileNaming& naming, ScheduleSlots& slots,
                         links::EventLog& log, const platform::Clock& clock,
                         const LibrarySettings& settings, RandomSource& random)
    : directory_(directory), naming_(naming), slots_(slots), log_(log), clock_(clock),
      settings_(settings), random_(random) {}

// Uses the local date of the injected clock, so the day changes at local midnight.
int CartChecker::today() const {
    return dayNumberOf(clock_.localTime());
}

std::optional<std::string> CartChecker::findInLibraryFolder(std::string_view cart,
                                                            std::string* error) const {
    // A blank cart must stop here, because its empty key would match a file whose name starts with
    // "+" or ".". In that case `error` is left as it was.
    const std::string key = trimUpper(cart);
    if (key.empty())
        return std::nullopt;
    std::string listError;
    // Only files stored in the library folder itself are carts (no symbolic links), as the scan
    // takes them.
    const std::vector<std::string> names = platform::listPlainFiles(libraryDir, &listError);
    // A failed listing also returns nullopt; `error` is the one way for a caller to tell it from a
    // cart that is not there.
    if (!listError.empty()) {
        if (error)
            *error = listError;
        return std::nullopt;
    }
    // The first match in listing order wins when several files carry the same cart part.
    for (const std::string& name : names)
        if (folderEntryCartPart(name) == key)
            return name;
    return std::nullopt;
}

std::string CartChecker::GetRealFilenameByCartnoFromLibraryFolder(std::string_view cart) const {
    const auto name = findInLibraryFolder(cart);
    return name ? (libraryDir / *name).string() : std::string();
}

DirectoryInfo CartChecker::GetRealDirInfoByCartnoFromLibraryFolder(std::string_view cart) {
    if (const auto name = findInLibraryFolder(cart))
        return naming_.ProcessAudioFileForDirectory(libraryDir / *name);
    // The placeholder sets nothing but Cart, so a caller can recognise it by its empty Path, as
    // IsStartKillDateOK2 does.
    DirectoryInfo none;
    none.Cart = "NOTEXIST";
    return none;
}

// `index` is used unchecked and must be a valid row-1 index. On false the entry is unchanged.
// `error`, when given, is written on success too, so an old value does not linger.
bool CartChecker::repairEntry(int index, std::string_view cart, bool* error) {
    std::string listError;
    const auto name = findInLibraryFolder(cart, &listError);
    if (error)
        *error = !listError.empty();
    if (!name)
        return false;
    DirectoryInfo record = naming_.ProcessAudioFileForDirectory(libraryDir / *name);
    // A file the naming refused (moved out, no number left) is no replacement: the entry
    // would lose its cart number and with it its place in the directory.
    if (record.Path.empty() || platform::trim(record.Cart.str()).empty())
        return false;
    // The rotation mark is the station's memory, not the file's: it survives the repair.
    if (directory_[index].Flag == "1")
        record.Flag = "1";
    // The whole record is replaced, not just its path, so anything else that must outlast a repair
    // has to be copied into `record` before this line, as Flag is.
    directory_[index] = record;
    return true;
}

int CartChecker::FindDirectoryEntry(std::string_view cart) const {
    const std::string_view key = platform::trimmed(cart);
    const int count = directory_.DirectoryCount;
    // "BREAK" yields count, which callers read as found because absence is count + 1. The test is
    // case-sensitive, unlike the search below.
    if (key == "BREAK")
        return count;
    for (int i = 1; i <= count && directory_.validIndex(i); ++i)
        if (platform::equalsIgnoreCase(platform::trimmed(directory_[i].Cart.str()), key))
            return i;
    return count + 1;
}

int CartChecker::FindDirectory(std::string_view cart) {
    const int count = directory_.DirectoryCount;
    if (platform::trim(cart) == "BREAK")
        return count;
    const int found = FindDirectoryEntry(cart);
    // The order matters: an absent cart gives count + 1, which must return before it is used as an
    // index.
    if (found > count || fileExists(directory_[found].Path.str()))
        return found;

    const std::string asPassed(cart);
    bool error = false;
    // The outcome changes the log but not the returned index. A cart missing from a readable
    // folder logs nothing here, so a caller that needs the file must test for it again, as
    // CartCheck does.
    if (repairEntry(found, asPassed, &error)) {
        log_.UpdateEventLog("F", asPassed, "updated Dir data", "",
                            "The cart number: " + asPassed +
                                " directory filepath was wrong but was updated to the directory");
    } else if (error) {
        log_.UpdateEventLog("F", asPassed, "cart OK, path wrong(2)", "",
                            "The cart number: " + asPassed +
                                " directory filepath was wrong but COULD NOT be found and "
                                "updated to the directory");
    }
    return found;
}

// The dash is cut before trimming, so "12 -3" matches base "12". A cart without a dash counts as
// its own base.
int CartChecker::FindDash(std::string_view base) const {
    const std::string key = platform::trim(base);
    const int count = directory_.DirectoryCount;
    for (int i = 1; i <= count && directory_.validIndex(i); ++i)
        if (platform::trim(RemoveDash(directory_[i].Cart.str())) == key)
            return i;
    return count + 1;
}

bool CartChecker::CartCheck(std::string_view cart, int context) {
    const std::string number(cart);
    // A check that cannot be made now is no pass: the caller tries again shortly.
    if (cartCheckRunning_ || dirChangeRunning) {
        // The running flag is left alone because it may belong to the check under way, which
        // writes its own status when it ends.
        cartCheckStatus_ = cartstatus::kNotMade;
        return false;
    }
    cartCheckRunning_ = true;
    std::string status = cartstatus::kPassed;
    bool result = number != "NOTE";

    // Break names pass without a directory look-up. "SATBREAK" is compared as passed, so spaces or
    // lower case would send it to the look-up.
    if (isBreakName(trimUpper(number)) || number == "SATBREAK") {
        result = true;
    } else if (number == "NOTE") {
        result = false;
        status = cartstatus::kNote;
    } else {
        // The panels are enabled again after the tests below; a return added in between would
        // leave them locked and the running flag set.
        view_->showPanelsEnabled(false);
        const bool dateOption = settings_.startKillDate;
        // This may repair the entry, so the file test further down sees the corrected path.
        int index = FindDirectory(number);
        const int count = directory_.DirectoryCount;

        // Not a cart of its own: a rotation named by its base passes when a member is there.
        bool member = false;
        // "1234" with no cart of its own can stand for "1234-1" or "1234-2". The first member
        // whose base equals the text exactly, case and spaces included, is taken. With the date
        // option on, a member without two readable dates is passed over.
        if (index > count) {
            const int now = today();
            for (int i = 1; i <= count && directory_.validIndex(i); ++i) {
                const DirectoryInfo& e = directory_[i];
                if (RemoveDash(e.Cart.str()) != number)
                    continue;
                if (dateOption && !insideDates(e, now))
                    continue;
                index = i;
                member = true;
                break;
            }
        }

        auto show = [&](const std::string& text, int style) {
            view_->showMessagePanel(text, style);
        };
        if (index > count || !directory_.validIndex(index)) {
            show("Cart is not in your Directory", 1);
            // The last argument tells the log the kind of failure: 1 no file, 2 not in the
            // directory, 3 before the start date, 4 after the kill date.
            log_.UpdateError(number, context, 2);
            status = cartstatus::kNotInDirectory;
            result = false;
        } else if (!fileExists(directory_[index].Path.str())) {
            show("File does not exist!", 3);
            log_.UpdateError(number, context, 1);
            status = cartstatus::kNoFile;
            result = false;
        } else if (!dateOption) {
            result = true;
        } else {
            const DirectoryInfo& e = directory_[index];
            const int now = today();
            std::string reason;
            // The two date tests are independent: with reversed dates both can be logged, and the
            // kill reason is the one shown.
            if (const auto start = dateFieldDay(e.StartDate.str()); start && now < *start) {
                reason = "Before Start Date";
                log_.UpdateError(number, context, 3);
            }
            if (const auto kill = dateFieldDay(e.KillDate.str()); kill && now > *kill) {
                reason = "After Kill Date";
                log_.UpdateError(number, context, 4);
            }
            if (!reason.empty()) {
                show(reason, 3);
                status = cartstatus::kOutOfDate;
                result = false;
            } else {
                result = true;
            }
        }
        view_->showPanelsEnabled(true);
        if (member)
            result = true;
    }

    // A failed spot or short item at the head of the list is replaced by an autofill cart.
    if (!result && number != "NOTE") {
        // The type of slot 1's cart decides here, not that of the cart just checked. Its Dir# must
        // decode to a library cart before it may index the directory.
        const int slot1 = slots_.slotDirNumber(1);
        if (decodeDirNumber(slot1, directory_.LibrarySize()).kind == DirKind::Library &&
            autofillReplaces(directory_[slot1].Type.str())) {
            result = findautofill();
            status = cartstatus::kAutofilled;
        }
    }

    // Cleared after the autofill, so slot 1 is changed while other checks are still turned away.
    cartCheckRunning_ = false;
    cartCheckStatus_ = status;
    return result;
}

// Returns a directory index, or -1 when nothing fits. `lastPosition` is a place in the candidate
// list, not a directory index, and is updated on success.
int CartChecker::autofillCandidatePick(std::int32_t target, int& lastPosition) {
    static constexpr int kMaxCandidates = 999;
    std::vector<int> candidates;
    const int count = directory_.DirectoryCount;
    for (int i = 1; i <= count && directory_.validIndex(i); ++i) {
        const DirectoryInfo& e = directory_[i];
        if (e.Type != "A")
            continue;
        // Widened to 64 bits so that the multiplications below cannot overflow.
        const std::int64_t rt = runtimeTenths(e.Runtime.str());
        // Strictly inside 90 % .. 110 % of the target, in whole numbers.
        if (rt * 10 > std::int64_t{9} * target && rt * 10 < std::int64_t{11} * target) {
            // For a target of 600 tenths, run times from 541 to 659 qualify; 540 and 660 do not.
            candidates.push_back(i);
            if (static_cast<int>(candidates.size()) == kMaxCandidates)
                break;
        }
    }
    const int n = static_cast<int>(candidates.size());
    if (n == 0)
        return -1;
    // A single candidate is taken without a draw, even if it was also the last one.
    int position = 1;
    if (n > 1) {
        // Never the same position twice in a row: draw among the others.
        if (lastPosition >= 1 && lastPosition <= n) {
            // Drawing from one place fewer and stepping over the last one keeps the odds even.
            // With 5 candidates and last position 3, draws 1 and 2 stay, while 3 and 4 become 4
            // and 5.
            position = std::uniform_int_distribution<int>(1, n - 1)(random_);
            if (position >= lastPosition)
                ++position;
        } else {
            position = std::uniform_int_distribution<int>(1, n)(random_);
        }
    }
    lastPosition = position;
    return candidates[static_cast<std::size_t>(position - 1)];
}

bool CartChecker::findautofill() {
    const int slot1 = slots_.slotDirNumber(1);
    // Stays -1 when slot 1 holds no library cart. No run time can then be both above -9 and below
    // -11 after scaling, so the pick fails and slot 1 is left as it is.
    std::int32_t target = -1;
    if (decodeDirNumber(slot1, directory_.LibrarySize()).kind == DirKind::Library)
        target = runtimeTenths(directory_[slot1].Runtime.str());
    const int pick = autofillCandidatePick(target, lastAutofillPosition_);
    if (pick < 0)
        return false;
    slots_.setSlot1DirNumber(pick);
    return true;
}

int CartChecker::FindAutofillbyLength(std::string_view runtime) {
    // Keeps its own last position, so these draws and those of findautofill do not affect each
    // other.
    const int pick = autofillCandidatePick(runtimeTenths(runtime), lastAutofillByLengthPosition_);
    if (pick < 0) {
        log_.UpdateEventLog("X", "Autofill", "None avail", "All",
                            "Autofill did not exist for a missing or out of date cart");
        return -1;
    }
    const std::string chosen = directory_[pick].Cart.str();
    log_.UpdateEventLog("X", "Autofill", "Cart no= " + chosen, "All",
                        "A missing or out of date cart was autofilled with cart number: " + chosen);
    return pick;
}

void CartChecker::CheckStartKillDate(int index, int line) {
    // The old mark is cleared first, so an invalid index or a cart within its dates leaves the
    // line blank. The startKillDate setting is not consulted.
    view_->showSearchLineDateMark(line, "");
    if (!directory_.validIndex(index))
        return;
    const std::string mark = startKillDateMark(directory_[index], today());
    if (!mark.empty())
        view_->showSearchLineDateMark(line, mark);
}

void CartChecker::CheckStartKillDateDirectory(int index) {
    // Clearing comes before the index test, so a mark from the previous cart does not stay on the
    // display.
    view_->showCartDisplayDateMark("");
    if (!directory_.validIndex(index))
        return;
    const std::string mark = startKillDateMark(directory_[index], today());
    if (mark.empty())
        return;
    view_->showCartDisplayDateMark(mark);
    view_->deselectCartDisplay();
}

// An empty result also covers a cart not found in the folder, so it does not prove that the cart
// exists.
std::string CartChecker::IsStartKillDateOK2(std::string_view cart, int day) {
    const DirectoryInfo record = GetRealDirInfoByCartnoFromLibraryFolder(cart);
    if (record.Path.empty())
        return {};
    const auto start = dateFieldDay(record.StartDate.str());
    const auto kill = dateFieldDay(record.KillDate.str());
    // One unreadable date lifts both limits here, unlike startKillDateMark, which applies a lone
    // readable date.
    if (!start || !kill)
        return {};
    std::string fault;
    if (day < *start)
        fault = "The scheduled date (" + dayText(day) + ") is before the Start date (" +
                dayText(*start) + ")";
    if (day > *kill)
        fault = "The scheduled date (" + dayText(day) + ") is after the Kill date (" +
                dayText(*kill) + ")";
    return fault;
}

// A file carrying the exact number decides alone by its own dates; otherwise one rotation member
// within its dates is enough.
bool CartChecker::TestStartKillDateAndExistenceIncludingRotationsFromLibrary(std::string_view cart,
                                                                             int day) {
    static constexpr std::size_t kMaxMembers = 100;
    const std::string key = trimUpper(cart);
    if (key.empty())
        return false;
    // A record whose dates cannot be read sets no limit.
    auto inDates = [day](const DirectoryInfo& r) {
        const auto start = dateFieldDay(r.StartDate.str());
        const auto kill = dateFieldDay(r.KillDate.str());
        if (!start || !kill)
            return true;
        return *start <= day && day <= *kill;
    };
    // Members are collected and not judged at once, because the exact cart may come later in the
    // listing and takes precedence.
    std::vector<DirectoryInfo> members;
    for (const std::string& name : platform::listPlainFiles(libraryDir)) {
        const std::string part = name.substr(0, name.find_first_of("+."));
        // For key "1234" the file "1234-2+Title.wav" is a member. For key "1234-2" its base
        // differs, so the name falls through to the exact test below.
        if (const std::size_t dash = part.find('-');
            dash != std::string::npos && trimUpper(part.substr(0, dash)) == key) {
            // Members past the limit are not read, but the scan goes on in search of the exact
            // cart.
            if (members.size() < kMaxMembers) {
                DirectoryInfo m = naming_.ProcessAudioFileForDirectory(libraryDir / name);
                if (!m.Cart.empty()) // a file the naming refused is no member
                    members.push_back(std::move(m));
            }
            continue;
        }
        if (trimUpper(part) == key) {
            const DirectoryInfo self = naming_.ProcessAudioFileForDirectory(libraryDir / name);
            // If the naming refused this file, the scan continues and the members can still give a
            // pass.
            if (!self.Cart.empty())
                return inDates(self);
        }
    }
    for (const DirectoryInfo& m : members)
        if (inDates(m))
            return true;
    return false;
}

} // namespace kestrane::library
