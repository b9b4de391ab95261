#pragma once

#include "main/library/AudioFileNaming.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryChanges.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibraryView.h"
#include "main/library/UpdateCommands.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The import folder "!!! Import Audio": audio files dropped there by people and programs are
// taken into the library once their size has stopped changing, under their coded names; a
// file of a cart already in the library replaces that cart's file. The main clock's idle
// count paces it, together with the library update commands.
namespace kestrane::library {

class ImportFolder {
public:
    static constexpr int kFilesPerRun = 20;
    static constexpr int kSizeTableEntries = 1000;
    static constexpr int kRunsBetweenSizeChecks = 40;
    static constexpr int kTimerMs = 500;
    static constexpr int kDefaultIdleThreshold = 150; // tenths: one run every 15 idle seconds
    static constexpr std::uint32_t kImportingColour = 0xFFFF00; // aqua
    static constexpr std::uint32_t colorButtonOff = 6044214;
    static constexpr const char* kLibraryFullMessage =
        "IMPORTANT\n\r\n\r\n\rYou have reached maximum audio library size. Ombrix must be closed "
        "and reopened before more audio files can be added to the library!";
    static constexpr const char* kMoveErrorMessage = "Error moving file";

    // `folder`: the library folder files move into, and whether a scan runs (the idle count
    // waits for it, as for a recording on `recorder`).
    ImportFolder(LibraryChanges& changes, UpdateCommands& commands, AudioFileNaming& naming,
                 DeletedFilesMover& mover, const Directory& directory, LibraryFolder& folder,
                 RecorderState& recorder, LibraryManagerLists& managerLists, links::EventLog& log,
                 platform::Dialogs& dialogs, platform::TimerService& timers,
                 std::filesystem::path dataRoot);

    // The import panel, the idle count and the busy cursor go through `view` (nothing until a
    // window attaches); it must outlive this.
    void attachView(LibraryView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }
    // A scheduling PC reads no update commands (the air PC does); its import runs all the same.
    bool schedulingPc = false;
    // Idle ticks of the main clock between runs ("Import Audio Time in Tenths.txt", read at
    // power-up), and the count so far.
    int importIdleThreshold = kDefaultIdleThreshold;
    int importIdleCount = 0;

    std::filesystem::path folder() const { return dataRoot_ / "!!! Import Audio"; }
    // Set while a run works on a non-empty import folder.
    bool importRunning() const { return importRunning_; }
    platform::Timer& Importaudiotimer() { return *timer_; }

    // The main clock's 100 ms tick: counts idle ticks; at the threshold the update commands
    // are read (not on a scheduling PC) and the import timer starts, 500 ms before the run.
    // `periods`: the main clock's periods since its last tick (more than 1 after it rested).
    void mainClockTick(int periods = 1);
    // The next run comes after ten more idle ticks (PL5Click).
    void importSoon();
    // The import timer's tick: switches the timer off and runs one import.
    void ImportaudiotimerTimer();
    // One import run: other file types go to "Deleted Files"; of the first 20 files, those
    // whose size has not changed since the last run (and is not 0) enter the library. A
    // symbolic link is no file to import: it is left where it is and logged once, and so is an
    // empty file. An import folder that is a symbolic link (or lies outside the data root) is
    // refused, logged once.
    void ImportAudioFiles();

    // Moves a file of the import folder into the library folder under the same name. A
    // library file of that name is replaced only once the new file is in the library folder:
    // the new file goes in under a temporary name, the old one to "Deleted Files", and then
    // the new one takes the name, so the cart is never without audio. False when the file
    // stays in the import folder (the library is then as it was).
    bool MoveImportFileToAudioLibrary(const std::string& name);

private:
    struct SizeRecord {
        std::string path;
        std::int64_t size = 0;
    };
    void importFile(const std::filesystem::path& importPath);
    std::int64_t previousSize(const std::string& path) const;
    // Logs each symbolic link of the import folder not told yet; forgets those gone.
    void tellLinksLeftAlone(const std::vector<std::string>& links);
    // Logs each empty file of the run not told yet; forgets those gone or filled.
    void tellEmptyFilesLeft(const std::vector<SizeRecord>& sizes);

    LibraryChanges& changes_;
    UpdateCommands& commands_;
    AudioFileNaming& naming_;
    DeletedFilesMover& mover_;
    const Directory& directory_;
    LibraryFolder& folder_;
    RecorderState& recorder_;
    LibraryManagerLists& managerLists_;
    DetachedLibraryView defaultView_;
    LibraryView* view_ = &defaultView_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::filesystem::path dataRoot_;
    std::set<std::string> linksTold_; // symbolic links of the import folder already logged
    std::set<std::string> emptyTold_; // empty files (paths) of the import folder already logged
    platform::WatchedFolder guard_{folder(), dataRoot_};
    std::unique_ptr<platform::Timer> timer_;

    bool importRunning_ = false;
    bool firstRunWithFiles_ = true;
    int runCounter_ = 0;
    std::vector<SizeRecord> previousSizes_;
};

// Sets the file's last-write time to now, to the second (after the week schedule and the
// backup archive are written). False when the file's time cannot be set.
bool SetFileTimeNow(const std::filesystem::path& path, const platform::Clock& clock);

} // namespace kestrane::library
