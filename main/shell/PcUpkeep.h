#pragma once

#include "common/PcReport.h"
#include "main/library/LibraryView.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/ClockSetter.h"
#include "platform/Dialogs.h"
#include "platform/ProcessStarter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tools for looking after the PC the station runs on: the PC tools panel's live processor,
// memory and process read-outs, stopping named programs, the memory trim (also once a day), the
// folder and web-page shortcuts, and the test mode's clock shift, which sets the PC's clock.
namespace kestrane::shell {

// A running process as the upkeep tools see it.
struct RunningProcess {
    int pid = 0;
    std::string name; // the executable's file name, without folder
    unsigned uid = 0; // its owner
};

// What the upkeep tools ask of the PC.
class PcUpkeepSystem {
public:
    virtual ~PcUpkeepSystem() = default;
    // The load of each processor and, last, of all of them together, each 0..1, over the time
    // since the previous call (the first call: since the system started). Empty when unknown.
    virtual std::vector<double> sampleCpuLoads() = 0;
    virtual std::optional<common::MemoryFacts> memory() = 0;
    virtual std::vector<RunningProcess> processes() = 0;
    // This process: its id, its owner and its executable's file name.
    virtual int ownPid() const = 0;
    virtual unsigned ownUid() const = 0;
    virtual std::string ownName() const = 0;
    // Asks the process to end (SIGTERM); false when it could not be signalled.
    virtual bool terminate(int pid) = 0;
    // Gives the memory the program has freed back to the system; false when that failed.
    virtual bool trimMemory() = 0;
};

// Options of the tools, from the registry's [PcTools] section.
struct PcUpkeepSettings {
    // The programs "Stop All Non-system Running Processes" may stop (file names, any case).
    // Empty: it stops nothing; the old "every process but three" would end the desktop session.
    std::vector<std::string> stopPrograms;
    // The maker's pages; empty: the button has nothing to open.
    std::string supportPage, updatePage, tutorialPage;
    bool testOn = false; // the clock shift works in the test mode only
};

// The folders the folder buttons open besides the library folder in use.
struct UpkeepFolders {
    std::filesystem::path velmoraDir; // "(2) Velmora": <system drive>/Velmora
    std::filesystem::path rootDir;    // "(3) Ombrix": the data root
};

// What the PC tools panel pcpnl shows. Nothing until the panel attaches.
class PcUpkeepView {
public:
    virtual ~PcUpkeepView() = default;
    // cpu1lbl, cpu2lbl, cpu3lbl, cpu4lbl, cpualllbl.
    virtual void showCpuLabels(const std::array<std::string, 5>& /*texts*/) {}
    // MEM1LBL..MEM3LBL and the commit label Label784.
    virtual void showMemory(const std::vector<std::string>& /*lines*/, const std::string&) {}
    // processnamelistbox and Label778.
    virtual void showProcesses(const std::vector<std::string>& /*names*/,
                               const std::string& /*countText*/) {}
    // The clock-shift panel Panel167 (its number box and "Set") shown or hidden.
    virtual void showClockShiftPanel(bool /*shown*/) {}
    // The whole program minimised, then restored.
    virtual void minimiseAndRestore() {}
};

class PcUpkeep {
public:
    static constexpr const char* kPlaceholder = "---------------------";
    static constexpr const char* kShiftNotANumber =
        "The clock shift is a whole number of seconds, such as 10 or -30.";
    static constexpr const char* kStopQuestion =
        "IMPORTANT \n\r\n\rDO NOT DO THIS IF THIS PROGRAM IS RUNNING AS ADMINISTRATOR !!!\n\rTHE "
        "PC WILL CRASH !!!\n\r\n\rIt is OK for the User to be an Administrator, but NOT the "
        "Program itself !\n\rIf playing, this will momentarily interrupt audio.\n\r\n\rDo you "
        "want to stop all non-system running processes ?\n\r";

    // `clockSetter`: what sets the PC's clock for the clock shift, as for the time sync.
    PcUpkeep(PcUpkeepSystem& system, const platform::Clock& clock,
             platform::ClockSetter& clockSetter, platform::ProcessStarter& starter,
             const library::LibraryFolder& library, platform::Dialogs& dialogs,
             links::EventLog& log, UpkeepFolders folders);

    void attachView(PcUpkeepView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    PcUpkeepSettings settings;

    // --- the panel's read-outs ----------------------------------------------------------------
    // `Label781Click`: the panel opens with its read-outs refreshed at once.
    void openPanel();
    // `Image171Click`.
    void closePanel() { panelShown_ = false; }
    bool panelShown() const { return panelShown_; }
    // The main clock's tick while the panel shows: the read-outs once every ten ticks.
    void cpuUsageReadout();
    // `GetCPUUsageData`: the CPU labels refreshed (every tenth call, or at once when `force`),
    // with the memory labels and the process list; `list` takes the read-out's lines.
    void GetCPUUsageData(std::vector<std::string>* list, bool force);
    const std::array<std::string, 5>& cpuLabels() const { return cpuLabels_; }
    // `GetMyPCMemory`: "Total memory", "Available memory", "% USED".
    std::vector<std::string> GetMyPCMemory();
    // `GetVirtualMemory`: "Commit (MB) = available / total"; empty when unknown.
    std::string GetVirtualMemory();
    // `GetProcessNames`, sorted.
    std::vector<std::string> GetProcessNames();
    // While the mouse is over the process list its refresh waits, so a line can be chosen.
    void setProcessListHover(bool hover) { hover_ = hover; }

    // --- process control ----------------------------------------------------------------------
    // `Button161Click`: asks first; on Yes stops the named programs.
    void stopNamedProgramsOnRequest();
    // `KillAllExtraTasks`: SIGTERM to every process of this user whose name is on the settings'
    // list, never to this program, its launcher or the desktop; returns how many were signalled.
    int KillAllExtraTasks();

    // --- memory -------------------------------------------------------------------------------
    // `TrimAppMemorySize`: the freed memory given back, logged "MinMem"; false when that failed.
    bool TrimAppMemorySize();

    // --- the configuration report, folders and pages --------------------------------------------
    // The folder buttons "(1) Audio Library" .. "(7) Backups" (1..7); the folder of button n.
    std::optional<std::filesystem::path> folderOf(int button) const;
    void openFolder(int button);
    // The web buttons "(1) Velmora Website" .. "(5) Get Training Ap Notes" (1..5): the page of
    // button n, empty when the settings name none.
    std::string pageOf(int button) const;
    void openWebPage(int button);

    // --- the clock shift ----------------------------------------------------------------------
    // `Changetime` (`Button63Click`): the PC's clock set `seconds` later within its hour, the
    // hour carried once (23 becomes 0, the date stays), through the same clock setter as the
    // time sync; the program reads its time from the PC's clock, so it moves with it. False
    // when refused before anything is asked: outside the test mode, minutes still above 59
    // after the carry, or below the start of the hour. The system answers later; a change it
    // refuses (no right to set the clock) is ignored and logged, each reason once.
    bool Changetime(int seconds);
    // A click on the main window's LED clock: in the test mode the clock-shift panel shows, or
    // hides when it shows; outside the test mode it hides.
    void clockClicked();
    bool clockShiftShown() const { return clockShiftShown_; }
    // `Button63Click`: the number box's text as the seconds of `Changetime`. A text that is no
    // whole number is refused with a message and moves nothing.
    bool shiftClockByText(const std::string& text);

    // `MinMaxApplicationToRestoreMemory` (a click on Panel92): the program minimised and
    // restored, logged "MinMax".
    void MinMaxApplicationToRestoreMemory();

private:
    void clockShiftRefused(const std::string& reason);

    PcUpkeepSystem& system_;
    const platform::Clock& clock_;
    platform::ClockSetter& clockSetter_;
    platform::ProcessStarter& starter_;
    const library::LibraryFolder& library_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    UpkeepFolders folders_;
    PcUpkeepView noView_;
    PcUpkeepView* view_ = &noView_;
    std::array<std::string, 5> cpuLabels_{kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder,
                                          kPlaceholder};
    int refreshCounter_ = 0;
    bool panelShown_ = false;
    bool hover_ = false;
    bool clockShiftShown_ = false;
    // The reason of the last refused clock shift that was logged.
    std::string loggedRefusal_;
    // The setter answers later: an answer after this object is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// `CPU #n - usage%` and `TOTAL USED  - usage%` of the CPU labels for `loads` (the last entry is
// the total): two entries fill cpu1lbl and the total, five all labels; more than five fill
// cpu1lbl..cpu4lbl from the first four processors and the total from the last. Fewer than two
// leave the labels as they are.
void fillCpuLabels(std::array<std::string, 5>& labels, const std::vector<double>& loads);

// The running Linux system: /proc/stat, /proc/meminfo, /proc/<pid>, kill(2), malloc_trim(3).
class SystemUpkeep final : public PcUpkeepSystem {
public:
    std::vector<double> sampleCpuLoads() override;
    std::optional<common::MemoryFacts> memory() override;
    std::vector<RunningProcess> processes() override;
    int ownPid() const override;
    unsigned ownUid() const override;
    std::string ownName() const override;
    bool terminate(int pid) override;
    bool trimMemory() override;

private:
    std::string lastStat_; // /proc/stat at the previous sample
};

// The per-processor and total loads between two /proc/stat texts ("cpu" first in the text is
// the total; it comes last in the result).
std::vector<double> cpuLoadsBetween(std::string_view before, std::string_view after);

} // namespace kestrane::shell
