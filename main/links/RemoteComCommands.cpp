#include "main/links/RemoteComCommands.h"

#include "common/CorvexFraming.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::links {

namespace fs = std::filesystem;

RemoteComCommands::RemoteComCommands(UnitCommands& unit, EventLog& log, fs::path dataRoot)
    : unit_(unit), log_(log), folder_(std::move(dataRoot) / "RemoteComCommands") {}

void RemoteComCommands::TestForandExecuteRemoteComCommands() {
    if (++calls_ < kCallsPerPoll)
        return;
    calls_ = 0;
    if (watch_.changed() || !stuck_.empty())
        execute();
}

void RemoteComCommands::execute() {
    // A missing folder or an unreadable listing ends the poll quietly; the next one tries again.
    std::string error;
    const auto names = platform::listRegularFiles(folder_, &error);
    std::set<std::string> stillStuck;
    for (const auto& name : names) {
        const std::string shown = platform::toUtf8Lenient(name);
        const bool command = common::corvex::isCommand(name);
        std::error_code ec;
        fs::remove(folder_ / name, ec);
        if (ec || fs::exists(folder_ / name, ec)) {
            stillStuck.insert(name);
            if (!stuck_.count(name))
                log_.UpdateEventLog("F", "RemCom", "Com: " + shown, "All",
                                    "A remote RS232 comm command file could not be deleted and "
                                    "was not sent (" +
                                        shown + ")");
            continue;
        }
        if (!command) {
            log_.UpdateEventLog("F", "RemCom", "Com: " + shown, "All",
                                "A file in RemoteComCommands is not an RS232 comm command and "
                                "was deleted without being sent (" +
                                    shown + ")");
            continue;
        }
        unit_.Com1output(name);
        log_.UpdateEventLog("F", "RemCom", "Com: " + name, "All",
                            "An external program forced a remote RS232 comm command (" + name +
                                ")");
    }
    stuck_ = std::move(stillStuck);
}

} // namespace kestrane::links
