#pragma once

#include "main/links/EventLog.h"
#include "main/links/InterfaceUnitLink.h"
#include "main/shell/AudioParameters.h"
#include "main/shell/OptionStore.h"
#include "main/shell/ShellPorts.h"
#include "main/shell/SoundPorts.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/audio/TestSignals.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The sound cards of the station: the search for the interface unit's two USB codecs among the
// PC's sound devices, telling them apart (program or cue) by the cue loopback test or by the
// unit's silence sensor, the hand-out of the chosen devices to every player and recorder, the
// PC's own devices when no codec is usable, the default play and record devices kept in the
// registry, and the Sound Cards panel.
//
// Everything runs on the GUI thread. The tests advance on the main clock's ticks and the unit's
// "SL=" replies; a wait (500 ms before the search, 10 s for the silence sensor, a second around
// a registry change) is a step scheduled on the timer service, so the station's timers run on
// meanwhile.
namespace kestrane::shell {

// The interface unit as the search reaches it.
class SoundCardUnit {
public:
    virtual ~SoundCardUnit() = default;
    // The program, cue and record switchers to source 0 ("!PG 00!", "!QU 00!", "!RS 00!"), each
    // sent and shown on the serial window; a closed port takes nothing.
    virtual void zeroSwitchers() = 0;
    // A command written straight to the unit's port, not shown on the serial window.
    virtual bool writeToPort(const std::string& command) = 0;
    // `audioPresent`: the silence sensor's last report was audio ("SL=A").
    virtual bool hearsAudio() const = 0;
    // `corvexPresent`: the unit answers on its port.
    virtual bool present() const = 0;
};

// The end of the start-up's sound set-up.
class SoundSetUpEnd {
public:
    virtual ~SoundSetUpEnd() = default;
    // The opening marker goes, the opening panel closes, the screen's panels work, the cursor is
    // the default one, and automation that ran before an improper shutdown starts again (the
    // first time only).
    virtual void soundSetUpFinished() = 0;
};

// The steps of the silence-sense search.
enum class SilenceSense { Idle, WaitingForSensor, TestingCodec1, TestingCodec2 };

// What the Sound Cards panel (soundcardpnl), the codec panel (codecsilencepnl) and the cue peak
// read-out show.
struct SoundCardsReadout {
    std::vector<std::string> playList;   // soundcardslistbox: full names, device order
    std::vector<std::string> recordList; // the record devices 0 to 9
    std::string programCard;             // card1lbl
    std::string cueCard;                 // card2lbl
    std::string status;                  // "Corvex sound cards: FOUND"
    std::string countdown;               // the test tone's time left, "2.9 secs"
    bool autoAssignEnabled = true;       // "Auto-assign Sound Cards", off while a tone runs
    std::string cuePeak;                 // "Cue peak detect max = n"
    bool cuePeakShown = false;
    bool codecPanelShown = false;
    std::string codecStatus;
    std::string codecCountdown; // Label612: "Preparing for Test  ( n seconds )"
    bool codecCloseImageShown = false;
    std::vector<std::string> silenceSenseList; // every play device's full name
};

// What the sound cards show. Its defaults show nothing.
class SoundCardsView {
public:
    virtual ~SoundCardsView() = default;
    virtual void readoutChanged() {}
    // The Sound Cards panel shown, centred in the options area, with the help text of
    // "SoundCards.rtf" (nullopt: the file is missing and the help box keeps its text).
    virtual void showSoundCardsPanel(const std::optional<std::string>& /*help*/) {}
    virtual void hideSoundCardsPanel() {}
    virtual void hideOpeningPanel() {}
    // `PanelsEnable` / `PanelsDisable`: the screen's panels usable or locked.
    virtual void showPanelsEnabled(bool /*enabled*/) {}
    virtual void hideShadow() {}
    // `hintText`
    virtual void showHint(const std::string& /*text*/) {}
    // The program-device label of the unit's status panel cleared.
    virtual void clearUnitProgramLabel() {}
    // The hourglass while the registry's default device is changed; the default cursor after.
    virtual void showHourglass(bool /*on*/) {}
};

// Texts of the search and the panel, exactly as the operator sees them.
namespace soundTexts {
extern const char* const kPlayDefaultIsCodec;
extern const char* const kRecordDefaultIsCodec;
extern const char* const kSerialLinkMissing;
extern const char* const kCodecsNotOperational;
extern const char* const kTrigger;
extern const char* const kAutoAssignQuestion;
extern const char* const kLedSearch;
extern const char* const kChangeProgramQuestion;
extern const char* const kChangeCueQuestion;
extern const char* const kSelectFromList;
extern const char* const kSelectForPulse;
extern const char* const kSetDefaultPlayQuestion;
extern const char* const kDefaultCannotBeCodec;
extern const char* const kRecordDefaultCannotBeCodec;
extern const char* const kSelectInList;
} // namespace soundTexts

class SoundCards {
public:
    // The automatic tests' tone: 10 Hz, 20 + 10 ticks; the panel's test pulse lasts 30 + 10.
    static constexpr int kTestToneHz = 10;
    static constexpr int kTestToneLength = 20;
    static constexpr int kPulseLength = 30;
    static constexpr int kToneAmplitude = 16384;
    // The silence sensor's set-up time, and how long each silence-sense step waits.
    static constexpr int kSensorSetUpMs = 10000;
    static constexpr std::int64_t kSilenceStepMs = 3000;
    static constexpr int kDefaultCueTestLevel = 1000;
    // Record devices the lists look at.
    static constexpr int kRecordDevices = 10;

    struct Ports {
        links::EventLog& log;
        links::StartUpProgress& startUp;
        SoundCardUnit& unit;
        EngineDevices& engine;
        RecorderDevices& recorders;
        PlayerDevices& players;
        OperatingModes& modes; // the console mode
        SoundSetUpEnd& end;
    };

    SoundCards(Ports ports, AudioParameters& parameters,
               platform::audio::TestSignalPath& testSignals, OptionStore& store,
               platform::Registry& registry, platform::Dialogs& dialogs,
               const platform::Clock& clock, platform::TimerService& timers);
    ~SoundCards();
    SoundCards(const SoundCards&) = delete;
    SoundCards& operator=(const SoundCards&) = delete;

    void attachView(SoundCardsView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    const SoundCardsReadout& readout() const { return readout_; }

    // --- the search ---------------------------------------------------------------------------
    // `SetupSoundCards`: the switchers to source 0, then 500 ms later the enumeration and the
    // cue loopback test (or the silence-sense search, or the PC's own devices).
    void SetupSoundCards();
    // `EnumeratePlayRecordSoundCards`: the device lists and the codecs' device numbers; true
    // when a codec was found.
    bool EnumeratePlayRecordSoundCards();
    // Product names of play devices 0 to count - 1, and of record devices 0 to 9.
    std::vector<std::string> GetPlaySoundCardNamesAsStringList() const;
    std::vector<std::string> GetRecordSoundCardNamesAsStringList() const;
    // `SendGenPulse`: the test tone on a play device, the test recorder on that codec's record
    // device; false (and "Trigger" shown) when the tone does not start.
    bool SendGenPulse(int device, int hz, int lengthTicks);
    // `FindSoundCardsWithSilenceSense` "Start", "Process Return" (after every "SL=" reply) and
    // "Timer" (every main-clock tick).
    void silenceSenseStart();
    void silenceSenseReturn();
    void silenceSenseTimer();
    // The main clock's task: the cue peak level, the cue test's countdown step, then the
    // silence-sense search's tick.
    void mainClockTick();
    // The main clock's first tick: "Cue Codec Test Level.txt" gives the cue test level.
    void readCueTestLevel();

    // --- the assignment -----------------------------------------------------------------------
    // `AssignDeviceIDs`: a program and a cue play device (-1 leaves one as it is) handed to every
    // player and recorder; true when every one took its device. It ends the start-up's sound
    // set-up.
    bool AssignDeviceIDs(int programDevice, int cueDevice);
    // Console mode: the console's codec plays the program (`program`, its record device
    // `record`, -1 none) and `cue` takes the cue; the codec is the only one the search knows.
    bool assignConsoleDevices(int program, int record, int cue);
    // `SetupForLocalSoundCards`: the PC's own play devices when no codec is usable: with two,
    // program 1 and cue 0; with one, both 0; with more, the default play device for both.
    void SetupForLocalSoundCards();
    // `StopAllAudioForFindingSoundCards`: every player stopped before an operator's search.
    void StopAllAudioForFindingSoundCards();
    // The default play device: the registry's "Playback" device when the PC lists it, else the
    // audio system's default; -1 when there is no play device.
    int defaultPlayDevice() const;
    // The names of the default play and record devices as the search takes them (the record
    // device the same way, from "Record"): the devices whose being a codec the search warns
    // about, shown on the unit's status panel. "Not Found" when the PC lists no such device.
    std::string defaultPlayName();
    std::string defaultRecordName();

    // --- the default devices in the registry ---------------------------------------------------
    // "Not Found" when the value is absent; with `show` the name is shown.
    std::string GetDefaultPlaySoundCard(bool show);
    std::string GetDefaultRecordSoundCard(bool show);
    // Empty on success, else the failure text ("Error 5", "Error 6").
    std::string SetDefaultPlaySoundCard(const std::string& name);
    std::string SetDefaultRecordSoundCard(const std::string& name);
    // `ReadWriteDefaultSoundCard`: after the operator's Yes, the default play device is changed
    // a second later and read back a second after that. Returns the current name ("Error 3" on
    // a failure).
    std::string ReadWriteDefaultSoundCard(const std::string& name);

    // --- the Sound Cards panel and the other controls -------------------------------------------
    // "Sound Cards" on the Basic Setup page.
    void openSoundCardsPanel();
    void closeSoundCardsPanel(); // Image53Click
    // "Auto-assign Sound Cards": asked, then every player stopped and the search run.
    void autoAssignSoundCards();
    // The sound-card LED: the operator is told, then the search runs.
    void searchFromLed();
    // "Test" on the interface unit's status panel: the search, without question or stop.
    void searchFromUnitPanel();
    // The program or cue label: the play device selected in the list (-1: none) becomes the
    // program or cue device, after the operator's Yes.
    void assignProgramFromList(int selected);
    void assignCueFromList(int selected);
    // "Start" of the audio test pulse: the frequency box's text, the selected play device.
    void testPulse(int selected, const std::string& frequencyText);
    // "Set Windows Default Play/Record Sound Card to Selected Card": the entry selected in the
    // silence-sense device list.
    void setDefaultPlayFromList(const std::string& entry);
    void setDefaultRecordFromList(const std::string& entry);
    // "Device ID" on the satellite test panel: the main window's own player to the typed device.
    void setMainPlayerDeviceFromBox(const std::string& text);
    // The cue peak read-out clicked: "Cue Codec Test Level.txt" saved from the peak seen, or
    // deleted after the operator's Yes.
    void cueTestLevelClicked();
    // Image175Click: the codec panel and its close image hidden.
    void closeCodecPanel();

    // --- state ------------------------------------------------------------------------------
    int soundCardIndex1() const { return soundCardIndex1_; }
    int soundCardIndex2() const { return soundCardIndex2_; }
    int recordCardIndex1() const { return recordCardIndex1_; }
    int recordCardIndex2() const { return recordCardIndex2_; }
    bool codecsFound() const { return codecsFound_; }
    int cueTestTicks() const { return cueTestTicks_; }
    int cueTestCodec() const { return cueTestCodec_; } // 0 none, 1 or 2
    int cueTestLevel() const { return cueTestLevel_; }
    int cuePeakLevel() const { return cuePeakLevel_; }
    int cuePeakMax() const { return cuePeakMax_; }
    bool cueToneHeard() const { return cueToneHeard_; }
    SilenceSense silenceSenseState() const { return silenceSenseState_; }
    bool silenceSenseListed() const { return silenceSenseListed_; }
    bool silenceSenseDone() const { return silenceSenseDone_; }
    bool soundSetupDone() const { return soundSetupDone_; }
    // A search is between its start and its 500 ms step or the silence sensor's set-up time.
    bool searchWaiting() const { return searchWaiting_; }
    // No cue test, peak watch or silence-sense step counts ticks now.
    bool tickIdle() const;

private:
    // Of `names`, the device `named` (as the registry's Sound Mapper names it), else the
    // system's default, else the first; -1 when there are none.
    static int defaultDevice(const std::vector<std::string>& names, const std::string& named,
                             int systemDefault);
    void continueSearch();
    void silenceSenseScan();
    void endTestTone();
    void showCountdown();
    void assignFromList(int selected, bool program);
    void setStatus(const std::string& text);
    void setCodecStatus(const std::string& text);
    void changed() { view_->readoutChanged(); }
    void finishStartUp();
    std::string shortNameOfPlayDevice(int device) const;
    // A step `ms` from now that runs only while this object lives and no newer search began.
    template <typename F> void later(int ms, F&& f);

    Ports ports_;
    AudioParameters& parameters_;
    platform::audio::TestSignalPath& signals_;
    OptionStore& store_;
    platform::Registry& registry_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    platform::TimerService& timers_;
    SoundCardsView noView_;
    SoundCardsView* view_ = &noView_;
    SoundCardsReadout readout_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The developer file that shows the cue peak read-out is looked for again only when the
    // entries of its folder may have changed.
    platform::FolderWatch developerFileFolder_;

    // Device state.
    int soundCardIndex1_ = -1;
    int soundCardIndex2_ = -1;
    int recordCardIndex1_ = -1;
    int recordCardIndex2_ = -1;
    bool codecsFound_ = false;
    bool soundSetupDone_ = false;
    // The search's steps: a newer search makes the older one's waiting steps do nothing.
    int searchGeneration_ = 0;
    bool searchWaiting_ = false;

    // The cue loopback test.
    int cueTestTicks_ = 0;
    int cueTestCodec_ = 0;
    int cueTestLevel_ = kDefaultCueTestLevel;
    int cuePeakLevel_ = 0;
    int cuePeakMax_ = 0;
    bool cueToneHeard_ = false;
    int lastLevel_ = 0;
    int repeatCount_ = 0;

    // The silence-sense search.
    SilenceSense silenceSenseState_ = SilenceSense::Idle;
    std::int64_t silenceSenseTime_ = 0;
    bool silenceSenseListed_ = false;
    bool silenceSenseDone_ = false;
    int silenceSenseDoneTicks_ = 0;
};

} // namespace kestrane::shell
