#include "editor/HalvexProgram.h"

namespace halvex {

HalvexProgram::HalvexProgram(const Services& s) : frame_(s.dialogs, s.locks, s.places) {
    started_ = frame_.start();
    if (!started_)
        return;
    const auto& paths = frame_.paths();
    editor_ = std::make_unique<WaveEditor>(s.audio, s.clock, s.timers, s.dialogs, paths.temp,
                                           paths.library);
    // In Edit mode a finished recording opens in the edit view.
    recorder_ =
        std::make_unique<EditorRecorder>(s.audio, s.timers, s.dialogs, *editor_, paths.temp);
    standIns_ = {
        "RenameCut: a recording made in Splice mode becomes the current splice block",
        "DisplayMixlist: the splice block list shows its blocks and running length",
    };
}

} // namespace halvex
