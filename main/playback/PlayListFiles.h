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

// The week-schedule file in use (the configured schedule path), which a play-list file must
// never replace or be read from. The schedules answer it.
class WeekFileInUse {
public:
    virtual ~WeekFileInUse() = default;
    virtual std::filesystem::path weekFileInUse() const = 0;
};

// The operator's play-list files: 500 lines of library cart numbers (slot k on line k; an
// empty line for an empty slot, a note or an event that is no library cart), then the 500
// Rota values. A loaded list is appended after the events already in the list.
class PlayListFiles {
public:
    struct Places {
        std::filesystem::path dataRoot;
    };
    static constexpr const char* kFilter = "Text files (*.txt)";

    PlayListFiles(PlayList& list, const CartLookup& carts, const SegueState& segue,
                  const WeekFileInUse& week, platform::Dialogs& dialogs, links::EventLog& log,
                  Places places);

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

    // SAVE LIST and LOAD LIST of the main menu, and the stack's and the option menu's save and
    // open buttons: they serve the play list only, so in cart-machine mode they say so
    // (`kListOnlyMessage`) and do nothing.
    bool saveButton(bool playListMode);
    bool loadButton(bool playListMode);

private:
    PlayList& list_;
    const CartLookup& carts_;
    const SegueState& segue_;
    const WeekFileInUse& week_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    Places places_;
};

} // namespace kestrane::playback
