#pragma once

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The search of the interface unit's port by its identity (`GetOmbrixComport`), the search the
// station runs where the rules compare a Windows major version of 6: a port of its own
// (`ComPort1`) tries the saved port, then every port of the PC in turn, asking "!ID!"; any
// reply that does not begin with "!" (the command's own echo) is the unit's answer. Each port
// has 11 ticks of the main clock.
namespace kestrane::links {

// `GetComNumberFromString`: the number after the first "COM" of a port name (any case), -1
// when there is none.
int GetComNumberFromString(std::string_view portName);

class IdentitySearch {
public:
    static constexpr int kTurnTicks = 10; // a port gives up when its count passes this
    static constexpr const char* kIdentityCommand = "!ID!";

    enum class Mode { None, Saved, Testing };
    // What a tick of the main clock leaves the link to do.
    struct Outcome {
        enum class Kind { Nothing, Found, GaveUp } kind = Kind::Nothing;
        int comNumber = 0;          // Found: the unit's COM number
        std::string failureMessage; // GaveUp: the message for the operator
    };

    // `startUp` takes the search's start-up log lines, `portAsked` the name of each port asked.
    IdentitySearch(platform::TimerService& timers, const platform::Registry& registry,
                   std::filesystem::path savedPortFile,
                   std::function<void(const std::string&)> startUp,
                   std::function<void(const std::string&)> portAsked);

    // "Start": the PC's ports listed; the saved port tried first when it is among them, else
    // the first port. False, with `error` "ERROR: starting to look for comport!", when the PC
    // has no port to try.
    bool start(std::string* error = nullptr);
    // "Timer": one tick of the main clock.
    Outcome tick();
    Mode mode() const { return mode_; }
    bool running() const { return mode_ != Mode::None || startRequested_ || found_.has_value(); }
    // The port names the search lists (`cbports`), "COM1" ...
    const std::vector<std::string>& portNames() const { return names_; }
    // The search ends without a find (the link found the unit another way).
    void stop();

private:
    // "Found data": bytes received on the port being tried.
    void received(std::string_view bytes);
    bool openAndAsk(const std::string& name);
    std::string modeWord() const { return mode_ == Mode::Saved ? "Saved: " : "Testing: "; }

    const platform::Registry& registry_;
    std::filesystem::path savedPortFile_;
    std::function<void(const std::string&)> startUp_;
    std::function<void(const std::string&)> portAsked_;
    platform::SerialPort port_;
    std::vector<std::string> names_;
    std::string testedList_; // "Tested Com ports... COM1, COM3, "
    Mode mode_ = Mode::None;
    std::size_t position_ = 0;
    std::string current_;
    int tickCount_ = 0;
    bool startRequested_ = false;
    std::optional<int> found_;
};

} // namespace kestrane::links
