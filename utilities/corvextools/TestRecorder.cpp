/*
 * Records test takes from one input and feeds a view with the running time, the format text and
 * the level. The constructor reads the stored format and starts the timer; StartRecord() and
 * Stoprecord() move the input in and out of a take, and tick() reports on it. format_ is what the
 * next take is made in: SetFormat() replaces it and StartRecord() hands it to the input. The view
 * starts as an object that does nothing, so calls through view_ need no null test.
 */
#include "utilities/corvextools/TestRecorder.h"

#include "common/TimeText.h"
#include "main/recording/EncodingChain.h"

#include <system_error>

namespace kestrane::corvextools {

TestRecorder::TestRecorder(platform::audio::AudioSystem& audio, platform::Registry& registry,
                           recording::FormatChooser& chooser, const platform::Clock& clock,
                           platform::TimerService& timers, std::ostream& log)
    : audio_(audio), registry_(registry), chooser_(chooser), clock_(clock), log_(log),
      input_(audio) {
    // A stored format the chain cannot write is not taken: the converter keeps its default,
    // which the label then names (never its design text) and whose extension a take gets.
    std::string why;
    if (const auto stored =
            common::readStoredFormatAt(registry_, kTestFormatsKey, common::kWaveFormatValue, &why);
        stored && recording::encodingFormatFor(*stored, &why))
        format_ = *stored;
    else if (!why.empty())
        log_ << "Test recorder: the stored format is ignored: " << why << '\n';
    UpdateFormatString();
    timer_ = timers.createTimer("Corvex test recorder", kTickMs, [this] { tick(); });
    timer_->setEnabled(true);
}

TestRecorder::~TestRecorder() {
    // The timer goes first, because its callback uses input_.
    timer_.reset();
    input_.stop();
}

void TestRecorder::attachView(TestRecorderView& view) {
    view_ = &view;
    view_->showRecordFormat(formatText_);
    view_->showRecordTime(timeText_);
}

void TestRecorder::UpdateFormatString() {
    const std::string tag = common::formatTagName(format_);
    formatText_ = tag.empty() ? std::string(kUnknownFormatText)
                              : tag + " - " + common::formatDetails(format_);
    extension_ = common::formatExtension(format_);
    view_->showRecordFormat(formatText_);
}

bool TestRecorder::StartRecord(const std::filesystem::path& file) {
    std::error_code ec;
    // An existing read-only file could not be written over, so owner write permission is added. A
    // failure lands in ec and is not reported here; start() then has the last word.
    if (std::filesystem::exists(file, ec))
        std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    // The input may be listening or in an earlier take; it is stopped before its encoding and file
    // name change.
    input_.stop();
    std::string error;
    bool named = false;
    if (const auto encoding = recording::encodingFormatFor(format_, &error)) {
        input_.setEncoding(*encoding);
        input_.setFileName(file);
        named = input_.start(&error);
    }
    if (!named) {
        log_ << "Test recorder: " << file.string() << " cannot be recorded: " << error << '\n';
        // The input listens all the same, as the meters expect.
        input_.setFileName({});
        std::string inputError;
        if (!input_.start(&inputError))
            log_ << "Test recorder: the input does not start: " << inputError << '\n';
    }
    startMs_ = clock_.monotonicMs();
    recording_ = true;
    return named;
}

bool TestRecorder::Stoprecord() {
    std::string error;
    const bool finished = input_.stop(&error);
    if (!finished)
        log_ << "Test recorder: the take could not be finished: " << error << '\n';
    input_.setFileName({});
    startMs_ = 0;
    recording_ = false;
    return finished;
}

bool TestRecorder::SetFormat() {
    const auto chosen = chooser_.chooseFormat("Select Format...", format_);
    if (!chosen)
        return false;
    format_ = *chosen;
    std::string error;
    // format_ already holds the pick, so when storing fails the new format still applies to takes
    // in this run.
    const bool stored = common::writeStoredFormatAt(registry_, kTestFormatsKey,
                                                    common::kWaveFormatValue, format_, &error);
    if (!stored)
        log_ << "Test recorder: the format could not be stored: " << error << '\n';
    UpdateFormatString();
    return stored;
}

void TestRecorder::tick() {
    // Milliseconds divided by 100 give tenths: 12,340 ms gives 123. Outside a take the text is
    // left alone, so the last take's length stays on show.
    if (recording_) {
        timeText_ = common::TenthsToRunTime(
            static_cast<std::int32_t>((clock_.monotonicMs() - startMs_) / 100));
        view_->showRecordTime(timeText_);
    }
    view_->showRecordLevel(input_.recording() ? input_.takePeak() : 0);
}

} // namespace kestrane::corvextools
