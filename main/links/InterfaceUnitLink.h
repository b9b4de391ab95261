#pragma once

#include "common/CorvexFraming.h"
#include "main/links/ClosureActions.h"
#include "main/links/EventLog.h"
#include "main/links/EventLogService.h"
#include "main/links/IdentitySearch.h"
#include "main/links/SerialStrings.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The serial link to the interface unit `Corvex`: the command senders (any command, the program
// and record switchers with their tallies, the logic-output pulse), the cutting of the unit's
// byte stream into replies and their dispatch (switcher state, cue channel, silence sensor,
// closures), and the link's upkeep: the unit's USB codecs, the test of the saved port, the
// search over the PC's ports, the link-start commands, the keep-alive poll with the loss and
// return of contact, and the status the connection panel shows.
//
// Everything runs on the GUI thread from the main clock's tasks and the port's data events; a
// wait (the output pulse, the USB re-test) is a step scheduled on the timer service.
namespace kestrane::links {

// Windows colour values (0x00BBGGRR) of the status labels.
namespace linkcolour {
inline constexpr std::uint32_t kAqua = 0xFFFF00;
inline constexpr std::uint32_t kRed = 0x0000FF;
} // namespace linkcolour

// The start-up log the link notes its steps in.
class StartUpProgress {
public:
    virtual ~StartUpProgress() = default;
    virtual void add(const std::string& line) = 0;
};

// The sound set-up as the link's start and the unit's replies reach it.
class UnitSoundSetUp {
public:
    virtual ~UnitSoundSetUp() = default;
    // Product names of the PC's play devices, in device order.
    virtual std::vector<std::string> playDeviceNames() const = 0;
    // `modeConsole`: the PC runs on the console's sound.
    virtual bool consoleMode() const = 0;
    // `TestForAndSetupForZevraConsole`: true when the console set-up takes the PC.
    virtual bool TestForAndSetupForZevraConsole() = 0;
    // `SetupForLocalSoundCards`: the PC's own sound cards.
    virtual void SetupForLocalSoundCards() = 0;
    // `SetupSoundCards`: the unit's codecs searched and assigned; it begins by setting the
    // three switchers to source 0 (InterfaceUnitLink::zeroSwitchers).
    virtual void SetupSoundCards() = 0;
    // `FindSoundCardsWithSilenceSense` "Process Return": the silence sensor reported.
    virtual void silenceSensorReported() = 0;
};

// The now-playing ports beside the link's own: the RDS encoder's and the streaming port,
// opened when the unit is found and closed at shutdown.
class NowPlayingPorts {
public:
    virtual ~NowPlayingPorts() = default;
    virtual void openPorts() = 0;
    virtual void closePorts() = 0;
};

// A play-list SOURCE event that holds the program switcher on its source.
class SourceEventClaim {
public:
    virtual ~SourceEventClaim() = default;
    // The held source; nullopt while no source event runs.
    virtual std::optional<int> sourceEventChannel() const = 0;
};

// The main clock's delayed request: the link-start commands 30 ticks after the unit was found.
class LinkStartDelay {
public:
    virtual ~LinkStartDelay() = default;
    virtual void requestLinkStart() = 0;
};

// Anything that sends a command to the unit (the remote command files, the sound set-up).
class UnitCommands {
public:
    virtual ~UnitCommands() = default;
    // `Com1output`: writes the command and echoes it on the serial window; false when the
    // port did not take it (callers pass over that).
    virtual bool Com1output(const std::string& command) = 0;
};

// What the connection panel shows.
struct LinkStatus {
    std::string usb; // "Corvex USB connected" / "Corvex USB disconnected"
    std::uint32_t usbColour = linkcolour::kRed;
    std::string rs232; // "Corvex RS232 port connected" / "... disconnected"
    std::uint32_t rs232Colour = linkcolour::kRed;
    bool connected = false; // both up: the connected mark and panel colours
    bool operator==(const LinkStatus&) const = default;
};

// What the link shows. Nothing until a window attaches.
class InterfaceUnitView {
public:
    virtual ~InterfaceUnitView() = default;
    // The serial test panel `testcomportpnl` is visible: its lists take every line.
    virtual bool trafficPanelShown() const { return false; }
    // The lines added since the last call, given together once a monitor tick while the panel
    // shows, so a unit that talks at its full line rate costs the panel one update a tick.
    virtual void trafficAdded(const std::vector<std::string>& /*lines*/) {} // returnlistbox
    virtual void decodedAdded(const std::vector<std::string>& /*lines*/) {} // ListBox17
    virtual void trafficCleared() {}
    virtual void showSwitcherSource(int /*source*/) {}              // Label788
    virtual void showComNumber(const std::string& /*text*/) {}      // comnumberbox
    virtual void showStatusText(const std::string& /*text*/) {}     // corvexStatusText
    virtual void showSearchPanel(bool /*shown*/) {}                 // the port-search panel
    virtual void showSearchProgress(const std::string& /*text*/) {} // Label629
    virtual void searchDebugCleared() {}                            // ListBox16
    virtual void searchDebugAdded(const std::string& /*line*/) {}   // ListBox16
    virtual void showLinkStatus(const LinkStatus& /*status*/) {}    // corvexstatuspnl
    virtual void showUsbTesting() {}                                // usblbl red
    virtual void showRs232Testing() {}                              // comlbl red
    virtual void showPortLabels(bool /*unitPortOpen*/, bool /*secondPortOpen*/) {}
    virtual void showRecorderSwitcher(const std::string& /*source*/) {} // "RS=" reply
    virtual void showClassicComport(bool /*on*/) {}                     // CheckBox9
};

// Options the link reads, set at power-up.
struct InterfaceUnitSettings {
    bool classicComport = false; // "Classic Comport.txt": the classic line assembly
    bool testOn = false;         // "Test On": replies shown in the status text
    bool serialTrace = false;    // "C:\Zarvik.txt": received bytes traced in the decoded list
    // The rules compare a Windows major version of 6: the unit's port is found by its identity
    // ("!ID!", `GetOmbrixComport`) instead of the saved-port test and the probe of each port.
    bool identitySearch = false;
};

class InterfaceUnitLink final : public UnitCommands {
public:
    // The main clock's ticks between polls, and between a poll and the loss of contact.
    static constexpr int kPollTicks = 30;
    static constexpr int kAnswerTicks = 15;
    // A port test waits this long for its "PG=" answer.
    static constexpr std::int64_t kPortTestMs = 1000;
    // COM numbers the search tries.
    static constexpr int kMaxComPort = 20;
    // The decoded list keeps its last 300 lines; the traffic list (unbounded in the old
    // program) its last 5000, so a panel left open for days does not grow without end.
    static constexpr std::size_t kDecodedLines = 300;
    static constexpr std::size_t kTrafficLines = 5000;
    // The open test panel is brought up to date at most this often, with every line since,
    // and shows the last kShownLines of each list.
    static constexpr int kMonitorMs = 100;
    static constexpr std::size_t kShownLines = 1000;

    struct Ports {
        EventLog& log;
        StartUpProgress& startUp;
        UnitSoundSetUp& sound;
        NowPlayingPorts& nowPlayingPorts;
        EventLogOutputs& outputs; // the call letters on the RDS output
        BallGame& game;
        SourceEventClaim& sourceEvent;
        LinkStartDelay& linkStart;
        ClosureActions& closures;
        SecondPort& secondPort;
    };
    struct Places {
        std::filesystem::path setupFolder; // <data root>/KestraneSetup
    };

    InterfaceUnitLink(Ports ports, Places places, const platform::Clock& clock,
                      platform::TimerService& timers, const platform::Registry& registry,
                      platform::Dialogs& dialogs);
    ~InterfaceUnitLink() override;
    InterfaceUnitLink(const InterfaceUnitLink&) = delete;
    InterfaceUnitLink& operator=(const InterfaceUnitLink&) = delete;

    // What the link shows goes to `view`, which must outlive the link or be detached first.
    void attachView(InterfaceUnitView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }
    void applySettings(const InterfaceUnitSettings& settings);
    const InterfaceUnitSettings& settings() const { return settings_; }

    // --- commands ---------------------------------------------------------------------------
    bool Com1output(const std::string& command) override;
    // `SetPgmSwitcher`: the program switcher to source n, resolving the claims on it (a game
    // liner holds it off; in game mode the game's source; a source event's source), with the
    // tallies and the call letters.
    void SetPgmSwitcher(int source);
    // `SetRecordSwitcher`: "!RS nn!" when n differs from the last record source. Every record
    // switcher command goes through here, so the last source is always the one on the unit.
    void SetRecordSwitcher(int source);
    // "!RS nn!" whatever the last record source was (a timed recording's set-up), remembered
    // like every other record switcher command.
    void forceRecordSwitcher(int source);
    // The three switchers to source 0, sent whatever the last sources were and remembered
    // (the start of the sound-card set-up).
    void zeroSwitchers();
    // A command written straight to the port, not shown in the traffic list (the silence-sense
    // search's commands); false when the port did not take it.
    bool writeToPort(const std::string& command) { return writeDirect(command); }
    // `PulseOutputLogic`: output n (1..8) on for 300 ms. The outputs are one mask: a pulse
    // clears only its own bit, so pulses that overlap do not cut each other short.
    void PulseOutputLogic(int output);
    // The program mute (a closure): while on, the program switcher is not changed.
    void setProgramMuted(bool muted) { programMuted_ = muted; }
    // After the un-mute the next program source is sent even when unchanged.
    void requestSwitcherResend() { switcherResend_ = true; }

    // --- the link's start and upkeep (the main clock) -----------------------------------------
    // The first library scan's sound set-up: the USB codecs, then the saved port or the search.
    void startLink();
    // `CorvexUSBPresent`: exactly two play devices are the unit's codecs.
    bool CorvexUSBPresent();
    // `CorvexCOMPresent` "START" / "TEST SAVED PORT": port `comNumber` opened and probed.
    void testPort(int comNumber, bool savedPort);
    // `findcomport_new` "START": the search over the PC's ports begins.
    void startPortSearch();
    // Each main-clock tick: the running port test and the search (`CorvexCOMPresent` and
    // `findcomport_new` with an empty step).
    void presenceTick();
    // 30 ticks after the unit was found: the link-start commands and the sound-card set-up.
    void linkStart();
    // Each tick: the keep-alive poll and the loss of contact. The port the link keeps is closed
    // and opened again after a poll went unanswered and when its device went away under it (a
    // USB adapter re-enumerating at the same path); while the device is missing each tick tries
    // to open it again and polls it as soon as it opens, so the link comes back within a tick
    // of the device.
    void keepAliveTick();
    // Each tick: the connection panel's labels; the test-port labels.
    void statusTick();
    void portLabelsTick();
    // The start-up capture is over: the lists take lines only while the test panel shows.
    void endStartupCapture() { startupIOCapture_ = false; }

    // --- operator controls ----------------------------------------------------------------------
    void searchAgain(); // Panel62Click: "Auto-search for Corvex"
    // `findcomport_new` "START" (pnlComIndClick, dockpnlClick): the search over the PC's ports;
    // with the identity search, only when no port is saved: the operator is told to set the
    // port, the PC's own sound cards serve meanwhile and the identity search starts.
    void findComPortStart();
    void retestRs232(); // comlblClick: "Test" beside "RS232 connection"
    void retestUsb();   // usblblClick: "Test" beside "USB connection", after 1000 ms
    // `radComPort1Click`: the COM-port choice ("1" to "4") a click on button `clicked` leaves.
    // While automation runs the choice cannot change: the button of the port in use is checked
    // again (the choice stays as it was when that port is none of the four).
    int comPortChoice(int clicked, int previous, bool automationOn) const {
        if (!automationOn)
            return clicked;
        return comNumber_ >= 1 && comNumber_ <= 4 ? comNumber_ : previous;
    }
    // CheckBox9MouseUp: classic mode toggled by its marker file, with the operator's message.
    void toggleClassicComport();
    // pnlComIndMouseMove: the port indicator's status line.
    std::string portIndicatorText() const;
    // "Display PG ? polling": 1 every line, 0 no polls, anything else nothing.
    void setShowPollTraffic(int value) { showPollTraffic_ = value; }
    // "Clear" of the serial test panel (Button13Click).
    void clearTrafficLists();
    // "Send" of the serial test panel (button1Click): the text written exactly as typed, no
    // terminator, and listed as sent; "Com Error" when the port did not take it. The port's
    // input is left alone: closures waiting in it are still taken.
    bool sendFromTerminal(const std::string& text);
    // "Set" of the serial test panel (button44Click): the unit's port moved to COM `text`. A
    // number that names no serial device of the PC is refused and the port stays as it is; a
    // port that does not open is reported and the old one opened again. Only a port that opened
    // is saved in "CorvexComport.txt" (written whole or not at all).
    void setComPortFromBox(const std::string& text);

    // --- shutdown and the start-up log ---------------------------------------------------------
    // The four serial ports closed.
    void closeSerialPorts();
    // The unit's port number while the port is open.
    std::optional<int> openPort() const;
    std::vector<std::string> trafficLines() const { return {traffic_.begin(), traffic_.end()}; }
    std::vector<std::string> decodedLines() const { return {decoded_.begin(), decoded_.end()}; }
    // The test panel has just been shown: it is given the last kShownLines of each list.
    void trafficPanelOpened();

    // --- state --------------------------------------------------------------------------------
    bool corvexPresent() const { return corvexPresent_; }
    bool corvexRS232Connected() const { return corvexRS232Connected_; }
    bool corvexUSBConnected() const { return corvexUSBConnected_; }
    bool corvexContactLost() const { return corvexContactLost_; }
    bool portTestWaiting() const { return portTestWaiting_; }
    bool keepAliveWaiting() const { return keepAliveWaiting_; }
    bool portSearchRunning() const { return portSearchRunning_; }
    // The identity search (`GetOmbrixComport`) is trying a port.
    bool identitySearchRunning() const { return identity_.running(); }
    // No port open, kept, searched or tested: the link's ticks have nothing to count.
    bool tickIdle() const {
        return !port_.isOpen() && !keptPort_ && !portSearchRunning_ && !portTestWaiting_ &&
               !portFailure_ && !identity_.running();
    }
    const std::string& corvexSwitcherState() const { return corvexSwitcherState_; }
    bool switcherOn() const { return switcherOn_; }
    // The silence sensor's last report: "SL=A" the unit hears audio, "SL=B" silence. Kept
    // apart from the audio engine's own peak watch.
    bool unitHearsAudio() const { return unitHearsAudio_; }
    // The silence alarm: the sensor's last report was "SL=B" (nothing reported yet: no alarm).
    bool silenceReported() const { return silenceReported_; }
    int lastProgramSource() const { return lastProgramSource_; }
    int lastRecordSource() const { return lastRecordSource_; }
    unsigned outputMask() const { return outputMask_; }
    const std::string& statusText() const { return statusText_; }
    int comNumber() const { return comNumber_; }
    // What the connection panel shows of the link now.
    LinkStatus linkStatus() const;

private:
    // Bytes from the port (`ApdComPort1TriggerAvail`).
    void received(std::string_view bytes);
    void replyLine(const std::string& line);
    // `ProcessComportCommand2`.
    void ProcessComportCommand2(const std::string& line);
    void found(); // `CorvexCOMPresent` "FOUND"
    // The port's device went away: contact is lost at once and the port opened again.
    void portFailed(const std::string& reason);
    // The kept port closed and opened again on its device; false when it does not open.
    bool reopenKeptPort();
    // Contact lost: the link's state cleared and the loss logged once.
    void loseContact();
    void searchStep();
    void giveUpSearch();
    // `GetOmbrixComport` "Start", and what its tick left to do.
    void startIdentitySearch();
    void identityTick();
    bool openOn(int comNumber);
    bool writeDirect(const std::string& command);
    bool monitoring() const;
    void addTraffic(const std::string& line);
    void addDecoded(const std::string& line);
    // The lines the open panel has not been given yet go to it (the monitor's tick).
    void showNewLines();
    void setStatusText(const std::string& text);
    std::optional<std::string> savedPortLine() const;
    void writeSavedPort(int comNumber);

    Ports ports_;
    Places places_;
    const platform::Clock& clock_;
    platform::TimerService& timers_;
    const platform::Registry& registry_;
    platform::Dialogs& dialogs_;
    platform::SerialPort port_;
    common::corvex::ReplyAssembler assembler_;
    InterfaceUnitSettings settings_;
    InterfaceUnitView defaultView_;
    InterfaceUnitView* view_ = &defaultView_;
    // Scheduled steps hold this weakly: a step that falls due after the link is gone does
    // nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    // Link and protocol state.
    bool corvexPresent_ = false;
    bool corvexRS232Connected_ = false;
    bool corvexUSBConnected_ = false;
    bool portTestWaiting_ = false;
    bool keepAliveWaiting_ = false;
    bool corvexContactLost_ = false;
    std::string corvexSwitcherState_ = "00";
    bool switcherOn_ = false;
    bool unitHearsAudio_ = false;
    bool silenceReported_ = false;
    int lastProgramSource_ = 0;
    int lastRecordSource_ = 0;
    bool programMuted_ = false;
    bool switcherResend_ = false;
    unsigned outputMask_ = 0;
    int showPollTraffic_ = 1;
    bool startupIOCapture_ = true;
    std::deque<std::string> traffic_;
    std::deque<std::string> decoded_;
    // Lines for the open panel's next update; none are kept while it is hidden.
    std::deque<std::string> unshownTraffic_;
    std::deque<std::string> unshownDecoded_;
    std::unique_ptr<platform::Timer> monitorTimer_;
    std::string statusText_;
    int comNumber_ = 0;

    // The port test, the search and the link start.
    std::int64_t portTestStartMs_ = 0;
    bool testingSavedPort_ = false;
    bool portSearchRunning_ = false;
    // The unit was found since the last search began; a "PG=" from a port nobody found yet
    // (the saved port after the search gave up, a late answer to a probe) is the find.
    bool found_ = false;
    std::array<bool, kMaxComPort + 1> validPorts_{};
    int validPortCount_ = 0;
    int slotCount_ = 0;
    int nextPortIndex_ = 1;
    int slotTick_ = 0;
    bool skipSoundSetup_ = false;
    // The search gave up and ran the sound-card set-up: a later find does not run it again.
    bool setUpRanAtGiveUp_ = false;
    // The port the link keeps and polls: the unit's port once found (or chosen by the operator),
    // the saved port when the search gave up; none while a test or the search runs.
    std::optional<int> keptPort_;
    // Why the port's device went away, until the next tick deals with it.
    std::optional<std::string> portFailure_;
    int pollTicks_ = 0;
    int answerTicks_ = 0;
    bool discardReported_ = false;
    std::optional<LinkStatus> shownStatus_;
    std::optional<std::pair<bool, bool>> shownPortLabels_;
    IdentitySearch identity_;
};

namespace linkTexts {
extern const char* const kClassicOn;
extern const char* const kClassicOff;
extern const char* const kComError;
extern const char* const kPortNotAvailable;
extern const char* const kSetPortByHand;
} // namespace linkTexts

} // namespace kestrane::links
