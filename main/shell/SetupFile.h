#pragma once

#include "main/shell/ColourText.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupPassword.h"
#include "main/shell/ShellPorts.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Dialogs;
}
namespace kestrane::links {
class EventLog;
}

namespace kestrane::shell {

enum class CheckState { Unchecked, Checked, Grayed };

// The basic options of the station as the program holds them while it runs: the setup
// screen's check boxes, colour stores and text boxes (other subsystems test these fields
// directly), and the values kept beside them. Initial values are those the screen starts with.
struct SetupOptions {
    // Option check boxes
    bool chkKeyboard = false;
    bool chkTexture = false;
    bool chkColorShift = false;
    bool chkClearPlayInfo = false;
    bool chkUpperCase = false;
    bool chkCartRotation = false;
    bool chkRandomCartRot = false;
    bool chkStartKillDate = false;
    bool chkPlay1 = false;
    bool chkPlay2 = false;
    bool chkPlay3 = false;
    bool chkP123 = false;
    bool chkRandomColor = false;
    CheckState chkHelp = CheckState::Unchecked;
    bool radManualList = true;
    bool radManualLoad = false;
    int radComPort = 1; // which of radComPort1..radComPort4 is selected

    // Colour stores
    ColourValue pnlButtonsColor1 = kMaroon;
    ColourValue pnlButtonsColor2 = 0xC08000;
    ColourValue pnlJinglesColor1 = 0xF8716D;
    ColourValue pnlJinglesColor2 = 0x1111FF;
    ColourValue pnlPlay1Color = 0xFABD74;
    ColourValue pnlPlay2Color = 0x9494FE;
    ColourValue pnlPlay3Color = 0xC6FEAB;
    ColourValue player1Color = 0xFABD74;
    ColourValue player2Color = 0x9494FE;
    ColourValue player3Color = 0xC6FEAB;

    // Font sizes of the play-list rows, the player panels and the library list
    int playListFontSize = 8;
    int playerFontSize = 11;
    int libraryListFontSize = 8;

    // Voice-track recording options
    std::string mskRecordingOptionsVTruntime = "01:00.0";
    std::string mskRecordingOptionsVTintro = "00.5";
    std::string mskRecordingOptionsVTextro = "00.5";
    std::string mskRecordingOptionsRecTrigLevel = "3000   ";

    // Values kept from the setup file
    std::string stationId;
    int helpOption = 2;              // applied to chkHelp on the first main-clock tick
    int visualizationAtStart = 0;    // 1 opens the audio-engine window on the first tick
    std::string libraryDir = "X:\\"; // the audio library folder ("X:\" until chosen)
    std::string libraryDirCopy;
    std::string schedFilePath; // set by power-up; written on line 28
    std::string schedFilePathCopy;
    std::string jinglesFilePath; // the cart-wall file in use
    int screenSizeClass = 5;     // 3 narrower than 800 pixels, 4 exactly 800, 5 wider

    // Boxes of the option files saved with the setup file
    std::string portbox2;
    std::string baudbox2 = "38400";
    std::string fulllogicbox = "6";
    std::string callletterbox;
    std::string trecwindowsizebox = "1800";
    std::vector<std::string> namelistbox{"Source 1 title", "Source 2 title", "Source 3 title",
                                         "Source 4 title", "Source 5 title", "Source 6 title",
                                         "Source 7 title", "Source 8 title"};
    std::vector<std::string> jocknamebox;
    std::string defaultVolume; // kept by the mixer reset
    SetupPassword setupPassword;
    // The stored password file was refused as damaged: no save writes over it until a password
    // is set on the setup screen (the empty password in use is not the operator's choice).
    bool setupPasswordRefused = false;

    // The numbers and names their users read
    int fullServiceSatChannels = 6;
    std::string callLetters;
    int trecWindow = 1800;
    std::array<std::string, 33> sourceTitles;  // entries 1..32 of the switcher source titles
    std::array<std::string, 33> jockNameTable; // entries 1..32 of the jock names
};

// The state of chkHelp that a help option of the setup file asks for.
CheckState helpStateFor(int helpOption);

// What a setup load shows: the colours it applied. The setup screen attaches it; until then
// nothing shows.
class SetupFileView {
public:
    virtual ~SetupFileView() = default;
    virtual void ButtonsColorSet(ColourValue /*colour1*/, ColourValue /*colour2*/) {}
    virtual void JinglesColorSet(ColourValue /*colour1*/, ColourValue /*colour2*/) {}
    // Colours the time display of player 1, 2 or 3.
    virtual void LEDTimeColors(int /*player*/, ColourValue /*colour*/) {}
};

// What a save writes of the running station: whether automation runs (line 33) and whether the
// audio-engine window shows (line 29).
class RunningState {
public:
    virtual ~RunningState() = default;
    virtual bool automationMode() const = 0;
    virtual bool audioEngineShowing() const = 0;
};

// The owner of "KestraneSetup.kst", the 34-line setup file (shared line by line with the
// audio production editor, which takes line 27 as its audio folder). Loads it once at
// power-up, saves it with its option files when the setup screen closes and at shutdown, and
// rewrites its last two lines for the cart wall. Nothing is saved in a run whose load did not
// finish, so a defective start never overwrites the stored setup. A damaged line costs only
// itself: it takes its default, is logged, and the lines after it are still read.
class SetupFile {
public:
    static constexpr int kLineCount = 34;

    // Who asked for a save decides how a failure is shown: the operator closing the setup
    // screen gets a box that waits for the OK; the program's own close shows it without
    // waiting, so that a full disk or a read-only folder cannot hold the close up.
    enum class Caller { Operator, Close };

    // What the load needs to know of the PC.
    struct LoadContext {
        bool schedulingPc = false; // pcRole "Sched"
        int screenWidth = 1024;    // pixels
    };

    // `modes` and `running`: the console mode, the automation mode and the engine window a save
    // writes; `log` hears of damaged lines and of files a save could not write.
    SetupFile(OptionStore& store, platform::Dialogs& dialogs, links::EventLog& log,
              SetupOptions& options, const OperatingModes& modes, const RunningState& running);

    void attachView(SetupFileView& view) { view_ = &view; }

    std::filesystem::path path() const { return store_.pathOf(OptionFile::SetupFile); }
    bool setupLoaded() const { return setupLoaded_; }

    // LoadSetupInfo: reads the setup file and "Path to Library.txt" into the options. A
    // missing file is reported and leaves the run unable to save. True when loaded.
    bool LoadSetupInfo(const LoadContext& context);
    // SaveSetupInfo: writes the option files, then the setup file. Does nothing unless a load
    // finished in this run. True when the setup file was written; each file that could not be
    // written is logged.
    bool SaveSetupInfo(Caller caller = Caller::Operator);

    // The 34 lines a save writes, from the present options.
    std::vector<std::string> setupLines() const;

    // The cart wall's rewrite: lines 1 to 32 as they stand in the file, line 33 "automating"
    // when `automating`, else empty, line 34 the cart-wall file in use. A file that is missing
    // is left alone; a number line that holds no number leaves the file unchanged and tells
    // the operator. True when the file was rewritten.
    bool SaveJinglesDefaultFile(bool automating, const std::string& jinglesPath);

private:
    void chooseLibraryFolder(const std::string& line27, const LoadContext& context);
    // A damaged file is copied aside before a save writes over it, and the copy logged.
    void keepDamagedFile(const std::vector<int>& damagedLines, std::size_t extraLines);
    void saveOptionFiles();
    bool writeOptionFile(OptionFile id, const std::vector<std::string>& lines);

    OptionStore& store_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    SetupOptions& options_;
    const OperatingModes& modes_;
    const RunningState& running_;
    SetupFileView noView_;
    SetupFileView* view_ = &noView_;
    bool setupLoaded_ = false;
};

} // namespace kestrane::shell
