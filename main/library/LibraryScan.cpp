#include "main/library/LibraryScan.h"

#include "common/CartFileName.h"
#include "main/library/PseudoCarts.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <array>
#include <charconv>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kestrane::library {

namespace fs = std::filesystem;

namespace {

// Line break of the station's messages.
constexpr const char* kBr = "\n\r";

// The file name of an entry's Path (the library folder and "/" before it).
std::string_view fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

auto timeKey(const platform::CivilTime& t) {
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

} // namespace

const char* const LibraryScan::kListErrorMessage =
    "ERROR:\n\r\n\rThe audio library can NOT be loaded !!!\n\rYou may not have security "
    "privileges\n\rfor access to the Library directory.\n\r\n\r";

LibraryScan::LibraryScan(Directory& directory, SearchViews& views, CartChecker& checker,
                         CartRotations& rotations, AudioFileNaming& naming,
                         AutoCartNumberTable& numbers, DeletedFilesMover& mover,
                         links::EventLog& log, platform::Dialogs& dialogs, platform::Clock& clock,
                         platform::TimerService& timers, const LibrarySettings& settings,
                         Ports ports, Places places)
    : directory_(directory), views_(views), checker_(checker), rotations_(rotations),
      naming_(naming), numbers_(numbers), mover_(mover), log_(log), dialogs_(dialogs),
      clock_(clock), timers_(timers), settings_(settings), ports_(ports),
      places_(std::move(places)) {
    // While a full load runs, automatic numbers come from the table built for it.
    naming_.attachLoadState(*this);
}

std::string LibraryScan::tooManyFilesMessage(int files) const {
    return std::string("MESSAGE") + kBr + kBr + "You are trying to rebuild a Directory with " +
           std::to_string(files) + " files in the Library folder. " + kBr +
           "The maximum Directory size without restarting the software is " +
           std::to_string(directory_.LibrarySize()) + " files." + kBr +
           "You must close and then reopen the software to reload the Directory.";
}

bool LibraryScan::refuseWhileRunning() {
    if (!directoryLoadRunning_)
        return false;
    // A second scan over a half-built directory would renumber files twice; the one that
    // runs already gives the operator the library as it is now.
    log_.UpdateEventLog("X", "LOAD DIR", "scan refused", "",
                        "A library scan was asked for while one was running; the request was "
                        "refused");
    return true;
}

LibraryScan::~LibraryScan() {
    ports_.work.cancel();
}

bool LibraryScan::listFolder() {
    folderChanged_ = false;
    const FolderRead read = readFolder();
    takeFolderNames(read);
    return read.listed;
}

LibraryScan::FolderRead LibraryScan::readFolder() {
    // A folder whose entries have not changed since its last listing (its change times the same
    // and older than the file system's time resolution) holds the names that listing read: a
    // rescan of an unchanged library looks at the folder instead of reading it again. The stamps
    // are taken before the listing, so a change made while it reads shows at the next look.
    if (!listWatch_ || listWatch_->folder() != libraryDirCopy_)
        listWatch_.emplace(libraryDirCopy_);
    if (!listWatch_->changed() && lastListed_ && listedFolder_ == libraryDirCopy_ &&
        dirFileList_.size() == listedOrder_.size())
        return {true, false};
    linksLeftOut_.clear();
    bool unchanged = false;
    const bool listed = listed_.listAgain(libraryDirCopy_, &linksLeftOut_, unchanged);
    lastListed_ = listed;
    // The file system gives an unchanged folder's names in the same order again: then they
    // sort as they did, and the list already holds them.
    if (!unchanged || listedFolder_ != libraryDirCopy_) {
        listedFolder_ = libraryDirCopy_;
        listedOrder_ = listed_.sortedOrder();
    }
    const std::size_t n = listedOrder_.size();
    bool same = dirFileList_.size() == n;
    for (std::size_t i = 0; same && i < n; ++i)
        same = dirFileList_[i] == listed_[listedOrder_[i]];
    return {listed, !same};
}

void LibraryScan::takeFolderNames(const FolderRead& read) {
    if (!read.namesChanged)
        return;
    const std::size_t n = listedOrder_.size();
    dirFileList_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        dirFileList_[i].assign(listed_[listedOrder_[i]]);
    ++listGeneration_;
}

void LibraryScan::relistLibraryFolder() {
    if (workerListing_) {
        relistWanted_ = true;
        return;
    }
    listFolder();
}

void LibraryScan::readOnWorker(bool twice) {
    workerFailure_.clear();
    try {
        workerRead_ = readFolder();
        if (twice) {
            const bool changedBefore = workerRead_.namesChanged;
            workerRead_ = readFolder();
            workerRead_.namesChanged = workerRead_.namesChanged || changedBefore;
        }
    } catch (const std::exception& e) {
        // Taken as a folder that could not be listed: the list stays as it was.
        workerRead_ = FolderRead{};
        workerFailure_ = e.what();
        return;
    }
    {
        std::vector<std::string_view> names;
        names.reserve(listedOrder_.size());
        for (const std::uint32_t at : listedOrder_)
            names.push_back(listed_[at]);
        // The names become the next list when they differ from the one held.
        findFilesLeftOut(names, workerRead_.namesChanged ? listGeneration_ + 1 : listGeneration_);
    }
    // The files whose names are not coded are opened and measured here, before the numbering
    // pass names them on the window thread from these answers. A list whose every name was
    // coded when it was last numbered has none.
    if (!workerRead_.namesChanged && marksOf_ == listGeneration_ &&
        numberedAt_.size() == dirFileList_.size())
        return;
    for (const std::uint32_t at : listedOrder_) {
        const std::string_view name = listed_[at];
        if (codedNameMarks(name))
            continue;
        try {
            AudioFileNaming::readAhead(libraryDirCopy_ / name, *readAhead_);
        } catch (const std::exception&) {
            // Left to the naming, which reads the file itself and meets the failure there.
        }
    }
}

void LibraryScan::findFilesLeftOut(const std::vector<std::string_view>& names,
                                   std::uint64_t generation) {
    const auto look = [&](std::string_view name) -> std::optional<FileLeftOut> {
        try {
            return unplayableLibraryFile(libraryDirCopy_ / name);
        } catch (const std::exception&) {
            // A file that cannot be looked at is left to the naming and the cart check.
            return std::nullopt;
        }
    };
    // The list looked at last time, in the same folder: the files found whole then are not
    // opened again (a rescan of a large library costs little more than looking at its folder),
    // and only those left out are looked at again: a copy that has finished since is a cart.
    if (lookedAt_ && lookedAt_->first == libraryDirCopy_ && lookedAt_->second == generation) {
        for (auto it = filesLeftOut_.begin(); it != filesLeftOut_.end();) {
            if (auto why = look(it->first)) {
                it->second = std::move(*why);
                ++it;
            } else {
                it = filesLeftOut_.erase(it);
            }
        }
        return;
    }
    filesLeftOut_.clear();
    for (const std::string_view name : names)
        if (codedNameMarks(name))
            if (auto why = look(name))
                filesLeftOut_.emplace(std::string(name), std::move(*why));
    lookedAt_.emplace(libraryDirCopy_, generation);
}

void LibraryScan::logLinksLeftOut() {
    // A link could bring any file of the PC into the library (and have it renamed, moved to
    // "Deleted Files" or aired); only files stored in the library folder itself are carts.
    for (const std::string& name : linksLeftOut_)
        log_.UpdateEventLog("F", "LOAD DIR", "Link left out", "",
                            "The library folder's entry " + name +
                                " is a symbolic link; only files stored in the library folder "
                                "itself are carts, so it was left out of the directory");
}

void LibraryScan::stage(const std::string& text) {
    progress_.stage = text;
    if (progress_.windowVisible)
        view_->showLoadProgress(progress_);
}

void LibraryScan::Update_Dots() {
    progress_.dots = progress_.dots >= 3 ? 0 : progress_.dots + 1;
    if (progress_.windowVisible)
        view_->showLoadProgress(progress_);
}

void LibraryScan::showMessage(Mode mode, const std::string& text) {
    // The first scan runs from the main clock: its messages must not stop the station.
    if (mode == Mode::First)
        dialogs_.notify(text);
    else
        dialogs_.message(text);
}

void LibraryScan::startUpLog(Mode mode, const std::string& line) {
    if (mode != Mode::Quiet)
        ports_.startUpNotes.add(line);
}

int LibraryScan::libraryCartCount() const {
    int n = 0;
    while (n + 1 <= directory_.LibrarySize() && !directory_[n + 1].Cart.empty())
        ++n;
    return std::max(0, n - 2);
}

// --- the passes ----------------------------------------------------------------------------

void LibraryScan::removeDuplicates() {
    stage("Deleting dup carts");
    if (folderChanged_)
        listFolder();
    // Which names share a cart depends on the names alone: a list the last pass found no pair
    // in has none now.
    if (noDuplicatesIn_ == listGeneration_)
        return;
    // The list is kept as the folder stands: a moved name leaves it.
    std::vector<std::string>& names = dirFileList_;
    std::vector<std::string> carts;
    carts.reserve(names.size());
    for (const std::string& name : names)
        carts.push_back(common::GetCartNo(name));

    // Pairs whose move failed (a locked or read-only file) are left as they are, so the pass
    // cannot repeat for ever on them; the failed move is logged by the mover.
    std::set<std::pair<std::string, std::string>> leftAlone;
    bool pairFound = false;
    std::size_t r = 0;
    while (r < names.size()) {
        const std::string& cart = carts[r];
        bool moved = false;
        if (!cart.empty()) {
            for (std::size_t i = 1; i <= 10 && r + i < names.size(); ++i) {
                if (carts[r + i] != cart)
                    continue;
                pairFound = true;
                if (leftAlone.count({names[r], names[r + i]}))
                    continue;
                const fs::path a = libraryDirCopy_ / names[r];
                const fs::path b = libraryDirCopy_ / names[r + i];
                // The one created earlier leaves; on equal times the one that sorts first.
                const bool aNotNewer =
                    timeKey(GetFileCreationTime(a)) <= timeKey(GetFileCreationTime(b));
                const std::size_t victim = aNotNewer ? r : r + i;
                mover_.moveReasonText = aNotNewer ? "Dup(1): " : "Dup(2): ";
                if (mover_.MoveFileToDeletedFolder(libraryDirCopy_ / names[victim])) {
                    names.erase(names.begin() + static_cast<std::ptrdiff_t>(victim));
                    ++listGeneration_;
                    carts.erase(carts.begin() + static_cast<std::ptrdiff_t>(victim));
                    moved = true;
                    break;
                }
                leftAlone.insert({names[r], names[r + i]});
            }
        }
        // After a move the same position is compared again with its new neighbours.
        if (!moved)
            ++r;
    }
    if (pairFound)
        noDuplicatesIn_.reset();
    else
        noDuplicatesIn_ = listGeneration_;
}

void LibraryScan::numberAndRename() {
    stage("Renaming Un-named carts");
    if (folderChanged_)
        listFolder();
    numbers_.rebuild(dirFileList_);
    // Coded names give their marks by the names alone: the same list has the same marks.
    if (marksOf_ == listGeneration_ && numberedAt_.size() == dirFileList_.size())
        return;
    marksOf_.reset();
    numbered_.clear();
    coded_.clear();
    coded_.reserve(dirFileList_.size());
    numberedAt_.assign(dirFileList_.size(), 0);
    renamed_.clear();
    for (std::size_t n = 0; n < dirFileList_.size(); ++n) {
        const std::string& name = dirFileList_[n];
        // A name already in its coded form is its entry, written by the load pass straight
        // into the directory from the marks read here; the others go through the naming.
        if (const auto marks = codedNameMarks(name)) {
            numberedAt_[n] = -1 - static_cast<std::int32_t>(coded_.size());
            coded_.push_back(*marks);
            continue;
        }
        numberedAt_[n] = static_cast<std::int32_t>(numbered_.size());
        DirectoryInfo& entry = numbered_.emplace_back();
        entry = naming_.ProcessAudioFileForDirectory(libraryDirCopy_ / name);
        const std::string_view endedAs =
            entry.Path.empty() ? std::string_view(name) : fileNameOf(entry.Path.str());
        if (endedAs != name) {
            renamed_.emplace_back(n, std::string(endedAs));
            folderChanged_ = true;
        }
        if (platform::trim(entry.Cart.str()).empty())
            folderChanged_ = true;
    }
}

void LibraryScan::loadEntries(Mode mode) {
    stage("Loading Directory");
    // When the numbering pass changed nothing, the list is the one it went through and its
    // entries stand in list order; otherwise they are found by the names they ended under.
    const bool sameList = !folderChanged_ && numberedAt_.size() == dirFileList_.size();
    std::vector<std::string> numberedNames;
    std::unordered_map<std::string_view, std::size_t> byName;
    if (!sameList && !numberedAt_.empty()) {
        numberedNames = dirFileList_;
        for (auto& [n, endedAs] : renamed_)
            numberedNames[n] = std::move(endedAs);
    }
    if (!schedulingPc && folderChanged_)
        listFolder();
    if (!sameList) {
        byName.reserve(numberedNames.size());
        for (std::size_t n = 0; n < numberedNames.size() && n < numberedAt_.size(); ++n)
            byName.emplace(numberedNames[n], n);
    }
    const std::string folder = libraryDirCopy_.string();
    const int files = static_cast<int>(dirFileList_.size());
    int count = files;
    int k = 1;
    progress_.fileCount = files;
    int done = 0;
    DirectoryInfo read;
    for (std::size_t n = 0; n < dirFileList_.size(); ++n) {
        const std::string& name = dirFileList_[n];
        // The numbering pass's position of the name: -1 when it did not meet it.
        std::ptrdiff_t at = -1;
        if (sameList) {
            at = static_cast<std::ptrdiff_t>(n);
        } else if (const auto it = byName.find(name); it != byName.end()) {
            at = static_cast<std::ptrdiff_t>(it->second);
        }
        // A file that would air as silence stays where it is, out of the directory.
        const bool leftOut = filesLeftOut_.contains(name);
        if (leftOut) {
            --count;
        } else if (at >= 0 && numberedAt_[static_cast<std::size_t>(at)] < 0) {
            // The name is the one the numbering pass found coded; its entry is written from the
            // marks read there.
            const std::int32_t c = -1 - numberedAt_[static_cast<std::size_t>(at)];
            if (directory_.validIndex(k)) {
                entryFromCodedName(folder, name, coded_[static_cast<std::size_t>(c)],
                                   directory_[k]);
                ++k;
            } else {
                --count;
            }
        } else {
            DirectoryInfo* entry = &read;
            if (at >= 0) {
                entry =
                    &numbered_[static_cast<std::size_t>(numberedAt_[static_cast<std::size_t>(at)])];
            } else {
                read = naming_.ProcessAudioFileForDirectory(libraryDirCopy_ / name);
                if (read.Path.empty() || fileNameOf(read.Path.str()) != name)
                    folderChanged_ = true;
            }
            if (!platform::trim(entry->Cart.str()).empty() && directory_.validIndex(k)) {
                directory_[k] = std::move(*entry);
                ++k;
            } else {
                --count;
            }
        }
        ++done;
        // The load window is painted there and then (the scan holds the window thread): at
        // each hundredth of the files, the steps its bar can show, not at every one.
        const bool step = done == files || static_cast<std::int64_t>(done) * 100 / files !=
                                               static_cast<std::int64_t>(done - 1) * 100 / files;
        if (mode != Mode::Quiet && step) {
            progress_.filesDone = done;
            // Written into the label's storage: no text is made per file.
            char figure[16];
            progress_.flashlbl.assign("Loaded ")
                .append(figure, std::to_chars(figure, figure + sizeof figure, done).ptr)
                .append(" carts");
            Update_Dots();
        }
    }
    // The marks of a list whose every name was coded are kept for a scan of the same list; the
    // numbering pass's entries are let go.
    if (sameList && numbered_.empty()) {
        marksOf_ = listGeneration_;
    } else {
        marksOf_.reset();
        std::vector<CodedNameMarks>().swap(coded_);
        std::vector<std::int32_t>().swap(numberedAt_);
    }
    std::vector<DirectoryInfo>().swap(numbered_);
    renamed_.clear();
    directory_.DirectoryCount = count;
    for (const auto& [name, why] : filesLeftOut_)
        log_.UpdateEventLog("F", "LOAD DIR", why.title, "",
                            "The library folder's file " + name + " " + why.reason +
                                "; it was left out of the directory and stays where it is");
}

void LibraryScan::closeRowAndBuildViews(Mode mode) {
    if (!schedulingPc && folderChanged_)
        listFolder();
    // Nothing of an earlier, larger scan stays behind the new last entry.
    for (int i = directory_.DirectoryCount + 1;
         directory_.validIndex(i) && !directory_[i].Cart.empty(); ++i)
        directory_[i].clear();
    ++directory_.DirectoryCount;
    createENDGAME(directory_);
    ++directory_.DirectoryCount;
    createBREAK(directory_);

    if (schedulingPc)
        return;
    ports_.fileReader.releaseFile();
    view_->showCartDisplayAt(1);
    stage(" Sorting");
    views_.buildAll(
        [this, mode] {
            if (mode != Mode::Quiet)
                Update_Dots();
        },
        100);
    if (!ports_.recorder.recordingRunning())
        ports_.recorder.clearRecorder();
    views_.search_Load();
    if (settings_.startKillDate)
        checker_.CheckStartKillDateDirectory(1);
    if (mode == Mode::Quiet)
        return;
    progress_.windowVisible = false;
    view_->showLoadProgress(progress_);
    cartWallRedrawRequest = true;
    // The panels are not unlocked here: the scan locks them again as soon as the directory is
    // built, before the window thread is free, and holds them through the two-second wait.
    // Unlocking and locking every control of the main window in between would cost more than
    // the whole rescan of an unchanged library and show the operator nothing.
    view_->restoreCursor();
    startUpLog(mode, "Sorting");
    ports_.cartWall.LoadCartWallAsDir(views_.searchMode);
}

void LibraryScan::buildDirectory(Mode mode) {
    view_->showLibraryFolder(platform::trim(libraryDirCopy_.string()));
    stage("Saving Library as text file");
    if (!schedulingPc) {
        const fs::path file = places_.setupFolder / "Audio Library.txt";
        // An unchanged library leaves the file as it is: no write and no flush to the disk; and
        // when neither the list nor the file changed since the last scan, no read either.
        const bool current = libraryTextOf_ == listGeneration_ &&
                             libraryTextStatus_ != decltype(libraryTextStatus_){} &&
                             platform::fileChangeStamp(file) == libraryTextStatus_;
        if (!current) {
            libraryTextOf_.reset();
            platform::clearReadOnly(file);
            std::string error;
            if (platform::writeTextLinesIfChanged(file, dirFileList_, &error)) {
                libraryTextOf_ = listGeneration_;
                libraryTextStatus_ = platform::fileChangeStamp(file);
            } else {
                log_.UpdateEventLog("F", "LOAD DIR", "Audio Library.txt", "",
                                    "The list of the library's files could not be written: " +
                                        error);
            }
        }
        removeDuplicates();
        numberAndRename();
    } else {
        // No numbering pass: the load pass reads every name itself.
        marksOf_.reset();
        coded_.clear();
        numberedAt_.clear();
    }
    loadEntries(mode);
    closeRowAndBuildViews(mode);
}

// --- the scans -----------------------------------------------------------------------------

bool LibraryScan::LoadDirectoryAndSorts() {
    view_->showBusyCursor();
    const bool started = LoadDirectory(true);
    // A scan that started keeps the hourglass until its directory is built.
    if (!started)
        view_->restoreCursor();
    return started;
}

bool LibraryScan::LoadDirectory(bool first) {
    if (refuseWhileRunning())
        return false;
    directoryLoadRunning_ = true;
    loadStartMs_ = clock_.monotonicMs();
    dirLoadedFlag = true;
    view_->showBusyCursor();
    view_->showPanelsEnabled(false);
    view_->showOpeningPanel();

    progress_ = LoadProgress{};
    progress_.windowVisible = true;
    stage("Loading Files");
    libraryDirCopy_ = libraryDir;
    const bool twice = listTwiceRequest;
    if (twice) {
        stage("Updating Files");
        listTwiceRequest = false;
    }
    folderChanged_ = false;
    workerListing_ = true;
    readAhead_ = std::make_unique<ReadAheadProbe>(naming_.ownProbe());
    // A worker still busy with an earlier job leaves the listing to the window thread.
    if (!ports_.work.run([this, twice] { readOnWorker(twice); },
                         [this, first] { applyScan(first); })) {
        readOnWorker(twice);
        applyScan(first);
    }
    return true;
}

void LibraryScan::applyScan(bool first) {
    const Mode mode = first ? Mode::First : Mode::Later;
    workerListing_ = false;
    if (!workerFailure_.empty())
        log_.UpdateEventLog("F", "LOAD DIR", "Library folder not listed", "",
                            "The library folder could not be listed: " + workerFailure_);
    takeFolderNames(workerRead_);
    bool listed = workerRead_.listed;
    if (relistWanted_) {
        relistWanted_ = false;
        listed = listFolder();
    }
    if (!listed)
        showMessage(mode, kListErrorMessage);
    logLinksLeftOut();

    const int files = static_cast<int>(dirFileList_.size());
    // The files, the two pseudo carts and the views' spare element must fit.
    if (files + 3 > directory_.LibrarySize()) {
        showMessage(mode, tooManyFilesMessage(files));
        log_.UpdateEventLog("X", "LOAD DIR", "Library too large", "",
                            "The library folder holds " + std::to_string(files) +
                                " files; the directory takes " +
                                std::to_string(directory_.LibrarySize() - 3) +
                                " until the program restarts. The directory was not reloaded");
    } else {
        // The naming reads the worker's answers instead of opening the files again.
        readAhead_->handOver();
        naming_.readFrom(*readAhead_);
        struct OwnProbeAgain {
            AudioFileNaming& naming;
            ~OwnProbeAgain() { naming.readFromOwnProbe(); }
        } ownProbeAgain{naming_};
        // The build runs at a timer step of its own: a failure is logged there and the scan
        // still ends, so the library's update commands and the next scan are not locked out.
        try {
            buildDirectory(mode);
        } catch (const std::exception& e) {
            log_.UpdateEventLog("X", "LOAD DIR", "Directory not rebuilt", "",
                                std::string("The directory could not be rebuilt: ") + e.what());
        }
    }
    readAhead_.reset();

    // Steps that follow every scan, refused or not. A refused or failed build leaves no
    // hourglass behind: the import waits while the cursor is busy.
    view_->restoreCursor();
    progress_.windowVisible = false;
    view_->showLoadProgress(progress_);
    cartWallRedrawRequest = true;
    view_->showPanelsEnabled(false);
    view_->showLoadTime(std::to_string((clock_.monotonicMs() - loadStartMs_) / 100) + " tenths");
    startUpLog(mode, "Creating Music directory");
    ports_.reloadListener.onDirectoryReloaded(directory_);
    rotations_.LoadRotationsFromDisk(); // a missing file means no marks yet
    startUpLog(mode, "Initializing library");
    if (!schedulingPc)
        ports_.managerLists.reloadLibraryFileList();
    startUpLog(mode, "Waiting...");
    // The sound set-up waits two seconds for the devices the scan may have woken; the wait
    // is a timer step, so the station's timers run meanwhile.
    timers_.singleShot(2000, [this, first] { finishFirstOrLater(first); });
}

void LibraryScan::finishFirstOrLater(bool first) {
    const Mode mode = first ? Mode::First : Mode::Later;
    startUpLog(mode, "Setting sound...");
    if (first)
        ports_.soundSetUp.setUpSoundDevices();

    const bool randomMarker = fs::exists(places_.setupFolder / "Play On Start.txt") ||
                              fs::exists(places_.setupFolder / "Random Enabled.txt");
    // "Play Random On Start.txt" asks for random play from the start on: the scan, which
    // comes after the power-up switched it on, must not switch it off again, or the station
    // started on random play would fall silent after its first two carts.
    const bool randomOnStart =
        !schedulingPc && fs::exists(places_.setupFolder / "Play Random On Start.txt");
    ports_.randomPlay.setRandomListPlay(randomMarker,
                                        (randomMarker || randomOnStart) && !settings_.modeConsole);

    directoryLoadRunning_ = false;
    view_->showCartDisplayAt(1);
    views_.searchMode = "Cart";
    ports_.cartWall.LoadCartWallAsDir("Cart");
    if (!first)
        view_->showPanelsEnabled(true);
}

int LibraryScan::LoadOnlyDirectory() {
    if (refuseWhileRunning())
        return 0;
    const int before = libraryCartCount();
    const std::int64_t start = clock_.monotonicMs();
    libraryDirCopy_ = libraryDir;
    progress_ = LoadProgress{};
    if (!listFolder())
        dialogs_.message(kListErrorMessage);
    logLinksLeftOut();
    findFilesLeftOut({dirFileList_.begin(), dirFileList_.end()}, listGeneration_);
    const int files = static_cast<int>(dirFileList_.size());
    if (files + 3 > directory_.LibrarySize()) {
        dialogs_.message(tooManyFilesMessage(files));
        return 0;
    }

    directoryLoadRunning_ = true;
    loadStartMs_ = start;
    buildDirectory(Mode::Quiet);
    ports_.reloadListener.onDirectoryReloaded(directory_);
    rotations_.LoadRotationsFromDisk();
    if (!schedulingPc)
        ports_.managerLists.reloadLibraryFileList();
    if (settings_.modeConsole) {
        view_->showCartDisplayAt(1);
        views_.searchMode = "Cart";
        ports_.cartWall.LoadCartWallAsDir("Cart");
    }
    directoryLoadRunning_ = false;

    const int after = libraryCartCount();
    const std::int64_t seconds = (clock_.monotonicMs() - start) / 1000;
    dialogs_.message("MESSAGE:  " + std::to_string(after) + " audio files loaded to Directory");
    log_.UpdateEventLog("X", "LOAD DIR", "manual Load Directory", "All",
                        "Setup Load Directory Button clicked: " + std::to_string(seconds) +
                            " secs, Start = " + std::to_string(before) +
                            ", End = " + std::to_string(after));
    return after;
}

void LibraryScan::reloadDirectoryOnRequest() { // Label792Click
    if (dialogs_.ask(std::string("MESSAGE") + kBr + kBr +
                     "Would you like to re-Load the Audio Directory?" + kBr +
                     "If the Library is too large this may glitch audio playback." + kBr + kBr))
        LoadOnlyDirectory();
}

} // namespace kestrane::library
