#include "main/library/LibraryChanges.h"

#include "platform/Text.h"

#include <algorithm>
#include <filesystem>

namespace kestrane::library {

namespace {

template <class T> bool inside(const std::vector<T>& v, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < v.size();
}

} // namespace

const char* changeTag(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::New:
        return changetag::kNew;
    case ChangeKind::Changed:
        return changetag::kChanged;
    case ChangeKind::Deleted:
        return changetag::kDeleted;
    }
    return changetag::kChanged;
}

std::int32_t dirNumberAfterInsert(std::int32_t dirNumber, int pos, int librarySize) {
    // Dir# N is never a cart in use (row 1 keeps one entry free for the views), so no library
    // Dir# is pushed into the note range.
    if (dirNumber >= pos && dirNumber >= 1 && dirNumber < librarySize)
        return dirNumber + 1;
    return dirNumber;
}

std::int32_t dirNumberAfterRemoval(std::int32_t dirNumber, int pos, int librarySize) {
    if (dirNumber == pos && pos >= 1)
        return 0;
    if (dirNumber > pos && dirNumber <= librarySize)
        return dirNumber - 1;
    return dirNumber;
}

LibraryChanges::LibraryChanges(Directory& directory, SearchViews& views, SearchViewArrays arrays,
                               CartChecker& checker, CartRotations& rotations,
                               LibraryFolder& folder, RecorderState& recorder,
                               LibraryManagerLists& managerLists, links::EventLog& log)
    : directory_(directory), views_(views), a_(arrays), checker_(checker), rotations_(rotations),
      folder_(folder), recorder_(recorder), managerLists_(managerLists), log_(log) {}

void LibraryChanges::addListener(DirectoryListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void LibraryChanges::queueChange(ChangeKind kind, const DirectoryInfo& entry) {
    queue_.push_back({changeTag(kind), entry});
}

int LibraryChanges::FindNewRecd(std::string_view path) const {
    const std::string name =
        platform::toUpperAscii(std::filesystem::path(std::string(path)).filename().string());
    const int count = std::min(directory_.DirectoryCount, directory_.LibrarySize());
    for (int k = 1; k <= count; ++k) {
        const std::string other = platform::toUpperAscii(
            std::filesystem::path(directory_[k].Path.str()).filename().string());
        if (other > name)
            return k;
    }
    return directory_.DirectoryCount;
}

bool LibraryChanges::ZarviksUpdateDirectory(ChangeKind kind, bool refresh,
                                            const DirectoryInfo& entry) {
    if (platform::trim(entry.Cart.str()).empty()) {
        const std::string name = std::filesystem::path(entry.Path.str()).filename().string();
        log_.UpdateEventLog("F", "DIRUPD", "No cart: " + name, "",
                            "The directory was not updated for the file " +
                                (name.empty() ? std::string("(no name)") : name) +
                                ": it gave no cart number (unreadable or damaged)");
        return false;
    }
    if (kind == ChangeKind::Deleted)
        rotations_.SetLastCartRotationAfterDeleteFile(entry);
    queueChange(kind, entry);
    BriselDirChanged(refresh);
    return true;
}

void LibraryChanges::BriselDirChanged(bool refresh) {
    view_->showRecorderPanelEnabled(false);
    if (checker_.dirChangeRunning) {
        // A call from inside a run (through a listener or hook): the queue waits for the
        // next call.
        finishCall();
        return;
    }
    checker_.dirChangeRunning = true;

    // Row 2 shows the changes being applied; the queue starts again from empty, so changes
    // queued during this run wait for the next call.
    std::vector<DirectoryChange> changes;
    changes.swap(queue_);
    const int shown = std::min(static_cast<int>(changes.size()), directory_.LibrarySize());
    for (int i = 1; i <= shown; ++i)
        directory_.at(2, i) = changes[static_cast<std::size_t>(i - 1)].entry;
    for (int i = shown + 1; i <= row2Used_; ++i)
        directory_.at(2, i).clear();
    row2Used_ = shown;

    // DirectoryCount: the entries before the first blank cart number.
    int count = 0;
    while (count < directory_.LibrarySize() &&
           !platform::trim(directory_[count + 1].Cart.str()).empty())
        ++count;
    directory_.DirectoryCount = count;

    for (const DirectoryChange& change : changes) {
        const DirectoryInfo& e = change.entry;
        if (platform::trim(e.Cart.str()).empty())
            continue; // refused at the door; a blank entry would end row 1 early
        std::string tag = change.tag;
        // The change brings the entry as it now is: a renamed file's old path is no fault to
        // repair from the folder (and log) before the change replaces it.
        int pos = checker_.FindDirectoryEntry(e.Cart.str());
        if (tag == changetag::kNew) {
            if (pos > directory_.DirectoryCount)
                pos = FindNewRecd(e.Path.str());
            else
                tag = changetag::kChanged; // a new file of a cart already there replaces it
        }
        // A changed or deleted cart that is not in the library: nothing to do.
        if (pos < 1 || pos > directory_.DirectoryCount)
            continue;

        if (tag == changetag::kNew)
            applyNew(pos, e, refresh);
        else if (tag == changetag::kChanged)
            applyChanged(pos, e, refresh);
        else if (tag == changetag::kDeleted)
            applyDeleted(pos, refresh);
    }

    checker_.dirChangeRunning = false;
    if (refresh) {
        redrawAfterRun();
    } else if (!changes.empty()) {
        views_.search_Load(); // the lines drawn below show the library as it now is
        // Without the refresh (an update command, the import) the folder is not listed again,
        // but what shows a changed cart shows it as it now is: the cart display, and the play
        // list's lines (a cued player's among them) with the start times that follow from the
        // new run times.
        showCartDisplayAgain();
        view_->redrawPlayList();
    }
    finishCall();
}

void LibraryChanges::setSearchTexts(int pos, const DirectoryInfo& e) {
    if (inside(a_.titleDirectory, pos))
        a_.titleDirectory[static_cast<std::size_t>(pos)] = searchUpper(e.Title.str());
    if (inside(a_.textdirectory, pos))
        a_.textdirectory[static_cast<std::size_t>(pos)] = searchUpper(e.Text.str());
}

void LibraryChanges::insertIntoViews(int pos) {
    // The order of the station's views; each insert expects DirectoryCount elements in place.
    views_.titleListLower_Update(pos);
    views_.titleListUpper_Update(pos);
    views_.textListLower_Update(pos);
    views_.textListUpper_Update(pos);
    views_.runTimeList_Update(pos);
}

void LibraryChanges::applyNew(int pos, const DirectoryInfo& e, bool refresh) {
    const int count = directory_.DirectoryCount;
    const int size = directory_.LibrarySize();
    // The views need one element beyond the last entry while they insert: DirectoryCount + 1
    // may never exceed LibrarySize.
    if (count + 2 > size) {
        const std::string cart = platform::trim(e.Cart.str());
        log_.UpdateEventLog("F", cart, "Library full: " + cart, "ALL",
                            "The directory is full (" + std::to_string(size) +
                                " entries): cart number " + cart +
                                " was not added. Ombrix must be closed and reopened before "
                                "more audio files can be added to the library");
        return;
    }

    for (int j = count; j >= pos; --j) {
        directory_[j + 1] = directory_[j];
        if (inside(a_.titleDirectory, j + 1))
            a_.titleDirectory[static_cast<std::size_t>(j + 1)] =
                std::move(a_.titleDirectory[static_cast<std::size_t>(j)]);
        if (inside(a_.textdirectory, j + 1))
            a_.textdirectory[static_cast<std::size_t>(j + 1)] =
                std::move(a_.textdirectory[static_cast<std::size_t>(j)]);
    }
    directory_[pos] = e;
    setSearchTexts(pos, e);
    if (refresh)
        folder_.relistLibraryFolder();

    // The views: every Dir# from pos on moves up one, then pos goes in by its keys.
    for (auto* view : {&a_.runTimeList, &a_.titleListLower, &a_.titleListUpper, &a_.textListLower,
                       &a_.textListUpper}) {
        const int last = std::min<int>(count, static_cast<int>(view->size()) - 1);
        for (int i = 1; i <= last; ++i) {
            auto& d = (*view)[static_cast<std::size_t>(i)];
            if (d >= pos && d <= size)
                ++d;
        }
    }
    insertIntoViews(pos);
    directory_.DirectoryCount = count + 1;

    for (DirectoryListener* l : listeners_)
        l->onEntryInserted(pos, e);
    views_.moveSearchUpdate();
}

void LibraryChanges::applyChanged(int pos, const DirectoryInfo& e, bool refresh) {
    directory_[pos] = e;
    if (refresh)
        folder_.relistLibraryFolder();
    setSearchTexts(pos, e);

    // Re-sorted by its new keys; its Dir# stays.
    views_.search_Delete(pos);
    --directory_.DirectoryCount;
    insertIntoViews(pos);
    ++directory_.DirectoryCount;

    for (DirectoryListener* l : listeners_)
        l->onEntryChanged(pos, e);
    views_.moveSearchUpdate();
}

void LibraryChanges::applyDeleted(int pos, bool refresh) {
    const int count = directory_.DirectoryCount;
    const int size = directory_.LibrarySize();
    const DirectoryInfo removed = directory_[pos];
    if (refresh)
        folder_.relistLibraryFolder();

    for (int j = pos; j < count; ++j) {
        directory_[j] = directory_[j + 1];
        if (inside(a_.titleDirectory, j + 1))
            a_.titleDirectory[static_cast<std::size_t>(j)] =
                std::move(a_.titleDirectory[static_cast<std::size_t>(j + 1)]);
        if (inside(a_.textdirectory, j + 1))
            a_.textdirectory[static_cast<std::size_t>(j)] =
                std::move(a_.textdirectory[static_cast<std::size_t>(j + 1)]);
    }
    // Every entry after the last one stays blank.
    directory_[count].clear();
    if (inside(a_.titleDirectory, count))
        a_.titleDirectory[static_cast<std::size_t>(count)].clear();
    if (inside(a_.textdirectory, count))
        a_.textdirectory[static_cast<std::size_t>(count)].clear();

    views_.search_Delete(pos);
    directory_.DirectoryCount = count - 1;
    for (auto* view : {&a_.runTimeList, &a_.titleListLower, &a_.titleListUpper, &a_.textListLower,
                       &a_.textListUpper}) {
        const int last = std::min<int>(count - 1, static_cast<int>(view->size()) - 1);
        for (int i = 1; i <= last; ++i) {
            auto& d = (*view)[static_cast<std::size_t>(i)];
            if (d > pos && d <= size)
                --d;
        }
    }

    for (DirectoryListener* l : listeners_)
        l->onEntryRemoved(pos, removed);
    views_.moveSearchUpdate();
}

void LibraryChanges::redrawAfterRun() {
    views_.search_Load();
    managerLists_.reloadLibraryFileList();
    if (!view_->searchLinesInUse())
        views_.search_Update();

    showCartDisplayAgain();

    const int count = directory_.DirectoryCount;
    if (!recorder_.recorderBusy()) {
        const std::string cart = recorder_.recorderCart();
        const int at = platform::trim(cart).empty() ? count + 1 : checker_.FindDirectory(cart);
        if (at < 1 || at > count)
            recorder_.clearRecorder();
        else
            recorder_.setRecorderEntry(at);
    }

    view_->redrawPlayList();
}

void LibraryChanges::showCartDisplayAgain() {
    // The cart it showed, at its Dir# now; the first entry when it is gone.
    const int count = directory_.DirectoryCount;
    const std::string shown = view_->cartDisplayCart();
    const int at = platform::trim(shown).empty() ? count + 1 : checker_.FindDirectory(shown);
    view_->showCartDisplayAt(at >= 1 && at <= count ? at : 1);
}

void LibraryChanges::finishCall() {
    views_.moveSearchUpdate();
    view_->showRecorderPanelEnabled(true);
    view_->restoreCursor();
}

} // namespace kestrane::library
