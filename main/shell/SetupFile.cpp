#include "main/shell/SetupFile.h"

#include "main/library/LibrarySize.h"
#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <system_error>

namespace kestrane::shell {
namespace fs = std::filesystem;

namespace {

constexpr int kVoiceTrackLineLength = 25;
// A damaged line is quoted in its log line this far: enough to recognise it, never megabytes.
constexpr std::size_t kQuotedValueChars = 60;

// Lines that hold a whole number; the others hold texts.
constexpr bool isNumberLine(int line) {
    return (line >= 1 && line <= 8) || (line >= 10 && line <= 19) || line == 29 || line == 31 ||
           line == 32;
}

std::string flag(bool on) {
    return on ? "1" : "0";
}

// `count` characters of UTF-8 text from character `first` (0-based).
std::string charRange(const std::string& text, std::size_t first, std::size_t count) {
    const std::string head = platform::cutChars(text, first);
    return platform::cutChars(std::string_view(text).substr(head.size()), count);
}

// The folder that stands for the drive holding `dataRoot`: the root above
// "<drive>/Velmora/Ombrix", else the file-system root.
fs::path driveOfDataRoot(const fs::path& dataRoot) {
    const fs::path root = dataRoot.lexically_normal();
    fs::path trimmed = root;
    if (!trimmed.has_filename())
        trimmed = trimmed.parent_path();
    if (trimmed.filename() == "Ombrix" && trimmed.parent_path().filename() == "Velmora")
        return trimmed.parent_path().parent_path();
    return root.root_path();
}

// The part of a stored folder below its drive: "D:\Station\Library" gives "Station/Library";
// a path of this machine gives its part below the system drive, or below the root.
fs::path belowDrive(const std::string& value, const fs::path& systemDrive) {
    if (value.size() >= 3 && value[1] == ':') {
        std::string rest = value.substr(3);
        for (char& c : rest)
            if (c == '\\')
                c = '/';
        return fs::path(rest);
    }
    const fs::path native(value);
    const fs::path rel = native.lexically_relative(systemDrive);
    if (!rel.empty() && *rel.begin() != "..")
        return rel;
    return native.relative_path();
}

} // namespace

CheckState helpStateFor(int helpOption) {
    if (helpOption == 0)
        return CheckState::Unchecked;
    if (helpOption == 1)
        return CheckState::Checked;
    return CheckState::Grayed;
}

SetupFile::SetupFile(OptionStore& store, platform::Dialogs& dialogs, links::EventLog& log,
                     SetupOptions& options, const OperatingModes& modes,
                     const RunningState& running)
    : store_(store), dialogs_(dialogs), log_(log), options_(options), modes_(modes),
      running_(running) {}

bool SetupFile::LoadSetupInfo(const LoadContext& context) {
    const fs::path file = path();
    platform::clearReadOnly(file);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        dialogs_.message("File " + file.string() + "' not found.");
        return false;
    }
    const auto lines = platform::readTextLines(file);
    if (!lines) {
        dialogs_.message("Loading Setup Failed!");
        return false;
    }
    // A save writes every line with its line end: a last line without one is a file cut off
    // inside that line (a full disk, a copy that stopped), and what it holds is only the start
    // of its value.
    const auto bytes = platform::readFile(file);
    const int cutLine = bytes && !bytes->empty() && bytes->back() != '\n' && bytes->back() != '\r'
                            ? static_cast<int>(lines->size())
                            : 0;

    std::array<int, kLineCount + 1> number{};
    std::array<std::string, kLineCount + 1> text{};
    number[2] = 2;
    number[10] = 2;
    text[27] = library::kDefaultLibraryText;
    // The file ending early leaves the lines after its end at their defaults. A damaged line
    // (a number line that holds no number, a text line that holds binary bytes) keeps its own
    // default and is logged by its number; the lines after it are read all the same, so one
    // damaged line does not cost the station ID and the colours.
    std::vector<int> damaged;
    auto logDamage = [&](int line, const std::string& value, const std::string& belongs,
                         const std::string& instead) {
        damaged.push_back(line);
        log_.UpdateEventLog("X", "SETUP", "Setup line " + std::to_string(line) + " damaged", "",
                            "KestraneSetup.kst line " + std::to_string(line) + " holds \"" +
                                platform::shortened(value, kQuotedValueChars) + "\" where " +
                                belongs + "; " + instead);
    };
    for (int line = 1; line <= kLineCount && line <= static_cast<int>(lines->size()); ++line) {
        const std::string& value = (*lines)[static_cast<std::size_t>(line - 1)];
        const auto at = static_cast<std::size_t>(line);
        if (line == cutLine) {
            logDamage(line, value, "the file ends, cut off inside the line",
                      isNumberLine(line) ? "its default " + std::to_string(number[at]) + " is used"
                      : text[at].empty() ? "it is taken as empty"
                                         : "its default \"" + text[at] + "\" is used");
            continue;
        }
        if (isNumberLine(line)) {
            const auto n = platform::parseWholeNumber(value);
            if (!n) {
                logDamage(line, value, "a number belongs",
                          "its default " + std::to_string(number[at]) + " is used");
                continue;
            }
            number[at] = *n;
        } else if (platform::holdsBinaryBytes(value)) {
            logDamage(line, value, "text belongs",
                      text[at].empty() ? "it is taken as empty"
                                       : "its default \"" + text[at] + "\" is used");
        } else {
            text[at] = value;
        }
    }
    // Lines the save writes otherwise than they were read: a colour that is no colour (the
    // colour in use is written), voice-track options that are not their 25 characters (the
    // options in use are written).
    for (int line = 20; line <= 26; ++line) {
        const std::string& value = text[static_cast<std::size_t>(line)];
        if (!platform::trim(value).empty() && !textToColour(value))
            logDamage(line, value, "a colour belongs", "the colour in use is kept");
    }
    if (!text[30].empty() && platform::utf8Length(text[30]) != kVoiceTrackLineLength)
        logDamage(30, text[30], "the 25 characters of the voice-track options belong",
                  "the options in use are kept");
    std::size_t extra = 0;
    for (std::size_t i = kLineCount; i < lines->size(); ++i)
        extra += platform::trim((*lines)[i]).empty() ? 0 : 1;
    if (extra > 0)
        log_.UpdateEventLog("X", "SETUP", "Setup file too long", "",
                            "KestraneSetup.kst holds " + std::to_string(extra) +
                                " more lines after its 34 lines; they are not read, and the next "
                                "save leaves them out");
    if (!damaged.empty() || extra > 0)
        keepDamagedFile(damaged, extra);

    auto& o = options_;
    number[18] = 0;
    o.radComPort = (number[32] >= 2 && number[32] <= 4) ? number[32] : 1;
    if (platform::utf8Length(text[30]) == kVoiceTrackLineLength) {
        o.mskRecordingOptionsVTruntime = charRange(text[30], 0, 7);
        o.mskRecordingOptionsVTintro = charRange(text[30], 8, 4);
        o.mskRecordingOptionsVTextro = charRange(text[30], 13, 4);
        o.mskRecordingOptionsRecTrigLevel = charRange(text[30], 18, 7);
    }

    chooseLibraryFolder(text[27], context);
    o.schedFilePathCopy = o.schedFilePath;
    o.libraryDirCopy = o.libraryDir;

    o.stationId = text[9];
    o.helpOption = number[10];
    o.visualizationAtStart = number[29];
    o.chkTexture = number[2] != 0;
    o.chkColorShift = number[3] == 1;
    o.chkCartRotation = number[12] == 1;
    o.chkRandomCartRot = number[13] == 1;
    o.chkStartKillDate = number[14] == 1;
    o.chkP123 = number[18] == 1;
    o.chkRandomColor = number[19] == 1;
    o.chkPlay1 = o.chkPlay2 = o.chkPlay3 = true;
    o.chkKeyboard = true;
    o.chkUpperCase = true;

    // Colours, each on its own: a text that is no colour leaves its store as it is.
    const std::array<ColourValue*, 3> panels{&o.pnlPlay1Color, &o.pnlPlay2Color, &o.pnlPlay3Color};
    const std::array<ColourValue*, 3> players{&o.player1Color, &o.player2Color, &o.player3Color};
    for (int p = 0; p < 3; ++p) {
        if (const auto c = textToColour(text[static_cast<std::size_t>(24 + p)])) {
            *panels[static_cast<std::size_t>(p)] = *c;
            *players[static_cast<std::size_t>(p)] = *c;
        }
        view_->LEDTimeColors(p + 1, *players[static_cast<std::size_t>(p)]);
    }
    if (const auto c = textToColour(text[20]))
        o.pnlButtonsColor1 = *c;
    if (const auto c = textToColour(text[21]))
        o.pnlButtonsColor2 = *c;
    view_->ButtonsColorSet(o.pnlButtonsColor1, o.pnlButtonsColor2);
    if (const auto c = textToColour(text[22]))
        o.pnlJinglesColor1 = *c;
    if (const auto c = textToColour(text[23]))
        o.pnlJinglesColor2 = *c;
    view_->JinglesColorSet(o.pnlJinglesColor1, o.pnlJinglesColor2);

    const std::string wall = platform::trim(text[34]);
    const fs::path wallPath = library::storedPathToNative(wall, store_.places().systemDrive);
    if (!wall.empty() && fs::is_regular_file(wallPath, ec))
        o.jinglesFilePath = wallPath.string();
    else
        o.jinglesFilePath = store_.pathOf(OptionFile::JinglesFile).string();

    o.chkClearPlayInfo = false;
    o.radManualLoad = false;
    o.radManualList = true;

    // A player font outside 2..12 is a damaged line: all three sizes go back to the standard.
    if (number[7] > 12 || number[7] < 2) {
        o.playListFontSize = 8;
        o.playerFontSize = 11;
        o.libraryListFontSize = 8;
    } else {
        o.playListFontSize = number[6];
        o.playerFontSize = number[7];
        o.libraryListFontSize = number[8];
    }

    o.screenSizeClass = context.screenWidth < 800 ? 3 : (context.screenWidth == 800 ? 4 : 5);
    setupLoaded_ = true;
    return true;
}

void SetupFile::keepDamagedFile(const std::vector<int>& damagedLines, std::size_t extraLines) {
    // Every save writes the 34 lines over the file: what could not be read is kept aside first,
    // as the other damaged files are (an earlier copy is never replaced).
    std::string which;
    for (const int line : damagedLines)
        which += (which.empty() ? "" : ", ") + std::to_string(line);
    if (extraLines > 0)
        which += std::string(which.empty() ? "" : ", ") + "lines after line 34";
    std::string error;
    const auto copy = platform::keepDamagedCopy(path(), &error);
    log_.UpdateEventLog("X", "SETUP", "Setup file damaged", "",
                        "KestraneSetup.kst is damaged (" + which + "). " +
                            (copy ? "The damaged file was kept as " + copy->filename().string()
                                  : "No copy of the damaged file could be kept: " + error));
}

void SetupFile::chooseLibraryFolder(const std::string& line27, const LoadContext& context) {
    auto& o = options_;
    const fs::path dataLibrary = store_.places().dataRoot / "Library";
    const fs::path& drive = store_.places().systemDrive;
    std::string value = line27;
    if (const auto stored = store_.readFirstLine(OptionFile::PathToLibrary))
        value = platform::trim(*stored).empty() ? library::kDefaultLibraryText : *stored;
    value = platform::trim(value);

    std::error_code ec;
    // The default is always the data root's own library (library::namesDefaultLibrary).
    if (value == "X:\\" || library::namesDefaultLibrary(value)) {
        o.libraryDir = dataLibrary.string();
    } else if (context.schedulingPc) {
        // The same folder on the drive that holds the air PC's data root.
        o.libraryDir = (driveOfDataRoot(store_.places().dataRoot) / belowDrive(value, drive))
                           .lexically_normal()
                           .string();
    } else {
        const fs::path folder = library::storedPathToNative(value, drive);
        o.libraryDir = fs::is_directory(folder, ec) ? folder.string() : dataLibrary.string();
    }
}

std::vector<std::string> SetupFile::setupLines() const {
    const auto& o = options_;
    const bool console = modes_.consoleMode();
    const bool automating = running_.automationMode();
    const bool engineShown = running_.audioEngineShowing();
    return {
        flag(o.chkKeyboard || console),
        flag(o.chkTexture),
        flag(o.chkColorShift),
        flag(o.radManualLoad),
        flag(o.chkClearPlayInfo),
        std::to_string(o.playListFontSize),
        std::to_string(o.playerFontSize),
        std::to_string(o.libraryListFontSize),
        o.stationId,
        flag(o.chkHelp == CheckState::Checked),
        flag(o.chkUpperCase || console),
        flag(o.chkCartRotation),
        flag(o.chkRandomCartRot),
        flag(o.chkStartKillDate),
        "1",
        "1",
        "1",
        flag(o.chkP123),
        flag(o.chkRandomColor),
        colourToText(o.pnlButtonsColor1),
        colourToText(o.pnlButtonsColor2),
        colourToText(o.pnlJinglesColor1),
        colourToText(o.pnlJinglesColor2),
        colourToText(o.pnlPlay1Color),
        colourToText(o.pnlPlay2Color),
        colourToText(o.pnlPlay3Color),
        o.libraryDir,
        o.schedFilePath,
        flag(engineShown),
        o.mskRecordingOptionsVTruntime + " " + o.mskRecordingOptionsVTintro + " " +
            o.mskRecordingOptionsVTextro + " " + o.mskRecordingOptionsRecTrigLevel,
        "0",
        // The COM port the load selected: a "1" here would lose a port chosen in the file.
        std::to_string(o.radComPort),
        automating ? "automating" : "",
        o.jinglesFilePath,
    };
}

bool SetupFile::writeOptionFile(OptionFile id, const std::vector<std::string>& lines) {
    if (store_.writeLines(id, lines))
        return true;
    log_.UpdateEventLog("X", "SETUP", "Option file not saved", "",
                        std::string(OptionStore::entry(id).name) +
                            " could not be written; the stored file is kept");
    return false;
}

void SetupFile::saveOptionFiles() {
    auto& o = options_;
    // Each file on its own: one that cannot be written is logged and the others go on.
    writeOptionFile(OptionFile::ComportTwo, {o.portbox2, o.baudbox2});

    o.fullServiceSatChannels = OptionStore::limitSatChannels(o.fulllogicbox);
    o.fulllogicbox = std::to_string(o.fullServiceSatChannels);
    writeOptionFile(OptionFile::FullServiceSatChannels, {o.fulllogicbox});

    o.callLetters = platform::trim(o.callletterbox);
    writeOptionFile(OptionFile::CallLetters, {o.callLetters});
    writeOptionFile(OptionFile::DefaultVolume, {o.defaultVolume});
    writeOptionFile(OptionFile::PathToLibrary, {o.libraryDir});

    const auto trec = platform::parseWholeNumber(o.trecwindowsizebox);
    o.trecwindowsizebox = trec ? std::to_string(*trec) : "1800";
    writeOptionFile(OptionFile::TRecWindow, {o.trecwindowsizebox});

    // A password file refused as damaged is kept as it was found.
    if (!o.setupPasswordRefused) {
        if (!store_.writeSetupPassword(o.setupPassword))
            log_.UpdateEventLog("X", "SETUP", "Option file not saved", "",
                                std::string(OptionStore::entry(OptionFile::SetupPassword).name) +
                                    " could not be written; the stored file is kept");
        else if (o.setupPassword.needsRewrite())
            o.setupPassword = store_.readSetupPassword();
    }

    // The timed-record window as its users will read it.
    if (store_.exists(OptionFile::TRecWindow)) {
        o.trecwindowsizebox = store_.readFirstLine(OptionFile::TRecWindow).value_or("");
        o.trecWindow = platform::parseWholeNumber(o.trecwindowsizebox).value_or(1800);
    } else {
        o.trecwindowsizebox = "1800";
        o.trecWindow = 1800;
    }

    writeOptionFile(OptionFile::DockSourceTitles, o.namelistbox);
    for (std::size_t i = 0; i < 8 && i < o.namelistbox.size(); ++i)
        o.sourceTitles[i + 1] = o.namelistbox[i];
    writeOptionFile(OptionFile::JockNames, o.jocknamebox);
    for (std::size_t i = 0; i < 20 && i < o.jocknamebox.size(); ++i)
        o.jockNameTable[i + 1] = o.jocknamebox[i];
}

bool SetupFile::SaveSetupInfo(Caller caller) {
    if (!setupLoaded_)
        return false;
    saveOptionFiles();
    const fs::path file = path();
    platform::clearReadOnly(file);
    std::string error;
    if (!platform::writeTextLines(file, setupLines(), &error)) {
        log_.UpdateEventLog("X", "SETUP", "Setup not saved", "",
                            "KestraneSetup.kst could not be written (" + error +
                                "); the stored file is kept");
        if (caller == Caller::Close)
            dialogs_.notify("Error saving Setup assignments.");
        else
            dialogs_.message("Error saving Setup assignments.");
        return false;
    }
    return true;
}

bool SetupFile::SaveJinglesDefaultFile(bool automating, const std::string& jinglesPath) {
    const fs::path file = path();
    platform::clearReadOnly(file);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    const auto lines = platform::readTextLines(file);
    if (!lines) {
        dialogs_.notify("Error Saving to the Setup File.");
        return false;
    }
    constexpr int kKept = 32;
    std::vector<std::string> out;
    out.reserve(kLineCount);
    for (int line = 1; line <= kKept; ++line) {
        if (lines->empty()) {
            // A new, empty setup file: these option lines start switched on.
            const bool on =
                line == 2 || line == 4 || line == 10 || line == 15 || line == 16 || line == 17;
            out.push_back(isNumberLine(line) ? flag(on) : std::string());
            continue;
        }
        const bool present = line <= static_cast<int>(lines->size());
        const std::string value = present ? (*lines)[static_cast<std::size_t>(line - 1)] : "";
        if (!isNumberLine(line)) {
            out.push_back(value);
        } else if (!present) {
            out.push_back("0");
        } else if (const auto n = platform::parseWholeNumber(value)) {
            out.push_back(std::to_string(*n));
        } else {
            dialogs_.notify("Error Saving to the Setup File.");
            return false;
        }
    }
    out.push_back(automating ? "automating" : "");
    out.push_back(jinglesPath);
    return platform::writeTextLines(file, out);
}

} // namespace kestrane::shell
