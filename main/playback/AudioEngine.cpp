#include "main/playback/AudioEngine.h"

#include "main/playback/DirectoryExtraction.h"
#include "platform/Text.h"
#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <filesystem>

namespace kestrane::playback {

using namespace platform::audio;

namespace {

constexpr int kFollowMs = 60;
constexpr int kPeakWatchMs = 100;
// A starved deck is logged at most once in this many peak-watch ticks (10 s); a stalled
// network share must not fill the log with one line a second.
constexpr int kUnderrunLogTicks = 100;

std::string withoutFolder(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// `count` characters of UTF-8 text from character `from` (counted from 1).
std::string midChars(const std::string& text, std::size_t from, std::size_t count) {
    std::size_t i = 0;
    std::size_t skipped = 0;
    while (i < text.size() && skipped + 1 < from) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ++skipped;
    }
    return platform::cutChars(std::string_view(text).substr(i), count);
}

} // namespace

AudioEngine::AudioEngine(AudioSystem& system, platform::TimerService& timers, links::EventLog& log,
                         PlayerClock& players)
    : system_(system), log_(log), players_(players), timers_(timers) {
    program_ = std::make_unique<PlaybackChain>(system, 4, 1, &timers);
    cue_ = std::make_unique<PlaybackChain>(system, 1, 5, &timers);
    const auto handler = [this](const AudioEvent& e) { handleEvent(e); };
    program_->setEventHandler(handler);
    cue_->setEventHandler(handler);
    // The spare readers only measure files: they never play, so they need no thread.
    temp_ = std::make_unique<Deck>(6, DecodeMode::Inline, spareEvents_);
    load_ = std::make_unique<Deck>(7, DecodeMode::Inline, spareEvents_);
    recorder_ = std::make_unique<Recorder>(system);
    cue_->mixer().setMasterVolume(16384);
    cue_->mixer().openInput(0);

    for (int d = 1; d <= 2; ++d)
        program_->deck(d - 1).onFileLoaded = [this, d] { players_.fileLoaded(d); };

    if (!system.note().empty())
        log_.UpdateEventLog("E", "NOSOUND", "No sound device", "", system.note());

    // Creation: the decks start closed and silent, the program output closed.
    try {
        for (int i = 0; i < 3; ++i) {
            mixer().closeInput(i);
            program_->deck(i).setFileName("");
        }
        closeWaveOut();
        applyMasterVolume();
    } catch (...) {
        errorTimerText = "ERROR- initialize mmpeg";
    }

    tmrBriselPC_ = timers.createTimer("tmrBriselPC", kFollowMs, [this] { followDecks(); });
    tmrBriselPC_->followTenths(); // its read-outs show tenths
    timer1_ = timers.createTimer("Timer1", kPeakWatchMs, [this] { watchPeak(); });
    tmrBriselPC_->setEnabled(true);
    timer1_->setEnabled(true);
    // The follower rests while every deck is silent; a deck that opens wakes it.
    mixer().onInputOpening = [this] { tmrBriselPC_->wake(); };
}

AudioEngine::~AudioEngine() {
    mixer().onInputOpening = nullptr;
    tmrBriselPC_.reset();
    timer1_.reset();
    recorder_.reset();
}

Deck& AudioEngine::player(EnginePlayer which) {
    switch (which) {
    case EnginePlayer::File1:
        return program_->deck(0);
    case EnginePlayer::File2:
        return program_->deck(1);
    case EnginePlayer::File3:
        return program_->deck(2);
    case EnginePlayer::File4:
        return program_->deck(3);
    case EnginePlayer::FileQ:
        return cue_->deck(0);
    case EnginePlayer::FileTemp:
        return *temp_;
    case EnginePlayer::FileLoad:
        return *load_;
    }
    return program_->deck(0);
}

AudioEngine::ErrorRow AudioEngine::errorRow(int deckId) {
    switch (deckId) {
    case 1:
        return {"ErrPlay1", nullptr, "ERROR: MMaudiofile1 error"};
    case 2:
        return {"ErrPlay2", nullptr, "ERROR: MMaudiofile2 error"};
    case 3:
        return {"ErrPlay3", nullptr, "ERROR: MMaudiofile3 error"};
    case 4:
        return {"ErrPlay4", nullptr, "ERROR: MMaudiofile4 error"};
    case 5:
        return {"ErrPlayQ", nullptr, "ERROR: MMaudiofileQ error"};
    case 6:
        return {"Error", "mmAudiofiletemp error", "ERROR: MMaudiofileTemp error"};
    default:
        return {"Error", "mmAudiofileload error", "ERROR: MMaudiofile load error"};
    }
}

void AudioEngine::logPlayerError(int deckId, const std::string& path) {
    const ErrorRow row = errorRow(deckId);
    const std::string title = row.title ? row.title : platform::cutChars(withoutFolder(path), 24);
    log_.UpdateEventLog("E", row.code, title, "", row.message);
}

bool AudioEngine::setFileName(EnginePlayer which, const std::string& path, Deck::OpenDone done) {
    const bool asked =
        player(which).setFileName(path, [this, which, path, done = std::move(done)](bool opened) {
            if (!opened)
                logPlayerError(static_cast<int>(which), path);
            if (done)
                done(opened);
        });
    if (!asked)
        logPlayerError(static_cast<int>(which), path);
    return asked;
}

void AudioEngine::settleOpens() {
    program_->settleOpens();
    cue_->settleOpens();
    temp_->settleOpen();
    load_->settleOpen();
}

bool AudioEngine::startWaveOut() {
    std::string error;
    if (waveOut().start(&error)) {
        timer1_->wake(); // the level follows the output from its first block
        return true;
    }
    log_.UpdateEventLog("E", "Error", "Wave out error", "", "ERROR: MMWaveout error");
    return false;
}

EnginePlayer AudioEngine::playerDeck(int player) {
    switch (player) {
    case 2:
        return EnginePlayer::File2;
    case 3:
        return EnginePlayer::File3;
    default:
        return EnginePlayer::File1;
    }
}

int AudioEngine::playerInput(int player) {
    return std::clamp(player, 1, 3) - 1;
}

bool AudioEngine::loadPlayer(int player, const std::string& path, int playShortMs,
                             Deck::OpenDone done) {
    mixer().closeInput(playerInput(player));
    if (!setFileName(playerDeck(player), path, std::move(done)))
        return false;
    this->player(playerDeck(player)).setEndPointBeforeEndMs(playShortMs);
    return true;
}

bool AudioEngine::startPlayer(int player) {
    mixer().openInput(playerInput(player));
    if (waveOut().running())
        return true;
    return startWaveOut();
}

void AudioEngine::closePlayer(int player) {
    mixer().closeInput(playerInput(player));
    this->player(playerDeck(player)).setFileName("");
}

void AudioEngine::setOutputBuffers(int bufferBytes, int bufferCount, int priority) {
    BufferSettings s;
    s.bufferBytes = bufferBytes > 0 ? bufferBytes : 4096;
    s.bufferCount = bufferCount > 0 ? bufferCount : 25;
    s.priority = priority;
    waveOut().setBufferSettings(s);
}

int AudioEngine::displayRefreshMs() const {
    const BufferSettings& s = program_->output().bufferSettings();
    return std::max(1, s.framesPerBuffer() * 1000 / kOutputRate);
}

void AudioEngine::setRingBuffers(int count) {
    // count buffers of 4096 bytes of 16-bit stereo = count chunks of 1024 frames. Decks with
    // a worker decode their whole ring ahead whatever the count: 10 to 50 chunks (a quarter
    // of a second to a second) do not ride out a disk that stalls reads under a write-back.
    if (system_.decodeMode() == DecodeMode::Worker)
        count = std::max(count, Deck::kMaxChunks);
    program_->setAheadChunks(count);
}

// ---- the window's controls --------------------------------------------------------------------

void AudioEngine::setWindowShown(bool shown) {
    if (shown == windowShown_)
        return;
    windowShown_ = shown;
    tmrBriselPC_->wake(); // the read-outs shown are the decks' of now
    view_->windowShownChanged(shown);
}

void AudioEngine::showDeck(int tag) {
    if (tag >= 0 && tag <= 2) {
        shownDeck = tag + 1;
        for (int i = 0; i < 3; ++i)
            readout.deckButtonRed[static_cast<std::size_t>(i)] = i == tag;
        changed();
    }
    view_->returnFocus();
}

void AudioEngine::nextVisual() {
    switch (readout.visual) {
    case Visual::Spectrum:
        readout.visual = Visual::Oscilloscope;
        break;
    case Visual::Oscilloscope:
        switch (readout.scopeKind) {
        case ScopeKind::Dots:
            readout.scopeKind = ScopeKind::MirroredLines;
            break;
        case ScopeKind::ConnectedLines:
            readout.scopeKind = ScopeKind::Dots;
            break;
        case ScopeKind::MirroredLines:
            readout.scopeKind = ScopeKind::Spikes;
            break;
        case ScopeKind::Spikes:
            readout.scopeKind = ScopeKind::VerticalLines;
            break;
        case ScopeKind::VerticalLines:
            readout.scopeKind = ScopeKind::ConnectedLines;
            readout.visual = Visual::Spectrogram;
            break;
        }
        break;
    case Visual::Spectrogram:
        readout.visual = Visual::Spectrum;
        break;
    }
    changed();
    view_->returnFocus();
}

void AudioEngine::applyMasterVolume() {
    mixer().setMasterVolume(readout.masterMute ? 0 : 32000 - 100 * readout.masterSlider);
}

void AudioEngine::setMasterSlider(int position) {
    readout.masterSlider = std::clamp(position, 0, 320);
    if (!readout.masterMute)
        applyMasterVolume();
    changed();
}

void AudioEngine::setMasterMute(bool mute) {
    readout.masterMute = mute;
    applyMasterVolume();
    changed();
    view_->returnFocus();
}

void AudioEngine::shutdown() {
    timer1_->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        mixer().closeInput(i);
    for (int i = 0; i < 4; ++i)
        program_->deck(i).setFileName("");
    closeWaveOut();
}

// ---- timers ------------------------------------------------------------------------------------

void AudioEngine::pollEvents() {
    auto handler = [this](const AudioEvent& e) { handleEvent(e); };
    program_->pollEvents(handler);
    cue_->pollEvents(handler);
    settleOpens();
    AudioEvent e;
    while (spareEvents_.pop(e))
        handleEvent(e);
}

void AudioEngine::handleEvent(const AudioEvent& e) {
    switch (e.kind) {
    case AudioEvent::Kind::DeckEnded:
        break; // the callers poll "finished"
    case AudioEvent::Kind::DeckOpened:
        break; // the chain settled the deck and its caller heard the outcome
    case AudioEvent::Kind::DeckReadError: {
        const EnginePlayer p = static_cast<EnginePlayer>(e.source);
        logPlayerError(e.source, player(p).fileName());
        break;
    }
    case AudioEvent::Kind::DeckUnderrun:
        underrunsNotLogged_ += 1 + e.value;
        if (ticksSinceUnderrunLog_ >= kUnderrunLogTicks) {
            log_.UpdateEventLog("E", "Error", "Ring buffer empty", "",
                                "ERROR: MMRingBuffer empty error");
            ticksSinceUnderrunLog_ = 0;
            underrunsNotLogged_ = 0;
        }
        break;
    case AudioEvent::Kind::OutputError:
        log_.UpdateEventLog("E", "Error", "Wave out error", "", "ERROR: MMWaveout error");
        break;
    }
}

void AudioEngine::introLEDopen() {
    readout.introVisible = true;
}

void AudioEngine::introLEDclose() {
    readout.introVisible = false;
    readout.introDigits = {0, 0, 0};
}

void AudioEngine::fillName() {
    const std::string file = withoutFolder(program_->deck(shownDeck - 1).fileName());
    const std::string text = DirectoryExtraction(file, 3) + " - " + DirectoryExtraction(file, 2);
    const int length = static_cast<int>(platform::utf8Length(text));
    if (nameScrollPos > length)
        nameScrollPos = 0;
    if (length <= 12) {
        readout.name = text;
        nameScrollPos = 0;
        return;
    }
    if (length - 12 < nameScrollPos)
        nameScrollForward = false;
    else if (nameScrollPos == 0)
        nameScrollForward = true;
    nameScrollPos += nameScrollForward ? 1 : -1;
    if (nameScrollPos > 0)
        readout.name = midChars(text, static_cast<std::size_t>(nameScrollPos), 12);
}

void AudioEngine::followDecks() {
    try {
        pollEvents();
        deckPlaying1 = !mixer().inputFinished(0);
        deckPlaying2 = !mixer().inputFinished(1);
        deckPlaying3 = !mixer().inputFinished(2);
        const int shown = std::clamp(shownDeck, 1, 3);
        const bool playing = shown == 1 ? deckPlaying1 : shown == 2 ? deckPlaying2 : deckPlaying3;
        Deck& deck = program_->deck(shown - 1);
        if (playing) {
            if (nameTick >= 7) {
                if (!deck.fileName().empty())
                    fillName();
                nameTick = 0;
            } else {
                ++nameTick;
            }
            const int length = static_cast<int>(deck.lengthMs());
            if (readout.positionMax != length)
                readout.positionMax = length;
            readout.position = static_cast<int>(deck.positionMs());
            const int intro = players_.introLeftTenths(shown);
            if (intro == 0 && readout.introVisible)
                introLEDclose();
            else if (intro > 0 && !readout.introVisible)
                introLEDopen();
            changed();
        } else if (readout.position != 0) {
            readout.name.clear();
            readout.ledDigits = {0, 0, 0, 0, 0};
            introLEDclose();
            readout.position = 0;
            changed();
        }
        // The read-outs followed here are the engine window's: while it is hidden they are
        // followed once a second (the decks' news is looked at ten times a second by the peak
        // watch), and the window's showing wakes the timer, so what it shows first is the decks'
        // state of now. A shown window follows the decks' files, levels and pitch as they are set.
        if (!windowShown_)
            tmrBriselPC_->restUntil(timers_.nextSecondMs());
    } catch (...) {
        errorTimerText = "ERROR- Unit 2 Timer!!!";
    }
}

void AudioEngine::watchPeak() {
    pollEvents();
    if (ticksSinceUnderrunLog_ < kUnderrunLogTicks)
        ++ticksSinceUnderrunLog_;
    if (ticksSinceOverflowLog_ < kUnderrunLogTicks)
        ++ticksSinceOverflowLog_;
    // The file output's writer fell so far behind a stalled disk that sound was left out of
    // the file rather than the air held up: said at most every ten seconds.
    const std::int64_t dropped = program_->output().framesDropped();
    if (dropped > overflowLoggedAt_ && ticksSinceOverflowLog_ >= kUnderrunLogTicks) {
        log_.UpdateEventLog("E", "Error", "Ring buffer overflow", "",
                            "ERROR: MMRingbuffer overflow error");
        overflowLoggedAt_ = dropped;
        ticksSinceOverflowLog_ = 0;
    }
    // The blocks played since the last tick: the level takes their peak when it is higher.
    const int blockPeak = mixer().takePeak();
    if (blockPeak > peakLevel)
        peakLevel = blockPeak;
    if (peakLevel == lastPeakLevel)
        peakLevel = static_cast<int>(peakLevel / 1.1);
    lastPeakLevel = peakLevel;
    readout.peakText = std::to_string(peakLevel);
    if (peakLevel < 1) {
        readout.presentText = "-----";
        audioPresent = false;
    } else {
        readout.presentText = "Audio Present";
        audioPresent = true;
    }
    changed();
    // No sound and no output running: the level stays 0 until something plays.
    if (peakLevel == 0 && !waveOut().running())
        timer1_->restUntil(timers_.nextSecondMs());
}

void AudioEngine::refreshInformation(int playShortMs) {
    // Asked ten times a second: the names are made again only when a deck's file changed.
    bool same = playShortMs == informationPlayShortMs_;
    for (std::size_t i = 0; same && i < informationPaths_.size(); ++i) {
        const platform::audio::Deck& deck = program_->deck(static_cast<int>(i));
        const std::optional<std::string>& path = informationPaths_[i];
        same = path.has_value() == deck.hasFile() && (!path || *path == deck.fileName()) &&
               information_.levels[i] == deck.volume() && information_.pitches[i] == deck.pitch();
    }
    if (same)
        return;
    EngineInformation now;
    for (std::size_t i = 0; i < now.files.size(); ++i) {
        const platform::audio::Deck& deck = program_->deck(static_cast<int>(i));
        informationPaths_[i].reset();
        if (deck.hasFile()) {
            informationPaths_[i] = deck.fileName();
            now.files[i] = std::filesystem::path(deck.fileName()).filename().string();
        }
        now.levels[i] = deck.volume();
        now.pitches[i] = deck.pitch();
    }
    informationPlayShortMs_ = playShortMs;
    now.playShort = "Play short: " + std::to_string(playShortMs);
    if (now == information_)
        return;
    information_ = std::move(now);
    view_->informationChanged(information_);
}

void AudioEngine::changed() {
    view_->readoutChanged();
}

} // namespace kestrane::playback
