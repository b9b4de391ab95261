/*
 * Turns level changes on a serial port's four modem-status inputs into starts and stops of the
 * phone recorder and automation, and keeps a small terminal of the text received. A timer runs
 * `poll`, which compares a fresh reading with the last one, updates `status_` and raises a signal;
 * the owner of that signal later calls `ProcessZevraCommands`, which does the acting. Opening goes
 * through `openSelected` and `opened`, which take the starting levels before polling begins.
 * Start-up failures go to the event log only, while those from the port window also raise dialogs.
 */
#include "main/links/ConsoleLine.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace kestrane::links {

namespace consoleTexts {
const char* const kBadBaud =
    "Error: incorrect baud rate.\r\n\r\n Typical = 2400,..., 9600, 19200, 28800, 38400";
const char* const kBadPort = "Error: incorrect port number";
const char* const kNotSet = "Com port not set due to Error";
const char* const kPortNotAvailable = "Error: designated port not available";
} // namespace consoleTexts

namespace {

const char* const kConsolePortFile = "Zevra Comport.txt";
// The inputs as the lamps of the port window name them.
const std::array<const char*, 4> kInputNames{"Carrier detect", "Data Set Ready", "Clear to Send",
                                             "Ring indicator"};

} // namespace

ConsoleLine::ConsoleLine(Ports ports, std::filesystem::path setupFolder, platform::ModemPort& port,
                         platform::TimerService& timers, platform::Dialogs& dialogs)
    : p_(ports), file_(setupFolder / kConsolePortFile), port_(port), dialogs_(dialogs) {
    pollTimer_ = timers.createTimer("ComPort1", kPollMs, [this] { poll(); });
}

// The timer's callback holds `this` and reads the port, so polling stops before the port closes.
ConsoleLine::~ConsoleLine() {
    pollTimer_->setEnabled(false);
    port_.close();
}

// A view is otherwise told only of changes, so one that attaches late is given the whole current
// state here.
void ConsoleLine::attachView(ConsoleLineView& view) {
    view_ = &view;
    view_->showPorts(ports_, selected_);
    view_->showBaud(std::to_string(baud_));
    view_->showPortOpen(port_.isOpen());
    for (int k = 1; k <= 4; ++k)
        view_->showInput(static_cast<ConsoleInput>(k),
                         status_[static_cast<std::size_t>(k - 1)] == '1');
    view_->showError(error_);
    view_->terminalChanged(terminal_);
}

void ConsoleLine::openAtStart() {
    ports_ = port_.availablePorts();
    std::sort(ports_.begin(), ports_.end());
    selected_ = ports_.empty() ? -1 : 0;
    view_->showPorts(ports_, selected_);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return; // no console on this PC
    // An unreadable file counts as an empty one: both values stay unset and the refusal below is
    // logged. Line one is the list position, line two the baud rate.
    const auto lines = platform::readTextLines(file_).value_or(std::vector<std::string>{});
    std::optional<int> position;
    std::optional<int> baud;
    if (!lines.empty())
        position = platform::parseWholeNumber(platform::trim(lines[0]));
    if (lines.size() > 1)
        baud = platform::parseWholeNumber(platform::trim(lines[1]));
    const int listed = static_cast<int>(ports_.size());
    // `openSelected` indexes `ports_` without a check, so the position must be proved here. With
    // three ports listed, a saved 2 passes; with two listed, it is refused and the line stays
    // closed.
    if (!position || !baud || *position < 0 || *position >= listed) {
        p_.log.UpdateEventLog("X", "ZEVRA", "Console port not opened", "",
                              "\"Zevra Comport.txt\" names no port of this PC (" +
                                  std::to_string(listed) +
                                  " listed); the console line stays closed");
        return;
    }
    selected_ = *position;
    baud_ = *baud;
    view_->showPorts(ports_, selected_);
    view_->showBaud(std::to_string(baud_));
    std::string error;
    if (!openSelected(&error))
        p_.log.UpdateEventLog("X", "ZEVRA", "Console port not opened", "",
                              "The console port could not be opened: " + error);
}

// `selected_` must be a valid index into `ports_`. Polling is off while the port changes, and
// `opened` turns it on again only on success.
bool ConsoleLine::openSelected(std::string* error) {
    pollTimer_->setEnabled(false);
    const bool ok = port_.open(ports_[static_cast<std::size_t>(selected_)], baud_, error);
    opened(ok);
    return ok;
}

void ConsoleLine::opened(bool open) {
    if (open) {
        // The levels found now are where the inputs stand, shown on the lamps; an input found on
        // acts only once it has been off.
        const platform::ModemLines found = port_.lines().value_or(platform::ModemLines{});
        const std::array<bool, 4> levels{found.carrierDetect, found.dataSetReady, found.clearToSend,
                                         found.ringIndicator};
        std::string on;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            onAtOpen_[i] = levels[i];
            status_[i] = levels[i] ? '1' : '0';
            view_->showInput(static_cast<ConsoleInput>(i + 1), levels[i]);
            if (levels[i])
                on += std::string(on.empty() ? "" : ", ") + kInputNames[i];
        }
        // The baseline for the first poll: without it, levels already present at opening would be
        // compared with an older reading and could count as changes.
        lines_ = found;
        if (!on.empty())
            p_.log.UpdateEventLog("X", "ZEVRA", "Console inputs on at open", "",
                                  "The console's inputs " + on +
                                      " were on when its port opened: they act at their next "
                                      "change");
        pollTimer_->setEnabled(true);
        view_->showPortOpen(true);
        return;
    }
    pollTimer_->setEnabled(false);
    view_->showPortOpen(false);
}

void ConsoleLine::poll() {
    const std::string text = port_.read();
    if (!text.empty())
        received(text);
    // Text is taken before this, so it reaches the terminal even when the inputs can't be read. A
    // failed reading leaves `lines_` alone, so the next good one is compared with the last good
    // one and a change in between still shows.
    const auto lines = port_.lines();
    if (!lines) {
        if (!error_) {
            error_ = true;
            view_->showError(true);
        }
        return;
    }
    // Pairs of previous and current level, in the order of `status_`, `onAtOpen_` and
    // `ConsoleInput` (index plus one).
    const std::array<std::pair<bool, bool>, 4> inputs{{
        {lines_.carrierDetect, lines->carrierDetect},
        {lines_.dataSetReady, lines->dataSetReady},
        {lines_.clearToSend, lines->clearToSend},
        {lines_.ringIndicator, lines->ringIndicator},
    }};
    bool changed = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].first == inputs[i].second)
            continue;
        changed = true;
        status_[i] = inputs[i].second ? '1' : '0';
        // The input has now been off, so its next rise counts. With DSR on at opening, the flag
        // holds it back; the fall clears the flag here, and the rise after that starts the
        // recorder.
        if (!inputs[i].second)
            onAtOpen_[i] = false;
        view_->showInput(static_cast<ConsoleInput>(i + 1), inputs[i].second);
    }
    lines_ = *lines;
    // Forces one signal though no level moved, because the change that came during start-up is
    // already in `lines_` and would not be seen again.
    if (waitingForStartUp_ && p_.signal.startUpFinished()) {
        waitingForStartUp_ = false;
        changed = true;
    }
    if (changed)
        p_.signal.consoleLineSignalled();
}

void ConsoleLine::received(const std::string& text) {
    // Checked once per batch of text, not per line: 500 lines stay, 501 are cleared at the next
    // batch, and a long batch may run past the limit.
    if (terminal_.size() > kTerminalLines)
        terminal_.clear();
    if (terminal_.empty())
        terminal_.emplace_back();
    // The last entry is the unfinished line, so text split between two reads joins up. "ab\r\ncd"
    // gives "ab" and "cd", wherever the split falls.
    for (const char c : text) {
        if (c == '\n')
            terminal_.emplace_back();
        else if (c != '\r')
            terminal_.back() += c;
    }
    view_->terminalChanged(terminal_);
}

// Compares each input's latest level with the request remembered from the last call, so repeated
// calls at a steady level do nothing.
void ConsoleLine::ProcessZevraCommands() {
    if (!p_.signal.startUpFinished()) {
        waitingForStartUp_ = true;
        return;
    }
    // An input on since the port opened has not risen.
    auto on = [this](std::size_t i) { return status_[i] == '1' && !onAtOpen_[i]; };
    // Carrier detect and ring take the plain level, without the on-at-open filter, since they
    // start nothing.
    carrier_ = status_[0] == '1';
    // DSR: the phone recorder.
    if (on(1)) {
        if (!phoneRecording_)
            p_.phone.startPhoneRecording();
        phoneRecording_ = true;
    } else {
        if (phoneRecording_)
            p_.phone.stopAndSavePhoneRecording(kPhoneTake);
        phoneRecording_ = false;
    }
    // CTS: automation. Automation that runs already (an operator started it) is not started a
    // second time; the falling edge then stops it all the same.
    if (on(2)) {
        if (!automationRequested_ && !p_.automation.automationOn() &&
            p_.automation.SetupAutomation())
            p_.automation.StartAutomationNew();
        // Set even when `SetupAutomation` refused, so a held CTS does not try again at each call;
        // it must fall and rise first.
        automationRequested_ = true;
    } else {
        if (automationRequested_ && p_.automation.automationOn()) {
            if (p_.automation.StopAutomationOK())
                p_.automation.stopAutomationNow();
            else
                p_.automation.requestDeferredStop();
        }
        automationRequested_ = false;
    }
    ring_ = status_[3] == '1';
}

// Both values are checked before anything is touched, so a refused entry leaves the open port and
// the saved choice as they were.
void ConsoleLine::setPort(int selected, const std::string& baudText) {
    const auto baud = platform::parseWholeNumber(platform::trim(baudText));
    if (!baud || *baud <= 0) {
        dialogs_.message(consoleTexts::kBadBaud);
        dialogs_.message(consoleTexts::kNotSet);
        return;
    }
    if (selected < 0 || selected >= static_cast<int>(ports_.size())) {
        dialogs_.message(consoleTexts::kBadPort);
        dialogs_.message(consoleTexts::kNotSet);
        return;
    }
    selected_ = selected;
    baud_ = *baud;
    std::string error;
    if (!openSelected(&error)) {
        dialogs_.message(consoleTexts::kPortNotAvailable);
        p_.log.UpdateEventLog("X", "ZEVRA", "Console port not opened", "",
                              "The console port could not be opened: " + error);
        return;
    }
    // Saved only once the port opened, whole or not at all.
    if (!platform::writeTextLines(file_, {std::to_string(selected_), std::to_string(baud_)},
                                  &error))
        p_.log.UpdateEventLog("X", "ZEVRA", "Console port not saved", "",
                              "\"Zevra Comport.txt\" could not be written: " + error);
}

void ConsoleLine::closePort() {
    port_.close();
    opened(false);
    for (int k = 1; k <= 4; ++k)
        view_->showInput(static_cast<ConsoleInput>(k), false);
    // `poll` only ever raises this flag, so the error lamp stays lit through later good readings
    // until the port is closed here.
    error_ = false;
    view_->showError(false);
}

// Sent text is not echoed into `terminal_`, which holds received text only; the port's own result
// goes back to the caller.
bool ConsoleLine::send(const std::string& text) {
    return port_.write(text);
}

void ConsoleLine::setRequestToSend(bool on) {
    port_.setRequestToSend(on);
}

void ConsoleLine::setDataTerminalReady(bool on) {
    port_.setDataTerminalReady(on);
}

} // namespace kestrane::links
