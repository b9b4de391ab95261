#pragma once

#include "main/links/EventLog.h"
#include "main/links/InterfaceUnitLink.h"
#include "platform/Files.h"

#include <deque>
#include <filesystem>
#include <set>
#include <string>

// Remote command files: another program (the audio production editor, or any other) asks the
// main program to send an interface-unit command by dropping an empty file whose name is the
// command into "RemoteComCommands" under the data root. The serial port stays in one program's
// hands; the main clock picks the files up every half second, sends each command in name
// order, logs it and deletes the file.
namespace kestrane::links {

class RemoteComCommands {
public:
    // The main clock calls every 100 ms; the folder is looked at on every 5th call.
    static constexpr int kCallsPerPoll = 5;
    // The most files one call takes: a backlog of thousands (a program gone wrong, a folder
    // restored from a backup) goes out over many ticks, a bounded piece a tick, while the
    // players' timers keep their time.
    static constexpr int kFilesPerCall = 20;

    RemoteComCommands(UnitCommands& unit, EventLog& log, std::filesystem::path dataRoot);

    // `TestForandExecuteRemoteComCommands`. A file is sent only when its name is one command
    // of the unit's framing; any other name is logged and deleted unsent. A file is deleted
    // before its command goes out, so one that cannot be deleted is never sent again and
    // again: it is logged once and left. One listing of the folder is worked off in name
    // order, at most kFilesPerCall files a call, on every call until it is done; the folder is
    // listed again at the next poll after that. A folder that is a symbolic link (or lies
    // outside the data root) is refused: its files are never deleted; that is logged once.
    void TestForandExecuteRemoteComCommands();

    // Files of the last listing not yet taken.
    std::size_t backlog() const { return listed_.size(); }

private:
    void list();
    void takeSome();

    UnitCommands& unit_;
    EventLog& log_;
    std::filesystem::path folder_;
    platform::WatchedFolder guard_;
    // The folder is listed again only when its entries may have changed or a file is stuck
    // there: an idle poll costs one stat.
    platform::FolderWatch watch_{folder_};
    int calls_ = 0;
    // The names of the last listing still to be taken, in name order.
    std::deque<std::string> listed_;
    // Names already reported as impossible to delete; those still stuck at this listing.
    std::set<std::string> stuck_;
    std::set<std::string> stillStuck_;
};

} // namespace kestrane::links
