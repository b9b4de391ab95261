#pragma once

#include "common/Id3Tag.h"
#include "common/StationPath.h"
#include "editor/CartSave.h"
#include "editor/ConversionErrorLog.h"
#include "editor/EditorRecorder.h"
#include "editor/MpegJobs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Mass conversion: every WAV, MP2 and MP3 file of a source folder is copied (or decoded) to a
// temp file in TempFls, normalized, trimmed of its quiet ends, run through the encoding chain
// into the save format and tagged with an ID3v1 tag, in a destination folder. The source
// files are only read. The work is a state machine moved one step per tick of the editor's
// 100 ms clock. Each file's work (copy or decode, normalize, trim, encode) runs start to end on
// a file worker of its own, which publishes the end of each stage; the state machine takes the
// stages in their order, one a tick, so a tick that finds a stage still running passes it by
// and a tick never waits on a worker. While the current file encodes, the next audio file's
// worker already works on it, so the files' work overlaps and only the taking is in order.
namespace halvex {

namespace fs = std::filesystem;

// The title and text fields of a coded file name as "title+text": the text after the first
// "+" up to the next, then up to the next "+" or "."; empty when the name (without folder,
// trimmed) holds fewer than two "+". Not the library's decoder of a whole coded name.
std::string codedTitleAndText(std::string_view fileName); // GetFilenameData (mass conversion)
// A tag record of a coded name: its title and text as title and artist, the rest empty.
common::ID3TagRecord tagFromCodedName(std::string_view fileName); // FilenameDataToSongrecord
// The source's ID3v1 tag; when it has no title, the record of its coded name.
common::ID3TagRecord conversionTag(const fs::path& source);

// The "ID3" name of a converted file: title + "+" + artist (each made fit for a file name,
// at most 30 characters), its text after the last "." replaced by `extension`. Empty when the
// record gives no name or the name is not safe to join to a folder.
std::string tagFileName(const common::ID3TagRecord& tag, const std::string& extension);

// A name given the extension: the text from the last "." on is replaced, or the extension is
// appended when there is no ".".
std::string withExtension(const std::string& name, const std::string& extension);

// The save's progress read-out: "ACM Mpeg Encode: 40%" for an MPEG save format, "ACM Wav
// convert: 40%" for any other.
std::string saveProgressText(const std::string& extension, int percent);

// The longest path of a converted file, counted as the station spells it under the data root
// and as it stands elsewhere (common/StationPath.h); a longer one is cut to 125 characters and
// given its extension again.
inline constexpr std::size_t kMaxConvertedPath = common::kMaxStationPathChars;
inline constexpr std::size_t kCutConvertedPath = 125;

inline constexpr const char* kNoAudioFiles =
    "There are NO audio files in this directory to convert!";
inline constexpr const char* kLongNamesQuestion =
    "Some converted filenames are longer than 129 chars and will be truncated to 129.  Is this "
    "OK?";
inline constexpr const char* kTerminated = "Conversion has been manually terminated";
// A destination folder whose own path leaves no room for a name within the limit: no cut
// can help, so the run is refused before any file is touched.
std::string destinationTooLongMessage(const std::string& folder, std::size_t chars);
inline constexpr const char* kManuallyStopped = "Mass convert has been manually stopped!";
inline constexpr const char* kFinished = "Finished mass conversion.";
inline constexpr const char* kStillEnding =
    "The stopped conversion is still ending its last step; start again in a moment.";

// The read-outs and lamps of the panel.
struct MassProgress {
    std::string elapsed = "00:00:00.0";   // elapsedtimepnl
    std::string average = "-----";        // label48
    std::string estimatedTotal = "-----"; // label57
    std::string files;                    // Panel15
    std::string remaining = "-----";      // Panel14
    std::string copy;                     // copyled
    std::string decode;                   // label58
    std::string normalize = "-----";      // normalizingLED
    std::string trim = "-----";           // silenceLED
    std::string encode;                   // mpegencodetimerpnl
    std::string editorDecode;             // the edit window's decode read-out (Label4)
    bool copyBusy = false;
    bool decodeBusy = false;
    bool normalizeBusy = false;
    bool trimBusy = false;
    bool encodeBusy = false;
};

class MassConvertView {
public:
    virtual ~MassConvertView() = default;
    virtual void showProgress(const MassProgress& progress) {}
    // The source list: folder, all its files and the count text ("3 audio files").
    virtual void showSource(const fs::path& folder, const std::vector<std::string>& files,
                            const std::string& count) {}
    virtual void showDestination(const fs::path& folder, const std::vector<std::string>& files) {}
    virtual void showCurrentEntry(int index) {} // selected and made the top entry
    virtual void showLogLine(const std::string& line) {}
    virtual void showBusyCursor(bool busy) {}
};

// The level settings the conversion applies to a file, read from the Norm and Silence boxes
// when its work starts: the Norm box's level ("0": full scale) and the Silence box's level as
// the Trim button takes it (held to 20..70 dB, 40 for a box without a number).
struct MassLevels {
    std::optional<int> normTarget; // none: full scale
    int trimThreshold = 0;         // amplitude on the 16-bit scale
};
MassLevels massLevels(const LevelBoxes& boxes);

class MassConversion final : public ClockStep {
public:
    MassConversion(platform::Clock& clock, platform::Dialogs& dialogs, ConversionErrorLog& log,
                   CartSave& encoding, const LevelBoxes& levelBoxes, fs::path tempFolder,
                   fs::path dataRoot);
    ~MassConversion() override;

    void attachView(MassConvertView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // "Select Directory": the folder of the file the operator picks.
    bool selectDirectory();
    // The source folder: its files are listed and "Converted Files" inside it becomes the
    // destination (unless one was chosen).
    void setSourceFolder(const fs::path& folder);
    // "Change Directory" -> "OK": the destination of every later run.
    void chooseDestination(const fs::path& folder);
    // "Name" / "ID3".
    void setNameFromTags(bool fromTags) { nameFromId3_ = fromTags; }
    bool nameFromTags() const { return nameFromId3_; }

    void start();   // MassConvertFiles("Start")
    void stop();    // MassConvertFiles("Stop")
    void process(); // MassConvertFiles("Process"): one step
    void clockStep() override { process(); }

    bool running() const { return running_; }
    // A file's worker has not been let go yet: during a run, and after a stop or the end until
    // the workers' present stages have ended and their files are cleared.
    bool ending() const;
    const MassProgress& progress() const { return progress_; }
    const fs::path& sourceFolder() const { return sourceFolder_; }
    const fs::path& destinationFolder() const { return destFolder_; }
    const std::vector<std::string>& sourceFiles() const { return entries_; }
    int audioFileCount() const { return audioCount_; }
    int filesDone() const { return filesDone_; }
    std::string formatLine() const; // Label23: the format's name and details
    const std::string& extension() const { return extension_; }

    // Double click on a file of either list: its coded-name data, then its tag.
    void showFileData(const fs::path& file);

private:
    void log(const std::string& message);
    void collectEnds();
    // Lets go of retired chains whose workers have ended (all of them, waiting, with `wait`).
    void reapRetired(bool wait = false);
    void showReadouts();
    void prepare();
    void startEncode();
    void finishFile();
    void giveUpFile(const std::string& why);
    void nextEntry(bool afterFile);
    void endSequence(bool resetLamps);
    void resetLamps();
    void clearFlags();
    struct Chain;
    std::unique_ptr<Chain> startChain(int index);
    void startLookAhead();
    void retire(std::unique_ptr<Chain> chain, bool stopped);
    std::optional<fs::path> destinationFor(const fs::path& source, std::string* why);
    // The destination folder's length as counted, with the separator after it.
    std::size_t destinationFolderChars() const;
    fs::path tempFileFor(const fs::path& source) const;
    fs::path entryPath(int index) const;
    void listDestination();

    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    ConversionErrorLog& log_;
    CartSave& encoding_;
    const LevelBoxes& levelBoxes_;
    fs::path temp_;
    fs::path dataRoot_;
    MassConvertView defaultView_;
    MassConvertView* view_ = &defaultView_;
    MassProgress progress_;

    bool running_ = false;
    bool decodeBusy_ = false;
    bool tempReady_ = false;
    bool normalizeBusy_ = false;
    bool normalized_ = false;
    bool trimBusy_ = false;
    bool trimDone_ = false;
    bool encodeBusy_ = false;
    bool encodeFinished_ = false;
    int encodeDelay_ = 0;
    bool nameFromId3_ = false;

    fs::path sourceFolder_;
    std::vector<std::string> entries_;
    int index_ = 0;
    fs::path sourceFile_;
    fs::path destFolder_;
    fs::path chosenDest_;
    fs::path destFile_;
    fs::path tempFile_;
    std::string extension_;
    common::WaveFormatRecord format_;
    std::set<std::string> takenNames_;
    int audioCount_ = 0;
    int filesDone_ = 0;
    std::int64_t startMs_ = 0;
    std::int32_t elapsedTenths_ = 0;
    std::int32_t avgTenths_ = 0;

    std::unique_ptr<Chain> current_; // the work of the file at `index_`
    std::unique_ptr<Chain> next_;    // the next audio file's, started while this one encodes
    // Chains done with (finished, given up or stopped) whose workers may not have ended yet:
    // the tick after a worker's end lets it go, removing a stopped chain's files.
    std::vector<std::unique_ptr<Chain>> retired_;
};

} // namespace halvex
