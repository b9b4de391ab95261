#pragma once

#include "main/library/DirectoryInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::playback {

// What the list buttons (CLEAR LIST, SAVE LIST, LOAD LIST) say in cart-machine mode.
inline constexpr const char* kListOnlyMessage =
    "The List buttons function only if the PLAY LIST is selected in MODE";

// Cart lookups of the library. The library fills them in; tests build a small directory.
class CartLookup {
public:
    virtual ~CartLookup() = default;
    // Row-1 position of the cart whose trimmed number equals the trimmed argument, without
    // regard to case (`FindDirectory`); 0 when the library has no such cart.
    virtual int findCart(std::string_view cartNumber) const = 0;
    // True when the cart may be played or inserted now (`CartCheck`); `origin` names the caller
    // for the error page.
    virtual bool cartCheck(std::string_view cartNumber, std::string_view runtime, int origin) = 0;
};

// The rows of one play-list slot.
struct ScheduleSlot {
    std::int32_t DirNumber = 0; // what the slot holds (Dir# coding of the directory); 0 empty
    std::int32_t Rota = 0;      // 1: played as a rotation
    std::int32_t TofH = 0;      // 1: first event of an hour from the week schedule
    std::int32_t Timd = 0;      // 1: timed event, starts at TimedTime
    std::int32_t TimedTime = 0; // tenths since midnight; 0 when not timed
    friend bool operator==(const ScheduleSlot&, const ScheduleSlot&) = default;
};

// An event entering the list. The list takes over what it refers to: a library cart, a note
// or row-4 entry handed back from a cut buffer or a deck, a new note, or a new row-4 entry.
struct NewEvent {
    enum class Kind { Owned, Note, NonLibrary };
    Kind kind = Kind::Owned;
    std::int32_t dirNumber = 0;   // Owned: the Dir# the list takes over
    std::string noteText;         // Note: the text of the new note
    library::DirectoryInfo entry; // NonLibrary: the row-4 entry to fill (Cart # not blank)
    ScheduleSlot rows;            // Rota, TofH, Timd, TimedTime (DirNumber is set here)
    std::string logTime;          // hhmmss of the imported log line, or empty
    // NonLibrary: the entry is a special event (a source, satellite, serial-string, break or
    // game event), not a cart missing from the library. Only an entry made special here is
    // ever run as a special event, whatever its cart number looks like.
    bool special = false;

    static NewEvent owned(std::int32_t dirNumber, std::int32_t rota = 0) {
        NewEvent e;
        e.dirNumber = dirNumber;
        e.rows.Rota = rota;
        return e;
    }
    static NewEvent note(std::string text) {
        NewEvent e;
        e.kind = Kind::Note;
        e.noteText = std::move(text);
        return e;
    }
    static NewEvent nonLibrary(library::DirectoryInfo info, bool special = false) {
        NewEvent e;
        e.kind = Kind::NonLibrary;
        e.entry = std::move(info);
        e.special = special;
        return e;
    }
};

// A cart number that names a special event or a play-list marker rather than a library cart
// (specialKindOf of the trimmed text is not None): every name the special-event handler
// carries out, "COM12345" as much as "COMMAND", is allocated as special.
bool CartnoISSpecialEvent(std::string_view cart);

// The texts of an event typed in by the operator (event panel, source switcher).
struct EventTexts {
    std::string cart, title, text, runtime, type, intro, extro;
    std::string trigger;    // "Timed" for a timed event
    std::string timedStart; // hh:mm:ss.t
};

// The automation's special events, as the play list's delete needs them.
class SpecialEventStatus {
public:
    virtual ~SpecialEventStatus() = default;
    // Phase 0 of the special-event handler: the row-4 entry of this Dir# is a playable special
    // event, which the deck that took it from slot 1 still refers to, so deleting the slot must
    // not release it.
    virtual bool isPlayableSpecialEvent(std::int32_t dirNumber) const = 0;
};

// What the play list shows: the play-list view of the main window. Does nothing until the
// window attaches itself.
class PlayListView {
public:
    virtual ~PlayListView() = default;
    // The full redraw of the list with its start times.
    virtual void redrawList() {}
};

// The on-air play list: 500 slots, slot 1 the next event, kept packed (slots 1..Schedulenumber
// used, every later slot empty). Notes and events that are no library cart live outside the
// list (note texts, directory row 4); each belongs to exactly one slot or deck, and this
// object is the one allocator that hands them out and takes them back.
class PlayList {
public:
    static constexpr int kSlots = 500;
    // What "LOAD LIST" says when the list has no slot left for the file's events.
    static constexpr const char* kFullMessage = "The Schedule is FULL";
    // What an insert into a list with no slot left says: moving slot 500 out of the list would
    // lose that event.
    static constexpr const char* kNoSlotMessage =
        "ERROR: The event was not added to the play list: all 500 places are in use";

    // `noteTextArray` is grown to LibrarySize + 1 entries when shorter.
    PlayList(library::Directory& directory, std::vector<std::string>& noteTextArray);
    PlayList(const PlayList&) = delete;
    PlayList& operator=(const PlayList&) = delete;

    // The special events are made after the list they work on, so they are connected once they
    // exist; until then no deck can hold one and nothing counts as playable. `events` must
    // outlive the list or be disconnected first.
    void connectSpecialEvents(const SpecialEventStatus& events) { special_ = &events; }
    void disconnectSpecialEvents() { special_ = nullptr; }
    void attachView(PlayListView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    // `LoadStack`: the play-list view redrawn with its start times.
    void LoadStack() { view_->redrawList(); }

    // --- State -------------------------------------------------------------------------
    const ScheduleSlot& Schedule(int slot) const { return slots_.at(checked(slot)); }
    // Computed start time of slots 1..501 (501: when the list runs out).
    const std::string& ScheduleAutoTime(int slot) const;
    void setScheduleAutoTime(int slot, std::string text);
    const std::string& ScheduleLogTime(int slot) const { return logTimes_.at(checked(slot)); }
    int Schedulenumber() const { return schedulenumber_; }
    bool full() const { return schedulenumber_ >= kSlots; }
    // Slot number on the first view line, kept within -2..495.
    int Schedulemark() const { return schedulemark_; }
    void setSchedulemark(int mark);
    // False only between a cut and the delete that carries it out.
    bool releaseOnDelete = true;

    library::Directory& directory() { return directory_; }
    const library::Directory& directory() const { return directory_; }
    const std::vector<std::string>& noteTextArray() const { return notes_; }
    int librarySize() const { return directory_.LibrarySize(); }

    // The directory entry a Dir# refers to: row 1 for a library cart, row 4 for a non-library
    // event; nullptr for a note, an empty slot or a Dir# outside the directory.
    const library::DirectoryInfo* entryOf(std::int32_t dirNumber) const;
    // The note text of a note Dir#, nullptr otherwise.
    const std::string* noteOf(std::int32_t dirNumber) const;
    // The cart number a slot shows: the entry's Cart #, "NOTE" for a note, empty when none.
    std::string cartNumberOf(std::int32_t dirNumber) const;
    // The same without a copy: valid until the entry or the list changes.
    std::string_view cartNumberView(std::int32_t dirNumber) const;
    // The row-4 entry of this Dir# was allocated as a special event (NewEvent::special).
    bool isSpecialEntry(std::int32_t dirNumber) const;

    // --- Operations ----------------------------------------------------------------------
    // Recounts the used slots.
    void FindScheduleNumber();

    // Makes a used slot name another Dir#, for a library change that renumbers the carts.
    // The slot's other rows and texts stay; what the old Dir# referred to is not released.
    void renumberSlot(int slot, std::int32_t dirNumber);

    // `MoveEvents`: the event of used slot `from` moves to used slot `to` with its rows, start
    // and log times; the slots between close up behind it. Nothing is given back or taken.
    // False when either slot is not a used slot.
    bool moveEvent(int from, int to);

    // Puts the event at `slot` (slots from there on move down one place; a slot past the end
    // of the list becomes the next free one, so the list stays packed). A full list is refused
    // with `kNoSlotMessage`, logged; no note or row-4 entry is taken then. A note or row-4 entry
    // that cannot be had is refused with a message as well. Returns the slot filled.
    std::optional<int> insertEvent(int slot, const NewEvent& event, platform::Dialogs& dialogs,
                                   links::EventLog& log);
    // The same at the end of the list.
    std::optional<int> appendEvent(const NewEvent& event, platform::Dialogs& dialogs,
                                   links::EventLog& log) {
        return insertEvent(schedulenumber_ + 1, event, dialogs, log);
    }

    // Inserts an event typed in by the operator at `slot`: a cart number the library knows is
    // that library cart, any other becomes a row-4 entry of the texts. A blank cart number does
    // nothing. `rotation` sets the Rota row.
    std::optional<int> LoadSpecialEventToStack(int slot, const EventTexts& texts, bool rotation,
                                               const CartLookup& carts, platform::Dialogs& dialogs,
                                               links::EventLog& log);

    // Overwrites the rows of a used slot (the automation engine's autofill and its timed-flag
    // reset). The caller keeps the ownership rule: a note or row-4 entry that the slot held
    // and no longer refers to must be released first (NoteNonExistDelete).
    void setSlotRows(int slot, const ScheduleSlot& rows);

    // Removes slot n; later slots move up. Releases the slot's note or row-4 entry unless it
    // is a playable special event or a cut is carrying it (`releaseOnDelete` false, which is
    // then set back to true).
    void ScheduleDelete(int n);

    // Gives back what Dir# d refers to outside the library: a row-4 entry is emptied (all but
    // its Flag), a note text freed. A library Dir# is left alone.
    void NoteNonExistDelete(std::int32_t d);

    // Empties every slot (start times "0", log times empty), releasing the notes and row-4
    // entries the slots held; entries a deck holds stay. Schedulemark -2; redraws.
    void ClearOnAirPlaylistWithoutMessage();
    // Asks first; on Yes clears and logs "CLRLIST".
    void ClearOnAirPlayList(platform::Dialogs& dialogs, links::EventLog& log);

    // --- The allocator of notes and row-4 entries ---------------------------------------
    // Takes a free note for the text and returns its Dir#. When all are in use, refuses with
    // a message and a log line (an entry in use is never overwritten).
    std::optional<std::int32_t> allocateNote(std::string text, platform::Dialogs& dialogs,
                                             links::EventLog& log);
    // Takes the first free row-4 entry (blank Cart #), fills it and returns its Dir#. Refused
    // with a message and a log line when all are in use or the entry's Cart # is blank.
    std::optional<std::int32_t> allocateRow4(const library::DirectoryInfo& entry,
                                             platform::Dialogs& dialogs, links::EventLog& log,
                                             bool special = false);
    int freeNotes() const;
    int freeRow4Entries() const;

private:
    static std::size_t checked(int slot);
    void placeAt(int slot, const ScheduleSlot& rows, std::string logTime);

    library::Directory& directory_;
    std::vector<std::string>& notes_;
    const SpecialEventStatus* special_ = nullptr;
    PlayListView noView_;
    PlayListView* view_ = &noView_;
    std::vector<bool> noteUsed_;    // a note may have a blank text, so its use is kept apart
    std::vector<bool> row4Special_; // row-4 entries allocated as special events

    std::array<ScheduleSlot, kSlots + 1> slots_{};    // [0] unused
    std::array<std::string, kSlots + 2> autoTimes_{}; // [0] unused, [501] end of list
    std::array<std::string, kSlots + 1> logTimes_{};  // [0] unused
    int schedulenumber_ = 0;
    int schedulemark_ = 1;
};

} // namespace kestrane::playback
