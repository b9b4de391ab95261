#pragma once

#include "editor/LevelTools.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Halvex's frame: the single-instance rule, the editor's folders and the settings files read
// at start, the library path, the MPEG save name and the library browser's delete.
namespace halvex {

namespace fs = std::filesystem;

// Where the editor looks for its root: "Ombrix" in the current folder, else the station's
// default data root on the system drive.
struct EditorPlaces {
    fs::path currentFolder;
    fs::path systemDrive;
};

struct EditorPaths {
    fs::path root;
    fs::path setup;          // KestraneSetup
    fs::path temp;           // TempFls
    fs::path bed;            // TempBedFiles
    fs::path mix;            // TempMixFiles
    fs::path library;        // the audio library; empty until set
    fs::path updateCommands; // the main program's update-command folder; empty when none
};

// Shown on the splash panel: the version tables name no 6.2, so it stays empty there.
std::string windowsVersionText(const platform::WindowsVersion& version);

// The name an MP3 save writes: ".mp3" appended unless the name already ends in ".mp3" (any
// case): "spot" -> "spot.mp3", "spot.MP3" stays, "spot.wav" -> "spot.wav.mp3".
std::string mpegSaveName(const std::string& chosen);

// The main program's data root for the file picked by "Set Path to Kestrane-Ombrix", found as
// the main program finds it: a file in a data root (its "KestraneSetup" and "UpdateCommands"
// folders there) names that root; the main program's file names "Ombrix" in its folder when
// that exists, else "<system drive>/Velmora/Ombrix" when that exists. nullopt when none is
// found.
std::optional<fs::path> mainDataRoot(const fs::path& chosen, const fs::path& systemDrive);

inline constexpr int kSpliceBlocks = 10;

// The window's scale on a screen (its available width and height), in thousandths: the
// programs' `screenScale` (common/ScreenScale.h), by the screen's width when the screen is 4:3
// or narrower, else by its height, so the whole window fits. The window's size there is its
// 800 x 600 layout at that scale, never below the 480 x 265 the window can be made.
struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
inline constexpr WindowSize kLayoutSize{800, 600};
inline constexpr WindowSize kSmallestWindow{480, 265};
int windowPermille(int screenWidth, int screenHeight);
WindowSize windowSizeForScreen(int screenWidth, int screenHeight);

class EditorFrame final : public LevelBoxes {
public:
    static constexpr const char* kAlreadyOpen =
        "Halvex is already open.\n\rA second instance is not allowed.";
    static constexpr const char* kOmbrixOpen =
        "Warning: Ombrix is open and may conflict with Halvex.";
    static constexpr const char* kCorvexOpen =
        "Warning: Corvex Tools is open and may conflict with Halvex.";
    static constexpr const char* kNoPathFile = "No path";
    static constexpr const char* kMainProgramFile = "Kestrane-Ombrix";
    // The main program is named as the stations know it; here it is the file kMainProgramFile.
    static constexpr const char* kSelectMainProgram =
        "Please select a file named Kestrane-Ombrix.exe";
    static constexpr const char* kBrowseForLibrary =
        "Browse to select a new Library path. Then click on an audio file in the library!";

    EditorFrame(platform::Dialogs& dialogs, const platform::NamedLocks& locks, EditorPlaces places,
                platform::WindowsVersion version = platform::comparedWindowsVersion());

    // The start: the lock "Halvex" first (before any folder or file is touched), then the
    // folders and settings. False when another Halvex holds the lock (the message was shown and
    // the program ends, having made nothing), or when the program was told to end during the
    // start-up questions (what was answered before is kept).
    bool start();

    const EditorPaths& paths() const { return paths_; }
    const std::string& versionText() const { return versionText_; }
    const std::array<std::string, kSpliceBlocks>& blocks() const { return blocks_; }
    const std::string& comPort() const { return comPort_; }
    const std::string& silenceText() const { return silenceText_; }
    void setSilenceText(std::string text) { silenceText_ = std::move(text); }
    // A key released in the silence box: a whole number is kept in SilenceLevel.txt; anything
    // else is refused with a message. Returns what the box should read.
    std::string silenceBoxTyped(const std::string& text); // MaskEdit1KeyUp
    // The norm box `MaskEdit2` ("0" at start; not kept between runs).
    void setNormText(std::string text) { normText_ = std::move(text); }
    // LevelBoxes
    std::string silenceBox() const override { return silenceText_; }
    std::string normBox() const override { return normText_; }
    bool holdsLock() const { return lock_ != nullptr; }

    // "Set Audio Library Path": the operator picks any audio file in the wanted folder; only a
    // .wav, .mp2 or .mp3 pick sets the folder (and writes it to ProdEditorPathToAudio.txt).
    bool setAudioLibraryPath(); // SetAudioLibraryPath1Click
    // A click on the library path's label: "Set Audio Library Path" once the operator has read
    // how (OK); Cancel changes nothing.
    bool browseForLibraryPath(); // Label9Click

    // "Set Path to Kestrane-Ombrix": the operator picks the main program's file
    // ("Kestrane-Ombrix"), or a file in its data root; the data root is found as mainDataRoot
    // says, and its "UpdateCommands" folder becomes where library commands go (written to
    // PathtoUpdateCommands). A pick that leads to no data root is refused with a message that
    // says so; any other pick changes nothing.
    bool setPathToMainProgram(); // SetPathtoKestraneOmbrix1Click
    // The read-outs of the "Setup paths" and "Get paths" menus, as messages.
    void viewPathToMainProgram() const; // ViewpathtoKestraneOmbrix1Click
    void viewAudioLibraryPath() const;  // ViewAudioLibrarypath1Click
    void viewEditorRoot() const;        // GetPathtoOmbrix1Click

    // The library browser's "Delete" of `fileName` in the library folder. The main program's
    // update command "DEL-<name>" is written only once the file is gone, so a failed delete
    // never tells the library to forget a file that is still there.
    bool deleteLibraryFile(const std::string& fileName); // Button5Click

private:
    void findAllDirectoryPaths(); // FindAllDirectoryPathsForFormCreate
    void askForUpdateCommands();

    platform::Dialogs& dialogs_;
    const platform::NamedLocks& locks_;
    EditorPlaces places_;
    platform::WindowsVersion version_;
    std::unique_ptr<platform::NamedLock> lock_;
    EditorPaths paths_;
    std::string versionText_;
    std::array<std::string, kSpliceBlocks> blocks_;
    std::string comPort_;
    std::string silenceText_ = "40";
    std::string normText_ = "0";
};

} // namespace halvex
