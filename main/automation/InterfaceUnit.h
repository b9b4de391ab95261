#pragma once

#include <string>

namespace kestrane::automation {

// What automation needs of the interface unit's serial link: the program switcher and the
// second serial port that carries serial-string events. The link itself is built with the
// device links; until it is wired in, NoInterfaceUnit stands here.
class InterfaceUnit {
public:
    virtual ~InterfaceUnit() = default;
    // `SetPgmSwitcher`: the program switcher to source n (0 switches it off). The link resolves
    // the claims on the switcher (a ball game first, then a running source event).
    virtual void setProgramSource(int source) = 0;
    // Writes the text unchanged (no terminator) to the second serial port; false when the port
    // could not take it.
    virtual bool sendSerialString(const std::string& text) = 0;
    // `GetSpecialCOMstring`: the serial string a serial-string event's title stands for
    // ("<CR>" and "<nn>" codes expanded); empty on any error.
    virtual std::string GetSpecialCOMstring(const std::string& text) = 0;
};

// The neutral link until the interface unit is wired in: the switcher is not touched, and no
// serial string is decoded, so nothing is sent.
class NoInterfaceUnit final : public InterfaceUnit {
public:
    void setProgramSource(int) override {}
    bool sendSerialString(const std::string&) override { return false; }
    std::string GetSpecialCOMstring(const std::string&) override { return {}; }
};

} // namespace kestrane::automation
