#include "editor/HalvexProgram.h"

#include "editor/StandardWave.h"

namespace halvex {

// The edit session as the splice list's editor.
class HalvexProgram::SpliceSession final : public SpliceEditor, public PlayEndListener {
public:
    SpliceSession(WaveEditor& editor, ConversionLog& log) : editor_(editor), log_(log) {}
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
    void makeStandardWave(const std::filesystem::path& file) override {
        std::string error;
        if (convertToStandardWave(file, &error) == StandardWaveResult::Failed)
            log_.logConversionError(file.filename().string() + ": " + error);
    }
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
    ConversionLog& log_;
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

// The mix panel's Play and Stop audition the edit view's file.
class HalvexProgram::MixAudition final : public EditAudition {
public:
    explicit MixAudition(WaveEditor& editor) : editor_(editor) {}
    void playEdit() override { editor_.play(); }
    void stopEdit() override { editor_.stop(); }
    bool editPlaying() const override { return editor_.isPlaying(); }

private:
    WaveEditor& editor_;
};

HalvexProgram::~HalvexProgram() = default;

bool HalvexProgram::saveFile(CartBoxes boxes) {
    if (!cartBoxesMaySave(dialogs_, boxes))
        return false;
    if (library_->renameMode())
        return library_->renameSelected(boxes);
    // The glued list replaces what the editor showed, so the name takes the glued length, not
    // the one of the selection shown before.
    if (!editor_->isPlaying() && splice_->glueBeforeSave())
        boxes.runtime = editor_->markerTimes().runtime;
    return editor_->saveCart(boxes, frame_.paths().updateCommands);
}

void HalvexProgram::close() {
    if (splice_)
        splice_->saveTempMixFiles();
}

HalvexProgram::HalvexProgram(const Services& s)
    : dialogs_(s.dialogs), frame_(s.dialogs, s.locks, s.places), conversionLog_(s.clock),
      registry_(s.places.systemDrive / "Velmora" / "registry.ini") {
    started_ = frame_.start();
    if (!started_)
        return;
    const auto& paths = frame_.paths();
    editor_ = std::make_unique<WaveEditor>(s.audio, s.clock, s.timers, s.dialogs, conversionLog_,
                                           registry_, paths.temp, paths.library, paths.root);
    spliceSession_ = std::make_unique<SpliceSession>(*editor_, conversionLog_);
    splice_ = std::make_unique<SpliceBlocks>(s.dialogs, *spliceSession_, paths, frame_.blocks());
    spliceSession_->connect(*splice_);
    recordingRoute_ = std::make_unique<RecordingRoute>(*editor_, *splice_);
    display_ = std::make_unique<EditorDisplay>(s.clock, *splice_, editor_->cartSave());
    levelCommands_ = std::make_unique<LevelCommands>(*editor_, s.dialogs);
    spliceDisplayTimer_ = s.timers.createTimer("Timer4", 100, [this] {
        display_->tick();
        splice_->displayTick();
    });
    spliceDisplayTimer_->setEnabled(true);
    cue_ = std::make_unique<CueSwitcher>(s.timers, s.dialogs, registry_, frame_.paths());
    cue_->openAtStart();
    recorder_ =
        std::make_unique<EditorRecorder>(s.audio, s.clock, s.timers, s.dialogs, conversionLog_,
                                         *recordingRoute_, paths.temp, paths.root);
    // The mix ends up in the edit view like a recording.
    mixPlayers_ = std::make_unique<DeckMixPlayers>(s.audio);
    mixAudition_ = std::make_unique<MixAudition>(*editor_);
    mix_ = std::make_unique<MixRecorder>(s.audio, s.clock, s.timers, s.dialogs, *mixPlayers_,
                                         *editor_, *mixAudition_, paths.temp);
    mix_->loadFolders(paths.mix, paths.bed);
    // Mass conversion encodes in the save format through the save's encoding chain and is
    // moved on by the recorder's 100 ms clock.
    mass_ = std::make_unique<MassConversion>(s.clock, s.dialogs, conversionLog_,
                                             editor_->cartSave(), frame_, paths.temp, paths.root);
    recorder_->addClockStep(*mass_);
    library_ = std::make_unique<LibraryList>(s.dialogs, *editor_, paths);
}

} // namespace halvex
