#pragma once

#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryView.h"
#include "main/library/SearchViews.h"
#include "main/links/EventLog.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Single changes of the library between scans. A recording, the editor, the import folder, an
// update command, the library manager or a played voice track queues one changed entry; the
// change run inserts, replaces or removes that entry of row 1 and keeps every Dir# held
// elsewhere (play list, players, cart wall, music categories, cut buffer, views) pointing at
// the same cart. Nothing is rescanned.
namespace kestrane::library {

// The tags of queued changes.
namespace changetag {
inline constexpr const char* kNew = "NEWRECD-";
inline constexpr const char* kChanged = "CHANGED-";
inline constexpr const char* kDeleted = "DELETED-";
} // namespace changetag

// The kinds ZarviksUpdateDirectory takes: 1 new file, 2 changed file, 3 deleted file.
enum class ChangeKind { New = 1, Changed = 2, Deleted = 3 };
const char* changeTag(ChangeKind kind);

// One queued change: its tag and the cart as it now is (for a deletion: as it was).
struct DirectoryChange {
    std::string tag;
    DirectoryInfo entry;
};

// --- the Dir# rules every holder applies ------------------------------------------------------

// A Dir# held elsewhere after a library entry was inserted at `pos`: a library Dir# from pos
// on moves up one; notes, row-4 events and carts before pos keep theirs.
std::int32_t dirNumberAfterInsert(std::int32_t dirNumber, int pos, int librarySize);
// A Dir# held elsewhere after the library entry at `pos` was removed: a library Dir# above pos
// moves down one; the removed cart itself becomes 0 (nothing), so its holder never ends up
// naming the cart that moved into its place.
std::int32_t dirNumberAfterRemoval(std::int32_t dirNumber, int pos, int librarySize);

// Something outside the library that holds Dir# values (the play list, the players, the cart
// wall, the music category directory, the cut buffer). Each call comes after one change is
// complete: row 1, DirectoryCount and the views already describe the library with it.
class DirectoryListener {
public:
    virtual ~DirectoryListener() = default;
    // `entry` now stands at `pos`; library Dir#s from pos on moved up one
    // (dirNumberAfterInsert).
    virtual void onEntryInserted(int pos, const DirectoryInfo& entry) = 0;
    // The entry at `pos` was replaced by `entry`; no Dir# moved.
    virtual void onEntryChanged(int pos, const DirectoryInfo& entry) = 0;
    // `removed`, the cart that stood at `pos`, is gone; library Dir#s above pos moved down one
    // and a holder of pos itself holds nothing now (dirNumberAfterRemoval).
    virtual void onEntryRemoved(int pos, const DirectoryInfo& removed) = 0;
};

class LibraryChanges {
public:
    // `views` patches the sorted views through `arrays`, the same station tables it was built
    // over.
    // `folder`: the scan's file list, listed again with refresh on; `recorder`: the old recorder
    // panel, which follows its cart after a run; `managerLists`: the Library Manager's lists,
    // listed again after a run.
    LibraryChanges(Directory& directory, SearchViews& views, SearchViewArrays arrays,
                   CartChecker& checker, CartRotations& rotations, LibraryFolder& folder,
                   RecorderState& recorder, LibraryManagerLists& managerLists,
                   links::EventLog& log);

    // What a run shows goes to `view` (nothing until a window attaches); it must outlive this.
    void attachView(LibraryView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // Holders outside the library, told of every change in the order they were added. A
    // listener must outlive this object.
    void addListener(DirectoryListener& listener);

    // --- the queue ------------------------------------------------------------------------
    // The changes waiting (it grows as needed: a long run that meets many changes loses none).
    int DirectoryChangeCount() const { return static_cast<int>(queue_.size()); }
    const std::vector<DirectoryChange>& DirectoryChangeQueue() const { return queue_; }
    // Appends a change without applying it (callers then call BriselDirChanged).
    void queueChange(ChangeKind kind, const DirectoryInfo& entry);

    // Set while a change run applies the queue (dirChangeRunning, kept on the checker, which
    // holds back cart checks while it is set).
    bool dirChangeRunning() const { return checker_.dirChangeRunning; }

    // --- the change run -------------------------------------------------------------------
    // Applies every queued change in order. A call made while a run works applies nothing and
    // leaves the queue for the next call. With refresh on, the file lists, the search screen,
    // the cart display, the old recorder panel and the play list are redrawn at the end; with
    // it off, the cart display and the play list.
    void BriselDirChanged(bool refresh);

    // The row-1 position at which a new file belongs: the first entry whose file name
    // (upper-cased) sorts after the new file's name (upper-cased), by character code; when none
    // does, DirectoryCount (the place of "BREAK", which moves up one).
    int FindNewRecd(std::string_view path) const;

    // The one door for single changes: queues the entry with the tag of its kind and applies
    // the queue. A deleted rotation member first hands its last-played mark on. An entry
    // without a cart number (a file that could not be read) is refused and logged: it would
    // otherwise become a blank entry that ends row 1. True when the change was queued.
    bool ZarviksUpdateDirectory(ChangeKind kind, bool refresh, const DirectoryInfo& entry);

private:
    void applyNew(int pos, const DirectoryInfo& e, bool refresh);
    void applyChanged(int pos, const DirectoryInfo& e, bool refresh);
    void applyDeleted(int pos, bool refresh);
    void insertIntoViews(int pos);
    void setSearchTexts(int pos, const DirectoryInfo& e);
    void redrawAfterRun();
    void showCartDisplayAgain();
    void finishCall();

    Directory& directory_;
    SearchViews& views_;
    SearchViewArrays a_;
    CartChecker& checker_;
    CartRotations& rotations_;
    LibraryFolder& folder_;
    RecorderState& recorder_;
    LibraryManagerLists& managerLists_;
    links::EventLog& log_;
    DetachedLibraryView defaultView_;
    LibraryView* view_ = &defaultView_;
    std::vector<DirectoryChange> queue_;
    std::vector<DirectoryListener*> listeners_;
    int row2Used_ = 0; // entries of row 2 the last run filled
};

} // namespace kestrane::library
