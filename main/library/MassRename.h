#pragma once

#include "main/library/AutoCartNumbers.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryChanges.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The library manager's mass rename: many files given the same cart data at once, either every
// file of a list ("Save All") or every file of a folder ("Find Files"). Each file is first
// brought into the coded name format, then the values the operator typed replace the file's
// own, the file is renamed to the resulting coded name and the directory is told of the change.
// A run renames one file per timer step, so the "Stop" button and the station's timers act
// between files.
namespace kestrane::library {

// The boxes of the panel "List of Audio Files to Mass Rename". A box holding its blank text
// leaves the file's own value alone.
struct MassRenameBoxes {
    CartNumberBoxes cartNumber{"", "5"};  // "Start:" (empty: keep the number) and "Width:"
    std::string type;                     // "Type:"
    std::string intro = "  . ";           // "Intro:" SS.T
    std::string extro = "  . ";           // "Extro:"
    std::string startDate = "  _  _    "; // "Start date:" MM_DD_YYYY
    std::string stopDate = "  _  _    ";  // "Stop date:"
    std::string text;                     // "Text:" the artist
    std::string addCategories;            // "Cat:" music category codes added (music only)
    std::string removeCategories;         // music category codes removed (music only)
};

// Texts the operator sees.
namespace massrenameTexts {
inline constexpr const char* kIntroBad = "Intro time is not correctly formatted";
inline constexpr const char* kExtroBad = "Extro time is not correctly formatted";
inline constexpr const char* kStartDateBad = "Start date is not correctly formatted";
inline constexpr const char* kStopDateBad = "Stop (Kill) date is not correctly formatted";
inline constexpr const char* kCannotStart =
    "Can not start the renaming process until all of the data fields are correctly formated";
inline constexpr const char* kComplete = "Auto rename is complete.";
inline constexpr const char* kFolderQuestion =
    "IMPORTANT. \n\r\n\r  ALL files in the selected Folder will be autoassigned to the autoassign "
    "values.\n\r  Are you sure that you want to do this?";
std::string listQuestion(std::size_t count);
std::string aborted(int filesDone);
// The mass-renaming help of the "?" button, each line ended by LF CR.
std::string help();
} // namespace massrenameTexts

// The text field of a music cart with category codes added to or removed from its brackets:
// `text` is the field as the file's name holds it ("Artist[25-3B]"), `artist` replaces the
// part before the brackets when not empty. Codes are kept sorted, and codes with the attribute
// part ("-3B") never exceed 8 characters.
std::string addMusicCategories(const std::string& text, const std::string& codes,
                               const std::string& artist);
std::string removeMusicCategories(const std::string& text, const std::string& codes,
                                  const std::string& artist);

// What a run needs of the library: the normalisation of a file into the coded name format
// (`ProcessAudioFileForDirectory`), the one door for directory changes
// (`ZarviksUpdateDirectory`) and the library folder with its file names.
class RenameLibrary {
public:
    virtual ~RenameLibrary() = default;
    virtual DirectoryInfo ProcessAudioFileForDirectory(const std::filesystem::path& path) = 0;
    virtual void ZarviksUpdateDirectory(ChangeKind kind, const DirectoryInfo& entry) = 0;
    virtual std::filesystem::path libraryDir() const = 0;
    virtual std::vector<std::string> libraryFileNames() const = 0;
};

// What the panel shows of a run. Does nothing until a window attaches.
class MassRenameView {
public:
    virtual ~MassRenameView() = default;
    // The progress panel with its text, and the "Stop" button, while a run works.
    virtual void showProgress(const std::string& /*text*/) {}
    virtual void showRunning(bool /*running*/) {}
    // The run ended: the list is emptied.
    virtual void runEnded() {}
    // A list run ended or was declined: the library's file lists are listed again.
    virtual void refreshLibraryLists() {}
    // "Start:" and "Width:" as the numbering read them (a start that is no number shows 1).
    virtual void showNumberingBoxes(const CartNumberBoxes& /*boxes*/) {}
};

class MassRename {
public:
    MassRename(RenameLibrary& library, UsedCartNumbers& usedNumbers, links::EventLog& log,
               platform::Dialogs& dialogs, platform::TimerService& timers);
    ~MassRename();
    MassRename(const MassRename&) = delete;
    MassRename& operator=(const MassRename&) = delete;

    void attachView(MassRenameView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    MassRenameBoxes boxes;

    // TestForAutoRename: every filled box is well formed; the first fault is shown.
    bool TestForAutoRename();
    // AutoRenameFile: one file renamed with the boxes' values and its change announced (a file
    // of the library folder only). The new path, or nullopt when the file was skipped (the
    // reason is logged). A name taken by another file is never replaced.
    std::optional<std::filesystem::path> AutoRenameFile(const std::filesystem::path& path);

    // "Save All": every name of `fileNames` (files of the library folder), after the checks
    // and the question. False when nothing started.
    bool renameList(std::vector<std::string> fileNames);
    // "Find Files" (RenameAllAudioFilesInAFolder): every file of the folder of a file the
    // operator picks.
    bool renameFolder();
    // "?": the mass-renaming help.
    void showHelp();
    // The "Stop" button: the run ends before its next file.
    void stop() { stopRequested_ = true; }

    bool running() const { return running_; }
    int filesDone() const { return done_; }

private:
    enum class RunKind { List, Folder };
    void startRun(RunKind kind, std::filesystem::path folder, std::vector<std::string> names);
    void step();
    void finish();
    void skip(const std::filesystem::path& path, const std::string& why);

    RenameLibrary& library_;
    UsedCartNumbers& usedNumbers_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::unique_ptr<platform::Timer> stepTimer_;
    MassRenameView noView_;
    MassRenameView* view_ = &noView_;

    RunKind kind_ = RunKind::List;
    std::filesystem::path folder_;
    std::vector<std::string> names_;
    std::size_t next_ = 0;
    int done_ = 0;
    bool running_ = false;
    bool stopRequested_ = false;
};

} // namespace kestrane::library
