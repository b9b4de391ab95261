#pragma once

#include "main/shell/DataRoot.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/Registry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first stage of start-up: what happens while the main window TfrmKestrane is created,
// before the event loop runs. Core code: it reaches the window only through its view.
namespace kestrane::shell {

// The Windows version as the program's rules see it, and what follows from it
// (platform::comparedWindowsVersion says how Linux counts).
struct OsInfo {
    std::int32_t osMajor = 0;
    std::int32_t osMinor = 0;
    // Upper case. osInfoFor gives the table's name (empty for a version it does not name); the
    // running program has the machine's own name here ("DEBIAN GNU/LINUX 12 (BOOKWORM)").
    std::string osName;
    bool osMajor6 = false; // osMajor == 6
    bool osModern = false; // osMajor == 5 or 6
};
OsInfo osInfoFor(int major, int minor);

// Process-wide values set while the main window is created. Owned by the program object.
struct StartupValues {
    OsInfo os;
    bool serialTraceFlag = false; // "C:\Zarvik.txt" exists: the link shows every reply
    // The PC's serial ports as the port list cbports shows them: "COMn" where the port has a
    // COM number, else the device path.
    std::vector<std::string> serialPortNames;
    std::vector<std::string> dirFileList;  // filled by the library scan
    std::vector<std::string> cpuUsageList; // filled by the PC tools' CPU read-out
    std::int32_t defaultLibrarySize = 0;
    // What the library size rule refused or replaced ("LibrarySize.txt" asking for more than
    // the limit, or for no number; tables the PC could not hold), for the start-up and event
    // logs.
    std::vector<std::string> librarySizeNotes;
    // Steps of the creation that failed and were passed over, for the start-up log.
    std::vector<std::string> skippedSteps;
};

// The figures the weak-PC checks look at; a figure the PC does not tell is not checked.
struct PcFigures {
    std::optional<std::uint64_t> memoryBytes;
    std::optional<std::int64_t> cpuMhz;
    std::optional<int> screenWidth;
};
// The names the port list shows for the PC's serial devices: "COMn" for a device with a COM
// number (the registry's [SerialPorts] map or the /dev/ttyS default), else the device path.
std::vector<std::string> portListNames(const std::vector<std::string>& devices,
                                       const platform::Registry& registry);

// The warnings of the weak-PC checks, in the order they are shown.
std::vector<std::string> pcWarnings(const OsInfo& os, const PcFigures& pc);

// Texts of the creation, exactly as the operator sees them.
namespace texts {
extern const char* const kWindows10Question;
// Followed by the path of the file that could not be written.
extern const char* const kFileNotCreated;
extern const char* const kRootNotFound;
extern const char* const kDisableWarningsQuestion;
extern const char* const kDoNotMessageLine;
extern const char* const kCorvexOpen;
extern const char* const kHalvexOpen;
} // namespace texts

// What the creation does to the main window: the controls its steps fill, the control tables,
// the layout and the scaling, and what the root search shows. The main window implements it;
// its defaults do nothing.
class MainWindowCreationView : public DataRootView {
public:
    // Fills the port list cbports and selects its first entry.
    virtual void fillPortList(const std::vector<std::string>& /*names*/) {}
    // "Library size = N files" (Label662).
    virtual void showLibrarySize(const std::string& /*text*/) {}
    // The control tables, built once the arrays exist.
    virtual void AssignArraysInFormCreate() {}
    // Screen layout and scaling.
    virtual void PositionObjectsInFormCreate() {}
    virtual void ScaleForm() {}
    virtual void PositionObjectsInFormCreateAfterScaleby() {}
    virtual void CompileasSchedule() {}
    virtual void ChangeParents() {}
    // pnlClear, pnlPause, pnlCut, pnlPreview and pnlPreviewLast take highlightColor.
    virtual void useHighlightColorOnEditPanels() {}
};

// What the creation asks of the program it starts.
class StationCreation {
public:
    virtual ~StationCreation() = default;
    // The library size N every array is sized for.
    virtual std::int32_t GetDefaultLibrarySize() = 0;
    // Sizes every library array and clears the play list and the week schedule. When the PC
    // cannot hold arrays of defaultLibrarySize, they are made smaller and defaultLibrarySize
    // takes the size they got.
    virtual void CreateArraysForFormCreate() = 0;
    // One tick of the power-up timer poweruptimer (every 100 ms for the life of the process;
    // the first runs the power-up sequence).
    virtual void poweruptimerTimer() = 0;
};

// What the creation asks of the PC before the station starts.
class PcSetUp {
public:
    virtual ~PcSetUp() = default;
    // Unmutes every playback endpoint and sets it to full level, without messages.
    virtual void ResetAudioEndpointVolumes() = 0;
    // The fonts check of the "Classic Look": missing fonts loaded for the program.
    virtual void AutoTestAndInstallFonts2() = 0;
};

class MainWindowCreation {
public:
    enum class Outcome {
        Created,      // the window runs; power-up is armed
        RootNotFound, // the window stays up, idle: no arrays, layout or power-up
        EndProcess,   // Corvex Tools runs (its message was shown): end with exit code 0
        // Another instance of the program runs on this PC: end with exit code 0, leaving it
        // alone. The creation shows nothing; the program entry says so on stderr.
        AlreadyRunning,
        // Another instance of the program, started in another session, runs on the same data
        // root (dataRoot()): the same end, told the same way.
        AlreadyRunningOnDataRoot,
    };

    MainWindowCreation(platform::Dialogs& dialogs, const platform::PcProfile& pc,
                       const platform::NamedLocks& locks, const platform::Registry& registry,
                       platform::TimerService& timers, StartupPaths& paths, StartupValues& values,
                       StationCreation& station, PcSetUp& pcSetUp);

    // The main window, attached before FormCreate runs.
    void attachView(MainWindowCreationView& view) { view_ = &view; }

    // TfrmKestrane.FormCreate: every step in its order. Runs once.
    Outcome FormCreate();

    // The power-up timer (armed by FormCreate; stopped at shutdown). Null before FormCreate.
    platform::Timer* poweruptimer() const { return poweruptimer_.get(); }
    bool holdsInstanceLock() const { return ombrixLock_ != nullptr; }
    // The data root this start found before it wrote or asked anything: the one its lock is on.
    const std::filesystem::path& dataRoot() const { return dataRoot_; }

private:
    // Why nothing can be written where the data root is (a read-only drive); nullopt when it
    // can, or when the drive is not there at all (the root search tells that).
    std::optional<std::string> unwritableDataRoot() const;
    // One program per data root: false when another holds it.
    bool lockDataRoot();
    void windows10Question();
    void pcChecks();
    // false: the process must end.
    bool otherPrograms();
    template <typename F> void guarded(const char* step, F&& f);

    platform::Dialogs& dialogs_;
    const platform::PcProfile& pc_;
    const platform::NamedLocks& locks_;
    const platform::Registry& registry_;
    platform::TimerService& timers_;
    StartupPaths& paths_;
    StartupValues& values_;
    StationCreation& station_;
    PcSetUp& pcSetUp_;
    // The creation's view until the main window attaches.
    class Unseen final : public MainWindowCreationView {
        void pressModeButton(ModeButton) override {}
        void setKeyboardOptionCaptions(const std::string&) override {}
    };
    Unseen noView_;
    MainWindowCreationView* view_ = &noView_;
    std::unique_ptr<platform::NamedLock> ombrixLock_;
    std::filesystem::path dataRoot_;
    std::unique_ptr<platform::NamedLock> dataRootLock_;
    std::unique_ptr<platform::Timer> poweruptimer_;
};

} // namespace kestrane::shell
