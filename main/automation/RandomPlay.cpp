#include "main/automation/RandomPlay.h"

#include "main/library/CartCheck.h"
#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <cctype>

namespace kestrane::automation {
namespace {

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string trimmedCart(const library::DirectoryInfo& e) {
    return platform::trim(e.Cart.str());
}

// A row-1 entry random play may take: a cart with a number that is no play-list marker (the
// "END GAME" and "BREAK" pseudo carts live in row 1 as well).
bool playable(const library::DirectoryInfo& e) {
    const std::string cart = trimmedCart(e);
    return !cart.empty() && !playback::CartnoISSpecialEvent(cart);
}

} // namespace

RandomPlay::RandomPlay(playback::PlayList& playList, CategorySongSource& songs,
                       RandomTemplateStore& store, RandomPlaySwitch& onOff, RandomEngine& random,
                       platform::Dialogs& dialogs, links::EventLog& log)
    : playList_(playList), songs_(songs), store_(store), onOff_(onOff), random_(random),
      dialogs_(dialogs), log_(log) {}

void RandomPlay::applySettings(const RandomPlaySettings& settings) {
    const std::string text = platform::trim(settings.templateText);
    template_ = text.empty() ? std::string(kDefaultTemplate) : text;
    templatePos_ = 0;
}

bool RandomPlay::PlayRandomSongs() {
    if (!on() || !onOff_.startUpFinished())
        return false;
    bool filled = false;
    for (int slot = 1; slot <= 2; ++slot) {
        // The list is packed: slot 1 empty means the list is empty.
        if (playList_.Schedule(slot).DirNumber != 0)
            continue;
        filled = fillSlot(slot) || filled;
    }
    if (filled)
        playList_.LoadStack();
    return filled;
}

bool RandomPlay::fillSlot(int slot) {
    if (template_.empty())
        return false;
    // The template moves on only with a cart that went into the list: a request that found
    // nothing is asked again, so the carts keep the template's order.
    int pos = templatePos_ + 1;
    if (pos > static_cast<int>(template_.size()))
        pos = 1;
    const char request = template_[static_cast<std::size_t>(pos - 1)];

    int pick = pickFor(request);
    // A pick equal to the previous one is drawn again; a pool of one cart keeps it.
    for (int n = 0; pick != 0 && pick == lastRandomPick_ && n < kRedraws; ++n)
        pick = pickFor(request);
    if (pick == 0) {
        if (unfilledLogged_.find(request) == std::string::npos) {
            unfilledLogged_ += request;
            log_.UpdateEventLog("", "RANDOM", "Random play", "ALL",
                                std::string("Random play found no cart for \"") + request + "\"");
        }
        return false;
    }
    const auto& entry = playList_.directory()[pick];
    const int rota = trimmedCart(entry).find('-') != std::string::npos ? 1 : 0;
    if (!playList_.insertEvent(slot, playback::NewEvent::owned(pick, rota), dialogs_, log_))
        return false;
    templatePos_ = pos;
    lastRandomPick_ = pick;
    unfilledLogged_.clear();
    return true;
}

int RandomPlay::pickFor(char request) {
    if (request >= '0' && request <= '9') {
        const int song = songs_.categorySong(request - '0');
        return song != 0 && !unplayable(song) ? song : musicPick();
    }
    if (request == 'M' || request == 'm')
        return musicPick();
    return FindRandomAudioFileByType(request);
}

int RandomPlay::musicPick() {
    // The next-song pick takes only songs long enough, with cart data, not among its last 20;
    // when it finds none, any music cart keeps the air going.
    const int song = songs_.nextSong();
    return song != 0 && !unplayable(song) ? song : FindRandomAudioFileByType('M');
}

std::optional<RandomPlay::FileIdentity> RandomPlay::identityOf(const std::string& path) {
    std::error_code ec;
    FileIdentity id;
    id.size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    id.changed = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    return id;
}

void RandomPlay::cartUnplayable(std::int32_t dir) {
    const auto& directory = playList_.directory();
    if (!directory.validIndex(dir))
        return;
    const std::string path = platform::trim(directory[dir].Path.str());
    unplayable_[path] = identityOf(path);
    // A cut-short file is found out only when its audio ends, by when random play may have
    // drawn it again for the next slots: those picks go, as it would not draw them now.
    if (!on())
        return;
    bool removed = false;
    for (int slot = 2; slot >= 1; --slot) {
        if (playList_.Schedule(slot).DirNumber == dir) {
            playList_.ScheduleDelete(slot);
            removed = true;
        }
    }
    if (removed)
        playList_.LoadStack();
}

bool RandomPlay::unplayable(std::int32_t dir) const {
    if (unplayable_.empty())
        return false;
    const auto& directory = playList_.directory();
    if (!directory.validIndex(dir))
        return false;
    const auto found = unplayable_.find(platform::trim(directory[dir].Path.str()));
    // Another file at the path (or one where there was none) is given its chance.
    return found != unplayable_.end() && found->second == identityOf(found->first);
}

bool RandomPlay::fillEmptyList() {
    if (!on() || !onOff_.startUpFinished() || playList_.Schedule(1).DirNumber != 0)
        return playList_.Schedule(1).DirNumber != 0;
    PlayRandomSongs();
    return playList_.Schedule(1).DirNumber != 0;
}

int RandomPlay::FindRandomAudioFileByType(char type) {
    const auto& dir = playList_.directory();
    const int size = dir.LibrarySize();
    auto ofType = [&](char t) {
        std::vector<int> found;
        for (int i = 1; i <= size; ++i) {
            const auto& e = dir[i];
            const std::string ty = platform::trim(e.Type.str());
            if (playable(e) && ty.size() == 1 && upper(ty[0]) == upper(t) && !unplayable(i))
                found.push_back(i);
        }
        return found;
    };
    std::vector<int> candidates = ofType(type);
    const bool spots = upper(type) == 'S' && !candidates.empty();
    if (candidates.empty())
        candidates = ofType('M');
    if (candidates.empty()) {
        for (int i = 1; i <= size; ++i)
            if (playable(dir[i]) && !unplayable(i))
                candidates.push_back(i);
    }
    if (candidates.empty())
        return 0;
    if (spots)
        return spotAfterLast(candidates);
    // Never the cart drawn just before while another is there: that one may still be cued or
    // playing (a cut-short file is found out only when its audio ends, after the next draw).
    if (candidates.size() > 1)
        std::erase(candidates, lastDrawn_);
    const int k = drawBetween(random_, 0, static_cast<int>(candidates.size()) - 1);
    lastDrawn_ = candidates[static_cast<std::size_t>(k)];
    return lastDrawn_;
}

// Spots play in directory order, a rotation group counting as one step.
int RandomPlay::spotAfterLast(const std::vector<int>& candidates) {
    const auto& dir = playList_.directory();
    std::size_t chosen = 0;
    if (!lastRandomSpot_.empty()) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (trimmedCart(dir[candidates[i]]) == lastRandomSpot_) {
                // The spot after it; after the last (or a spot gone from the library) the
                // order starts again at the first.
                chosen = i + 1 < candidates.size() ? i + 1 : 0;
                break;
            }
        }
    }
    const std::string cart = trimmedCart(dir[candidates[chosen]]);
    lastRandomSpot_ = cart;
    const std::string base = platform::trim(library::BaseCartnumber(cart));
    if (base != cart) {
        // The whole group is one step: the next pick starts after its last member.
        for (std::size_t j = chosen + 1; j < candidates.size(); ++j) {
            const std::string next = trimmedCart(dir[candidates[j]]);
            if (platform::trim(library::BaseCartnumber(next)) != base)
                break;
            lastRandomSpot_ = next;
        }
    }
    return candidates[chosen];
}

void RandomPlay::RestartRandomListPlayAtTopOfHour() {
    templatePos_ = 0;
    playList_.ClearOnAirPlaylistWithoutMessage();
}

bool RandomPlay::saveTemplateFromPanel(const std::string& text, bool openedFromOptionsBox) {
    bool saved = true;
    const std::string trimmed = platform::trim(text);
    if (!trimmed.empty()) {
        template_ = trimmed;
        saved = store_.saveTemplate(trimmed);
        if (!saved)
            dialogs_.message("ERROR: could not save the Random Play Template");
    } else if (dialogs_.ask(kEmptyTemplateQuestion)) {
        template_ = kDefaultTemplate;
        saved = store_.deleteTemplate();
        if (!saved)
            dialogs_.message("ERROR: could not delete the Random Play Template");
    }
    templatePos_ = 0;
    if (!openedFromOptionsBox)
        setOn(true);
    return saved;
}

} // namespace kestrane::automation
