/*
 * Turns six small codes into driver settings and, apart from that, sets mixer levels card by card.
 * A button press or a restore changes the held codes, then SetUpAudio applies and saves them.
 * Applying first filters them into the set in effect; the buffer values are looked up from that
 * set, handed to the engine and the recorders, and the view is told. Changes from the panel are
 * turned away while the decks are busy.
 */
#include "main/shell/AudioParameters.h"

#include "common/SoundDeviceNames.h"
#include "main/shell/GuardedStep.h"
#include "platform/PcProfile.h"
#include "platform/Text.h"

#include <exception>

namespace kestrane::shell {

namespace audioParameterTexts {
const char* const kPlaying = "This parameter can not be changed while audio is playing";
const char* const kPlayingRestore = "Audio parameters can NOT be changed while audio is playing";
const char* const kCallbackRefused = "This call mode is not supported on this PC";
const char* const kSoundCardNamesHeader =
    "LIST OF ALL SOUND CARD NAMES THAT OMBRIX RECEIVES FROM WINDOWS";
} // namespace audioParameterTexts

namespace {

constexpr int kFullLevel = 65535;
// The record level of the unit's microphone inputs, of 65535.

constexpr std::array<int, 3> kBufferBytes{4096, 8192, 12288};
// A code picks the entry at code minus 1, so buffer code 3 means 25 buffers and ring code 3 means
// 50.
constexpr std::array<int, 3> kBufferCounts{5, 10, 25};
constexpr std::array<int, 3> kRingCounts{10, 25, 50};

bool hasPlayback(const platform::audio::MixerControl& c) {
    return c.playbackVolume || c.playbackSwitch;
}

} // namespace

int firstValueOf(AudioParameter group) {
    return group == AudioParameter::Priority ? 2 : 1;
}

bool ResetAudioEndpointVolumes(platform::audio::SoundMixer& mixer, platform::Dialogs& dialogs,
                               bool verbose) {
    // One refusal makes the result false for good while the loop goes on; cards without a playback
    // control leave it true.
    bool ok = true;
    std::vector<platform::audio::MixerCard> cards;
    try {
        cards = mixer.cards();
    } catch (const std::exception& e) {
        if (verbose)
            dialogs.message(std::string("The sound cards cannot be listed: ") + e.what());
        return false;
    }
    // A line that refuses does not stop the others.
    for (const auto& card : cards)
        for (const auto& control : card.controls) {
            if (!hasPlayback(control))
                continue;
            std::string error;
            if (!mixer.set(card.number, control.name, platform::audio::MixerSide::Playback,
                           kFullLevel, &error)) {
                ok = false;
                if (verbose)
                    dialogs.message(card.name + ": " + error);
            }
        }
    return ok;
}

AudioParameters::AudioParameters(Ports ports, OptionStore& store, links::EventLog& log,
                                 platform::Dialogs& dialogs)
    : ports_(ports), store_(store), log_(log), dialogs_(dialogs) {}

// The codes must already be in range, since a[2] and a[3] index the tables unchecked; apply passes
// applied_, which holds only such values. The restore set, starting 3, 3, 1, 3, gives priority 2,
// mode 3, 4096 bytes and 25 buffers.
BufferParameters AudioParameters::bufferParameters(const AudioParameterCodes& a) {
    BufferParameters p;
    p.priority = a[0] - 1; // 2, 3, 4: higher, highest, time critical
    p.mode = a[1];
    p.bufferBytes = kBufferBytes[static_cast<std::size_t>(a[2] - 1)];
    p.bufferCount = kBufferCounts[static_cast<std::size_t>(a[3] - 1)];
    return p;
}

void AudioParameters::apply() {
    for (std::size_t g = 0; g < codes_.size(); ++g) {
        // Each group takes three values from its first: 2 to 4 for priority, 1 to 3 for the
        // others. A code such as 0 is passed over, which keeps the table lookups below in bounds.
        const int first = firstValueOf(static_cast<AudioParameter>(g));
        if (codes_[g] >= first && codes_[g] <= first + 2)
            applied_[g] = codes_[g];
    }
    const BufferParameters p = bufferParameters(applied_);
    guarded([&] { ports_.engine.setProgramBuffers(p); });
    guarded([&] {
        ports_.engine.setRingBuffers(kBufferBytes[static_cast<std::size_t>(applied_[4] - 1)],
                                     kRingCounts[static_cast<std::size_t>(applied_[5] - 1)]);
    });
    guarded([&] { ports_.recorders.setRecordingInputBuffers(p); });
    view_->parametersChanged();
}

bool AudioParameters::SetUpAudio(bool reset) {
    if (reset)
        codes_ = kRestoreAudioParameters;
    apply();
    // A failed save leaves the file as it was; the codes apply all the same.
    SaveAudioParameters();
    return true;
}

bool AudioParameters::SaveAudioParameters() {
    std::vector<std::string> lines;
    // The held codes are written, not the applied ones, so a code that apply passed over goes to
    // the file as it stands.
    for (const int c : codes_)
        lines.push_back(std::to_string(c));
    return store_.writeLines(OptionFile::AudioParameters, lines);
}

void AudioParameters::pressButton(AudioParameter group, int value) {
    // This check comes before the code is stored, so a press refused here leaves the held codes,
    // the devices and the file alone.
    if (!ports_.engine.decksIdle()) {
        dialogs_.message(audioParameterTexts::kPlaying);
        return;
    }
    codes_[static_cast<std::size_t>(group)] = value;
    if (group == AudioParameter::Mode && value == 2) {
        dialogs_.message(audioParameterTexts::kCallbackRefused);
        return;
    }
    SetUpAudio(false);
}

void AudioParameters::restoreDefaults() {
    if (!ports_.engine.decksIdle()) {
        dialogs_.message(audioParameterTexts::kPlayingRestore);
        return;
    }
    SetUpAudio(true);
}

void AudioParameters::openPanel() {
    // With a deck in use the output stays open, yet the panel still shows; its buttons are refused
    // until the decks are idle.
    if (ports_.engine.decksIdle())
        guarded([&] { ports_.engine.closeProgramOutput(); });
    panelShown_ = true;
    view_->showPanel(true);
}

void AudioParameters::closePanel() {
    panelShown_ = false;
    guarded([&] { ports_.playDelays.SavePlayshort(); });
    guarded([&] { ports_.playDelays.SavePlayStop(); });
    // Closed after the save: the panel keeps the delays as they were saved.
    view_->showPanel(false);
}

void AudioParameters::ResetAudioMixers() {
    std::vector<platform::audio::MixerCard> cards;
    guarded([&] { cards = ports_.mixer.cards(); });
    // Each card and each control is guarded on its own: a refusal skips that line only.
    for (const auto& card : cards) {
        const bool unitCard = common::ThisIsOurCodec(card.name);
        for (const auto& control : card.controls) {
            // On the unit's own cards each control with playback passes; on other cards only the
            // wave line does, so their other levels stay as found.
            if (!hasPlayback(control) || !(unitCard || platform::audio::isWaveLine(control.name)))
                continue;
            guarded([&] {
                ports_.mixer.set(card.number, control.name, platform::audio::MixerSide::Playback,
                                 kFullLevel);
            });
        }
    }
}

void AudioParameters::SetWindowsRecordMixerVolumes(const std::vector<std::string>& recordDevices) {
    if (store_.exists(OptionFile::DisableAutoAdjustRecordLevel)) {
        log_.UpdateEventLog("1", "STTPC", "Rec-level adjust off", "Auto-Record Level adjust off",
                            "Auto-Record Level adjust disabled due to Setup file");
        return;
    }
    // Only major version 6 gets past here; with any other, neither the levels nor the name list
    // are touched.
    if (platform::comparedWindowsVersion().major != 6)
        return;
    const bool leaveLevels = store_.exists(OptionFile::Windows10);

    std::vector<std::string> list = {audioParameterTexts::kSoundCardNamesHeader, ""};
    std::vector<platform::audio::MixerCard> cards;
    guarded([&] { cards = ports_.mixer.cards(); });
    for (const auto& card : cards)
        list.push_back(card.name);
    // The option file holds back the level change only; the card names are still written below.
    if (!leaveLevels)
        guarded([&] { common::SetWindows7MixerVolume(ports_.mixer, cards, recordDevices); });
    store_.writeLines(OptionFile::SoundCardNames, list);
}

} // namespace kestrane::shell
