#pragma once

#include "editor/CueSwitcher.h"
#include "editor/EditorFrame.h"
#include "editor/EditorRecorder.h"
#include "editor/MixRecorder.h"
#include "editor/SpliceBlocks.h"
#include "editor/WaveEditor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/audio/AudioSystem.h"

#include <memory>
#include <string>
#include <vector>

// Builds Halvex once: the frame's start-up first (the lock before any folder is touched), then
// the edit session and the recorder with their ports. The program's main() and the tests use
// this builder, each with its own clock, timers, dialogs and sound system.
namespace halvex {

// Until the mass conversion's error panel is built, the level tools' failures are kept here and
// written to the program's log stream.
class KeptConversionLog final : public ConversionLog {
public:
    void logConversionError(const std::string& text) override;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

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

    // False when another Halvex runs: the message was shown and nothing else was built.
    bool started() const { return started_; }
    EditorFrame& frame() { return frame_; }
    WaveEditor& editor() { return *editor_; }
    EditorRecorder& recorder() { return *recorder_; }
    MixRecorder& mix() { return *mix_; }
    SpliceBlocks& splice() { return *splice_; }
    CueSwitcher& cueSwitcher() { return *cue_; }
    // The program's end: the splice list is kept for the next start.
    void close();
    const KeptConversionLog& conversionLog() const { return conversionLog_; }

    // Hand-overs of parts not built yet, with what they will do.
    const std::vector<std::string>& notConnected() const { return standIns_; }

private:
    EditorFrame frame_;
    KeptConversionLog conversionLog_;
    bool started_ = false;
    class SpliceSession;
    class RecordingRoute;

    std::unique_ptr<WaveEditor> editor_;
    std::unique_ptr<SpliceSession> spliceSession_;
    std::unique_ptr<SpliceBlocks> splice_;
    std::unique_ptr<RecordingRoute> recordingRoute_;
    std::unique_ptr<platform::Timer> spliceDisplayTimer_; // the list's step of Timer4
    std::unique_ptr<platform::Registry> registry_;
    std::unique_ptr<CueSwitcher> cue_;
    std::unique_ptr<EditorRecorder> recorder_;
    std::unique_ptr<MixRecorder> mix_;
    std::vector<std::string> standIns_;
};

} // namespace halvex
