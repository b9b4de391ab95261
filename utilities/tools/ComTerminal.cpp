/*
 * Runs command-and-reply exchanges with a serial device and keeps an editable list of commands
 * beside them. A command goes out through send(), which sets the expected reply length, empties
 * the input and notes the time. The port's data handler passes arriving bytes to received(), which
 * cuts them into replies of that length and times them; in repeat mode it calls send() again, so a
 * reply starts the next round. A timer empties the displays some seconds after the last command.
 * Attach the view before open(), or the help text and the first port state go to a view that shows
 * nothing.
 */
#include "utilities/tools/ComTerminal.h"

#include "platform/Files.h"

#include <charconv>
#include <system_error>

namespace kestrane::tools {

namespace {

// The result is a view into the caller's text, so it must not outlive that text. Only spaces and
// tabs go; a carriage return stays.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

CommandLine parseCommandLine(std::string_view line) {
    CommandLine out;
    const std::size_t slash = line.find('\\');
    out.command = std::string(line.substr(0, slash));
    if (slash == std::string_view::npos)
        return out;
    out.hasLength = true;
    const std::string_view rest = trimBlanks(line.substr(slash + 1));
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The number must fill the whole rest and be above 0: "22x", "0", "-3" and an empty rest leave
    // length unset while hasLength is true, which send() reports to the operator.
    if (ec == std::errc() && end == rest.data() + rest.size() && !rest.empty() && n > 0)
        out.length = n;
    return out;
}

ComTerminal::ComTerminal(platform::TimerService& timers, const platform::Clock& clock,
                         const platform::Registry& registry, platform::Dialogs& dialogs,
                         std::filesystem::path currentFolder, std::ostream& log)
    : clock_(clock), registry_(registry), dialogs_(dialogs),
      currentFolder_(std::move(currentFolder)), log_(log), port_(timers, "Com Port Utility") {
    port_.setDataHandler([this](std::string_view bytes) { received(bytes); });
    timer_ = timers.createTimer("Com Port Timer1", kTickMs, [this] { tick(); });
    timer_->setEnabled(true);
}

ComTerminal::~ComTerminal() = default;

std::filesystem::path ComTerminal::helpFile() const {
    // "C:Velmora Com Port\Help" is relative to the current folder of drive C:.
    return currentFolder_ / "Velmora Com Port" / "Help";
}

void ComTerminal::open() {
    std::error_code ec;
    // The error code form does not throw, so a folder that cannot be made is only logged and the
    // built-in help still appears.
    std::filesystem::create_directories(helpFile().parent_path(), ec);
    if (ec)
        log_ << "Com Port Utility: " << helpFile().parent_path().string()
             << " cannot be made: " << ec.message() << '\n';
    if (auto text = platform::readFile(helpFile())) {
        view_->showHelp(*text);
        view_->showHelpStatus("Using external Help file");
    } else {
        view_->showHelp(builtInHelp());
    }
    view_->showPortState(port_.isOpen());
}

bool ComTerminal::choosePort(int comNumber) {
    std::string error;
    // A number below 1 is refused before the registry is asked. A failed choice also closes the
    // port, so no earlier connection stays in use behind a display that says otherwise.
    if (comNumber < 1 || !port_.open(registry_.serialPortDevice(comNumber), baud_, &error)) {
        port_.close();
        log_ << "Com Port Utility: COM" << comNumber << " cannot be opened: " << error << '\n';
        view_->releasePortButtons();
        dialogs_.message("Com port could not be opened. Choose another port");
        view_->showPortState(false);
        return false;
    }
    // Bytes left from the former port must not count towards a reply from the new one.
    input_.clear();
    view_->showPortState(true);
    return true;
}

void ComTerminal::chooseBaud(int baud) {
    if (!platform::isStandardBaudRate(baud))
        return;
    // Kept even while no port is open, so that the next choosePort() opens at this rate.
    baud_ = baud;
    if (!port_.isOpen())
        return;
    // The rate of an open port changes by opening it again at the new rate.
    const auto device = port_.device();
    std::string error;
    if (!port_.open(device, baud_, &error)) {
        log_ << "Com Port Utility: " << device.string() << " at " << baud_ << ": " << error << '\n';
        view_->showPortState(false);
    }
}

void ComTerminal::sendSingle(const std::string& text) {
    // Remembered because received() sends this text again in repeat mode; the count starts anew
    // with it.
    singleCommand_ = text;
    repeatCount_ = 0;
    send(text);
}

void ComTerminal::sendListLine(int index) {
    // A click on the list where no line is sends nothing and says so.
    if (index < 0 || index >= static_cast<int>(list_.size())) {
        dialogs_.message("Failed send test routine");
        return;
    }
    view_->showEditText(list_[static_cast<std::size_t>(index)]);
    send(list_[static_cast<std::size_t>(index)]);
}

void ComTerminal::send(const std::string& line) {
    const CommandLine parsed = parseCommandLine(line);
    if (parsed.hasLength) {
        if (parsed.length) {
            threshold_ = *parsed.length;
            view_->showReturn("Expecting Raturn of " + std::to_string(threshold_) + " characters",
                              true);
        } else {
            dialogs_.message("Failed wante return routine");
        }
    }
    // Both the port's and this class's waiting bytes go before the write; a late rest of the last
    // reply would otherwise be taken for the start of the new one.
    port_.flushInput();
    input_.clear();
    const std::string command(trimBlanks(parsed.command));
    // Taken before the write, so the reply time includes the sending.
    sendMs_ = clock_.monotonicMs();
    if (!port_.write(command)) {
        dialogs_.message("Com port output failed");
        return;
    }
    commandShown_ = true;
    displayTicks_ = 0;
    view_->showCommand("Command sent- " + command);
}

void ComTerminal::typeIntoTerminal(const std::string& bytes) {
    if (!port_.write(bytes))
        log_ << "Com Port Utility: the terminal's input was not sent (the port is closed)\n";
}

void ComTerminal::received(std::string_view bytes) {
    view_->terminalReceived(std::string(bytes));
    // The inner minimum keeps the unsigned subtraction from wrapping. With 4000 bytes waiting the
    // room is 96, so of 200 new bytes the first 96 are kept, though the terminal has already shown
    // all 200.
    const std::size_t room = kInputCap - std::min(kInputCap, input_.size());
    if (bytes.size() > room && !inputCapLogged_) {
        inputCapLogged_ = true;
        log_ << "Com Port Utility: more than " << kInputCap
             << " characters wait unread; the rest is dropped\n";
    }
    input_.append(bytes.substr(0, room));
    const auto need = static_cast<std::size_t>(threshold_);
    // The threshold is at least 1, as parseCommandLine() yields no smaller length, so each pass
    // shortens the input and the loop ends. With a need of 5 and 12 bytes waiting, two replies are
    // shown and 2 bytes remain, unless repeat mode sends after the first.
    while (input_.size() >= need) {
        const std::string reply = input_.substr(0, need);
        input_.erase(0, need);
        view_->showReturn(reply.substr(0, kShownReply), false);
        view_->showReplyTime(std::to_string(clock_.monotonicMs() - sendMs_) + " millisecs");
        if (!repeat_)
            continue;
        ++repeatCount_;
        view_->showRepeatCount(repeatCount_);
        send(singleCommand_);
        // send() emptied what was waiting: the next reply belongs to the new command.
        break;
    }
}

void ComTerminal::tick() {
    view_->showPortState(port_.isOpen());
    if (!commandShown_) {
        displayTicks_ = 0;
        return;
    }
    // Every command sent sets the count back to 0, so the displays stay while commands repeat and
    // empty on the fifth tick after the last one, 4 to 5 seconds later.
    if (++displayTicks_ >= kDisplayTicks) {
        commandShown_ = false;
        displayTicks_ = 0;
        view_->showCommand("");
        view_->showReturn("", false);
    }
}

void ComTerminal::add(const std::string& text) {
    list_.push_back(text);
    view_->showCommandList(list_);
}

void ComTerminal::insert(int selected, const std::string& text) {
    // The box gives -1 when no line is selected, and an iterator before begin() would be
    // undefined. The new text goes in front of the selected line.
    if (selected < 0 || selected >= static_cast<int>(list_.size()))
        return;
    list_.insert(list_.begin() + selected, text);
    view_->showCommandList(list_);
}

void ComTerminal::change(int selected, const std::string& text) {
    if (selected < 0 || selected >= static_cast<int>(list_.size()))
        return;
    list_[static_cast<std::size_t>(selected)] = text;
    view_->showCommandList(list_);
}

void ComTerminal::remove(int selected) {
    if (selected < 0 || selected >= static_cast<int>(list_.size()))
        return;
    list_.erase(list_.begin() + selected);
    view_->showCommandList(list_);
}

bool ComTerminal::openList(const std::filesystem::path& file) {
    auto lines = platform::readTextLines(file);
    if (!lines) {
        dialogs_.message(file.string() + " cannot be read");
        return false;
    }
    // Replaced only after the file was read, so a failed reading leaves the current list as it
    // was.
    list_ = std::move(*lines);
    view_->showCommandList(list_);
    return true;
}

bool ComTerminal::saveList(const std::filesystem::path& file) {
    std::string error;
    if (!platform::writeTextLines(file, list_, &error)) {
        dialogs_.message(file.string() + " cannot be written: " + error);
        return false;
    }
    return true;
}

bool ComTerminal::saveHelpOnRequest(const std::string& text) {
    // False stands for a refusal as well as for a failed write; only the failed write shows a
    // message.
    if (!dialogs_.ask("Would you like to save this as your new Help file and replace the old "
                      "file?"))
        return false;
    std::string error;
    if (!platform::atomicWrite(helpFile(), text, &error)) {
        dialogs_.message(helpFile().string() + " cannot be written: " + error);
        return false;
    }
    view_->showHelpStatus("Saved external Help file");
    return true;
}

std::string ComTerminal::builtInHelp() {
    return "1. What it is\n"
           "This editor simplifies testing the serial-controlled products of Velmora. It has a "
           "terminal window, a single command box and a programmable list of commands.\n\n"
           "2. How to use it\n"
           "First choose a COM port. The window reports a port conflict or none; no conflict "
           "does not yet mean that communication works. Then choose the baud rate: strange "
           "characters mean a wrong rate.\n\n"
           "3. The terminal window\n"
           "The terminal is full duplex: type into it to send, what comes back shows there.\n\n"
           "4. The single command box and the command list\n"
           "Type a command and press Enter or \"Send\". A command that needs a return is "
           "followed by \"\\\" and the number of characters, as in !ST! \\ 22. \"On\" and "
           "\"Off\" repeat a command as soon as its return arrives, to test the speed of the "
           "serial link. Open a list of commands from a file: output-only lines, and lines with "
           "a return length after \"\\\". Click a line to send it.\n";
}

} // namespace kestrane::tools
