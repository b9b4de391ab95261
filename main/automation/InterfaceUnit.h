#pragma once

#include <string>

namespace kestrane::automation {

// What automation needs of the interface unit's serial link: the program switcher and the
// second serial port that carries serial-string events. The device links provide it
// (links::InterfaceUnitLink and links::SecondPort, joined by the station builder).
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

} // namespace kestrane::automation
