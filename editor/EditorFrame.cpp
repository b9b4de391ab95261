/*
 * Takes the single-instance lock, finds or makes the data folders, and loads the settings kept
 * there as small text files. start() runs first and fills the paths that the menu actions and the
 * library delete work from. Those paths live in memory and, for the library and the update
 * commands, also in a file under the setup folder. Both are changed together by the two path
 * pickers, which the start-up questions use too. An empty path means none is set, and each user of
 * a path tests for that.
 */
#include "editor/EditorFrame.h"

#include "common/ScreenScale.h"
#include "editor/EditorTexts.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <system_error>

namespace halvex {

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold for accented letters.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

const char* kSetupMessage =
    "SETUP MESSAGE\n\r\n\rPlease select a path to the audio\n\rlibrary that Halvex is to record, "
    "\n\rrename, and delete files from.\n\r\n\rThank you!";
const char* kSetupQuestion =
    "SETUP QUESTION\n\r\n\rIs Halvex to work on files in a\n\rKestrane-Ombrix audio "
    "library?\n\r\n\rIf yes, then Halvex will ask for\n\rthe path to Kestrane-Ombrix.exe";
const char* kNotAgain =
    "MESSAGE\n\r\n\rThis message will not be shown again.\n\rIf Halvex will be working with "
    "Kestrane-Ombrix\n\rin the future then go to: File\\Setup paths\\\n\rSet path to "
    "Kestrane-Ombrix.\n\r";

} // namespace

std::string windowsVersionText(const platform::WindowsVersion& v) {
    if (v.major == 5 && v.minor == 0)
        return "Windows 2000";
    if (v.major == 5 && v.minor == 1)
        return "Windows XP";
    if (v.major == 5 && v.minor == 2)
        return "Windows Server 2003 family";
    if (v.major == 6 && v.minor == 0)
        return "Windows Vista";
    if (v.major == 6 && v.minor == 1)
        return "Windows Seven";
    return {};
}

// Only the last extension counts, so "take.1" becomes "take.1.mp3". A bare ".mp3" has no extension
// to std::filesystem and becomes ".mp3.mp3".
std::string mpegSaveName(const std::string& chosen) {
    const std::string ext = upper(fs::path(chosen).extension().string());
    return ext == ".MP3" ? chosen : chosen + ".mp3";
}

int windowPermille(int screenWidth, int screenHeight) {
    return common::scalePermille(common::screenScaleFor(screenWidth, screenHeight));
}

// Width and height are held to their minimum separately, so a small screen can change the window's
// proportions: a scaled 400 x 300 comes out as 480 x 300.
WindowSize windowSizeForScreen(int screenWidth, int screenHeight) {
    const int permille = windowPermille(screenWidth, screenHeight);
    return {std::max(kSmallestWindow.width, common::scaledLength(kLayoutSize.width, permille)),
            std::max(kSmallestWindow.height, common::scaledLength(kLayoutSize.height, permille))};
}

// Nothing is read or locked until start(). The dialogs and the locks are kept as references and
// must outlive the frame.
EditorFrame::EditorFrame(platform::Dialogs& dialogs, const platform::NamedLocks& locks,
                         EditorPlaces places, platform::WindowsVersion version)
    : dialogs_(dialogs), locks_(locks), places_(std::move(places)), version_(version) {}

bool EditorFrame::start() {
    versionText_ = windowsVersionText(version_);
    // On any other major version no lock is taken and neither warning is shown; holdsLock() then
    // stays false.
    if (version_.major == 5 || version_.major == 6) {
        std::string error;
        // The lock lands in a member, so it is held as long as the frame lives and not just during
        // start().
        const auto result = locks_.tryAcquire("Halvex", lock_, &error);
        if (result == platform::NamedLocks::Result::HeldElsewhere) {
            dialogs_.message(kAlreadyOpen);
            return false;
        }
        // A lock folder we cannot use does not keep the editor from starting: it then runs
        // without the single-instance guard.
        if (locks_.isHeld("Ombrix"))
            dialogs_.message(kOmbrixOpen);
        if (locks_.isHeld("Corvex"))
            dialogs_.message(kCorvexOpen);
    }
    findAllDirectoryPaths();
    // A termination request during the start-up questions: the program ends before it is built,
    // with what was answered kept and nothing kept of what was not.
    return !dialogs_.closing();
}

void EditorFrame::findAllDirectoryPaths() {
    // Passing an error code makes the folder calls report through it instead of throwing. It is
    // not examined, so a folder that cannot be made does not stop the start.
    std::error_code ec;
    const fs::path local = places_.currentFolder / "Ombrix";
    // An "Ombrix" folder in the current folder wins over the one on the system drive, and is used
    // only if it already exists; just the system drive's root is created on demand.
    if (fs::is_directory(local, ec)) {
        paths_.root = local;
    } else {
        paths_.root = places_.systemDrive / "Velmora" / "Ombrix";
        fs::create_directories(paths_.root, ec);
    }
    // Folders that already exist are left as they are. The setup folder has to be there before the
    // reads and writes below.
    for (const char* folder :
         {"Library", "KestraneSetup", "KestraneHelp", "TempFls", "TempBedFiles", "TempMixFiles"})
        fs::create_directory(paths_.root / folder, ec);
    paths_.setup = paths_.root / "KestraneSetup";
    paths_.temp = paths_.root / "TempFls";
    paths_.bed = paths_.root / "TempBedFiles";
    paths_.mix = paths_.root / "TempMixFiles";

    blocks_.fill({});
    // Block i takes line i. A file of three lines fills blocks 0 to 2 and leaves the other seven
    // empty; lines past the tenth are ignored.
    if (auto lines = platform::readTextLines(paths_.setup / "TempMix.txt"))
        for (std::size_t i = 0; i < lines->size() && i < blocks_.size(); ++i)
            blocks_[i] = (*lines)[i];

    if (auto library = platform::readFirstLine(paths_.setup / "ProdEditorPathToAudio.txt")) {
        paths_.library = *library;
    } else {
        dialogs_.message(kSetupMessage);
        // The result is not needed: after a cancelled pick the library path stays empty and the
        // start goes on.
        setAudioLibraryPath();
    }

    std::string update;
    if (auto line = platform::readFirstLine(paths_.setup / "PathtoUpdateCommands"))
        update = *line;
    if (update.empty()) {
        askForUpdateCommands();
        // The answer comes back through the file, so it is read again. It holds a folder after a
        // good pick, kNoPathFile after "No", and is unchanged if the question was left open.
        if (auto line = platform::readFirstLine(paths_.setup / "PathtoUpdateCommands"))
            update = *line;
    }
    // The marker exists only to make the file non-empty, so that the question is not repeated. In
    // memory "no path" is an empty path, which is what deleteLibraryFile tests.
    if (update == kNoPathFile)
        update.clear();
    paths_.updateCommands = update;

    // Without these files the members keep their initial values: an empty port and a silence level
    // of "40".
    if (auto port = platform::readFirstLine(paths_.setup / "HalvexComPort.txt"))
        comPort_ = *port;
    if (auto silence = platform::readFirstLine(paths_.setup / "SilenceLevel.txt"))
        silenceText_ = *silence;
}

// The check supplies three separate things: a message to show, a value to store, and the text for
// the box. A failed write is only logged, and the box text is still taken over.
std::string EditorFrame::silenceBoxTyped(const std::string& text) {
    const auto check = checkSilenceBox(text);
    if (!check.message.empty())
        dialogs_.message(check.message);
    if (check.stored) {
        std::string error;
        if (!platform::writeTextLines(paths_.setup / "SilenceLevel.txt", {*check.stored}, &error))
            std::cerr << "Halvex: SilenceLevel.txt: " << error << '\n';
    }
    silenceText_ = check.boxText;
    return check.boxText;
}

void EditorFrame::askForUpdateCommands() {
    const auto yes = dialogs_.answer(kSetupQuestion);
    // The question closed by a termination request was not answered: it comes again.
    if (!yes || dialogs_.closing())
        return;
    if (*yes) {
        // A cancelled or wrong pick leaves the file unwritten: the question comes back at the
        // next start.
        setPathToMainProgram();
        return;
    }
    dialogs_.message(kNotAgain);
    std::string error;
    // If this write fails, the file stays without an answer and the question is asked again at the
    // next start.
    if (!platform::writeTextLines(paths_.setup / "PathtoUpdateCommands", {kNoPathFile}, &error))
        dialogs_.message("Could not save the answer: " + error);
}

bool EditorFrame::setAudioLibraryPath() {
    const auto chosen = dialogs_.chooseFile("Set Audio Library Path", paths_.library.string());
    if (!chosen)
        return false;
    // The picked file only points at its folder. Case is ignored, so "spot.Mp3" is accepted, while
    // another type returns false and leaves the path as it was.
    const std::string ext = upper(fs::path(*chosen).extension().string());
    if (ext != ".WAV" && ext != ".MP2" && ext != ".MP3")
        return false;
    const fs::path folder = fs::path(*chosen).parent_path();
    // The file is written before the member changes, so a failed write leaves the old path in use.
    if (!platform::writeTextLines(paths_.setup / "ProdEditorPathToAudio.txt", {folder.string()}))
        return false;
    paths_.library = folder;
    dialogs_.message("The path to audio directory is " + folder.string());
    return true;
}

// The tests run from most to least specific. A folder holding both subfolders is accepted whatever
// file was picked in it; only after that does the file name matter.
std::optional<fs::path> mainDataRoot(const fs::path& chosen, const fs::path& systemDrive) {
    std::error_code ec;
    const fs::path folder = chosen.parent_path();
    // The main program's tree: both folders are made at its power-up.
    if (fs::is_directory(folder / "KestraneSetup", ec) &&
        fs::is_directory(folder / "UpdateCommands", ec))
        return folder;
    if (chosen.filename() != EditorFrame::kMainProgramFile)
        return std::nullopt;
    if (fs::is_directory(folder / "Ombrix", ec))
        return folder / "Ombrix";
    if (fs::is_directory(systemDrive / "Velmora" / "Ombrix", ec))
        return systemDrive / "Velmora" / "Ombrix";
    return std::nullopt;
}

bool EditorFrame::setPathToMainProgram() {
    const auto chosen = dialogs_.chooseFile("Set Path to Kestrane-Ombrix",
                                            (places_.systemDrive / "Velmora").string());
    if (!chosen)
        return false;
    const fs::path program(*chosen);
    const auto root = mainDataRoot(program, places_.systemDrive);
    // An empty root has two causes, told apart by the file name: a wrong file was picked, or the
    // right one has no data folder. Each gets its own message.
    if (!root && program.filename() != kMainProgramFile) {
        dialogs_.message(kSelectMainProgram);
        return false;
    }
    if (!root) {
        // Commands written where the main program never looks would be lost without a word.
        const fs::path folder = program.parent_path();
        dialogs_.message("MESSAGE\n\r\n\rNo Kestrane-Ombrix data folder was found for " +
                         program.string() + ":\n\rneither " + (folder / "Ombrix").string() +
                         " nor " + (places_.systemDrive / "Velmora" / "Ombrix").string() +
                         " exists.\n\rStart Kestrane-Ombrix once, then set the path again.");
        return false;
    }
    const fs::path commands = *root / "UpdateCommands";
    std::string error;
    if (!platform::writeTextLines(paths_.setup / "PathtoUpdateCommands", {commands.string()},
                                  &error)) {
        dialogs_.message("Could not save the path: " + error);
        return false;
    }
    paths_.updateCommands = commands;
    return true;
}

void EditorFrame::viewPathToMainProgram() const {
    if (paths_.updateCommands.empty()) {
        dialogs_.message("No path has been saved!");
        return;
    }
    // The picked file is not stored, so its place is worked out from the command folder by going
    // up two levels: "Velmora/Ombrix/UpdateCommands" shows as "Velmora/Kestrane-Ombrix".
    dialogs_.message(
        (paths_.updateCommands.parent_path().parent_path() / kMainProgramFile).string());
}

void EditorFrame::viewAudioLibraryPath() const {
    if (paths_.library.empty())
        dialogs_.message("PATH TO AUDIO DIRECTORY\n\r\n\r   No Path selected");
    else
        dialogs_.message("PATH TO AUDIO DIRECTORY\n\r\n\r" + paths_.library.string());
}

bool EditorFrame::browseForLibraryPath() {
    if (!dialogs_.confirm(kBrowseForLibrary))
        return false;
    return setAudioLibraryPath();
}

void EditorFrame::viewEditorRoot() const {
    dialogs_.message(paths_.root.string());
}

bool EditorFrame::deleteLibraryFile(const std::string& fileName) {
    if (!dialogs_.ask("Are you certain that you want to delete (erase) this audio file?"))
        return false;
    // The name is checked before it is joined to the library path, because joining an absolute
    // path with "/" would discard the library folder.
    if (fileName.empty() || !platform::isSafeFileName(fileName) || paths_.library.empty()) {
        dialogs_.message("Please select a file to delete");
        return false;
    }
    const fs::path file = paths_.library / fileName;
    std::error_code ec;
    // Folders are turned away here, since fs::remove would also delete an empty one.
    if (!fs::is_regular_file(file, ec)) {
        dialogs_.message("Please select a file to delete");
        return false;
    }
    // fs::remove returns false without an error when the file has vanished in the meantime, so
    // both the result and the error code are tested.
    if (!fs::remove(file, ec) || ec) {
        dialogs_.message("Could not delete selected file");
        return false;
    }
    // The command is carried by the file's name alone and the file gets no lines: deleting
    // "spot.wav" writes "DEL-spot.wav". Without a command folder this step is skipped.
    if (!paths_.updateCommands.empty())
        platform::writeTextLines(paths_.updateCommands / ("DEL-" + fileName), {});
    return true;
}

} // namespace halvex
