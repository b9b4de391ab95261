// The switcher's share of the station builder: the time sync behind the time-mark closure, the
// program-source picker, the console line with its port window, and the start-up's choice of
// console operation; with their tasks on the system-time timer.

#include "main/shell/StationProgram.h"

#include "main/library/PseudoCarts.h"
#include "platform/PcProfile.h"

namespace kestrane::shell {
namespace {

// What the time sync, the picker, the console line and the console's start-up choice reach in
// the rest of the station. They are built after everything they reach except the clock timers,
// which exist by the first closure (the closures come on the main clock's ticks).
class SwitcherSurroundings final : public links::TimeSyncTimer,
                                   public links::PickerSwitcher,
                                   public links::SourceEventList,
                                   public links::ConsoleSignal,
                                   public links::ConsoleAutomation,
                                   public links::ConsoleSoundDevices,
                                   public links::ConsoleModes {
public:
    explicit SwitcherSurroundings(StationProgram& p) : p_(p) {}

    // --- the system-time timer -----------------------------------------------------------------
    void requestTimeSync() override { p_.clockTimers->requestTimeSync(); }
    void consoleLineSignalled() override { p_.clockTimers->consoleLineSignalled(); }
    bool startUpFinished() const override { return p_.engine->startupComplete(); }

    // --- the program switcher ------------------------------------------------------------------
    bool present() const override { return p_.unitLink->corvexPresent(); }
    void setProgramSource(int source) override { p_.unitLink->SetPgmSwitcher(source); }
    // "Load to List": a manual source event into the on-air play list.
    bool loadSourceToList(int source) override {
        return p_.onAir && p_.onAir->loadSourceToList(source);
    }

    // --- automation ---------------------------------------------------------------------------
    bool automationOn() const override { return p_.engine->automationOn(); }
    bool SetupAutomation() override {
        return p_.engine->SetupAutomation(automation::StartedBy::Remote);
    }
    void StartAutomationNew() override { p_.engine->StartAutomationNew(true); }
    bool StopAutomationOK() const override { return p_.engine->StopAutomationOK(); }
    void stopAutomationNow() override {
        p_.engine->StopAutomation(true);
        p_.engine->FindStartTimes();
        p_.engine->GoToNextEvent();
    }
    void requestDeferredStop() override { p_.engine->requestDeferredStop(); }

    // --- the console's sound devices ---------------------------------------------------------
    std::vector<std::string> playDeviceNames() const override {
        return p_.audioSystem->outputDevices();
    }
    std::vector<std::string> recordDeviceNames() const override {
        return p_.audioSystem->inputDevices();
    }
    void assignConsoleDevices(int program, int record, int second) override {
        p_.soundCards->assignConsoleDevices(program, record, second);
    }

    // --- the console's operating mode --------------------------------------------------------
    // A PC without a codec works without the unit and the console: the modes hide what needs
    // them, set the priority and delays and set the audio chains up again.
    void SetupForOmbrixPC() override { p_.modes->SetupForOmbrixPC(); }
    void consoleModeChosen() override { p_.modes->setConsoleMode(true); }
    void SetApplicationPriority(bool high) override {
        p_.modes->SetApplicationPriority(high ? 3 : 2); // high or normal
    }
    void consoleAudioSettings() override {
        p_.modes->setPlayDelays(100, -10);
        p_.audioParameters->setCodes(kRestoreAudioParameters);
        p_.audioParameters->SetUpAudio(false);
    }
    void setRandomListPlay(bool ticked) override {
        p_.randomListPlayTicked = ticked;
        p_.clockTimers->setRandomPlay(false);
        if (p_.onAirOptions)
            p_.onAirOptions->setFrontRandomShown(ticked);
    }
    bool createSONG() override {
        return library::insertSongBeforeBreak(p_.station->state.Directory);
    }
    int windowsMajorVersion() const override { return platform::comparedWindowsVersion().major; }
    void recorderTimedTriggersOnly() override {
        p_.timedRecorder->offerChoices(recording::kConsoleChoices);
    }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildTimeSync() {
    auto surroundings = std::make_shared<SwitcherSurroundings>(*this);
    switcherSurroundings_ = surroundings;
    timeSync = std::make_unique<links::ClockSync>(
        links::ClockSync::Ports{*surroundings, *eventLog, clockSetter()}, services.clock,
        services.dialogs, paths.setupDir());
}

void StationProgram::buildSwitcher() {
    auto& s = *std::static_pointer_cast<SwitcherSurroundings>(switcherSurroundings_);
    sourcePicker = std::make_unique<links::SourcePicker>(
        links::SourcePicker::Ports{s, *satelliteHour_, gameLink(), s}, setupOptions.sourceTitles,
        services.dialogs);

    platform::ModemPort& port = services.consolePort
                                    ? *services.consolePort
                                    : static_cast<platform::ModemPort&>(noModemPort_);
    consoleLine = std::make_unique<links::ConsoleLine>(
        links::ConsoleLine::Ports{s, s, *phoneRecorder, *eventLog}, paths.setupDir(), port,
        services.timers, services.dialogs);

    consoleStartUp = std::make_unique<links::ConsoleStartUp>(links::ConsoleStartUp::Ports{s, s},
                                                             paths.setupDir(), services.dialogs);
}

void StationProgram::wireSwitcher() {
    auto& sys = clockTimers->sysTasks();
    sys.add("ProcessZevraCommands", [this] { consoleLine->ProcessZevraCommands(); });
    sys.add("SetTimeSync", [this] { timeSync->SetTimeSync(); });
    // The console port window is created at program start and opens its port then.
    consoleLine->openAtStart();
    // It stays open until the close shuts the serial ports.
    serialLink_.connectConsole(*consoleLine);
}

} // namespace kestrane::shell
