#include "editor/HalvexProgram.h"

namespace halvex {

HalvexProgram::HalvexProgram(const Services& s)
    : frame_(s.dialogs, s.locks, s.places), conversionLog_(s.clock),
      registry_(s.places.systemDrive / "Velmora" / "registry.ini") {
    started_ = frame_.start();
    if (!started_)
        return;
    const auto& paths = frame_.paths();
    editor_ = std::make_unique<WaveEditor>(s.audio, s.clock, s.timers, s.dialogs, conversionLog_,
                                           registry_, paths.temp, paths.library);
    // In Edit mode a finished recording opens in the edit view.
    recorder_ =
        std::make_unique<EditorRecorder>(s.audio, s.timers, s.dialogs, *editor_, paths.temp);
    // The mix ends up in the edit view like a recording.
    mixPlayers_ = std::make_unique<DeckMixPlayers>(s.audio);
    mix_ = std::make_unique<MixRecorder>(s.audio, s.clock, s.timers, s.dialogs, *mixPlayers_,
                                         *editor_, paths.temp);
    mix_->loadFolders(paths.mix, paths.bed);
    // Mass conversion encodes in the save format through the save's encoding chain and is
    // moved on by the recorder's 100 ms clock.
    mass_ = std::make_unique<MassConversion>(s.clock, s.dialogs, conversionLog_,
                                             editor_->cartSave(), paths.temp);
    recorder_->addClockStep(*mass_);
    library_ = std::make_unique<LibraryList>(s.dialogs, *editor_, paths);
    standIns_ = {
        "RenameCut: a recording made in Splice mode becomes the current splice block",
        "DisplayMixlist: the splice block list shows its blocks and running length",
    };
}

} // namespace halvex
