#pragma once

#include "common/PcmFrameReader.h"
#include "common/StationPath.h"
#include "common/WaveFormat.h"
#include "editor/CartNaming.h"
#include "editor/LevelTools.h"
#include "editor/MpegJobs.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Saving a cart into the audio library: the selection is written as a PCM wave into the temp
// folder, run through the station's encoding chain into the save format (resampled to its rate)
// and only then moved over its place in the library; the main program hears of it through a
// "NEW-" or "REN-" command file. Every question comes before anything is deleted, and a failed
// step leaves the library and the old file as they were.
namespace halvex {

namespace fs = std::filesystem;

// Runs `source` (any file the decoder opens) through the encoding chain into `target` in
// `format`: RIFF WAVE whose fmt chunk is the format record. The source is resampled to the
// format's rate. On a failure the partial target is removed and `error` says why ("Can't
// write to file, disk full ?" when the writing failed); `percent`, when given, follows the
// progress; `logLine`, when given, takes the conversion log's line for the failing part:
// "Encode error: start encode" when the chain could not start, "Encode: trigger" when it
// failed on its way.
bool convertFile(const fs::path& source, const fs::path& target,
                 const common::WaveFormatRecord& format, std::string* error = nullptr,
                 std::atomic<int>* percent = nullptr,
                 std::string* logLine = nullptr); // ACMConvertFile
inline constexpr const char* kStartEncodeLog = "Encode error: start encode";
inline constexpr const char* kTriggerLog = "Encode: trigger";

inline constexpr const char* kDiskFullMessage = "Can't write to file, disk full ?";

// "Select Format...": the format table's entries as the chooser lists them, tag name first.
std::vector<std::string> saveFormatChoices();
// The operator's pick from the table, starting at `current`; nullopt when cancelled.
std::optional<common::WaveFormatRecord> chooseSaveFormat(platform::Dialogs& dialogs,
                                                         const common::WaveFormatRecord& current);

// The question before the chooser: the format `record` names (nullopt: none is stored) and
// whether it is the PCM format of the mix folders.
std::string formatQuestion(bool pcm, const std::optional<common::WaveFormatRecord>& record);

// The longest save path, in characters, for the library file and for its temp file; a path
// under the data root is counted as the station spells it (common/StationPath.h).
inline constexpr std::size_t kMaxSavePathLength = common::kMaxStationPathChars;
// The message of a save path over that length (`temp` for the temp file's): the paths it names
// and their lengths are the ones counted, so a folder under `dataRoot` is named as the station
// spells it.
std::string savePathTooLongMessage(bool temp, const fs::path& fullPath, const fs::path& folder,
                                   const std::string& saveName, const fs::path& dataRoot);

// The naming test's outcome: the coded name and what the save replaces once it is done.
struct SaveNaming {
    std::string name;
    bool replaceDisplayedCart = false;
    // Library files carrying the same cart number, to go once the new file is in place.
    std::vector<std::string> duplicates;
};

// The naming test: the coded name of the boxes, then the displayed-cart question (cart number
// of the displayed name in exact case against the trimmed cart box) or, when that does not
// hold, one question for each library file whose cart number (trimmed, upper case) is the
// box's. A No, or an illegal character, gives nullopt; nothing is deleted here.
std::optional<SaveNaming> testFilename(platform::Dialogs& dialogs, const CartBoxes& boxes,
                                       const std::string& extension,
                                       const std::string& displayedFileName,
                                       const std::vector<std::string>& libraryFiles,
                                       bool renameMode = false); // TestFilename

// Where a save reads and writes.
struct SavePlaces {
    fs::path library;
    fs::path temp;           // TempFls
    fs::path updateCommands; // empty: no commands are written
    fs::path dataRoot;       // the editor's root, where path limits count the station's spelling
};

// The checks "Save File" makes on the boxes before anything else, also in rename mode: no
// music category letter (A-H, L, M, S) in the category box and a cart number. False with the
// message shown.
bool cartBoxesMaySave(platform::Dialogs& dialogs, const CartBoxes& boxes);

// "Save File" in the library list's rename mode: the library file `entry` takes the coded name
// of the boxes with its own extension. Every question of the naming test comes first; the file
// is renamed without replacing another, and "REN-<new name>" is written only once it carries
// its new name, so the library never hears of a rename that did not happen. True when renamed.
bool renameCart(platform::Dialogs& dialogs, const CartBoxes& boxes, const std::string& entry,
                const SavePlaces& places); // the rename road of fcImageBtn12Click

// What the save takes from the edit session.
struct SaveSource {
    common::PcmFrameReader* reader = nullptr; // the open file; null when none
    std::int64_t first = 0;
    std::int64_t count = 0;
    bool playing = false;
    std::string displayedFileName;
};

class CartSave {
public:
    static constexpr const char* kBusyMessage =
        "A file is still being encoded; the save can wait until it is done.";

    static constexpr const char* kNoFormat =
        "No audio encode format has been selected. Please select one!";
    static constexpr const char* kResetFailed = "Can not set encode wave format!";
    static constexpr const char* kResetError = "ResetACMRecordWaveFormat error";
    static constexpr const char* kMixFormatError = "SetACMMixWaveFormat error";

    // The save formats are kept in the station's registry values: `WaveFormat` (the format of
    // "Save File" and "Save as", shared with the main program's recorder) and `PCMWaveFormat`
    // (the PCM format of the mix folders' "File" and "Bed" saves). Both are read here; a value
    // that is missing keeps the default (MPEG Layer-3 128 kBit/s stereo, PCM 16-bit stereo
    // 44.1 kHz). A `WaveFormat` that holds no format record says so ("No audio encode format has
    // been selected. Please select one!") and the format question follows; one that holds a
    // format no save can be made in says which ("IMPORTANT MESSAGE ... unknown"); either is
    // logged and the default kept, so that nothing is ever saved in a format of no known kind.
    CartSave(platform::Dialogs& dialogs, ConversionLog& log, platform::Registry& registry);

    // The message about a stored format of no known kind, naming it.
    static std::string unknownFormatMessage(const std::string& formatName);

    const common::WaveFormatRecord& format() const { return format_; }
    // Until the next save takes the stored format again (when one is stored); `selectFormat`
    // is the operator's choice that is kept.
    void setFormat(const common::WaveFormatRecord& format) { format_ = saveFormat_ = format; }
    // "Set ACM save format": first the question naming the current format; on Yes the chooser
    // over the table, whose pick is stored as `WaveFormat` ("Error saving ACM format" when it
    // cannot be: the next save then takes the format that is stored, as the recorder does).
    // False when answered No or the chooser was cancelled.
    bool selectFormat(); // SetACMRecordFormat
    // The stored `WaveFormat` taken again (the main program's recorder shares it), as every
    // "Save File" and "Save as" does first; without a stored value the format stays. False, the
    // format staying and the reason logged, when the stored value is no format a save can be
    // made in; the caller says so.
    bool resetFormat(); // ResetACMRecordWaveFormat
    // The same asked for on its own (a click on "Right Marker"): a failure shows
    // "ResetACMRecordWaveFormat error".
    void resetFormatAsked();
    const common::WaveFormatRecord& pcmFormat() const { return pcmFormat_; }
    // "Set PCM save format": the question naming the stored `PCMWaveFormat` ("Format not
    // assigned" when none is stored), then the chooser over the table's PCM entries; the pick
    // is stored as `PCMWaveFormat`. The save format itself stays.
    bool selectPcmFormat(); // SetPCMRecordFormat
    // The stored PCM format of the mix folders becomes the save format until the stored
    // `WaveFormat` is taken again (the next save, or `resetFormat`). A stored value that is no
    // PCM format of the table shows "SetACMMixWaveFormat error" and the last one stays: false.
    bool useMixFormat(); // SetACMMixWaveFormat
    // The stored formats in a message: "GetRecordACMFormat = " or "PCM Format = ", the
    // format's name, "," and its details (an empty name and "Format not assigned" when nothing
    // is stored).
    void showRecordFormat(); // GetRecordACMFormat
    void showPcmFormat();    // GetPCMFormat
    // A file picked in the open dialog (starting in `folder`), its layout in a message
    // ("Stereo-16bit-44100"; empty for a file that is not PCM).
    void showFileLayout(const fs::path& folder); // Label38Click

    // "Save File": checks, naming, the temp wave, then the conversion on the file worker.
    // False when a step refused or failed (its message shown); true once the conversion runs.
    bool saveFile(const CartBoxes& boxes, const SaveSource& source, const SavePlaces& places);
    // "Save as", "File" and "Bed": the selection through the chain in `format` into the file
    // the operator chose, its extension made the format's (".mp3", ".mp2", ".wav"); no naming
    // test and nothing replaced but a file of the same name. A save into the library folder
    // tells the main program with "NEW-". Same refusals and limits as "Save File".
    bool saveAs(const fs::path& chosen, const common::WaveFormatRecord& format,
                const SaveSource& source, const SavePlaces& places); // SaveBlockViaSAVEAS
    bool busy() const { return job_.running() || job_.finished(); }
    int percent() const { return job_.percent(); }

    // The end of a conversion, on the GUI thread: nothing while it runs. Once the save is over
    // it returns the library file saved, or an empty path when the save failed.
    std::optional<fs::path> poll();

private:
    // A stored value: missing, no format record, a record of no format the table holds, or a
    // format.
    struct Stored {
        enum class State { Missing, Unreadable, Unknown, Known } state = State::Missing;
        common::WaveFormatRecord record;
        std::string why;
    };
    Stored readStored(std::string_view value) const;
    struct Pending {
        SaveNaming naming;
        SavePlaces places;
        fs::path tempFile;
        fs::path acmFile;
        fs::path finalFile;
        std::string displayedFileName;
    };
    // The refusals every save shares (playing, no file, the chain busy, a format without an
    // extension); the format's extension, or empty when refused (the message shown).
    std::string savableExtension(const SaveSource& source, const common::WaveFormatRecord& format);
    // `numbered`: "Save File", whose failing steps say their number ("Save error: 6").
    bool startConversion(Pending save, const SaveSource& source, const SavePlaces& places,
                         const common::WaveFormatRecord& format, bool numbered);
    fs::path finish(const Pending& save);

    platform::Dialogs& dialogs_;
    ConversionLog& log_;
    platform::Registry& registry_;
    // The save format: the stored `WaveFormat`, else the default; `format_` is the one in force
    // (the mix folders' PCM format after `useMixFormat`, until the next reset).
    common::WaveFormatRecord saveFormat_ = common::mpegLayer3Format(44100, 128, 2);
    common::WaveFormatRecord format_ = saveFormat_;
    common::WaveFormatRecord pcmFormat_ = common::pcmFormat(44100, 16, 2);
    FileJob job_;
    std::optional<Pending> pending_;
};

} // namespace halvex
