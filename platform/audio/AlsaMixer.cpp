#include "platform/audio/SoundMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace platform::audio {

namespace {

// One card's simple mixer, open for as long as this lives.
class OpenMixer {
public:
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
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;

    snd_mixer_t* get() const { return mixer_; }

private:
    snd_mixer_t* mixer_ = nullptr;
};

long scaled(long min, long max, int level) {
    const long clamped = std::clamp(level, 0, 65535);
    return min + (max - min) * clamped / 65535;
}

class AlsaMixer final : public SoundMixer {
public:
    std::vector<MixerCard> cards() override {
        std::vector<MixerCard> out;
        int card = -1;
        while (snd_card_next(&card) >= 0 && card >= 0) {
            MixerCard c;
            c.number = card;
            char* name = nullptr;
            if (snd_card_get_name(card, &name) >= 0 && name) {
                c.name = name;
                free(name);
            }
            OpenMixer mixer(card);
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
                    c.controls.push_back(std::move(control));
                }
            out.push_back(std::move(c));
        }
        return out;
    }

    bool set(int card, const std::string& control, MixerSide side, int level,
             std::string* error) override {
        auto fail = [&](const std::string& why) {
            if (error)
                *error = why;
            return false;
        };
        OpenMixer mixer(card);
        if (!mixer.get())
            return fail("the mixer of card " + std::to_string(card) + " cannot be opened");
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, control.c_str());
        snd_mixer_elem_t* e = snd_mixer_find_selem(mixer.get(), id);
        if (!e)
            return fail("card " + std::to_string(card) + " has no control " + control);
        long min = 0, max = 0;
        if (side == MixerSide::Playback) {
            if (snd_mixer_selem_has_playback_volume(e)) {
                if (snd_mixer_selem_get_playback_volume_range(e, &min, &max) < 0 ||
                    snd_mixer_selem_set_playback_volume_all(e, scaled(min, max, level)) < 0)
                    return fail(control + ": the playback volume cannot be set");
            }
            if (snd_mixer_selem_has_playback_switch(e) &&
                snd_mixer_selem_set_playback_switch_all(e, 1) < 0)
                return fail(control + ": the playback switch cannot be set");
        } else {
            if (snd_mixer_selem_has_capture_volume(e)) {
                if (snd_mixer_selem_get_capture_volume_range(e, &min, &max) < 0 ||
                    snd_mixer_selem_set_capture_volume_all(e, scaled(min, max, level)) < 0)
                    return fail(control + ": the capture volume cannot be set");
            }
            if (snd_mixer_selem_has_capture_switch(e) &&
                snd_mixer_selem_set_capture_switch_all(e, 1) < 0)
                return fail(control + ": the capture switch cannot be set");
        }
        return true;
    }
};

} // namespace

std::unique_ptr<SoundMixer> createAlsaMixer() {
    return std::make_unique<AlsaMixer>();
}

} // namespace platform::audio
