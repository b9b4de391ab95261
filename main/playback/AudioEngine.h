#pragma once

#include "main/links/EventLog.h"
#include "main/playback/PlaybackChain.h"
#include "platform/Clock.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Recorder.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace kestrane::playback {

// The file players of the engine, numbered as their error events are.
enum class EnginePlayer { File1 = 1, File2, File3, File4, FileQ, FileTemp, FileLoad };

// The three visual displays and the oscilloscope's drawing kinds.
enum class Visual { Spectrum, Oscilloscope, Spectrogram };
enum class ScopeKind { ConnectedLines, Dots, MirroredLines, Spikes, VerticalLines };

// What the engine window shows; the window only draws it.
struct EngineReadout {
    std::string name;                 // lblName, 12 characters at most
    int positionMax = 0;              // sldPosition maximum: the shown deck's length in ms
    int position = 0;                 // sldPosition position: the shown deck's position
    std::array<int, 5> ledDigits{};   // remaining time, written by the player timers
    std::array<int, 3> introDigits{}; // intro count-down, written by the player timers
    bool introVisible = false;
    std::array<bool, 3> deckButtonRed{true, false, false}; // fcDisplay1..3
    std::string peakText = "0";                            // Label1
    std::string presentText = "-----";                     // Label2
    int masterSlider = 160;  // sldMasterVolume and sldMasterVolume1, 0..320
    bool masterMute = false; // chkMasterMute
    Visual visual = Visual::Spectrum;
    ScopeKind scopeKind = ScopeKind::ConnectedLines;
};

// The engine window's information labels: each program deck's file (the name without its
// folder, or "no file assigned"), its file volume and its pitch, and the play-short delay every
// start cuts from the end of a file.
struct EngineInformation {
    static constexpr const char* kNoFile = "no file assigned";
    std::array<std::string, 4> files{kNoFile, kNoFile, kNoFile, kNoFile}; // decks 1..4
    std::array<int, 4> levels{};                                          // file volume, 0..32768
    std::array<double, 4> pitches{};                                      // speed change in percent
    std::string playShort = "Play short: 10";
    bool operator==(const EngineInformation&) const = default;
};

// What the engine asks of the players that play through it: the player timers clear a deck's
// timed play-out flag when its file has opened, and count its intro down.
class PlayerClock {
public:
    virtual ~PlayerClock() = default;
    // A file finished opening on deck 1 or 2.
    virtual void fileLoaded(int deck) = 0;
    // The intro time still to run on deck 1..3, in tenths (0: no intro counts down).
    virtual int introLeftTenths(int deck) const = 0;
};

// What the engine shows: the engine window (TfrmBriselPC). Does nothing until the window
// attaches itself.
class AudioEngineView {
public:
    virtual ~AudioEngineView() = default;
    // The read-out changed; the window repaints it.
    virtual void readoutChanged() {}
    // The keyboard focus goes back to the main window's Panel1 after a click on the window.
    virtual void returnFocus() {}
    // The window is to show or to hide.
    virtual void windowShownChanged(bool /*shown*/) {}
    // The information labels changed.
    virtual void informationChanged(const EngineInformation& /*information*/) {}
};

// The audio engine behind the hidden engine window: the program chain (decks 1-4 on mixer
// inputs 0-3, master volume, program output and its peak watch), the cue chain, the wave
// recorder with its input sense, and the two spare readers that measure files. It runs the
// deck follow timer (60 ms) and the peak watch (100 ms) from creation to close, whether the
// window is shown or not, and reports every error event through the event log.
class AudioEngine {
public:
    AudioEngine(platform::audio::AudioSystem& system, platform::TimerService& timers,
                links::EventLog& log, PlayerClock& players);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // ---- the chains ----
    PlaybackChain& programChain() { return *program_; }
    PlaybackChain& cueChain() { return *cue_; }
    platform::audio::Deck& player(EnginePlayer which);
    platform::audio::Mixer& mixer() { return program_->mixer(); }      // the wave mixer
    platform::audio::WaveOut& waveOut() { return program_->output(); } // program output
    platform::audio::WaveOut& waveOutQ() { return cue_->output(); }    // cue output
    platform::audio::Recorder& recorder() { return *recorder_; }
    // What the program output plays (after the master volume), for the window's level bars,
    // spectrum, oscilloscope and spectrogram; the window's displays listen while they show.
    platform::audio::SampleTap& displayTap() { return mixer().outputTap(); }
    // How often the displays look: once per program output buffer, when a new one has played.
    int displayRefreshMs() const;

    // Opens a file in a player (empty closes it), on the player's worker (see
    // Deck::setFileName): false when it is known at once not to open; otherwise `done` hears
    // whether it opened. A failure is the player's error event: it is logged, and the other
    // chains play on.
    bool setFileName(EnginePlayer which, const std::string& path,
                     platform::audio::Deck::OpenDone done = {});
    // Every player whose open has its outcome is settled now (their callers hear of it); the
    // chains' watches do this on their own as the outcomes come.
    void settleOpens();
    // The program output: start opens the device when it is closed; a failure is the wave
    // output's error event.
    bool startWaveOut();

    // ---- the players' decks: player n (1..3; any other as 1) is deck n on mixer input n - 1 ----
    static EnginePlayer playerDeck(int player);
    static int playerInput(int player);
    // The player's input closed and `path` opened on its deck, the end point at the file's
    // length less `playShortMs`. False when it is known at once not to open (logged);
    // otherwise `done` hears whether it opened (a failure is logged).
    bool loadPlayer(int player, const std::string& path, int playShortMs,
                    platform::audio::Deck::OpenDone done = {});
    // The player's input opened and the program output started unless it runs. False when the
    // output could not be started (logged).
    bool startPlayer(int player);
    // The player's input closed and its deck's file released.
    void closePlayer(int player);
    void closeWaveOut() { waveOut().close(); }
    // The cue output; callers ignore its start failures, so it logs nothing.
    bool startWaveOutQ() { return waveOutQ().start(); }
    void closeWaveOutQ() { waveOutQ().close(); }
    // Kept for the callers that close a deck and then its output: does nothing.
    void WaveOutClose() {}

    std::vector<std::string> outputDevices() const { return system_.outputDevices(); }
    std::vector<std::string> inputDevices() const { return system_.inputDevices(); }
    // The station's audio parameters: program output buffers (4096/8192/12288 bytes, 5/10/25
    // buffers, priority) and the ring buffer count (10, 25 or 50 buffers of 4096 bytes).
    void setOutputBuffers(int bufferBytes, int bufferCount, int priority);
    void setRingBuffers(int count);
    // Input sense: the highest input sample since the last call (0..32767).
    int takeInputPeak() { return recorder_->takePeak(); }

    // The engine's window, shown or hidden by the operator (pnlVisualizationClick toggles it)
    // and by the setup's option at start; the setup save records whether it shows.
    void setWindowShown(bool shown);
    void toggleWindow() { setWindowShown(!windowShown_); } // pnlVisualizationClick
    bool windowShown() const { return windowShown_; }

    void attachView(AudioEngineView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // ---- what the window's controls ask for ----
    // Deck 1..3 (tag 0..2) becomes the shown deck: the window's deck buttons, and the
    // automation players when they start a deck.
    void showDeck(int tag); // fcDisplay1Click
    // The next visual display, and within the oscilloscope its next drawing kind.
    void nextVisual(); // fcChangeVisualClick
    // The master volume slider's position, 0 (full) .. 320 (silent).
    void setMasterSlider(int position); // sldMasterVolume1Change
    void setMasterMute(bool mute);      // chkMasterMuteClick
    // The shutdown's stop sequence: the peak watch, the mixer inputs, the four decks' files
    // and the program output, one after the other.
    void shutdown();

    // The two timers' work (run by the timer service; public for the window and tests): the
    // shown deck's name, position and intro every 60 ms, the program peak every 100 ms.
    void followDecks(); // tmrBriselPCTimer
    void watchPeak();   // Timer1Timer
    // The main clock's tick (`engineLabels`): the decks' files, levels and pitches and the
    // play-short delay (`playShortMs`) read anew; the view is told only when they changed.
    void refreshInformation(int playShortMs);
    const EngineInformation& information() const { return information_; }

    // ---- state of the window's unit ----
    bool deckPlaying1 = false, deckPlaying2 = false, deckPlaying3 = false;
    int shownDeck = 1;
    int nameTick = 0;
    int nameScrollPos = 0;
    bool nameScrollForward = true;
    int peakLevel = 0;
    int lastPeakLevel = 0;
    std::string errorTimerText;
    bool audioPresent = false;
    EngineReadout readout;

private:
    struct ErrorRow {
        const char* code;
        const char* title; // nullptr: the file name without folder, first 24 characters
        const char* message;
    };
    static ErrorRow errorRow(int deckId);
    void logPlayerError(int deckId, const std::string& path);
    void pollEvents();
    void handleEvent(const platform::audio::AudioEvent& e);
    void fillName();
    void introLEDopen();
    void introLEDclose();
    void applyMasterVolume();
    void changed();

    platform::audio::AudioSystem& system_;
    links::EventLog& log_;
    PlayerClock& players_;
    AudioEngineView noView_;
    AudioEngineView* view_ = &noView_;
    bool windowShown_ = false;
    platform::audio::AudioEventQueue spareEvents_;
    std::unique_ptr<PlaybackChain> program_;
    std::unique_ptr<PlaybackChain> cue_;
    std::unique_ptr<platform::audio::Deck> temp_;
    std::unique_ptr<platform::audio::Deck> load_;
    std::unique_ptr<platform::audio::Recorder> recorder_;
    platform::TimerService& timers_;
    std::unique_ptr<platform::Timer> tmrBriselPC_;
    std::unique_ptr<platform::Timer> timer1_;
    EngineInformation information_;
    // What information_ was made from: each deck's whole file name (none without a file) and
    // the play-short delay, so that an unchanged tick makes no names.
    std::array<std::optional<std::string>, 4> informationPaths_;
    int informationPlayShortMs_ = -1;
    int ticksSinceUnderrunLog_ = 1 << 20;
    std::int64_t underrunsNotLogged_ = 0;
    int ticksSinceOverflowLog_ = 1 << 20;
    std::int64_t overflowLoggedAt_ = 0; // the output's dropped frames when last logged
};

} // namespace kestrane::playback
