#include "main/library/ImportFolder.h"

#include "main/library/LibrarySize.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>

namespace kestrane::library {

namespace fs = std::filesystem;

namespace {

bool sameFileSystem(const fs::path& file, const fs::path& folder) {
    struct stat a {};
    struct stat b {};
    return ::stat(file.c_str(), &a) == 0 && ::stat(folder.c_str(), &b) == 0 && a.st_dev == b.st_dev;
}

// Moves a file without replacing anything at `to`. Across file systems the file is copied
// beside the target under a name no scan takes for audio, given its name without replacing,
// and only then removed from where it was.
bool moveNoReplace(const fs::path& from, const fs::path& to, std::string* error) {
    if (platform::renameNoReplace(from, to, error))
        return true;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)) || sameFileSystem(from, to.parent_path()))
        return false;
    const fs::path temp = to.parent_path() / (to.filename().string() + ".copying");
    fs::remove(temp, ec); // our own leftover of an interrupted copy
    if (!fs::copy_file(from, temp, fs::copy_options::none, ec)) {
        if (error)
            *error = "cannot copy " + from.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    if (!platform::renameNoReplace(temp, to, error)) {
        fs::remove(temp, ec);
        return false;
    }
    if (!fs::remove(from, ec)) {
        // Two copies would import the same file twice: keep the one that was there.
        if (error)
            *error = "cannot remove " + from.string() + ": " + ec.message();
        fs::remove(to, ec);
        return false;
    }
    return true;
}

bool isImportAudioExtension(const std::string& upperExtension) {
    return upperExtension == ".MP2" || upperExtension == ".MP3" || upperExtension == ".WAV";
}

// The import folder's files in name order. Names starting with "." are the temporary files
// copy programs write before giving a file its name: they are not there yet. Symbolic links
// are no files to take in; their names go to `links`.
std::vector<std::string> importFiles(const fs::path& folder,
                                     std::vector<std::string>* links = nullptr) {
    std::vector<std::string> names;
    for (std::string& name : GetFilenamesInDirectoryAsStringList(folder, links))
        if (!name.empty() && name.front() != '.')
            names.push_back(std::move(name));
    return names;
}

} // namespace

ImportFolder::ImportFolder(LibraryChanges& changes, UpdateCommands& commands,
                           AudioFileNaming& naming, DeletedFilesMover& mover,
                           const Directory& directory, LibraryFolder& folder,
                           RecorderState& recorder, LibraryManagerLists& managerLists,
                           links::EventLog& log, platform::Dialogs& dialogs,
                           platform::TimerService& timers, fs::path dataRoot)
    : changes_(changes), commands_(commands), naming_(naming), mover_(mover), directory_(directory),
      folder_(folder), recorder_(recorder), managerLists_(managerLists), log_(log),
      dialogs_(dialogs), dataRoot_(std::move(dataRoot)),
      timer_(
          timers.createTimer("Importaudiotimer", kTimerMs, [this] { ImportaudiotimerTimer(); })) {}

void ImportFolder::mainClockTick(int periods) {
    const bool idle = !importRunning_ && !view_->cursorBusy() && !changes_.dirChangeRunning() &&
                      !recorder_.recordingRunning() && !folder_.directoryLoadRunning();
    if (idle) {
        importIdleCount = std::min(importIdleCount + std::max(periods, 1), importIdleThreshold);
        if (importIdleCount >= importIdleThreshold) {
            importIdleCount = 0;
            if (!schedulingPc)
                commands_.CheckLibraryUpdateCommands();
            timer_->setEnabled(true);
        }
    }
    view_->showImportIdleTicksLeft(importIdleThreshold - importIdleCount);
}

void ImportFolder::importSoon() {
    importIdleCount = importIdleThreshold - 10;
}

void ImportFolder::ImportaudiotimerTimer() {
    timer_->setEnabled(false);
    ImportAudioFiles();
}

std::int64_t ImportFolder::previousSize(const std::string& path) const {
    for (const SizeRecord& r : previousSizes_)
        if (r.path == path)
            return r.size;
    return -1;
}

void ImportFolder::ImportAudioFiles() {
    if (importRunning_)
        return;

    if (++runCounter_ > kRunsBetweenSizeChecks) {
        runCounter_ = 0;
        const auto files = countFilesInFolder(folder_.libraryDir());
        if (files && *files > directory_.LibrarySize() - 50) {
            // The import goes on: the directory itself refuses what does not fit.
            log_.UpdateEventLog("F", "LIBSIZE", "Library nearly full", "ALL",
                                "The library folder holds " + std::to_string(*files) +
                                    " files; the library size is " +
                                    std::to_string(directory_.LibrarySize()));
            dialogs_.notify(kLibraryFullMessage);
        }
    }

    // Files of the import folder are moved away: never those of a folder the link points to.
    if (!guard_.usable([this](const std::string& problem) {
            log_.UpdateEventLog("F", "IMPORT", "Import folder refused", "",
                                "The import folder is not used: " + problem +
                                    "; its files are neither imported nor moved");
        }))
        return;

    std::vector<std::string> links;
    std::vector<std::string> names = importFiles(folder(), &links);
    tellLinksLeftAlone(links);
    if (names.empty())
        return;

    importRunning_ = true;
    struct Done {
        ImportFolder& self;
        ~Done() {
            self.importRunning_ = false;
            self.view_->showImportColour(colorButtonOff);
        }
    } done{*this};
    view_->showImportColour(kImportingColour);
    if (firstRunWithFiles_) {
        previousSizes_.clear();
        firstRunWithFiles_ = false;
    }

    // Only WAV and MPEG audio belongs in the library.
    for (const std::string& name : names) {
        const std::string ext = platform::toUpperAscii(fs::path(name).extension().string());
        if (isImportAudioExtension(ext))
            continue;
        mover_.moveReasonText = "Bad ext1= " + ext + ": ";
        mover_.MoveFileToDeletedFolder(folder() / name);
    }

    names = importFiles(folder());
    if (names.size() > static_cast<std::size_t>(kFilesPerRun))
        names.resize(static_cast<std::size_t>(kFilesPerRun));

    // The size is read from the folder entry, never by opening the file, so a program still
    // writing it is not disturbed.
    std::vector<SizeRecord> sizes;
    for (const std::string& name : names) {
        const fs::path path = folder() / name;
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        if (!ec && sizes.size() < static_cast<std::size_t>(kSizeTableEntries))
            sizes.push_back({path.string(), static_cast<std::int64_t>(size)});
    }

    tellEmptyFilesLeft(sizes);
    for (SizeRecord& r : sizes) {
        if (r.size == 0 || r.size != previousSize(r.path))
            continue; // still growing, or seen for the first time
        importFile(r.path);
        // A later file under the same name starts its wait afresh.
        r.path.clear();
    }
    previousSizes_ = std::move(sizes);
}

void ImportFolder::tellEmptyFilesLeft(const std::vector<SizeRecord>& sizes) {
    // An empty file is no audio: it stays, and once it has stayed empty from one run to the
    // next (no program is just beginning to write it) it is told, once while it stays empty.
    std::set<std::string> now;
    for (const SizeRecord& r : sizes)
        if (r.size == 0 && (previousSize(r.path) == 0 || emptyTold_.contains(r.path)))
            now.insert(r.path);
    for (const std::string& path : now)
        if (!emptyTold_.contains(path))
            log_.UpdateEventLog("F", "IMPORT", "Import waits: empty file", "",
                                "The import folder's file " + fs::path(path).filename().string() +
                                    " is empty (0 bytes); it is left where it is and imported "
                                    "once it holds audio");
    emptyTold_ = std::move(now);
}

void ImportFolder::tellLinksLeftAlone(const std::vector<std::string>& links) {
    // A link would bring a file from anywhere on the PC into the library. It stays where it is
    // (it may be the operator's own) and is told once while it stays.
    std::set<std::string> now(links.begin(), links.end());
    for (const std::string& name : now)
        if (!linksTold_.contains(name))
            log_.UpdateEventLog("F", "IMPORT", "Import refused: link", "",
                                "The import folder's entry " + name +
                                    " is a symbolic link; only files copied into the import "
                                    "folder are imported, so it was left where it is");
    linksTold_ = std::move(now);
}

void ImportFolder::importFile(const fs::path& importPath) {
    DirectoryInfo record = naming_.ProcessAudioFileForDirectory(importPath);
    const std::string cart = platform::trim(record.Cart.str());
    if (cart.empty())
        return; // unreadable or damaged: the naming has moved it aside and logged it
    const std::string name = fs::path(record.Path.str()).filename().string();
    const std::string key = platform::toUpperAscii(cart);

    // The cart's file now in the library, if the cart is there.
    bool replaces = false;
    fs::path oldPath;
    const int count = std::min(directory_.DirectoryCount, directory_.LibrarySize());
    for (int k = 1; k <= count; ++k) {
        if (platform::toUpperAscii(platform::trim(directory_[k].Cart.str())) == key) {
            replaces = true;
            oldPath = directory_[k].Path.str();
            break;
        }
    }

    if (!MoveImportFileToAudioLibrary(name)) {
        // The file stays in the import folder and the cart keeps its old audio; the next run
        // tries again.
        log_.UpdateEventLog("F", cart, "Could not import: " + name, "",
                            "Error moving the imported file " + name + " into the library folder");
        dialogs_.notify(kMoveErrorMessage);
        return;
    }
    const fs::path newPath = folder_.libraryDir() / name;
    std::error_code ec;
    if (replaces && !oldPath.empty() && oldPath != newPath &&
        fs::exists(fs::symlink_status(oldPath, ec))) {
        // The new file is in place; only now does the old one leave the library.
        mover_.moveReasonText = "Replaced: ";
        mover_.MoveFileToDeletedFolder(oldPath);
    }
    managerLists_.reloadLibraryFileList();
    folder_.relistLibraryFolder();

    record.Path = newPath.string();
    log_.UpdateEventLog("F", record.Cart.str(), replaces ? "Changed " : "New cart", "",
                        "Updated the directory for the imported cart number: " + record.Cart.str() +
                            " for (" + record.Cart.str() + ")");
    changes_.ZarviksUpdateDirectory(replaces ? ChangeKind::Changed : ChangeKind::New, false,
                                    record);
}

bool ImportFolder::MoveImportFileToAudioLibrary(const std::string& name) {
    if (!platform::isSafeFileName(name))
        return false;
    const fs::path from = folder() / name;
    const fs::path to = folder_.libraryDir() / name;
    std::error_code ec;
    if (!platform::isPlainFile(from))
        return false;
    std::string error;
    if (!fs::exists(fs::symlink_status(to, ec)))
        return moveNoReplace(from, to, &error);

    // A library file of that name: the new file comes in under a temporary name first (an
    // audio name of the same cart, which a scan would still take for the cart).
    const fs::path stem = fs::path(name).stem();
    const std::string ext = fs::path(name).extension().string();
    fs::path temp;
    for (int n = 1; n <= 10; ++n) {
        const std::string mark = n == 1 ? ".importing" : ".importing" + std::to_string(n);
        const fs::path candidate = folder_.libraryDir() / (stem.string() + mark + ext);
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            temp = candidate;
            break;
        }
    }
    if (temp.empty() || !moveNoReplace(from, temp, &error))
        return false;

    mover_.moveReasonText = "Replaced: ";
    if (!mover_.MoveFileToDeletedFolder(to)) {
        // The old file stays the cart's audio; the new one goes back to be tried again.
        if (!moveNoReplace(temp, from, &error))
            log_.UpdateEventLog("F", "IMPORT", "Import left: " + temp.filename().string(), "",
                                "The imported file could not be put back into the import "
                                "folder; it stays in the library folder as " +
                                    temp.filename().string());
        return false;
    }
    if (!platform::renameNoReplace(temp, to, &error)) {
        log_.UpdateEventLog("F", "IMPORT", "Import left: " + temp.filename().string(), "",
                            "The imported file could not take the name " + name +
                                "; it stays in the library folder as " + temp.filename().string() +
                                " (" + error + ")");
        return false;
    }
    return true;
}

bool SetFileTimeNow(const fs::path& path, const platform::Clock& clock) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
    struct timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT; // the access time stays
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

} // namespace kestrane::library
