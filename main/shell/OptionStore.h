#pragma once

#include "main/shell/SetupPassword.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::shell {

// Every marker, value and list file of the setup folder (and the few files elsewhere that
// start-up reads or creates), each with one meaning, one default and one reader.
enum class OptionFile {
    // Start-up and screens
    SetupFile,
    JinglesFile,
    TimeRecFile,
    Windows10SelectionFixed,
    Windows10Fixed,
    Windows10,
    DoNotSetPlaySoundCardVolumes,
    DoNotMessage,
    ClassicLook,
    Tavrin,
    RemoteSchedPath,
    Mode,
    OpeningOmbrix,
    KestraneIsOpen,
    AutomationIsOn,
    PlayOnStart,
    PlayRandomOnStart,
    RandomEnabled,
    MusicScheduling,
    AboutOmbrixAir,
    OpeningScreen,
    SetupPassword,
    SetupMasterCodes,
    HelpAddress,
    CallLetters,
    FullServiceSatChannels,
    ComportTwo,
    DefaultVolume,
    PathToLibrary,
    TRecWindow,
    DockSourceTitles,
    JockNames,
    ImportAudioTime,
    RandomPlayTemplate,
    ProtectedBitRates,
    DisableMusicReset,
    TwelveHourClock,
    BackToBack,
    MinGameOverlap,
    DontStopAudio,
    ClassicComport,
    TriggerValue,
    TimeOverTop,
    MusicNames,
    TimeSync,
    TestOn,
    Console,
    EomIntroExtro,
    AirProtect,
    PlayShortAgain,
    PlayStopTime,
    NormalPriority,
    HighPriority,
    Affinity,
    CategorySeparations,
    // Sound devices and the interface unit
    AudioParameters,
    DisableAutoAdjustRecordLevel,
    SilenceSenseOnly,
    CueCodecTestLevel,
    SoundCardNames,
    CorvexComport,
    CurrentCueChannel,
    ZarvikDrive,
    ZarvikCurrentFolder,
    // Library
    LibrarySize,
    TavrinFixed,
    AudioLibrary,
    CartRotations,
    // Watchdog and start-up log
    AutomationMonitor,
    CloseOmbrixGracefully,
    RestartOmbrix,
    OmbrixIsFrozenTest,
    SwitcherOn,
    TimedEventOn,
    PlayListEmpty,
    Silence,
    OmbrixAudio,
    StartupLog,
    // Other folders of the data root
    TuneGenie,
    WeekScheduleFile,
    PlayLog,
    SpotLog,
    HelpManual,
    SerialPortHelp,
    SoundCardsHelp,
    Count
};

enum class OptionKind {
    Marker,   // only its presence counts
    Value,    // line 1 (or a fixed number of lines)
    List,     // one item a line, read and written whole
    DataFile, // a file of its own format, created when missing
    RichText, // a rich-text document
};

enum class OptionPlace {
    Setup,         // the setup folder of the data root in use
    LocalSetup,    // the setup folder of this PC's own data root
    FixedSetup,    // <system drive>/Velmora/Ombrix/KestraneSetup, whatever the data root
    SystemDrive,   // the root of the system drive
    CurrentFolder, // the program's current folder on the system drive
    DataRoot,      // a path under the data root, folders separated by "/"
};

struct OptionEntry {
    OptionFile id;
    const char* name; // the file name (or the path under the data root)
    OptionKind kind;
    OptionPlace place;
    // What an absent file means. For value files the value itself; for list files the lines
    // joined by "\n", where "#" stands for the line number when `defaultCount` > 0; for
    // markers "absent".
    const char* defaultText;
    int defaultCount;       // number of default lines generated from `defaultText`, or 0
    const char* markerLine; // the explanatory line a marker is written with; nullptr: empty
    const char* meaning;
};

// Where the files are: the data root in use, this PC's own data root (they differ on a
// scheduling PC working on the air PC's root), the system drive standing for "C:" and the
// program's current folder.
struct OptionPlaces {
    std::filesystem::path dataRoot;
    std::filesystem::path localDataRoot;
    std::filesystem::path systemDrive;
    std::filesystem::path currentFolder;
};

// The switcher source titles or jock names as the start-up reads them: the lines for the list
// on screen and the entries of the name table (empty where the file has no line).
struct NameList {
    std::vector<std::string> listLines;
    std::vector<std::string> tableEntries;
};

// "Time Sync": the two time-sync fields; present = the time sync is switched on.
struct TimeSyncSetting {
    bool enabled = false;
    std::string field1;
    std::string field2;
};

// The one typed store of the setup folder's files. Readers give the catalogue's default for
// a missing file, a missing line or a line that is no number; writers clear the read-only
// bit and replace the file atomically. Each file is guarded on its own: a failure leaves the
// old file and reports false.
class OptionStore {
public:
    explicit OptionStore(OptionPlaces places);

    static std::span<const OptionEntry> catalogue();
    static const OptionEntry& entry(OptionFile id);

    const OptionPlaces& places() const { return places_; }
    // A scheduling PC switching between its own and the air PC's data root.
    void setDataRoot(const std::filesystem::path& dataRoot) { places_.dataRoot = dataRoot; }
    std::filesystem::path setupFolder() const;
    std::filesystem::path localSetupFolder() const;
    std::filesystem::path pathOf(OptionFile id) const;

    // --- every kind -------------------------------------------------------------------
    // The file exists (for "Disable Music Reset": any of its three spellings).
    bool exists(OptionFile id) const;
    std::optional<std::vector<std::string>> readLines(OptionFile id) const;
    std::optional<std::string> readFirstLine(OptionFile id) const;
    bool writeLines(OptionFile id, const std::vector<std::string>& lines);
    bool writeValue(OptionFile id, std::string_view line) {
        return writeLines(id, {std::string(line)});
    }
    // Deletes the file (every spelling); true when none is left.
    bool remove(OptionFile id);
    // The default lines of a value or list file.
    static std::vector<std::string> defaultLines(OptionFile id);

    // --- markers ----------------------------------------------------------------------
    // On: creates the marker with its explanatory line; off: deletes it.
    bool setMarker(OptionFile id, bool on);

    // --- value files ------------------------------------------------------------------
    // Line 1 as a whole number; the catalogue default when the file or line is missing or no
    // number.
    int readNumber(OptionFile id) const;
    // Line 1, trimmed; the catalogue default when the file is missing or unreadable.
    std::string readText(OptionFile id) const;

    // --- readers with rules -----------------------------------------------------------
    // "Import Audio Time in Tenths.txt" in the fixed setup folder: line 1; a missing file is
    // written with "150" and gives 150; a line that is no number gives 150.
    int readImportAudioTime();
    // "Full Service Sat Channels.txt": nullopt when missing (the value stays as it is);
    // limited to 3..6; no number or unreadable gives 6.
    std::optional<int> readFullServiceSatChannels() const;
    // The limit applied to a typed or stored channel count: 3..6, no number 6.
    static int limitSatChannels(std::string_view text);
    // "TRec Window": the timed-record window in seconds; missing, empty or no number: 1800.
    int readTRecWindow() const;
    // "Audio Parameters.txt": six numbers; a missing file or any line missing or no number
    // gives all six defaults 2, 1, 1, 3, 1, 3.
    std::array<int, 6> readAudioParameters() const;
    // "Protected Bit Rates.txt": the numbers of lines 1 to 5, as many as there are (stops at
    // the first line that is no number); empty when missing: the built-in values stay.
    std::vector<int> readProtectedBitRates() const;
    // "Dock Source Titles.txt": 16 switcher source titles.
    NameList readDockSourceTitles() const;
    // "Jock Names.txt": 20 satellite jock names.
    NameList readJockNames() const;
    // "PlayShortAgain.txt": nullopt when missing or line 1 blank (unchanged); no number: 10.
    std::optional<int> readPlayShortAgain() const;
    // "PlayStopTime.txt": line 1 negated; nullopt when missing or blank; no number: 0.
    std::optional<int> readPlayStopTime() const;
    // "Min Game Overlap.txt": nullopt when missing; no number: 0.
    std::optional<int> readMinGameOverlap() const;
    // "Call Letters.txt": line 1 trimmed; empty when missing or unreadable.
    std::string readCallLetters() const { return readText(OptionFile::CallLetters); }
    TimeSyncSetting readTimeSync() const;
    // "Setup Password": the lock of the setup screen, kept as a salted hash; a plain value of
    // an older installation is taken once and stored as a hash at the next write. A file that
    // holds no text (binary bytes: a damaged or foreign file) is no password anyone typed: it
    // is refused and reads as no file, with the reason in `damage` when given.
    SetupPassword readSetupPassword(std::string* damage = nullptr) const;
    // Written readable by the owner only.
    bool writeSetupPassword(const SetupPassword& password);
    // The password file, when there is one, is made readable by its owner only (a file of an
    // older installation may be readable by everyone); notes for the log when its mode changed.
    std::vector<std::string> keepSetupPasswordPrivate() const;

private:
    std::filesystem::path pathFor(const OptionEntry& e, std::string_view name) const;

    OptionPlaces places_;
};

} // namespace kestrane::shell
