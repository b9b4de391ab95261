#pragma once

#include <string>

namespace kestrane::links {

// The one log call every subsystem reports through. `type` is one letter, or empty when a
// cart starts to play (then `code` is the cart number and the log looks the cart up);
// `scope` "ALL" also shows the line in the on-air screen's log list.
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void UpdateEventLog(const std::string& type, const std::string& code,
                                const std::string& title, const std::string& scope,
                                const std::string& message) = 0;
    // A cart that failed its check or was removed: a block on the error page. `context` is the
    // caller's situation number (1..12, 20), `reason` 1 not on disk, 2 not in the directory,
    // 3 before its start date, 4 after its kill date, 5 incorrect runtime.
    virtual void UpdateError(const std::string& cartNumber, int context, int reason) = 0;
};

// Told of every call made to the station's event log, as it is made (before the entry is
// written, in call order). Test rigs and monitors listen; subsystems log through EventLog.
class EventLogListener {
public:
    virtual ~EventLogListener() = default;
    virtual void entryLogged(const std::string& type, const std::string& code,
                             const std::string& title, const std::string& scope,
                             const std::string& message) = 0;
};

} // namespace kestrane::links
