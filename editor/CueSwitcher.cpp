/*
 * Sends channel commands to the cue switcher over an open serial port or, without one, as command
 * files for the main program. Sending and receiving share the port and the reply assembler;
 * selectInput and identify drop old input and partial replies first, so that what arrives next is
 * read as the answer. A timer created in the constructor drives the lamp: with an open port the
 * label follows the unit's replies, otherwise it comes from files under the data root.
 */
#include "editor/CueSwitcher.h"

#include "platform/Files.h"

#include <charconv>

namespace halvex {

namespace fs = std::filesystem;

namespace {

// The whole text has to be a decimal number of at least 1: "3" and "07" pass, while "COM3", "3 ",
// "0" and an empty text give nullopt.
std::optional<int> comNumber(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 1)
        return std::nullopt;
    return n;
}

// The length is checked first because compare throws when the start lies beyond the end, as with
// offset 4 in a two-character reply.
bool holdsAt(const std::string& text, std::size_t at, std::string_view what) {
    return text.size() >= at + what.size() && text.compare(at, what.size(), what) == 0;
}

} // namespace

CueSwitcher::CueSwitcher(platform::TimerService& timers, platform::Dialogs& dialogs,
                         const platform::Registry& registry, const EditorPaths& paths)
    : dialogs_(dialogs), registry_(registry), paths_(paths), port_(timers, "ApdComPort1") {
    // Both callbacks capture this, so the object must stay at its address while the port or the
    // timer can call back.
    port_.setDataHandler([this](std::string_view bytes) { received(bytes); });
    lampTimer_ = timers.createTimer("CueLamp", 100, [this] { clockTick(); });
    lampTimer_->setEnabled(true);
}

fs::path CueSwitcher::dataRoot() const {
    if (paths_.updateCommands.empty())
        return {};
    return paths_.updateCommands.parent_path();
}

bool CueSwitcher::openPort(const std::string& number, std::string* error) {
    const auto n = comNumber(number);
    if (!n) {
        if (error)
            *error = "no COM port number: " + number;
        return false;
    }
    if (!port_.open(registry_.serialPortDevice(*n), common::corvex::kBaud, error))
        return false;
    // Storing the parsed number drops leading zeros, so "07" is kept and later saved as "7". It
    // changes only once the port has opened.
    portNumber_ = std::to_string(*n);
    assembler_.clear();
    return true;
}

void CueSwitcher::openAtStart() {
    const auto line = platform::readFirstLine(paths_.setup / kPortFile);
    if (!line || line->empty())
        return;
    // Kept even if opening fails, so that test() can try the same port again later.
    portNumber_ = *line;
    if (openPort(*line, nullptr))
        port_.write(common::corvex::cueSwitcherCommand(0));
}

void CueSwitcher::selectInput(const std::string& caption) {
    const std::string channel = caption == "Off" ? "00" : caption;
    const std::string command = "!QU " + channel + "!";
    if (!port_.isOpen()) {
        sendRemoteComCommand(command);
        return;
    }
    port_.flushInput();
    assembler_.clear();
    if (!port_.write(command))
        dialogs_.message(kNotActive);
}

void CueSwitcher::identify() {
    if (!port_.isOpen())
        return;
    port_.flushInput();
    assembler_.clear();
    if (!port_.write(common::corvex::kIdentify))
        dialogs_.message(kTestError);
}

void CueSwitcher::test() {
    if (!port_.isOpen() && !openPort(portNumber_, nullptr)) {
        dialogs_.message(kTestError);
        return;
    }
    identify();
}

bool CueSwitcher::setPort(const std::string& number) {
    std::string error;
    if (!openPort(number, &error)) {
        dialogs_.message(std::string(kSelectError) + "\n\r" + error);
        return false;
    }
    if (!platform::writeTextLines(paths_.setup / kPortFile, {portNumber_}, &error)) {
        dialogs_.message(std::string(kSelectError) + "\n\r" + error);
        return false;
    }
    return true;
}

void CueSwitcher::removePort() {
    std::error_code ec;
    fs::remove(paths_.setup / kPortFile, ec);
}

void CueSwitcher::sendRemoteComCommand(const std::string& command) {
    const fs::path root = dataRoot();
    if (root.empty())
        return;
    std::error_code ec;
    fs::create_directories(root, ec);
    // This folder is not created here; without it the command is dropped with no message.
    const fs::path folder = root / "RemoteComCommands";
    if (!fs::is_directory(folder, ec))
        return;
    if (!fs::exists(root / "KestraneSetup" / "Kestrane Is Open.txt", ec)) {
        dialogs_.message(kRemoteClosed);
        return;
    }
    // Written beside the folder and renamed in, so the main program never meets a half file
    // (or a temporary name it would take for a stray file).
    const fs::path staging = root / (".Halvex " + command);
    if (platform::writeTextLines(staging, {""}))
        fs::rename(staging, folder / command, ec);
    if (ec)
        fs::remove(staging, ec);
}

void CueSwitcher::received(std::string_view bytes) {
    // Copied before feed changes the pending bytes, so that take() sees the reply from its first
    // character even when it came in several pieces.
    std::string whole = assembler_.pending();
    whole.append(bytes);
    const auto lines = assembler_.feed(bytes);
    assembler_.takeDiscarded();
    // A reply is taken whole once it ends in LF CR; one longer than the cap is noise.
    if (!lines.empty() && whole.size() <= common::corvex::ReplyAssembler::kMaxPending)
        take(whole);
}

// A reply is recognised at offset 0 or after four leading characters, so the channel of "QU=07" is
// read at 3 or at 7. The sizes 5 and 9 make sure both channel characters are there.
void CueSwitcher::take(const std::string& reply) {
    if (holdsAt(reply, 0, "ID=") || holdsAt(reply, 4, "ID="))
        view_->showIdentity(reply);
    if (holdsAt(reply, 0, "QU=") && reply.size() >= 5)
        setLabel("SW: " + reply.substr(3, 2));
    else if (holdsAt(reply, 4, "QU=") && reply.size() >= 9)
        setLabel("SW: " + reply.substr(7, 2));
}

void CueSwitcher::setLabel(std::string text) {
    if (text == label_)
        return;
    label_ = std::move(text);
    view_->showLabel(label_);
}

void CueSwitcher::setLamp(CueLamp lamp) {
    lamp_ = lamp;
    view_->showLamp(lamp);
}

void CueSwitcher::clockTick() {
    if (port_.isOpen()) {
        setLamp(CueLamp::Aqua);
        return;
    }
    if (paths_.updateCommands.empty()) {
        setLamp(CueLamp::Red);
        setLabel("SW: no path");
        return;
    }
    const fs::path setup = dataRoot() / "KestraneSetup";
    std::error_code ec;
    if (!fs::exists(setup / "Kestrane Is Open.txt", ec)) {
        setLamp(CueLamp::Blue);
        setLabel("SW: Ombrix closed");
        return;
    }
    setLamp(CueLamp::Yellow);
    const fs::path channel = setup / "CurrentCueChannel.txt";
    if (!fs::exists(channel, ec)) {
        setLabel("SW: ---");
        return;
    }
    const auto line = platform::readFirstLine(channel);
    if (!line) {
        setLabel("SW: error");
        return;
    }
    // The channel sits at characters 3 and 4, so "QU=07" shows "SW: 07". A line of three
    // characters or fewer shows no channel, which also keeps substr from starting past the end.
    setLabel("SW: " + (line->size() > 3 ? line->substr(3, 2) : std::string()));
}

std::string CueSwitcher::lampHint() const {
    if (port_.isOpen())
        return "Comport LED: aqua if open, red if closed (click to ID the Corvex) (Com set to "
               "Port # " +
               portNumber_ + ")";
    return "Comport LED: yellow if remote network Ombrix is open, blue if closed.  (Com port "
           "not assigned)";
}

} // namespace halvex
