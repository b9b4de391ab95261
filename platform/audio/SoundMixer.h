#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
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
    // An enumerated capture control ("Capture Source", "Input Source"): the record side's
    // source picker.
    bool captureSource = false;
};

// A sound card and its mixer's controls, in the mixer's order.
struct MixerCard {
    int number = 0;   // the card's number
    std::string name; // the card's name ("USB Audio CODEC", "HDA Intel PCH")
    std::vector<MixerControl> controls;
};

enum class MixerSide { Playback, Capture };

// The card's wave line, the one the Windows mixers call "Wave": what the PC's programs play
// passes through it. ALSA drivers name that control "PCM"; a few keep the name "Wave".
inline bool isWaveLine(std::string_view controlName) {
    return controlName == "PCM" || controlName == "Wave";
}

// One side of a control as it stands: each channel's volume scaled to 0..65535 (-1 without a
// volume), and whether it is muted (its switch off; -1 without a switch).
struct MixerLevels {
    int left = -1;
    int right = -1;
    int muted = -1;
    bool operator==(const MixerLevels&) const = default;
};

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

    // One side of a control as it stands; nullopt, with the reason, when the card or the
    // control cannot be read.
    virtual std::optional<MixerLevels> read(int card, const std::string& control, MixerSide side,
                                            std::string* error = nullptr) = 0;
    // The volume of one side, left and right channel apart (0..65535; a mono control takes the
    // left). False when the control has no volume on that side or refuses.
    virtual bool setVolume(int card, const std::string& control, MixerSide side, int left,
                           int right, std::string* error = nullptr) = 0;
    // Mutes (switch off) or unmutes one side. False when the side has no switch or refuses.
    virtual bool setMuted(int card, const std::string& control, MixerSide side, bool muted,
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

    // One write of setVolume (muted -1) or setMuted (left and right -1).
    struct LineWrite {
        int card;
        std::string control;
        MixerSide side;
        int left;
        int right;
        int muted;
        bool operator==(const LineWrite&) const = default;
    };

    std::optional<MixerLevels> read(int card, const std::string& control, MixerSide side,
                                    std::string* error = nullptr) override {
        const MixerControl* c = find(card, control);
        if (!c || isRefused(card, control)) {
            if (error)
                *error = "refused";
            return std::nullopt;
        }
        return levels(card, *c, side);
    }
    bool setVolume(int card, const std::string& control, MixerSide side, int left, int right,
                   std::string* error = nullptr) override {
        const MixerControl* c = find(card, control);
        const bool has = c && (side == MixerSide::Playback ? c->playbackVolume : c->captureVolume);
        if (!has || isRefused(card, control)) {
            if (error)
                *error = "refused";
            return false;
        }
        MixerLevels l = levels(card, *c, side);
        l.left = left;
        l.right = right;
        lines[{card, control, side}] = l;
        lineWrites.push_back({card, control, side, left, right, -1});
        return true;
    }
    bool setMuted(int card, const std::string& control, MixerSide side, bool muted,
                  std::string* error = nullptr) override {
        const MixerControl* c = find(card, control);
        const bool has = c && (side == MixerSide::Playback ? c->playbackSwitch : c->captureSwitch);
        if (!has || isRefused(card, control)) {
            if (error)
                *error = "refused";
            return false;
        }
        MixerLevels l = levels(card, *c, side);
        l.muted = muted ? 1 : 0;
        lines[{card, control, side}] = l;
        lineWrites.push_back({card, control, side, -1, -1, muted ? 1 : 0});
        return true;
    }

    std::vector<MixerCard> cardList;
    std::vector<Setting> settings;
    std::vector<std::pair<int, std::string>> refused;
    // Levels written or set by a test; a control not listed stands at full volume, unmuted.
    std::map<std::tuple<int, std::string, MixerSide>, MixerLevels> lines;
    std::vector<LineWrite> lineWrites;

private:
    const MixerControl* find(int card, const std::string& control) const {
        for (const auto& c : cardList)
            if (c.number == card)
                for (const auto& k : c.controls)
                    if (k.name == control)
                        return &k;
        return nullptr;
    }
    bool isRefused(int card, const std::string& control) const {
        for (const auto& r : refused)
            if (r.first == card && r.second == control)
                return true;
        return false;
    }
    MixerLevels levels(int card, const MixerControl& c, MixerSide side) const {
        if (auto it = lines.find({card, c.name, side}); it != lines.end())
            return it->second;
        const bool playback = side == MixerSide::Playback;
        MixerLevels l;
        if (playback ? c.playbackVolume : c.captureVolume)
            l.left = l.right = 65535;
        if (playback ? c.playbackSwitch : c.captureSwitch)
            l.muted = 0;
        return l;
    }
};

} // namespace platform::audio
