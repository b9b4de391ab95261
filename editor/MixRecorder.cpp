#include "editor/MixRecorder.h"

#include "common/AudioLength.h"
#include "common/WaveView.h"
#include "platform/Files.h"

#include <algorithm>

namespace halvex {

namespace fs = std::filesystem;

MixRecorder::MixRecorder(platform::audio::AudioSystem& audio, platform::Clock& clock,
                         platform::TimerService& timers, platform::Dialogs& dialogs,
                         RecordingHandOver& handOver, fs::path tempFolder)
    : clock_(clock), dialogs_(dialogs), handOver_(handOver), temp_(std::move(tempFolder)),
      mic_(audio) {
    mic_.setDevice(std::max(0, audio.defaultInputDevice()));
    mic_.setFormat({kMixRate, 16, 2});
    timer_ = timers.createTimer("maintimer", 100, [this] { tick(); });
    timer_->setEnabled(true);
}

MixRecorder::~MixRecorder() {
    stopMix_ = true;
    mic_.stop();
}

void MixRecorder::loadFolders(const fs::path& mixFolder, const fs::path& bedFolder) {
    const auto events = platform::listPlainFiles(mixFolder);
    for (int i = 0; i < kMixEvents; ++i)
        setEventFile(i, i < static_cast<int>(events.size())
                            ? mixFolder / events[static_cast<std::size_t>(i)]
                            : fs::path());
    const auto beds = platform::listPlainFiles(bedFolder);
    setBed(beds.empty() ? fs::path() : bedFolder / beds.front());
}

void MixRecorder::setEventFile(int button, const fs::path& file) {
    eventFiles_.at(static_cast<std::size_t>(button)) = file;
    view_->showEventCaption(button,
                            file.empty() ? "------------------------" : file.filename().string());
}

void MixRecorder::setBed(const fs::path& file) {
    bed_ = file;
    view_->showBedCaption(file.empty() ? "No bed selected" : file.filename().string());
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
    std::error_code ec;
    fs::remove(micFile(), ec);
    mic_.setFileName(micFile());
    std::string error;
    if (!mic_.start(&error)) {
        dialogs_.message("ERROR: Recording could not be started!");
        return false;
    }
    recordStart_ = clock_.monotonicMs();
    recording_ = true;
    return true;
}

void MixRecorder::eventClicked(int button) {
    if (button < 0 || button >= kMixEvents)
        return;
    if (!recording_)
        eventCounter_ = 1;
    if (eventCounter_ > kMixEvents) {
        dialogs_.message("Only 6 audio files can be mixed");
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    const std::int64_t now = clock_.monotonicMs();
    if (now < playingUntil_[b]) {
        if (recording_)
            dialogs_.message("A playing audio file can not be stopped while recording!");
        else
            playingUntil_[b] = 0;
    } else if (!eventFiles_[b].empty()) {
        playingUntil_[b] = now + fileLengthMs(eventFiles_[b]);
        log_[static_cast<std::size_t>(eventCounter_ - 1)] = {eventFiles_[b], now - recordStart_};
    }
    ++eventCounter_;
}

void MixRecorder::stopMix() {
    if (!recording_)
        return;
    mixLength_ = clock_.monotonicMs() - recordStart_;
    mic_.stop();
    mic_.setFileName({});
    playingUntil_ = {};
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

void MixRecorder::tick() {
    if (creatingMix_) {
        view_->showMixPosition(common::sampleToTimeText(mixPosition_.load(), 1000));
        if (mixJob_.finished()) {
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
    if (recordLengthMs_ < elapsed)
        stopMix();
}

} // namespace halvex
