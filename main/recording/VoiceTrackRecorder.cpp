/*
 * Runs one voice-track take from button press to filed cart, as a small state machine around
 * `recording_`. `start` fixes the row, the planned overlaps and the minimum length, then only asks
 * for a recorder start; `startRecorderOnRequest` does the starting later. `clockTick` counts the
 * minimum down, and `stop` turns the elapsed time into final overlaps, renames the temporary file
 * into the library folder and then places and files the track. Lengths are tenths of a second,
 * while ticks and cue positions are milliseconds.
 */
#include "main/recording/VoiceTrackRecorder.h"

#include "common/CartFileName.h"
#include "common/StationPath.h"
#include "common/TimeText.h"
#include "main/recording/RecordingNames.h"
#include "main/recording/TakeAudio.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::recording {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStartDate = "36891"; // 12/31/2000
constexpr const char* kKillDate = "73050";  // 12/31/2099
// The largest draw has six figures, so "VT999998" is exactly the eight characters a cart number is
// cut to, and the cut never shortens a draw.
constexpr int kLastCartDraw = 999998;

std::string mmssT(int tenths) {
    // "hh:mm:ss.t" less its hours.
    return common::TenthsToRunTime(std::max(0, tenths)).substr(3, 7);
}

} // namespace

std::string TenthstoIntroTime(int tenths) {
    // The clamp keeps the result four characters long: 123 gives "12.3", -5 gives "00.0" and 1200
    // gives "99.9".
    const int v = std::clamp(tenths, 0, 999);
    std::string text;
    text += static_cast<char>('0' + v / 100);
    text += static_cast<char>('0' + (v % 100) / 10);
    text += '.';
    text += static_cast<char>('0' + v % 10);
    return text;
}

int IntroTimetoTenths(std::string_view text) {
    if (text.size() < 4)
        return 0;
    auto figure = [](char c) { return c >= '0' && c <= '9'; };
    // The third character is not checked and anything after the fourth is ignored, so "12.3" and
    // "12:34" both give 123.
    if (!figure(text[0]) || !figure(text[1]) || !figure(text[3]))
        return 0;
    return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[3] - '0');
}

VoiceTrackRecorder::VoiceTrackRecorder(VoiceTrackAudio& audio, VoiceTrackSchedule& schedule,
                                       VoiceTrackLibrary& library, RecordStartRequest& startRequest,
                                       platform::Dialogs& dialogs, links::EventLog& log,
                                       std::mt19937& random, VoiceTrackPlaces places)
    : audio_(audio), schedule_(schedule), library_(library), startRequest_(startRequest),
      dialogs_(dialogs), log_(log), random_(random), places_(std::move(places)) {}

void VoiceTrackRecorder::pressVoice(bool rightButton, std::int64_t nowMs) {
    if (rightButton) {
        if (!settings.classicIntroExtro) {
            dialogs_.message(
                "MESSAGE\n\r\n\rThe Classic Intro/extro setup option must be "
                "selected\n\rfor <Talk Over Start> voice tracks to be enabled!\n\r\n\r");
            return;
        }
        schedule_.markScheduleChanged();
        if (recording_) {
            VTRecorder("StopClassic", nowMs);
            talkOver_ = false;
        } else {
            // Set before the call because `start` clears it again when the hour is full.
            talkOver_ = true;
            VTRecorder("StartClassic", nowMs);
        }
        return;
    }
    schedule_.markScheduleChanged();
    if (!recording_)
        VTRecorder("Start", nowMs);
    else
        VTRecorder(talkOver_ ? "StopClassic" : "Stop", nowMs);
    // A left press leaves no talk-over pending: a start here is a plain one, and a stop has
    // already used the flag to choose its command.
    talkOver_ = false;
}

void VoiceTrackRecorder::VTRecorder(const std::string& command, std::int64_t nowMs) {
    if (command == "Start" || command == "StartClassic")
        start(command == "StartClassic", nowMs);
    else if (command == "Stop" || command == "StopClassic")
        stop(command == "StopClassic", nowMs);
    else if (command == "Abort")
        abort();
}

int VoiceTrackRecorder::elapsedTenths(std::int64_t nowMs) const {
    return static_cast<int>(std::max<std::int64_t>(0, (nowMs - startTick_) / 100));
}

void VoiceTrackRecorder::start(bool classic, std::int64_t nowMs) {
    if (recording_)
        return;
    // A full hour has no room for the track: nothing is recorded that could not be placed.
    if (schedule_.hourFull()) {
        dialogs_.message("MESSAGE\n\r\n\rThis hour is full: a voice track needs a free position "
                         "in the hour.\n\rDelete an event first.");
        talkOver_ = false;
        return;
    }
    recording_ = true;
    view_->showRecordingPanel(true);
    // Time counts from this press, not from the moment the recorder answers the request.
    startTick_ = nowMs;
    // The row is kept for the whole take, so clicking another row while recording does not change
    // where `stop` places the track.
    row_ = schedule_.lastSelectedRow();
    if (row_ < 0 || row_ > 99)
        row_ = 0;

    const VoiceTrackRow selected = schedule_.row(row_);
    const VoiceTrackRow above = schedule_.row(std::max(0, row_ - 1));
    // On row 0 `above` is the selected row itself, so its extro must not be used.
    const std::string extroAbove = row_ >= 1 ? above.extro : "00.0";
    const int e = IntroTimetoTenths(extroAbove);
    const std::string cueCart = platform::trim(classic ? selected.cart : above.cart);
    // The cue output plays the end of the event above, or the selected event from its start.
    try {
        // An extro of "03.5" is 35 tenths, so the cue begins 3500 ms before the end of the event
        // above. An exception from the cue is swallowed and the recorder is still prepared.
        if (const auto file = library_.cartFile(cueCart)) {
            audio_.stopCue();
            if (classic)
                audio_.playCue(*file, std::nullopt, std::nullopt);
            else
                audio_.playCue(*file, std::int64_t{e} * 100, audio_.playShortMs());
        }
    } catch (const std::exception&) {
    }
    // The file must be named before the request, because `startRecorderOnRequest` starts what was
    // prepared here.
    audio_.prepareRecorder(tempFile());
    startRequest_.requestRecordStart();

    if (classic) {
        intro_ = selected.intro;
        extro_ = "00.0";
        minimumLength_ = IntroTimetoTenths(selected.intro) + kShortMargin;
    } else {
        // With an extro of 50 above and an intro of 80 below, the track gets intro "04.0" and
        // extro "07.0". The minimum is 50 + 20 + 70 = 140 tenths, or 40 + 20 + 70 = 130 with the
        // classic option.
        const int i = IntroTimetoTenths(selected.intro);
        const int iShort = std::max(0, i - kShortMargin);
        if (settings.classicIntroExtro) {
            const int eShort = std::max(0, e - kShortMargin);
            intro_ = TenthstoIntroTime(eShort);
            minimumLength_ = eShort + kLongMargin + iShort;
        } else {
            intro_ = TenthstoIntroTime(e - kShortMargin);
            minimumLength_ = e + kLongMargin + iShort;
        }
        extro_ = TenthstoIntroTime(iShort);
    }
    remaining_ = minimumLength_;
}

// A failure or exception is only reported. `recording_` stays set, so the take still has to be
// ended by a stop or abort, and `stop` looks for audio before filing anything.
void VoiceTrackRecorder::startRecorderOnRequest() {
    std::string error;
    bool started = false;
    try {
        started = audio_.startRecorder(&error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!started)
        dialogs_.notify("Error starting VT recording" + (error.empty() ? "" : ": " + error));
}

void VoiceTrackRecorder::clockTick(std::int64_t nowMs) {
    if (!recording_) {
        showTimes("00:00.0", "00:00.0");
        return;
    }
    const int elapsed = elapsedTenths(nowMs);
    remaining_ = std::max(0, minimumLength_ - elapsed);
    showTimes(mmssT(elapsed), mmssT(remaining_ < 1 ? 0 : remaining_));
}

void VoiceTrackRecorder::showTimes(std::string elapsed, std::string remaining) {
    // Skips the view when neither text changed. `attachView` empties the stored pair, so a new
    // view gets the times at the next tick.
    if (shownTimes_ && shownTimes_->first == elapsed && shownTimes_->second == remaining)
        return;
    shownTimes_.emplace(std::move(elapsed), std::move(remaining));
    view_->showTimes(shownTimes_->first, shownTimes_->second);
}

void VoiceTrackRecorder::endRecording() {
    recording_ = false;
    // Each call has its own catch, so a recorder that throws while stopping still lets the cue
    // stop and the panel close.
    try {
        audio_.stopRecorder();
    } catch (const std::exception&) {
    }
    try {
        audio_.stopCue();
    } catch (const std::exception&) {
    }
    view_->showRecordingPanel(false);
}

void VoiceTrackRecorder::abort() {
    if (!recording_)
        return;
    endRecording();
    dialogs_.message("Voice Track recording aborted");
}

void VoiceTrackRecorder::stop(bool classic, std::int64_t nowMs) {
    if (!recording_)
        return;
    const int t = elapsedTenths(nowMs);
    // A talk-over take of 95 tenths gets extro 95 - 15 = 80, "08.0"; one of 15 or less gets
    // "00.0".
    if (classic) {
        intro_ = "00.5";
        extro_ = TenthstoIntroTime(std::max(0, t - 15));
    } else if (std::max(0, minimumLength_ - t) > 0) {
        // Stopped before the minimum: the overlaps shrink to what was recorded.
        const int e = row_ >= 1 ? IntroTimetoTenths(schedule_.row(row_ - 1).extro) : 0;
        // Without the classic option, 50 above and 80 below (minimum 140), a stop at 100 gives
        // intro "04.0" and extro 100 - 70 = 30, "03.0". A stop at 60 is not past 70, so both
        // become 60 / 2 - 10 = 20, "02.0". From 140 on, the values set by `start` stand.
        if (!settings.classicIntroExtro && t > e + kLongMargin) {
            intro_ = TenthstoIntroTime(e - kShortMargin);
            extro_ = TenthstoIntroTime(std::max(0, t - (e + kLongMargin)));
        } else {
            intro_ = extro_ = TenthstoIntroTime(std::max(0, t / 2 - kShortMargin));
        }
    }
    // The recorder must be stopped before its file is examined and renamed.
    endRecording();
    if (const auto why = takeWithoutAudio(tempFile())) {
        // Nothing was recorded: no cart is made and nothing goes into the hour.
        const std::string message = "The voice track recording has failed: " + *why +
                                    "; nothing was saved or placed in the schedule";
        log_.UpdateEventLog("T", "VT-FAIL", "Voice track, no audio", "", message);
        std::error_code ec;
        fs::remove(tempFile(), ec);
        dialogs_.message(message);
        return;
    }
    // Checked again because the hour may have filled since `start`.
    if (schedule_.hourFull()) {
        dialogs_.message("MESSAGE\n\r\n\rThis hour is full: the voice track was not placed.\n\r"
                         "The recording stays in " +
                         tempFile().string());
        return;
    }

    // A number no cart carries yet.
    std::uniform_int_distribution<int> draw(0, kLastCartDraw);
    std::string cart;
    do {
        cart = platform::cutChars("VT" + std::to_string(draw(random_)), 8);
    } while (library_.cartExists(cart));

    const VoiceTrackRow selected = schedule_.row(row_);
    const std::string title = row_ == 0 ? "VT for ..." + platform::trim(selected.cart)
                                        : "VT for " + platform::trim(schedule_.row(row_ - 1).cart) +
                                              " & " + platform::trim(selected.cart);
    library::DirectoryInfo entry;
    entry.Path = "xxx.wav";
    entry.Cart = cart;
    // The grid's cart texts become a field of the file name: nothing in them may shift it.
    entry.Title = platform::cutChars(common::CleanTagTextForFileName(title), 26);
    entry.Text = "text";
    entry.Runtime = mmssT(t);
    entry.Intro = platform::cutChars(intro_, 4);
    entry.Extro = platform::cutChars(extro_, 4);
    entry.Type = "V";
    entry.StartDate = kStartDate;
    entry.KillDate = kKillDate;
    entry.Flag = "";
    const std::string fileName = common::DirinfoToFilename(entry);
    const fs::path full = library_.libraryFolder() / fileName;
    entry.Path = full.string();
    const std::size_t chars = common::stationPathChars(full, places_.dataRoot);
    if (chars > common::kMaxStationPathChars)
        dialogs_.message("Path too long: " + std::to_string(chars));

    std::string why;
    // An empty or rejected name skips the rename, so its message carries no reason. The rename
    // comes before the update command, the schedule and the library, so none of them refers to a
    // file that was not moved.
    if (fileName.empty() || !platform::isSafeFileName(fileName) ||
        !platform::renameNoReplace(tempFile(), full, &why)) {
        // The take stays in "TempTR.wav"; nothing is placed or announced without its audio.
        dialogs_.message("Error saving Voice Track file" + (why.empty() ? "" : ": " + why));
        return;
    }
    if (settings.schedulingPc)
        MakeUpdateCommandForNewVT(fileName);

    VoiceTrackEvent track;
    track.cart = cart;
    track.title = entry.Title.str();
    track.runTime = entry.Runtime.str();
    track.intro = entry.Intro.str();
    track.extro = entry.Extro.str();
    schedule_.placeVoiceTrack(row_, track);
    library_.addVoiceTrack(entry);
}

void VoiceTrackRecorder::MakeUpdateCommandForNewVT(const std::string& fileName) {
    const fs::path folder = places_.dataRoot / "UpdateCommands";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A command the air PC cannot read is no worse than none: failures are ignored.
    platform::atomicWrite(folder / ("NEW-" + fileName), "save file\r\n");
}

} // namespace kestrane::recording
