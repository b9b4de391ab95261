#pragma once

#include <optional>
#include <string>
#include <vector>

// Ports several parts of the shell share: the cart wall's file, the operating modes and the
// interface unit's serial link.
namespace kestrane::shell {

// The cart wall's file (on-air playback): loaded by power-up, saved by the shutdown.
class CartWallFile {
public:
    virtual ~CartWallFile() = default;
    virtual void LoadButtonInfo() = 0;
    virtual void SaveButtonInfo() = 0;
};

// The operating modes: the controls of the compile option and of the test set-up, the
// process priority, and whether the console mode is on.
class OperatingModes {
public:
    virtual ~OperatingModes() = default;
    virtual void SetupForCompileOption(int option) = 0;
    virtual void SetupForTest(int on) = 0;
    // The process priority by level: 1 idle, 2 normal, 3 high.
    virtual void SetApplicationPriority(int level) = 0;
    // `modeConsole`
    virtual bool consoleMode() const = 0;
};

// The interface unit's serial link as the shell sees it: the record switcher, the serial ports
// the shutdown closes, and what the start-up log reports of the line.
class SerialLink {
public:
    virtual ~SerialLink() = default;
    // The record switcher to `source` (the link sends only when it differs from the last sent).
    virtual void SetRecordSwitcher(int source) = 0;
    // The four serial ports closed.
    virtual void closeSerialPorts() = 0;
    // The interface unit's port number while that port is open; nullopt when closed.
    virtual std::optional<int> interfaceUnitPort() const = 0;
    // The serial test screen's traffic list and its list of decoded input.
    virtual std::vector<std::string> trafficLines() const = 0;
    virtual std::vector<std::string> decodedLines() const = 0;
};

// How far this run's start got. The close saves and deletes only what the start has taken
// over: a close that comes before must leave the stored files and markers of the last run as
// they are.
class StartUpProgress {
public:
    virtual ~StartUpProgress() = default;
    // The power-up sequence has run: the files are loaded, the opening is logged and "Kestrane
    // Is Open.txt" is this run's.
    virtual bool poweredUp() const = 0;
    // The start-up has handed over to the running station (after the sound set-up), having
    // acted on an "Automation is On" left by the last run.
    virtual bool startUpFinished() const = 0;
};

} // namespace kestrane::shell
