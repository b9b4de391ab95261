/*
 * Carries out the game players' calls on the mixer inputs and decks of the station's game chain.
 * It keeps no playing state of its own: each answer is read from the chain at the moment of the
 * call.
 */
#include "main/shell/GameChainPlayers.h"

#include "main/shell/StationProgram.h"

#include <algorithm>
#include <utility>

namespace kestrane::shell {

bool GameChainPlayers::inputMuted(int input) const {
    return !p_.gameChain->mixer().inputOpen(input);
}

bool GameChainPlayers::playing(int input) const {
    auto& deck = p_.gameChain->deck(input);
    return deck.hasFile() && !deck.ended();
}

void GameChainPlayers::seekBeforeEnd(int input, std::int64_t msBeforeEnd) {
    auto& deck = p_.gameChain->deck(input);
    if (deck.hasFile())
        deck.seekBeforeEndMs(msBeforeEnd);
}

void GameChainPlayers::muteAndEmpty(int input) {
    p_.gameChain->mixer().closeInput(input);
    p_.gameChain->deck(input).setFileName("");
}

bool GameChainPlayers::playFile(int input, const std::string& path, int playShortMs,
                                platform::audio::Deck::OpenDone opened) {
    auto& chain = *p_.gameChain;
    // The input stays closed while the deck changes files, and remains so if the file is refused.
    // With playShortMs at 500, play ends half a second before the file does.
    chain.mixer().closeInput(input);
    auto& deck = chain.deck(input);
    if (!deck.setFileName(path, std::move(opened)))
        return false;
    deck.setEndPointBeforeEndMs(playShortMs);
    chain.mixer().openInput(input);
    return chain.output().running() || chain.output().start();
}

bool GameChainPlayers::opening(int input) const {
    return p_.gameChain->deck(input).opening();
}

} // namespace kestrane::shell
