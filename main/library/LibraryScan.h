#pragma once

#include "main/library/AudioFileNaming.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibrarySettings.h"
#include "main/library/SearchViews.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The library scan: the library folder becomes the Directory. Duplicate carts leave the
// folder, files without a cart number get an automatic one and every file its coded name,
// every file becomes an entry, the pseudo carts close the row, the sorted views are built and
// the rotation marks re-applied. The first scan of a run ends with the sound set-up.
namespace kestrane::library {

// What the load window TfrmLoadScreen and the opening panel show.
struct LoadProgress {
    bool windowVisible = false;
    std::string stage;    // lblLoading
    int filesDone = 0;    // lblCartNumber
    int fileCount = 0;    // the bar is filesDone / fileCount of its panel
    int dots = 0;         // lblLoading1..3 shown (0..3)
    std::string flashlbl; // the opening panel's progress label, "Loaded n carts"
};

// Calls into windows and subsystems built elsewhere. Each does nothing until filled.
struct LibraryScanHooks {
    // The load window and the opening panel; called at every change (per file in the load
    // pass), never pumping events.
    std::function<void(const LoadProgress&)> progress;
    std::function<void(bool busy)> hourglassCursor;
    std::function<void()> PanelsDisable;
    std::function<void()> PanelsEnable;
    std::function<void()> showOpeningPanel;                           // openingpnl
    std::function<void(const std::string& folder)> showLibraryFolder; // audiofiledirmemo
    std::function<void(const std::string& line)> StartUpLog;          // start-up log
    std::function<void(const std::string& text)> showLoadTime;        // Label608
    std::function<void()> releaseAudioEngineFile;                     // its file reader
    std::function<void(int dirViewTop)> FillDirectory;                // the cart display
    std::function<bool()> recorderRecording;                          // the main recorder
    std::function<void()> pnlRecorderClearClick;
    std::function<void(const std::string& searchMode)> LoadCartWallAsDir;
    // The music issue rebuilds its category directory from the new Directory here.
    std::function<void()> CreateMusicCatDirectory;
    // The library manager window takes the folder and refills its file list.
    std::function<void(const std::filesystem::path& folder)> UpdateDeleteaudiofilelist;
    // First scan only: the sound devices and the interface unit are found and set up
    // (interface-unit USB codecs and COM port, the console, or the PC's own sound cards).
    // Runs after a refused scan too, so a station with a full library still gets its sound.
    std::function<void()> setUpSoundDevices;
    // The console mode is on (no random play, the cart display reset by the quiet reload).
    std::function<bool()> modeConsole;
    // The "Random List Play" box and random play: ticked, and random play switched on.
    std::function<void(bool ticked, bool randomPlayOn)> randomListPlay;
};

class LibraryScan {
public:
    // Where the scan reads and writes.
    struct Places {
        std::filesystem::path setupFolder; // <data root>/KestraneSetup
    };

    LibraryScan(Directory& directory, SearchViews& views, CartChecker& checker,
                CartRotations& rotations, AudioFileNaming& naming, AutoCartNumberTable& numbers,
                DeletedFilesMover& mover, links::EventLog& log, platform::Dialogs& dialogs,
                platform::Clock& clock, platform::TimerService& timers,
                const LibrarySettings& settings, Places places);

    LibraryScanHooks hooks;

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
    bool directoryLoadRunning() const { return directoryLoadRunning_; }
    // The folder's names as last listed (dirFileList).
    const std::vector<std::string>& dirFileList() const { return dirFileList_; }
    // Monotonic ms at which the running scan started (the load window shows seconds since).
    std::int64_t loadStartMs() const { return loadStartMs_; }

    // The first scan at the main clock's first tick, with the hourglass.
    bool LoadDirectoryAndSorts();
    // The scan. Steps 1 to 12 run at once; after the 2000 ms wait (a timer step) the sound
    // set-up (first only), random play and the end follow. False when refused because a scan
    // already runs.
    bool LoadDirectory(bool first);
    // The quiet reload of the setup screen: no window, no set-up; ends with a message and a
    // log line. Returns the number of library carts loaded (0 when refused).
    int LoadOnlyDirectory();
    // The setup screen's "Load Directory" label: asks, and reloads on Yes.
    void Label792Click();
    // Lists the library folder again into dirFileList after a single change moved a file in
    // or out (the import, an update command).
    void relistLibraryFolder() { listFolder(); }
    // Advances the load window's three dots.
    void Update_Dots();

    // The message of a library folder with more files than the directory can take.
    std::string tooManyFilesMessage(int files) const;
    static const char* const kListErrorMessage;

private:
    enum class Mode { First, Later, Quiet };

    bool refuseWhileRunning();
    // Lists the library folder into dirFileList; false when the folder cannot be listed.
    bool listFolder();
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
    Places places_;

    bool directoryLoadRunning_ = false;
    std::int64_t loadStartMs_ = 0;
    std::filesystem::path libraryDirCopy_;
    std::vector<std::string> dirFileList_;
    // The folder changed since it was last listed (a file moved out or renamed).
    bool folderChanged_ = false;
    // Entries the numbering pass made, with the file name each ended under, in list order: the
    // load pass takes them instead of reading the same names again.
    std::vector<std::pair<std::string, DirectoryInfo>> numbered_;
    LoadProgress progress_;
};

} // namespace kestrane::library
