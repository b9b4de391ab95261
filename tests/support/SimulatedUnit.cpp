/*
 * Plays the interface unit from the master end of a pseudo-terminal. A 10 ms timer calls poll(),
 * which drains the master, cuts the bytes into commands, records each and hands it to handle();
 * that updates the source numbers and replies through answer() and write(). A negative master_
 * marks the unplugged state, in which poll() and write() do nothing. Delayed replies run from the
 * timer service, so they carry a weak reference to alive_ and do nothing once the object is gone.
 */
#include "tests/support/SimulatedUnit.h"

#include "common/CorvexFraming.h"
#include "platform/Files.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace corvex = common::corvex;

namespace {

// Raw mode turns off echo and line-end translation, so LF CR arrives unchanged and a command can
// be read without a newline after it.
void makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
}

} // namespace

SimulatedUnit::SimulatedUnit(platform::TimerService& timers, const platform::Clock& clock)
    : timers_(timers), clock_(clock) {
    openTerminal();
    device_ = terminal_;
    pollTimer_ = timers_.createTimer("SimulatedUnit", 10, [this] { poll(); });
    pollTimer_->setEnabled(true);
}

SimulatedUnit::~SimulatedUnit() {
    // The timer goes first because its callback uses `this`.
    pollTimer_.reset();
    closeTerminal();
    if (!stableName_.empty()) {
        std::error_code ec;
        std::filesystem::remove(stableName_, ec);
    }
}

void SimulatedUnit::openTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal for the simulated unit");
    const char* name = ::ptsname(master_);
    if (!name)
        throw std::runtime_error("no pseudo-terminal name for the simulated unit");
    terminal_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0)
        throw std::runtime_error("the simulated unit's terminal cannot be opened");
    makeRaw(master_);
    makeRaw(slave_);
}

void SimulatedUnit::closeTerminal() {
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = -1;
    master_ = -1;
}

void SimulatedUnit::linkStableName() {
    std::error_code ec;
    // Creating a link fails on a name that exists, so the old one is removed first. Only the
    // creation itself takes no error code: it throws when the link cannot be made.
    std::filesystem::remove(stableName_, ec);
    std::filesystem::create_directories(stableName_.parent_path(), ec);
    std::filesystem::create_symlink(terminal_, stableName_);
}

void SimulatedUnit::useStableName(const std::filesystem::path& link) {
    stableName_ = link;
    linkStableName();
    device_ = stableName_;
}

void SimulatedUnit::unplug() {
    closeTerminal();
    // A command cut short by the unplugging must not join the first bytes after plugIn(). raw_ and
    // commands_ keep their history.
    pending_.clear();
    if (!stableName_.empty()) {
        std::error_code ec;
        std::filesystem::remove(stableName_, ec);
    }
}

void SimulatedUnit::plugIn() {
    if (master_ >= 0)
        return;
    openTerminal();
    // Without a stable name device() follows the new terminal, while a map made earlier by mapAs()
    // still holds the old name. With one, device_ stays as it is and only the link is pointed
    // anew.
    if (stableName_.empty())
        device_ = terminal_;
    else
        linkStableName();
}

void SimulatedUnit::mapAs(platform::Registry& registry, int comNumber,
                          const std::filesystem::path& nowhere) const {
    // A fresh registry gets the whole map in one write; one that has a map already is changed
    // entry by entry.
    std::error_code ec;
    // For `comNumber` 3, COM3 gets device_ and COM1 gets "no-port-1" in `nowhere`.
    if (!std::filesystem::exists(registry.file(), ec)) {
        std::string ini = "[SerialPorts]\r\n";
        for (int n = 1; n <= 20; ++n)
            ini +=
                "COM" + std::to_string(n) + "=" +
                (n == comNumber ? device_ : nowhere / ("no-port-" + std::to_string(n))).string() +
                "\r\n";
        platform::atomicWrite(registry.file(), ini);
        return;
    }
    for (int n = 1; n <= 20; ++n)
        registry.setSerialPortDevice(
            n, n == comNumber ? device_ : nowhere / ("no-port-" + std::to_string(n)));
}

void SimulatedUnit::write(std::string_view bytes) {
    if (master_ < 0)
        return; // unplugged: nothing goes out
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Other errors, a full terminal buffer among them, drop the rest: the write never
            // waits.
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void SimulatedUnit::sendRaw(std::string_view bytes) {
    write(bytes);
}

void SimulatedUnit::send(const std::string& reply) {
    write(reply + corvex::kReplyEnd);
}

void SimulatedUnit::answer(const std::string& reply) {
    if (!answers)
        return;
    const std::string bytes = reply + corvex::kReplyEnd;
    auto deliver = [this, bytes, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired())
            return;
        if (!splitReplies) {
            write(bytes);
            return;
        }
        // "SL=A" with its LF CR is 6 bytes: "SL=" goes out now, "A" and the line end 20 ms later.
        const std::size_t half = bytes.size() / 2;
        write(std::string_view(bytes).substr(0, half));
        timers_.singleShot(20, [this, rest = bytes.substr(half), alive] {
            if (!alive.expired())
                write(rest);
        });
    };
    if (replyDelayMs > 0)
        timers_.singleShot(replyDelayMs, deliver);
    else
        deliver();
}

void SimulatedUnit::poll() {
    if (master_ < 0)
        return;
    std::array<char, 4096> buf;
    for (;;) {
        const ssize_t n = ::read(master_, buf.data(), buf.size());
        if (n > 0) {
            raw_.append(buf.data(), static_cast<std::size_t>(n));
            pending_.append(buf.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // Commands are "!" ... "!", written back to back without terminator.
    for (;;) {
        // From "x!PG 03!!QU" this takes "!PG 03!" and keeps "!QU" for the next poll. Bytes before
        // the first "!" are dropped, as no command can begin in them.
        const std::size_t start = pending_.find('!');
        if (start == std::string::npos) {
            pending_.clear();
            return;
        }
        const std::size_t end = pending_.find('!', start + 1);
        if (end == std::string::npos) {
            pending_.erase(0, start);
            return;
        }
        const std::string command = pending_.substr(start, end - start + 1);
        pending_.erase(0, end + 1);
        commands_.push_back({command, clock_.monotonicMs()});
        handle(command);
    }
}

void SimulatedUnit::handle(const std::string& command) {
    // Only the form "!PG 03!" (7 characters, a space at index 3) sets a source, here to 3; with
    // another length the value stays.
    auto source = [&](int& value) {
        if (command.size() == 7 && command[3] == ' ')
            value = std::atoi(command.substr(4, 2).c_str());
    };
    const std::string verb = command.substr(1, 2);
    const bool query = command.find('?') != std::string::npos;
    if (verb == "PG") {
        if (!query)
            source(programSource);
        if (query)
            answer("PG=" + corvex::twoFigures(programSource));
    } else if (verb == "QU") {
        if (!query)
            source(cueSource);
        // Unlike PG and RS, which answer only a query, QU also confirms a setting.
        answer("QU=" + corvex::twoFigures(cueSource));
    } else if (verb == "RS") {
        if (!query)
            source(recordSource);
        if (query)
            answer("RS=" + corvex::twoFigures(recordSource));
    } else if (verb == "SL") {
        answer(std::string("SL=") + (hearsAudio ? "A" : "B"));
    } else if (verb == "ID") {
        answer("ID=Corvex simulated unit");
    } else if (verb == "ST" || verb == "OU" || verb == "SH") {
        // Sends the argument back: "!ST 1!" has 6 characters, so 6 - 5 = 1 is taken from index 4,
        // giving "ST=1".
        answer(verb + "=" + command.substr(4, command.size() - 5));
    }
}

std::vector<std::string> SimulatedUnit::commandTexts(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < commands_.size(); ++i)
        out.push_back(commands_[i].text);
    return out;
}

// Compares whole texts, both "!" included: "PG 03" does not match a received "!PG 03!".
int SimulatedUnit::count(const std::string& command) const {
    int n = 0;
    for (const auto& c : commands_)
        if (c.text == command)
            ++n;
    return n;
}

} // namespace testsupport
