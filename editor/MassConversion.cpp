/*
 * Converts a folder's audio files one after another, driven by repeated calls to process() on the
 * GUI thread. Each file has a worker that takes it through temp file, levelling and encoding and
 * publishes numbered stages. process() takes these stages in the same order, at most one a call,
 * and turns them into flags, log lines and lamps. While one file encodes, the next one already has
 * its worker, so a chain sits in current_, in next_ or, once let go, in retired_ until its worker
 * has ended. Destination names, tags and the removal of leftovers are handled on the GUI side.
 */
#include "editor/MassConversion.h"

#include "common/CartFileName.h"
#include "common/LevelTable.h"
#include "common/TimeText.h"
#include "platform/FileMove.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace halvex {

namespace {

// The extension alone decides, in upper or lower case: "a.Mp3" counts. The empty path that
// entryPath() gives for a bad index does not.
bool isAudioName(const fs::path& file) {
    const std::string ext = platform::toUpperAscii(file.extension().string());
    return ext == ".WAV" || ext == ".MP2" || ext == ".MP3";
}

// Tenths as "mm:ss.t", the hours left off.
std::string minutesText(std::int32_t tenths) {
    return common::TenthsToRunTime(tenths).substr(3);
}

// Best effort: the error code is dropped, so a file that is missing or cannot be removed does not
// interrupt the run.
void removeQuietly(const fs::path& file) {
    if (file.empty())
        return;
    std::error_code ec;
    fs::remove(file, ec);
}

} // namespace

MassLevels massLevels(const LevelBoxes& boxes) {
    MassLevels levels;
    levels.normTarget = normTarget(boxes.normBox());
    // The box counts dB downwards from full scale, hence the minus sign before the level is turned
    // into an amplitude.
    levels.trimThreshold = common::dBtoInt(-silenceLevelFromText(boxes.silenceBox()));
    return levels;
}

// One source file's work from start to end on a file worker of its own: the temp file (a
// wave's level pass or copy, or the decode), normalize and trim (one pass where it can), and
// the encoding into the destination (under ".part", renamed when whole). Each stage's outcome is
// stored before its stage number is published, so the GUI thread reads an outcome only once the
// worker is done with it. A cancelled chain starts no further stage; the stage under way runs to
// its end.
struct MassConversion::Chain {
    // The order carries meaning: done() compares with >=, so a later stage implies the earlier
    // ones. kStages is no stage but the size of the outcome array.
    enum Stage { None, Prepared, Normalized, Trimmed, Encoded, kStages };

    int index = 0;
    fs::path source;
    fs::path temp;
    fs::path dest;         // empty when the file has no usable destination name
    std::string destError; // why not
    bool copy = false;     // a wave is copied; anything else is decoded
    // Set when the chain is retired as stopped and read in reapRetired() after the job is taken,
    // both outside the worker, so it needs no atomic.
    bool removeFiles = false;

    std::array<JobResult, kStages> outcome;
    std::atomic<int> reached{None};
    std::atomic<int> decodePercent{0};
    std::atomic<int> encodePercent{0};
    std::atomic<bool> cancelled{false};
    FileJob job;

    bool done(Stage stage) const { return reached.load(std::memory_order_acquire) >= stage; }
    const JobResult& result(Stage stage) const { return outcome[stage]; }
    // The suffix goes after the whole name: "Song.mp3" becomes "Song.mp3.part". An empty dest
    // would give a bare ".part", so dest is tested before this is used.
    fs::path destPart() const { return dest.string() + ".part"; }
    // The release store pairs with the acquire in done(): whoever sees the stage number also sees
    // the finished outcome. An outcome must not be written again once its stage is out, since the
    // GUI thread may be reading it.
    void publish(Stage stage, JobResult result) {
        outcome[stage] = std::move(result);
        reached.store(stage, std::memory_order_release);
    }
    // Relaxed order is enough because the flag hands over no data; seeing it late only lets one
    // more stage start.
    bool stopped() const { return cancelled.load(std::memory_order_relaxed); }

    void run(const MassLevels levels, const common::WaveFormatRecord format) {
        // A PCM wave needs no copy of its own: one level pass reads it and writes the temp file
        // normalized and trimmed, as the two steps one after the other would leave it.
        CollectedLog trimLines;
        bool levelled = copy && normalizeAndTrim(source, temp, levels.normTarget,
                                                 levels.trimThreshold, trimLines);
        if (levelled) {
            publish(Prepared, JobResult(true));
        } else if (copy) {
            // The level pass declined this wave, so it is copied as it is, and the later steps
            // change the copy and not the source.
            std::error_code ec;
            fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
            publish(Prepared, ec ? JobResult(false, ec.message()) : JobResult(true));
        } else {
            publish(Prepared, decodeToWave(source, temp, decodePercent));
        }
        // A failed preparation ends the chain here. collectEnds() finds the failed outcome and
        // gives the file up, so nobody waits for the later stages.
        if (!outcome[Prepared].ok || stopped())
            return;
        // A decoded file gets its level pass here; a wave whose pass was declined is tried once
        // more, now on its copy.
        if (!levelled)
            levelled =
                normalizeAndTrim(temp, temp, levels.normTarget, levels.trimThreshold, trimLines);
        if (levelled) {
            // Both stages are published although one pass did the work, because the GUI side waits
            // for each in turn.
            publish(Normalized, JobResult(true));
            JobResult trimmed(true);
            trimmed.log = std::move(trimLines.lines);
            publish(Trimmed, std::move(trimmed));
        } else {
            // A file the pass cannot take gets the steps one by one, with their own log lines.
            CollectedLog lines;
            // A failed normalize is recorded and its lines are kept, but it does not end the
            // chain: the file is still trimmed and encoded at its old level.
            JobResult out(normalizeFile(temp, levels.normTarget, lines) != NormalizeResult::Failed);
            out.log = std::move(lines.lines);
            publish(Normalized, std::move(out));
            if (stopped())
                return;
            CollectedLog trimmed;
            JobResult cut(trimSilence(temp, levels.trimThreshold, trimmed));
            cut.log = std::move(trimmed.lines);
            publish(Trimmed, std::move(cut));
        }
        // Without a destination the Encoded stage is never published. startEncode() sees the empty
        // dest and gives the file up before anything waits for that stage.
        if (dest.empty() || stopped())
            return;
        std::string error;
        std::string line;
        const bool converted = convertFile(temp, destPart(), format, &error, &encodePercent, &line);
        // The rename runs only after a complete conversion, so a file already at dest is not
        // replaced by a partial one.
        const bool ok = converted && platform::moveReplacing(destPart(), dest, &error);
        if (!ok) {
            std::error_code ec;
            fs::remove(destPart(), ec);
        }
        JobResult encoded(ok, error);
        // The converter's log line is passed on only when the conversion itself failed; a failed
        // rename is reported through the error text alone.
        if (!converted)
            encoded.log.push_back(line);
        publish(Encoded, std::move(encoded));
    }
};

std::string destinationTooLongMessage(const std::string& folder, std::size_t chars) {
    return "The destination folder " + folder + " is " + std::to_string(chars) +
           " characters long: no converted file name fits within " +
           std::to_string(kMaxConvertedPath) +
           " characters.\n\rPlease choose a shorter destination folder with \"Change "
           "Directory\".";
}

std::string saveProgressText(const std::string& extension, int percent) {
    const std::string upper = platform::toUpperAscii(extension);
    return (upper == ".MP3" || upper == ".MP2" ? "ACM Mpeg Encode: " : "ACM Wav convert: ") +
           std::to_string(percent) + "%";
}

// Takes what stands between the first and second '+' as title and what follows, up to the next '+'
// or dot, as text: "1234+Summer Sale+Buy now+0530.wav" gives "Summer Sale+Buy now". A name with
// two '+' signs yields at least "+", so an empty result means there were fewer than two.
std::string codedTitleAndText(std::string_view fileName) {
    const std::string name = platform::trim(fs::path(std::string(fileName)).filename().string());
    if (std::count(name.begin(), name.end(), '+') < 2)
        return {};
    const std::size_t first = name.find('+');
    const std::size_t second = name.find('+', first + 1);
    const std::string title = name.substr(first + 1, second - first - 1);
    const std::size_t end = name.find_first_of("+.", second + 1);
    const std::string text =
        name.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
    return title + "+" + text;
}

common::ID3TagRecord tagFromCodedName(std::string_view fileName) {
    common::ID3TagRecord tag;
    tag.track = "";
    const std::string data = codedTitleAndText(fileName);
    if (data.empty())
        return tag;
    // The title part ends at the first '+' after its start and so cannot contain one, which makes
    // this split exact.
    const std::size_t plus = data.find('+');
    tag.title = data.substr(0, plus);
    tag.artist = data.substr(plus + 1);
    return tag;
}

// A tag with a blank title is dropped whole, artist and other fields included, in favour of the
// coded name. Both the destination's name and the tag written into it come from here, so they
// agree.
common::ID3TagRecord conversionTag(const fs::path& source) {
    common::ID3TagRecord tag = common::GetID3V1Data(source, nullptr);
    if (platform::trim(tag.title.str()).empty())
        return tagFromCodedName(source.filename().string());
    return tag;
}

// Only the last dot counts: "Song.v2.wav" with ".mp3" gives "Song.v2.mp3". A name without a dot
// just gets the extension, and an empty extension strips the old one.
std::string withExtension(const std::string& name, const std::string& extension) {
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

// Title and artist are trimmed, cleaned for use in a file name and cut to 30 characters each. An
// empty result makes destinationFor() fall back on the source's file name.
std::string tagFileName(const common::ID3TagRecord& tag, const std::string& extension) {
    const std::string title =
        platform::cutChars(common::CleanTagTextForFileName(platform::trim(tag.title.str())), 30);
    const std::string artist =
        platform::cutChars(common::CleanTagTextForFileName(platform::trim(tag.artist.str())), 30);
    if (title.empty() && artist.empty())
        return {};
    const std::string name = withExtension(title + "+" + artist, extension);
    if (!platform::isSafeFileName(name) || name == extension)
        return {};
    return name;
}

MassConversion::MassConversion(platform::Clock& clock, platform::Dialogs& dialogs,
                               ConversionErrorLog& log, CartSave& encoding,
                               const LevelBoxes& levelBoxes, fs::path tempFolder, fs::path dataRoot)
    : clock_(clock), dialogs_(dialogs), log_(log), encoding_(encoding), levelBoxes_(levelBoxes),
      temp_(std::move(tempFolder)), dataRoot_(std::move(dataRoot)) {}

MassConversion::~MassConversion() {
    // Closing the editor during a run is a stop: the workers end after their present stage and
    // leave nothing behind.
    retire(std::move(current_), true);
    retire(std::move(next_), true);
    // Chains retired earlier without a stop are only cancelled, so their converted files stay.
    // Every chain is told to stop before the first wait, which lets the workers wind down
    // together.
    for (const auto& chain : retired_)
        chain->cancelled = true;
    reapRetired(true);
}

// The file name is set first so that the line is logged against the present temp file. The view
// then gets the line as the log keeps it, which relies on the call before having added one.
void MassConversion::log(const std::string& message) {
    log_.setCurrentFile(tempFile_);
    log_.logConversionError(message);
    view_->showLogLine(log_.lines().back());
}

std::string MassConversion::formatLine() const {
    const auto& format = encoding_.format();
    return common::formatTagName(format) + ", " + common::formatDetails(format);
}

bool MassConversion::ending() const {
    return current_ || next_ || !retired_.empty();
}

// The user picks a file, and the folder holding it becomes the source folder. A cancelled dialog
// changes nothing.
bool MassConversion::selectDirectory() {
    const auto picked = dialogs_.chooseFile("Select Directory", sourceFolder_.string());
    if (!picked)
        return false;
    setSourceFolder(fs::path(*picked).parent_path());
    return true;
}

void MassConversion::setSourceFolder(const fs::path& folder) {
    sourceFolder_ = folder;
    entries_ = platform::listPlainFiles(folder);
    view_->showSource(folder, entries_, std::to_string(entries_.size()) + " audio files");
    // A folder picked through chooseDestination() stays in force when the source changes;
    // otherwise the destination follows the source.
    if (chosenDest_.empty()) {
        destFolder_ = folder / "Converted Files";
        std::error_code ec;
        fs::create_directories(destFolder_, ec);
    }
    listDestination();
}

void MassConversion::chooseDestination(const fs::path& folder) {
    chosenDest_ = folder;
    destFolder_ = folder;
    listDestination();
}

void MassConversion::listDestination() {
    view_->showDestination(destFolder_, platform::listPlainFiles(destFolder_));
}

fs::path MassConversion::entryPath(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return {};
    return sourceFolder_ / entries_[static_cast<std::size_t>(index)];
}

fs::path MassConversion::tempFileFor(const fs::path& source) const {
    // Never beside the source, which may be a live library; a name no other file has, nor
    // any file a worker is about to write.
    const auto taken = [this](const fs::path& candidate) {
        std::error_code ec;
        // The ".part" name counts as taken too, because reapRetired() deletes it along with a
        // stopped chain's temp file.
        if (fs::exists(candidate, ec) || fs::exists(candidate.string() + ".part", ec))
            return true;
        for (const Chain* chain : {current_.get(), next_.get()})
            if (chain && chain->temp == candidate)
                return true;
        return std::any_of(retired_.begin(), retired_.end(),
                           [&](const auto& chain) { return chain->temp == candidate; });
    };
    // The source's extension stays in the name, so "a.wav" and "a.mp3" get "a.wav.TMP" and
    // "a.mp3.TMP". If the first is taken, "a.wav-2.TMP" is tried next.
    const std::string stem = source.filename().string();
    fs::path candidate = temp_ / (stem + ".TMP");
    for (int n = 2; taken(candidate); ++n)
        candidate = temp_ / (stem + "-" + std::to_string(n) + ".TMP");
    return candidate;
}

// Leaves running_, index_ and the chains alone, so it serves to end a single file as well as a
// whole run.
void MassConversion::clearFlags() {
    decodeBusy_ = tempReady_ = normalizeBusy_ = normalized_ = false;
    trimBusy_ = trimDone_ = encodeBusy_ = encodeFinished_ = false;
    encodeDelay_ = 0;
}

void MassConversion::resetLamps() {
    progress_.decode.clear();
    progress_.normalize.clear();
    progress_.trim.clear();
    progress_.encode.clear();
    progress_.copy.clear();
    progress_.copyBusy = progress_.decodeBusy = progress_.normalizeBusy = false;
    progress_.trimBusy = progress_.encodeBusy = false;
    view_->showProgress(progress_);
}

void MassConversion::start() {
    if (running_)
        return;
    reapRetired();
    // A stopped chain still removes its files when it is reaped, its destination among them. A new
    // run could by then have written a file of that name, so it has to wait until no chain is
    // left.
    if (ending()) {
        dialogs_.notify(kStillEnding);
        return;
    }
    tempFile_.clear();
    log("Start convert");
    clearFlags();
    running_ = true;
    index_ = 0;
    filesDone_ = 0;
    progress_ = MassProgress{};
    format_ = encoding_.format();
    extension_ = common::formatExtension(format_);
    sourceFile_ = entryPath(0);
    startMs_ = clock_.monotonicMs();
    elapsedTenths_ = 0;
    avgTenths_ = 0;
    takenNames_.clear();

    destFolder_ = !platform::trim(chosenDest_.string()).empty()
                      ? fs::path(platform::trim(chosenDest_.string()))
                      : sourceFolder_ / "Converted Files";
    std::error_code ec;
    fs::create_directories(destFolder_, ec);
    // Converting into the source folder never takes a source's name.
    if (fs::equivalent(destFolder_, sourceFolder_, ec))
        takenNames_.insert(entries_.begin(), entries_.end());
    listDestination();
    view_->showBusyCursor(true);

    audioCount_ = 0;
    bool longNames = false;
    const std::size_t folderChars = destinationFolderChars();
    for (const auto& entry : entries_) {
        if (isAudioName(entry))
            ++audioCount_;
        if (folderChars + platform::utf8Length(withExtension(entry, extension_)) >
            kMaxConvertedPath)
            longNames = true;
    }
    if (audioCount_ == 0) {
        running_ = false;
        dialogs_.message(kNoAudioFiles);
        log("No files to convert");
        view_->showBusyCursor(false);
        return;
    }
    if (folderChars >= kCutConvertedPath) {
        // Cutting names cannot help: every file would be worked on only to be given up.
        running_ = false;
        log("Stop convert due to long filenames");
        clearFlags();
        // folderChars includes the separator after the folder, and the message counts the folder
        // without it.
        dialogs_.message(destinationTooLongMessage(common::stationPath(destFolder_, dataRoot_),
                                                   folderChars - 1));
        view_->showBusyCursor(false);
        return;
    }
    if (longNames) {
        // process() does nothing while running_ is false, so no file is started as long as the
        // question is open. The clock is set again after the answer to keep the waiting time out
        // of the elapsed time.
        running_ = false;
        if (!dialogs_.ask(kLongNamesQuestion)) {
            log("Stop convert due to long filenames");
            clearFlags();
            dialogs_.message(kTerminated);
            view_->showBusyCursor(false);
            return;
        }
        running_ = true;
        startMs_ = clock_.monotonicMs();
        encodeDelay_ = 0;
        elapsedTenths_ = 0;
    }
    view_->showProgress(progress_);
}

void MassConversion::stop() {
    log("Stop convert: manual stop");
    // The stages under way run to their end; what they wrote goes once they have.
    retire(std::move(current_), true);
    retire(std::move(next_), true);
    running_ = false;
    clearFlags();
    resetLamps();
    view_->showBusyCursor(false);
    dialogs_.notify(kManuallyStopped);
}

// Takes over the chain and leaves the caller's pointer null; a null chain is ignored, so callers
// need not test. With `stopped` the worker is told to end and its files are marked for removal.
void MassConversion::retire(std::unique_ptr<Chain> chain, bool stopped) {
    if (!chain)
        return;
    if (stopped) {
        chain->cancelled = true;
        chain->removeFiles = true;
    }
    retired_.push_back(std::move(chain));
}

// Erases the chains whose worker has ended. Without `wait`, running ones are skipped and looked at
// again on a later call, so the GUI thread is not held up. A chain must stay alive until its job
// is taken, because the worker uses it through a raw pointer.
void MassConversion::reapRetired(bool wait) {
    for (auto it = retired_.begin(); it != retired_.end();) {
        Chain& chain = **it;
        if (chain.job.running() && !wait) {
            ++it;
            continue;
        }
        chain.job.take();
        if (chain.removeFiles) {
            removeQuietly(chain.temp);
            removeQuietly(chain.temp.string() + ".part");
            if (!chain.dest.empty()) {
                removeQuietly(chain.destPart());
                // A file encoded after the stop never got its tag: it is not a converted file.
                if (chain.done(Chain::Encoded) && chain.result(Chain::Encoded).ok)
                    removeQuietly(chain.dest);
            }
        }
        it = retired_.erase(it);
    }
}

// Moves the GUI flags on by at most one stage a call, even when the worker is several stages
// ahead. This keeps the log lines in the order of the steps.
void MassConversion::collectEnds() {
    reapRetired();
    if (!running_ || !current_)
        return;
    const Chain& chain = *current_;
    if (decodeBusy_ && chain.done(Chain::Prepared)) {
        const JobResult& result = chain.result(Chain::Prepared);
        for (const auto& line : result.log)
            log(line);
        if (!result.ok) {
            giveUpFile((chain.copy ? "Copy to .TMP: " : "Decode to .TMP: ") + result.error);
            return;
        }
        decodeBusy_ = false;
        tempReady_ = true;
        if (chain.copy) {
            progress_.copy.clear();
            progress_.copyBusy = false;
            view_->showProgress(progress_);
        } else {
            progress_.decode.clear();
        }
    } else if ((normalizeBusy_ && chain.done(Chain::Normalized)) ||
               (trimBusy_ && chain.done(Chain::Trimmed))) {
        // Only the log lines are used here. A failed normalize or trim does not give the file up,
        // unlike a failed preparation or encoding.
        for (const auto& line : chain.result(trimBusy_ ? Chain::Trimmed : Chain::Normalized).log)
            log(line);
        normalizeBusy_ = false;
        trimBusy_ = false;
    } else if (encodeBusy_ && !encodeFinished_ && chain.done(Chain::Encoded)) {
        const JobResult& result = chain.result(Chain::Encoded);
        for (const auto& line : result.log)
            log(line);
        if (result.ok)
            encodeFinished_ = true;
        else
            giveUpFile("Encode error: " + result.error);
    }
}

void MassConversion::showReadouts() {
    elapsedTenths_ = static_cast<std::int32_t>((clock_.monotonicMs() - startMs_) / 100);
    progress_.elapsed = common::TenthsToRunTime(elapsedTenths_);
    const Chain* chain = current_.get();
    progress_.encode =
        "Encode: " + std::to_string(encodeBusy_ && chain ? chain->encodePercent.load() : 0) + "%";
    progress_.encodeBusy = encodeBusy_;
    progress_.decodeBusy = decodeBusy_ && chain && !chain->copy;
    progress_.editorDecode.clear();
    if (progress_.decodeBusy) {
        const std::string percent = std::to_string(chain->decodePercent.load()) + "%";
        progress_.decode = "Wave Convert: " + percent;
        progress_.editorDecode = "MPEG Decode: " + percent;
    }
    progress_.normalizeBusy = normalizeBusy_;
    if (normalizeBusy_)
        progress_.normalize = "Normalize";
    else if (normalized_)
        progress_.normalize = "Normalize: done";
    progress_.trimBusy = trimBusy_;
    const bool trimmed = chain && chain->done(Chain::Trimmed);
    progress_.trim = trimBusy_ && !trimmed ? std::string("Trim: 0%") : std::string("Trim: 100%");
    if (filesDone_ > 0)
        progress_.remaining = common::TenthsToRunTime(avgTenths_ * audioCount_ - elapsedTenths_);
    progress_.files = std::to_string(filesDone_) + " of " + std::to_string(audioCount_);
    view_->showProgress(progress_);
}

// One tick of the run. For each file the flags go through prepare, normalize, trim, a tick of
// delay, encode and finish, and most steps return so that the next one waits for a later call.
void MassConversion::process() {
    collectEnds();
    // collectEnds() may have given up the last file and so ended the run.
    if (!running_)
        return;
    showReadouts();
    if (!isAudioName(sourceFile_)) {
        // Other files are passed over one a tick; a skip past the last entry ends the run.
        nextEntry(false);
        return;
    }
    view_->showCurrentEntry(index_);

    if (!tempReady_ && !decodeBusy_ && !encodeBusy_)
        prepare();
    if (!running_)
        return;

    const bool anyBusy = normalizeBusy_ || trimBusy_ || encodeBusy_ || decodeBusy_;
    // The file's worker normalizes and trims on its own; these steps take its ends in order.
    if (tempReady_ && !normalized_ && !anyBusy) {
        normalized_ = true;
        normalizeBusy_ = true;
        return;
    }
    if (tempReady_ && normalized_ && !trimDone_ && !anyBusy) {
        trimDone_ = true;
        trimBusy_ = true;
        return;
    }
    if (tempReady_ && trimDone_ && !anyBusy) {
        if (encodeDelay_ == 0) {
            encodeDelay_ = 1; // the encoding starts one tick later
            return;
        }
        startEncode();
        return;
    }
    if (encodeBusy_ && encodeFinished_)
        finishFile();
}

// Builds the chain and starts its worker. Everything that needs the object's own state, such as
// free names and folders, is settled here before the start, so the worker needs only its chain and
// the values copied for it.
std::unique_ptr<MassConversion::Chain> MassConversion::startChain(int index) {
    auto chain = std::make_unique<Chain>();
    chain->index = index;
    chain->source = entryPath(index);
    chain->temp = tempFileFor(chain->source);
    chain->copy = platform::toUpperAscii(chain->source.extension().string()) == ".WAV";
    // Names are given in the order of the list, so two sources that would share one get the
    // same names as when converted one after the other.
    if (const auto dest = destinationFor(chain->source, &chain->destError))
        chain->dest = *dest;
    std::error_code ec;
    fs::create_directories(temp_, ec);
    // Levels and format are captured by value: the boxes are read now, and format_ was fixed when
    // the run began. The raw pointer stays valid while the unique_ptr moves between current_,
    // next_ and retired_, since the chain itself does not move.
    chain->job.startWork(
        [c = chain.get(), levels = massLevels(levelBoxes_), format = format_]() -> JobResult {
            c->run(levels, format);
            return {};
        });
    return chain;
}

void MassConversion::startLookAhead() {
    if (next_)
        return;
    // Uses the same test as process(), so the entry found here is the one the run reaches next.
    for (int i = index_ + 1; i < static_cast<int>(entries_.size()); ++i)
        if (isAudioName(entryPath(i))) {
            next_ = startChain(i);
            return;
        }
}

void MassConversion::prepare() {
    retire(std::move(current_), true);
    // The chain made ahead may have published several stages by now; they are still taken one by
    // one.
    if (next_ && next_->index == index_)
        current_ = std::move(next_); // its worker started while the file before encoded
    else
        current_ = startChain(index_);
    tempFile_ = current_->temp;
    decodeBusy_ = true;
    if (current_->copy) {
        progress_.copy = "Copy";
        progress_.copyBusy = true;
        view_->showProgress(progress_);
    } else {
        progress_.decode = "Wave Convert: 0%";
    }
}

// Picks the name in steps: from the tag if that is switched on and gives one, else from the
// source's file name, then shortened if the path is too long, then made unique. The name is
// entered in takenNames_ at once, so it stays reserved even if the file fails later.
std::optional<fs::path> MassConversion::destinationFor(const fs::path& source, std::string* why) {
    std::string name;
    if (nameFromId3_) {
        const auto tag = conversionTag(source);
        if (!platform::trim(tag.title.str()).empty() ||
            !codedTitleAndText(source.filename().string()).empty())
            name = tagFileName(tag, extension_);
    }
    if (name.empty())
        name = withExtension(source.filename().string(), extension_);
    const std::size_t folderChars = destinationFolderChars();
    if (folderChars + platform::utf8Length(name) > kMaxConvertedPath) {
        // The path cut to 125 characters (on a character boundary), then the extension again.
        if (folderChars >= kCutConvertedPath) {
            *why = "the destination folder's path is too long";
            return std::nullopt;
        }
        // With 100 folder characters, the first 25 of the source's file name are kept. The
        // shortened name starts from the file name even if a tag name was chosen above.
        name = withExtension(
            platform::cutChars(source.filename().string(), kCutConvertedPath - folderChars),
            extension_);
    }
    if (!platform::isSafeFileName(name)) {
        *why = "no usable name for " + source.filename().string();
        return std::nullopt;
    }
    // Two sources giving one name: the later one gets a name of its own.
    const std::string first = name;
    // "Song.wav" and "Song.mp2" both lead to "Song.mp3"; the second becomes "Song (2).mp3". Each
    // try starts from the first name, so the numbers do not pile up.
    for (int n = 2; takenNames_.count(name) != 0; ++n)
        name = withExtension(first, "") + " (" + std::to_string(n) + ")" + extension_;
    takenNames_.insert(name);
    return destFolder_ / name;
}

std::size_t MassConversion::destinationFolderChars() const {
    // Measured on a joined name, so the separator counts as the path spells it.
    return common::stationPathChars(destFolder_ / "x", dataRoot_) - 1;
}

void MassConversion::startEncode() {
    encodeBusy_ = true;
    encodeFinished_ = false;
    if (current_->dest.empty()) {
        giveUpFile("Encode error: " + current_->destError);
        return;
    }
    destFile_ = current_->dest;
    // While this file encodes, the next one is already being prepared.
    startLookAhead();
}

// Tags the encoded file, clears up and moves on. The tag is read from sourceFile_, so this must
// come before nextEntry() changes it. A tag that cannot be written is logged, and the converted
// file stays.
void MassConversion::finishFile() {
    encodeBusy_ = encodeFinished_ = trimDone_ = false;
    std::string error;
    if (!common::BlockWriteID3Tag(destFile_, conversionTag(sourceFile_), &error))
        log("Write ID3 tag: " + error);
    listDestination();
    // Encoded is the chain's last stage, so the worker no longer needs the temp file.
    removeQuietly(tempFile_);
    // Retired as not stopped, or reapRetired() would delete the file just converted.
    retire(std::move(current_), false);
    decodeBusy_ = tempReady_ = normalized_ = false;
    ++filesDone_;
    avgTenths_ = static_cast<std::int32_t>((clock_.monotonicMs() - startMs_) / 100 / filesDone_);
    progress_.average = minutesText(avgTenths_);
    progress_.estimatedTotal = common::TenthsToRunTime(avgTenths_ * audioCount_);
    progress_.files = std::to_string(filesDone_) + " of " + std::to_string(audioCount_);
    view_->showProgress(progress_);
    nextEntry(true);
    encodeDelay_ = 0;
}

// Drops the present file and goes on with the next entry. next_ is left alone, so a file already
// being prepared is not lost.
void MassConversion::giveUpFile(const std::string& why) {
    log(why);
    // Its worker has ended or stops at its next stage; its files go once it has.
    retire(std::move(current_), true);
    clearFlags();
    nextEntry(false);
}

void MassConversion::nextEntry(bool afterFile) {
    ++index_;
    if (index_ >= static_cast<int>(entries_.size())) {
        endSequence(afterFile);
        return;
    }
    // The flags are already cleared, so the next process() call starts on this entry.
    sourceFile_ = entryPath(index_);
}

void MassConversion::endSequence(bool resetLamps) {
    running_ = false;
    retire(std::move(current_), true);
    retire(std::move(next_), true);
    clearFlags();
    log("Stop conversion: automatic end of convert");
    view_->showBusyCursor(false);
    dialogs_.notify(kFinished);
    // The parameter hides the member function of the same name, hence this->. When the last entry
    // was skipped or given up, the lamps keep their last reading.
    if (resetLamps)
        this->resetLamps();
}

void MassConversion::showFileData(const fs::path& file) {
    const std::string data = codedTitleAndText(file.filename().string());
    dialogs_.message(data.empty() ? "MESSAGE: \n\r\n\r This file does not have Filename data!"
                                  : "Filename Data\n\r\n\r" + data);
    const auto tag = common::GetID3V1Data(file, nullptr);
    if (platform::trim(tag.title.str()).empty()) {
        dialogs_.message("MESSAGE: \n\r\n\r This file does not have an ID3V1 tag!");
        return;
    }
    // A track of "00" is shown as blank.
    const std::string track = tag.track.str() == "00" ? std::string() : tag.track.str();
    dialogs_.message("ID3V1 Tag Data\n\r\n\rCD title:    " + tag.album.str() + "\n\rCD artist:   " +
                     tag.artist.str() + "\n\rTrack title: " + tag.title.str() +
                     "\n\rTrack no:    " + track + "\n\rComment:     " + tag.comment.str() +
                     "\n\rSong year:   " + tag.year.str() + "\n\rGenre:       " + tag.genre.str());
}

} // namespace halvex
