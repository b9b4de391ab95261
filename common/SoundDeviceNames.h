#pragma once

#include "platform/audio/SoundMixer.h"

#include <string>
#include <string_view>
#include <vector>

// Names of sound devices as the station's programs read them.
namespace common {

// `ThisIsOurCodec`: the device is one of the interface unit's USB codecs. "USB" (any case) must
// stand somewhere before the name's last three characters: a name of three characters or
// fewer, or one whose only "USB" is its ending, is no codec.
bool ThisIsOurCodec(std::string_view deviceName);

// `GetSoundcardName`: the short name that a sound card's play and record devices share, so
// that a play device can be paired with its record device and tested for a codec.
// - A device of an ALSA card as PortAudio names it, "<card>: <device> (hw:<c>,<d>)", gives the
//   card's name and number (`cardShortName`: "USB Audio CODEC: USB Audio (hw:1,0)" gives
//   "USB Audio CODEC (card 1)"). The play and record devices of one card carry its name and
//   number while the names of their streams differ; the number keeps the unit's two codecs,
//   whose cards have the same name, apart; and the card name is where "USB" shows (the address
//   itself is never looked at for it).
// - Any other name gives the texts between each "(" and the next ")" joined in order, as the
//   Windows names of the station's older PCs ("Speakers (USB Audio CODEC )" and
//   "Microphone (USB Audio CODEC )" both give "USB Audio CODEC "); a group without ")" runs to
//   the end, and a name without "(" gives an empty text.
std::string GetSoundcardName(std::string_view deviceName);

// The short name of ALSA card `cardNumber` named `cardName`: "USB Audio CODEC (card 1)".
std::string cardShortName(std::string_view cardName, int cardNumber);

// A play device and a record device belong to one card: after trimming blanks, one short name
// begins with the other. An empty short name pairs with nothing.
bool soundCardsPair(std::string_view playShortName, std::string_view recordShortName);

// The record level the interface unit's codecs are given, of 65535.
inline constexpr int kCodecRecordLevel = 2050;

// `SetWindows7MixerVolume`: the record input of each of the interface unit's cards among
// `cards` (a codec card that one of `recordDevices`, record devices 0 to 9, belongs to: its
// short name is the card's) at kCodecRecordLevel and unmuted: the card's first control with a
// capture volume, its record master. A card or control that refuses is passed over. The
// numbers of the cards set.
std::vector<int> SetWindows7MixerVolume(platform::audio::SoundMixer& mixer,
                                        const std::vector<platform::audio::MixerCard>& cards,
                                        const std::vector<std::string>& recordDevices);

} // namespace common
