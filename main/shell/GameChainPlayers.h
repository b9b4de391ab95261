#pragma once

#include "main/automation/SatellitePlayer.h"
#include "platform/audio/Deck.h"

#include <cstdint>
#include <string>

namespace kestrane::shell {

class StationProgram;

// The game chain's decks (the main window's own players) as ball games, the Satellite Player
// screen and a game's liners play on them. The chain is built with the cart wall, after the
// parts that hold this, so each call looks it up.
class GameChainPlayers final : public automation::GamePlayers {
public:
    explicit GameChainPlayers(StationProgram& p) : p_(p) {}

    bool inputMuted(int input) const override;
    bool playing(int input) const override;
    void seekBeforeEnd(int input, std::int64_t msBeforeEnd) override;
    void muteAndEmpty(int input) override;
    // Gives the file to the input's deck (its worker opens it; `opened` hears whether it did)
    // with its play end `playShortMs` before the file's end, opens the input and starts the
    // chain's output when it is not running; false when the file is known at once not to open
    // (`opened` is then not told) or the output did not start.
    bool playFile(int input, const std::string& path, int playShortMs,
                  platform::audio::Deck::OpenDone opened = {});
    // The input's file is still being opened.
    bool opening(int input) const;

private:
    StationProgram& p_;
};

} // namespace kestrane::shell
