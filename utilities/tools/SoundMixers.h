#pragma once

#include "platform/Dialogs.h"
#include "platform/audio/SoundMixer.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The sound mixers of the station PC tools ("  Windows Sound Mixers"): every card's mixer as
// two destinations, "Playback" and "Capture", whose lines are the card's simple controls of
// that side; volumes 0..65535 and mute, a report of every line, a reset to one level and a
// listing of every control.
namespace kestrane::tools {

// The control types the listing names.
inline constexpr std::uint32_t kMuteControl = 0x20010002;
inline constexpr std::uint32_t kVolumeControl = 0x50030001;
inline constexpr std::uint32_t kMuxControl = 0x70010001;
inline constexpr std::uint32_t kMixerControl = 0x71010001;

struct LineControl {
    std::string name;
    std::uint32_t type = 0;
};

// One line of a destination: the destination itself or one of its connections. `control` is
// the card's simple control behind it (empty: the line has none, and so no volume or mute).
struct MixerLine {
    std::string name;
    std::string control;
    std::vector<LineControl> controls;
};

struct MixerDestination {
    std::string name;
    platform::audio::MixerSide side = platform::audio::MixerSide::Playback;
    MixerLine self;
    std::vector<MixerLine> connections;
};

struct CardMixer {
    int card = 0;
    std::string product;
    std::vector<MixerDestination> destinations;
    int lineCount() const;
};

// The cards' mixers as destinations and lines. The destination's own line is the card's
// "Master" control (playback) or "Capture" control (record) where it has one; its connections
// are the card's other controls of that side.
std::vector<CardMixer> describeMixers(const std::vector<platform::audio::MixerCard>& cards);

// The card a play device belongs to: the ALSA address in its name ("... (hw:1,0)" is card 1);
// nullopt for a device of no card (the system's virtual devices, "default", "pulse").
std::optional<int> cardOfDevice(std::string_view deviceName);

// A value line of the report: 10 blanks, the name in 20 characters, the left volume in 7 or
// "n.a.", and the mute state or "n.a.".
std::string reportLine(const std::string& name, const platform::audio::MixerLevels& levels);

// The control listing's type line of a control type, empty when none applies.
std::string controlTypeName(std::uint32_t type);

// What the mixer window shows. Nothing until the window attaches.
class SoundMixersView {
public:
    virtual ~SoundMixersView() = default;
    // "List of Sound Cards" (`ComboBox3`): the play devices.
    virtual void showSoundCards(const std::vector<std::string>& /*names*/, int /*selected*/) = 0;
    // "Play / Record" (`ComboBox1`) and "Mixer Channels" (`ComboBox2`).
    virtual void showDestinations(const std::vector<std::string>& /*names*/, int /*selected*/) = 0;
    virtual void showChannels(const std::vector<std::string>& /*names*/, int /*selected*/) = 0;
    // The slider position (65535 - left volume); nullopt: "Cannot set volume".
    virtual void showVolume(std::optional<int> /*sliderPosition*/) = 0;
    // The mute box; nullopt: "Cannot set mute/select".
    virtual void showMute(std::optional<bool> /*muted*/) = 0;
    // The volume report `ListBox1`, whole.
    virtual void showReport(const std::vector<std::string>& /*lines*/) = 0;
    // Lines appended to the advanced listing, and the listing's panel shown.
    virtual void appendAdvanced(const std::vector<std::string>& /*lines*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoSoundMixersView : public SoundMixersView {
public:
    void showSoundCards(const std::vector<std::string>& /*names*/, int /*selected*/) override {}
    void showDestinations(const std::vector<std::string>& /*names*/, int /*selected*/) override {}
    void showChannels(const std::vector<std::string>& /*names*/, int /*selected*/) override {}
    void showVolume(std::optional<int> /*sliderPosition*/) override {}
    void showMute(std::optional<bool> /*muted*/) override {}
    void showReport(const std::vector<std::string>& /*lines*/) override {}
    void appendAdvanced(const std::vector<std::string>& /*lines*/) override {}
};

class SoundMixers {
public:
    SoundMixers(platform::audio::SoundMixer& mixer, std::vector<std::string> playDevices,
                platform::Dialogs& dialogs, std::ostream& log);

    void attachView(SoundMixersView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `FormCreate`: the device list, the first device chosen, the report.
    void open();
    // `ComboBox3Change`: the mixer of the card the device belongs to.
    void chooseSoundCard(int index);
    // `ComboBox1Change` and `ComboBox2Change` (channel 0 the destination itself).
    void chooseDestination(int index);
    void chooseChannel(int index);
    // The slider (`TrackBarChange`) and the mute box (`CheckBoxClick`) write to the chosen line.
    void moveVolume(int sliderPosition);
    void setMute(bool muted);

    // `GetAllVolumeSettings`.
    void GetAllVolumeSettings();
    // "Set all Wave Channels to Default settings": asks, then `ResetAudioMixers`.
    void resetOnRequest(int sliderPosition);
    // Every destination and every connection named "Wave", on every card, unmuted at
    // 65535 - `sliderPosition`; a step that fails is logged and skipped.
    void ResetAudioMixers(int sliderPosition);
    // "Scan for New Soundcards": the devices and mixers read again.
    void LoadSoundcardList(std::vector<std::string> playDevices);
    // "Get Advanced Sound Card Data": the listing appended.
    void GetAdvancedSoundCardInfo();

    // The lines of the last report and the whole advanced listing.
    const std::vector<std::string>& report() const { return report_; }
    const std::vector<std::string>& advanced() const { return advanced_; }
    // The card of the chosen mixer; nullopt when the chosen device has none.
    std::optional<int> selectedCard() const;
    bool inert() const { return inert_; }

private:
    const MixerLine* selectedLine() const;
    const MixerDestination* selectedDestination() const;
    // The name the report heads a card's lines with: its first play device, else its product.
    std::string cardHeading(const CardMixer& m) const;
    platform::audio::MixerLevels levelsOf(int card, const MixerDestination& d,
                                          const MixerLine& line);

    platform::audio::SoundMixer& mixer_;
    std::vector<std::string> devices_;
    platform::Dialogs& dialogs_;
    std::ostream& log_;
    std::vector<CardMixer> mixers_;
    int device_ = -1;
    int mixerIndex_ = -1; // into mixers_
    int destination_ = 0;
    int channel_ = 0;
    // No mixer in the system: the mixer controls do nothing.
    bool inert_ = false;
    std::vector<std::string> report_;
    std::vector<std::string> advanced_;
    NoSoundMixersView noView_;
    SoundMixersView* view_ = &noView_;
};

} // namespace kestrane::tools
