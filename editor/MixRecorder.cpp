/*
 * Records the microphone while event files are fired, then turns the log of clicks into a mix on a
 * worker thread. startMixRecord() clears the log and sets the zero time, eventClicked() fills the
 * log, and stopMix() closes the take and calls createMix(). From there tick() does the rest on the
 * timer: it shows the mix-down's progress, collects its result and hands the file over, just as it
 * counts down and ends a running take. The worker shares stopMix_ and mixPosition_ with this
 * object; its plan and target are copies.
 */
#include "editor/MixRecorder.h"

#include "common/AudioLength.h"
#include "common/WaveView.h"
#include "platform/Files.h"

#include <algorithm>

namespace halvex {

namespace fs = std::filesystem;

MixRecorder::MixRecorder(platform::audio::AudioSystem& audio, platform::Clock& clock,
                         platform::TimerService& timers, platform::Dialogs& dialogs,
                         MixPlayers& players, RecordingHandOver& handOver, EditAudition& audition,
                         fs::path tempFolder)
    : audio_(audio), clock_(clock), dialogs_(dialogs), handOver_(handOver), audition_(audition),
      temp_(std::move(tempFolder)), players_(players), mic_(audio) {
    mic_.setDevice(std::max(0, audio.defaultInputDevice()));
    // Recording at the mix's own rate spares the microphone track the resampling that other rates
    // need.
    mic_.setFormat({kMixRate, 16, 2});
    timer_ = timers.createTimer("maintimer", 100, [this] { tick(); });
    timer_->setEnabled(true);
}

MixRecorder::~MixRecorder() {
    // mixJob_ joins its thread when destroyed, so a running mix-down is told to end early instead
    // of being waited out in full.
    stopMix_ = true;
    stopListening();
    mic_.stop();
    players_.stopAll();
}

void MixRecorder::stopListening() {
    if (micInput_) {
        micInput_->detach(micTap_);
        micInput_ = nullptr;
    }
}

void MixRecorder::loadFolders(const fs::path& mixFolder, const fs::path& bedFolder) {
    mixFolder_ = mixFolder;
    bedFolder_ = bedFolder;
    const auto events = platform::listPlainFiles(mixFolder);
    // Buttons beyond the number of files get an empty path, which clears them: with four files,
    // buttons 4 and 5 are emptied.
    for (int i = 0; i < kMixEvents; ++i)
        setEventFile(i, i < static_cast<int>(events.size())
                            ? mixFolder / events[static_cast<std::size_t>(i)]
                            : fs::path());
    const auto beds = platform::listPlainFiles(bedFolder);
    setBed(beds.empty() ? fs::path() : bedFolder / beds.front());
}

bool MixRecorder::setEventFile(int button, const fs::path& file) {
    const auto b = static_cast<std::size_t>(button);
    std::string error;
    // Player 0 is the bed, so button 0 uses player 1 and lengthMs_[1], but eventFiles_[0].
    const bool ok = players_.load(button + 1, file, &error);
    eventFiles_.at(b) = ok ? file : fs::path();
    lengthMs_[b + 1] = ok ? fileLengthMs(file) : 0;
    view_->showEventCaption(button, eventFiles_[b].empty() ? "------------------------"
                                                           : eventFiles_[b].filename().string());
    if (!ok)
        dialogs_.message(kNotPcmMessage);
    return ok;
}

bool MixRecorder::setBed(const fs::path& file) {
    std::string error;
    const bool ok = players_.load(0, file, &error);
    bed_ = ok ? file : fs::path();
    lengthMs_[0] = ok ? fileLengthMs(file) : 0;
    view_->showBedCaption(bed_.empty() ? "No bed selected" : bed_.filename().string());
    if (!ok)
        dialogs_.message(kNotPcmMessage);
    return ok;
}

void MixRecorder::toggleAssignMode() {
    assignMode_ = !assignMode_;
    view_->showAssignMode(assignMode_, assignMode_);
}

void MixRecorder::eventButtonClicked(int button) {
    if (button < 0 || button >= kMixEvents)
        return;
    if (!assignMode_) {
        eventClicked(button);
        return;
    }
    if (const auto chosen = dialogs_.chooseFile("Assign a mix file", mixFolder_.string()))
        setEventFile(button, *chosen);
}

void MixRecorder::bedLineClicked() {
    if (!assignMode_) {
        bedClicked();
        return;
    }
    if (const auto chosen = dialogs_.chooseFile("Assign a bed", bedFolder_.string()))
        setBed(*chosen);
}

void MixRecorder::bedClicked() {
    // The mix plan has no start or stop time for the bed, so a bed switched during the take could
    // not be repeated in the mix.
    if (recording_)
        return;
    if (players_.playing(0)) {
        players_.stop(0);
        return;
    }
    std::string error;
    players_.play(0, &error);
}

bool MixRecorder::clearPlayer(int player) {
    std::string error;
    if (!players_.load(player, {}, &error)) {
        dialogs_.message(kNotCleared);
        return false;
    }
    lengthMs_[static_cast<std::size_t>(player)] = 0;
    if (player == 0) {
        bed_.clear();
        view_->showBedCaption("No bed selected");
    } else {
        eventFiles_[static_cast<std::size_t>(player - 1)].clear();
        view_->showEventCaption(player - 1, "------------------------");
    }
    return true;
}

void MixRecorder::clearEventAsked(int button) {
    if (button < 0 || button >= kMixEvents ||
        !dialogs_.ask("Would you like to clear the audio file?"))
        return;
    clearPlayer(button + 1);
}

void MixRecorder::clearAllAsked() {
    if (!dialogs_.ask("Would you like to clear ALL six the audio files?"))
        return;
    // The first failure ends the loop, so one message shows instead of up to six; the buttons
    // cleared before it stay empty.
    for (int b = 0; b < kMixEvents; ++b)
        if (!clearPlayer(b + 1))
            return;
}

void MixRecorder::clearBedAsked() {
    if (!dialogs_.ask("Would you like to clear the bed so a bed will not play in the mix?"))
        return;
    clearPlayer(0);
}

std::int64_t MixRecorder::fileLengthMs(const fs::path& file) const {
    const auto length = common::GetLengthOfAudioFile(file);
    return length.ok ? length.milliseconds : 0;
}

bool MixRecorder::startMixRecord(int lengthSeconds) {
    if (recording_ || creatingMix_)
        return false;
    eventCounter_ = 1;
    log_ = {};
    recordLengthMs_ = std::int64_t{lengthSeconds} * 1000;
    // The take replaces the last one; one that cannot be replaced is not recorded over.
    std::error_code ec;
    // remove() also returns false when there was no old file, but then without an error. Only a
    // failed removal that leaves an entry behind refuses the take; symlink_status looks at a link
    // itself, so a dangling one counts too.
    if (!fs::remove(micFile(), ec) && ec && fs::exists(fs::symlink_status(micFile(), ec))) {
        dialogs_.message(kMicNotStarted);
        return false;
    }
    mic_.setFileName(micFile());
    std::string error;
    if (!mic_.start(&error)) {
        dialogs_.message(kNotStarted);
        return false;
    }
    // The meters hear what is recorded; meters that cannot listen stay still.
    auto* input = audio_.input(mic_.device());
    // micInput_ is set only when the tap was really attached, so stopListening() never detaches a
    // tap that is not there.
    if (!micInput_ && input && input->attach(micTap_, {}))
        micInput_ = input;
    if (!bed_.empty())
        players_.play(0, &error); // a bed that will not play still goes into the mix
    // Zero point for the event times and the count-down: with recordStart_ at 10000, a click at
    // 14500 is logged as 4500 ms.
    recordStart_ = clock_.monotonicMs();
    recording_ = true;
    return true;
}

void MixRecorder::eventClicked(int button) {
    if (button < 0 || button >= kMixEvents)
        return;
    if (!recording_)
        eventCounter_ = 1;
    // The slot is eventCounter_ - 1, so counts 1 to 6 reach indexes 0 to 5, and a count of 7 is
    // refused before it could index past the log.
    if (eventCounter_ > kMixEvents) {
        dialogs_.message("Only 6 audio files can be mixed");
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    if (players_.playing(button + 1)) {
        // The log keeps a start time but no end, so an event cut short during the take could not
        // be repeated in the mix.
        if (recording_)
            dialogs_.message("A playing audio file can not be stopped while recording!");
        else
            players_.stop(button + 1);
    } else if (!eventFiles_[b].empty()) {
        std::string error;
        players_.play(button + 1, &error);
        log_[static_cast<std::size_t>(eventCounter_ - 1)] = {eventFiles_[b],
                                                             clock_.monotonicMs() - recordStart_};
    }
    ++eventCounter_;
}

void MixRecorder::stopMix() {
    if (!recording_)
        return;
    // Measured before anything is closed, so the time the devices take to stop does not lengthen
    // the mix.
    mixLength_ = clock_.monotonicMs() - recordStart_;
    stopListening();
    // The recorder must be done with Mic.wav before createMix(), whose worker reads that file.
    mic_.stop();
    mic_.setFileName({});
    for (int p = 0; p < kMixPlayers; ++p)
        players_.stop(p);
    recording_ = false;
    createMix();
}

void MixRecorder::createMix() {
    if (creatingMix_ || mixJob_.running())
        return;
    MixPlan plan;
    plan.bed = bed_;
    plan.mic = micFile();
    for (int i = 0; i < kMixEvents; ++i) {
        const auto& e = log_[static_cast<std::size_t>(i)];
        plan.events[static_cast<std::size_t>(i)] = {e.file, e.startMs};
    }
    plan.lengthMs = mixLength_;
    // Cleared before the worker starts: a flag left over from an earlier Stop would end the new
    // mix-down at once.
    stopMix_ = false;
    mixPosition_ = 0;
    creatingMix_ = true;
    view_->showCreatingMix(true);
    mixJob_.startWork([this, plan, target = mixFile()]() -> JobResult {
        std::string why;
        if (!mixDown(plan, target, stopMix_, &mixPosition_, &why))
            return {false, why};
        JobResult done(true);
        if (!why.empty())
            done.log.push_back("Mix: left out " + why);
        return done;
    });
}

void MixRecorder::stopMixDown() {
    if (creatingMix_)
        stopMix_ = true;
}

void MixRecorder::showPlayers() {
    for (int p = 0; p < kMixPlayers; ++p) {
        const fs::path& file = p == 0 ? bed_ : eventFiles_[static_cast<std::size_t>(p - 1)];
        if (file.empty())
            continue;
        const auto at = static_cast<std::size_t>(p);
        const bool playing = players_.playing(p);
        // A playing player shows its remaining time, held at 0 if the position passes the measured
        // length: a 12000 ms file at 5000 ms shows 7000 ms, an idle one the full 12000.
        const std::int64_t ms =
            playing ? std::max<std::int64_t>(0, lengthMs_[at] - players_.positionMs(p))
                    : lengthMs_[at];
        const std::string text =
            file.filename().string() + "  (" + common::lengthTextFromMilliseconds(ms) + ")";
        if (p == 0)
            view_->showBedCaption(text);
        else
            view_->showEventCaption(p - 1, text);
        if (playing != shownPlaying_[at]) {
            shownPlaying_[at] = playing;
            view_->showPlayerPlaying(p, playing);
        }
    }
}

void MixRecorder::playMix() {
    audition_.playEdit();
    mixPlaying_ = true;
}

void MixRecorder::stopMixPlay() {
    audition_.stopEdit();
    mixPlaying_ = false;
}

void MixRecorder::tick() {
    if (mixPlaying_ && !audition_.editPlaying())
        mixPlaying_ = false; // the audition came to its end
    if (!mixPlaying_)
        showPlayers();
    // Every sixth tick of 100 ms flips the phase, so the light changes every 600 ms.
    if (++ticks_ % 6 == 0) {
        blinkPhase_ = !blinkPhase_;
        if (assignMode_)
            view_->showAssignMode(true, blinkPhase_);
    }
    if (creatingMix_) {
        // At a rate of 1000 one sample lasts one millisecond, so millisecond values go straight
        // into the sample formatter.
        view_->showMixPosition(common::sampleToTimeText(mixPosition_.load(), 1000));
        if (mixJob_.finished()) {
            // take() joins the worker and empties the job; creatingMix_ falls only after that,
            // which lets the next take or mix start.
            const JobResult result = mixJob_.take();
            creatingMix_ = false;
            view_->showCreatingMix(false);
            if (!result.ok)
                dialogs_.notify("The mix could not be made: " + result.error);
            else
                handOver_.openRecording(mixFile());
        }
    }
    if (!recording_)
        return;
    const std::int64_t elapsed = clock_.monotonicMs() - recordStart_;
    view_->showRecordTime(
        common::sampleToTimeText(std::max<std::int64_t>(0, recordLengthMs_ - elapsed), 1000));
    // The comparison is strict: a 30 s take ends on the first tick past 30000 ms, so it can run
    // slightly over its set length.
    if (recordLengthMs_ < elapsed)
        stopMix();
}

} // namespace halvex
