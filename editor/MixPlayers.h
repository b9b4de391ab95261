#pragma once

#include "editor/MixRecorder.h"
#include "platform/audio/AudioEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Deck.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WaveOut.h"

#include <array>
#include <memory>

// The mix panel's seven players on the sound system: the bed and the six event files, each a
// deck on one mixer played through one wave output on the first output device. A loaded player
// holds its file name and opens its deck when it plays; stopping closes the deck again.
namespace halvex {

class DeckMixPlayers final : public MixPlayers {
public:
    explicit DeckMixPlayers(platform::audio::AudioSystem& audio);
    ~DeckMixPlayers() override;

    bool load(int player, const std::filesystem::path& file, std::string* error) override;
    bool play(int player, std::string* error) override;
    void stop(int player) override;
    bool playing(int player) const override;
    std::int64_t positionMs(int player) const override;
    void stopAll() override;

private:
    platform::audio::AudioEventQueue events_;
    std::array<std::unique_ptr<platform::audio::Deck>, kMixPlayers> decks_;
    std::array<std::filesystem::path, kMixPlayers> files_;
    std::unique_ptr<platform::audio::Mixer> mixer_;
    std::unique_ptr<platform::audio::WaveOut> out_;
};

} // namespace halvex
