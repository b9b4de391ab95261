#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace platform {

// Sets the PC's clock. The answer comes later through `done` (on the GUI thread): the system
// asks its policy before it moves the clock, and the station's timers run on meanwhile. `done`
// is called exactly once, with true on success or false and the reason.
class ClockSetter {
public:
    using Done = std::function<void(bool ok, const std::string& reason)>;
    virtual ~ClockSetter() = default;
    virtual void setTime(std::chrono::system_clock::time_point when, Done done) = 0;
};

// A PC whose clock the program may not set: every request fails, with the reason.
class NoClockSetter final : public ClockSetter {
public:
    void setTime(std::chrono::system_clock::time_point, Done done) override {
        done(false, "setting the clock is not available to this program");
    }
};

// The real setter. With `helper` (a program the station's engineer gave the capability
// CAP_SYS_TIME, e.g. with setcap) that program is run with the new time as its one argument,
// seconds since the epoch with three decimals ("1773568880.250"); its exit code 0 is success.
// Without it the request goes to systemd's timedated over the system D-Bus (`SetTime`), whose
// polkit policy decides; with network time synchronisation on, timedated refuses and the
// reason is reported. The program itself never runs as root for this.
class SystemClockSetter final : public ClockSetter {
public:
    explicit SystemClockSetter(std::string helper = {}) : helper_(std::move(helper)) {}
    void setTime(std::chrono::system_clock::time_point when, Done done) override;

private:
    std::string helper_;
};

} // namespace platform
