/*
 * Records phone calls into one take file, loads it into a waveform editor and saves the selected
 * part as a cart in the library. A take runs from record to stop, which passes the finished file
 * to openWaveFile; that fills reader_, editor_ and the drawn columns together, and the save
 * methods copy the editor's selection out of reader_. View and mouse methods change editor_ first,
 * reread the columns when the visible range may have moved, then tell view_. The owner has to call
 * displayTick regularly, since the time display and the length limit depend on it.
 */
#include "main/recording/PhoneRecorder.h"

#include "main/recording/RecordingNames.h"
#include "main/recording/TakeAudio.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kestrane::recording {
namespace {

namespace fs = std::filesystem;

std::string savedMessage(const std::string& cart) {
    return "The file was saved with cart number:  " + cart + "\n\r";
}

} // namespace

// Hours appear only once there are some, and the leading field is not padded: 65432 ms gives
// "1:05.432" and 3723004 ms gives "1:02:03.004". Negative times count as zero.
std::string phoneRecordTime(std::int64_t ms) {
    ms = std::max<std::int64_t>(0, ms);
    const auto h = ms / 3600000;
    const auto m = ms / 60000 % 60;
    const auto s = ms / 1000 % 60;
    const auto z = ms % 1000;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%2.2lld:%2.2lld.%3.3lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s),
                      static_cast<long long>(z));
    else
        std::snprintf(text, sizeof text, "%lld:%2.2lld.%3.3lld", static_cast<long long>(m),
                      static_cast<long long>(s), static_cast<long long>(z));
    return text;
}

PhoneRecorder::PhoneRecorder(PhoneRecorderAudio& audio, PhoneTakePlayer& player,
                             PhoneRecorderLibrary& library, platform::Dialogs& dialogs,
                             links::EventLog& log, fs::path tempFolder)
    : audio_(audio), player_(player), library_(library), dialogs_(dialogs), log_(log),
      tempFolder_(std::move(tempFolder)) {
    // The error_code overload keeps a folder that cannot be created from throwing out of the
    // constructor; the result is not looked at here.
    std::error_code ec;
    fs::create_directories(tempFolder_, ec);
}

bool PhoneRecorder::recording() const {
    return audio_.recording();
}

void PhoneRecorder::record() {
    // A second "on" of the console, or a second press, does not restart the take.
    if (audio_.recording())
        return;
    // The editor lets go of the last take before it is overwritten.
    if (loaded_ == takeFile()) {
        stopPlay();
        unload();
    }
    std::string error;
    if (!audio_.startRecording(takeFile(), &error)) {
        dialogs_.notify("The phone recorder could not start: " + error);
        return;
    }
    view_->showRecording(true);
}

void PhoneRecorder::playSelection() {
    if (audio_.recording() || !editor_.isLoaded() || player_.playing())
        return;
    const common::Frames from = editor_.selStart();
    const common::Frames to = editor_.selEnd();
    const int rate = editor_.sampleRate();
    if (to <= from || rate <= 0)
        return;
    std::string error;
    // The player takes milliseconds, the editor counts frames: at 44100 Hz frame 66150 becomes
    // 1500 ms. Multiplying before dividing keeps the part below a second, which the integer
    // division would otherwise cut to 1000 ms.
    if (!player_.play(loaded_, from * 1000 / rate, to * 1000 / rate, &error)) {
        dialogs_.notify("The audio file could not be played: " + error);
        return;
    }
    view_->showPlaying(true);
}

void PhoneRecorder::stopPlay() {
    player_.stop();
    view_->showPlaying(false);
}

void PhoneRecorder::stop() {
    // Asked before the recording is stopped, because the check for a take without audio applies
    // only to a take that this call has ended.
    const bool recorded = audio_.recording();
    if (recorded)
        audio_.stopRecording();
    view_->showRecording(false);
    std::error_code ec;
    if (recorded) {
        if (const auto why = takeWithoutAudio(takeFile())) {
            // Nothing was recorded: nothing is loaded, so nothing can be saved over a cart.
            const std::string message =
                "The phone recording has failed: " + *why + "; the take was not kept";
            log_.UpdateEventLog("T", "PH-FAIL", "Phone take, no audio", "", message);
            // With the file gone, a later stop or the load at the first tick finds no empty take
            // to open.
            fs::remove(takeFile(), ec);
            dialogs_.notify(message);
            return;
        }
    }
    if (fs::exists(takeFile(), ec))
        openWaveFile(takeFile());
}

// Replaces the loaded file in two stages. A missing file or a bad header returns before anything
// is touched, so the file already open stays usable. Once reader_ has been closed there is no way
// back to it, so a failed open unloads the editor as well, and reader_, editor_ and loaded_ never
// describe different files.
bool PhoneRecorder::openWaveFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    common::PcmWaveInfo info;
    std::string why;
    if (!common::readWaveHeader(file, info, &why) || !info.drawable()) {
        dialogs_.message("Invalid wave file...");
        return false;
    }
    stopPlay();
    reader_.close();
    if (!reader_.open(file, &why)) {
        unload();
        dialogs_.message("Invalid wave file...");
        return false;
    }
    editor_.load(reader_.totalFrames(), info.sampleRate, info.frameBytes(), 0,
                 reader_.totalFrames());
    loaded_ = file;
    // The columns are computed from both the reader and the editor, so they come after load and
    // before the view is told to draw the file.
    common::readOverviewColumns(reader_, editor_, overview_);
    common::readMainViewColumns(reader_, editor_, main_);
    view_->showLoadedFile(file);
    return true;
}

void PhoneRecorder::unload() {
    reader_.close();
    editor_.clear();
    loaded_.clear();
    // Empties each column but keeps the number of columns; the empty path below then tells the
    // view that no file is loaded.
    for (auto* columns : {&main_, &overview_})
        for (auto& c : *columns)
            c.clear();
    view_->showLoadedFile({});
}

void PhoneRecorder::setColumns(int mainColumns, int overviewColumns) {
    // An unchanged size returns early, which spares reading the file again. A new size is kept in
    // the editor even with no file loaded, so the next openWaveFile already reads for it.
    if (mainColumns == editor_.columns() && overviewColumns == editor_.overviewColumns())
        return;
    editor_.setColumns(mainColumns, overviewColumns);
    if (!editor_.isLoaded())
        return;
    common::readOverviewColumns(reader_, editor_, overview_);
    common::readMainViewColumns(reader_, editor_, main_);
    view_->showLoadedFile(loaded_);
}

void PhoneRecorder::redrawMainView() {
    // The columns are read before the view is told, or it would draw the previous range. The
    // selection follows because its place on the screen moves with the range.
    common::readMainViewColumns(reader_, editor_, main_);
    view_->showMainView();
    view_->showSelection();
}

void PhoneRecorder::fullView() {
    if (!mouseAllowed())
        return;
    editor_.fullView();
    redrawMainView();
}

void PhoneRecorder::zoomToSelection() {
    if (!mouseAllowed())
        return;
    editor_.zoomToSelection();
    redrawMainView();
}

void PhoneRecorder::realView() {
    if (!mouseAllowed())
        return;
    editor_.realView();
    redrawMainView();
}

void PhoneRecorder::scrollTo(int position) {
    // Rereads the file only when the editor reports that the position really changed.
    if (mouseAllowed() && editor_.scrollTo(position))
        redrawMainView();
}

void PhoneRecorder::leftPress(int column) {
    if (mouseAllowed() && editor_.leftPress(column) == common::PressResult::MovedLeft)
        view_->showSelection();
}

void PhoneRecorder::rightPress(int column) {
    if (mouseAllowed() && editor_.rightPress(column))
        view_->showSelection();
}

// A drag within the visible range moves only the selection, so no columns are read. The editor
// sets wantScroll for the caller, and dragScrollTick is the step that moves the view and rereads
// it.
void PhoneRecorder::dragTo(int column, bool* wantScroll) {
    if (editor_.isDragging() && editor_.dragTo(column, wantScroll))
        view_->showSelection();
}

bool PhoneRecorder::dragScrollTick(int column) {
    if (!editor_.isDragging() || !editor_.dragScrollTick(column))
        return false;
    redrawMainView();
    return true;
}

void PhoneRecorder::release() {
    if (!editor_.isDragging())
        return;
    editor_.release();
    view_->showSelection();
}

void PhoneRecorder::overviewRelease(int bandStart, int column) {
    if (!mouseAllowed())
        return;
    editor_.overviewRelease(bandStart, column);
    redrawMainView();
}

// Moves a selection edge and plays the short range the editor returns for it. Playback is stopped
// first, so quick repeated nudges each start their own preview, whereas playSelection does nothing
// while something plays. With first 44100 and count 22050 at 44100 Hz, the preview runs from 1000
// to 1500 ms.
void PhoneRecorder::nudge(int which) {
    if (!editor_.isLoaded() || audio_.recording())
        return;
    stopPlay();
    const auto preview = editor_.nudge(which);
    if (!preview)
        return;
    view_->showSelection();
    const int rate = editor_.sampleRate();
    if (preview->count <= 0 || rate <= 0)
        return;
    std::string error;
    if (player_.play(loaded_, preview->first * 1000 / rate,
                     (preview->first + preview->count) * 1000 / rate, &error))
        view_->showPlaying(true);
}

void PhoneRecorder::displayTick() {
    if (loadOnStart_) {
        // Cleared whether or not the load succeeds, so an unreadable take is reported once and not
        // at every tick.
        loadOnStart_ = false;
        std::error_code ec;
        if (fs::exists(takeFile(), ec))
            openWaveFile(takeFile());
    }
    const std::int64_t ms = audio_.recording() ? audio_.positionMs() : 0;
    view_->showRecordTime(phoneRecordTime(ms));
    // The recorder's limit: a call longer than 10 minutes ends there, and is kept.
    if (audio_.recording() && ms >= kLongestTakeMs)
        stop();
}

// Writes the selected frames to `target` and retires the cart's earlier file `old`. It returns
// false without a message when no file is loaded, the selection is empty or the write fails.
bool PhoneRecorder::writeSelection(const fs::path& target, const std::optional<fs::path>& old) {
    if (loaded_.empty() || !editor_.isLoaded() || !reader_.isOpen())
        return false;
    const common::FrameRange part = editor_.selection();
    if (part.count <= 0)
        return false;
    // The new file is written beside its target and put in place whole: a failed write never
    // costs the cart its old audio.
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".new");
    std::string error;
    // For a target named "1234+Text+.wav" the temporary is ".1234+Text+.wav.new" in the same
    // folder, so putting it in place needs no copy across file systems.
    if (!common::writePcmRange(reader_, part.first, part.count, temporary, target, &error))
        return false;
    std::error_code ec;
    // Only after the new file is in place does the old one go. When both have the same name the
    // write has already replaced it, and removing it here would delete the new audio.
    if (old && *old != target)
        fs::remove(*old, ec);
    library_.updateFromFile(target);
    return true;
}

bool PhoneRecorder::SaveTempRecordCart(bool withMessage) {
    const fs::path target =
        library_.libraryFolder() / (std::string(kTempCart) + "+Edited Record+.wav");
    if (!writeSelection(target, library_.cartFile(kTempCart)))
        return false;
    if (withMessage)
        dialogs_.message(savedMessage(kTempCart));
    return true;
}

void PhoneRecorder::stopAndSavePhoneRecording(const std::string& cart) {
    // stop also loads the take before it returns, which is why loaded_ can be compared right after
    // it. A cart number other than kTempCart ends the recording without saving.
    stop();
    // Only the take just recorded is saved: a file the operator opened in the editor, or
    // nothing at all when the take held no audio, never becomes the console's cart.
    if (cart == kTempCart && loaded_ == takeFile())
        SaveTempRecordCart(false);
}

bool PhoneRecorder::saveAs(const std::string& cartBox, const std::string& textBox) {
    const std::string cart = cartBox;
    if (platform::trim(cart).empty()) {
        dialogs_.message("ERROR: please enter a cart number below");
        return false;
    }
    std::string text = textBox;
    // A blank title still needs a filled field in the name: cart 1234 without text is saved as
    // "1234+Text+.wav".
    if (platform::trim(text).empty())
        text = "Text";
    // Both become fields of the file name: nothing in them may shift the fields or leave the
    // library folder.
    if (unsafeNameField(cart) || unsafeNameField(text) || cart.find('/') != std::string::npos ||
        text.find('/') != std::string::npos) {
        dialogs_.message(illegalCharactersMessage("The file was not saved."));
        return false;
    }
    const auto old = library_.cartFile(platform::trim(cart));
    // The question comes before any writing, so a refusal leaves the library as it was.
    if (old && !dialogs_.ask("WARNING: this cart already exists. Continue with Save ???"))
        return false;
    const fs::path target = library_.libraryFolder() / (cart + "+" + text + "+.wav");
    if (!writeSelection(target, old))
        return false;
    dialogs_.message(savedMessage(cart));
    return true;
}

} // namespace kestrane::recording
