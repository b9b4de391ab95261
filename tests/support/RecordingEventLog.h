/*
 * Appends the arguments of each call to one of two public lists, events to `entries` and errors to
 * `errors`, so a test can check values and order within each.
 */
#pragma once

#include "main/links/EventLog.h"

#include <string>
#include <vector>

namespace testsupport {

// Keeps every log call for assertions, for suites that test a subsystem without the real log.
class RecordingEventLog final : public kestrane::links::EventLog {
public:
    struct Entry {
        std::string type, code, title, scope, message;
    };
    struct Error {
        std::string cart;
        int context;
        int reason;
    };

    void UpdateEventLog(const std::string& type, const std::string& code, const std::string& title,
                        const std::string& scope, const std::string& message) override {
        entries.push_back({type, code, title, scope, message});
    }
    void UpdateError(const std::string& cartNumber, int context, int reason) override {
        errors.push_back({cartNumber, context, reason});
    }

    // Matches the whole message exactly, and looks at events only, since errors carry no text.
    bool hasMessage(const std::string& message) const {
        for (const auto& e : entries)
            if (e.message == message)
                return true;
        return false;
    }

    // Nothing here empties the lists: they grow from construction on.
    std::vector<Entry> entries;
    std::vector<Error> errors;
};

} // namespace testsupport
