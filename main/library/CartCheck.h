#pragma once

#include "main/library/AudioFileNaming.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibrarySettings.h"
#include "main/library/LibraryView.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Finding a cart by its number and deciding whether it may go on the air. Every part of the
// station that plays, lists or schedules a cart asks here first.
namespace kestrane::library {

// --- cart-number texts ---------------------------------------------------------------------
//
// Four rules cut a cart number out of a name; they look alike and differ on purpose:
// - common::GetCartNo (file name): before the first "+", at most 8 characters, trimmed and
//   upper-cased; empty without "+". The scan's duplicate test and the automatic numbers.
// - getcartno (file name, AutoCartNumbers.h): the library manager's "Used Cart Nos": a name
//   without "+" gives its name without extension; nothing is trimmed or upper-cased.
// - folderEntryCartPart (file name, below): the library-folder searches: before the first "+"
//   or ".", trimmed and upper-cased; the whole name when it has neither.
// - common::GetFilePathByCartno (folder, names, cart): the file of a cart number compared
//   with the case kept.

// The text before the first "-", untrimmed; the whole text when it has no "-".
std::string RemoveDash(std::string_view cart);
// As RemoveDash, but empty when the argument is empty after trimming.
std::string BaseCartnumber(std::string_view cart);
// The artist of a coded name: after the second "+" up to the third, the name cut at its first
// "[", trimmed; empty when there is no second "+" before any "[".
std::string GetArtistFromFilename(std::string_view fileName);
// The cart part of a library-folder entry: before the first "+" or ".", trimmed, upper-cased.
std::string folderEntryCartPart(std::string_view fileName);

// Days since 30 December 1899 of a civil date (the day numbers of the Start and Kill dates).
int dayNumberOf(const platform::CivilTime& date);

// A date field read as a whole number; nullopt when blank or no number.
std::optional<int> dateFieldDay(std::string_view field);

// Both date fields readable and `today` between them (both days included).
bool insideDates(const DirectoryInfo& entry, int today);
// A cart's Path names an existing regular file.
bool cartFileExists(std::string_view path);

// The date mark of a list line or of the single cart display: empty, "BEFORE START DATE" or
// "AFTER KILL DATE" (the kill date wins when both hold). Blank or unreadable dates set no limit.
std::string startKillDateMark(const DirectoryInfo& entry, int today);

// Colours of the play-list view by cart type (Windows colour values, 0x00BBGGRR).
std::uint32_t cartTypeColour(std::string_view type);

// --- the check -----------------------------------------------------------------------------

// Status left behind by CartCheck for its caller.
namespace cartstatus {
inline constexpr const char* kNotMade = "UD"; // another check or a directory change was running
inline constexpr const char* kPassed = "IN";
inline constexpr const char* kNotInDirectory = "NE";
inline constexpr const char* kNoFile = "ND";
inline constexpr const char* kOutOfDate = "OD";
inline constexpr const char* kNote = "NO";
inline constexpr const char* kAutofilled = "AU";
} // namespace cartstatus

// Slot 1 of the on-air play list and the Dir# every slot holds, as the check reads and autofills
// them.
class ScheduleSlots {
public:
    virtual ~ScheduleSlots() = default;
    // Dir# held by a play-list slot (1..500); 0 for an empty slot or one out of range.
    virtual int slotDirNumber(int slot) const = 0;
    // Puts a Dir# into slot 1 (the other rows of the slot stay).
    virtual void setSlot1DirNumber(int dirNumber) = 0;
};

class CartChecker {
public:
    CartChecker(Directory& directory, AudioFileNaming& naming, ScheduleSlots& slots,
                links::EventLog& log, const platform::Clock& clock, const LibrarySettings& settings,
                RandomSource& random);

    // What a check shows goes to `view` (nothing until a window attaches); it must outlive this.
    void attachView(LibraryView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }
    // The view the check shows through: other checks of carts lock the main window's panels
    // through it too.
    LibraryView& view() { return *view_; }

    // The library folder the folder searches walk (the setup's library path).
    std::filesystem::path libraryDir;

    // Set while CartCheck runs; the player timers hold a segue back while it is set.
    bool cartCheckRunning() const { return cartCheckRunning_; }
    // Set by the directory-change run while it applies queued changes.
    bool dirChangeRunning = false;
    // What the last CartCheck left behind (one of cartstatus::*).
    const std::string& cartCheckStatus() const { return cartCheckStatus_; }

    // --- lookups in row 1 ------------------------------------------------------------------
    // Row-1 index of the cart (trimmed, upper-cased both sides); DirectoryCount + 1 when
    // absent. "BREAK" (exact case) is DirectoryCount at once. An entry whose file is gone is
    // repaired from the library folder first.
    int FindDirectory(std::string_view cart);
    // The same look-up without the repair: for a change that brings the entry's new path
    // itself (a renamed file), where the repair would only search the folder for what the
    // change already says.
    int FindDirectoryEntry(std::string_view cart) const;
    // First row-1 index whose rotation base (trimmed) equals the trimmed base, exact case.
    int FindDash(std::string_view base) const;

    // --- the check -------------------------------------------------------------------------
    // True when the cart may be used now. A call made while another check or a directory
    // change runs is not made: it answers false with status "UD", which callers take as
    // "try again shortly", never as a refusal of the cart.
    bool CartCheck(std::string_view cart, int context);
    // Replaces slot 1's cart by a type "A" cart within 10 % of its run time; false when none.
    bool findautofill();
    // Row-1 index of a type "A" cart of about `runtime` ("mm:ss.t"), or -1; logs the outcome.
    int FindAutofillbyLength(std::string_view runtime);

    // --- date marks and date tests ---------------------------------------------------------
    int today() const;
    void CheckStartKillDate(int index, int line);
    void CheckStartKillDateDirectory(int index);
    // Empty when the cart (looked up in the library folder) may play on `day`, else why not.
    std::string IsStartKillDateOK2(std::string_view cart, int day);
    bool TestStartKillDateAndExistenceIncludingRotationsFromLibrary(std::string_view cart, int day);

    // --- library-folder searches (regular files only) --------------------------------------
    std::string GetRealFilenameByCartnoFromLibraryFolder(std::string_view cart) const;
    DirectoryInfo GetRealDirInfoByCartnoFromLibraryFolder(std::string_view cart);

    // The folder search behind both: the file name, nullopt when none; `error` set when the
    // folder could not be listed.
    std::optional<std::string> findInLibraryFolder(std::string_view cart,
                                                   std::string* error = nullptr) const;

    // Repairs a row-1 entry whose file has moved inside the library folder: the record made of
    // the file found replaces the entry (the rotation mark kept). True when repaired.
    // `error` tells a folder that could not be listed from a cart that is nowhere.
    bool repairEntry(int index, std::string_view cart, bool* error = nullptr);

private:
    int autofillCandidatePick(std::int32_t target, int& lastPosition);

    Directory& directory_;
    AudioFileNaming& naming_;
    ScheduleSlots& slots_;
    links::EventLog& log_;
    const platform::Clock& clock_;
    const LibrarySettings& settings_;
    RandomSource& random_;

    DetachedLibraryView defaultView_;
    LibraryView* view_ = &defaultView_;
    bool cartCheckRunning_ = false;
    std::string cartCheckStatus_;
    int lastAutofillPosition_ = 0;
    int lastAutofillByLengthPosition_ = 0;
};

} // namespace kestrane::library
