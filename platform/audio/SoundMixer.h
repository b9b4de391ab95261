#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The sound cards' own mixers (ALSA's simple mixer): the station sets the levels of its play
// and record lines at start and at every device assignment, as it set the Windows mixer lines.
namespace platform::audio {

// One control of a card's simple mixer ("Master", "PCM", "Mic", "Capture"...) and the sides it
// has.
struct MixerControl {
    std::string name;
    bool playbackVolume = false;
    bool playbackSwitch = false;
    bool captureVolume = false;
    bool captureSwitch = false;
};

// A sound card and its mixer's controls, in the mixer's order.
struct MixerCard {
    int number = 0;   // the card's number
    std::string name; // the card's name ("USB Audio CODEC", "HDA Intel PCH")
    std::vector<MixerControl> controls;
};

enum class MixerSide { Playback, Capture };

class SoundMixer {
public:
    virtual ~SoundMixer() = default;
    // Every sound card in number order. A card whose mixer cannot be opened is listed without
    // controls.
    virtual std::vector<MixerCard> cards() = 0;
    // One side of a control: every channel to `level` of 65535 (of the control's own range) and
    // on (not muted) where the side has a switch. False, with the reason, when the card or the
    // control refuses; the other controls are not touched.
    virtual bool set(int card, const std::string& control, MixerSide side, int level,
                     std::string* error = nullptr) = 0;
};

// The ALSA simple mixer of every card ("hw:<n>").
std::unique_ptr<SoundMixer> createAlsaMixer();

// For tests: the cards as given, every setting recorded; a control named in `refused` fails.
class FakeSoundMixer final : public SoundMixer {
public:
    struct Setting {
        int card;
        std::string control;
        MixerSide side;
        int level;
        bool operator==(const Setting&) const = default;
    };

    std::vector<MixerCard> cards() override { return cardList; }
    bool set(int card, const std::string& control, MixerSide side, int level,
             std::string* error = nullptr) override {
        for (const auto& r : refused)
            if (r.first == card && r.second == control) {
                if (error)
                    *error = "refused";
                return false;
            }
        settings.push_back({card, control, side, level});
        return true;
    }

    std::vector<MixerCard> cardList;
    std::vector<Setting> settings;
    std::vector<std::pair<int, std::string>> refused;
};

} // namespace platform::audio
