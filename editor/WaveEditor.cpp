/*
 * Runs the editing session for one wave file: opening, drawing, marking, playing and saving it.
 * Opening checks the header, loads view_state_ and starts an overview pass that reads the file in
 * timer steps and draws the main view at its end; content that cannot be drawn directly is first
 * decoded to a temporary wave, which is then opened in its place. Marks and selection live in
 * view_state_, and drawing, playback and saves all take their range from there. Playback runs from
 * deck_ through source_ to out_, and a timer tick follows its position and notices its end.
 * Decoding, encoding and level tools run as jobs, whose results jobsTick collects and applies.
 */
#include "editor/WaveEditor.h"

#include "editor/EditorFrame.h"
#include "editor/MassConversion.h"

#include "common/LevelTable.h"
#include "common/WaveColumns.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace halvex {

namespace fs = std::filesystem;
using common::Frames;

namespace {

std::string upperExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext;
}

std::string format(const char* pattern, double value) {
    char text[64];
    // The pattern must consume exactly one double. A longer result is cut to 63 characters, never
    // written past the buffer.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

constexpr const char* kInvalidWave = "Invalid wave file...";

} // namespace

// The deck as an output's source: the bus renders in blocks the deck takes in pieces.
class WaveEditor::DeckSource final : public platform::audio::AudioSource {
public:
    explicit DeckSource(platform::audio::Deck& deck) : deck_(deck) {}
    void renderAdd(float* out, int frames) noexcept override {
        while (frames > 0) {
            const int n = std::min(frames, platform::audio::Deck::kMaxBlock);
            // rendered_ runs on across calls, so each piece is passed the number of frames
            // rendered before it, also when one request is split into several pieces.
            deck_.renderAdd(out, n, rendered_);
            rendered_ += n;
            // The buffer is interleaved stereo, two floats for each frame, so 100 frames move the
            // pointer by 200.
            out += 2 * n;
            frames -= n;
        }
    }

private:
    platform::audio::Deck& deck_;
    std::int64_t rendered_ = 0;
};

WaveEditor::WaveEditor(platform::audio::AudioSystem& audio, platform::Clock& clock,
                       platform::TimerService& timers, platform::Dialogs& dialogs,
                       ConversionLog& log, platform::Registry& registry, fs::path tempFolder,
                       fs::path libraryFolder, fs::path dataRoot)
    : audio_(audio), clock_(clock), dialogs_(dialogs), temp_(std::move(tempFolder)),
      library_(std::move(libraryFolder)), dataRoot_(std::move(dataRoot)), timers_(timers),
      log_(log), cartSave_(dialogs, log, registry) {
    // Each object refers to the one before it: the source to the deck, the output to the source.
    // The members are declared in the same order, so they are destroyed in reverse and none
    // outlives what it refers to.
    deck_ = std::make_unique<platform::audio::Deck>(1, audio_.decodeMode(), events_);
    source_ = std::make_unique<DeckSource>(*deck_);
    out_ = std::make_unique<platform::audio::WaveOut>(audio_, *source_);
    platform::audio::BufferSettings settings;
    settings.bufferBytes = 4096;
    settings.bufferCount = 25; // the largest count the outputs take
    out_->setBufferSettings(settings);
    auditionTimer_ = timers.createTimer("Timer1", 50, [this] { auditionTick(); });
    markerTimer_ = timers.createTimer("Timer3", 100, [this] { markerTick(); });
    jobTimer_ = timers.createTimer("FileJobs", 100, [this] { jobsTick(); });
    dragScrollTimer_ = timers.createTimer("dragScrollTimer", 50, [this] { dragScrollTick(); });
    // The read-outs are refreshed for the whole session. The other three timers are enabled where
    // their work begins.
    markerTimer_->setEnabled(true);
    view_state_.setColumns(400, 400);
}

WaveEditor::~WaveEditor() {
    // The output is closed while the deck and the source it renders from still exist.
    out_->close();
}

void WaveEditor::setColumns(int mainColumns, int overviewColumns) {
    view_state_.setColumns(mainColumns, overviewColumns);
    // The overview step depends on the width, so a loaded file has to be read again for the new
    // columns.
    if (view_state_.isLoaded())
        rebuildViews();
}

bool WaveEditor::openWaveFile(const fs::path& file) {
    return openFile(file, false);
}

bool WaveEditor::openWaveFileTrimmed(const fs::path& file) {
    return openFile(file, true);
}

void WaveEditor::openRecording(const fs::path& file) {
    current_ = file;
    // openFile never touches sourceName_, so the name handed to later saves has to be set here.
    sourceName_ = "TempRecord";
    openWaveFile(file);
}

// Returns true only when the file itself is now open. False means either a failure, which has been
// reported, or a decode that has just started; in that case jobsTick opens the decoded copy later.
bool WaveEditor::openFile(const fs::path& file, bool trimmed) {
    // stop() acts only while view_state_ reports playing, so it has to come before the view is
    // cleared.
    stop();
    reader_.close();
    view_state_.clear();
    common::PcmWaveInfo header;
    std::string error;
    const bool isWave = common::readWaveHeader(file, header, &error);
    // The decoder's own output is excluded: if it were not drawable either, it would be decoded
    // onto itself again and again. It falls through to the error message instead.
    if (trimmed && isWave && !header.drawable() && file != temp_ / "MMTemp.wav") {
        // MPEG inside WAVE, 24-bit or float PCM: drawn from the decoder's 16-bit copy, never
        // read as 8/16-bit samples.
        current_ = temp_ / "MMTemp.wav";
        view_->showBusy(true, "MPEG Decode: 0%");
        decode_.startDecode(file, current_);
        jobTimer_->setEnabled(true);
        return false;
    }
    // The reader is opened only once the header has passed. An error text from either step is
    // shown; without one, the message names the file.
    if (!isWave || !header.drawable() || !reader_.open(file, &error)) {
        dialogs_.message(std::string(kInvalidWave) + "\n\r" +
                         (error.empty() ? file.string() : error));
        return false;
    }
    const auto& info = reader_.info();
    const bool isStereo = info.channels == 2;
    status_.file = "PCM - " + file.string();
    status_.mode =
        std::string(isStereo ? "Stereo " : "Mono ") + std::to_string(info.bitsPerSample) + " bits";
    // For example, 441000 frames at 44100 Hz give "10.00 Sec". The rate below is an integer
    // division, so 44100 shows as "44 KHz".
    status_.time = format("%.2f Sec", static_cast<double>(reader_.totalFrames()) / info.sampleRate);
    status_.rate = std::to_string(info.sampleRate / 1000) + " KHz";
    status_.size = format("%.1f Kb", static_cast<double>(info.fileBytes) / 1024.0);
    status_.sample = common::sampleToTimeText(0, info.sampleRate);
    const Frames total = reader_.totalFrames();
    view_state_.load(total, info.sampleRate, info.frameBytes(), 0, total);
    current_ = file;
    // Where the sound begins and ends is not known yet. rebuildStep finds it while reading for the
    // overview and narrows the selection when the pass is complete.
    trimPending_ = trimmed;
    view_->showStereo(isStereo);
    view_->showStatus(status_);
    // The read-outs and the runtime stand for the new file at once, not only once its views
    // are drawn: a save right after the opening is named with this file's length.
    markerTick();
    rebuildViews();
    return true;
}

void WaveEditor::displaySelectedFile(const fs::path& file) {
    // decoding() also covers a finished decode whose result jobsTick has not taken yet. A second
    // decode would write to the same temporary file.
    if (decoding()) {
        dialogs_.message("A file is still being decoded; please wait.");
        return;
    }
    sourceName_ = file.filename().string();
    const std::string ext = upperExtension(file);
    if (ext == ".WAV") {
        // The result is not tested, because false can also mean that a decode is now under way.
        openWaveFileTrimmed(file);
    } else if (ext == ".MP2" || ext == ".MP3") {
        stop();
        reader_.close();
        view_state_.clear();
        // From here on the session works on the decoded copy, while sourceName_ keeps the name of
        // the chosen MPEG file.
        current_ = temp_ / "MMTemp.wav";
        view_->showBusy(true, "MPEG Decode: 0%");
        decode_.startDecode(file, current_);
        jobTimer_->setEnabled(true);
    } else {
        return;
    }
    view_->showSourceFile("Source file: " + sourceName_);
}

// current_ is kept on purpose: the level tools clear the scopes before they run, and jobsTick
// reopens the file through it afterwards.
void WaveEditor::clearScopes() {
    stop();
    reader_.close();
    view_state_.clear();
    for (auto& c : main_)
        c.clear();
    for (auto& c : overview_)
        c.clear();
    view_->showGauge(0, 0, -1);
    view_->showMainView();
    view_->showOverview();
    view_->showSelection();
}

void WaveEditor::rebuildViews() {
    if (rebuilding_) {
        // A resize during a rebuild is taken once the running one is done.
        rebuildAgain_ = true;
        return;
    }
    if (!view_state_.isLoaded())
        return;
    rebuilding_ = true;
    rebuildAgain_ = false;
    rebuildAt_ = 0;
    soundFirst_ = -1;
    soundEnd_ = 0;
    const auto& info = reader_.info();
    // The reducer is built for the overview step of this moment. A width change during the pass
    // therefore needs a whole new pass, which rebuildAgain_ requests.
    reducer_ = std::make_unique<common::OverviewReducer>(info.bitsPerSample, info.channels,
                                                         view_state_.overviewStep());
    // The buffer holds at least one overview block, the most that rebuildStep reads at a time.
    displayBuffer_.assign(
        std::max<std::size_t>(kOverviewBlockBytes,
                              static_cast<std::size_t>(view_state_.columns()) * 4),
        0);
    view_->showGauge(0, 0, -1);
    // The first step runs at once, so a file that fits into it is fully drawn when this method
    // returns.
    rebuildStep();
}

// Reads up to 16 blocks, then either queues itself again or finishes the pass. The position, the
// reducer and the sound bounds are members because they carry over from one step to the next.
void WaveEditor::rebuildStep() {
    if (!rebuilding_)
        return;
    // The file can be closed between two steps, for instance by clearScopes(). The pass is then
    // dropped without drawing.
    if (!reader_.isOpen()) {
        rebuilding_ = false;
        return;
    }
    const auto& info = reader_.info();
    const int frameBytes = info.frameBytes();
    // The block size is divisible by 1, 2 and 4, so a block holds whole frames. With 16-bit stereo
    // that is 65532 / 4 = 16383 frames, and 262128 frames in a full step.
    const Frames blockFrames = kOverviewBlockBytes / frameBytes;
    const Frames total = reader_.totalFrames();
    // 8-bit wave samples are unsigned and rest at 128; 16-bit samples are signed and rest at 0.
    const std::int32_t silence = info.bitsPerSample == 8 ? 128 : 0;
    // A step reads about a megabyte, then lets the other timers run.
    for (int block = 0; block < 16 && rebuildAt_ < total; ++block) {
        const Frames got = reader_.read(rebuildAt_, blockFrames, displayBuffer_.data());
        if (got <= 0) {
            // Ending the pass this way still runs the finishing part below, so what was read is
            // shown and the missing columns are filled with silence.
            rebuildAt_ = total; // a read error ends the file here
            break;
        }
        reducer_->feed(displayBuffer_.data(), static_cast<std::size_t>(got * frameBytes));
        if (trimPending_) {
            // The first frame with sound once, and the last one of each block from its end:
            // a file with sound costs a few bytes of checking per block.
            const std::uint8_t quiet = info.bitsPerSample == 8 ? 128 : 0;
            const std::uint8_t* bytes = displayBuffer_.data();
            const std::size_t size = static_cast<std::size_t>(got * frameBytes);
            if (soundFirst_ < 0) {
                for (std::size_t b = 0; b < size; ++b)
                    if (bytes[b] != quiet) {
                        // Comparing bytes is enough, since a 16-bit sample is 0 only when both its
                        // bytes are. With 4-byte frames, a first loud byte at index 10 of a block
                        // starting at frame 16383 gives 16383 + 10 / 4 = 16385.
                        soundFirst_ = rebuildAt_ + static_cast<Frames>(b) / frameBytes;
                        break;
                    }
            }
            if (soundFirst_ >= 0) {
                for (std::size_t b = size; b > 0; --b)
                    if (bytes[b - 1] != quiet) {
                        // The end is exclusive: a last loud byte at index 10 lies in frame 2 of
                        // the block, so the end is 3 frames past the block's start. A block
                        // without sound leaves the end found earlier.
                        soundEnd_ = rebuildAt_ + static_cast<Frames>(b - 1) / frameBytes + 1;
                        break;
                    }
            }
        }
        // Advances by what was really read, which can be less than a full block.
        rebuildAt_ += got;
    }
    if (rebuildAt_ < total) {
        view_->showGauge(static_cast<int>(100 * rebuildAt_ / std::max<Frames>(1, total)), 0, -1);
        // A delay of 0 returns to the event loop first, so timers and input are served between
        // steps.
        timers_.singleShot(0, [this] { rebuildStep(); });
        return;
    }
    for (int c = 0; c < 2; ++c) {
        // A mono file fills both overview channels from its single one.
        const int from = info.channels == 2 ? c : 0;
        overview_[c] = reducer_->column(from);
        // Brings the result to exactly the number of columns of the view, padding a short one with
        // silence.
        overview_[c].resize(static_cast<std::size_t>(view_state_.overviewColumns()), silence);
    }
    reducer_.reset();
    if (trimPending_) {
        // An all-silent file: start past the end and end at 0, which plays and saves nothing.
        view_state_.select(soundFirst_ < 0 ? total : soundFirst_, soundFirst_ < 0 ? 0 : soundEnd_);
        trimPending_ = false;
        lastLength_ = -1; // the runtime box follows the trimmed selection
    }
    // Must be cleared before the rebuildViews() call below, which would otherwise only set
    // rebuildAgain_ again and return.
    rebuilding_ = false;
    view_->showGauge(0, 0, -1);
    view_->showOverview();
    drawMainView();
    view_->showSelection();
    markerTick();
    if (rebuildAgain_)
        rebuildViews();
}

void WaveEditor::drawMainView() {
    // The columns are read through reader_ at once, not in timer steps, on every zoom, scroll or
    // page change.
    common::readMainViewColumns(reader_, view_state_, main_);
    view_->showMainView();
}

void WaveEditor::fullView() {
    view_state_.fullView();
    drawMainView();
    view_->showSelection();
}
void WaveEditor::realView() {
    view_state_.realView();
    drawMainView();
    view_->showSelection();
}
void WaveEditor::zoomToSelection() {
    view_state_.zoomToSelection();
    drawMainView();
    view_->showSelection();
}
void WaveEditor::setZoom(Frames zoom) {
    view_state_.setZoom(zoom);
    drawMainView();
    view_->showSelection();
}
void WaveEditor::scrollTo(int position) {
    if (view_state_.scrollTo(position)) {
        drawMainView();
        view_->showSelection();
    }
}

void WaveEditor::leftPress(int column) {
    const auto result = view_state_.leftPress(column);
    if (result == common::PressResult::MovedLeft) {
        status_.sample = common::sampleToTimeText(view_state_.leftMark(), view_state_.sampleRate());
        view_->showStatus(status_);
        view_->showSelection();
    }
}
void WaveEditor::rightPress(int column) {
    if (view_state_.rightPress(column)) {
        status_.sample =
            common::sampleToTimeText(view_state_.rightMark(), view_state_.sampleRate());
        view_->showStatus(status_);
        view_->showSelection();
    }
}
void WaveEditor::dragTo(int column) {
    // Stored before the early return, because dragScrollTick() works with the latest column while
    // the timer has taken over the marker.
    dragColumn_ = column;
    if (dragScrollTimer_->enabled())
        return; // the scroll step moves the marker while the pointer is outside
    bool wantScroll = false;
    const bool moved = view_state_.dragTo(column, &wantScroll);
    // From here the timer moves the marker every 50 ms, until the view core declines a step or the
    // button is released.
    if (wantScroll)
        dragScrollTimer_->setEnabled(true);
    if (moved) {
        const Frames mark = view_state_.dragMode() == common::DragMode::Left
                                ? view_state_.leftMark()
                                : view_state_.rightMark();
        status_.sample = common::sampleToTimeText(mark, view_state_.sampleRate());
        view_->showStatus(status_);
        view_->showSelection();
    }
}
void WaveEditor::dragScrollTick() {
    if (!view_state_.dragScrollTick(dragColumn_)) {
        // With the timer off, the next dragTo() moves the marker directly again.
        dragScrollTimer_->setEnabled(false);
        return;
    }
    drawMainView();
    const common::Frames mark = view_state_.dragMode() == common::DragMode::Left
                                    ? view_state_.leftMark()
                                    : view_state_.rightMark();
    status_.sample = common::sampleToTimeText(mark, view_state_.sampleRate());
    view_->showStatus(status_);
    view_->showSelection();
}

void WaveEditor::release() {
    dragScrollTimer_->setEnabled(false);
    view_state_.release();
    view_->showSelection();
}
void WaveEditor::overviewRelease(int bandStart, int column) {
    view_state_.overviewRelease(bandStart, column);
    drawMainView();
    view_->showSelection();
}

void WaveEditor::nudge(int which) {
    if (!view_state_.isLoaded())
        return;
    // A running playback ends first, so that the preview can take its place.
    stop();
    const auto preview = view_state_.nudge(which);
    if (!preview)
        return;
    view_->showSelection();
    // A preview with no frames still moves the marks on screen but plays nothing.
    if (preview->count > 0)
        playRange(preview->first, preview->count);
}

void WaveEditor::play() {
    // While paused, Play resumes: pause() is a toggle.
    if (paused_) {
        pause();
        return;
    }
    if (isPlaying() || !view_state_.isLoaded())
        return;
    const auto range = view_state_.selection();
    if (range.count <= 0)
        return; // an empty or inverted selection plays nothing
    playRange(range.first, range.count);
}

// Needs a loaded file, since the sample rate is a divisor here; play() and nudge() both check that
// first.
void WaveEditor::playRange(Frames first, Frames count) {
    std::string error;
    if (!deck_->openNow(current_.string(), &error)) {
        dialogs_.message("The audio file could not be played: " + error);
        return;
    }
    const int rate = view_state_.sampleRate();
    // The deck is positioned in whole milliseconds: frame 66150 at 44100 Hz becomes 1500 ms, and
    // fractions are cut off. The end is computed from the sum of both values, so two roundings do
    // not add up.
    deck_->seekMs(first * 1000 / rate);
    deck_->setEndPointMs((first + count) * 1000 / rate);
    if (!out_->start(&error)) {
        deck_->setFileName("");
        dialogs_.message("The audio file could not be played: " + error);
        return;
    }
    // The playing state is set only after the output has started, so a failure above leaves
    // isPlaying() false.
    playing_ = {first, count};
    paused_ = false;
    view_state_.startPlaying();
    auditionTimer_->setEnabled(true);
    gaugeUnderSelection();
    view_->showPlaying(true);
}

bool WaveEditor::playWholeFile(const fs::path& file) {
    stop();
    std::string error;
    if (!deck_->openNow(file.string(), &error)) {
        dialogs_.notify("The audio file could not be played: " + error);
        return false;
    }
    deck_->seekMs(0);
    if (!out_->start(&error)) {
        deck_->setFileName("");
        dialogs_.notify("The audio file could not be played: " + error);
        return false;
    }
    playing_ = {};
    paused_ = false;
    // Tells auditionTick() to watch only for the end: the file played need not be the one drawn,
    // so cursor and gauge would have no meaning.
    wholeFile_ = true;
    view_state_.startPlaying();
    auditionTimer_->setEnabled(true);
    view_->showPlaying(true);
    return true;
}

void WaveEditor::gaugeUnderSelection() {
    const Frames step = view_state_.overviewStep();
    // Converts frames to overview columns, counted from 1. With a step of 1000, a range starting
    // at 5200 with 2600 frames gives left 6 and width 3.
    view_->showGauge(0, static_cast<int>(playing_.first / step + 1),
                     static_cast<int>(playing_.count / step + 1));
}

// Toggles between closing and restarting the output. The deck keeps its file, and isPlaying()
// stays true during a pause, so stop() still works then.
void WaveEditor::pause() {
    if (!isPlaying())
        return;
    if (paused_) {
        out_->start();
        paused_ = false;
    } else {
        out_->close();
        paused_ = true;
    }
    view_->showPlaying(!paused_);
}

// Does nothing when nothing plays, so callers may use it freely. It does not inform the play-end
// listener; only audioEvents() does.
void WaveEditor::stop() {
    if (!isPlaying())
        return;
    // The output goes first, so it no longer renders from the deck when the deck's file is taken
    // away.
    out_->close();
    deck_->setFileName("");
    auditionTimer_->setEnabled(false);
    view_state_.stopPlaying();
    paused_ = false;
    wholeFile_ = false;
    playing_ = {};
    status_.sample = common::sampleToTimeText(0, view_state_.sampleRate());
    view_->showStatus(status_);
    view_->showPlaying(false);
    view_->showGauge(0, 0, -1);
    view_->showPlayCursor(-1);
}

void WaveEditor::audioEvents() {
    platform::audio::AudioEvent e;
    bool ended = false;
    // The queue is emptied completely, even after an end has been found, so no old event is left
    // to end a later playback.
    while (events_.pop(e))
        ended = ended || e.kind == platform::audio::AudioEvent::Kind::DeckEnded ||
                e.kind == platform::audio::AudioEvent::Kind::DeckReadError;
    if (ended || (isPlaying() && deck_->ended())) {
        const bool wasPlaying = isPlaying();
        stop();
        // The state is read before stop() clears it, and the listener is called last. It can
        // therefore start the next file from its callback without that playback being stopped
        // here.
        if (wasPlaying && playEnd_)
            playEnd_->playEnded();
    }
}

void WaveEditor::auditionTick() {
    audioEvents();
    if (!isPlaying() || paused_ || wholeFile_)
        return;
    const int rate = view_state_.sampleRate();
    // Frames played since the start of the range: at 44100 Hz, a position of 1500 ms is frame
    // 66150, and with a start at 44100 p is 22050.
    const Frames p = deck_->positionMs() * rate / 1000 - playing_.first;
    // Rounding to milliseconds can put the position just before the start: frame 100 at 44100 Hz
    // is sought as 2 ms, which converts back to frame 88, so p is -12.
    if (p <= 0) {
        status_.sample = common::sampleToTimeText(0, rate);
        view_->showStatus(status_);
        return;
    }
    const Frames step = view_state_.overviewStep();
    view_->showGauge(static_cast<int>(100 * p / std::max<Frames>(1, playing_.count)),
                     static_cast<int>(playing_.first / step + 1),
                     static_cast<int>(playing_.count / step + 1));
    // The view core takes the offset from the selection start, whereas a nudge preview carries its
    // own start. With a start at 44100, a selection at 40000 and p at 22050, the offset is 26150.
    const bool paged = view_state_.playPosition(p + playing_.first - view_state_.selStart());
    status_.sample = common::sampleToTimeText(view_state_.playCursor(), rate);
    view_->showStatus(status_);
    if (paged)
        drawMainView();
    view_->showPlayCursor(view_state_.playCursor());
}

void WaveEditor::markerTick() {
    const int rate = view_state_.sampleRate();
    const Frames left = view_state_.leftMark();
    const Frames right = view_state_.rightMark();
    // Marks in inverted order, as set for an all-silent file, read as length 0.
    const Frames length = std::max<Frames>(0, right - left);
    times_.left = common::sampleToTimeText(left, rate);
    times_.right = common::sampleToTimeText(right, rate);
    times_.length = common::sampleToTimeText(length, rate);
    // The runtime text is converted only when the length changes. A stored -1 matches no length
    // and so forces the conversion.
    if (length != lastLength_) {
        lastLength_ = length;
        times_.runtime = common::convertMMTimetoOmbrixtime(times_.length);
    }
    view_->showMarkerTimes(times_);
    // The encoder's progress is shown from this tick, once it has passed 0 percent; jobsTick()
    // hides it again. Seconds are whole, so 7900 ms reads "7 seconds".
    const int percent = encode_.percent();
    if (encode_.running() && percent > 0)
        view_->showEncodeProgress(
            true, std::to_string((clock_.monotonicMs() - encodeStartMs_) / 1000) + " seconds",
            "Mpeg Encode: " + std::to_string(percent) + "%");
}

bool WaveEditor::writeSelection(const fs::path& wave, std::string* error) {
    const auto range = view_state_.selection();
    // The samples come through reader_, which must still be open on the file that the selection
    // belongs to.
    return common::writePcmRange(reader_, range.first, range.count, wave.string() + ".part", wave,
                                 error);
}

bool WaveEditor::saveSelectionAs(const fs::path& file, std::string* error) {
    if (!view_state_.isLoaded() || !reader_.isOpen()) {
        if (error)
            *error = "There is no file to save! ";
        return false;
    }
    return writeSelection(file, error);
}

void WaveEditor::saveAsMpegFile() {
    if (isPlaying()) {
        dialogs_.message("The audio file can not be saved while playing!");
        return;
    }
    if (!view_state_.isLoaded()) {
        dialogs_.message("Please select a file to save!");
        return;
    }
    // The encoder reads the temporary wave written below, so a second save must not replace that
    // file before the first has been dealt with.
    if (encoding()) {
        dialogs_.message("An MP3 file is still being encoded; please wait.");
        return;
    }
    const auto chosen =
        dialogs_.chooseSaveFile("Save as MPEG File", library_.string(), "audio files (*.mp3)");
    if (!chosen)
        return;
    if (view_state_.selection().count <= 0) {
        dialogs_.message("Nothing is selected to save.");
        return;
    }
    const fs::path wave = temp_ / "Temp.wav";
    std::string error;
    if (!writeSelection(wave, &error)) {
        dialogs_.message(error);
        return;
    }
    encodeTarget_ = mpegSaveName(*chosen);
    dialogs_.notify("Saving file as: " + encodeTarget_.string());
    encodeStartMs_ = clock_.monotonicMs();
    encode_.startEncode(wave, encodeTarget_);
    jobTimer_->setEnabled(true);
}

bool WaveEditor::levelToolMayStart() {
    if (!view_state_.isLoaded()) {
        dialogs_.message("Please select a file!");
        return false;
    }
    // Refused without a message. A rebuild still reads the file in steps, and the jobs may be
    // using it or about to open another.
    if (isPlaying() || rebuilding_ || decoding() || encoding() || levelToolBusy())
        return false;
    return true;
}

std::string WaveEditor::trim(const std::string& silenceText) {
    const int level = silenceLevelFromText(silenceText);
    // Even when refused, the level as it was understood is returned for the text box.
    if (!levelToolMayStart())
        return std::to_string(level);
    const int threshold = common::dBtoInt(-level);
    const fs::path file = current_;
    clearScopes(); // the file is not read while the tool replaces it
    view_->showBusy(true, "Trim silence");
    // The job runs on the file worker, so it captures copies and touches no member. Its log lines
    // travel in the result and are written by jobsTick().
    levels_.startWork([file, threshold]() -> JobResult {
        CollectedLog log;
        JobResult out(trimSilence(file, threshold, log));
        out.log = std::move(log.lines);
        return out;
    });
    jobTimer_->setEnabled(true);
    return std::to_string(level);
}

bool WaveEditor::normalize(const std::string& normText) {
    if (!levelToolMayStart())
        return false;
    const auto target = normTarget(normText);
    const fs::path file = current_;
    clearScopes();
    view_->showBusy(true, "Normalize");
    levels_.startWork([file, target]() -> JobResult {
        CollectedLog log;
        const auto result = normalizeFile(file, target, log);
        // A file already at its level counts as success and carries a note for the user; only
        // Failed is an error.
        JobResult out(result != NormalizeResult::Failed);
        out.log = std::move(log.lines);
        if (result == NormalizeResult::AlreadyNormal)
            out.note = "MESSAGE\n\r\n\rThis file is already normalized\n\rto maximimum level!\n\r";
        return out;
    });
    jobTimer_->setEnabled(true);
    return true;
}

SaveSource WaveEditor::saveSource() {
    const auto range = view_state_.selection();
    // Loading and playing are not tested by saveCart() or saveBlockAs() themselves; that state
    // goes along with the range, with a null reader when nothing is loaded. The reader stays owned
    // by the editor.
    return {view_state_.isLoaded() ? &reader_ : nullptr, range.first, range.count, isPlaying(),
            sourceName_};
}

bool WaveEditor::saveCart(const CartBoxes& boxes, const fs::path& updateCommands) {
    if (!cartSave_.saveFile(boxes, saveSource(), {library_, temp_, updateCommands, dataRoot_}))
        return false;
    saveStarted();
    return true;
}

bool WaveEditor::saveBlockAs(const fs::path& startFolder, bool mixFormat,
                             const fs::path& updateCommands) {
    // "Save as" takes the stored save format again, "File" and "Bed" the mix folders' PCM
    // format; one that cannot be taken is said and the one in force stays.
    if (mixFormat)
        cartSave_.useMixFormat();
    else if (!cartSave_.resetFormat())
        dialogs_.message(CartSave::kResetFailed);
    // Settled before the dialog, because the file filter is built from the format's name and
    // extension.
    const auto& format = mixFormat ? cartSave_.pcmFormat() : cartSave_.format();
    const auto chosen = dialogs_.chooseSaveFile("Save as", startFolder.string(),
                                                common::formatTagName(format) + " files (*" +
                                                    common::formatExtension(format) + ")");
    if (!chosen)
        return false;
    if (!cartSave_.saveAs(*chosen, format, saveSource(),
                          {library_, temp_, updateCommands, dataRoot_}))
        return false;
    saveStarted();
    return true;
}

bool WaveEditor::saveAsWaveFile() {
    if (isPlaying()) {
        dialogs_.message("The audio file can not be saved while playing!");
        return false;
    }
    if (!view_state_.isLoaded()) {
        dialogs_.message("Please select a file to save!");
        return false;
    }
    const auto chosen = dialogs_.chooseSaveFile("Save as Wave file", (library_ / "*.wav").string(),
                                                "Wave files (*.wav)");
    // A path without a file name, such as one ending in a separator, is treated like a cancelled
    // dialog.
    if (!chosen || fs::path(*chosen).filename().empty())
        return false;
    std::string error;
    // Written beside the target and renamed over it: an old file of that name stays until the
    // new one is whole.
    if (!writeSelection(*chosen, &error)) {
        log_.logConversionError("Save as Wave file: " + *chosen + ": " + error);
        dialogs_.message(error);
        return false;
    }
    return true;
}

void WaveEditor::saveStarted() {
    // Gauge1 lies under the selection being saved and follows the conversion.
    const auto range = view_state_.selection();
    saveGauge_ = {0, -1};
    // Guards the division. Without a valid step the gauge keeps its full width.
    if (const Frames step = view_state_.overviewStep(); step > 0)
        saveGauge_ = {static_cast<int>(range.first / step + 1),
                      static_cast<int>(range.count / step + 1)};
    view_->showGauge(0, saveGauge_.first, saveGauge_.second);
    jobTimer_->setEnabled(true);
}

// Polls the cart save and the three jobs, and applies each finished result here on the timer
// rather than on the worker.
void WaveEditor::jobsTick() {
    if (cartSave_.busy()) {
        view_->showBusy(true, saveProgressText(common::formatExtension(cartSave_.format()),
                                               cartSave_.percent()));
        view_->showGauge(cartSave_.percent(), saveGauge_.first, saveGauge_.second);
        if (const auto saved = cartSave_.poll()) {
            view_->showBusy(false, "0 %");
            view_->showGauge(0, 0, -1);
            // An empty path means that no file came of the save, and the session keeps the file it
            // had.
            if (!saved->empty()) {
                // The saved cart is the file the session now stands for.
                current_ = *saved;
                sourceName_ = saved->filename().string();
                view_->showSourceFile(sourceName_);
            }
        }
    }
    if (decode_.running())
        view_->showBusy(true, "MPEG Decode: " + std::to_string(decode_.percent()) + "%");
    if (decode_.finished()) {
        const auto result = decode_.take();
        view_->showBusy(false, "0 %");
        for (const auto& line : result.log)
            log_.logConversionError(line);
        if (result.ok)
            openWaveFileTrimmed(temp_ / "MMTemp.wav");
        else
            dialogs_.notify("Error loading file\n\r" + result.error);
    }
    if (encode_.finished()) {
        const auto result = encode_.take();
        view_->showEncodeProgress(false, {}, {});
        if (!result.ok)
            dialogs_.notify(result.error);
    }
    if (levels_.finished()) {
        const auto result = levels_.take();
        view_->showBusy(false, "0 %");
        for (const auto& line : result.log)
            log_.logConversionError(line);
        if (!result.note.empty())
            dialogs_.notify(result.note);
        // Reopened whether the tool succeeded or not, because the scopes were cleared before it
        // started.
        openWaveFileTrimmed(current_);
    }
    // Tested last, since the steps above can start new work: a reopened file may need decoding.
    // Finished jobs count as well, so a result that arrives during this tick is still collected by
    // the next one.
    if (!decode_.running() && !encode_.running() && !levels_.running() && !decode_.finished() &&
        !encode_.finished() && !levels_.finished() && !cartSave_.busy())
        jobTimer_->setEnabled(false);
}

} // namespace halvex
