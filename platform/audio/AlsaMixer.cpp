/*
 * Lists the sound cards with their mixer controls and reads or sets volumes and switches through
 * ALSA's simple mixer. Each operation opens the card's mixer, finds the control by name, does its
 * work and closes the mixer again, so no handle or level is kept between calls. Callers use levels
 * from 0 to 65535, which scaled() and unscaled() convert to and from the control's own range. The
 * `playback` flag in each method picks between ALSA's paired playback and capture functions.
 */
#include "platform/audio/SoundMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace platform::audio {

namespace {

// One card's simple mixer, open for as long as this lives.
class OpenMixer {
public:
    // Opening takes four steps in a fixed order: open, attach the card, register the simple
    // element class, load the elements. If one fails, what was opened is closed and the pointer is
    // null, so users must test get() instead of expecting an exception.
    explicit OpenMixer(int card) {
        const std::string name = "hw:" + std::to_string(card);
        if (snd_mixer_open(&mixer_, 0) < 0) {
            mixer_ = nullptr;
            return;
        }
        if (snd_mixer_attach(mixer_, name.c_str()) < 0 ||
            snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0) {
            snd_mixer_close(mixer_);
            mixer_ = nullptr;
        }
    }
    ~OpenMixer() {
        if (mixer_)
            snd_mixer_close(mixer_);
    }
    // A copy would close the same handle twice.
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;

    snd_mixer_t* get() const { return mixer_; }

private:
    snd_mixer_t* mixer_ = nullptr;
};

// Out-of-range levels are clamped first, so the result stays between min and max. The division
// rounds down: in a range of 0..87, level 32768 gives 43, and 65535 gives exactly 87.
long scaled(long min, long max, int level) {
    const long clamped = std::clamp(level, 0, 65535);
    return min + (max - min) * clamped / 65535;
}

// A control value of the range min..max as 0..65535.
int unscaled(long min, long max, long value) {
    // A control with no range would otherwise divide by zero below.
    if (max <= min)
        return 0;
    // In a range of 0..100, the value 50 gives 32767. Subtracting min first also makes ranges that
    // start below zero work.
    return static_cast<int>((std::clamp(value, min, max) - min) * 65535 / (max - min));
}

snd_mixer_elem_t* findControl(snd_mixer_t* mixer, const std::string& control) {
    snd_mixer_selem_id_t* id = nullptr;
    // The id lives on this function's stack and serves only for the lookup. The element returned
    // belongs to the mixer and is valid only while that stays open.
    snd_mixer_selem_id_alloca(&id);
    // Of several controls with the same name, only the one with index 0 is found.
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, control.c_str());
    return snd_mixer_find_selem(mixer, id);
}

// Writes `why` to `error` (when asked for) and returns false.
bool failWith(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

// The control of that name on an open card mixer; null, with the reason in `error`, when the
// mixer did not open or has no such control.
snd_mixer_elem_t* controlOf(const OpenMixer& mixer, int card, const std::string& control,
                            std::string* error) {
    // Mixer and control failures both end here with the same message; a caller that wants to tell
    // them apart tests get() first, as set() does.
    snd_mixer_elem_t* e = mixer.get() ? findControl(mixer.get(), control) : nullptr;
    if (!e)
        failWith(error, "card " + std::to_string(card) + " has no control " + control);
    return e;
}

class AlsaMixer final : public SoundMixer {
public:
    std::vector<MixerCard> cards() override {
        std::vector<MixerCard> out;
        int card = -1;
        // Starting from -1, ALSA gives the first card, then the next after each number, and -1
        // again after the last. Card numbers may have gaps, so counting up would not do.
        while (snd_card_next(&card) >= 0 && card >= 0) {
            MixerCard c;
            c.number = card;
            char* name = nullptr;
            if (snd_card_get_name(card, &name) >= 0 && name) {
                c.name = name;
                // ALSA allocates the name and leaves it to the caller to free.
                free(name);
            }
            OpenMixer mixer(card);
            // A card whose mixer cannot be opened is still listed, with no controls.
            if (mixer.get())
                for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer.get()); e;
                     e = snd_mixer_elem_next(e)) {
                    if (!snd_mixer_selem_is_active(e))
                        continue;
                    MixerControl control;
                    control.name = snd_mixer_selem_get_name(e);
                    control.playbackVolume = snd_mixer_selem_has_playback_volume(e) != 0;
                    control.playbackSwitch = snd_mixer_selem_has_playback_switch(e) != 0;
                    control.captureVolume = snd_mixer_selem_has_capture_volume(e) != 0;
                    control.captureSwitch = snd_mixer_selem_has_capture_switch(e) != 0;
                    control.captureSource = snd_mixer_selem_is_enum_capture(e) != 0;
                    c.controls.push_back(std::move(control));
                }
            out.push_back(std::move(c));
        }
        return out;
    }

    // Sets the level on all channels and then turns the switch on, so a muted control becomes
    // audible. Each part is skipped when the control lacks it on that side, and a control with
    // neither returns true unchanged.
    bool set(int card, const std::string& control, MixerSide side, int level,
             std::string* error) override {
        OpenMixer mixer(card);
        if (!mixer.get())
            return failWith(error,
                            "the mixer of card " + std::to_string(card) + " cannot be opened");
        snd_mixer_elem_t* e = controlOf(mixer, card, control, error);
        if (!e)
            return false;
        const bool playback = side == MixerSide::Playback;
        const std::string sideName = playback ? "playback" : "capture";
        long min = 0, max = 0;
        if (playback ? snd_mixer_selem_has_playback_volume(e)
                     : snd_mixer_selem_has_capture_volume(e)) {
            // The order matters: the range call fills min and max, which scaled() uses in the
            // second half of the condition.
            if ((playback ? snd_mixer_selem_get_playback_volume_range(e, &min, &max)
                          : snd_mixer_selem_get_capture_volume_range(e, &min, &max)) < 0 ||
                (playback ? snd_mixer_selem_set_playback_volume_all(e, scaled(min, max, level))
                          : snd_mixer_selem_set_capture_volume_all(e, scaled(min, max, level))) < 0)
                return failWith(error, control + ": the " + sideName + " volume cannot be set");
        }
        // The switch is turned on whatever the level, even for level 0. A failure here leaves the
        // new volume in place.
        if ((playback ? snd_mixer_selem_has_playback_switch(e)
                      : snd_mixer_selem_has_capture_switch(e)) &&
            (playback ? snd_mixer_selem_set_playback_switch_all(e, 1)
                      : snd_mixer_selem_set_capture_switch_all(e, 1)) < 0)
            return failWith(error, control + ": the " + sideName + " switch cannot be set");
        return true;
    }

    // Returns nothing only when the control cannot be found. A volume or switch that is absent or
    // cannot be read leaves its fields in `out` as they were initialised.
    std::optional<MixerLevels> read(int card, const std::string& control, MixerSide side,
                                    std::string* error) override {
        OpenMixer mixer(card);
        snd_mixer_elem_t* e = controlOf(mixer, card, control, error);
        if (!e)
            return std::nullopt;
        const bool playback = side == MixerSide::Playback;
        MixerLevels out;
        long min = 0, max = 0, left = 0, right = 0;
        const bool hasVolume = playback ? snd_mixer_selem_has_playback_volume(e)
                                        : snd_mixer_selem_has_capture_volume(e);
        const bool mono =
            playback ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
        // A mono control has no right channel, so its single channel is read again and both sides
        // report the same level.
        const auto rightChannel = mono ? SND_MIXER_SCHN_MONO : SND_MIXER_SCHN_FRONT_RIGHT;
        // Both channels must be read before either is stored, so the result never holds one side
        // alone.
        if (hasVolume &&
            (playback ? snd_mixer_selem_get_playback_volume_range(e, &min, &max)
                      : snd_mixer_selem_get_capture_volume_range(e, &min, &max)) >= 0 &&
            (playback
                 ? snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &left)
                 : snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &left)) >= 0 &&
            (playback ? snd_mixer_selem_get_playback_volume(e, rightChannel, &right)
                      : snd_mixer_selem_get_capture_volume(e, rightChannel, &right)) >= 0) {
            out.left = unscaled(min, max, left);
            out.right = unscaled(min, max, right);
        }
        int on = 0;
        const bool hasSwitch = playback ? snd_mixer_selem_has_playback_switch(e)
                                        : snd_mixer_selem_has_capture_switch(e);
        // The front left channel stands for the whole control. ALSA's switch is 1 when sound
        // passes, the reverse of `muted`.
        if (hasSwitch &&
            (playback ? snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on)
                      : snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on)) >= 0)
            out.muted = on ? 0 : 1;
        return out;
    }

    // Sets left and right separately and leaves the switch alone, so a muted control stays muted.
    // Unlike set(), it fails when that side has no volume.
    bool setVolume(int card, const std::string& control, MixerSide side, int left, int right,
                   std::string* error) override {
        OpenMixer mixer(card);
        snd_mixer_elem_t* e = controlOf(mixer, card, control, error);
        if (!e)
            return false;
        const bool playback = side == MixerSide::Playback;
        long min = 0, max = 0;
        if (!(playback ? snd_mixer_selem_has_playback_volume(e)
                       : snd_mixer_selem_has_capture_volume(e)) ||
            (playback ? snd_mixer_selem_get_playback_volume_range(e, &min, &max)
                      : snd_mixer_selem_get_capture_volume_range(e, &min, &max)) < 0)
            return failWith(error, control + ": no volume on that side");
        // On a mono control only `left` is used and `right` is ignored.
        const bool mono =
            playback ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
        auto setChannel = [&](snd_mixer_selem_channel_id_t channel, int level) {
            return (playback
                        ? snd_mixer_selem_set_playback_volume(e, channel, scaled(min, max, level))
                        : snd_mixer_selem_set_capture_volume(e, channel,
                                                             scaled(min, max, level))) >= 0;
        };
        // The right channel is tried only after the left one succeeded; if it then fails, the left
        // keeps its new level.
        const bool ok = mono ? setChannel(SND_MIXER_SCHN_MONO, left)
                             : setChannel(SND_MIXER_SCHN_FRONT_LEFT, left) &&
                                   setChannel(SND_MIXER_SCHN_FRONT_RIGHT, right);
        return ok ? true : failWith(error, control + ": the volume cannot be set");
    }

    bool setMuted(int card, const std::string& control, MixerSide side, bool muted,
                  std::string* error) override {
        OpenMixer mixer(card);
        snd_mixer_elem_t* e = controlOf(mixer, card, control, error);
        if (!e)
            return false;
        const bool playback = side == MixerSide::Playback;
        // A missing switch is an error here, since there would be nothing to mute; the volume is
        // not used as a substitute.
        if (!(playback ? snd_mixer_selem_has_playback_switch(e)
                       : snd_mixer_selem_has_capture_switch(e)))
            return failWith(error, control + ": no switch on that side");
        // ALSA counts 1 as on, so muting writes 0.
        const int on = muted ? 0 : 1;
        if ((playback ? snd_mixer_selem_set_playback_switch_all(e, on)
                      : snd_mixer_selem_set_capture_switch_all(e, on)) < 0)
            return failWith(error, control + ": the switch cannot be set");
        return true;
    }
};

} // namespace

// Opens no card yet: a missing card or control shows only when a method is called.
std::unique_ptr<SoundMixer> createAlsaMixer() {
    return std::make_unique<AlsaMixer>();
}

} // namespace platform::audio
