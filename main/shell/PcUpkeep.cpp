/*
 * Runs the PC tools: load, memory and process readouts, stopping listed programs, opening folders
 * and web pages, and shifting the clock. PcUpkeep decides and formats, and reaches the machine
 * only through the objects handed to its constructor; SystemUpkeep at the end answers it from
 * /proc and with signals. A readout call is counted, and when one is due a sample becomes label
 * texts that are pushed to the view. Processor load is a difference between two readings, so
 * SystemUpkeep keeps the previous one. A clock shift is only requested here, and its outcome
 * arrives later in a callback.
 */
#include "main/shell/PcUpkeep.h"

#include "common/SystemPcFacts.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace kestrane::shell {
namespace {

namespace fs = std::filesystem;

// Never stopped, whatever the list says: the station itself, its launcher and the desktop.
constexpr const char* kExempt[] = {"KESTRANE-OMBRIX", "KESTRANE-OMBRIX.EXE", "AUTOSTART",
                                   "AUTOSTART.EXE",   "EXPLORER.EXE",        "EXPLORER"};

// The format must match n, as nothing checks it: with n above 0 it takes an int and then a double,
// otherwise the double alone.
std::string percent(const char* format, int n, double load) {
    char buf[64];
    if (n > 0)
        std::snprintf(buf, sizeof buf, format, n, load);
    else
        std::snprintf(buf, sizeof buf, format, load);
    return buf;
}

// Loads are fractions, so 0.256 shows as 26%. The cap matters because a load can exceed 1: if the
// idle count falls by 2 while busy rises by 10, the total rises by 8 and the load is 1.25.
std::string processorLabel(int n, double load) {
    return percent("CPU #%d - %5.0f%%", n, std::min(load * 100.0, 100.0));
}
std::string totalLabel(double load) {
    return percent("TOTAL USED  - %5.0f%%", 0, std::min(load * 100.0, 100.0));
}

// The "cpu" lines of /proc/stat: busy and total jiffies, the total line first.
struct CpuTimes {
    std::uint64_t busy = 0, total = 0;
};
// Turns "cpu 100 0 50 800 50 0 0 0" into total 1000 and busy 150, since 800 idle and 50 iowait are
// taken off. Order follows the text, which puts the total line first.
std::vector<CpuTimes> cpuTimes(std::string_view stat) {
    std::vector<CpuTimes> out;
    std::istringstream in{std::string(stat)};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("cpu"))
            continue;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        std::uint64_t v = 0, total = 0, idle = 0;
        // Stops at eight fields because the guest times after them are already part of the user
        // and nice times and would count twice. A shorter line simply ends the loop early.
        for (int i = 0; i < 8 && fields >> v; ++i) {
            total += v;
            if (i == 3 || i == 4) // idle and iowait
                idle += v;
        }
        out.push_back({total - idle, total});
    }
    return out;
}

} // namespace

// Expects the processors first and the total last, as cpuLoadsBetween returns them. Fewer than two
// loads means no usable sample, and the old labels stay.
void fillCpuLabels(std::array<std::string, 5>& labels, const std::vector<double>& loads) {
    const int n = static_cast<int>(loads.size());
    if (n < 2)
        return;
    // Up to four processor labels; over four processors the labels show the first four.
    const int shown = std::min(n - 1, 4);
    // Unused labels are blanked: three loads mean two processors, so the third and fourth labels
    // become empty and the fifth holds the total.
    for (int i = 0; i < 4; ++i)
        labels[static_cast<std::size_t>(i)] =
            i < shown ? processorLabel(i + 1, loads[static_cast<std::size_t>(i)]) : "";
    labels[4] = totalLabel(loads.back());
}

// Works out the load of each line as busy time over total time between the two readings. An empty
// `before` counts as all zeros, which gives the averages since the PC started.
std::vector<double> cpuLoadsBetween(std::string_view before, std::string_view after) {
    const auto a = cpuTimes(before);
    const auto b = cpuTimes(after);
    if (b.empty())
        return {};
    std::vector<double> loads;
    for (std::size_t i = 1; i <= b.size(); ++i) {
        const std::size_t at = i % b.size(); // processors first, then the total line
        const CpuTimes prev = at < a.size() ? a[at] : CpuTimes{};
        // The counters are unsigned, so a count lower than before would wrap to a huge number;
        // taking the smaller value makes the difference 0 instead.
        const std::uint64_t total = b[at].total - std::min(prev.total, b[at].total);
        const std::uint64_t busy = b[at].busy - std::min(prev.busy, b[at].busy);
        // Two readings with no time between them give 0 and not a division by zero.
        loads.push_back(total == 0 ? 0.0 : static_cast<double>(busy) / static_cast<double>(total));
    }
    return loads;
}

PcUpkeep::PcUpkeep(PcUpkeepSystem& system, const platform::Clock& clock,
                   platform::ClockSetter& clockSetter, platform::ProcessStarter& starter,
                   const library::LibraryFolder& library, platform::Dialogs& dialogs,
                   links::EventLog& log, UpkeepFolders folders)
    : system_(system), clock_(clock), clockSetter_(clockSetter), starter_(starter),
      library_(library), dialogs_(dialogs), log_(log), folders_(std::move(folders)) {}

// Forces a refresh so that the figures appear at once and not only when the counter comes round.
void PcUpkeep::openPanel() {
    panelShown_ = true;
    GetCPUUsageData(nullptr, true);
}

void PcUpkeep::cpuUsageReadout() {
    if (panelShown_)
        GetCPUUsageData(nullptr, false);
}

// Unforced, nine calls return early and the tenth refreshes; a forced call refreshes at any count
// and starts the count again. On a skipped call `list` keeps its old content.
void PcUpkeep::GetCPUUsageData(std::vector<std::string>* list, bool force) {
    if (++refreshCounter_ <= 9 && !force)
        return;
    refreshCounter_ = 0;
    fillCpuLabels(cpuLabels_, system_.sampleCpuLoads());
    view_->showCpuLabels(cpuLabels_);
    if (list) {
        list->clear();
        list->emplace_back("CPU % USED");
        for (const auto& label : cpuLabels_)
            if (!platform::trim(label).empty())
                list->push_back("  " + label);
    }
    view_->showMemory(GetMyPCMemory(), GetVirtualMemory());
    // While hover_ is set the shown process list is left alone, so it does not change until a
    // refresh after that.
    if (!hover_) {
        const auto names = GetProcessNames();
        view_->showProcesses(names, "RUNNING PROCESSES = " + std::to_string(names.size()));
    }
}

std::vector<std::string> PcUpkeep::GetMyPCMemory() {
    const auto m = system_.memory();
    if (!m)
        return {"Error getting memory"};
    return {"Total memory -     " + common::thousands(static_cast<std::int64_t>(m->totalPhysical)) +
                " bytes",
            "Available memory - " +
                common::thousands(static_cast<std::int64_t>(m->availablePhysical)) + " bytes",
            "% USED -    " + std::to_string(m->loadPercent) + "%"};
}

// Unlike GetMyPCMemory, a failed reading gives an empty text. The megabytes are decimal and
// rounded down: 2,147,483,648 bytes count as 2147.
std::string PcUpkeep::GetVirtualMemory() {
    const auto m = system_.memory();
    if (!m)
        return {};
    return "Commit (MB) = " +
           common::thousands(static_cast<std::int64_t>(m->availableVirtual / 1'000'000)) + " / " +
           common::thousands(static_cast<std::int64_t>(m->totalVirtual / 1'000'000));
}

// Programs running several times stay in the list several times, so its size is the number of
// processes. The sort goes by character code, capitals before small letters.
std::vector<std::string> PcUpkeep::GetProcessNames() {
    std::vector<std::string> names;
    for (const auto& p : system_.processes())
        names.push_back(p.name);
    std::sort(names.begin(), names.end());
    return names;
}

void PcUpkeep::stopNamedProgramsOnRequest() {
    if (dialogs_.ask(kStopQuestion))
        KillAllExtraTasks();
}

// Asks programs on the stop list to end, comparing names without regard to ASCII case. The result
// counts signals that were accepted, not programs that have ended.
int PcUpkeep::KillAllExtraTasks() {
    const auto upper = [](std::string_view s) { return platform::toUpperAscii(s); };
    const std::string own = upper(system_.ownName());
    int signalled = 0;
    for (const auto& p : system_.processes()) {
        const std::string name = upper(p.name);
        // The name test also spares a second running copy of the station, which has another pid.
        // Processes of other users are passed over even when listed.
        if (p.pid == system_.ownPid() || p.uid != system_.ownUid() || name == own)
            continue;
        if (std::find(std::begin(kExempt), std::end(kExempt), name) != std::end(kExempt))
            continue;
        const bool listed =
            std::any_of(settings.stopPrograms.begin(), settings.stopPrograms.end(),
                        [&](const std::string& s) { return upper(platform::trim(s)) == name; });
        if (listed && system_.terminate(p.pid))
            ++signalled;
    }
    log_.UpdateEventLog("X", "STOPPROC", "Stopped programs", "",
                        "Stop All Non-system Running Processes asked " + std::to_string(signalled) +
                            " named programs to end");
    return signalled;
}

bool PcUpkeep::TrimAppMemorySize() {
    if (!system_.trimMemory())
        return false;
    log_.UpdateEventLog("X", "MinMem", "Reorg memory", "",
                        "The Kestrane-Ombrix RAM memory was ProcessWorking Set was automatically "
                        "minimized");
    return true;
}

std::optional<std::filesystem::path> PcUpkeep::folderOf(int button) const {
    switch (button) {
    case 1:
        return library_.libraryDir();
    case 2:
        return folders_.velmoraDir;
    case 3:
        return folders_.rootDir;
    case 4:
        return folders_.rootDir / "KestraneSetup";
    case 5:
        return folders_.rootDir / "KestraneSchdl";
    case 6:
        return folders_.rootDir / "KestraneLogs";
    case 7:
        return folders_.rootDir / "KestraneBackUps";
    default:
        return std::nullopt;
    }
}

void PcUpkeep::openFolder(int button) {
    const auto folder = folderOf(button);
    if (!folder || folder->empty())
        return;
    // A missing target reports nothing, as the desktop's opener would show nothing either.
    if (!starter_.openWithDesktop(folder->string()))
        log_.UpdateEventLog("X", "PCTOOLS", "Open folder", "",
                            "The folder " + folder->string() + " could not be opened");
}

// An unknown button gives an empty text, which openWebPage takes as nothing to open.
std::string PcUpkeep::pageOf(int button) const {
    switch (button) {
    case 1:
    case 5:
        return settings.supportPage;
    case 2:
    case 3:
        return settings.updatePage;
    case 4:
        return settings.tutorialPage;
    default:
        return {};
    }
}

void PcUpkeep::openWebPage(int button) {
    const std::string page = platform::trim(pageOf(button));
    if (page.empty())
        return;
    // Only a web address is handed to the desktop's opener: a setting naming a file or a
    // program would otherwise be opened (or run) by it.
    if (!page.starts_with("https://") && !page.starts_with("http://")) {
        log_.UpdateEventLog("X", "PCTOOLS", "Web page refused", "",
                            "The page setting is no web address and was not opened");
        return;
    }
    // Indexed by button number, hence the unused entry 0. Buttons 2 and 3 open the same page and
    // differ only in the note.
    static constexpr const char* kNotes[] = {
        nullptr,
        nullptr,
        "MESSAGE: select the UPDATE FOR WIN 7 page from the SOFTWARE DOWNLOAD page",
        "MESSAGE: select the BETA TEST SOFTWARE page from the SOFTWARE DOWNLOAD page",
        nullptr,
        "MESSAGE: select the MANUALS page from the HELP CENTER",
    };
    if (button >= 1 && button <= 5 && kNotes[button])
        dialogs_.message(kNotes[button]);
    starter_.openWithDesktop(page);
}

// Shifts within the hour, with at most one carry into the next: 14:59:50 plus 20 gives 3610, so 10
// seconds remain and the time is 15:00:10. At 14:10:00 a shift of 7200 leaves 4200 after the
// carry, which is 70 minutes and is refused. True means the request was handed over, not that the
// clock was set.
bool PcUpkeep::Changetime(int seconds) {
    if (!settings.testOn)
        return false;
    platform::CivilTime t = clock_.localTime();
    long sum = static_cast<long>(t.minute) * 60 + t.second + seconds;
    if (sum > 3599) {
        sum -= 3600;
        t.hour = t.hour == 23 ? 0 : t.hour + 1;
    }
    // What the system refuses: a time below the start of the hour, or minutes still beyond 59.
    if (sum < 0 || sum / 60 > 59)
        return false;
    t.minute = static_cast<int>(sum / 60);
    t.second = static_cast<int>(sum % 60);
    // The milliseconds run on from the moment the time was read.
    const auto target = platform::Clock::fromLocal(t);
    if (!target)
        return false;
    // The answer may come after this object is gone, so the callback holds a weak pointer and
    // checks it before touching a member.
    clockSetter_.setTime(
        *target, [this, alive = std::weak_ptr<int>(alive_)](bool ok, const std::string& reason) {
            if (alive.expired())
                return;
            // Forgetting the last refusal lets the same reason be logged again if it returns after
            // a success.
            if (ok)
                loggedRefusal_.clear();
            else
                clockShiftRefused(reason);
        });
    return true;
}

void PcUpkeep::clockShiftRefused(const std::string& reason) {
    // The shift is a technician's test: a refusal leaves the clock as it is, and a technician
    // pressing "Set" again and again does not fill the log with the same line.
    if (reason == loggedRefusal_)
        return;
    loggedRefusal_ = reason;
    log_.UpdateEventLog("X", "CLKSHIFT", "Clock shift refused", "",
                        "The PC's clock was not set by the clock shift: " + reason);
}

// The click toggles the panel only while testOn is set; otherwise it hides it.
void PcUpkeep::clockClicked() {
    clockShiftShown_ = settings.testOn && !clockShiftShown_;
    view_->showClockShiftPanel(clockShiftShown_);
}

// Only text that is no number brings a message; a shift that Changetime turns down just returns
// false.
bool PcUpkeep::shiftClockByText(const std::string& text) {
    const auto seconds = platform::parseWholeNumber(text);
    if (!seconds) {
        dialogs_.message(kShiftNotANumber);
        return false;
    }
    return Changetime(*seconds);
}

void PcUpkeep::MinMaxApplicationToRestoreMemory() {
    view_->minimiseAndRestore();
    log_.UpdateEventLog("X", "MinMax", "Free memory", "",
                        "The Kestrane-Ombrix application was automatically minimized and then "
                        "maximized to free RAM memory");
}

// --- the running system ---------------------------------------------------------------------

std::vector<double> SystemUpkeep::sampleCpuLoads() {
    // On a failed read lastStat_ is kept, so the next good sample covers the longer span.
    const auto text = platform::readFile("/proc/stat");
    if (!text)
        return {};
    auto loads = cpuLoadsBetween(lastStat_, *text);
    lastStat_ = *text;
    return loads;
}

std::optional<common::MemoryFacts> SystemUpkeep::memory() {
    const auto text = platform::readFile("/proc/meminfo");
    return text ? common::parseMemInfo(*text) : std::nullopt;
}

// A process can end while the list is being built; one whose entry or name can no longer be read
// is left out.
std::vector<RunningProcess> SystemUpkeep::processes() {
    std::vector<RunningProcess> out;
    std::error_code ec;
    // If /proc cannot be opened, the error code keeps this from throwing and the list is empty.
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string pidText = e.path().filename().string();
        const auto pid = platform::parseWholeNumber(pidText);
        // The digit test admits only plain process numbers, whatever else the number parser
        // accepts.
        if (!pid || pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st {};
        if (::stat(e.path().c_str(), &st) != 0)
            continue;
        // The kernel cuts this name to 15 characters, so a stop list entry for "long-program-name"
        // has to read "long-program-na" to match.
        auto comm = platform::readFirstLine(e.path() / "comm");
        if (!comm)
            continue;
        out.push_back({*pid, platform::trim(*comm), st.st_uid});
    }
    return out;
}

int SystemUpkeep::ownPid() const {
    return static_cast<int>(::getpid());
}
unsigned SystemUpkeep::ownUid() const {
    return ::getuid();
}
// Read from the same source as the names in processes(), so that KillAllExtraTasks compares like
// with like.
std::string SystemUpkeep::ownName() const {
    return platform::trim(platform::readFirstLine("/proc/self/comm").value_or(""));
}
// To kill(), 0 and negative numbers mean whole groups of processes, and 1 is the init process, so
// these are kept out. SIGTERM lets the program close in its own way, and it may ignore it.
bool SystemUpkeep::terminate(int pid) {
    return pid > 1 && ::kill(pid, SIGTERM) == 0;
}
bool SystemUpkeep::trimMemory() {
    ::malloc_trim(0);
    // True even when malloc_trim had nothing to give back, so TrimAppMemorySize logs each call.
    return true;
}

} // namespace kestrane::shell
