#include "editor/HalvexProgram.h"

#include <iostream>

namespace halvex {

void KeptConversionLog::logConversionError(const std::string& text) {
    lines_.push_back(text);
    std::cerr << "Halvex: " << text << '\n';
}

HalvexProgram::HalvexProgram(const Services& s)
    : frame_(s.dialogs, s.locks, s.places),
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
    library_ = std::make_unique<LibraryList>(s.dialogs, *editor_, paths);
    standIns_ = {
        "RenameCut: a recording made in Splice mode becomes the current splice block",
        "DisplayMixlist: the splice block list shows its blocks and running length",
        "LogConversionError: the mass conversion's error panel lists the file tools' failures",
    };
}

} // namespace halvex
