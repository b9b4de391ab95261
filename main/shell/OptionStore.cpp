/*
 * Turns an option's id into the path of a small file and reads, writes, tests or removes that
 * file, with a catalogue row supplying the name, folder and default. Every path goes from `entry`
 * through `pathFor`; the platform helpers then do the reading and writing. The only state is the
 * set of root folders, so nothing is cached and each read goes to the disk again. Readers that
 * return a plain value fall back to the catalogue default, while those that return an optional let
 * the caller see that the file gave nothing. Reading leaves the disk alone except in
 * `readImportAudioTime`, which creates its missing file.
 */
#include "main/shell/OptionStore.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cassert>
#include <system_error>

namespace kestrane::shell {
namespace fs = std::filesystem;

namespace {

using K = OptionKind;
using P = OptionPlace;
using F = OptionFile;

// Fills the default column of marker rows. It describes the state without a file and is not file
// content: `defaultLines` gives no lines for a marker, and `setMarker` writes `markerLine`
// instead.
constexpr const char* kAbsent = "absent";

// What "Random Enabled.txt" says to whoever opens it.
constexpr const char* kRandomEnabledLine =
    "If this file exists, Ombrix will automatically load audio events into the cart list for "
    "automation play. Ombrix will try to load three music events (type M)followed by a jingle "
    "event (type J). If music and jingle events do not exist, Ombrix will play randomly from the "
    "entire audio library";

// The catalogue, in the order of the enum.
constexpr std::array<OptionEntry, static_cast<std::size_t>(F::Count)> kCatalogue{{
    {F::SetupFile, "KestraneSetup.kst", K::DataFile, P::Setup, "", 0, nullptr,
     "the setup file, 34 lines; created empty when missing"},
    {F::JinglesFile, "KestraneJingles.kst", K::DataFile, P::Setup, "", 0, nullptr,
     "the ten banks of the cart wall; created empty when missing"},
    {F::TimeRecFile, "KestraneTimeRec.kst", K::DataFile, P::Setup, "", 0, nullptr,
     "the timed-record list; created empty when missing"},
    {F::Windows10SelectionFixed, "Windows 10 Selection.txt", K::Marker, P::FixedSetup, kAbsent, 0,
     nullptr, "the Windows 10 question was asked (absent: ask)"},
    {F::Windows10Fixed, "Windows 10.txt", K::Marker, P::FixedSetup, kAbsent, 0, nullptr,
     "Windows 10 mode chosen at the start question"},
    {F::Windows10, "Windows 10.txt", K::Marker, P::Setup, kAbsent, 0, "Windows 10 enabled",
     "Windows 10 mode"},
    {F::DoNotSetPlaySoundCardVolumes, "Do Not Set Play Sound Card Volumes.txt", K::Marker,
     P::FixedSetup, kAbsent, 0, nullptr,
     "do not unmute or raise the playback devices at start (absent: devices reset)"},
    {F::DoNotMessage, "DoNotMessage.txt", K::Marker, P::Setup, kAbsent, 0,
     "This file stops messages about PC performance being displayed during startup.",
     "no PC warnings at start (absent: warnings)"},
    {F::ClassicLook, "Classic Look", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "run the font check at start"},
    {F::Tavrin, "Tavrin", K::Marker, P::LocalSetup, kAbsent, 0, "Start in Tavrin mode",
     "this PC is a scheduling PC (absent: on-air PC)"},
    {F::RemoteSchedPath, "RemoteSchedPath", K::Value, P::LocalSetup, "", 0, nullptr,
     "line 1: the air PC's data root used by a scheduling PC (absent: asked for)"},
    {F::Mode, "Mode.txt", K::Value, P::Setup, "", 0, nullptr,
     "line 1: \"CORVEX\", \"STUDIOS\" or \"ZEVRA\" (absent: no mode button pressed)"},
    {F::OpeningOmbrix, "Opening Ombrix.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "start-up in progress"},
    {F::KestraneIsOpen, "Kestrane Is Open.txt", K::Marker, P::Setup, kAbsent, 0, "",
     "the main program runs (one empty line; air PC only)"},
    {F::AutomationIsOn, "Automation is On", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "automation was running; after an improper shutdown it starts again once"},
    {F::PlayOnStart, "Play On Start.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "start automation at the end of power-up; random play on after every scan"},
    {F::PlayRandomOnStart, "Play Random On Start.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "random play on and automation started one second later at power-up"},
    {F::RandomEnabled, "Random Enabled.txt", K::Marker, P::Setup, kAbsent, 0, kRandomEnabledLine,
     "random play on after every library scan"},
    {F::MusicScheduling, "Music Scheduling.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "the Library Manager offers the music clocks and the numbered category names"},
    {F::AboutOmbrixAir, "About Ombrix Air.rtf", K::RichText, P::Setup, "", 0, nullptr,
     "rich text of the about panel on an air PC"},
    {F::OpeningScreen, "Opening Screen", K::Value, P::Setup, "", 0, nullptr,
     "line 1: the main screen last shown; nothing reads it"},
    {F::SetupPassword, "Setup Password", K::Value, P::Setup, "", 0, nullptr,
     "line 1: the setup-screen password as a salted hash; empty = no lock"},
    // The maker's two support codes, accepted through the Enter key of the password panel;
    // kept as salted hashes like the password.
    {F::SetupMasterCodes, "Setup Master Codes", K::List, P::Setup,
     "pbkdf2-sha256$100000$MYUNjNyhQqlhrz5tw3KWOA==$CRbEqeuY3SOZhDC7vjZgMb5nzcQQeYcL/roWT6IitXI=\n"
     "pbkdf2-sha256$100000$miLPr1AlVaBT+sutDJnrAQ==$yHkAIc8u32MwPfAClNxdC2cO16QSQ7wCJG4bx7075/o=",
     0, nullptr, "the setup screen's master codes as salted hashes, one a line"},
    {F::HelpAddress, "Help Address.txt", K::Value, P::Setup,
     "https://www.velmora.example/help-center", 0, nullptr,
     "line 1: the maker's online help page the HELP button opens"},
    {F::CallLetters, "Call Letters.txt", K::Value, P::Setup, "", 0, nullptr,
     "line 1: the station's call letters (trimmed)"},
    {F::FullServiceSatChannels, "Full Service Sat Channels.txt", K::Value, P::Setup, "6", 0,
     nullptr, "line 1: number of full-logic satellite channels, 3 to 6"},
    {F::ComportTwo, "Comport Two.txt", K::List, P::Setup, "", 0, nullptr,
     "line 1: port number of the second serial port; line 2: its baud rate"},
    {F::DefaultVolume, "Default Volume", K::Value, P::Setup, "", 0, nullptr,
     "line 1: the default mixer volume; nothing reads it"},
    {F::PathToLibrary, "Path to Library.txt", K::Value, P::Setup, "C:\\Velmora\\Ombrix\\Library", 0,
     nullptr, "line 1: the library folder"},
    {F::TRecWindow, "TRec Window", K::Value, P::Setup, "1800", 0, nullptr,
     "line 1: the timed-record window in seconds"},
    {F::DockSourceTitles, "Dock Source Titles.txt", K::List, P::Setup, "Source # name", 16, nullptr,
     "switcher source titles, one a line (16 read)"},
    {F::JockNames, "Jock Names.txt", K::List, P::Setup, "Jock # name", 20, nullptr,
     "satellite jock names, one a line (20 read)"},
    {F::ImportAudioTime, "Import Audio Time in Tenths.txt", K::Value, P::FixedSetup, "150", 0,
     nullptr,
     "line 1: idle main-clock ticks between two runs of the update commands and the "
     "import folder; written when missing"},
    {F::RandomPlayTemplate, "Random Play Template.txt", K::Value, P::Setup, "JMMM", 0, nullptr,
     "line 1: the random-play template of cart types"},
    {F::ProtectedBitRates, "Protected Bit Rates.txt", K::List, P::Setup, "", 0, nullptr,
     "lines 1-5: five whole numbers (absent: the built-in values stay)"},
    {F::DisableMusicReset, "Disable Music Reset", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "any of its three spellings: music reset off (absent: on)"},
    {F::TwelveHourClock, "Twelve hour clock.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "12-hour clock display (absent: 24-hour)"},
    {F::BackToBack, "Back to Back.txt", K::List, P::Setup, "40\n3\n2\n2\n2\n2", 0, nullptr,
     "exactly 6 lines: the six whole numbers of the back-to-back rules"},
    {F::MinGameOverlap, "Min Game Overlap.txt", K::Value, P::Setup, "0", 0, nullptr,
     "line 1: minimum event overlap in thousandths of a second"},
    {F::DontStopAudio, "DontStopAudio", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "do not stop the audio"},
    {F::ClassicComport, "Classic Comport.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "classic COM-port mode"},
    {F::TriggerValue, "Trigger value.txt", K::Value, P::Setup, "2000", 0, nullptr,
     "line 1: the recorder's trigger value"},
    {F::TimeOverTop, "TimeOverTop.txt", K::Value, P::Setup, "3000", 0, nullptr,
     "line 1: music merge time over the top of the hour in tenths"},
    {F::MusicNames, "MusicNames.txt", K::List, P::Setup, "", 0, nullptr,
     "lines shown in the music name memo (absent: unchanged)"},
    {F::TimeSync, "Time Sync", K::List, P::Setup, "\n", 0, nullptr,
     "lines 1 and 2: the two time-sync fields; present: time sync on"},
    {F::TestOn, "Test On", K::Marker, P::Setup, kAbsent, 0, nullptr, "test mode"},
    {F::Console, "Console", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "the console check box starts checked"},
    {F::EomIntroExtro, "EOM Intro-extro.txt", K::Marker, P::Setup, kAbsent, 0,
     "If this file exists, Kestrane is using EOM times to start the \n"
     "next event in automation. If the file does not exist, then \n"
     "classic Kestrane Intro / extro calcultations are used \n"
     "(where the smaller of the two is the overlap time)",
     "segues at end-of-message times (absent: classic intro/extro)"},
    {F::AirProtect, "AirProtect", K::Marker, P::Setup, kAbsent, 0, "On Air Protection",
     "air test of each hour while it is loaded (absent: off)"},
    {F::PlayShortAgain, "PlayShortAgain.txt", K::Value, P::Setup, "10", 0, nullptr,
     "line 1: play-list length delay, 0-1000 ms"},
    {F::PlayStopTime, "PlayStopTime.txt", K::Value, P::Setup, "0", 0, nullptr,
     "line 1: play-list stop delay, 0-10 tenths"},
    {F::NormalPriority, "NormalPriority", K::Marker, P::LocalSetup, kAbsent, 0,
     "Application priority set to NORMAL", "normal process priority (absent: high)"},
    {F::HighPriority, "HighPriority", K::Marker, P::LocalSetup, kAbsent, 0, nullptr,
     "removed at every start and when normal priority is chosen"},
    {F::Affinity, "Affinity.txt", K::Value, P::Setup, "1", 0, nullptr,
     "line 1: processor affinity mask"},
    {F::CategorySeparations, "Category Separations.txt", K::List, P::Setup, "0", 0, nullptr,
     "lines 2 to 101: the 100 music category separations (0 for an unreadable line)"},
    {F::AudioParameters, "Audio Parameters.txt", K::List, P::Setup, "2\n1\n1\n3\n1\n3", 0, nullptr,
     "6 lines: output priority, output mode, output size, output buffers, ring size, "
     "ring buffers"},
    {F::DisableAutoAdjustRecordLevel, "Disable Auto-adjust Record Level.txt", K::Marker, P::Setup,
     kAbsent, 0, nullptr, "the sound search leaves the mixers and microphone levels"},
    {F::SilenceSenseOnly, "Silence Sense Only.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "the sound search uses the silence sensor only"},
    {F::CueCodecTestLevel, "Cue Codec Test Level.txt", K::Value, P::Setup, "1000", 0, nullptr,
     "line 1: threshold of the cue peak level for the test tone"},
    {F::SoundCardNames, "Sound Card Names.txt", K::List, P::Setup, "", 0, nullptr,
     "a header line, an empty line, then the name of every mixer device"},
    {F::CorvexComport, "CorvexComport.txt", K::Value, P::Setup, "", 0, nullptr,
     "line 1: COM number of the interface unit tried first (absent: automatic search)"},
    {F::CurrentCueChannel, "CurrentCueChannel.txt", K::Value, P::Setup, "", 0, nullptr,
     "line 1: the interface unit's last cue-channel reply"},
    {F::ZarvikDrive, "Zarvik.txt", K::Marker, P::SystemDrive, kAbsent, 0, nullptr,
     "developer file: every interface-unit reply shown; a test button in test mode"},
    {F::ZarvikCurrentFolder, "Zarvik.txt", K::Marker, P::CurrentFolder, kAbsent, 0, nullptr,
     "developer file: the cue peak read-out is shown"},
    {F::LibrarySize, "LibrarySize.txt", K::Value, P::Setup, "0", 0, nullptr,
     "line 1: the smallest library size (absent: no minimum)"},
    {F::TavrinFixed, "Tavrin", K::Marker, P::FixedSetup, kAbsent, 0, nullptr,
     "library size counted as on a scheduling PC"},
    {F::AudioLibrary, "Audio Library.txt", K::List, P::Setup, "", 0, nullptr,
     "names of all files of the library folder; nothing reads it"},
    {F::CartRotations, "CartRotations.txt", K::List, P::Setup, "", 0, nullptr,
     "cart numbers of the rotation members chosen last (absent: no marks)"},
    {F::AutomationMonitor, "Automation Monitor.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "exchange states with the outside watchdog"},
    {F::CloseOmbrixGracefully, "Close Ombrix Gracefully.txt", K::Marker, P::Setup, kAbsent, 0,
     nullptr, "written by the watchdog: stop everything"},
    {F::RestartOmbrix, "Restart Ombrix.txt", K::Marker, P::Setup, kAbsent, 0, nullptr,
     "the watchdog's restart request"},
    {F::OmbrixIsFrozenTest, "Ombrix is Frozen Test.txt", K::Value, P::Setup, "", 0, nullptr,
     "heartbeat: date and time while monitoring"},
    {F::SwitcherOn, "Switcher On.txt", K::Value, P::Setup, "", 0, nullptr,
     "present while the program switcher is not \"00\""},
    {F::TimedEventOn, "Timed Event On.txt", K::Value, P::Setup, "", 0, nullptr,
     "present while the timed-event timer runs"},
    {F::PlayListEmpty, "Play List Empty.txt", K::Value, P::Setup, "", 0, nullptr,
     "present while play-list slot 1 is empty"},
    {F::Silence, "Silence.txt", K::Value, P::Setup, "", 0, nullptr,
     "the time, while the unit reports silence"},
    {F::OmbrixAudio, "Ombrix Audio.txt", K::Value, P::Setup, "", 0, nullptr,
     "the time, while the audio engine reports audio"},
    {F::StartupLog, "Kestrane Startup Log.txt", K::List, P::Setup, "", 0, nullptr,
     "the start-up log"},
    {F::TuneGenie, "Streaming Services/Tune Genie.txt", K::List, P::DataRoot, "", 0, nullptr,
     "lines 1-4: the song-service settings (absent: unchanged)"},
    {F::WeekScheduleFile, "KestraneSchdl/PCSched.kst", K::DataFile, P::DataRoot, "", 0, nullptr,
     "the week schedule; created when missing"},
    {F::PlayLog, "KestraneLogs/PCLog.kst", K::DataFile, P::DataRoot, "", 0, nullptr,
     "the play log; created empty when missing"},
    {F::SpotLog, "KestraneLogs/SpotLog.kst", K::DataFile, P::DataRoot, "", 0, nullptr,
     "the spot log; created empty when missing"},
    {F::HelpManual, "KestraneHelp/KestraneOmbrix.rtf", K::RichText, P::DataRoot,
     "The KestraneOmbrix Manual, KestraneOmbrix.rtf, was not found!", 0, nullptr,
     "the manual text of the help box"},
    {F::SerialPortHelp, "KestraneHelp/Serial Port Help.rtf", K::RichText, P::DataRoot, "", 0,
     nullptr, "the serial-port help"},
    {F::SoundCardsHelp, "KestraneHelp/SoundCards.rtf", K::RichText, P::DataRoot, "", 0, nullptr,
     "the help of the sound-card panel"},
}};

// Compares each row's id with its index. `entry` uses the id as the index without searching, so
// two swapped rows would silently give each option the other's file name, folder and default.
constexpr bool catalogueInEnumOrder() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (static_cast<std::size_t>(kCatalogue[i].id) != i)
            return false;
    return true;
}
// Makes a misplaced row a build error, so a new option needs its enum value and its catalogue row
// at the same position.
static_assert(catalogueInEnumOrder(), "catalogue rows must follow the OptionFile order");

// "Disable Music Reset" was created by hand under three spellings over the years.
constexpr std::array<const char*, 3> kDisableMusicResetNames{
    "Disable Music Reset", "Disable Music Reset.txt", "Disable Music Reset.txt.txt"};

// Cuts at each '\n', so n newlines give n + 1 lines. "40\n3\n2\n2\n2\n2" gives six lines, and the
// time-sync default "\n" gives two empty ones.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The text behind the last newline is a line too, even when it is empty; without this step the
    // last value of a default such as "2\n1\n1\n3\n1\n3" would be lost.
    out.push_back(cur);
    return out;
}

// Puts the numbers 1 to `count` in the place of the '#': "Source # name" with 16 gives "Source 1
// name" to "Source 16 name". Only the first '#' is replaced.
std::vector<std::string> expandNumbered(std::string_view pattern, int count) {
    std::vector<std::string> out;
    // The pattern must contain a '#'. With none, `find` gives npos, npos + 1 wraps to 0, and the
    // whole pattern would stand both before and after the number.
    const auto hash = pattern.find('#');
    for (int n = 1; n <= count; ++n)
        out.push_back(std::string(pattern.substr(0, hash)) + std::to_string(n) +
                      std::string(pattern.substr(hash + 1)));
    return out;
}

// The catalogue default as a number, or 0 when that text is not a whole number. Numeric defaults
// are therefore kept in one place, the catalogue row.
int defaultNumber(OptionFile id) {
    return platform::parseWholeNumber(OptionStore::entry(id).defaultText).value_or(0);
}

// A name file's lines over the defaults: each line it has replaces the default in both lists;
// where it has none the table's entry is empty.
void takeNameLines(NameList& names, const std::vector<std::string>& lines) {
    // The table's size sets the limit, so further lines of the file are ignored, and `listLines`
    // must be at least as long. With a file of 2 jock names, entries 3 to 20 become empty in the
    // table while the list still shows "Jock 3 name" to "Jock 20 name".
    for (std::size_t i = 0; i < names.tableEntries.size(); ++i) {
        if (i < lines.size()) {
            names.listLines[i] = lines[i];
            names.tableEntries[i] = lines[i];
        } else {
            names.tableEntries[i].clear();
        }
    }
}

} // namespace

OptionStore::OptionStore(OptionPlaces places) : places_(std::move(places)) {}

// The span views a constant array with static storage, so it and the rows behind it stay valid for
// the whole run.
std::span<const OptionEntry> OptionStore::catalogue() {
    return kCatalogue;
}

// A direct index by enum value, which the compile-time order check makes correct. `Count` is one
// past the last row and must not be passed; the assert tells of it only in builds that keep
// asserts.
const OptionEntry& OptionStore::entry(OptionFile id) {
    assert(id != OptionFile::Count);
    return kCatalogue[static_cast<std::size_t>(id)];
}

fs::path OptionStore::setupFolder() const {
    return places_.dataRoot / "KestraneSetup";
}
// Separate from the data root because some files belong to this PC. `RemoteSchedPath` is one of
// them: it names the data root a scheduling PC uses, so it has to be found without knowing that
// root.
fs::path OptionStore::localSetupFolder() const {
    return places_.localDataRoot / "KestraneSetup";
}

// The name is passed apart from the row because one option, `DisableMusicReset`, has several file
// names in the same place. The row then only decides the folder.
fs::path OptionStore::pathFor(const OptionEntry& e, std::string_view name) const {
    switch (e.place) {
    case P::Setup:
        return setupFolder() / name;
    case P::LocalSetup:
        return localSetupFolder() / name;
    // This place hangs on the system drive and not on the data root, so moving the data root
    // leaves these files where they are. "Windows 10.txt" exists in both places under two ids,
    // which are two independent files.
    case P::FixedSetup:
        return places_.systemDrive / "Velmora" / "Ombrix" / "KestraneSetup" / name;
    case P::SystemDrive:
        return places_.systemDrive / name;
    case P::CurrentFolder:
        return places_.currentFolder / name;
    // Names of this place carry their own subfolder, as "KestraneLogs/PCLog.kst" does; the slash
    // makes it a folder level below the data root.
    case P::DataRoot:
        return places_.dataRoot / fs::path(std::string(name));
    }
    // Reached only with a value outside the enumerators handled above. The switch has no default
    // case, so a compiler can warn when a new place is added without a path.
    return setupFolder() / name;
}

// The path under the catalogue name. For `DisableMusicReset` this is the first of three spellings:
// `setMarker` creates that one, while `exists` and `remove` go through all of them.
fs::path OptionStore::pathOf(OptionFile id) const {
    const auto& e = entry(id);
    return pathFor(e, e.name);
}

// Uses the error-code form of the file-system call, so an unreachable folder does not throw but
// counts as the file being absent.
bool OptionStore::exists(OptionFile id) const {
    std::error_code ec;
    if (id == OptionFile::DisableMusicReset) {
        // One spelling is enough for the option to be on, so all must be tried before the answer
        // can be false.
        for (const char* name : kDisableMusicResetNames)
            if (fs::exists(pathFor(entry(id), name), ec))
                return true;
        return false;
    }
    return fs::exists(pathOf(id), ec);
}

std::optional<std::vector<std::string>> OptionStore::readLines(OptionFile id) const {
    return platform::readTextLines(pathOf(id));
}

std::optional<std::string> OptionStore::readFirstLine(OptionFile id) const {
    return platform::readFirstLine(pathOf(id));
}

// The read-only flag is taken off first, since it could make the write fail. Only the write
// decides the result; whether the flag could be cleared is not looked at.
bool OptionStore::writeLines(OptionFile id, const std::vector<std::string>& lines) {
    const fs::path path = pathOf(id);
    platform::clearReadOnly(path);
    return platform::writeTextLines(path, lines);
}

// Success means that the file is gone afterwards, not that this call deleted it, so removing an
// absent file returns true. `OnAirOptions::toggle` relies on false here to leave its box ticked
// when the marker stays.
bool OptionStore::remove(OptionFile id) {
    std::error_code ec;
    // All three spellings go. A single one left behind would keep the option on and make the
    // closing `exists` check report failure.
    if (id == OptionFile::DisableMusicReset) {
        for (const char* name : kDisableMusicResetNames)
            fs::remove(pathFor(entry(id), name), ec);
    } else {
        fs::remove(pathOf(id), ec);
    }
    // The errors of the removals above are not looked at; this second look at the disk replaces
    // them.
    return !exists(id);
}

// Tried in this order: a row with a count is a numbered pattern, a marker or an empty default has
// no lines, and other text is split at its newlines. An empty default gives no lines at all,
// whereas "\n" gives two empty lines.
std::vector<std::string> OptionStore::defaultLines(OptionFile id) {
    const auto& e = entry(id);
    if (e.defaultCount > 0)
        return expandNumbered(e.defaultText, e.defaultCount);
    if (e.kind == K::Marker || std::string_view(e.defaultText).empty())
        return {};
    return splitLines(e.defaultText);
}

// Valid for rows of the marker kind only. Switching on overwrites a marker that is already there,
// and switching off succeeds when there was none.
bool OptionStore::setMarker(OptionFile id, bool on) {
    const auto& e = entry(id);
    assert(e.kind == K::Marker);
    if (!on)
        return remove(id);
    const fs::path path = pathOf(id);
    platform::clearReadOnly(path);
    // A null line and an empty one differ: null leaves the content to `writeMarker`, while "", as
    // for `KestraneIsOpen`, goes on below and writes one empty line.
    if (e.markerLine == nullptr)
        return platform::writeMarker(path);
    // An explanatory text of several lines is written one line a line.
    std::vector<std::string> lines;
    std::string_view text = e.markerLine;
    // Each round takes the text before the newline and then drops it together with the newline.
    // The end-of-message text has three newlines, so three lines come from the loop and the fourth
    // from the statement after it. A text without a newline skips the loop.
    for (std::size_t nl; (nl = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(nl + 1))
        lines.emplace_back(text.substr(0, nl));
    lines.emplace_back(text);
    return platform::writeTextLines(path, lines);
}

// A file that gives no line and a line that is no whole number both end at the catalogue default:
// "abc" in "TRec Window" reads as 1800. The number is returned as read, with no range applied.
int OptionStore::readNumber(OptionFile id) const {
    const auto line = readFirstLine(id);
    if (!line)
        return defaultNumber(id);
    return platform::parseWholeNumber(*line).value_or(defaultNumber(id));
}

// The default serves only when no line could be read. A first line of blanks counts as the
// operator's choice and comes back as empty text, so a missing template file gives "JMMM" but a
// blank line does not.
std::string OptionStore::readText(OptionFile id) const {
    const auto line = readFirstLine(id);
    if (!line)
        return entry(id).defaultText;
    return platform::trim(*line);
}

// Not const, because it creates the file with the default "150" when it is missing, which gives
// the operator something to edit. Text that is no number also yields 150, but the file is then
// left as it is.
int OptionStore::readImportAudioTime() {
    const auto line = readFirstLine(OptionFile::ImportAudioTime);
    if (!line) {
        std::error_code ec;
        // No first line does not prove that the file is missing. This check keeps a file that
        // exists but gave no line from being overwritten. The result of the write is not used: the
        // default applies for this run either way.
        if (!fs::exists(pathOf(OptionFile::ImportAudioTime), ec))
            writeValue(OptionFile::ImportAudioTime, entry(OptionFile::ImportAudioTime).defaultText);
        return defaultNumber(OptionFile::ImportAudioTime);
    }
    return platform::parseWholeNumber(*line).value_or(defaultNumber(OptionFile::ImportAudioTime));
}

// Keeps the count within 3 to 6: "2" becomes 3, "9" becomes 6 and "5" stays 5. Text that is no
// number counts as 6, which is also the catalogue default.
int OptionStore::limitSatChannels(std::string_view text) {
    const auto n = platform::parseWholeNumber(text);
    if (!n)
        return 6;
    if (*n < 3)
        return 3;
    if (*n > 6)
        return 6;
    return *n;
}

// Nothing is returned only when the file is absent. Once it exists the result lies between 3 and
// 6, whatever it contains.
std::optional<int> OptionStore::readFullServiceSatChannels() const {
    std::error_code ec;
    if (!fs::exists(pathOf(OptionFile::FullServiceSatChannels), ec))
        return std::nullopt;
    const auto line = readFirstLine(OptionFile::FullServiceSatChannels);
    // The temporary string made by `value_or` lives until the end of this full expression, so the
    // view given to the limiter stays valid during the call.
    return limitSatChannels(line.value_or(""));
}

int OptionStore::readTRecWindow() const {
    return readNumber(OptionFile::TRecWindow);
}

// All six values come from the file or none do. A file holding 4, 2, x, 3, 1, 3 gives the defaults
// 2, 1, 1, 3, 1, 3, not a mixture with the readable 4 and 2. Lines after the sixth are ignored.
std::array<int, 6> OptionStore::readAudioParameters() const {
    std::array<int, 6> defaults{};
    const auto d = defaultLines(OptionFile::AudioParameters);
    // Indexes the default lines without a size check, so the catalogue text of this row must keep
    // at least six lines.
    for (std::size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = platform::parseWholeNumber(d[i]).value_or(0);
    const auto lines = readLines(OptionFile::AudioParameters);
    if (!lines || lines->size() < defaults.size())
        return defaults;
    std::array<int, 6> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto n = platform::parseWholeNumber((*lines)[i]);
        if (!n)
            return defaults;
        values[i] = *n;
    }
    return values;
}

// Returns up to five numbers, and an empty vector when the file cannot be read. The caller must
// look at the size before it uses a position.
std::vector<int> OptionStore::readProtectedBitRates() const {
    std::vector<int> values;
    const auto lines = readLines(OptionFile::ProtectedBitRates);
    if (!lines)
        return values;
    for (std::size_t i = 0; i < lines->size() && i < 5; ++i) {
        const auto n = platform::parseWholeNumber((*lines)[i]);
        // Stops instead of skipping, so that each value keeps the position of its line. From 128,
        // 192, x, 256 come 128 and 192; skipping would have moved 256 into third place.
        if (!n)
            break;
        values.push_back(*n);
    }
    return values;
}

// Both lists start as "Source 1 name" to "Source 16 name" and stay so without a file.
NameList OptionStore::readDockSourceTitles() const {
    const auto defaults = defaultLines(OptionFile::DockSourceTitles);
    NameList out{defaults, defaults};
    if (const auto lines = readLines(OptionFile::DockSourceTitles))
        takeNameLines(out, *lines);
    return out;
}

// With a file this works like the dock titles. Without one the two lists differ: the list line
// reads "Jock 1 name" and the table entry "Jock #1 name".
NameList OptionStore::readJockNames() const {
    const auto defaults = defaultLines(OptionFile::JockNames);
    NameList out{defaults, defaults};
    if (const auto lines = readLines(OptionFile::JockNames)) {
        takeNameLines(out, *lines);
        return out;
    }
    // Without the file the table's own default names carry a "#" before the number.
    for (std::size_t i = 0; i < defaults.size(); ++i)
        out.tableEntries[i] = "Jock #" + std::to_string(i + 1) + " name";
    return out;
}

// A missing file or a blank first line gives no value, so the caller can leave its setting alone.
// Text that is present but no number gives the default, 10.
std::optional<int> OptionStore::readPlayShortAgain() const {
    const auto line = readFirstLine(OptionFile::PlayShortAgain);
    if (!line || platform::trim(*line).empty())
        return std::nullopt;
    return platform::parseWholeNumber(*line).value_or(defaultNumber(OptionFile::PlayShortAgain));
}

// The file holds a positive delay and the caller receives it negated: "5" comes back as -5. The
// default is returned without the sign change, which makes no difference while it is 0.
std::optional<int> OptionStore::readPlayStopTime() const {
    const auto line = readFirstLine(OptionFile::PlayStopTime);
    if (!line || platform::trim(*line).empty())
        return std::nullopt;
    const auto n = platform::parseWholeNumber(*line);
    return n ? -*n : defaultNumber(OptionFile::PlayStopTime);
}

// The file is looked for first because `readNumber` gives 0 both for a missing file and for an
// unreadable line. Here the first gives no value and the second gives 0.
std::optional<int> OptionStore::readMinGameOverlap() const {
    std::error_code ec;
    if (!fs::exists(pathOf(OptionFile::MinGameOverlap), ec))
        return std::nullopt;
    return readNumber(OptionFile::MinGameOverlap);
}

// The file itself is the switch: once it can be read, time sync is on, even with no lines in it. A
// field whose line is missing keeps its initial value, hence the size check before each access.
TimeSyncSetting OptionStore::readTimeSync() const {
    TimeSyncSetting s;
    const auto lines = readLines(OptionFile::TimeSync);
    if (!lines)
        return s;
    s.enabled = true;
    if (lines->size() > 0)
        s.field1 = (*lines)[0];
    if (lines->size() > 1)
        s.field2 = (*lines)[1];
    return s;
}

// No readable line gives an empty password. A line in stored form goes straight to `fromStored`;
// any other line does so only after the whole file was searched for control bytes. `damage` may be
// null and is written only when such bytes are found, so a caller that reuses the string has to
// clear it first.
SetupPassword OptionStore::readSetupPassword(std::string* damage) const {
    const auto line = readFirstLine(OptionFile::SetupPassword);
    if (!line)
        return {};
    if (!SetupPassword::isStoredForm(platform::trim(*line))) {
        // Hashing control bytes as if typed would lock the screen with a password no one
        // knows.
        const auto bytes = platform::readFile(pathOf(OptionFile::SetupPassword));
        const bool binary =
            bytes && std::any_of(bytes->begin(), bytes->end(), [](char c) {
                const auto u = static_cast<unsigned char>(c);
                // The unsigned value matters: where char is signed, an accented letter such as
                // 0xE9 would be negative and pass for a control byte. As 233 it is accepted, while
                // 0x00 and 0x7F count as binary. Tab, CR and LF are ordinary in a text file.
                return (u < 0x20 && c != '\r' && c != '\n' && c != '\t') || u == 0x7F;
            });
        if (binary) {
            if (damage)
                *damage = "it holds binary bytes, not a password";
            return {};
        }
    }
    return SetupPassword::fromStored(*line);
}

std::vector<std::string> OptionStore::keepSetupPasswordPrivate() const {
    return platform::keepOwnerOnly(pathOf(OptionFile::SetupPassword));
}

// Returns true only when both the permissions and the hash were set. On failure a file that was
// there before is not removed, while one created by this call is.
bool OptionStore::writeSetupPassword(const SetupPassword& password) {
    const fs::path path = pathOf(OptionFile::SetupPassword);
    platform::clearReadOnly(path);
    // The file is made owner-only before the hash goes in, and the atomic write keeps that.
    std::error_code ec;
    // Remembered before anything is created, because afterwards a file made here could not be told
    // from one that already held a password, and the clean-up must delete only the former.
    const bool existed = fs::exists(path, ec);
    if (!existed && !platform::writeMarker(path))
        return false;
    // `replace` sets exactly read and write for the owner and drops every other bit, including
    // those an existing file had.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    ec);
    // The error check comes first, so the hash is not written when the permissions could not be
    // set.
    if (!ec && platform::writeTextLines(path, {password.storedForm()}))
        return true;
    // A save that failed leaves the folder as it found it (a full disk has room for an empty
    // file, not for the hash).
    if (!existed)
        fs::remove(path, ec);
    return false;
}

} // namespace kestrane::shell
