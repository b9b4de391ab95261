#pragma once

#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ModemPort.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The console line: the maker's mixing console `Zevra` signals through the four modem-status
// inputs of an ordinary serial port, each a contact the console opens or closes. Data set ready
// (DSR) starts and stops the phone recorder, clear to send (CTS) starts and stops automation;
// carrier detect and ring are only shown.
//
// The inputs are read every 40 ms on the timer service; a change is shown on the lamps and
// signals the system-time timer, whose next tick acts on the latest state
// (`ProcessZevraCommands`). The actions are edge-triggered: a level that stays, or an input that
// toggles back between two reads, causes nothing. The levels read when the port opens are where
// the inputs stand, not changes: an input already on then acts only once it has been off (the
// console's contacts are heard by their changes, and a console left on must not start a
// recording or automation when the program or its port starts). Changes that come before the
// start-up has finished are acted on, on their latest state, once it has. The port window
// `TTcomform` is a small terminal on the same port, with its status panel and the RTS and DTR
// outputs.
namespace kestrane::links {

// Automation as the console's CTS input reaches it.
class ConsoleAutomation {
public:
    virtual ~ConsoleAutomation() = default;
    virtual bool automationOn() const = 0;
    // `SetupAutomation`: the play list holds events or an hour was loaded into it (nobody is
    // asked: the console may start automation with no one at the desk).
    virtual bool SetupAutomation() = 0;
    virtual void StartAutomationNew() = 0;
    virtual bool StopAutomationOK() const = 0;
    // `StopAutomation`, `FindStartTimes`, `GoToNextEvent`: automation stopped at once and the
    // event that plays ended.
    virtual void stopAutomationNow() = 0;
    // The deferred stop: automation stops as soon as it may, or after 50 main-clock ticks,
    // showing "Waiting to Stop Automation" meanwhile.
    virtual void requestDeferredStop() = 0;
};

// The phone recorder as the console's DSR input reaches it.
class PhoneRecorder {
public:
    virtual ~PhoneRecorder() = default;
    // Its record button.
    virtual void startPhoneRecording() = 0;
    // Its stop button, then the take saved as `cart` without a message.
    virtual void stopAndSavePhoneRecording(const std::string& cart) = 0;
};

// The system-time timer: `zevraLineChanged` raised; its next tick calls ProcessZevraCommands.
class ConsoleSignal {
public:
    virtual ~ConsoleSignal() = default;
    virtual void consoleLineSignalled() = 0;
    // The start-up has finished: the library is scanned and the sound set up. Until then the
    // console's requests wait: nothing can record or play before.
    virtual bool startUpFinished() const = 0;
};

// The inputs, numbered as `zevraLineStatus` numbers its characters.
enum class ConsoleInput : int { CarrierDetect = 1, DataSetReady = 2, ClearToSend = 3, Ring = 4 };

// What the console line and its port window show.
class ConsoleLineView {
public:
    virtual ~ConsoleLineView() = default;
    // `cbPorts` and the selected entry; `baudbox2`.
    virtual void showPorts(const std::vector<std::string>& /*ports*/, int /*selected*/) {}
    virtual void showBaud(const std::string& /*text*/) {}
    // "Port Open" lamp and `portstatuspnl2`; on close every lamp grey.
    virtual void showPortOpen(bool /*open*/) {}
    // An input's lamp and label: lime when on, grey when off.
    virtual void showInput(ConsoleInput /*input*/, bool /*on*/) {}
    // The error lamp: red after a line error.
    virtual void showError(bool /*on*/) {}
    // The terminal `Memo1`.
    virtual void terminalChanged(const std::vector<std::string>& /*lines*/) {}
};

namespace consoleTexts {
extern const char* const kBadBaud;
extern const char* const kBadPort;
extern const char* const kNotSet;
extern const char* const kPortNotAvailable;
} // namespace consoleTexts

class ConsoleLine {
public:
    // How often the inputs and the received text are read.
    static constexpr int kPollMs = 40;
    // The terminal is emptied when it holds more lines than this.
    static constexpr std::size_t kTerminalLines = 500;
    static constexpr int kDefaultBaud = 38400;
    // The take the console's DSR input saves.
    static constexpr const char* kPhoneTake = "ZTEMPREC";

    struct Ports {
        ConsoleSignal& signal;
        ConsoleAutomation& automation;
        PhoneRecorder& phone;
        EventLog& log;
    };

    ConsoleLine(Ports ports, std::filesystem::path setupFolder, platform::ModemPort& port,
                platform::TimerService& timers, platform::Dialogs& dialogs);
    ~ConsoleLine();
    ConsoleLine(const ConsoleLine&) = delete;
    ConsoleLine& operator=(const ConsoleLine&) = delete;

    void attachView(ConsoleLineView& view);
    void detachView() { view_ = &defaultView_; }

    // `FormCreate` of the port window, at program start: the ports listed (sorted by device
    // path, so a saved position names the same port at every start), and the port of
    // "Zevra Comport.txt" opened. A missing file leaves the line closed and silent.
    void openAtStart();
    // `ProcessZevraCommands`: the system-time timer acts on the inputs' latest state.
    void ProcessZevraCommands();

    // --- the port window ----------------------------------------------------------------------
    // "Set" (Button11Click): the port at list position `selected` at the typed baud, opened
    // and, once open, saved.
    void setPort(int selected, const std::string& baudText);
    // "Close" (Panel4Click).
    void closePort();
    // "Send" (Panel5Click): the text written unchanged, without terminator.
    bool send(const std::string& text);
    // "SetRTS" / "ClrRTS", "SetDTR" / "ClrDTR" of the status panel.
    void setRequestToSend(bool on);
    void setDataTerminalReady(bool on);

    // --- state ------------------------------------------------------------------------------
    // `zevraLineStatus`: "1" or "0" for carrier detect, DSR, CTS, ring.
    const std::string& zevraLineStatus() const { return status_; }
    bool phoneRecording() const { return phoneRecording_; }
    bool automationRequested() const { return automationRequested_; }
    bool carrierDetect() const { return carrier_; }
    bool ring() const { return ring_; }
    bool isOpen() const { return port_.isOpen(); }
    bool errorShown() const { return error_; }
    const std::vector<std::string>& ports() const { return ports_; }
    int selectedPort() const { return selected_; }
    int baud() const { return baud_; }
    const std::vector<std::string>& terminal() const { return terminal_; }

private:
    void poll();
    bool openSelected(std::string* error);
    void opened(bool open);
    void received(const std::string& text);

    Ports p_;
    std::filesystem::path file_;
    platform::ModemPort& port_;
    platform::Dialogs& dialogs_;
    std::unique_ptr<platform::Timer> pollTimer_;
    ConsoleLineView defaultView_;
    ConsoleLineView* view_ = &defaultView_;

    std::vector<std::string> ports_;
    int selected_ = -1;
    int baud_ = kDefaultBaud;
    std::string status_ = "0000";
    platform::ModemLines lines_;
    // The inputs that were on when the port opened and have not been off since: they ask for
    // nothing until they have.
    std::array<bool, 4> onAtOpen_{};
    // A change came before the start-up had finished: it is acted on once it has.
    bool waitingForStartUp_ = false;
    bool phoneRecording_ = false;
    bool automationRequested_ = false;
    bool carrier_ = false;
    bool ring_ = false;
    bool error_ = false;
    std::vector<std::string> terminal_;
};

} // namespace kestrane::links
