#include "main/shell/MainWindowCreation.h"

#include "common/FileHelpers.h"
#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <exception>

namespace kestrane::shell {
namespace {

const std::string kLf = "\n\r";

// The setup folder of a new installation's default root: the Windows 10 markers live there
// because the real data root is found only later.
fs::path fixedSetupFolder() {
    return platform::defaultDataRoot() / "KestraneSetup";
}

// The lock that keeps one program on a data root: "Kestrane-Ombrix.lock" in the root itself.
constexpr const char* kDataRootLockName = "Kestrane-Ombrix";

} // namespace

namespace texts {
const char* const kWindows10Question =
    "IMPORTANT INSTALLATION-UPDATE QUESTION\n\r\n\r"
    "Is this PC running the Windows 10 operating system ?\n\r\n\r";
const char* const kFileNotCreated = "MESSAGE:  could not create file ";
const char* const kRootNotFound = "ERROR: Cant create files for Ombrix !";
const char* const kDisableWarningsQuestion =
    "Would you like to disable display of these messages during startup?";
const char* const kDoNotMessageLine =
    "This file stops messages about PC performance being displayed during startup.";
const char* const kCorvexOpen = "Corvex Tools is open and will conflict with Ombrix.";
const char* const kHalvexOpen = "Message: Halvex is open on this PC.";
} // namespace texts

OsInfo osInfoFor(int major, int minor) {
    struct Named {
        int major, minor;
        const char* name;
    };
    // 4.0 is both Windows 95 and Windows NT 4.0; the numbers cannot tell them apart and no
    // station PC runs either, so the first name is taken.
    static constexpr Named kTable[] = {
        {3, 51, "Windows NT 3.51"}, {4, 0, "Windows 95"},    {4, 10, "Windows 98"},
        {4, 90, "Windows Me"},      {5, 0, "Windows 2000"},  {5, 1, "Windows XP"},
        {5, 2, "Windows XP 64"},    {6, 0, "Windows Vista"}, {6, 1, "Windows 7"},
    };
    OsInfo os;
    os.osMajor = major;
    os.osMinor = minor;
    for (const auto& n : kTable)
        if (n.major == major && n.minor == minor)
            os.osName = platform::toUpperAscii(n.name);
    os.osMajor6 = major == 6;
    os.osModern = major == 5 || major == 6;
    return os;
}

std::vector<std::string> portListNames(const std::vector<std::string>& devices,
                                       const platform::Registry& registry) {
    std::vector<std::string> names;
    for (const auto& device : devices) {
        if (auto n = registry.comNumberOfDevice(device))
            names.push_back("COM" + std::to_string(*n));
        else
            names.push_back(device);
    }
    return names;
}

std::vector<std::string> pcWarnings(const OsInfo& os, const PcFigures& pc) {
    std::vector<std::string> out;
    if (!os.osModern)
        out.push_back("MESSAGE" + kLf + kLf + "   Your PC operating system is " + os.osName + "." +
                      kLf + "   Kestrane-Ombrix is designed for Windows XP." + kLf + kLf +
                      "   This software may not function reliably on this" + kLf +
                      "   operating system !" + kLf);
    // Only major version 5 is checked for memory. The figure is 64 bits wide: a PC with more
    // than 2 GB must not read as a negative, "too small" memory.
    if (!os.osMajor6 && os.osModern && pc.memoryBytes && *pc.memoryBytes < 500000000ull) {
        const std::string bytes = std::to_string(*pc.memoryBytes);
        const std::string mb = bytes.size() > 6 ? bytes.substr(0, bytes.size() - 6) : "";
        out.push_back("MESSAGE" + kLf + kLf + "   Your PCs RAM memory is " + mb + " Mbytes." + kLf +
                      "   Ombrix is designed to operate with >= 500MB RAM. " + kLf +
                      "   This software may not operate reliably. " + kLf);
    }
    if (pc.cpuMhz && *pc.cpuMhz <= 1000)
        out.push_back("MESSAGE" + kLf + kLf + "   Your PCs CPU clock speed is " +
                      std::to_string(*pc.cpuMhz) + "MHz." + kLf +
                      "   Kestrane-Ombrix is designed for > 1000MHz clock speed." + kLf + kLf +
                      "   This software may not function reliably at this speed ! " + kLf);
    if (pc.screenWidth && *pc.screenWidth <= 800)
        out.push_back("MESSAGE" + kLf + kLf +
                      "   This software is designed to operate on video monitors" + kLf +
                      "   with a minimum resolution of 1024 x 768." + kLf + kLf +
                      "   On this monitor resolution, certain labels and" + kLf +
                      "   text displays will be truncated !" + kLf);
    return out;
}

MainWindowCreation::MainWindowCreation(platform::Dialogs& dialogs, const platform::PcProfile& pc,
                                       const platform::NamedLocks& locks,
                                       const platform::Registry& registry,
                                       platform::TimerService& timers, StartupPaths& paths,
                                       StartupValues& values, StationCreation& station,
                                       PcSetUp& pcSetUp)
    : dialogs_(dialogs), pc_(pc), locks_(locks), registry_(registry), timers_(timers),
      paths_(paths), values_(values), station_(station), pcSetUp_(pcSetUp) {}

// Every step is guarded on its own: a step that fails is passed over, noted, and creation
// goes on.
template <typename F> void MainWindowCreation::guarded(const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        values_.skippedSteps.push_back(std::string(step) + ": " + e.what());
    }
}

MainWindowCreation::Outcome MainWindowCreation::FormCreate() {
    // One instance per PC, decided before anything is written or asked: a second start must
    // leave the running station's files and screen alone.
    std::string lockError;
    switch (locks_.tryAcquire("Ombrix", ombrixLock_, &lockError)) {
    case platform::NamedLocks::Result::HeldElsewhere:
        return Outcome::AlreadyRunning;
    case platform::NamedLocks::Result::Error:
        // The lock folder is unusable: the station still starts, unguarded.
        values_.skippedSteps.push_back("single instance: " + lockError);
        break;
    case platform::NamedLocks::Result::Acquired:
        break;
    }

    // The data root the root search will find, known before anything is written or asked.
    dataRoot_ = platform::dataRootFor(common::GetMyCurrentdir());
    // A station whose drive cannot be written keeps no record of what it plays and cannot
    // save what it loaded: it does not start, and says once why, as for a missing drive.
    if (const auto refusal = unwritableDataRoot()) {
        dialogs_.message(std::string(texts::kRootNotFound) + kLf + kLf + *refusal);
        return Outcome::RootNotFound;
    }
    if (!lockDataRoot())
        return Outcome::AlreadyRunningOnDataRoot;

    guarded("Windows 10 question", [&] { windows10Question(); });
    guarded("audio endpoints", [&] {
        if (!platform::isNonFolder(fixedSetupFolder() / "Do Not Set Play Sound Card Volumes.txt"))
            pcSetUp_.ResetAudioEndpointVolumes();
    });
    guarded("serial trace", [&] {
        values_.serialTraceFlag =
            platform::isNonFolder(platform::fromWindowsPath("C:\\Zarvik.txt"));
    });
    guarded("serial ports", [&] {
        values_.serialPortNames = portListNames(pc_.serialPorts(), registry_);
        view_->fillPortList(values_.serialPortNames);
    });
    values_.dirFileList.clear();
    values_.cpuUsageList.clear();
    // The process error mode has no counterpart here: no critical-error boxes exist.
    paths_.startDir = common::GetMyCurrentdir();

    bool rootFound = false;
    guarded("data root",
            [&] { rootFound = FindAllDirectoryPathsForFormCreate(paths_, dialogs_, *view_); });
    if (!rootFound) {
        dialogs_.message(texts::kRootNotFound);
        return Outcome::RootNotFound;
    }

    guarded("fonts check", [&] {
        if (platform::isNonFolder(paths_.setupDir() / "Classic Look"))
            pcSetUp_.AutoTestAndInstallFonts2();
    });
    // The rules compare the Windows version Linux counts as; the name is the machine's own.
    const platform::WindowsVersion version = platform::comparedWindowsVersion();
    values_.os = osInfoFor(version.major, version.minor);
    guarded("operating system",
            [&] { values_.os.osName = platform::toUpperAscii(pc_.operatingSystem().name); });
    guarded("PC checks", [&] { pcChecks(); });

    if (values_.os.osModern && !otherPrograms())
        return Outcome::EndProcess;

    auto showLibrarySize = [&] {
        view_->showLibrarySize("Library size = " + std::to_string(values_.defaultLibrarySize) +
                               " files");
    };
    guarded("library size", [&] {
        values_.defaultLibrarySize = station_.GetDefaultLibrarySize();
        showLibrarySize();
    });
    guarded("arrays", [&] {
        const std::int32_t asked = values_.defaultLibrarySize;
        station_.CreateArraysForFormCreate();
        if (values_.defaultLibrarySize != asked)
            showLibrarySize();
        view_->AssignArraysInFormCreate();
    });
    guarded("layout", [&] {
        view_->PositionObjectsInFormCreate();
        view_->ScaleForm();
        view_->PositionObjectsInFormCreateAfterScaleby();
    });
    guarded("power-up timer", [&] {
        poweruptimer_ =
            timers_.createTimer("poweruptimer", 100, [this] { station_.poweruptimerTimer(); });
        poweruptimer_->setEnabled(true);
    });
    guarded("scheduling layout", [&] {
        if (paths_.schedulingPc())
            view_->CompileasSchedule();
    });
    guarded("panel parents", [&] { view_->ChangeParents(); });
    guarded("panel colours", [&] { view_->useHighlightColorOnEditPanels(); });
    return Outcome::Created;
}

std::optional<std::string> MainWindowCreation::unwritableDataRoot() const {
    // The root, or where a new default root would be made: its parent, else the drive itself.
    const fs::path drive = platform::systemDrive();
    fs::path folder = dataRoot_;
    while (!platform::isFolder(folder) && folder != drive && folder.has_relative_path())
        folder = folder.parent_path();
    if (!platform::isFolder(folder))
        return std::nullopt; // no drive: the root search says it cannot create the files
    const auto error = platform::folderWriteError(folder);
    if (!error)
        return std::nullopt;
    // A read-only file system is the drive's doing when the drive itself refuses too: the drive
    // is named. A data root read-only on a drive that can be written (a folder mounted or made
    // read-only on its own) is named itself.
    const bool driveReadOnly = *error == EROFS && dataRoot_ == platform::defaultDataRoot() &&
                               (folder == drive || platform::folderWriteError(drive) == EROFS);
    return (driveReadOnly ? drive : folder).string() + " cannot be written (" +
           std::strerror(*error) + ").";
}

bool MainWindowCreation::lockDataRoot() {
    // One program per data root, whatever session started it: a second one would run beside
    // the first on the same files and, at its close, delete the markers of the one on the air.
    // The lock is on a file in the root itself; the kernel drops it when its holder dies, so
    // the file a killed program leaves stands in no one's way. A new default root is made for
    // it here, as the root search would make it.
    if (dataRoot_ == platform::defaultDataRoot() && platform::isFolder(platform::systemDrive())) {
        platform::createFolder(dataRoot_.parent_path());
        platform::createFolder(dataRoot_);
    }
    if (!platform::isFolder(dataRoot_))
        return true; // no root: the root search tells why nothing can start
    std::string error;
    switch (platform::NamedLocks(dataRoot_).tryAcquire(kDataRootLockName, dataRootLock_, &error)) {
    case platform::NamedLocks::Result::HeldElsewhere:
        return false;
    case platform::NamedLocks::Result::Error:
        values_.skippedSteps.push_back("single instance on the data root: " + error);
        return true;
    case platform::NamedLocks::Result::Acquired:
        return true;
    }
    return true;
}

void MainWindowCreation::windows10Question() {
    const fs::path folder = fixedSetupFolder();
    const fs::path chosen = folder / "Windows 10.txt";
    const fs::path asked = folder / "Windows 10 Selection.txt";
    if (platform::isNonFolder(chosen) || platform::isNonFolder(asked))
        return;
    // The marker is written once the question is answered, so the question is asked once per
    // system drive; a start ended while it is asked (a termination request closes the box) has
    // no answer, and the question comes again at the next start.
    const std::optional<bool> yes = dialogs_.answer(texts::kWindows10Question);
    if (!yes)
        return;
    // On a new installation the folder does not exist yet: it is made first, or the marker
    // could not be written and the question would come again at every start. A system drive
    // that is not there (a data disk not mounted) is not made: nothing is written then.
    // The message names the file where it is on this PC.
    std::error_code ec;
    if (fs::is_directory(platform::systemDrive(), ec))
        fs::create_directories(folder, ec);
    if (!platform::writeMarker(asked))
        dialogs_.message(texts::kFileNotCreated + asked.string());
    if (*yes && !platform::writeMarker(chosen))
        dialogs_.message(texts::kFileNotCreated + chosen.string());
}

void MainWindowCreation::pcChecks() {
    const fs::path doNotMessage = paths_.setupDir() / "DoNotMessage.txt";
    if (platform::isNonFolder(doNotMessage))
        return;
    const PcFigures figures{pc_.physicalMemoryBytes(), pc_.cpuMhz(), pc_.screenWidth()};
    const auto warnings = pcWarnings(values_.os, figures);
    for (const auto& w : warnings)
        dialogs_.message(w);
    if (warnings.empty() || !dialogs_.ask(texts::kDisableWarningsQuestion))
        return;
    common::SetFileReadOnlyToFalse(doNotMessage);
    std::string error;
    if (!platform::writeTextLines(doNotMessage, {texts::kDoNotMessageLine}, &error))
        values_.skippedSteps.push_back("PC checks: " + error);
}

bool MainWindowCreation::otherPrograms() {
    // The interface-unit test tool drives the same serial line: both at once would fight.
    if (locks_.isHeld("Corvex")) {
        dialogs_.message(texts::kCorvexOpen);
        return false;
    }
    if (locks_.isHeld("Halvex"))
        dialogs_.message(texts::kHalvexOpen);
    return true;
}

} // namespace kestrane::shell
