/*
 * Saves a range of the open audio as a cart or as a freely named file, and keeps the save and PCM
 * formats in step with the registry. A save checks the boxes, format, name and path lengths,
 * writes the range to a PCM temp file, and hands the encoding to a background job. The caller must
 * then keep calling poll(), which collects the result and lets finish() move the encoded file into
 * place and delete the carts it replaces. Until that move the library is untouched, so a failed
 * conversion costs no existing cart. `format_` is the format in force, while `saveFormat_` is the
 * one resetFormat() falls back to.
 */
#include "editor/CartSave.h"

#include "common/CartFileName.h"
#include "editor/StandardWave.h"
#include "main/recording/EncodingChain.h"
#include "platform/FileMove.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/EncodingWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace halvex {

namespace {

constexpr int kConvertBlockFrames = 8192;

// The cart number of a name as it stands (case kept, untrimmed): the part before the first
// "+", empty when that is longer than 8 characters.
std::string cartNumberAsTyped(const std::string& name) {
    // Without a "+", find() gives npos and substr() takes the whole name, so a plain name of up to
    // 8 characters counts as its own cart number.
    const auto plus = name.find('+');
    const std::string part = name.substr(0, plus);
    return platform::utf8Length(part) > 8 ? std::string() : part;
}

std::string length(const std::string& text) {
    return std::to_string(platform::utf8Length(text));
}

} // namespace

// Decodes the source block by block and feeds the encoder. Every failure goes through `fail`,
// which deletes the target, so a false result leaves no half-written file to be taken for a good
// one. The three pointers may be null.
bool convertFile(const fs::path& source, const fs::path& target,
                 const common::WaveFormatRecord& format, std::string* error,
                 std::atomic<int>* percent, std::string* logLine) {
    // Names the phase reached, for the log: the start text holds until the writer is open, the
    // trigger text from there on.
    const char* step = kStartEncodeLog;
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(target, ec);
        if (error)
            *error = why;
        if (logLine)
            *logLine = step;
        return false;
    };
    std::string why;
    auto encoding = kestrane::recording::encodingFormatFor(format, &why);
    if (!encoding)
        return fail(why);
    auto opened = platform::audio::openAudioFile(source);
    if (!opened.decoder)
        return fail(opened.error);
    auto& decoder = *opened.decoder;
    const auto info = decoder.info();
    // The writer has to know the rate of the incoming samples before it opens; the format record
    // describes only the output.
    encoding->inputRate = info.sampleRate;
    platform::audio::EncodingWriter writer;
    if (!writer.open(target, *encoding, &why))
        return fail(why);
    step = kTriggerLog;
    // Two floats for each frame, so a block of 8192 frames needs 16384.
    std::vector<float> block(2 * kConvertBlockFrames);
    std::int64_t done = 0;
    bool written = true;
    while (true) {
        const int got = decoder.read(block.data(), kConvertBlockFrames);
        if (got < 0) {
            // Closed before `fail` deletes the target, since Windows does not normally let an open
            // file be deleted.
            writer.close();
            return fail("the file " + source.string() + " could not be read to its end");
        }
        if (got == 0)
            break;
        if (!writer.write(block.data(), got)) {
            written = false;
            break;
        }
        done += got;
        // An unknown length of 0 frames skips the division. The cap at 100 covers a decoder that
        // delivers more frames than it announced; 24576 of 100000 frames shows as 24.
        if (percent && info.frames > 0)
            percent->store(static_cast<int>(std::min<std::int64_t>(100, done * 100 / info.frames)),
                           std::memory_order_relaxed);
    }
    // close() stands first in the condition so that it also runs after a failed write. A failure
    // of either is reported with the disk-full text.
    if (!writer.close(&why) || !written)
        return fail(kDiskFullMessage);
    if (percent)
        percent->store(100, std::memory_order_relaxed);
    return true;
}

// The names keep the order of formatTable(), because chooseSaveFormat() uses the picked position
// as an index into that table.
std::vector<std::string> saveFormatChoices() {
    std::vector<std::string> names;
    for (const auto& f : common::formatTable())
        names.push_back(common::formatText(f));
    return names;
}

std::optional<common::WaveFormatRecord> chooseSaveFormat(platform::Dialogs& dialogs,
                                                         const common::WaveFormatRecord& current) {
    const auto& table = common::formatTable();
    std::size_t at = 0;
    // A current format that is not in the table leaves the first row preselected.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == current)
            at = i;
    const auto pick = dialogs.chooseItem("Select Format...", saveFormatChoices(), at);
    if (!pick || *pick >= table.size())
        return std::nullopt;
    return table[*pick];
}

namespace {

// A stored format's name and details; an empty name and "Format not assigned" for none.
std::pair<std::string, std::string>
nameAndDetails(const std::optional<common::WaveFormatRecord>& record) {
    if (!record)
        return {"", "Format not assigned"};
    return {common::formatTagName(*record), common::formatDetails(*record)};
}

} // namespace

namespace {

constexpr const char* kFormatQuestion =
    "SET THE AUDIO RECORD FORMAT\n\r\n\rThe current record format is : \n\r\n\r      ";
constexpr const char* kPcmFormatQuestion =
    "SET THE PCM AUDIO RECORD FORMAT\n\r\n\rThe current record format is : \n\r\n\r      ";
constexpr const char* kFinalTooLong = "CAN NOT SAVE FINAL FILE!\n\r\n\rThe total save path is ";
constexpr const char* kTempTooLong = "CAN NOT SAVE TEMP FILE!\n\r\n\rThe total save path is ";
constexpr const char* kReplacing =
    "YOU ARE RELACING THE CURRENTLY DISPLAYED CART NUMBER !!!\n\r\n\r";
constexpr const char* kCartExists =
    "This cart number exists!\n\rDo you want to save this new filename?";
constexpr const char* kCartInUse = "This cart number is in use with file name... \n\r";
constexpr const char* kUnknownFormat =
    "IMPORTANT MESSAGE\n\r\n\rThe selected ACM format is unknown!\n\rThe format is: ";

} // namespace

std::string formatQuestion(bool pcm, const std::optional<common::WaveFormatRecord>& record) {
    const std::string nl = "\n\r";
    const auto [name, details] = nameAndDetails(record);
    return std::string(pcm ? kPcmFormatQuestion : kFormatQuestion) + name + nl + "      " +
           details + nl + nl + "Would you like to change the record format?" + nl;
}

std::string savePathTooLongMessage(bool temp, const fs::path& fullPath, const fs::path& folder,
                                   const std::string& saveName, const fs::path& dataRoot) {
    const std::string nl = "\n\r";
    const std::string folderText = common::stationPath(folder, dataRoot);
    // The limit is spelled out in the text below, so changing the constant stops the build until
    // the wording is changed with it.
    static_assert(kMaxSavePathLength == 129, "the message names the limit");
    // The folder's length is given as one more than its text, for the separator before the file
    // name: a folder of 20 characters is reported as 21.
    return std::string(temp ? kTempTooLong : kFinalTooLong) +
           std::to_string(common::stationPathChars(fullPath, dataRoot)) + " characters long." + nl +
           "The maximum path length is 129 characters." + nl + nl +
           (temp ? "The temppath is " : "The filepath is ") + folderText + nl +
           (temp ? "The temppath is " : "The filepath is ") +
           std::to_string(platform::utf8Length(folderText) + 1) + " characters long." + nl + nl +
           "The filename is " + saveName + nl + "The filename is " + length(saveName) +
           " characters long." + nl + nl +
           (temp ? "The filepath to the tempfile or filename must be shortened!"
                 : "The filepath to the library or filename must be shortened!") +
           nl + nl;
}

// Turns the boxes into a name and asks about each cart it would displace. nullopt means an illegal
// name or a "no", and the operator has already been told or asked. The answers travel in
// SaveNaming, and nothing is deleted here: finish() does that once the new file is in place.
std::optional<SaveNaming> testFilename(platform::Dialogs& dialogs, const CartBoxes& boxes,
                                       const std::string& extension,
                                       const std::string& displayedFileName,
                                       const std::vector<std::string>& libraryFiles,
                                       bool renameMode) {
    std::string message;
    const auto name = cartFileName(boxes, extension, &message);
    if (!name) {
        dialogs.message(message);
        return std::nullopt;
    }
    const std::string nl = "\n\r";
    SaveNaming naming;
    naming.name = *name;
    // The displayed cart is compared in exact case; the library's files trimmed and upper case.
    const std::string cart = platform::trim(boxes.cart);
    // With "ab12+..." displayed and "AB12" in the box this is false; the library search below,
    // which ignores case, then finds the file and asks about it as a duplicate.
    naming.replaceDisplayedCart =
        !displayedFileName.empty() && cartNumberAsTyped(displayedFileName) == cart;
    if (naming.replaceDisplayedCart) {
        if (!dialogs.ask(kReplacing + displayedFileName + "      " + nl + nl +
                         "Do you want to continue with the Save process?" + nl +
                         "The original file with this cart number will be deleted" + nl +
                         "and this one will replace it!" + nl))
            return std::nullopt;
        // Returns before the library search, so `duplicates` stays empty and finish() removes the
        // displayed file alone.
        return naming;
    }
    const std::string upper = platform::toUpperAscii(cart);
    for (const auto& entry : libraryFiles) {
        // An empty cart number matches no entry; otherwise files without a number could be taken
        // for duplicates.
        if (upper.empty() || common::GetCartNo(entry) != upper)
            continue;
        const bool yes =
            renameMode ? dialogs.ask(kCartExists)
                       : dialogs.ask(kCartInUse + entry + nl + nl +
                                     "Do you want to continue with the Save process?" + nl +
                                     "The previous file with this cart number will be deleted!");
        if (!yes)
            return std::nullopt;
        // A rename asks the question but records nothing, so the other file with that number stays
        // in the library.
        if (!renameMode)
            naming.duplicates.push_back(entry);
    }
    return naming;
}

// Looks at the categories whatever the cart type is, and in either case: "KP" passes, "Ka" is
// refused. A cart number of blanks counts as missing.
bool cartBoxesMaySave(platform::Dialogs& dialogs, const CartBoxes& boxes) {
    for (char c : platform::toUpperAscii(boxes.categories))
        if (std::string_view("ABCDEFGHLMS").find(c) != std::string_view::npos) {
            dialogs.message("The Music category field can not contain ... "
                            "A,B,C,D,E,F,G,H,L,M, or S");
            return false;
        }
    if (platform::trim(boxes.cart).empty()) {
        dialogs.message("Please enter a cart number!");
        return false;
    }
    return true;
}

bool renameCart(platform::Dialogs& dialogs, const CartBoxes& boxes, const std::string& entry,
                const SavePlaces& places) {
    std::string error;
    const fs::path old = places.library / entry;
    // Both parts must be filled: an empty library would make the path relative to the working
    // folder, and an empty entry would name the library folder itself.
    if (entry.empty() || places.library.empty() || !platform::isPlainFile(old)) {
        dialogs.message("Please select an audio file in the List!");
        return false;
    }
    const auto files = platform::listPlainFiles(places.library, &error);
    // The file keeps its own extension, as a rename converts nothing. The empty displayed name
    // switches off the replace question. The entry is still in the library list, so keeping its
    // cart number also brings up the "exists" question.
    const auto naming =
        testFilename(dialogs, boxes, fs::path(entry).extension().string(), {}, files, true);
    if (!naming) {
        dialogs.message("Save aborted");
        return false;
    }
    if (naming->name == entry)
        return true; // the name it has already
    if (!platform::renameNoReplace(old, places.library / naming->name, &error)) {
        dialogs.message("The rename could not be completed. The file may be open!");
        return false;
    }
    // The file already has its new name at this point, so a marker that cannot be written is only
    // announced and the rename still counts as done.
    if (!places.updateCommands.empty() &&
        !platform::writeMarker(places.updateCommands / ("REN-" + naming->name), &error))
        dialogs.notify("The library could not be told of the rename: " + error);
    return true;
}

// Sorts a stored value into four states. No value or an empty one is Missing; bytes without a
// readable layout are Unreadable; a layout that readWaveFormat() refuses is Unknown; the rest is
// Known. `why` carries the reason for the log.
CartSave::Stored CartSave::readStored(std::string_view value) const {
    Stored stored;
    const auto bytes = registry_.readBinary(common::kFormatsKey, value);
    if (!bytes || bytes->empty())
        return stored;
    const auto layout = common::readWaveFormatLayout(*bytes, &stored.why);
    if (!layout) {
        stored.state = Stored::State::Unreadable;
        return stored;
    }
    // Filled before the known/unknown decision, because the constructor names an Unknown format
    // from this record.
    stored.record = *layout;
    stored.state =
        common::readWaveFormat(*bytes, &stored.why) ? Stored::State::Known : Stored::State::Unknown;
    return stored;
}

std::string CartSave::unknownFormatMessage(const std::string& formatName) {
    return kUnknownFormat + formatName + "\n\r\n\r" + "Please contact Velmora support with" +
           "\n\r" + "this information at the station's Velmora support telephone number." +
           "\n\r\n\r" + "Thank you!" + "\n\r";
}

namespace {

// A record of no known kind named as the format dialogs would: its tag and layout.
std::string unknownFormatName(const common::WaveFormatRecord& r) {
    // Room for "0x", four digits and the closing zero: tag 85 is written as "0x0055".
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%04X", r.formatTag);
    return std::string("Format tag ") + tag + ", " + std::to_string(r.samplesPerSec) + " Hz, " +
           std::to_string(r.channels) + " channel(s)";
}

} // namespace

// Takes over both stored formats. A Missing value keeps the member's default without a word; an
// Unreadable save format leads straight into the format choice, so the dialogs must be ready for
// use when this object is built.
CartSave::CartSave(platform::Dialogs& dialogs, ConversionLog& log, platform::Registry& registry)
    : dialogs_(dialogs), log_(log), registry_(registry) {
    // The save format: the format's names are asked for at start (UpdateFormatString).
    const Stored save = readStored(common::kWaveFormatValue);
    switch (save.state) {
    case Stored::State::Known:
        format_ = saveFormat_ = save.record;
        break;
    case Stored::State::Unreadable:
        log_.logConversionError("The stored format WaveFormat was ignored: " + save.why);
        dialogs_.message(kNoFormat);
        selectFormat();
        break;
    case Stored::State::Unknown:
        log_.logConversionError("The stored format WaveFormat was ignored: " + save.why);
        dialogs_.message(unknownFormatMessage(unknownFormatName(save.record)));
        break;
    case Stored::State::Missing:
        break;
    }
    const Stored pcm = readStored(common::kPcmWaveFormatValue);
    // Being a known format is not enough here, the tag must be PCM as well. A known format of
    // another kind comes with an empty `why`, hence the substitute text in the log line.
    if (pcm.state == Stored::State::Known && pcm.record.formatTag == common::kWaveFormatPcm)
        pcmFormat_ = pcm.record;
    else if (pcm.state != Stored::State::Missing)
        log_.logConversionError("The stored format PCMWaveFormat was ignored: " +
                                (pcm.why.empty() ? std::string("no PCM format") : pcm.why));
}

// Returns false only when the operator declines or cancels. A pick takes effect at once, and a
// failed registry write is reported but does not undo it; the next resetFormat() goes by the
// registry again.
bool CartSave::selectFormat() {
    if (!dialogs_.ask(formatQuestion(false, format_)))
        return false;
    const auto pick = chooseSaveFormat(dialogs_, format_);
    if (!pick)
        return false;
    format_ = saveFormat_ = *pick;
    std::string error;
    if (!common::writeStoredFormat(registry_, common::kWaveFormatValue, format_, &error))
        dialogs_.message("Error saving ACM format");
    return true;
}

// Drops a format set by useMixFormat() and returns to the save format, read afresh from the
// registry. A Missing value counts as success and keeps the last `saveFormat_`. For an unusable
// one the same format is put in force, but the result is false so that the caller can say so.
bool CartSave::resetFormat() {
    const Stored stored = readStored(common::kWaveFormatValue);
    if (stored.state == Stored::State::Known)
        saveFormat_ = stored.record;
    format_ = saveFormat_;
    if (stored.state == Stored::State::Unreadable || stored.state == Stored::State::Unknown) {
        log_.logConversionError("The stored format WaveFormat was ignored: " + stored.why);
        return false;
    }
    return true;
}

void CartSave::resetFormatAsked() {
    if (!resetFormat())
        dialogs_.message(kResetError);
}

// Puts the PCM format in force without touching `saveFormat_`, so resetFormat() can go back. With
// no stored value the PCM format already held is used; with an unusable one `format_` stays as it
// was.
bool CartSave::useMixFormat() {
    const Stored stored = readStored(common::kPcmWaveFormatValue);
    if (stored.state == Stored::State::Known && stored.record.formatTag == common::kWaveFormatPcm) {
        pcmFormat_ = stored.record;
    } else if (stored.state != Stored::State::Missing) {
        log_.logConversionError("The stored format PCMWaveFormat was ignored: " +
                                (stored.why.empty() ? std::string("no PCM format") : stored.why));
        dialogs_.message(kMixFormatError);
        return false;
    }
    format_ = pcmFormat_;
    return true;
}

// Shows what the registry holds, which can differ from the format in force, for instance after
// useMixFormat().
void CartSave::showRecordFormat() {
    std::string why;
    const auto [name, details] =
        nameAndDetails(common::readStoredFormat(registry_, common::kWaveFormatValue, &why));
    dialogs_.message("GetRecordACMFormat = " + name + "," + details);
}

void CartSave::showPcmFormat() {
    std::string why;
    const auto [name, details] =
        nameAndDetails(common::readStoredFormat(registry_, common::kPcmWaveFormatValue, &why));
    dialogs_.message("PCM Format = " + name + "," + details);
}

void CartSave::showFileLayout(const fs::path& folder) {
    if (const auto file = dialogs_.chooseFile("Open", folder.string()))
        dialogs_.message(waveFormatText(*file));
}

// Offers only the PCM rows of the table. The picked number therefore counts within `pcm`, not
// within the table: if the PCM rows were 0, 3 and 4, pick 2 would mean row 4.
bool CartSave::selectPcmFormat() {
    std::string why;
    if (!dialogs_.ask(formatQuestion(
            true, common::readStoredFormat(registry_, common::kPcmWaveFormatValue, &why))))
        return false;
    std::vector<common::WaveFormatRecord> pcm;
    std::vector<std::string> names;
    std::size_t at = 0;
    for (const auto& f : common::formatTable())
        if (f.formatTag == common::kWaveFormatPcm) {
            // The size before push_back() is the position this row is about to get.
            if (f == pcmFormat_)
                at = pcm.size();
            pcm.push_back(f);
            names.push_back(common::formatText(f));
        }
    const auto pick = dialogs_.chooseItem("Select Format...", names, at);
    if (!pick || *pick >= pcm.size())
        return false;
    pcmFormat_ = pcm[*pick];
    std::string error;
    if (!common::writeStoredFormat(registry_, common::kPcmWaveFormatValue, pcmFormat_, &error))
        dialogs_.message("Error saving ACM format");
    return true;
}

// Gatekeeper for both kinds of save. An empty result means "do not save", and the operator has
// already had the reason. It stays empty even when a format is picked in the dialog, so the save
// has to be started again.
std::string CartSave::savableExtension(const SaveSource& source,
                                       const common::WaveFormatRecord& format) {
    if (source.playing) {
        dialogs_.message("The audio file can not be saved while playing!");
        return {};
    }
    if (!source.reader || !source.reader->isOpen()) {
        dialogs_.message("Please select a file to save!");
        return {};
    }
    if (busy()) {
        dialogs_.message(kBusyMessage);
        return {};
    }
    const std::string extension = common::formatExtension(format);
    if (extension.empty() || extension == "Unknown") {
        // Nothing is saved under "Unknown": the operator picks a format and saves again.
        dialogs_.message("Please select an audio format and re-save the audio file!");
        selectFormat();
        return {};
    }
    return extension;
}

// Saves under the coded cart name into the library. The format is settled before the name is
// built, because the extension comes from the format and is part of the name. A true result means
// the conversion has started, not that the cart is saved; poll() reports that.
bool CartSave::saveFile(const CartBoxes& boxes, const SaveSource& source,
                        const SavePlaces& places) {
    if (!cartBoxesMaySave(dialogs_, boxes))
        return false;
    // A stored format that cannot be taken is said, and the save goes on in the one in force.
    if (!resetFormat())
        dialogs_.message(kResetFailed);
    const std::string extension = savableExtension(source, format_);
    if (extension.empty())
        return false;
    if (places.library.empty()) {
        dialogs_.message("Please set the audio library path before saving!");
        return false;
    }
    std::string error;
    const auto files = platform::listPlainFiles(places.library, &error);
    auto naming = testFilename(dialogs_, boxes, extension, source.displayedFileName, files);
    if (!naming)
        return false;
    Pending save;
    save.finalFile = places.library / naming->name;
    save.naming = std::move(*naming);
    return startConversion(std::move(save), source, places, format_, true);
}

// Saves under a chosen name in the given format, leaving `format_` alone. The name takes the
// extension of the format whatever was typed. No cart question is asked and no duplicates are
// noted, so finish() deletes no other cart.
bool CartSave::saveAs(const fs::path& chosen, const common::WaveFormatRecord& format,
                      const SaveSource& source, const SavePlaces& places) {
    const std::string extension = savableExtension(source, format);
    if (extension.empty())
        return false;
    if (chosen.filename().empty() || chosen.stem().empty())
        return false;
    Pending save;
    save.naming.name = fs::path(chosen.filename()).replace_extension(extension).string();
    save.finalFile = chosen.parent_path() / save.naming.name;
    return startConversion(std::move(save), source, places, format, false);
}

// Writes the range as PCM before returning, then starts the encoding. `numbered` selects the "Save
// error: n" messages of a cart save over the plain texts of saveAs(). On a false result no job was
// started and `pending_` is unchanged.
bool CartSave::startConversion(Pending save, const SaveSource& source, const SavePlaces& places,
                               const common::WaveFormatRecord& format, bool numbered) {
    // Refers into `save`, so it must not be used after `save` is moved into `pending_` at the end.
    const std::string& name = save.naming.name;
    save.places = places;
    save.displayedFileName = source.displayedFileName;
    // Only the last dot counts as the extension, so a "00.0" inside a coded name survives. Both
    // work files lie in the temp folder and share the cart's name.
    save.tempFile = places.temp / fs::path(name).replace_extension(".TMP");
    save.acmFile = fs::path(save.tempFile).replace_extension(".ACM");
    bool tooLong = false;
    // Both paths are measured before giving up, so the operator sees both messages at once and can
    // shorten everything in one go.
    if (common::stationPathChars(save.finalFile, places.dataRoot) > kMaxSavePathLength) {
        dialogs_.message(savePathTooLongMessage(false, save.finalFile, save.finalFile.parent_path(),
                                                name, places.dataRoot));
        tooLong = true;
    }
    if (common::stationPathChars(save.tempFile, places.dataRoot) > kMaxSavePathLength) {
        dialogs_.message(
            savePathTooLongMessage(true, save.tempFile, places.temp, name, places.dataRoot));
        tooLong = true;
    }
    if (tooLong)
        return false;
    // The committed selection lies outside the file after a nudge past an end: what of it is
    // in the file is saved.
    std::int64_t first = source.first;
    std::int64_t count = source.count;
    const std::int64_t total = source.reader->totalFrames();
    if (first < 0 || first + count > total) {
        if (numbered)
            dialogs_.message("Save error: 1");
        // The end is worked out before `first` is clamped, or the range would shift. With 1000
        // frames, a start of -100 and a count of 500, the end is 400 and frames 0 to 399 are
        // saved. A start of 1200 leaves a count of 0, which is refused below.
        const std::int64_t end = std::clamp<std::int64_t>(first + count, 0, total);
        first = std::clamp<std::int64_t>(first, 0, total);
        count = std::max<std::int64_t>(0, end - first);
    }
    if (count <= 0) {
        dialogs_.message("There is no file to save! ");
        return false;
    }
    std::string error;
    std::error_code ec;
    fs::remove(save.acmFile, ec);
    // The old temp file goes first; one that will not go is replaced by the rename below, or
    // the save ends there.
    if (!fs::remove(save.tempFile, ec) && ec && fs::exists(fs::symlink_status(save.tempFile, ec))) {
        log_.logConversionError("Save file: the old " + save.tempFile.string() +
                                " could not be deleted");
        if (numbered)
            dialogs_.message("Save error: 5");
    }
    // Written under a name of its own and renamed when complete, so the .TMP name does not come to
    // stand for a partly written range.
    const fs::path part = save.tempFile.string() + ".part";
    if (!common::writePcmRange(*source.reader, first, count, part, part, &error)) {
        log_.logConversionError("Save file: " + save.tempFile.string() + ": " + error);
        dialogs_.message(numbered ? std::string("Save error: 6") : error);
        return false;
    }
    fs::rename(part, save.tempFile, ec);
    if (ec) {
        log_.logConversionError("Save file: " + save.tempFile.string() + ": " + ec.message());
        // Comes after the log line because it overwrites `ec`, which holds the reason the rename
        // failed.
        fs::remove(part, ec);
        dialogs_.message(numbered ? std::string("Save error: 7")
                                  : "Error saving file! " + save.tempFile.string());
        return false;
    }
    // The paths and the format are captured by value, since `save` is moved away and the arguments
    // end with this call while the job is still running. The job touches neither dialogs nor log;
    // its text goes back in the JobResult for poll() to write.
    job_.startWork([this, temp = save.tempFile, acm = save.acmFile, format]() -> JobResult {
        std::string why;
        std::string line;
        if (!convertFile(temp, acm, format, &why, &job_.progress(), &line)) {
            JobResult failed(false, why);
            failed.log.push_back(line);
            return failed;
        }
        return {true};
    });
    pending_ = std::move(save);
    return true;
}

// To be called repeatedly while a save runs. nullopt means there is nothing to report yet, an
// empty path means the save failed and the operator was told, and any other path is the finished
// file.
std::optional<fs::path> CartSave::poll() {
    if (!job_.finished() || !pending_)
        return std::nullopt;
    const JobResult result = job_.take();
    // Taken out of `pending_` before any dialog opens, so a poll() arriving meanwhile finds
    // nothing and cannot finish the same save twice.
    const Pending save = std::move(*pending_);
    pending_.reset();
    for (const auto& line : result.log)
        log_.logConversionError(line);
    std::error_code ec;
    // The PCM copy has served its purpose whether or not the encoding worked.
    fs::remove(save.tempFile, ec);
    if (!result.ok) {
        // The library and the old file are as they were; no partial file stays behind.
        fs::remove(save.acmFile, ec);
        log_.logConversionError("Save file: " + save.finalFile.filename().string() + ": " +
                                result.error);
        dialogs_.message(result.error == kDiskFullMessage ? result.error
                                                          : "Error saving file! " + result.error);
        return fs::path();
    }
    return finish(save);
}

// Moves the encoded file into place first and deletes the old carts afterwards; the other way
// round, a failed move would leave the library with neither. Once the move has succeeded, later
// troubles are only reported and the new file is still returned.
fs::path CartSave::finish(const Pending& save) {
    std::string error;
    // The new file takes its place in one step; the old one is there until then.
    if (!platform::moveReplacing(save.acmFile, save.finalFile, &error)) {
        std::error_code ec;
        fs::remove(save.acmFile, ec);
        log_.logConversionError("Save file: " + save.finalFile.string() + ": " + error);
        dialogs_.message("Error saving file! " + error);
        return {};
    }
    const fs::path folder = save.finalFile.parent_path();
    // Decides between the two commands below: true once an old cart has made way, and from the
    // start when the displayed cart was to be replaced.
    bool replaced = save.naming.replaceDisplayedCart;
    const auto removeOld = [&](const std::string& name) {
        const fs::path old = folder / name;
        // An old name equal to the new one already holds the new audio after the move; deleting it
        // would destroy the cart just saved.
        if (old == save.finalFile) {
            replaced = true; // taken over by the rename
            return true;
        }
        std::error_code ec;
        // A file that is already gone counts as removed; only one that still exists is a failure.
        if (!fs::remove(old, ec) && fs::exists(old, ec))
            return false;
        replaced = true;
        return true;
    };
    if (save.naming.replaceDisplayedCart && !removeOld(save.displayedFileName))
        dialogs_.message("Unable to delete: " + (folder / save.displayedFileName).string());
    for (const auto& name : save.naming.duplicates)
        if (!removeOld(name))
            dialogs_.message("Could not delete the duplicate cart no: " + name);
    // Only a file saved in the library folder itself is announced, so saveAs() to another folder
    // writes no command. Saving "1234+..." gives "NEW-1234+...", or "REN-1234+..." when it took
    // the place of an old cart.
    if (!save.places.updateCommands.empty() && folder == save.places.library) {
        const std::string command =
            (replaced ? "REN-" : "NEW-") + save.finalFile.filename().string();
        if (!platform::writeMarker(save.places.updateCommands / command, &error))
            log_.logConversionError("Save file: the command " + command +
                                    " could not be written: " + error);
    }
    return save.finalFile;
}

} // namespace halvex
