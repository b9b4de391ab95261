#pragma once

#include "common/CorvexFraming.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The interface unit's serial link in the test tool: finding the unit's COM port by its
// identity, the start-up sequence that switches the unit's reports on, the status poll of the
// three audio switchers, switcher selection, the logic-input lamps, the logic-output pulses and
// their timed test, the port log and the unit's identity.
//
// Linux counts as Windows 6.2 in the version checks (platform::comparedWindowsVersion), which
// selects the search by identity; the older probe search (each port sent "!PG ?!" in turn) is
// therefore never reached and is not built.
//
// Everything runs on the GUI thread from the timer service; the 300 ms between a pulse and the
// outputs' reset is a scheduled step.
namespace kestrane::corvextools {

// What the link needs of the PC check and the sound-card tests.
class LinkPartners {
public:
    virtual ~LinkPartners() = default;
    // The PC check runs on the status poll's first tick; while it has failed (and no override
    // code was typed) nothing of the port search or the poll runs.
    virtual void runPcCheck() = 0;
    virtual bool pcBlocked() = 0;
    // Every mixer line reset at the start of each port search.
    virtual void resetMixers() = 0;
    // The unit was not found: the USB codecs are looked for on their own.
    virtual void testUsbCodecs() = 0;
    // The start-up sequence ended: the automatic codec assignment starts.
    virtual void startCodecSearch() = 0;
    // Every 100 ms: the codec assignment's step.
    virtual void codecSearchStep() = 0;
    // Every 100 ms after the logic-out test's step: the default-device warnings.
    virtual void defaultDeviceStep() = 0;
    // Every second, once the PC check passed: the HID label and the player times.
    virtual void refreshEachSecond() = 0;
};

// The switchers of the unit.
enum class Switcher { Program = 0, Cue = 1, Record = 2 };

// A lamp of the logic inputs: bank 1..7, pin 1..8.
struct Lamp {
    int bank = 0;
    int pin = 0;
    bool operator==(const Lamp&) const = default;
};

// What the test window and the start-up panel show. Nothing until the window attaches.
class LinkView {
public:
    virtual ~LinkView() = default;
    // `alldatapnl`: the start-up panel's text, whole; the panel opened or closed.
    virtual void showStartUpText(const std::string& /*text*/) = 0;
    virtual void showStartUpPanel(bool /*shown*/) = 0;
    // `Panel19`: the port label; `highlighted` while a port is being tested.
    virtual void showPortLabel(const std::string& /*text*/) = 0;
    // The switcher buttons: `state` 1..16 selected, 0 the "Off" button.
    virtual void showSwitcher(Switcher /*which*/, int /*state*/) = 0;
    // `testpnl`, the small indicator a "G=" reply shows.
    virtual void showIndicator() = 0;
    // The closure lamps: the one lit, or none.
    virtual void showLamps(std::optional<Lamp> /*lit*/) = 0;
    // The logic-output buttons: the one the test pulsed (1..8) yellow, or none (0).
    virtual void showOutputPin(int /*pin*/) = 0;
    // `loglistbox`, the logic event log, whole.
    virtual void showEventLog(const std::vector<std::string>& /*lines*/) = 0;
    // `ListBox1`, the port log, whole.
    virtual void showPortLog(const std::vector<std::string>& /*lines*/) = 0;
    // `sernolbl`, `calllbl`, `namelbl`.
    virtual void showSerialNumber(const std::string& /*text*/) = 0;
    virtual void showCallLetters(const std::string& /*text*/) = 0;
    virtual void showCustomerName(const std::string& /*text*/) = 0;
    // `ledpnl`: yellow while the unit hears audio.
    virtual void showSilenceSensor(bool /*audio*/) = 0;
    // `commentpnl`, the hint line.
    virtual void showHint(const std::string& /*text*/) = 0;
    // The source labels beside the switcher buttons; `custom` hides "SOURCE LBLS".
    virtual void showSourceLabels(const std::vector<std::string>& /*labels*/, bool /*custom*/) = 0;
    // `Edit3`, the logic-out test's seconds.
    virtual void showTestSeconds(const std::string& /*text*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoLinkView : public LinkView {
public:
    void showStartUpText(const std::string& /*text*/) override {}
    void showStartUpPanel(bool /*shown*/) override {}
    void showPortLabel(const std::string& /*text*/) override {}
    void showSwitcher(Switcher /*which*/, int /*state*/) override {}
    void showIndicator() override {}
    void showLamps(std::optional<Lamp> /*lit*/) override {}
    void showOutputPin(int /*pin*/) override {}
    void showEventLog(const std::vector<std::string>& /*lines*/) override {}
    void showPortLog(const std::vector<std::string>& /*lines*/) override {}
    void showSerialNumber(const std::string& /*text*/) override {}
    void showCallLetters(const std::string& /*text*/) override {}
    void showCustomerName(const std::string& /*text*/) override {}
    void showSilenceSensor(bool /*audio*/) override {}
    void showHint(const std::string& /*text*/) override {}
    void showSourceLabels(const std::vector<std::string>& /*labels*/, bool /*custom*/) override {}
    void showTestSeconds(const std::string& /*text*/) override {}
};

class CorvexLink {
public:
    static constexpr int kPollMs = 1000;
    static constexpr int kStepMs = 100;
    static constexpr int kPulseResetMs = 300;
    static constexpr int kHighestPort = 15;
    // The identity search's ticks on one port before it moves on (about one second).
    static constexpr int kTriesPerPort = 10;
    // The start-up sequence's last call: the codec search starts.
    static constexpr int kSequenceEnd = 95;
    // The logic event log takes no more lines from the logic-out test beyond this.
    static constexpr std::size_t kEventLogLimit = 18000;

    struct Places {
        std::filesystem::path toolFolder; // the process's current folder: "Labels.txt"
        std::filesystem::path dataRoot;   // the station's data root: the saved port
    };

    CorvexLink(LinkPartners& partners, platform::Registry& registry, platform::Dialogs& dialogs,
               const platform::Clock& clock, platform::TimerService& timers, Places places);
    ~CorvexLink();
    CorvexLink(const CorvexLink&) = delete;
    CorvexLink& operator=(const CorvexLink&) = delete;

    void attachView(LinkView& view);

    // `Ttestform.FormCreate`: the source labels, the openable ports (COM1..COM15, each opened
    // once), the status poll and the 100 ms steps started.
    void open();
    // Closing the window: the ports closed, the timers stopped.
    void close();

    // --- sending --------------------------------------------------------------------------
    // `Comout`: written unchanged; logged unless logging is off or the status chain runs.
    void Comout(const std::string& command);
    // The port log's "Send": logging on, the box's text sent.
    void sendFromLog(const std::string& text);
    void setLogging(bool on) { logging_ = on; }
    void clearPortLog();

    // --- switchers (`a1Click`, `B1Click`, `C1Click`) ----------------------------------------
    // `caption` is the button's caption: "1".."16" or "Off".
    void selectSource(Switcher which, const std::string& caption);
    int switcherState(Switcher which) const { return switchers_[static_cast<int>(which)]; }

    // --- logic ----------------------------------------------------------------------------
    // `PulseOutputLogic`: "!OU hh!" now and "!OU 00!" 300 ms later, both logged.
    void PulseOutputLogic(int pin);
    // An output button (`Panel6Click`): ignored while a pulse is busy.
    void pulseOnRequest(int pin);
    // The logic-out test's "On" / "Off", and its seconds box `Edit3`.
    void startOutputTest();
    void stopOutputTest();
    void setTestSecondsText(std::string text) { testSecondsText_ = std::move(text); }
    void clearEventLog();
    const std::vector<std::string>& eventLog() const { return eventLog_; }
    std::optional<Lamp> litLamp() const { return lit_; }

    // --- identity and the port search -------------------------------------------------------
    // `GetOmbrixComport`: the search by identity starts.
    void startPortSearch();
    // "Retest for Corvex Com port": the serial port closed, the search again.
    void retestPort();
    // A click on `Panel19`: the audible-test question, the panel, the search again.
    void retestPortAudibly();
    // "Get Corvex ID".
    void askIdentity() { Comout(common::corvex::kIdentify); }
    void closeStartUpPanel();

    // --- source labels --------------------------------------------------------------------
    void setSourceLabels(std::vector<std::string> labels) { labels_ = std::move(labels); }
    // "Save": "Labels.txt" replaced whole.
    bool saveSourceLabels();
    const std::vector<std::string>& sourceLabels() const { return labels_; }

    // --- state others read ------------------------------------------------------------------
    bool linkUp() const { return linkUp_; }
    bool hearsAudio() const { return silenceSensor_; }
    bool pulseBusy() const { return pulseBusy_; }
    bool sequenceRunning() const { return sequenceCall_ > 0; }
    bool searching() const { return searchMode_ != SearchMode::Idle; }
    // The test tone's frequency: 15000 Hz, or 1000 Hz when the technician asked to hear it.
    int testToneHz() const { return testToneHz_; }
    const std::vector<int>& openablePorts() const { return openable_; }
    const std::vector<std::string>& portLog() const { return portLog_; }
    const std::string& startUpText() const { return startUpText_; }
    // The unit's port, for "!MU!" of the HID window (not logged). False when not sent.
    bool writeUnlogged(const std::string& command);
    // Adds a text to the start-up panel (the codec search reports there).
    void setStartUpText(const std::string& text);
    void openStartUpPanel();

private:
    enum class SearchMode { Idle, Saved, Testing, Found };

    void pollTick();   // `Timer1Timer`
    void stepTick();   // `Timer2Timer`
    void testTick();   // `Timer3Timer`
    void searchTick(); // `Timer4Timer`
    void received(std::string_view bytes);
    void searchReceived(std::string_view bytes);
    void ProcessComportCommand(const std::string& reply);
    void DecodeClosures(const std::string& bankAndBits);
    void GetAllInfo2(bool start);
    bool tryPort(std::size_t index);
    void searchNotFound();
    void logPort(const std::string& line);
    void logEvent(const std::string& line);
    std::filesystem::path savedPortFile() const;
    std::string timeColumn() const;

    LinkPartners& partners_;
    platform::Registry& registry_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    platform::TimerService& timers_;
    Places places_;
    platform::SerialPort port_;
    platform::SerialPort searchPort_;
    common::corvex::ReplyAssembler assembler_{common::corvex::ReplyAssembler::Mode::Classic};
    std::unique_ptr<platform::Timer> timer1_, timer2_, timer3_, timer4_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::vector<int> openable_;
    std::vector<std::string> labels_;
    std::vector<std::string> portLog_;
    std::vector<std::string> eventLog_;
    std::string startUpText_;

    int pollTicks_ = 0; // ticks of the status poll once the PC check passed
    bool pcChecked_ = false;
    bool linkUp_ = false;
    bool logging_ = true;
    bool statusChain_ = false;
    bool silenceSensor_ = false;
    bool pulseBusy_ = false;
    int pulseBusyTicks_ = 0;
    int sequenceCall_ = 0; // 0: the start-up sequence is not running
    bool sequenceBlocksPoll_ = false;
    std::array<int, 3> switchers_{0, 0, 0};
    std::optional<Lamp> lit_;
    int testToneHz_ = 15000;

    bool outputTest_ = false;
    int testPin_ = 0;
    int testTicks_ = 0;
    std::string testSecondsText_ = "3";

    SearchMode searchMode_ = SearchMode::Idle;
    std::size_t searchIndex_ = 0;
    int searchTries_ = 0;
    int foundNumber_ = -1;
    int savedNumber_ = -1;

    NoLinkView noView_;
    LinkView* view_ = &noView_;
};

} // namespace kestrane::corvextools
