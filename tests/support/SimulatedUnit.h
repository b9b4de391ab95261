#pragma once

#include "platform/Clock.h"
#include "platform/Registry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The interface unit on a pseudo-terminal, for every test of the serial link: the program opens
// the terminal's device as it would the unit's COM port, and this end answers as the unit
// does. Both ends are raw; the unit never echoes; its replies end in LF CR.
//
// The unit reads on a poll of the test's timer service (the simulated clock), as the program's
// port does, so commands, replies and their timing are those of the simulated time. A byte
// written to one end of a pseudo-terminal is readable at the other end as soon as the write
// returns, so nothing depends on how fast the machine runs.
namespace testsupport {

class SimulatedUnit {
public:
    struct Command {
        std::string text;
        std::int64_t atMs; // monotonic time at which the unit read it
    };

    SimulatedUnit(platform::TimerService& timers, const platform::Clock& clock);
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    // The device the program opens.
    const std::filesystem::path& device() const { return device_; }
    // Maps COM `comNumber` to the unit and every other COM port the program may search (1 to
    // 20) to a device in `nowhere` that does not exist, so a search meets no port of the
    // machine the test runs on.
    void mapAs(platform::Registry& registry, int comNumber,
               const std::filesystem::path& nowhere) const;

    // --- behaviour ------------------------------------------------------------------------
    bool answers = true;       // answers queries and commands; a silent unit reads and says nothing
    int replyDelayMs = 0;      // answers this much later
    bool splitReplies = false; // each answer in two writes, 20 ms apart
    bool hearsAudio = false;   // what the silence sensor reports ("SL=A" audio, "SL=B" silence)
    int programSource = 0;
    int cueSource = 0;
    int recordSource = 0;

    // --- the device ---------------------------------------------------------------------
    // The unit at a name of its own, as a USB adapter's stable name (/dev/serial/by-id/...)
    // points at its device: a symbolic link at `link` to the terminal. device() is that name
    // from now on; call it before mapAs.
    void useStableName(const std::filesystem::path& link);
    // The device goes away, as an adapter pulled out or re-enumerating: the terminal is closed,
    // so a port the program holds on it hangs up, and the name is removed.
    void unplug();
    // The device comes back under the same name, on a new terminal.
    void plugIn();
    bool pluggedIn() const { return master_ >= 0; }

    // --- script ---------------------------------------------------------------------------
    // A reply (or closure report) written now, with its LF CR.
    void send(const std::string& reply);
    // Bytes written now exactly as given.
    void sendRaw(std::string_view bytes);

    // --- what the unit was sent -------------------------------------------------------------
    const std::vector<Command>& commands() const { return commands_; }
    // The command texts, from index `from` on.
    std::vector<std::string> commandTexts(std::size_t from = 0) const;
    // The bytes as they arrived, commands run together.
    const std::string& received() const { return raw_; }
    // How many times `command` was received.
    int count(const std::string& command) const;

    // Reads what the program wrote (the poll does this every 10 ms).
    void poll();

private:
    void openTerminal();
    void closeTerminal();
    void linkStableName();
    void handle(const std::string& command);
    void answer(const std::string& reply);
    void write(std::string_view bytes);

    platform::TimerService& timers_;
    const platform::Clock& clock_;
    int master_ = -1;
    int slave_ = -1; // held open so the terminal never hangs up between the program's opens
    std::filesystem::path device_;
    std::filesystem::path terminal_; // the terminal's own name (/dev/pts/N)
    std::filesystem::path stableName_;
    std::unique_ptr<platform::Timer> pollTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string pending_;
    std::string raw_;
    std::vector<Command> commands_;
};

} // namespace testsupport
