#pragma once

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Custom serial strings: the texts that play-list COM events send on the second serial port,
// written with a small escape syntax for control characters, the operator's list of named
// strings "Custom Commands.txt", and the second port with its test box.
namespace kestrane::links {

// `GetSpecialCOMstring`: the serial string `text` stands for. The text is trimmed; outside
// angle brackets every character stands for itself; "<CR>" (any case) is LF CR; "<n>" is the
// character of decimal code n (0..255); any other bracketed text is dropped, and an unclosed
// "<" drops the rest.
std::string GetSpecialCOMstring(const std::string& text);

// What "Get COM output String" shows of a decoded text: the text (`Label616`) and its
// character codes in decimal joined by "-" (`Label617`).
struct DecodedString {
    std::string text;
    std::string codes;
};
DecodedString decodeForDisplay(const std::string& text); // Button58Click

// The escape-help table of `comcommandpnl`: for codes 0 to 255, the code left-aligned in 3
// characters, " = ", and the character left-aligned in 5 ("space" for code 32; a code that
// draws nothing, such as a control code, by its name: "NUL", "CR", "DEL").
std::vector<std::string> escapeHelpTable();

// The list of named serial strings, "Custom Commands.txt" in the setup folder: one entry a
// line, the name left-aligned in 17 characters, then the string. A name is the first 15
// characters, trimmed; names compare trimmed and in upper case.
class CustomCommandList {
public:
    explicit CustomCommandList(std::filesystem::path file) : file_(std::move(file)) {}

    // Loads the list (the event manager does when a COMMAND event is edited); a missing file
    // gives an empty list.
    void load();
    // Saves the list (`Image96Click`); false when the file could not be written.
    bool save() const;

    const std::vector<std::string>& lines() const { return lines_; }
    static std::string nameOf(const std::string& line);
    // The string of an entry: everything from character 18 on, untrimmed.
    static std::string stringOf(const std::string& line);

    // "Add" (`Button60Click`): replaces the first entry of the same name, else appends; returns
    // the index of the entry.
    std::size_t addOrReplace(const std::string& name, const std::string& serialString);
    // "Delete Command" (`deletecomeventbtnClick`): deletes the entry at `index`; without a
    // selection the operator is told to select one.
    void deleteSelected(std::optional<std::size_t> index, platform::Dialogs& dialogs);

private:
    std::filesystem::path file_;
    std::vector<std::string> lines_;
};

inline constexpr const char* kSelectLineToDelete = "Please select a line2 in the list to delete";

// What the second port shows: its last whole message (`ListBox33`) and its settings boxes.
class SecondPortView {
public:
    virtual ~SecondPortView() = default;
    virtual void showLastMessage(const std::string& /*text*/) {} // ListBox33
    virtual void showSettings(const std::string& /*port*/, const std::string& /*baud*/) {
    } // portbox2
};

// The second serial port (`ApdComPort2`): the port of the play list's serial-string events,
// set from "Comport Two.txt" when the interface unit is found or by its "Set" box.
class SecondPort {
public:
    static constexpr int kDefaultBaud = 38400;
    // A message without its LF CR end is capped like the unit's replies.
    static constexpr std::size_t kMaxPending = 4096;

    SecondPort(platform::TimerService& timers, const platform::Registry& registry,
               platform::Dialogs& dialogs, std::filesystem::path comportTwoFile);

    void attachView(SecondPortView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // `SetupSecondComport`: "Comport Two.txt" line 1 the COM number, line 2 the baud rate;
    // the port is opened when line 1 is a number other than 0. Every step's error is passed
    // over: the interface unit's link does not depend on this port.
    void SetupSecondComport();
    // "Set" (`Button11Click`): the port from the texts of its boxes, with the operator's
    // messages for a wrong number or a port that cannot be opened.
    bool setAndOpen(const std::string& portText, const std::string& baudText);
    // "Send" of "Com Port 2 Test" (`Button120Click`): the port opened, its input flushed, the
    // text written unchanged and shown.
    void sendTest(const std::string& text);

    // A serial-string event's text, unchanged; false when the port is closed or did not take
    // it.
    bool write(const std::string& text) { return port_.write(text); }
    void close() { port_.close(); }
    bool isOpen() const { return port_.isOpen(); }
    int comNumber() const { return comNumber_; }

    // Bytes received (`ApdComPort2TriggerAvail`): a message that ends with LF CR replaces the
    // one shown.
    void received(std::string_view bytes);
    const std::string& lastMessage() const { return lastMessage_; }

private:
    bool open(int comNumber, int baud);

    platform::SerialPort port_;
    const platform::Registry& registry_;
    platform::Dialogs& dialogs_;
    std::filesystem::path comportTwoFile_;
    SecondPortView defaultView_;
    SecondPortView* view_ = &defaultView_;
    int comNumber_ = 0;
    int baud_ = kDefaultBaud;
    std::string pending_;
    std::string lastMessage_;
};

namespace secondPortTexts {
extern const char* const kBadBaud;
extern const char* const kBadPort;
extern const char* const kNotSet;
extern const char* const kNotAvailable;
extern const char* const kOutputError;
} // namespace secondPortTexts

} // namespace kestrane::links
