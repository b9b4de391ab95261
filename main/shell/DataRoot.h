#pragma once

#include "platform/Dialogs.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The data root: the one folder under which every file of the main program lives, found once
// at start, and the folder tree under it.
namespace kestrane::shell {

namespace fs = std::filesystem;

// Where the program's files are, found while the main window is created and read by every
// part of the program. Owned by the program object.
struct StartupPaths {
    fs::path startDir;           // the process's current folder at start
    fs::path programFilesRoot;   // the system drive
    fs::path rootDir;            // the data root; on a scheduling PC possibly the air PC's
    fs::path localRootDir;       // the data root found on this PC
    std::string pcRole = "Sat";  // "Sat" air PC, "Sched" scheduling PC
    std::string modeText;        // line 1 of "Mode.txt", empty when there is none
    bool remotePathValid = true; // false after a wrong file was picked as the remote root
    int modeFileFound = 0;       // set by every root search, never cleared
    bool remotePathAsk = false;  // the next root search asks for a remote root again
    // The root the operator switched the running station to ("Remote" or "Local"): the search
    // takes it as the data root, asking nothing. Empty at an ordinary start.
    fs::path switchedRoot;

    bool schedulingPc() const { return pcRole == "Sched"; }
    fs::path setupDir() const { return rootDir / "KestraneSetup"; }
    fs::path localSetupDir() const { return localRootDir / "KestraneSetup"; }
};

// The operating-mode button that "Mode.txt" presses (the comparison is exact: "corvex" presses
// none).
enum class ModeButton { None, Corvex, Studios, Zevra };
ModeButton modeButtonFor(std::string_view modeText);

// What the root search shows. The main window implements it.
class DataRootView {
public:
    virtual ~DataRootView() = default;
    // The scheduling-only layout of the main window (screen layout).
    virtual void applySchedulingLayout() {}
    // Presses `button` and releases the other two (operating modes).
    virtual void pressModeButton(ModeButton button) = 0;
    // Sets the captions of the setup screen's option boxes chkKeyboard and chkUpperCase.
    virtual void setKeyboardOptionCaptions(const std::string& caption) = 0;
    // Label597: shows the remote root in use, or is hidden.
    virtual void showRemoteRoot(const std::string& /*text*/) {}
    virtual void hideRemoteRoot() {}
};

// Where the program asks to be closed the orderly way and started again on another data root:
// the program's main loop.
class StationRestarts {
public:
    virtual ~StationRestarts() = default;
    virtual void restartOnDataRoot(const fs::path& root) = 0;
};

// Finds the data root and the PC's role, reads "Mode.txt", writes "Opening Ombrix.txt" and, on
// a scheduling PC, finds (or asks for) the air PC's root. False when no usable root folder
// exists (it could not be created).
bool FindAllDirectoryPathsForFormCreate(StartupPaths& paths, platform::Dialogs& dialogs,
                                        DataRootView& view);

// The folders under the tree root, in the order they are created (parents before children).
extern const std::array<std::string_view, 30> kFolderTree;

// The folder tree, created at power-up under `rootDir` (air PC) or `localRootDir` (scheduling
// PC): the tree root, then each folder of kFolderTree on its own; a folder that exists or
// cannot be made is passed over. Returns the tree root.
fs::path CreateFolderTree(const StartupPaths& paths);

} // namespace kestrane::shell
