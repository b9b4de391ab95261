#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A pseudo-terminal standing in for a serial device the program writes to (an RDS encoder, a
// streaming service's port): the program opens device(), the test reads what arrived. Both ends
// are raw, so every byte arrives as written.
namespace testsupport {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::filesystem::path& device() const { return device_; }
    // Everything written to the device since the last call. A write to one end is readable at
    // the other as soon as it returns.
    std::string take();
    // Writes `bytes` as the device would send them: the program reads them from device().
    void send(std::string_view bytes);

private:
    int master_ = -1;
    int slave_ = -1; // held open so the terminal never hangs up between the program's opens
    std::filesystem::path device_;
};

} // namespace testsupport
