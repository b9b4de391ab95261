/*
 * Keeps a file name per player apart from the deck that plays it: load() only checks and stores,
 * play() hands the name to the deck and starts the shared output if it is idle. Stopping empties
 * the deck but leaves the stored name, so the player can play again. stop() closes the output once
 * no deck has anything left to play.
 */
#include "editor/MixPlayers.h"

#include "platform/audio/AudioFile.h"

#include <vector>

namespace halvex {

namespace fs = std::filesystem;

DeckMixPlayers::DeckMixPlayers(platform::audio::AudioSystem& audio) {
    std::vector<platform::audio::Deck*> inputs;
    for (int i = 0; i < kMixPlayers; ++i) {
        decks_[static_cast<std::size_t>(i)] =
            std::make_unique<platform::audio::Deck>(i + 1, audio.decodeMode(), events_);
        inputs.push_back(decks_[static_cast<std::size_t>(i)].get());
    }
    // The mixer gets plain pointers; decks_ keeps the ownership and is declared before mixer_ and
    // out_, so the decks are destroyed after both.
    mixer_ = std::make_unique<platform::audio::Mixer>(inputs);
    for (int i = 0; i < kMixPlayers; ++i)
        mixer_->openInput(i);
    out_ = std::make_unique<platform::audio::WaveOut>(audio, *mixer_);
    // Ten buffers of 2048 bytes, as the panel's players are set up.
    platform::audio::BufferSettings settings;
    settings.bufferBytes = 2048;
    settings.bufferCount = 10;
    out_->setBufferSettings(settings);
}

DeckMixPlayers::~DeckMixPlayers() {
    out_->close();
}

bool DeckMixPlayers::load(int player, const fs::path& file, std::string* error) {
    const auto p = static_cast<std::size_t>(player);
    // Stopping and emptying come before the checks, so a refused file leaves the player with no
    // file rather than its former one.
    stop(player);
    files_.at(p).clear();
    if (file.empty())
        return true;
    // Only uncompressed PCM waves are mixed: the file is tried here so a wrong pick is refused
    // at once rather than when it should play.
    auto opened = platform::audio::openAudioFile(file);
    if (!opened.decoder) {
        if (error)
            *error = opened.error;
        return false;
    }
    if (opened.decoder->info().kind != platform::audio::AudioFileKind::PcmWave) {
        if (error)
            *error = file.filename().string() + " is no PCM wave file";
        return false;
    }
    files_[p] = file;
    return true;
}

bool DeckMixPlayers::play(int player, std::string* error) {
    const auto p = static_cast<std::size_t>(player);
    if (files_.at(p).empty()) {
        if (error)
            *error = "no file";
        return false;
    }
    if (!decks_[p]->openNow(files_[p].string(), error))
        return false;
    if (!out_->running() && !out_->start(error)) {
        // Without an output the deck would keep its file, and playing() would report a player
        // nobody hears.
        decks_[p]->setFileName("");
        return false;
    }
    return true;
}

void DeckMixPlayers::stop(int player) {
    auto& deck = *decks_.at(static_cast<std::size_t>(player));
    if (deck.hasFile())
        deck.setFileName("");
    bool any = false;
    // A deck that has ended still holds its file, so holding one is not enough to keep the output
    // open.
    for (const auto& d : decks_)
        any = any || (d->hasFile() && !d->ended());
    if (!any)
        out_->close();
}

bool DeckMixPlayers::playing(int player) const {
    const auto& deck = *decks_.at(static_cast<std::size_t>(player));
    return deck.hasFile() && !deck.ended();
}

std::int64_t DeckMixPlayers::positionMs(int player) const {
    const auto& deck = *decks_.at(static_cast<std::size_t>(player));
    return deck.hasFile() ? deck.positionMs() : 0;
}

void DeckMixPlayers::stopAll() {
    for (int i = 0; i < kMixPlayers; ++i)
        decks_[static_cast<std::size_t>(i)]->setFileName("");
    out_->close();
}

} // namespace halvex
