/*
 * Turns a press of Record into a take and hands the finished file on. record() does not start the
 * recorder itself: it leaves a request that clockTick() picks up, or arms the trigger that
 * levelTick() compares with the running peak, and both lead to startRecording(). levelTick() then
 * updates the read-outs and ends a take by count-down or for lack of input, while stop() ends one
 * at once. These endings go through endTake(), which must run before the file is opened or
 * removed.
 */
#include "editor/EditorRecorder.h"

#include "common/LevelTable.h"
#include "common/WaveView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace halvex {

namespace fs = std::filesystem;

int silenceLevelFromText(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const std::size_t digits = at;
    long value = 0;
    // Stopping at 1000 keeps value within 9999 however long the digit run is, so it cannot
    // overflow. "-35" gives 35 and "12" is raised to 20.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 1000)
        value = value * 10 + (text[at++] - '0');
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == digits || at != text.size())
        return 40;
    return static_cast<int>(std::clamp<long>(value, 20, 70));
}

std::optional<std::int64_t> countDownMs(const std::string& text) {
    // Only the four digit positions are checked; the character between the pairs and whatever
    // follows the fifth are not looked at. "01:30" gives 60000 + 30000 = 90000.
    if (text.size() < 5 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])) ||
        !std::isdigit(static_cast<unsigned char>(text[3])) ||
        !std::isdigit(static_cast<unsigned char>(text[4])))
        return std::nullopt;
    const int minutes = (text[0] - '0') * 10 + (text[1] - '0');
    const int seconds = (text[3] - '0') * 10 + (text[4] - '0');
    return minutes * 60000LL + seconds * 1000LL;
}

std::string peakText(int runningPeak) {
    // The cast drops the fraction: 17499 gives 49.997 and reads "49%".
    return std::to_string(static_cast<int>(runningPeak / 35000.0 * 100.0)) + "%";
}

EditorRecorder::EditorRecorder(platform::audio::AudioSystem& audio, const platform::Clock& clock,
                               platform::TimerService& timers, platform::Dialogs& dialogs,
                               ConversionLog& log, RecordingHandOver& handOver, fs::path tempFolder,
                               fs::path dataRoot)
    : audio_(audio), clock_(clock), dialogs_(dialogs), log_(log), handOver_(handOver),
      temp_(std::move(tempFolder)), dataRoot_(std::move(dataRoot)), recorder_(audio) {
    const int device = std::max(0, audio_.defaultInputDevice());
    recorder_.setDevice(device);
    levelTimer_ = timers.createTimer("Timer2", 100, [this] { levelTick(); });
    clockTimer_ = timers.createTimer("Clocktimer", 100, [this] { clockTick(); });
    levelTimer_->setEnabled(true);
    clockTimer_->setEnabled(true);
}

EditorRecorder::~EditorRecorder() {
    // The listeners are members, so they leave the device's input before they are destroyed.
    if (monitorInput_)
        monitorInput_->detach(monitor_);
    if (displayInput_)
        displayInput_->detach(displayTap_);
    recorder_.stop();
}

std::string EditorRecorder::record(const std::string& silenceText) {
    view_->showRecordingPanels(true);
    if (!monitorInput_) {
        // A level monitor that cannot listen leaves the read-out still; recording goes on.
        auto* input = audio_.input(recorder_.device());
        if (input && input->attach(monitor_, {}))
            monitorInput_ = input;
    }
    const int level = silenceLevelFromText(silenceText);
    triggerLevel_ = common::dBtoInt(-level);
    const std::size_t chars = common::stationPathChars(recordPath(), dataRoot_);
    // Checked before the request or the trigger is set, so a path that is too long starts nothing
    // on a later tick.
    if (chars > kMaxRecordPath) {
        dialogs_.message(
            "RECORDING ERROR MESSAGE\n\r\n\rThe maximum record path length is 129 characters\n\r"
            "including the network path.\n\r\n\rYour path length is " +
            std::to_string(chars) +
            " characters long.\n\rYou must reduce the path length by recording to a different\n\r"
            "directory or shortening the names of the directories in the\n\rpath. Recording can "
            "not begin!");
        return std::to_string(level);
    }
    if (mode_ == Mode::Up) {
        view_->showFileLabel("TempRecord.wav");
        if (recording_)
            dialogs_.message("Recording is already in progress!");
        else
            recordRequest_ = true;
    } else {
        // levelTick() keeps the highest peak it has seen; one left from before could fire the
        // trigger on the next tick.
        runningPeak_ = 0;
        armed_ = true;
        handOver_.clearView();
    }
    return std::to_string(level);
}

void EditorRecorder::startRecording() {
    // Cleared before the start is tried, so a failed start is not repeated on the next tick.
    armed_ = false;
    recordRequest_ = false;
    if (recording_)
        return;
    std::error_code ec;
    fs::remove(recordPath(), ec);
    recorder_.setFileName(recordPath());
    recorder_.setFormat(
        {static_cast<int>(format_.samplesPerSec), format_.bitsPerSample, format_.channels});
    std::string error;
    if (!recorder_.start(&error)) {
        view_->showRecordingPanels(false);
        dialogs_.notify("Recording could not start: " + error);
        return;
    }
    recording_ = true;
    takeStartMs_ = clock_.monotonicMs();
    // The displays hear what is recorded; one that cannot listen stays still.
    auto* input = audio_.input(recorder_.device());
    if (!displayInput_ && input && input->attach(displayTap_, {}))
        displayInput_ = input;
}

std::int64_t EditorRecorder::positionMs() const {
    // Counts frames, not clock time, so it stands still while the device delivers nothing.
    // Multiplying first keeps the milliseconds: 66150 frames at 44100 Hz give 1500.
    return recorder_.framesWritten() * 1000 / recorder_.format().sampleRate;
}

bool EditorRecorder::selectRecordFormat() {
    // An armed or requested take counts too, since startRecording() reads format_ only when the
    // take begins.
    if (recording_ || armed_ || recordRequest_) {
        dialogs_.message("Recording is already in progress!");
        return false;
    }
    std::vector<common::WaveFormatRecord> pcm;
    std::vector<std::string> names;
    std::size_t current = 0;
    for (const auto& f : common::formatTable()) {
        if (!f.isPcm())
            continue;
        if (f == format_)
            current = pcm.size();
        // Both lists grow together, so an index picked from names also fits pcm.
        pcm.push_back(f);
        names.push_back(common::formatText(f));
    }
    const auto pick = dialogs_.chooseItem("Select Format", names, current);
    if (!pick || *pick >= pcm.size())
        return false;
    format_ = pcm[*pick];
    return true;
}

void EditorRecorder::clockTick() {
    if (recordRequest_) {
        startRecording();
        handOver_.clearView();
    }
    for (ClockStep* step : clockSteps_)
        step->clockStep();
}

void EditorRecorder::levelTick() {
    // The peak can only rise until record() arms again in Down mode.
    for (int c = 0; c < 2; ++c)
        runningPeak_ = std::max(runningPeak_, monitor_.takePeak(c));
    view_->showPeak(peakText(runningPeak_));
    if (armed_ && runningPeak_ >= triggerLevel_)
        startRecording();
    // One frame written is enough to pass this check for the rest of the take.
    if (recording_ && recorder_.framesWritten() == 0 &&
        clock_.monotonicMs() - takeStartMs_ >= kNoInputTimeoutMs) {
        failSilentTake();
        return;
    }
    const std::int64_t position = recording_ ? positionMs() : 0;
    if (mode_ == Mode::Up) {
        view_->showRecordTime(common::sampleToTimeText(position, 1000));
        return;
    }
    // Read afresh on each tick, so a changed text moves the end of a running take. With "00:30"
    // and 12340 ms recorded, 17660 ms are shown; from 30000 ms on the take is finished.
    const auto limit = countDownMs(countDown_);
    if (!limit)
        return;
    view_->showRecordTime(
        common::sampleToTimeText(std::max<std::int64_t>(0, *limit - position), 1000));
    if (recording_ && *limit - position <= 0)
        finish();
}

void EditorRecorder::finish() {
    // Kept before endTake() clears the flag. With no take running, a file left by an earlier one
    // is still handed over.
    const bool had = recording_;
    endTake();
    std::error_code ec;
    if (had || fs::exists(recordPath(), ec))
        handOver_.openRecording(recordPath());
}

void EditorRecorder::failSilentTake() {
    endTake();
    std::error_code ec;
    fs::remove(recordPath(), ec);
    view_->showRecordTime(common::sampleToTimeText(0, 1000));
    log_.logConversionError(kNoInputMessage);
    // Raised from the recorder's tick: shown without waiting for an answer.
    dialogs_.notify(kNoInputMessage);
}

void EditorRecorder::endTake() {
    if (monitorInput_) {
        monitorInput_->detach(monitor_);
        // Null lets the next record() attach again, to the device set by then.
        monitorInput_ = nullptr;
    }
    if (displayInput_) {
        displayInput_->detach(displayTap_);
        displayInput_ = nullptr;
    }
    view_->showRecordingPanels(false);
    recording_ = false;
    armed_ = false;
    recordRequest_ = false;
    recorder_.stop();
    recorder_.setFileName({});
}

void EditorRecorder::stop() {
    finish();
}

} // namespace halvex
