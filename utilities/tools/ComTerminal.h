#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The serial terminal of the station PC tools ("  Velmora Com Port Utility"): sends a command
// to a COM port, waits for a reply of a known length and times it, repeats a command as fast
// as replies come, and is a full-duplex terminal on the same port.
namespace kestrane::tools {

// A command line: the text before the first "\" and, after it, the reply length to expect.
struct CommandLine {
    std::string command;
    bool hasLength = false;
    std::optional<int> length; // nullopt with hasLength: the rest is no number
};
CommandLine parseCommandLine(std::string_view line);

// What the terminal window shows. Nothing until the window attaches.
class ComTerminalView {
public:
    virtual ~ComTerminalView() = default;
    // `openpnl`: "No Port Conflict" or "Port Conflict".
    virtual void showPortState(bool /*open*/) = 0;
    // The port could not be opened: the six port buttons are released.
    virtual void releasePortButtons() = 0;
    // `commandpnl`, `returnpnl` (`expecting`: the red "Expecting ..." style) and `Label11`.
    virtual void showCommand(const std::string& /*text*/) = 0;
    virtual void showReturn(const std::string& /*text*/, bool /*expecting*/) = 0;
    virtual void showReplyTime(const std::string& /*text*/) = 0;
    // `Label10`: replies received in repeat mode.
    virtual void showRepeatCount(int /*count*/) = 0;
    // `AdTerminal1`: bytes received on the port.
    virtual void terminalReceived(const std::string& /*bytes*/) = 0;
    // `COMMANDLISTBOX` and the editor's box `editcommandbox`.
    virtual void showCommandList(const std::vector<std::string>& /*lines*/) = 0;
    virtual void showEditText(const std::string& /*text*/) = 0;
    // `Helpmemo` and the status the help panel shows.
    virtual void showHelp(const std::string& /*text*/) = 0;
    virtual void showHelpStatus(const std::string& /*text*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoComTerminalView : public ComTerminalView {
public:
    void showPortState(bool /*open*/) override {}
    void releasePortButtons() override {}
    void showCommand(const std::string& /*text*/) override {}
    void showReturn(const std::string& /*text*/, bool /*expecting*/) override {}
    void showReplyTime(const std::string& /*text*/) override {}
    void showRepeatCount(int /*count*/) override {}
    void terminalReceived(const std::string& /*bytes*/) override {}
    void showCommandList(const std::vector<std::string>& /*lines*/) override {}
    void showEditText(const std::string& /*text*/) override {}
    void showHelp(const std::string& /*text*/) override {}
    void showHelpStatus(const std::string& /*text*/) override {}
};

class ComTerminal {
public:
    static constexpr int kDefaultBaud = 19200;
    static constexpr int kTickMs = 1000;
    // The displays empty on this tick after a command was shown.
    static constexpr int kDisplayTicks = 5;
    // The most reply characters shown.
    static constexpr std::size_t kShownReply = 255;
    // Received bytes waiting for a reply are capped: a device that streams without end never
    // grows the buffer.
    static constexpr std::size_t kInputCap = 4096;

    ComTerminal(platform::TimerService& timers, const platform::Clock& clock,
                const platform::Registry& registry, platform::Dialogs& dialogs,
                std::filesystem::path currentFolder, std::ostream& log);
    ~ComTerminal();
    ComTerminal(const ComTerminal&) = delete;
    ComTerminal& operator=(const ComTerminal&) = delete;

    void attachView(ComTerminalView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `FormCreate`: the help folder made, an external help file loaded.
    void open();
    // `com1btnClick` (COM1..COM6 through the registry's port map) and `B1Click`.
    bool choosePort(int comNumber);
    void chooseBaud(int baud);
    bool portOpen() const { return port_.isOpen(); }
    int baud() const { return baud_; }

    // The single command box: Enter or "Send".
    void sendSingle(const std::string& text);
    // A click on a command-list line (`index` -1: on the list where no line is, which gives
    // "Failed send test routine").
    void sendListLine(int index);
    // "Off" / "On".
    void setRepeat(bool on) { repeat_ = on; }
    // `Timer1Timer`.
    void tick();
    // Typed into the terminal: sent as it is.
    void typeIntoTerminal(const std::string& bytes);

    // The command list and its editor. An edit that needs a selected line and has none leaves
    // the list unchanged.
    const std::vector<std::string>& commandList() const { return list_; }
    void add(const std::string& text);
    void insert(int selected, const std::string& text);
    void change(int selected, const std::string& text);
    void remove(int selected);
    bool openList(const std::filesystem::path& file);
    bool saveList(const std::filesystem::path& file);

    // The help file "Velmora Com Port/Help" under the current folder.
    std::filesystem::path helpFile() const;
    // The help panel's "Save": asks, then writes the text (atomically).
    bool saveHelpOnRequest(const std::string& text);
    static std::string builtInHelp();

    int threshold() const { return threshold_; }
    int repeatCount() const { return repeatCount_; }

private:
    void send(const std::string& line);
    void received(std::string_view bytes);

    const platform::Clock& clock_;
    const platform::Registry& registry_;
    platform::Dialogs& dialogs_;
    std::filesystem::path currentFolder_;
    std::ostream& log_;
    platform::SerialPort port_;
    std::unique_ptr<platform::Timer> timer_;

    int baud_ = kDefaultBaud;
    // The data event fires once this many characters wait (1 until a command sets it).
    int threshold_ = 1;
    std::string input_;
    bool inputCapLogged_ = false;
    std::int64_t sendMs_ = 0;
    bool repeat_ = false;
    int repeatCount_ = 0;
    std::string singleCommand_;
    bool commandShown_ = false;
    int displayTicks_ = 0;
    std::vector<std::string> list_;

    NoComTerminalView noView_;
    ComTerminalView* view_ = &noView_;
};

} // namespace kestrane::tools
