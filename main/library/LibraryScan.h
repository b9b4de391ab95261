#pragma once

#include "main/library/AudioFileNaming.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibrarySettings.h"
#include "main/library/LibraryView.h"
#include "main/library/SearchViews.h"
#include "main/links/EventLog.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The library scan: the library folder becomes the Directory. Duplicate carts leave the
// folder, files without a cart number get an automatic one and every file its coded name,
// every file becomes an entry, the pseudo carts close the row, the sorted views are built and
// the rotation marks re-applied. The first scan of a run ends with the sound set-up.
namespace kestrane::library {

// The start-up log the first and later scans note their steps in.
class StartUpNotes {
public:
    virtual ~StartUpNotes() = default;
    virtual void add(const std::string& line) = 0;
};

// The audio engine's reader that measures files for the scan: it lets go of the file it holds
// before the directory is rebuilt.
class ScanFileReader {
public:
    virtual ~ScanFileReader() = default;
    virtual void releaseFile() = 0;
};

// The cart wall's panel that shows the directory in a search mode ("Cart", "Title", "Text" or
// "Time").
class CartWall {
public:
    virtual ~CartWall() = default;
    virtual void LoadCartWallAsDir(const std::string& searchMode) = 0;
};

// Told when a scan has rebuilt the Directory (the music category directory rebuilds from it,
// CreateMusicCatDirectory).
class DirectoryReloadListener {
public:
    virtual ~DirectoryReloadListener() = default;
    virtual void onDirectoryReloaded(const Directory& directory) = 0;
};

// First scan only: the sound devices and the interface unit are found and set up
// (interface-unit USB codecs and COM port, the console, or the PC's own sound cards). Runs
// after a refused scan too, so a station with a full library still gets its sound.
class SoundSetUp {
public:
    virtual ~SoundSetUp() = default;
    virtual void setUpSoundDevices() = 0;
};

// Random play of the play list and the "Random List Play" box that shows it: `ticked` is the
// box, `randomPlayOn` whether random play runs.
class RandomPlay {
public:
    virtual ~RandomPlay() = default;
    virtual void setRandomListPlay(bool ticked, bool randomPlayOn) = 0;
};

class LibraryScan final : public DirectoryLoadState {
public:
    // Where the scan reads and writes.
    struct Places {
        std::filesystem::path setupFolder; // <data root>/KestraneSetup
    };

    // The rest of the station the scan reaches.
    struct Ports {
        StartUpNotes& startUpNotes;
        ScanFileReader& fileReader;
        // The old recorder panel is cleared unless the recorder records.
        RecorderState& recorder;
        CartWall& cartWall;
        DirectoryReloadListener& reloadListener;
        SoundSetUp& soundSetUp;
        RandomPlay& randomPlay;
        // The Library Manager's lists, listed again after each scan.
        LibraryManagerLists& managerLists;
        // Lists the library folder and reads the files without coded names off the window
        // thread, so the station's timers fire while a large or slow library is scanned.
        platform::BackgroundWork& work;
    };

    LibraryScan(Directory& directory, SearchViews& views, CartChecker& checker,
                CartRotations& rotations, AudioFileNaming& naming, AutoCartNumberTable& numbers,
                DeletedFilesMover& mover, links::EventLog& log, platform::Dialogs& dialogs,
                platform::Clock& clock, platform::TimerService& timers,
                const LibrarySettings& settings, Ports ports, Places places);
    // Waits for a listing under way; its result is dropped.
    ~LibraryScan() override;
    LibraryScan(const LibraryScan&) = delete;
    LibraryScan& operator=(const LibraryScan&) = delete;

    // What a scan shows goes to `view` (nothing until a window attaches); it must outlive this
    // or be detached first.
    void attachView(LibraryView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // The setup's library folder (libraryDir) and the copy the last scan took (libraryDirCopy).
    std::filesystem::path libraryDir;
    const std::filesystem::path& libraryDirCopy() const { return libraryDirCopy_; }
    // A scheduling PC keeps the air PC's library as it is: no clean-up, numbers, names, views
    // or "Audio Library.txt".
    bool schedulingPc = false;
    // Set by "Change Audio Directory": the next scan lists the folder twice.
    bool listTwiceRequest = false;
    // Every scan sets it; the main clock clears it and redraws the cart list.
    bool cartWallRedrawRequest = false;
    // While false the main clock runs its first-tick work (the first scan).
    bool dirLoadedFlag = false;
    // Set for the whole scan: the main clock leaves library update commands alone.
    bool directoryLoadRunning() const override { return directoryLoadRunning_; }
    // The folder's names as last listed (dirFileList).
    const std::vector<std::string>& dirFileList() const { return dirFileList_; }
    // Monotonic ms at which the running scan started (the load window shows seconds since).
    std::int64_t loadStartMs() const { return loadStartMs_; }

    // The first scan at the main clock's first tick, with the hourglass.
    bool LoadDirectoryAndSorts();
    // The scan. The folder is listed and the files without coded names read on the worker;
    // when it reports, the directory is built from them at once; after the 2000 ms wait (a
    // timer step) the sound set-up (first only), random play and the end follow. The directory
    // in use stays as it was until the worker reports. False when refused because a scan
    // already runs.
    bool LoadDirectory(bool first);
    // The quiet reload of the setup screen: no window, no set-up; ends with a message and a
    // log line. Returns the number of library carts loaded (0 when refused).
    int LoadOnlyDirectory();
    // Asks whether to reload the directory, and reloads quietly on Yes (the setup screen's
    // "Load Directory" label, Label792Click).
    void reloadDirectoryOnRequest();
    // Lists the library folder again into dirFileList after a single change moved a file in
    // or out (the import, an update command).
    // While the scan's worker lists the folder, the list is taken again when it reports.
    void relistLibraryFolder();
    // Advances the load window's three dots.
    void Update_Dots();

    // The message of a library folder with more files than the directory can take.
    std::string tooManyFilesMessage(int files) const;
    static const char* const kListErrorMessage;

private:
    enum class Mode { First, Later, Quiet };

    bool refuseWhileRunning();
    // Lists the library folder into dirFileList (its symbolic links into linksLeftOut_); false
    // when the folder cannot be listed.
    bool listFolder();
    // What readFolder found: whether the folder could be listed, and whether its names differ
    // from dirFileList.
    struct FolderRead {
        bool listed = false;
        bool namesChanged = false;
    };
    // The listing part of listFolder that is safe on the worker: it writes only the listing's
    // own state (listed_, listedOrder_, listWatch_, linksLeftOut_) and reads dirFileList.
    FolderRead readFolder();
    // Takes the names readFolder listed into dirFileList (window thread).
    void takeFolderNames(const FolderRead& read);
    // The worker's part of LoadDirectory: the listing (twice when asked) and the answers of the
    // files whose names are not coded.
    void readOnWorker(bool twice);
    // The rest of LoadDirectory once the worker has reported.
    void applyScan(bool first);
    // Logs each symbolic link of the folder as left out of the directory; once per scan.
    void logLinksLeftOut();
    // Looks at the files under coded names (which the naming does not open) for what would
    // air as silence: empty files and WAV files cut short (unplayableLibraryFile). Run where
    // the folder is read: on the worker for a scan, on the window thread for the quiet reload.
    // `generation` is the list the names are (listGeneration_ once they are taken).
    void findFilesLeftOut(const std::vector<std::string_view>& names, std::uint64_t generation);
    void stage(const std::string& text);
    void showMessage(Mode mode, const std::string& text);
    void startUpLog(Mode mode, const std::string& line);
    // Steps 3 to 8: the directory built from the listed folder.
    void buildDirectory(Mode mode);
    void removeDuplicates();
    void numberAndRename();
    void loadEntries(Mode mode);
    void closeRowAndBuildViews(Mode mode);
    void finishFirstOrLater(bool first);
    int libraryCartCount() const;

    Directory& directory_;
    SearchViews& views_;
    CartChecker& checker_;
    CartRotations& rotations_;
    AudioFileNaming& naming_;
    AutoCartNumberTable& numbers_;
    DeletedFilesMover& mover_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    platform::Clock& clock_;
    platform::TimerService& timers_;
    const LibrarySettings& settings_;
    Ports ports_;
    Places places_;
    DetachedLibraryView defaultView_;
    LibraryView* view_ = &defaultView_;

    bool directoryLoadRunning_ = false;
    // The worker's listing is under way: the folder is not listed on the window thread.
    bool workerListing_ = false;
    // A single change moved a file while the worker listed: the list is taken again after it.
    bool relistWanted_ = false;
    FolderRead workerRead_;
    // Why the worker's listing failed (an error of the file system), empty when it did not.
    std::string workerFailure_;
    // The answers the worker read for the files without coded names.
    std::unique_ptr<ReadAheadProbe> readAhead_;
    std::int64_t loadStartMs_ = 0;
    std::filesystem::path libraryDirCopy_;
    std::vector<std::string> dirFileList_;
    // Grows at every change of dirFileList_: what was worked out from the list for a value
    // still holds while the value is current.
    std::uint64_t listGeneration_ = 0;
    // The folder as last listed (in the file system's order) and the order its names sort in.
    FolderNames listed_;
    std::vector<std::uint32_t> listedOrder_;
    std::filesystem::path listedFolder_;
    // The library folder's own stamps (its change times) as the last listing began: while they
    // stand, settled, its entries are the ones that listing read.
    std::optional<platform::FolderWatch> listWatch_;
    bool lastListed_ = false; // the last listing read the folder
    // The list generation whose names the last duplicate pass found no two of one cart among.
    std::optional<std::uint64_t> noDuplicatesIn_;
    // The list generation whose names were all coded when the marks in coded_ were read.
    std::optional<std::uint64_t> marksOf_;
    // The list generation "Audio Library.txt" was last found holding or written with, and how
    // the file stood then (a change of the file by anyone else shows in its status).
    std::optional<std::uint64_t> libraryTextOf_;
    std::array<std::int64_t, 5> libraryTextStatus_{};
    std::vector<std::string> linksLeftOut_;
    // The files of the last listing that stay out of the directory, and why.
    std::map<std::string, FileLeftOut, std::less<>> filesLeftOut_;
    // The folder and the list whose files were last looked at.
    std::optional<std::pair<std::filesystem::path, std::uint64_t>> lookedAt_;
    // The folder changed since it was last listed (a file moved out or renamed).
    bool folderChanged_ = false;
    // What the numbering pass found, for the load pass to take instead of reading the same
    // files and names again: the entries it made for names not yet coded, the marks of the
    // coded names, for each listed name where its own stands (n >= 0: numbered_[n]; n < 0:
    // coded_[-1 - n]), and the names files were renamed to (by list position). When every name
    // was coded, the marks are kept for the next scan of the same list.
    std::vector<DirectoryInfo> numbered_;
    std::vector<CodedNameMarks> coded_;
    std::vector<std::int32_t> numberedAt_;
    std::vector<std::pair<std::size_t, std::string>> renamed_;
    LoadProgress progress_;
};

} // namespace kestrane::library
