#include "main/links/RemoteComCommands.h"

#include "common/CorvexFraming.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::links {

namespace fs = std::filesystem;

RemoteComCommands::RemoteComCommands(UnitCommands& unit, EventLog& log, fs::path dataRoot)
    : unit_(unit), log_(log), folder_(dataRoot / "RemoteComCommands"),
      guard_(folder_, std::move(dataRoot)) {}

void RemoteComCommands::TestForandExecuteRemoteComCommands() {
    // A listing being worked off goes on at every call.
    if (!listed_.empty()) {
        takeSome();
        return;
    }
    if (++calls_ < kCallsPerPoll)
        return;
    calls_ = 0;
    if (watch_.changed() || !stuck_.empty()) {
        list();
        takeSome();
    }
}

void RemoteComCommands::list() {
    if (!guard_.usable([this](const std::string& problem) {
            log_.UpdateEventLog("F", "RemCom", "Command folder refused", "All",
                                "The remote command folder is not used: " + problem +
                                    "; its files are neither sent nor deleted");
        }))
        return;
    // A missing folder or an unreadable listing ends the poll quietly; the next one tries again.
    std::string error;
    const auto names = platform::listRegularFiles(folder_, &error);
    listed_.assign(names.begin(), names.end());
    stillStuck_.clear();
    if (listed_.empty())
        stuck_.clear();
}

void RemoteComCommands::takeSome() {
    for (int n = 0; n < kFilesPerCall && !listed_.empty(); ++n) {
        const std::string name = std::move(listed_.front());
        listed_.pop_front();
        const std::string shown = platform::toUtf8Lenient(name);
        const bool command = common::corvex::isCommand(name);
        std::error_code ec;
        const bool removed = fs::remove(folder_ / name, ec);
        // Gone since the listing (taken by hand, or by another run): nothing to send.
        if (!removed && !ec)
            continue;
        if (ec || fs::exists(folder_ / name, ec)) {
            stillStuck_.insert(name);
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
    // The listing is done: the files still stuck are those to report no more.
    if (listed_.empty())
        stuck_ = std::move(stillStuck_);
}

} // namespace kestrane::links
