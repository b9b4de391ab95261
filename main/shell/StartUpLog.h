#pragma once

#include "platform/Clock.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::shell {

// The start-up log: one progress line per step of the start that may take time or fail. Each
// line is shown at once (interface-unit status label, about window, opening panel) and kept in
// memory; about a minute after the start (the main clock counts it), and again at shutdown,
// the lines are written to
// "Kestrane Startup Log.txt" in the setup folder together with the interface unit's serial
// traffic of the same period, for the support technician.
class StartUpLog {
public:
    struct Hooks {
        // The three places the line is shown, in the order they are set.
        std::function<void(const std::string&)> showInterfaceUnitStatus; // pgmsndlbl2
        std::function<void(const std::string&)> showAboutProgress;       // flashlbl of TfrmAbout
        std::function<void(const std::string&)> showOpeningProgress;     // flashlbl of TfrmKestrane
        // The interface unit's serial port number while that port is open; nullopt when closed.
        // Unset: closed.
        std::function<std::optional<int>()> interfaceUnitPort;
        // The serial test screen's traffic list and decoded-input list. Unset: empty.
        std::function<std::vector<std::string>()> trafficLines;
        std::function<std::vector<std::string>()> decodedLines;
    };

    StartUpLog(const platform::Clock& clock, std::filesystem::path file);

    Hooks hooks;

    // `StartUpLog`: the message without blanks and control characters at either end, shown and
    // appended (an empty message as an empty line).
    void add(std::string_view message);
    // `SaveStartUpLog`: rewrites the file whole; a failure leaves the previous file and is not
    // reported.
    void SaveStartUpLog();
    // The lines the file would hold now.
    std::vector<std::string> composeLines() const;

    // The capture period is over (the main clock ends it about a minute after the start):
    // from then on the serial link fills its traffic lists only while its test screen shows.
    void endCapture() { capture_ = false; }
    bool captureOn() const { return capture_; }

    const std::vector<std::string>& lines() const { return lines_; }
    const std::filesystem::path& file() const { return file_; }
    void setFile(std::filesystem::path file) { file_ = std::move(file); }

private:
    const platform::Clock& clock_;
    std::filesystem::path file_;
    std::vector<std::string> lines_;
    bool capture_ = true;
};

// Blanks and control characters removed from both ends.
std::string trimControls(std::string_view text);

} // namespace kestrane::shell
