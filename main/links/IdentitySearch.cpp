/*
 * Finds the unit's COM port by sending an identity command to one port at a time and waiting for a
 * reply. start() lists the ports that open and asks the first candidate; after that, tick() drives
 * everything by counting a silent port's turn, moving to the next and reporting the outcome.
 * received() runs when bytes arrive and only records the find in found_, which the next tick()
 * hands over. A search therefore needs regular ticks until running() is false.
 */
#include "main/links/IdentitySearch.h"

#include "common/CorvexFraming.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cctype>

namespace kestrane::links {

namespace fs = std::filesystem;

int GetComNumberFromString(std::string_view portName) {
    const std::string upper = platform::toUpperAscii(portName);
    const std::size_t at = upper.find("COM");
    if (at == std::string::npos)
        return -1;
    std::size_t end = at + 3;
    // Takes just the digits behind "COM", so "Serial com7:" gives 7. The cast is needed because
    // isdigit is undefined for negative char values.
    while (end < upper.size() && std::isdigit(static_cast<unsigned char>(upper[end])))
        ++end;
    const auto n = platform::parseWholeNumber(upper.substr(at + 3, end - at - 3));
    return n ? *n : -1;
}

IdentitySearch::IdentitySearch(platform::TimerService& timers, const platform::Registry& registry,
                               fs::path savedPortFile,
                               std::function<void(const std::string&)> startUp,
                               std::function<void(const std::string&)> portAsked)
    : registry_(registry), savedPortFile_(std::move(savedPortFile)), startUp_(std::move(startUp)),
      portAsked_(std::move(portAsked)), port_(timers, "ComPort1") {
    // `ComPort1ReceiveCallBack`.
    port_.setDataHandler([this](std::string_view bytes) { received(bytes); });
}

bool IdentitySearch::openAndAsk(const std::string& name) {
    // Set before the port is opened, because tick() logs this name for the whole turn even when
    // opening fails.
    current_ = name;
    const int n = GetComNumberFromString(name);
    if (n < 1 || !port_.open(registry_.serialPortDevice(n), common::corvex::kBaud))
        return false;
    port_.write(kIdentityCommand);
    portAsked_(name);
    return true;
}

bool IdentitySearch::start(std::string* error) {
    startRequested_ = false;
    found_.reset();
    port_.close();
    // The ports of the PC that can be opened, by their names.
    names_.clear();
    testedList_ = "Tested Com ports... ";
    for (int n = 1; n <= 20; ++n) {
        // Opening is the test for a usable port: one that cannot be opened now, for instance
        // because another program holds it, is left out of the search.
        if (port_.open(registry_.serialPortDevice(n), common::corvex::kBaud)) {
            names_.push_back("COM" + std::to_string(n));
            testedList_ += names_.back() + ", ";
        }
        port_.close();
    }
    int saved = -1;
    std::error_code ec;
    if (fs::exists(savedPortFile_, ec)) {
        const auto line = platform::readFirstLine(savedPortFile_);
        const auto n = line ? platform::parseWholeNumber(platform::trim(*line)) : std::nullopt;
        saved = n ? *n : -1;
    }
    std::optional<std::string> savedName;
    // A saved "5" matters only if COM5 is in the list just made; otherwise the search begins with
    // the first name.
    for (const auto& name : names_)
        if (saved >= 1 && GetComNumberFromString(name) == saved)
            savedName = name;
    tickCount_ = 0;
    if (savedName) {
        mode_ = Mode::Saved;
    } else if (!names_.empty()) {
        mode_ = Mode::Testing;
        position_ = 0;
    } else {
        mode_ = Mode::None;
        if (error)
            *error = "ERROR: starting to look for comport!";
        return false;
    }
    const std::string name = savedName ? *savedName : names_[0];
    // mode_ is already set here, since received() drops bytes while it is None. A failed open is
    // not reported; the port simply uses up its turn.
    openAndAsk(name);
    startUp_(modeWord() + name);
    return true;
}

void IdentitySearch::stop() {
    mode_ = Mode::None;
    startRequested_ = false;
    found_.reset();
    port_.close();
}

void IdentitySearch::received(std::string_view bytes) {
    if (mode_ == Mode::None)
        return;
    const std::string text = platform::trim(std::string(bytes));
    // The command's own echo is no answer.
    if (text.empty() || text[0] == '!')
        return;
    // Stops the turn count at once, so a late tick cannot move on to another port before found_ is
    // handed over.
    mode_ = Mode::None;
    startUp_("Found on: " + current_);
    found_ = GetComNumberFromString(current_);
}

IdentitySearch::Outcome IdentitySearch::tick() {
    Outcome out;
    if (found_) {
        // The port is handed over on the tick after the answer.
        port_.close();
        out.kind = Outcome::Kind::Found;
        out.comNumber = *found_;
        found_.reset();
        return out;
    }
    if (startRequested_) {
        std::string error;
        if (!start(&error)) {
            out.kind = Outcome::Kind::GaveUp;
            out.failureMessage = error;
        }
        return out;
    }
    if (mode_ == Mode::None)
        return out;
    ++tickCount_;
    startUp_(modeWord() + current_ + " (" + std::to_string(tickCount_) + ")");
    // Counts 1 to 10 keep waiting; the 11th tick ends the turn.
    if (tickCount_ <= kTurnTicks)
        return out;
    tickCount_ = 0;
    port_.close();
    if (mode_ == Mode::Saved) {
        // The saved port stayed silent: it is forgotten and every port tried from the first.
        std::error_code ec;
        fs::remove(savedPortFile_, ec);
        mode_ = Mode::None;
        // The restart waits for the next tick, and running() stays true meanwhile. With the file
        // gone, start() finds no saved port and tests from names_[0].
        startRequested_ = true;
        return out;
    }
    // With three names, position_ goes 0, 1, 2, and reaching 3 ends the search.
    if (++position_ >= names_.size()) {
        mode_ = Mode::None;
        startUp_("Could not find Corvex!");
        out.kind = Outcome::Kind::GaveUp;
        out.failureMessage =
            "MESSAGE\n\r\n\rCould not find Corvex Com port! \n\r\n\r" + testedList_ + "\n" + "\r";
        return out;
    }
    // Kind stays Nothing although a message is set: the search goes on, and only GaveUp ends it.
    if (!openAndAsk(names_[position_])) {
        // The port is tried for its turn all the same; nothing will answer there.
        out.failureMessage = "Error looking for " + names_[position_];
    }
    return out;
}

} // namespace kestrane::links
