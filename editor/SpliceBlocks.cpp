/*
 * Keeps ten numbered slots of wave file paths and turns them into saves, moves, auditions and one
 * glued file. Commands change the slots, the selection or a pending flag, and most then call
 * displayList, which rebuilds the whole list for the view. "Move" and "Save to another Block" only
 * raise a flag; the next block click carries them out. An audition is a chain: playFrom starts a
 * block, and playbackEnded starts the one after it. Gluing checks each block before it writes a
 * byte, then copies the sample data behind one shared header.
 */
#include "editor/SpliceBlocks.h"

#include "common/AudioLength.h"
#include "common/PcmFrameReader.h"
#include "editor/EditorTexts.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace halvex {

namespace fs = std::filesystem;

namespace {

// Strips blanks and tabs at both ends. Text of nothing else gives an empty string, which the
// callers treat as an unassigned slot. With "  a b " first is 2 and the last kept position 4, so 3
// characters remain: "a b".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Reads like "16-bit stereo 44100 Hz"; one channel shows as "1-ch", and a format tag other than 1
// is added at the end, as in " (format 3)".
std::string formatText(const common::PcmWaveInfo& info) {
    return std::to_string(info.bitsPerSample) + "-bit " +
           (info.channels == 2 ? std::string("stereo") : std::to_string(info.channels) + "-ch") +
           " " + std::to_string(info.sampleRate) + " Hz" +
           (info.formatTag == 1 ? "" : " (format " + std::to_string(info.formatTag) + ")");
}

bool sameFormat(const common::PcmWaveInfo& a, const common::PcmWaveInfo& b) {
    return a.formatTag == b.formatTag && a.channels == b.channels && a.sampleRate == b.sampleRate &&
           a.bitsPerSample == b.bitsPerSample;
}

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

// A name of four characters or fewer leaves an empty caption; the test keeps the unsigned
// subtraction from wrapping round.
std::string blockCaption(const std::string& blockFile) {
    std::string name = fileNameOf(trimmed(blockFile));
    name.resize(name.size() > 4 ? name.size() - 4 : 0);
    return name.substr(0, 10);
}

// With 199 bytes the divisor is 1, so 150 bytes copied would read 150 and is held to 100. With
// 10050 bytes the divisor is 100, and a first piece of 4096 gives 40.
int gluePercent(std::int64_t copied, std::int64_t dataBytes) {
    if (dataBytes >= 100) // the rounding of the divisor could pass 100 on the last piece
        return static_cast<int>(std::min<std::int64_t>(100, copied / (dataBytes / 100)));
    if (dataBytes <= 0)
        return 100;
    return static_cast<int>(copied * 100 / dataBytes);
}

// The paths and the slots are copied, while the dialogs and the editor are held by reference and
// must outlive this object. Until a view is attached, view_ points at the built-in one whose
// methods do nothing, so no call needs a null check.
SpliceBlocks::SpliceBlocks(platform::Dialogs& dialogs, SpliceEditor& editor,
                           const EditorPaths& paths,
                           const std::array<std::string, kSpliceBlocks>& blocks)
    : dialogs_(dialogs), editor_(editor), paths_(paths), blocks_(blocks) {}

// Takes a block number from 1, not an array index, and does not check its range. A slot holding
// only blanks counts as empty.
bool SpliceBlocks::isEmpty(int n) const {
    return trimmed(blocks_[n - 1]).empty();
}

// The test needs the mode being left, so it must run before mode_ is changed.
void SpliceBlocks::selectEditMode() {
    // Leaving the mix recorder keeps its recording in view; any other way back clears it.
    if (mode_ != EditMode::Mix)
        editor_.clearDisplay();
    mode_ = EditMode::Single;
    caption_ = kEditCaption;
    view_->showMode(mode_, caption_);
}

void SpliceBlocks::selectSpliceMode() {
    mode_ = EditMode::Splice;
    caption_ = kSpliceCaption;
    view_->showMode(mode_, caption_);
    displayList();
}

void SpliceBlocks::selectMixMode() {
    mode_ = EditMode::Mix;
    caption_ = kMixCaption;
    view_->showMode(mode_, caption_);
}

// caption_ is not set here, so the caption of the mode before stays in view.
void SpliceBlocks::selectInstallMode() {
    mode_ = EditMode::Install;
    view_->showMode(mode_, caption_);
}

void SpliceBlocks::endAudition() {
    auditioning_ = false;
    view_->showAuditionCaption("Audition List");
}

// The audition flag drops before playback is stopped, so an end reported during the stop cannot
// start the next block. A pending save is served before any selection: selectBlock would load or
// clear the display, and with it the material to be saved.
void SpliceBlocks::clickBlock(int n) {
    if (n < 1 || n > kSpliceBlocks)
        return;
    endAudition();
    editor_.stopPlaying();
    if (saveToAnotherPending_) {
        selected_ = n;
        saveToAnotherPending_ = false;
        saveBlock(n);
        dialogs_.message(kOriginalStays);
        return;
    }
    selectBlock(n); // takes the old selection as the block a pending move moves
}

// Only selects or completes a move; unlike clickBlock it neither stops playback nor serves a
// pending save.
void SpliceBlocks::clickListLine(int line) {
    if (line >= 0 && line < kSpliceBlocks)
        selectBlock(line + 1);
}

// Either shows block n or, with a move pending, puts the previously selected block into slot n.
// The flag is down afterwards in both cases, so one "Move" serves one click.
void SpliceBlocks::selectBlock(int n) {
    const int moving = selected_;
    selected_ = n;
    if (n == moving)
        movePending_ = false; // a move onto itself is no move
    if (!movePending_) {
        std::error_code ec;
        const std::string file = trimmed(blocks_[n - 1]);
        if (!file.empty() && fs::is_regular_file(file, ec))
            editor_.openBlock(file);
        else
            editor_.clearDisplay();
    } else {
        // The moving block leaves its slot; the ones between close up towards it.
        const std::string name = blocks_[moving - 1];
        // Moving 2 to 5 shifts slots 3, 4, 5 down to 2, 3, 4; moving 5 to 2 shifts slots 2, 3, 4
        // up to 3, 4, 5. The upward shift overlaps its own target, so it has to run from the back
        // or it would overwrite names not yet moved.
        if (moving < n)
            std::move(blocks_.begin() + moving, blocks_.begin() + n, blocks_.begin() + moving - 1);
        else
            std::move_backward(blocks_.begin() + n - 1, blocks_.begin() + moving - 1,
                               blocks_.begin() + moving);
        blocks_[n - 1] = name;
    }
    movePending_ = false;
    displayList();
}

void SpliceBlocks::saveOnRightRelease(int n) {
    if (n < 1 || n > kSpliceBlocks)
        return;
    selected_ = n;
    saveCut();
}

void SpliceBlocks::saveCut() {
    saveBlock(selected_);
}

void SpliceBlocks::saveToAnotherBlock() {
    saveToAnotherPending_ = true;
    dialogs_.message(kChooseDestination);
}

// Pressing it a second time before a block is chosen cancels the move.
void SpliceBlocks::toggleMove() {
    movePending_ = !movePending_;
}

void SpliceBlocks::saveBlock(int n) {
    std::error_code ec;
    fs::create_directories(paths_.mix, ec);
    if (auto chosen = dialogs_.chooseSaveFile("Save block " + std::to_string(n),
                                              paths_.mix.string(), "Wave files (*.wav)")) {
        fs::path name = *chosen;
        // Only a name without any extension gets one: "Intro" becomes "Intro.wav", but "Intro.v2"
        // stays as typed.
        if (name.extension().empty())
            name += ".wav";
        blocks_[n - 1] = name.string();
        if (!editor_.holdsFile()) {
            dialogs_.message(kNoFileToSave);
        } else {
            std::string error;
            if (!editor_.saveSelection(name, &error))
                dialogs_.message(std::string(kSaveError) + "\n\r" + error);
            else
                editor_.makeStandardWave(name);
        }
    }
    displayList();
}

void SpliceBlocks::deleteBlock() {
    if (!dialogs_.ask(kDeleteBlockQuestion))
        return;
    std::error_code ec;
    const std::string file = trimmed(blocks_[selected_ - 1]);
    if (!file.empty())
        fs::remove(file, ec); // a file already gone is no error
    blocks_[selected_ - 1].clear();
    editor_.clearDisplay();
    displayList();
}

void SpliceBlocks::clearList() {
    if (!dialogs_.ask(kClearListQuestion))
        return;
    for (auto& block : blocks_) {
        std::error_code ec;
        if (const std::string file = trimmed(block); !file.empty())
            fs::remove(file, ec);
        block.clear();
    }
    displayList();
    // Going through clickBlock also ends a running audition and stops playback.
    clickBlock(1);
}

// Starts the first block from `first` on that will play, passing over empty slots and files the
// editor refuses. It returns false at the end of the list; a call with 11 does so at once, which
// is how an audition ends after block 10.
bool SpliceBlocks::playFrom(int first) {
    for (int n = first; n <= kSpliceBlocks; ++n) {
        if (isEmpty(n))
            continue;
        if (editor_.playWholeFile(trimmed(blocks_[n - 1]))) {
            auditionBlock_ = n;
            return true;
        }
    }
    return false;
}

void SpliceBlocks::auditionList() {
    if (auditioning_) {
        endAudition();
        editor_.stopPlaying();
        return;
    }
    view_->showAuditionCaption("Stop Audition");
    editor_.clearDisplay();
    selected_ = 1;
    displayList();
    if (!editor_.isPlaying() && playFrom(1))
        auditioning_ = true;
}

// Ends outside an audition are ignored, so a file played on its own does not set off the list.
void SpliceBlocks::playbackEnded() {
    if (!auditioning_)
        return;
    if (!playFrom(auditionBlock_ + 1))
        endAudition();
}

bool SpliceBlocks::glueFiles(const fs::path& destination) {
    // Works on a copy, so the names stay the same throughout the checks even if the slots change
    // meanwhile.
    const auto names = blocks_;
    std::error_code ec;
    // The old result goes before the checks, so after a refusal no earlier glue can be taken for
    // the new one.
    fs::remove(destination, ec);
    struct Block {
        std::string file;
        common::PcmWaveInfo info;
    };
    std::vector<Block> parts;
    for (int n = 1; n <= kSpliceBlocks; ++n) {
        const std::string file = trimmed(names[n - 1]);
        if (file.empty())
            continue;
        Block block{file, {}};
        std::string error;
        if (!common::readWaveHeader(file, block.info, &error)) {
            dialogs_.message("Block " + std::to_string(n) + " (" + fileNameOf(file) +
                             ") can not be glued: " + error);
            return false;
        }
        if (!block.info.drawable()) {
            dialogs_.message("Block " + std::to_string(n) + " (" + fileNameOf(file) + ") is " +
                             formatText(block.info) +
                             ", not 8 or 16-bit PCM; it can not be glued.");
            return false;
        }
        // The first non-empty slot sets the format, so with slot 1 empty, slot 2 is the measure
        // for the rest.
        if (!parts.empty() && !sameFormat(block.info, parts.front().info)) {
            dialogs_.message("Block " + std::to_string(n) + " (" + fileNameOf(file) + ") is " +
                             formatText(block.info) + ", the first block is " +
                             formatText(parts.front().info) +
                             ".\n\rEvery block must have the first block's format to be glued.");
            return false;
        }
        parts.push_back(std::move(block));
    }
    if (parts.empty())
        return false;

    fs::create_directories(destination.parent_path(), ec);
    const fs::path partial = destination.string() + ".part";
    File out(std::fopen(partial.c_str(), "wb"));
    if (!out) {
        dialogs_.message(std::string(kSaveError) + "\n\r" + destination.string());
        return false;
    }
    // The format fields come from the first block; only the byte count is built up anew.
    common::PcmWaveInfo total = parts.front().info;
    total.dataBytes = 0;
    // This header holds the place at the front and is overwritten at the end, so both must have
    // the same length or the samples behind would be damaged.
    const auto header = common::pcmWaveHeader(total, 0);
    bool ok = std::fwrite(header.data(), 1, header.size(), out.get()) == header.size();
    view_->showGlueProgress(true, {});
    std::vector<char> piece(kGluePiece);
    for (const auto& part : parts) {
        File in(std::fopen(part.file.c_str(), "rb"));
        if (!in || std::fseek(in.get(), static_cast<long>(part.info.dataOffset), SEEK_SET) != 0)
            continue; // a block that cannot be read adds nothing
        std::int64_t copied = 0;
        while (ok && copied < part.info.dataBytes) {
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(kGluePiece, part.info.dataBytes - copied));
            const std::size_t got = std::fread(piece.data(), 1, want, in.get());
            if (got == 0)
                break;
            ok = std::fwrite(piece.data(), 1, got, out.get()) == got;
            copied += static_cast<std::int64_t>(got);
            view_->showGlueProgress(
                true, fileNameOf(part.file) + "   (" +
                          std::to_string(gluePercent(copied, part.info.dataBytes)) + " %)");
        }
        // Counts the bytes really copied, not those the block's header claims. If 10000 are
        // claimed and 6000 are there, the reads give 4096, 1904 and 0, and the total grows by
        // 6000.
        total.dataBytes += copied;
    }
    // The header's sizes are known only now.
    const auto finished = common::pcmWaveHeader(total, static_cast<std::uint64_t>(total.dataBytes));
    ok = ok && std::fseek(out.get(), 0, SEEK_SET) == 0 &&
         std::fwrite(finished.data(), 1, finished.size(), out.get()) == finished.size();
    // fclose stands first so that it runs even after a failed write, and its result counts because
    // buffered data may fail only now. release() keeps the smart pointer from closing the file
    // twice.
    ok = std::fclose(out.release()) == 0 && ok;
    if (ok)
        fs::rename(partial, destination, ec);
    view_->showGlueProgress(false, {});
    // When ok holds, ec is the rename's own result, since that call overwrites whatever the
    // earlier ones left.
    if (!ok || ec) {
        fs::remove(partial, ec);
        dialogs_.message(std::string(kSaveError) + "\n\r" + destination.string());
        return false;
    }
    editor_.openBlock(destination);
    return true;
}

// Outside Splice mode the && stops before any gluing, and false tells the caller that the editor's
// content is unchanged.
bool SpliceBlocks::glueBeforeSave() {
    return mode_ == EditMode::Splice && glueFiles(glueTempFile());
}

void SpliceBlocks::createTempMix() {
    if (glueFiles(spliceFile()))
        dialogs_.message(kTempMixShown);
}

bool SpliceBlocks::renameCut() {
    std::error_code ec;
    fs::create_directories(paths_.mix, ec);
    const auto chosen =
        dialogs_.chooseSaveFile("Save recording as block " + std::to_string(selected_),
                                paths_.mix.string(), "Wave files (*.wav)");
    if (!chosen)
        return false;
    fs::path name = *chosen;
    if (name.extension().empty())
        name += ".wav";
    blocks_[selected_ - 1] = name.string();
    fs::remove(name, ec);
    // This call sets ec anew, so only its own failure counts, not that of the remove before it.
    fs::rename(paths_.temp / "TempRecord.wav", name, ec);
    if (ec)
        dialogs_.message(kRenameError);
    else
        editor_.openBlock(name);
    displayList();
    return !ec;
}

// The sum is kept in milliseconds and cut to tenths once: three blocks of 1250 ms give 37, where
// cutting each one first would give 36. It also refreshes listLength_, and displayList calls it on
// each redraw.
std::string SpliceBlocks::listLengthText() {
    std::int64_t ms = 0;
    for (int n = 1; n <= kSpliceBlocks; ++n)
        if (!isEmpty(n))
            ms += common::GetLengthOfAudioFile(trimmed(blocks_[n - 1])).milliseconds;
    listLength_ = static_cast<std::int32_t>(ms / 100);
    return tenthstoruntime(listLength_);
}

void SpliceBlocks::displayList() {
    SpliceListLines list;
    for (int i = 0; i < kSpliceBlocks; ++i) {
        const bool empty = isEmpty(i + 1);
        const std::string name = empty ? std::string() : fileNameOf(trimmed(blocks_[i]));
        list.lines[i] = empty ? std::string(5, ' ') : name;
        list.captions[i] = empty ? std::string() : blockCaption(blocks_[i]);
        list.hints[i] = "Assigned file is: " + name;
    }
    list.selectedLine = selected_ - 1;
    list.length = listLengthText();
    view_->showList(list);
}

// During an audition the playing block is blue and the other filled ones aqua; otherwise the
// selected one is red and the others yellow. An empty slot stays Normal even when selected.
void SpliceBlocks::displayTick() {
    SpliceColours colours;
    for (int n = 1; n <= kSpliceBlocks; ++n) {
        if (isEmpty(n))
            colours.blocks[n - 1] = BlockColour::Normal;
        else if (auditioning_)
            colours.blocks[n - 1] = n == auditionBlock_ ? BlockColour::Blue : BlockColour::Aqua;
        else
            colours.blocks[n - 1] = n == selected_ ? BlockColour::Red : BlockColour::Yellow;
    }
    // One tick counter serves both blinks; each colour change starts it again.
    ++blinkTicks_;
    // At 100 ms a step, the move colour changes every 0.4 s. The counter also runs while nothing
    // blinks, so the first change can come on the very next step.
    if (movePending_ && blinkTicks_ >= 4) {
        moveBlink_ = moveBlink_ == BlockColour::Red ? BlockColour::Yellow : BlockColour::Red;
        blinkTicks_ = 0;
    }
    if (auditioning_ && blinkTicks_ >= 11) {
        auditionBlink_ =
            auditionBlink_ == BlockColour::Lime ? BlockColour::Yellow : BlockColour::Lime;
        blinkTicks_ = 0;
    }
    colours.move = movePending_ ? moveBlink_ : BlockColour::Navy;
    colours.audition = auditioning_ ? auditionBlink_ : BlockColour::Lime;
    view_->showColours(colours);
}

bool SpliceBlocks::saveTempMixFiles() {
    std::error_code ec;
    fs::create_directories(paths_.mix, ec);
    // Empty slots are kept as empty entries, so an entry's position still tells its block number.
    std::vector<std::string> lines(blocks_.begin(), blocks_.end());
    std::string error;
    if (!platform::writeTextLines(paths_.setup / "TempMix.txt", lines, &error)) {
        dialogs_.notify("The splice list could not be kept: " + error);
        return false;
    }
    return true;
}

} // namespace halvex
