#include "editor/HalvexProgram.h"

#include <iostream>

namespace halvex {

void KeptConversionLog::logConversionError(const std::string& text) {
    lines_.push_back(text);
    std::cerr << "Halvex: " << text << '\n';
}

// The edit session as the splice list's editor.
class HalvexProgram::SpliceSession final : public SpliceEditor, public PlayEndListener {
public:
    explicit SpliceSession(WaveEditor& editor) : editor_(editor) {}
    void connect(SpliceBlocks& blocks) {
        blocks_ = &blocks;
        editor_.setPlayEndListener(*this);
    }
    bool holdsFile() const override { return editor_.isLoaded(); }
    bool openBlock(const std::filesystem::path& file) override {
        return editor_.openWaveFile(file);
    }
    void clearDisplay() override { editor_.clearScopes(); }
    bool saveSelection(const std::filesystem::path& file, std::string* error) override {
        return editor_.saveSelectionAs(file, error);
    }
    // Stand-in until the converter is built: the block keeps the selection's own format.
    void makeStandardWave(const std::filesystem::path&) override {}
    bool playWholeFile(const std::filesystem::path& file) override {
        return editor_.playWholeFile(file);
    }
    bool isPlaying() const override { return editor_.isPlaying(); }
    void stopPlaying() override { editor_.stop(); }
    void playEnded() override {
        if (blocks_)
            blocks_->playbackEnded();
    }

private:
    WaveEditor& editor_;
    SpliceBlocks* blocks_ = nullptr;
};

// A finished recording: in Splice mode it becomes the selected block under a chosen name;
// otherwise it opens in the edit view. Either way the block list is redrawn.
class HalvexProgram::RecordingRoute final : public RecordingHandOver {
public:
    RecordingRoute(WaveEditor& editor, SpliceBlocks& blocks) : editor_(editor), blocks_(blocks) {}
    void clearView() override { editor_.clearView(); }
    void openRecording(const std::filesystem::path& file) override {
        if (blocks_.mode() == EditMode::Splice) {
            blocks_.renameCut(); // RenameCut
            return;
        }
        editor_.openRecording(file);
        blocks_.displayList();
    }

private:
    WaveEditor& editor_;
    SpliceBlocks& blocks_;
};

HalvexProgram::~HalvexProgram() = default;

void HalvexProgram::close() {
    if (splice_)
        splice_->saveTempMixFiles();
}

HalvexProgram::HalvexProgram(const Services& s) : frame_(s.dialogs, s.locks, s.places) {
    started_ = frame_.start();
    if (!started_)
        return;
    const auto& paths = frame_.paths();
    editor_ = std::make_unique<WaveEditor>(s.audio, s.clock, s.timers, s.dialogs, conversionLog_,
                                           paths.temp, paths.library);
    spliceSession_ = std::make_unique<SpliceSession>(*editor_);
    splice_ = std::make_unique<SpliceBlocks>(s.dialogs, *spliceSession_, paths, frame_.blocks());
    spliceSession_->connect(*splice_);
    recordingRoute_ = std::make_unique<RecordingRoute>(*editor_, *splice_);
    spliceDisplayTimer_ = s.timers.createTimer("Timer4", 100, [this] { splice_->displayTick(); });
    spliceDisplayTimer_->setEnabled(true);
    registry_ =
        std::make_unique<platform::Registry>(s.places.systemDrive / "Velmora" / "registry.ini");
    cue_ = std::make_unique<CueSwitcher>(s.timers, s.dialogs, *registry_, frame_.paths());
    cue_->openAtStart();
    recorder_ = std::make_unique<EditorRecorder>(s.audio, s.timers, s.dialogs, *recordingRoute_,
                                                 paths.temp);
    // The mix ends up in the edit view like a recording.
    mix_ =
        std::make_unique<MixRecorder>(s.audio, s.clock, s.timers, s.dialogs, *editor_, paths.temp);
    mix_->loadFolders(paths.mix, paths.bed);
    standIns_ = {
        "ConvertToStandardWave: a splice block saved from a file of another format is "
        "converted to 16-bit stereo 44100 Hz",
        "LogConversionError: the mass conversion's error panel lists the file tools' failures",
        "MixPlayers: the mix recorder's event buttons and bed play aloud while the mix is "
        "recorded (their clicks are logged and mixed)",
    };
}

} // namespace halvex
