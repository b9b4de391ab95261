/*
 * Keeps the on-air list as parallel arrays indexed by slot, and hands out the note texts and
 * directory row-4 entries that slots refer to by Dir#. An insert first checks or allocates its
 * Dir#, then shifts later slots down and recounts; a delete releases its Dir#, then closes the gap
 * and recounts. The used-slot count bounds inserts and moves, so it has to follow each change of
 * what the slots hold. A note is in use by its flag, a row-4 entry by its non-blank Cart #.
 * Inserts, moves and deletes leave the redraw to their caller; clearing the list and loading an
 * operator's event do it themselves.
 */
#include "main/playback/PlayList.h"

#include "common/TimeText.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <algorithm>
#include <stdexcept>

namespace kestrane::playback {

using library::decodeDirNumber;
using library::DirectoryInfo;
using library::DirKind;

PlayList::PlayList(library::Directory& directory, std::vector<std::string>& noteTextArray)
    : directory_(directory), notes_(noteTextArray) {
    // One more than the library size, so that note and row-4 numbers, which start at 1, index the
    // vectors directly; element 0 stays unused.
    const auto size = static_cast<std::size_t>(directory_.LibrarySize()) + 1;
    // Grown but not shrunk: the vector belongs to the caller, and a longer one keeps its extra
    // texts.
    if (notes_.size() < size)
        notes_.resize(size);
    noteUsed_.assign(size, false);
    // Row-4 entries already filled at this point count as ordinary events, since the special mark
    // is set by allocateRow4 alone.
    row4Special_.assign(size, false);
    // Notes already holding text (a list rebuilt around existing state) count as taken.
    for (std::size_t k = 1; k < size; ++k)
        noteUsed_[k] = !notes_[k].empty();
}

// Slot 0 has to be refused here: the arrays do have an element 0, so their own at() would accept
// it.
std::size_t PlayList::checked(int slot) {
    if (slot < 1 || slot > kSlots)
        throw std::out_of_range("play-list slot out of range");
    return static_cast<std::size_t>(slot);
}

// Accepts one slot more than checked() does, because element 501 holds the time at which the list
// runs out.
const std::string& PlayList::ScheduleAutoTime(int slot) const {
    if (slot < 1 || slot > kSlots + 1)
        throw std::out_of_range("start-time slot out of range");
    return autoTimes_[static_cast<std::size_t>(slot)];
}

void PlayList::setScheduleAutoTime(int slot, std::string text) {
    if (slot < 1 || slot > kSlots + 1)
        throw std::out_of_range("start-time slot out of range");
    autoTimes_[static_cast<std::size_t>(slot)] = std::move(text);
}

// The top line may lie above slot 1: -2 leaves three lines before it. At the other end 600 becomes
// 495, which keeps the last slots in view.
void PlayList::setSchedulemark(int mark) {
    schedulemark_ = std::clamp(mark, -2, kSlots - 5);
}

bool CartnoISSpecialEvent(std::string_view cart) {
    return specialKindOf(platform::trim(cart)) != SpecialKind::None;
}

// The index is tested before row4Special_ is read, as a Dir# can decode to a row-4 position beyond
// the library size.
bool PlayList::isSpecialEntry(std::int32_t dirNumber) const {
    const auto ref = decodeDirNumber(dirNumber, librarySize());
    return ref.kind == DirKind::Row4 && ref.index <= librarySize() &&
           row4Special_[static_cast<std::size_t>(ref.index)];
}

// DirNumber is overwritten along with the other rows, so a slot may turn used or empty; hence the
// recount. Start and log times of the slot stay as they were.
void PlayList::setSlotRows(int slot, const ScheduleSlot& rows) {
    slots_.at(checked(slot)) = rows;
    FindScheduleNumber();
}

const DirectoryInfo* PlayList::entryOf(std::int32_t dirNumber) const {
    const auto ref = decodeDirNumber(dirNumber, librarySize());
    switch (ref.kind) {
    case DirKind::Library:
        return &directory_.at(1, ref.index);
    case DirKind::Row4:
        // A number past the last row-4 entry still decodes as Row4, so it is caught here instead
        // of reaching the directory.
        if (ref.index > librarySize())
            return nullptr;
        return &directory_.at(4, ref.index);
    default:
        return nullptr;
    }
}

const std::string* PlayList::noteOf(std::int32_t dirNumber) const {
    const auto ref = decodeDirNumber(dirNumber, librarySize());
    if (ref.kind != DirKind::Note)
        return nullptr;
    return &notes_[static_cast<std::size_t>(ref.index)];
}

std::string PlayList::cartNumberOf(std::int32_t dirNumber) const {
    return std::string(cartNumberView(dirNumber));
}

std::string_view PlayList::cartNumberView(std::int32_t dirNumber) const {
    // Notes have no directory entry, so entryOf would give nullptr for them and they would look
    // like empty slots.
    if (noteOf(dirNumber))
        return "NOTE";
    if (const auto* e = entryOf(dirNumber))
        return e->Cart.str();
    return {};
}

// Counts used slots rather than finding the last one; the two agree only while the list is packed.
// With slots 1 and 3 used the result is 2, and slot 3 would be out of reach of moveEvent.
void PlayList::FindScheduleNumber() {
    int n = 0;
    for (int k = 1; k <= kSlots; ++k)
        if (slots_[static_cast<std::size_t>(k)].DirNumber != 0)
            ++n;
    schedulenumber_ = n;
}

void PlayList::renumberSlot(int slot, std::int32_t dirNumber) {
    auto& rows = slots_.at(checked(slot));
    // Zero on either side would fill an empty slot or empty a used one. As neither can happen, the
    // count stays right without a recount.
    if (rows.DirNumber == 0 || dirNumber == 0)
        throw std::invalid_argument("a renumbering keeps the list packed");
    rows.DirNumber = dirNumber;
}

// Equal slot numbers change nothing and still return true. The three arrays have to be rotated
// alike, or an event would end up with another event's times.
bool PlayList::moveEvent(int from, int to) {
    FindScheduleNumber();
    if (from < 1 || to < 1 || from > schedulenumber_ || to > schedulenumber_)
        return false;
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    if (f < t) {
        // Moving 2 to 5 rotates slots 2..5 left by one: the old 3, 4, 5 land in 2, 3, 4 and the
        // moved event in 5.
        std::rotate(slots_.begin() + f, slots_.begin() + f + 1, slots_.begin() + t + 1);
        std::rotate(autoTimes_.begin() + f, autoTimes_.begin() + f + 1, autoTimes_.begin() + t + 1);
        std::rotate(logTimes_.begin() + f, logTimes_.begin() + f + 1, logTimes_.begin() + t + 1);
    } else if (t < f) {
        // Moving 5 to 2 rotates slots 2..5 right by one: the event lands in 2 and the old 2, 3, 4
        // in 3, 4, 5.
        std::rotate(slots_.begin() + t, slots_.begin() + f, slots_.begin() + f + 1);
        std::rotate(autoTimes_.begin() + t, autoTimes_.begin() + f, autoTimes_.begin() + f + 1);
        std::rotate(logTimes_.begin() + t, logTimes_.begin() + f, logTimes_.begin() + f + 1);
    }
    return true;
}

// Whatever slot 500 holds is overwritten, so the caller must have ruled out a full list. Start
// times are not shifted; they stay with their slot number until setScheduleAutoTime writes them.
void PlayList::placeAt(int slot, const ScheduleSlot& rows, std::string logTime) {
    // Runs from the end towards the slot, so each element is copied on before it is overwritten.
    for (int k = kSlots; k > slot; --k) {
        const auto to = static_cast<std::size_t>(k);
        slots_[to] = slots_[to - 1];
        logTimes_[to] = std::move(logTimes_[to - 1]);
    }
    slots_[static_cast<std::size_t>(slot)] = rows;
    logTimes_[static_cast<std::size_t>(slot)] = std::move(logTime);
    FindScheduleNumber();
}

// The Dir# is settled before any slot moves, so a refusal or an exception leaves the list as it
// was. A full list is refused even earlier, before a note or row-4 entry could be taken and then
// belong to no slot.
std::optional<int> PlayList::insertEvent(int slot, const NewEvent& event,
                                         platform::Dialogs& dialogs, links::EventLog& log) {
    FindScheduleNumber();
    if (full()) {
        // Moving slot 500 out of the list would lose that event and leak its entry.
        log.UpdateEventLog("X", "LISTFULL", "Event not added", "ALL", kNoSlotMessage);
        dialogs.notify(kNoSlotMessage);
        return std::nullopt;
    }
    // An insert past the end of the list would leave empty slots between events.
    const int at = std::clamp(slot, 1, schedulenumber_ + 1);

    // Only the flags and timed start of these rows count; each case below replaces DirNumber.
    ScheduleSlot rows = event.rows;
    switch (event.kind) {
    case NewEvent::Kind::Owned: {
        if (event.dirNumber <= 0)
            throw std::invalid_argument("an empty event has no slot");
        // A handed-back note or row-4 entry must still be taken, or it could be handed out
        // to a second event.
        const auto ref = decodeDirNumber(event.dirNumber, librarySize());
        const auto* entry = entryOf(event.dirNumber);
        // A library cart may stand in many slots and needs no claim. An undecodable Dir# matches
        // none of the three and is refused like a free entry.
        const bool taken =
            ref.kind == DirKind::Library ||
            (ref.kind == DirKind::Note && noteUsed_[static_cast<std::size_t>(ref.index)]) ||
            (ref.kind == DirKind::Row4 && entry && !platform::trim(entry->Cart.str()).empty());
        if (!taken)
            throw std::invalid_argument("the event refers to a free entry");
        rows.DirNumber = event.dirNumber;
        break;
    }
    case NewEvent::Kind::Note: {
        const auto d = allocateNote(event.noteText, dialogs, log);
        if (!d)
            return std::nullopt;
        rows.DirNumber = *d;
        break;
    }
    case NewEvent::Kind::NonLibrary: {
        const auto d = allocateRow4(event.entry, dialogs, log, event.special);
        if (!d)
            return std::nullopt;
        rows.DirNumber = *d;
        break;
    }
    }
    placeAt(at, rows, event.logTime);
    return at;
}

// Returns the slot filled, or nothing for a blank cart number or a refused insert. The insert may
// fill an earlier slot than asked for, so callers should go by the returned one.
std::optional<int> PlayList::LoadSpecialEventToStack(int slot, const EventTexts& texts,
                                                     bool rotation, const CartLookup& carts,
                                                     platform::Dialogs& dialogs,
                                                     links::EventLog& log) {
    const std::string cart = platform::trim(texts.cart);
    if (cart.empty())
        return std::nullopt;

    NewEvent event;
    // A row-1 position is itself the Dir# of a library cart, so it goes in as it is. The
    // operator's texts are then unused: the library entry supplies title and runtime.
    if (const int found = carts.findCart(cart); found > 0) {
        event = NewEvent::owned(found);
    } else {
        DirectoryInfo info;
        info.Cart = cart;
        info.Text = texts.text;
        info.Title = texts.title;
        info.Runtime = texts.runtime;
        info.Intro = texts.intro;
        info.Extro = texts.extro;
        info.Type = texts.type;
        // The operator's event panel types special events by name; any other number is a cart
        // the library does not have.
        event = NewEvent::nonLibrary(std::move(info), CartnoISSpecialEvent(cart));
    }
    // Set after the branches above, because both replace the whole event, rows included.
    event.rows.Rota = rotation ? 1 : 0;
    if (texts.trigger == "Timed") {
        // A negative result means the text could not be read. Midnight gives 0 and is accepted,
        // and 01:00:00.5 gives 36005 tenths.
        const auto start = common::RunTimeToTenths(texts.timedStart);
        if (start >= 0) {
            event.rows.Timd = 1;
            event.rows.TimedTime = start;
        } else {
            // A timed event with an unreadable start would start at no sensible time.
            log.UpdateEventLog("X", "BADTIME", cart + " timed start unreadable", "",
                               "The timed start \"" + texts.timedStart + "\" of " + cart +
                                   " can not be read; the event was loaded untimed");
        }
    }
    const auto placed = insertEvent(slot, event, dialogs, log);
    if (placed)
        LoadStack();
    return placed;
}

// The Dir# is read and released before the shift, which overwrites the slot.
void PlayList::ScheduleDelete(int n) {
    const auto at = checked(n);
    const std::int32_t d = slots_[at].DirNumber;
    const auto ref = decodeDirNumber(d, librarySize());
    // With no special events connected, no entry is kept for a deck and the slot's row-4 entry is
    // released.
    const bool keptByDeck =
        ref.kind == DirKind::Row4 && special_ && special_->isPlayableSpecialEvent(d);
    if (!keptByDeck && releaseOnDelete)
        NoteNonExistDelete(d);
    // A cut suppresses the release for one delete; left false, later deletes would leave their
    // notes and entries taken for good.
    releaseOnDelete = true;

    for (std::size_t k = at; k < kSlots; ++k) {
        slots_[k] = slots_[k + 1];
        autoTimes_[k] = std::move(autoTimes_[k + 1]);
        logTimes_[k] = std::move(logTimes_[k + 1]);
    }
    slots_[kSlots] = ScheduleSlot{};
    // Copied, not moved, so that element 501 keeps the time at which the list runs out.
    autoTimes_[kSlots] = autoTimes_[kSlots + 1];
    logTimes_[kSlots].clear();
    FindScheduleNumber();
}

// Does not look whether a slot still refers to the Dir#; the caller must drop or replace that
// reference, or the slot will show whatever the entry is next used for.
void PlayList::NoteNonExistDelete(std::int32_t d) {
    const auto ref = decodeDirNumber(d, librarySize());
    if (ref.kind == DirKind::Row4) {
        if (ref.index > librarySize())
            return;
        auto& e = directory_.at(4, ref.index);
        // Flag belongs to the place in the directory rather than to the event, so it outlives the
        // clearing, as it does the filling in allocateRow4.
        const auto flag = e.Flag;
        e.clear();
        e.Flag = flag;
        row4Special_[static_cast<std::size_t>(ref.index)] = false;
    } else if (ref.kind == DirKind::Note) {
        const auto k = static_cast<std::size_t>(ref.index);
        notes_[k].clear();
        noteUsed_[k] = false;
    }
}

// Releases what each slot holds without asking special_ or releaseOnDelete, unlike ScheduleDelete.
void PlayList::ClearOnAirPlaylistWithoutMessage() {
    for (int k = 1; k <= kSlots; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // The slots' own entries go back; a deck's entries are in no slot and stay.
        NoteNonExistDelete(slots_[at].DirNumber);
        slots_[at] = ScheduleSlot{};
        autoTimes_[at] = "0";
        logTimes_[at].clear();
    }
    schedulenumber_ = 0;
    schedulemark_ = -2;
    LoadStack();
}

void PlayList::ClearOnAirPlayList(platform::Dialogs& dialogs, links::EventLog& log) {
    if (!dialogs.ask("Would you like to clear the entire Play list?"))
        return;
    ClearOnAirPlaylistWithoutMessage();
    log.UpdateEventLog("X", "CLRLIST", "The entire on air play list was cleared", "",
                       "Cleared On Air play list");
}

std::optional<std::int32_t> PlayList::allocateNote(std::string text, platform::Dialogs& dialogs,
                                                   links::EventLog& log) {
    const int n = librarySize();
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (noteUsed_[at])
            continue;
        // The flag marks the note as taken even when its text is blank; going by the text, a blank
        // note would be handed out again.
        noteUsed_[at] = true;
        notes_[at] = std::move(text);
        return library::noteDirNumber(k, n);
    }
    const std::string message = "ERROR: The note was not added to the play list: all " +
                                std::to_string(n) + " note places are in use";
    log.UpdateEventLog("X", "NOTEFULL", "Note not added", "ALL", message);
    dialogs.notify(message);
    return std::nullopt;
}

// A blank Cart # is logged without a dialog, while a full row 4 is both logged and shown.
std::optional<std::int32_t> PlayList::allocateRow4(const DirectoryInfo& entry,
                                                   platform::Dialogs& dialogs, links::EventLog& log,
                                                   bool special) {
    const std::string cart = platform::trim(entry.Cart.str());
    if (cart.empty()) {
        // A blank Cart # marks a free entry; storing one would let it be handed out twice.
        log.UpdateEventLog("X", "ROW4CART", "Event without cart number", "",
                           "An event without a cart number was not added to the play list");
        return std::nullopt;
    }
    const int n = librarySize();
    for (int k = 1; k <= n; ++k) {
        auto& e = directory_.at(4, k);
        if (!platform::trim(e.Cart.str()).empty())
            continue;
        // The assignment below copies the whole entry, Flag included, so the place's own Flag is
        // saved and put back.
        const auto flag = e.Flag;
        e = entry;
        // Stored trimmed, so " 123 " is kept as "123".
        e.Cart = cart;
        e.Flag = flag;
        // Written for ordinary events too, so a mark from an earlier use of the place can not make
        // them special.
        row4Special_[static_cast<std::size_t>(k)] = special;
        return library::row4DirNumber(k, n);
    }
    const std::string message = "ERROR: " + cart + " was not added to the play list: all " +
                                std::to_string(n) +
                                " places for events that are not library carts are in use";
    log.UpdateEventLog("X", "ROW4FULL", cart + " not added", "ALL", message);
    dialogs.notify(message);
    return std::nullopt;
}

int PlayList::freeNotes() const {
    // Starts at element 1: the unused element 0 is false and would count as a free note.
    return static_cast<int>(std::count(noteUsed_.begin() + 1, noteUsed_.end(), false));
}

// Uses the same blank Cart # test as allocateRow4, so the count matches the entries it could still
// fill.
int PlayList::freeRow4Entries() const {
    int free = 0;
    for (int k = 1; k <= librarySize(); ++k)
        if (platform::trim(directory_.at(4, k).Cart.str()).empty())
            ++free;
    return free;
}

} // namespace kestrane::playback
