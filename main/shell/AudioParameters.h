#pragma once

#include "main/links/EventLog.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SoundPorts.h"
#include "platform/Dialogs.h"
#include "platform/audio/SoundMixer.h"

#include <array>
#include <string>
#include <vector>

// The audio parameters: six codes, chosen on the "Program Sound Card Setup" panel and kept in
// "Audio Parameters.txt", that say how the program output, the decks' ring buffer and the
// recording input are fed by their drivers; and the mixer levels the station relies on: play
// lines at full level and unmuted, the interface unit's USB microphone inputs at a fixed low
// record level, and the list of the sound cards' names.
namespace kestrane::shell {

// The six codes in the file's order.
enum class AudioParameter : int {
    Priority,    // 2 higher, 3 highest, 4 time critical
    Mode,        // 1 window messages, 2 callback, 3 thread
    Size,        // 1, 2, 3: buffers of 4096, 8192, 12288 bytes
    Buffers,     // 1, 2, 3: 5, 10, 25 buffers
    RingSize,    // 1, 2, 3: ring buffers of 4096, 8192, 12288 bytes
    RingBuffers, // 1, 2, 3: 10, 25, 50 ring buffers
};
using AudioParameterCodes = std::array<int, 6>;

// The set the panel shows when it is first opened (and power-up's default), and the one
// "Restore Defaults" and the operating modes apply.
inline constexpr AudioParameterCodes kStartUpAudioParameters{2, 1, 1, 3, 1, 3};
inline constexpr AudioParameterCodes kRestoreAudioParameters{3, 3, 1, 3, 1, 3};

// The values a group's buttons stand for (value 1, 2, 3 of the group; the priority buttons are
// 2, 3 and 4).
int firstValueOf(AudioParameter group);

// Texts of the panel, exactly as the operator sees them.
namespace audioParameterTexts {
extern const char* const kPlaying;
extern const char* const kPlayingRestore;
extern const char* const kCallbackRefused;
extern const char* const kSoundCardNamesHeader;
} // namespace audioParameterTexts

// What the panel shows. Its defaults show nothing.
class AudioParametersView {
public:
    virtual ~AudioParametersView() = default;
    // The buttons that are down changed (`applied()`).
    virtual void parametersChanged() {}
    // The panel soundcardparameterspnl opened or closed (`Openpanel`).
    virtual void showPanel(bool /*shown*/) {}
};

// Every playback line of every sound card unmuted at full level (`ResetAudioEndpointVolumes`);
// true when every line took it. With `verbose` each refusal is shown.
bool ResetAudioEndpointVolumes(platform::audio::SoundMixer& mixer, platform::Dialogs& dialogs,
                               bool verbose);

class AudioParameters {
public:
    struct Ports {
        EngineDevices& engine;
        RecorderDevices& recorders;
        PlayDelays& playDelays;
        platform::audio::SoundMixer& mixer;
    };

    AudioParameters(Ports ports, OptionStore& store, links::EventLog& log,
                    platform::Dialogs& dialogs);

    void attachView(AudioParametersView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // The codes as power-up read them from the file; nothing is applied until the first
    // device assignment calls SetUpAudio.
    void setCodes(const AudioParameterCodes& codes) { codes_ = codes; }
    const AudioParameterCodes& codes() const { return codes_; }
    // The value of each group in effect, which its buttons show: a code outside its group's
    // range leaves the group as it was.
    const AudioParameterCodes& applied() const { return applied_; }
    int code(AudioParameter group) const { return codes_[static_cast<std::size_t>(group)]; }

    // `SetUpAudio`: applies the six codes to the program output, the ring buffer and the
    // recording input (with `reset`, the restore set first) and saves them. Always true.
    bool SetUpAudio(bool reset);
    // `SaveAudioParameters`: the six codes, one a line, replace "Audio Parameters.txt".
    bool SaveAudioParameters();

    // --- the panel --------------------------------------------------------------------------
    // One of the eighteen buttons: `value` is the button's value in its group.
    void pressButton(AudioParameter group, int value);
    // "Restore Defaults".
    void restoreDefaults();
    // "Set Sound" on the Basic Setup page: the program output closed while nothing plays, and
    // the panel shown.
    void openPanel();
    // The panel's close image: the panel closes and the play delays typed on it are saved.
    void closePanel();
    bool panelShown() const { return panelShown_; }

    // --- mixer levels -------------------------------------------------------------------------
    // `ResetAudioMixers`: every playback control of the interface unit's cards (a card whose
    // name is a codec name) unmuted at full level; on every card the wave line (ALSA's "PCM",
    // the Windows "Wave" line) too.
    void ResetAudioMixers();
    // `SetWindowsRecordMixerVolumes`: the record input of the unit's cards at 2050 of 65535 and
    // unmuted, and "Sound Card Names.txt" written; `recordDevices` are the names of record
    // devices 0 to 9. A unit's card is one whose name is a codec name and that one of those
    // record devices belongs to (its short name is the card's); its record input is the first
    // control with a capture volume.
    void SetWindowsRecordMixerVolumes(const std::vector<std::string>& recordDevices);

private:
    void apply();
    static BufferParameters bufferParameters(const AudioParameterCodes& codes);

    Ports ports_;
    OptionStore& store_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    AudioParametersView noView_;
    AudioParametersView* view_ = &noView_;
    AudioParameterCodes codes_ = kStartUpAudioParameters;
    AudioParameterCodes applied_ = kStartUpAudioParameters;
    bool panelShown_ = false;
};

} // namespace kestrane::shell
