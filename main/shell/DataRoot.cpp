/*
 * Settles which folder the program keeps its data under, then builds the folder tree there. The
 * search fills the StartupPaths it is given, and CreateFolderTree later takes the PC's role and
 * both roots from that same object, so the search has to run first. Role, mode and opening marker
 * are handled while rootDir is still the local root; only after that may rootDir move to a
 * switched or remote one.
 */
#include "main/shell/DataRoot.h"

#include "common/FileHelpers.h"
#include "main/schedules/WeekFiles.h"
#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

namespace kestrane::shell {
namespace {

constexpr const char* kLineBreak = "\n\r";

void createOne(const fs::path& folder) {
    platform::createFolder(folder); // an existing folder or a failure is passed over
}

using platform::isFolder;

std::string remoteRootMissingWarning() {
    return std::string("WARNING") + kLineBreak + kLineBreak +
           "Ombrix is setting up for Tavrin mode." + kLineBreak +
           "A path to a remote Ombrix application exists but" + kLineBreak +
           "the actual application can not be found at that path." + kLineBreak + kLineBreak +
           "Please select a new path for Tavrin mode to work with!" + kLineBreak + kLineBreak;
}

// A scheduling PC works on the air PC's root: taken from "RemoteSchedPath", or asked for.
void findRemoteRoot(StartupPaths& paths, platform::Dialogs& dialogs, DataRootView& view) {
    const fs::path remoteFile = paths.localSetupDir() / "RemoteSchedPath";
    // A stored path is used without a question unless remotePathAsk is set. If its first line is
    // blank or cannot be read, nothing is asked either and the root stays local.
    if (platform::isNonFolder(remoteFile) && !paths.remotePathAsk) {
        const auto line = platform::readFirstLine(remoteFile);
        if (line && !platform::trim(*line).empty()) {
            paths.rootDir = *line;
            view.showRemoteRoot(*line);
            // A root counts as present only if it holds a "KestraneSetup" folder. Otherwise the
            // station carries on with its local root, and the stored path stays in the file, so a
            // later search tries it again.
            if (!isFolder(paths.rootDir / "KestraneSetup")) {
                dialogs.message(remoteRootMissingWarning());
                paths.rootDir = paths.localRootDir;
            }
        }
        return;
    }

    dialogs.message(schedules::remoteRootExplanation());
    const auto chosen =
        dialogs.chooseFile("Open", platform::fromWindowsPath("c:\\Kestrane IV").string());
    if (!chosen)
        return; // cancelled: the root stays local
    const auto root = schedules::remoteRootOf(*chosen);
    // A wrong pick changes neither rootDir nor the stored path; only remotePathValid records it.
    if (!root) {
        paths.remotePathValid = false;
        dialogs.message("You must select a PCSched.kst filename");
        view.hideRemoteRoot();
        return;
    }
    paths.remotePathValid = true;
    const fs::path remoteRoot = *root;
    // The path is kept on this PC, not under the remote root. The folder has to exist and an older
    // file has to be writable before the new line can be stored.
    createOne(paths.localSetupDir());
    common::SetFileReadOnlyToFalse(remoteFile);
    platform::writeTextLines(remoteFile, {remoteRoot.string()});
    dialogs.message("Path to Ombrix is: " + remoteRoot.string());
    paths.rootDir = remoteRoot;
    view.showRemoteRoot(remoteRoot.string());
}

} // namespace

ModeButton modeButtonFor(std::string_view modeText) {
    if (modeText == "CORVEX")
        return ModeButton::Corvex;
    if (modeText == "STUDIOS")
        return ModeButton::Studios;
    if (modeText == "ZEVRA")
        return ModeButton::Zevra;
    return ModeButton::None;
}

bool FindAllDirectoryPathsForFormCreate(StartupPaths& paths, platform::Dialogs& dialogs,
                                        DataRootView& view) {
    paths.programFilesRoot = platform::systemDrive();

    // Started from the folder that holds its data: that "Ombrix" folder is the root.
    paths.rootDir = platform::dataRootFor(paths.startDir);
    // With a startDir of "D:/Radio", only the answer "D:/Radio/Ombrix" is kept. Any other answer
    // gives way to "Velmora/Ombrix" on the system drive, created one level at a time, parent
    // first.
    if (paths.rootDir != paths.startDir / "Ombrix") {
        createOne(paths.programFilesRoot / "Velmora");
        createOne(paths.programFilesRoot / "Velmora" / "Ombrix");
        paths.rootDir = paths.programFilesRoot / "Velmora" / "Ombrix";
    }
    // Without a root folder no file of the station can be kept.
    if (!isFolder(paths.rootDir))
        return false;
    // Kept before rootDir can change, because the fallback, the stored remote path and the
    // scheduling PC's folder tree all rely on it. setupDir() follows rootDir, so the files read
    // below come from the local root.
    paths.localRootDir = paths.rootDir;

    if (platform::isNonFolder(paths.setupDir() / "Tavrin")) {
        paths.pcRole = "Sched";
        view.applySchedulingLayout();
    }

    paths.modeText.clear();
    if (platform::isNonFolder(paths.setupDir() / "Mode.txt")) {
        paths.modeText = platform::readFirstLine(paths.setupDir() / "Mode.txt").value_or("");
        if (const ModeButton b = modeButtonFor(paths.modeText); b != ModeButton::None)
            view.pressModeButton(b);
    }

    paths.modeFileFound = 1;
    view.setKeyboardOptionCaptions("----------------------");

    const fs::path opening = paths.setupDir() / "Opening Ombrix.txt";
    common::SetFileReadOnlyToFalse(opening);
    platform::writeMarker(opening); // a failure is passed over: the marker is advisory

    // A switched root takes precedence over the scheduling PC's search, so no dialog appears. It
    // is shown as remote only when it differs from the local root.
    if (!paths.switchedRoot.empty()) {
        paths.rootDir = paths.switchedRoot;
        if (paths.rootDir != paths.localRootDir)
            view.showRemoteRoot(paths.rootDir.string());
    } else if (paths.schedulingPc()) {
        findRemoteRoot(paths, dialogs, view);
    }

    // The request to ask again holds for one completed search; a search that ends early for want
    // of a root leaves it set.
    paths.remotePathAsk = false;
    return true;
}

const std::array<std::string_view, 30> kFolderTree = {
    "KestraneLogs",
    "KestraneSchdl",
    "KestraneTagText",
    "Library",
    "KestraneSetup",
    "KestraneHelp",
    "SpecialEvents",
    "KestraneBackUps",
    "Reports",
    "KestraneHourSched",
    "KestraneDaySched",
    "KestraneMusicHour",
    "KestraneMusicDay",
    "DemoMacros",
    "DemoAudio",
    "Traffic",
    "Deleted Files",
    "!!! Import Audio",
    "Rev Notes",
    "UpdateCommands",
    "RemoteComCommands",
    "RBDS Tagged Text",
    "Streaming Services",
    "Traffic and Billing",
    "Traffic and Billing/Customers",
    "Traffic and Billing/Agencies",
    "Traffic and Billing/Assigned Carts",
    "Traffic and Billing/Rate Cards",
    "Traffic and Billing/Setup",
    "Traffic and Billing/Templates",
};

fs::path CreateFolderTree(const StartupPaths& paths) {
    // A scheduling PC may have the air PC's folder as rootDir, so its tree is made under the local
    // root instead.
    const fs::path treeRoot = paths.schedulingPc() ? paths.localRootDir : paths.rootDir;
    createOne(treeRoot);
    for (std::string_view folder : kFolderTree)
        createOne(treeRoot / fs::path(folder));
    return treeRoot;
}

} // namespace kestrane::shell
