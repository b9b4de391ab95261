#pragma once

#include "main/playback/PlayList.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::playback {

// Whether a load must wait: automation runs and both players run (a segue). The automation
// engine answers it.
class SegueState {
public:
    virtual ~SegueState() = default;
    virtual bool segueInProgress() const = 0;
};

// The operator's play-list files: 500 lines of library cart numbers (slot k on line k; an
// empty line for an empty slot, a note or an event that is no library cart), then the 500
// Rota values. A loaded list is appended after the events already in the list.
class PlayListFiles {
public:
    struct Places {
        std::filesystem::path dataRoot;
        std::filesystem::path schedFilePath; // the configured week-schedule file
    };

    PlayListFiles(PlayList& list, const CartLookup& carts, const SegueState& segue,
                  platform::Dialogs& dialogs, links::EventLog& log, Places places);

    // The folder the file dialogs start in: "KestraneSchdl" of the data root.
    std::filesystem::path folder() const;

    // The 1000 lines of the current list.
    std::vector<std::string> fileLines() const;

    // "SaveList": asks for a file and writes the list to it (atomically).
    bool chooseFileAndSave(); // pnlSaveScheduleClick
    bool save(const std::filesystem::path& file);

    // "Load List": asks for a file and appends its carts to the list.
    bool LoadSchedule();
    bool load(const std::filesystem::path& file);

    // The week-schedule file, which a play-list file must never replace or be read from.
    bool isWeekFile(const std::filesystem::path& file) const;

private:
    PlayList& list_;
    const CartLookup& carts_;
    const SegueState& segue_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    Places places_;
};

} // namespace kestrane::playback
