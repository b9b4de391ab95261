#pragma once

#include "common/CorvexFraming.h"
#include "editor/EditorFrame.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Halvex's control of the interface unit's cue switcher (the record input): through its own
// serial port when one is set ("HalvexComPort.txt" holds its COM number, which the registry's
// [SerialPorts] map turns into a device), or, beside a running main program, by dropping a
// remote command file into the main program's "RemoteComCommands" folder. The lamp and label
// show which way the commands go and the last channel the unit reported.
namespace halvex {

enum class CueLamp { Aqua, Red, Yellow, Blue };

class CueSwitcherView {
public:
    virtual ~CueSwitcherView() = default;
    virtual void showLamp(CueLamp lamp) {}                 // comled
    virtual void showLabel(const std::string& text) {}     // comlbl
    virtual void showIdentity(const std::string& reply) {} // the unit's "ID=" reply, whole
};

class CueSwitcher {
public:
    static constexpr const char* kPortFile = "HalvexComPort.txt";
    static constexpr const char* kNotActive = "Com port output to Corvex router is not active!";
    static constexpr const char* kTestError = "Error testing com port";
    static constexpr const char* kSelectError = "Error selecting this com port number";
    static constexpr const char* kRemoteClosed =
        "MESSAGE\n\r\n\rThe Remote Corvex can not be controlled because \n\rthe remote "
        "Kestrane-Ombrix software is not open!\n\r";
    // The record inputs of the "Record Input" menu, in order.
    static constexpr const char* kInputs[] = {"Off", "01", "02", "03", "04", "05", "06", "07", "08",
                                              "09",  "10", "11", "12", "13", "14", "15", "16"};

    CueSwitcher(platform::TimerService& timers, platform::Dialogs& dialogs,
                const platform::Registry& registry, const EditorPaths& paths);

    void attachView(CueSwitcherView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // At start: the port of HalvexComPort.txt is opened and the switcher set to "00". A port
    // that will not open leaves the lamp to the clock step (no message at start).
    void openAtStart();

    // "Record Input": "Off" sends "!QU 00!", "07" "!QU 07!"; without an open port the command
    // goes to the main program as a remote command file.
    void selectInput(const std::string& caption);
    // The lamp click: asks an open port for the unit's identity.
    void identify(); // comledClick
    // "Test" of the port panel: as the lamp, opening the set port first when it is closed.
    void test();
    // "Set": opens COM<number> and keeps the number in HalvexComPort.txt.
    bool setPort(const std::string& number);
    // "Remove Com port": the file goes; the port stays open until the next start.
    void removePort();

    // Writes `command` as a file of one empty line into the main program's RemoteComCommands
    // folder, only while the main program's "Kestrane Is Open.txt" marker exists.
    void sendRemoteComCommand(const std::string& command);

    // The lamp and label step of the 100 ms clock timer.
    void clockTick();

    bool isOpen() const { return port_.isOpen(); }
    const std::string& portNumber() const { return portNumber_; }
    CueLamp lamp() const { return lamp_; }
    const std::string& label() const { return label_; }
    std::string lampHint() const;
    // The bytes received since the last complete reply.
    const std::string& pendingReply() const { return assembler_.pending(); }

    // The main program's data root (the update-command folder's parent); empty without one.
    std::filesystem::path dataRoot() const;

private:
    bool openPort(const std::string& number, std::string* error);
    void received(std::string_view bytes);
    void take(const std::string& reply);
    void setLabel(std::string text);
    void setLamp(CueLamp lamp);

    platform::Dialogs& dialogs_;
    const platform::Registry& registry_;
    const EditorPaths& paths_;
    CueSwitcherView defaultView_;
    CueSwitcherView* view_ = &defaultView_;
    platform::SerialPort port_;
    std::unique_ptr<platform::Timer> lampTimer_; // the lamp step of Clocktimer
    common::corvex::ReplyAssembler assembler_{common::corvex::ReplyAssembler::Mode::Classic};
    std::string portNumber_;
    std::string label_ = "SW: off";
    CueLamp lamp_ = CueLamp::Red;
};

} // namespace halvex
