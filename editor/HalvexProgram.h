#pragma once

#include "editor/ConversionErrorLog.h"
#include "editor/CueSwitcher.h"
#include "editor/EditorDisplay.h"
#include "editor/EditorFrame.h"
#include "editor/EditorRecorder.h"
#include "editor/LevelCommands.h"
#include "editor/LibraryList.h"
#include "editor/MassConversion.h"
#include "editor/MixPlayers.h"
#include "editor/MixRecorder.h"
#include "editor/SpliceBlocks.h"
#include "editor/WaveEditor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSystem.h"

#include <memory>

// Builds Halvex once: the frame's start-up first (the lock before any folder is touched), then
// the edit session and the recorder with their ports. The program's main() and the tests use
// this builder, each with its own clock, timers, dialogs and sound system.
namespace halvex {

class HalvexProgram {
public:
    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        platform::audio::AudioSystem& audio;
        const platform::NamedLocks& locks;
        EditorPlaces places;
    };
    explicit HalvexProgram(const Services& services);
    ~HalvexProgram();

    // False when another Halvex runs (the message was shown) or when the program was told to
    // end during its start-up questions: nothing else was built and the program ends.
    bool started() const { return started_; }
    EditorFrame& frame() { return frame_; }
    WaveEditor& editor() { return *editor_; }
    EditorRecorder& recorder() { return *recorder_; }
    MixRecorder& mix() { return *mix_; }
    MassConversion& massConversion() { return *mass_; }
    // The conversion log: the file tools' failures and the mass conversion's steps.
    ConversionErrorLog& conversionLog() { return conversionLog_; }
    LibraryList& library() { return *library_; }
    platform::Registry& registry() { return registry_; }
    SpliceBlocks& splice() { return *splice_; }
    CueSwitcher& cueSwitcher() { return *cue_; }
    // The window title, the hints, the help panel and the flash panel.
    EditorDisplay& display() { return *display_; }
    LevelCommands& levelCommands() { return *levelCommands_; }
    // "  Save File" with the Filename Data boxes and the runtime box as typed: the box checks,
    // then in the library list's rename mode the selected file's rename; otherwise, in Splice
    // mode, the block list glued and shown first (its own length becomes the runtime), and the
    // selection saved as a library cart. False when refused or nothing started.
    bool saveFile(CartBoxes boxes); // fcImageBtn12Click
    // The program's end: the splice list is kept for the next start.
    void close();

private:
    platform::Dialogs& dialogs_;
    EditorFrame frame_;
    ConversionErrorLog conversionLog_;
    // The station's registry values on the editor's system drive (the save formats).
    platform::Registry registry_;
    bool started_ = false;
    class SpliceSession;
    class RecordingRoute;
    class MixAudition;

    std::unique_ptr<WaveEditor> editor_;
    std::unique_ptr<SpliceSession> spliceSession_;
    std::unique_ptr<SpliceBlocks> splice_;
    std::unique_ptr<RecordingRoute> recordingRoute_;
    std::unique_ptr<EditorDisplay> display_;
    std::unique_ptr<LevelCommands> levelCommands_;
    std::unique_ptr<platform::Timer> spliceDisplayTimer_; // Timer4: the display and the list
    std::unique_ptr<CueSwitcher> cue_;
    std::unique_ptr<EditorRecorder> recorder_;
    std::unique_ptr<DeckMixPlayers> mixPlayers_;
    std::unique_ptr<MixAudition> mixAudition_;
    std::unique_ptr<MixRecorder> mix_;
    std::unique_ptr<MassConversion> mass_;
    std::unique_ptr<LibraryList> library_;
};

} // namespace halvex
