/*
 * Presents the mixers of the sound cards as a tree of destinations and lines, and reads and sets
 * their volumes and mutes. describeMixers() builds the tree kept in mixers_, and open() or
 * LoadSoundcardList() must fill it before anything can be chosen. Choosing a device selects its
 * first destination, and that selects its first channel, whose levels reach the view. moveVolume()
 * and setMute() act on the chosen line, while the report and the reset walk the whole tree
 * whatever is chosen.
 */
#include "utilities/tools/SoundMixers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kestrane::tools {

using platform::audio::MixerCard;
using platform::audio::MixerControl;
using platform::audio::MixerLevels;
using platform::audio::MixerSide;

namespace {

// A control may have both sides and then appears under both destinations. A capture source alone
// is enough for the capture side.
bool hasSide(const MixerControl& c, MixerSide side) {
    return side == MixerSide::Playback ? c.playbackVolume || c.playbackSwitch
                                       : c.captureVolume || c.captureSwitch || c.captureSource;
}

// The line keeps two names: the one shown, and the control's own, by which the mixer is asked
// later. They differ for a destination's own line, shown as "Playback" but addressed as "Master".
MixerLine lineOf(const std::string& name, const MixerControl& c, MixerSide side) {
    MixerLine line{name, c.name, {}};
    const bool playback = side == MixerSide::Playback;
    if (playback ? c.playbackVolume : c.captureVolume)
        line.controls.push_back({c.name + " Volume", kVolumeControl});
    // A switch is the line's mute: off is muted.
    if (playback ? c.playbackSwitch : c.captureSwitch)
        line.controls.push_back({c.name + " Mute", kMuteControl});
    if (!playback && c.captureSource)
        line.controls.push_back({c.name + " Source", kMuxControl});
    return line;
}

MixerDestination destinationOf(const MixerCard& card, MixerSide side) {
    const std::string name = side == MixerSide::Playback ? "Playback" : "Capture";
    const std::string master = side == MixerSide::Playback ? "Master" : "Capture";
    // The destination's own line starts with an empty control name, which stays when the card has
    // no master control; readers and setters take it as nothing to act on.
    MixerDestination d{name, side, {name, {}, {}}, {}};
    for (const auto& c : card.controls) {
        if (!hasSide(c, side))
            continue;
        // Only the first control with the master's name becomes the destination's own line;
        // another of that name is listed as a connection. Playback controls Master, PCM and Mic
        // give Master as the own line and two connections.
        if (c.name == master && d.self.control.empty())
            d.self = lineOf(name, c, side);
        else
            d.connections.push_back(lineOf(c.name, c, side));
    }
    return d;
}

std::string hex(std::uint32_t v) {
    // A 32-bit value has at most 8 hex digits, so they fit with the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

std::string indent(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

void listControls(const std::vector<LineControl>& controls, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        out.push_back(indent(24) + "Control Number : " + std::to_string(i));
        out.push_back(indent(32) + "Control Name : " + controls[i].name);
        out.push_back(indent(32) + "Control Control Type : 0x" + hex(controls[i].type));
        const std::string type = controlTypeName(controls[i].type);
        if (!type.empty())
            out.push_back(indent(32) + type);
    }
}

} // namespace

int CardMixer::lineCount() const {
    int n = 0;
    // The destination's own line counts too: two destinations with 3 and 1 connections make 6
    // lines.
    for (const auto& d : destinations)
        n += 1 + static_cast<int>(d.connections.size());
    return n;
}

std::vector<CardMixer> describeMixers(const std::vector<MixerCard>& cards) {
    std::vector<CardMixer> out;
    for (const auto& card : cards) {
        CardMixer m{card.number, card.name, {}};
        // Every card gets both destinations, playback first, even when one has no controls, so
        // index 0 is the playback side on every card.
        m.destinations.push_back(destinationOf(card, MixerSide::Playback));
        m.destinations.push_back(destinationOf(card, MixerSide::Capture));
        out.push_back(std::move(m));
    }
    return out;
}

// Finds the card number in a device name: "USB Audio (hw:1,0)" gives 1. The last occurrence of the
// prefix counts, as a product name could hold the same text. A card given by name, as in
// "(hw:Generic,0)", has no number and gives nullopt.
std::optional<int> cardOfDevice(std::string_view name) {
    for (std::string_view prefix : {"(hw:", "(plughw:"}) {
        const std::size_t at = name.rfind(prefix);
        if (at == std::string_view::npos)
            continue;
        const std::string_view digits = name.substr(at + prefix.size());
        int card = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), card);
        // The end of the text is ruled out before *end is read. The sign after the number must be
        // a comma or a bracket, so "(hw:1x)" is refused.
        if (ec == std::errc() && end != digits.data() && end != digits.data() + digits.size() &&
            (*end == ',' || *end == ')'))
            return card;
    }
    return std::nullopt;
}

std::string reportLine(const std::string& name, const MixerLevels& levels) {
    char head[64];
    // Names are padded to 20 characters to align the columns; a longer one is not cut there, only
    // at the 63 characters the buffer holds.
    std::snprintf(head, sizeof head, "%-20s", name.c_str());
    std::string volume = "n.a.";
    // Only the left level is reported, and a negative one means there is no reading. 40000 with
    // muted 0 gives "Volume= 40000  , Not muted".
    if (levels.left >= 0) {
        char v[16];
        std::snprintf(v, sizeof v, "%-7s", std::to_string(levels.left).c_str());
        volume = v;
    }
    const std::string mute =
        levels.muted < 0 ? "n.a." : (levels.muted == 0 ? "Not muted" : "Muted");
    return indent(10) + head + ", Volume= " + volume + ", " + mute;
}

std::string controlTypeName(std::uint32_t type) {
    if (type == kMuteControl)
        return "MIXERCONTROL_CONTROLTYPE_MUTE";
    if (type == kVolumeControl)
        return "MIXERCONTROL_CONTROLTYPE_VOLUME";
    if (type == kMuxControl)
        return "MIXERCONTROL_CONTROLTYPE_MUX";
    if (type == kMixerControl)
        return "MIXERCONTROL_CONTROLTYPE_MIXER";
    // Reached only when no type matched exactly. All bits of a known type must be present, and the
    // first match wins, so the order of these tests decides for a value that holds the bits of
    // two. No match gives an empty text, and listControls() then leaves the line out.
    if ((type & kMuteControl) == kMuteControl)
        return "AND ! MIXERCONTROL_CONTROLTYPE_MUTE";
    if ((type & kMixerControl) == kMixerControl)
        return "AND ! MIXERCONTROL_CONTROLTYPE_MIXER";
    if ((type & kMuxControl) == kMuxControl)
        return "AND ! MIXERCONTROL_CONTROLTYPE_MUX";
    return {};
}

SoundMixers::SoundMixers(platform::audio::SoundMixer& mixer, std::vector<std::string> playDevices,
                         platform::Dialogs& dialogs, std::ostream& log)
    : mixer_(mixer), devices_(std::move(playDevices)), dialogs_(dialogs), log_(log) {}

void SoundMixers::open() {
    mixers_ = describeMixers(mixer_.cards());
    // -1 selects nothing when there are no devices.
    view_->showSoundCards(devices_, devices_.empty() ? -1 : 0);
    chooseSoundCard(0);
    GetAllVolumeSettings();
}

// Maps the chosen play device to its card's mixer and passes on to the first destination. Without
// any mixer it marks the object inert and says so once, however often a device is chosen.
void SoundMixers::chooseSoundCard(int index) {
    if (mixers_.empty()) {
        // No mixer at all: the mixer controls are left inert.
        if (!inert_) {
            inert_ = true;
            dialogs_.message("No mixer present in the system !");
        }
        return;
    }
    if (index < 0 || index >= static_cast<int>(devices_.size()))
        return;
    device_ = index;
    // The mixer is the one of the card the device belongs to, never the one at the device's
    // position: the play devices and the cards differ in count and order.
    mixerIndex_ = -1;
    // mixerIndex_ is a position in mixers_, not a card number: with mixers on cards 0 and 2, a
    // device on card 2 gives index 1.
    if (const auto card = cardOfDevice(devices_[static_cast<std::size_t>(index)]))
        for (std::size_t i = 0; i < mixers_.size(); ++i)
            if (mixers_[i].card == *card)
                mixerIndex_ = static_cast<int>(i);
    if (mixerIndex_ < 0) {
        log_ << "Sound mixers: the device " << devices_[static_cast<std::size_t>(index)]
             << " belongs to no sound card with a mixer\n";
        // Everything is emptied so that no values of the former card stay on display. While
        // mixerIndex_ is -1 there is no selected line, and slider and mute do nothing.
        view_->showDestinations({}, -1);
        view_->showChannels({}, -1);
        view_->showVolume(std::nullopt);
        view_->showMute(std::nullopt);
        return;
    }
    std::vector<std::string> names;
    for (const auto& d : mixers_[static_cast<std::size_t>(mixerIndex_)].destinations)
        names.push_back(d.name);
    view_->showDestinations(names, names.empty() ? -1 : 0);
    chooseDestination(0);
}

void SoundMixers::chooseDestination(int index) {
    if (inert_ || mixerIndex_ < 0)
        return;
    const auto& m = mixers_[static_cast<std::size_t>(mixerIndex_)];
    if (index < 0 || index >= static_cast<int>(m.destinations.size()))
        return;
    destination_ = index;
    const auto& d = m.destinations[static_cast<std::size_t>(index)];
    // The destination's own line comes first, so channel 0 is that line and channel n is
    // connection n - 1; selectedLine() relies on this order.
    std::vector<std::string> names{d.self.name};
    for (const auto& c : d.connections)
        names.push_back(c.name);
    view_->showChannels(names, 0);
    chooseChannel(0);
}

void SoundMixers::chooseChannel(int index) {
    const MixerDestination* d = selectedDestination();
    // The index may equal the number of connections because channel 0 is the own line: with 3
    // connections, 0 to 3 are valid.
    if (inert_ || !d || index < 0 || index > static_cast<int>(d->connections.size()))
        return;
    channel_ = index;
    const MixerLevels levels = levelsOf(*selectedCard(), *d, *selectedLine());
    // The slider runs against the level: level 65535 is position 0 and level 40000 is position
    // 25535. A negative level or mute value means unknown and reaches the view as nullopt.
    view_->showVolume(levels.left >= 0 ? std::optional<int>(65535 - levels.left) : std::nullopt);
    view_->showMute(levels.muted >= 0 ? std::optional<bool>(levels.muted == 1) : std::nullopt);
}

void SoundMixers::moveVolume(int sliderPosition) {
    const MixerDestination* d = selectedDestination();
    const MixerLine* line = selectedLine();
    if (inert_ || !d || !line || line->control.empty())
        return;
    // The clamp keeps the level within 0 to 65535; a position of 70000 counts as 65535 and gives
    // level 0. The same level is passed twice to setVolume(), so a difference between the two is
    // not kept.
    const int level = 65535 - std::clamp(sliderPosition, 0, 65535);
    std::string error;
    if (!mixer_.setVolume(*selectedCard(), line->control, d->side, level, level, &error))
        log_ << "Sound mixers: " << line->name << ": " << error << '\n';
}

void SoundMixers::setMute(bool muted) {
    const MixerDestination* d = selectedDestination();
    const MixerLine* line = selectedLine();
    if (inert_ || !d || !line || line->control.empty())
        return;
    std::string error;
    if (!mixer_.setMuted(*selectedCard(), line->control, d->side, muted, &error))
        log_ << "Sound mixers: " << line->name << ": " << error << '\n';
}

std::optional<int> SoundMixers::selectedCard() const {
    if (mixerIndex_ < 0)
        return std::nullopt;
    // The card's own number, which the mixer calls need, not its position in mixers_.
    return mixers_[static_cast<std::size_t>(mixerIndex_)].card;
}

// The pointer leads into mixers_ and is void once open() or LoadSoundcardList() builds the tree
// anew, so fetch it for each use and do not store it.
const MixerDestination* SoundMixers::selectedDestination() const {
    if (mixerIndex_ < 0)
        return nullptr;
    const auto& m = mixers_[static_cast<std::size_t>(mixerIndex_)];
    if (destination_ < 0 || destination_ >= static_cast<int>(m.destinations.size()))
        return nullptr;
    return &m.destinations[static_cast<std::size_t>(destination_)];
}

const MixerLine* SoundMixers::selectedLine() const {
    const MixerDestination* d = selectedDestination();
    if (!d)
        return nullptr;
    if (channel_ == 0)
        return &d->self;
    // channel_ is checked again here because it may be asked about a destination with fewer
    // connections than the one it was chosen for.
    if (channel_ > static_cast<int>(d->connections.size()))
        return nullptr;
    return &d->connections[static_cast<std::size_t>(channel_ - 1)];
}

MixerLevels SoundMixers::levelsOf(int card, const MixerDestination& d, const MixerLine& line) {
    // A line without a control and a failed reading both give default levels, but only the failure
    // is logged.
    if (line.control.empty())
        return {};
    std::string error;
    if (auto levels = mixer_.read(card, line.control, d.side, &error))
        return *levels;
    log_ << "Sound mixers: " << line.name << ": " << error << '\n';
    return {};
}

std::string SoundMixers::cardHeading(const CardMixer& m) const {
    // The first play device on the card lends its name. A device without a card number compares
    // unequal to every card, and a card with no play device falls back to its product name.
    for (const auto& device : devices_)
        if (cardOfDevice(device) == m.card)
            return device;
    return m.product;
}

void SoundMixers::GetAllVolumeSettings() {
    // The report is built from the start each time and every level is read from the mixer, so it
    // shows what the cards hold now and not what was last asked for.
    report_ = {"NOTE: max volume is 65535, min volume is 0", ""};
    for (const auto& m : mixers_) {
        report_.push_back(cardHeading(m));
        for (const auto& d : m.destinations) {
            report_.push_back(indent(5) + d.name);
            report_.push_back(reportLine(d.self.name, levelsOf(m.card, d, d.self)));
            for (const auto& c : d.connections)
                report_.push_back(reportLine(c.name, levelsOf(m.card, d, c)));
        }
    }
    view_->showReport(report_);
}

void SoundMixers::resetOnRequest(int sliderPosition) {
    if (!dialogs_.ask("Would you like to reset ALL WAVE channels\n\r"
                      "and on ALL Master Volumes on all soundcards\n\r"
                      "to the volume on the Volume fader on the\n\r"
                      "right side of the window?\n\r"
                      "\n\r"
                      "This is useful for setting a default level!"))
        return;
    ResetAudioMixers(sliderPosition);
}

void SoundMixers::ResetAudioMixers(int sliderPosition) {
    // The same reversal as in moveVolume(), so the reset level is the one the slider stands for.
    const int level = 65535 - std::clamp(sliderPosition, 0, 65535);
    auto reset = [&](int card, const MixerDestination& d, const MixerLine& line) {
        if (line.control.empty())
            return;
        std::string error;
        // Each step on its own: one that fails is logged and the others still run.
        for (const auto& c : line.controls) {
            // Stays true for a control that is neither mute nor volume, such as a capture source,
            // which the reset leaves alone.
            bool ok = true;
            if (c.type == kMuteControl)
                ok = mixer_.setMuted(card, line.control, d.side, false, &error);
            else if (c.type == kVolumeControl)
                ok = mixer_.setVolume(card, line.control, d.side, level, level, &error);
            if (!ok)
                log_ << "Sound mixers: reset of " << line.name << " on card " << card
                     << " skipped: " << error << '\n';
        }
    };
    for (const auto& m : mixers_)
        for (const auto& d : m.destinations) {
            // The destination's own line is always reset, on the capture side too; of the
            // connections only those that isWaveLine() accepts, and the others keep their levels.
            reset(m.card, d, d.self);
            for (const auto& c : d.connections)
                if (platform::audio::isWaveLine(c.control))
                    reset(m.card, d, c);
        }
    // Reads everything again, so a step that failed shows its old value in the report.
    GetAllVolumeSettings();
}

void SoundMixers::LoadSoundcardList(std::vector<std::string> playDevices) {
    devices_.clear();
    // Empty names are dropped, so positions in devices_ can differ from those in the list passed
    // in. The view gets the filtered list, and its indexes fit chooseSoundCard().
    for (auto& d : playDevices)
        if (!d.empty())
            devices_.push_back(std::move(d));
    mixers_ = describeMixers(mixer_.cards());
    view_->showSoundCards(devices_, devices_.empty() ? -1 : 0);
    chooseSoundCard(0);
    GetAllVolumeSettings();
}

void SoundMixers::GetAdvancedSoundCardInfo() {
    // A fresh reading of the cards; lines are appended, the listing is never cleared.
    const std::vector<CardMixer> mixers = describeMixers(mixer_.cards());
    std::vector<std::string> out;
    for (std::size_t id = 0; id < mixers.size(); ++id) {
        const auto& m = mixers[id];
        // The id is the position in this reading, which can differ from the card number.
        out.push_back("Mixer Id : " + std::to_string(id));
        out.push_back(indent(8) + "Product name : " + m.product);
        out.push_back(indent(8) + "Number of lines : " + std::to_string(m.lineCount()));
        for (std::size_t di = 0; di < m.destinations.size(); ++di) {
            const auto& d = m.destinations[di];
            out.push_back(indent(8) + "Destination Number : " + std::to_string(di));
            // ALSA has no component or target types: they read 0.
            out.push_back(indent(16) + "Destination Name : " + d.name);
            out.push_back(indent(16) + "Destination Component Type : 0x0");
            out.push_back(indent(16) + "Destination Target Name : " + m.product);
            out.push_back(indent(16) + "Destination Target Type : 0x0");
            listControls(d.self.controls, out);
            for (std::size_t ci = 0; ci < d.connections.size(); ++ci) {
                const auto& c = d.connections[ci];
                out.push_back(indent(16) + "Connection Number : " + std::to_string(ci));
                out.push_back(indent(24) + "Connection Name : " + c.name);
                out.push_back(indent(24) + "Connection Component Type : 0x0");
                listControls(c.controls, out);
            }
        }
    }
    // advanced_ gathers the lines of every call, while the view is given only the new ones to
    // append.
    advanced_.insert(advanced_.end(), out.begin(), out.end());
    view_->appendAdvanced(out);
}

} // namespace kestrane::tools
