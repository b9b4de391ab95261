#pragma once

#include "main/shell/DataRoot.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/Registry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first stage of start-up: what happens while the main window TfrmKestrane is created,
// before the event loop runs. Core code: it reaches the window only through hooks.
namespace kestrane::shell {

// The Windows version as the program sees it, and what follows from it.
struct OsInfo {
    std::int32_t osMajor = 0;
    std::int32_t osMinor = 0;
    std::string osName;    // upper case; empty for a version the table does not name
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
extern const char* const kWindows10SelectionNotWritten;
extern const char* const kWindows10NotWritten;
extern const char* const kRootNotFound;
extern const char* const kDisableWarningsQuestion;
extern const char* const kDoNotMessageLine;
extern const char* const kCorvexOpen;
extern const char* const kHalvexOpen;
} // namespace texts

class MainWindowCreation {
public:
    // Later parts of the program plug in here; an empty hook is passed over.
    struct Hooks {
        // Unmutes every playback endpoint and sets it to full level, without messages.
        std::function<void()> ResetAudioEndpointVolumes;
        // Fills the port list cbports and selects its first entry.
        std::function<void(const std::vector<std::string>&)> fillPortList;
        // The fonts check and install of the "Classic Look".
        std::function<void()> AutoTestAndInstallFonts2;
        // The library size N; shown as "Library size = N files".
        std::function<std::int32_t()> GetDefaultLibrarySize;
        std::function<void(const std::string&)> showLibrarySize; // Label662
        // Sizes every library array and clears the play list and week schedule; then builds
        // the control tables.
        std::function<void()> CreateArraysForFormCreate;
        std::function<void()> AssignArraysInFormCreate;
        // Screen layout and scaling.
        std::function<void()> PositionObjectsInFormCreate;
        std::function<void()> ScaleForm;
        std::function<void()> PositionObjectsInFormCreateAfterScaleby;
        // The level-meter scales MMLevelScale1 and MMLevelScale2 take font size 6.
        std::function<void()> setLevelScaleFonts;
        std::function<void()> CompileasSchedule;
        std::function<void()> ChangeParents;
        // pnlClear, pnlPause, pnlCut, pnlPreview and pnlPreviewLast take highlightColor.
        std::function<void()> useHighlightColorOnEditPanels;
        // One tick of the power-up timer poweruptimer (every 100 ms for the life of the
        // process; the first runs the power-up sequence).
        std::function<void()> poweruptimerTimer;
        DataRootHooks dataRoot;
    };

    enum class Outcome {
        Created,      // the window runs; power-up is armed
        RootNotFound, // the window stays up, idle: no arrays, layout or power-up
        EndProcess,   // another instance runs, or Corvex Tools does: end with exit code 0
    };

    MainWindowCreation(platform::Dialogs& dialogs, const platform::PcProfile& pc,
                       const platform::NamedLocks& locks, const platform::Registry& registry,
                       platform::TimerService& timers, StartupPaths& paths, StartupValues& values,
                       Hooks hooks);

    // TfrmKestrane.FormCreate: every step in its order. Runs once.
    Outcome FormCreate();

    // The power-up timer (armed by FormCreate; stopped at shutdown). Null before FormCreate.
    platform::Timer* poweruptimer() const { return poweruptimer_.get(); }
    bool holdsInstanceLock() const { return ombrixLock_ != nullptr; }

private:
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
    Hooks hooks_;
    std::unique_ptr<platform::NamedLock> ombrixLock_;
    std::unique_ptr<platform::Timer> poweruptimer_;
};

} // namespace kestrane::shell
