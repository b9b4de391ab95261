#include "common/SoundDeviceNames.h"

#include <charconv>
#include <optional>

namespace common {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// "(hw:1,0)" or "(plughw:1,0)": the ALSA address PortAudio puts after a card's device.
bool isAlsaAddress(std::string_view group) {
    return group.starts_with("hw:") || group.starts_with("plughw:");
}

} // namespace

bool ThisIsOurCodec(std::string_view name) {
    if (name.size() <= 3)
        return false;
    // Starting positions from the first character up to the fourth-last one.
    for (std::size_t i = 0; i + 4 <= name.size(); ++i)
        if (upper(name[i]) == 'U' && upper(name[i + 1]) == 'S' && upper(name[i + 2]) == 'B')
            return true;
    return false;
}

std::string cardShortName(std::string_view cardName, int cardNumber) {
    return std::string(trimBlanks(cardName)) + " (card " + std::to_string(cardNumber) + ")";
}

std::string GetSoundcardName(std::string_view name) {
    std::string groups;
    std::optional<std::string_view> address;
    std::size_t addressOpen = std::string_view::npos;
    for (std::size_t open = name.find('('); open != std::string_view::npos;) {
        const std::size_t close = name.find(')', open + 1);
        const std::string_view group = name.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        if (!address && isAlsaAddress(group)) {
            address = group;
            addressOpen = open;
        }
        groups += group;
        if (close == std::string_view::npos)
            break;
        open = name.find('(', close + 1);
    }
    if (!address)
        return groups;
    // "<card>: <device> (hw:c,d)": the card's name (without one before the address, whatever
    // stands before it) and the card's number from the address.
    const std::string_view before = name.substr(0, addressOpen);
    const std::size_t colon = before.find(": ");
    const std::string_view card =
        trimBlanks(colon == std::string_view::npos ? before : before.substr(0, colon));
    const std::string_view digits = address->substr(address->find(':') + 1);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end == digits.data())
        return std::string(card);
    return cardShortName(card, number);
}

bool soundCardsPair(std::string_view play, std::string_view record) {
    const std::string_view p = trimBlanks(play), r = trimBlanks(record);
    // A device without a short name belongs to no card it could be paired by.
    if (p.empty() || r.empty())
        return false;
    return r.starts_with(p) || p.starts_with(r);
}

std::vector<int> SetWindows7MixerVolume(platform::audio::SoundMixer& mixer,
                                        const std::vector<platform::audio::MixerCard>& cards,
                                        const std::vector<std::string>& recordDevices) {
    std::vector<std::string> recordCards;
    for (std::size_t i = 0; i < recordDevices.size() && i < 10; ++i)
        recordCards.emplace_back(trimBlanks(GetSoundcardName(recordDevices[i])));
    std::vector<int> set;
    for (const auto& card : cards) {
        // The unit's USB microphone input: a codec card whose record device the PC lists.
        if (!ThisIsOurCodec(card.name))
            continue;
        const std::string cardName = cardShortName(card.name, card.number);
        bool listed = false;
        for (const auto& r : recordCards)
            listed = listed || r == cardName;
        if (!listed)
            continue;
        for (const auto& control : card.controls)
            if (control.captureVolume) {
                if (mixer.set(card.number, control.name, platform::audio::MixerSide::Capture,
                              kCodecRecordLevel))
                    set.push_back(card.number);
                break; // the record mixer's first line, its master
            }
    }
    return set;
}

} // namespace common
