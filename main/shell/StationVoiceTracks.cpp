// The voice-track share of the station builder: the voice-track recorder over the audio
// engine's wave recorder and cue chain, the schedule grid it records between and places into,
// the library it files the tracks in, and its tasks on the two clocks.

#include "main/shell/StationProgram.h"

#include "platform/Text.h"

namespace kestrane::shell {
namespace {

// One object plays all four roles the recorder asks for, and keeps no state of its own: each call
// goes through the program to the part concerned. It must therefore not outlive the program.
class VoiceTrackSurroundings final : public recording::VoiceTrackAudio,
                                     public recording::VoiceTrackSchedule,
                                     public recording::VoiceTrackLibrary,
                                     public recording::RecordStartRequest {
public:
    explicit VoiceTrackSurroundings(StationProgram& p) : p_(p) {}

    // --- the audio engine's wave recorder and cue chain --------------------------------------
    void prepareRecorder(const std::filesystem::path& file) override {
        auto& recorder = p_.audioEngine->recorder();
        // A recording still running is ended first, so the device and the file name are changed on
        // a stopped recorder.
        recorder.stop();
        // The first record device; one that cannot be had leaves the recorder's own.
        if (!recorder.setDevice(0))
            p_.services.dialogs.notify("Error assigning Record codec");
        // Reached after a refused device too: the operator is told, and the recorder is still made
        // ready with the new file.
        recorder.setFileName(file);
    }
    bool startRecorder(std::string* error) override {
        return p_.audioEngine->recorder().start(error);
    }
    void stopRecorder() override { p_.audioEngine->recorder().stop(); }
    // The file is opened first, and a failure leaves before the mixer or the output is touched.
    // Either position may be absent and its step is then skipped: with fromEndMs 5000 and no
    // endCutMs, the deck seeks to 5000 ms before the end and gets no new end point.
    void playCue(const std::filesystem::path& file, std::optional<std::int64_t> fromEndMs,
                 std::optional<std::int64_t> endCutMs) override {
        auto& engine = *p_.audioEngine;
        if (!engine.setFileName(playback::EnginePlayer::FileQ, file.string()))
            return;
        auto& deck = engine.player(playback::EnginePlayer::FileQ);
        if (endCutMs)
            deck.setEndPointBeforeEndMs(*endCutMs);
        if (fromEndMs)
            deck.seekBeforeEndMs(*fromEndMs);
        // Input 0 is the one stopCue() closes, so the two numbers must stay the same.
        engine.cueChain().mixer().openInput(0);
        engine.startWaveOutQ();
    }
    // Takes the deck out of the mix before its file name is cleared. The wave output that
    // playCue() started is not closed here.
    void stopCue() override {
        auto& engine = *p_.audioEngine;
        engine.cueChain().mixer().closeInput(0);
        engine.player(playback::EnginePlayer::FileQ).setFileName("");
    }
    // Read from the grid's settings on each call, so a changed delay counts from the next call on.
    std::int64_t playShortMs() const override { return p_.scheduleGrid->settings.playShortAgainMs; }

    // --- the schedule grid -------------------------------------------------------------------
    int lastSelectedRow() const override { return p_.scheduleGrid->lastSelectedRow(); }
    recording::VoiceTrackRow row(int row) const override {
        const auto& r = p_.scheduleGrid->record(row);
        return {r.cartNo.string(), r.intro.string(), r.extro.string()};
    }
    void markScheduleChanged() override { p_.scheduleGrid->markScheduleChanged(); }
    // Only row 99 decides: with that row free the hour is not full, however many rows before it
    // are taken, and with that row taken it is full even if earlier rows are free.
    bool hourFull() const override { return !p_.scheduleGrid->record(99).isFree(); }
    // Fields not set here keep the defaults of a new record. The grid decides whether the track
    // can go into the row, and its answer is passed back unchanged.
    bool placeVoiceTrack(int row, const recording::VoiceTrackEvent& track) override {
        schedules::SchedRecord r;
        r.cartNo = track.cart;
        r.title = track.title;
        r.runTime = track.runTime;
        r.intro = track.intro;
        r.extro = track.extro;
        r.eventType = "V";
        return p_.scheduleGrid->placeVoiceTrack(row, r);
    }

    // --- the library -------------------------------------------------------------------------
    std::filesystem::path libraryFolder() const override { return p_.scan->libraryDir; }
    // Searches from entry 1 and returns the first match. The stored cart is trimmed but the
    // argument is not, so callers must pass it without surrounding blanks. An empty cart matches
    // nothing; without that test it would match the first entry whose cart is blank.
    std::optional<std::filesystem::path> cartFile(const std::string& cart) const override {
        const auto& directory = p_.station->state.Directory;
        for (int k = 1; k <= directory.LibrarySize(); ++k)
            if (!cart.empty() && platform::trim(directory[k].Cart.str()) == cart)
                return std::filesystem::path(platform::trim(directory[k].Path.str()));
        return std::nullopt;
    }
    bool cartExists(const std::string& cart) const override {
        // An index outside 1 to DirectoryCount means that the cart was not found.
        const int k = p_.checker->FindDirectory(cart);
        return k >= 1 && k <= p_.station->state.Directory.DirectoryCount;
    }
    void addVoiceTrack(const library::DirectoryInfo& entry) override {
        p_.changes->ZarviksUpdateDirectory(library::ChangeKind::New, true, entry);
    }

    // --- the system-time timer -----------------------------------------------------------------
    void requestRecordStart() override { p_.clockTimers->requestRecorderStart(); }

private:
    StationProgram& p_;
};

} // namespace

// The recorder takes the same object four times, once for each interface. It is handed over by
// reference, so voiceTrackSurroundings_ keeps it alive.
void StationProgram::buildVoiceTracks() {
    auto surroundings = std::make_shared<VoiceTrackSurroundings>(*this);
    auto& s = *surroundings;
    voiceTrackSurroundings_ = surroundings;
    voiceTracks = std::make_unique<recording::VoiceTrackRecorder>(
        s, s, s, s, services.dialogs, *eventLog, random,
        recording::VoiceTrackPlaces{paths.rootDir, paths.setupDir()});
}

// Needs buildVoiceTracks() to have run, because the settings are written straight into the
// recorder.
void StationProgram::wireVoiceTracks() {
    voiceTracks->settings.schedulingPc = paths.schedulingPc();
    // The other half of requestRecordStart(): the request is left with the clock timers, and the
    // recorder is started from a system-time task, not from the call that asked.
    clockTimers->sysTasks().add("startVoiceTrackRecorder",
                                [this] { voiceTracks->startRecorderOnRequest(); });
    // The labels are timed by the monotonic clock and not by the time of day.
    clockTimers->mainTasks().add("elapsedLabels",
                                 [this] { voiceTracks->clockTick(services.clock.monotonicMs()); });
}

} // namespace kestrane::shell
