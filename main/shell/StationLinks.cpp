// The links' share of the station builder: the event log's ports (the library's cart lookup,
// the log times, the ID3 reader), the music log behind the event log's outputs, and the play
// list's view of the automation's special events.

#include "main/shell/StationProgram.h"

#include "common/TimeText.h"

#include <stdexcept>

namespace kestrane::shell {

const library::DirectoryInfo* LibraryCartFinder::findCart(const std::string& cart) {
    if (!checker_)
        throw std::logic_error("the library's cart lookup is not connected; cart " + cart +
                               " was not looked up");
    // `FindDirectory` answers `DirectoryCount` + 1 for a cart it does not find.
    const int index = checker_->FindDirectory(cart);
    if (index < 1 || index > directory_->DirectoryCount || !directory_->validIndex(index))
        return nullptr;
    return &(*directory_)[index];
}

std::string StationLogTimes::sysTimeText() const {
    if (clocks_ && time_ && clocks_->sysTimeCurrent())
        return time_->sysTimeText;
    return common::TenthsToRunTime(clock_.localTime().tenthsOfDay());
}

std::string StationLogTimes::nowPlayingLogTime() const {
    return engine_ ? engine_->nowPlayingLogTime() : std::string();
}

void StationProgram::buildLinks() {
    auto& directory = station->state.Directory;

    // The event log's ports: every play is looked up in the library from here on.
    logCarts.connect(*checker, directory);
    logTimes.connect(systemTime, *clockTimers, *engine);

    // A music play reaches the music play record and the artist log; the other outputs of an
    // entry (RDS, streaming files, song service) come after it in the chain.
    musicLog = std::make_unique<automation::MusicLog>(directory, eventLog->places(), services.clock,
                                                      *eventLog, services.dialogs, logCarts);
    musicLogOutputs = std::make_unique<automation::MusicLogOutputs>(*musicLog, &nowPlayingOutputs);
    eventLog->setOutputs(musicLogOutputs.get());
    standIn("now-playing outputs: RDS, streaming files, song service");
    // The music export, once in the main clock's start-up.
    clockTimers->mainTasks().add("makemusicexport", [this] { musicLog->makemusicexport(); });

    // A special event a deck took from slot 1 stays with that deck when the slot goes.
    specialEventsLink = std::make_unique<SpecialEventsLink>(*specialEvents);
    station->playList.connectSpecialEvents(*specialEventsLink);

    // The rotate buttons' grid marks, redraws and saves the week it rotated; until it is built
    // the picks' own do-nothing view stands in.
    standIn("schedule grid: marks the week changed, redraws and saves it after the rotate "
            "buttons");
}

void StationProgram::unbindLinks() {
    // The objects these connections reach go before the event log and the play list do.
    if (eventLog)
        eventLog->setOutputs(nullptr);
    logCarts.disconnect();
    logTimes.disconnect();
    if (station)
        station->playList.disconnectSpecialEvents();
}

} // namespace kestrane::shell
