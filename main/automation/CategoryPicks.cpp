/*
 * Replaces generic song events with library carts through two separate pickers. The plain pick
 * draws from a table of files stamped with the pick count, so a file rests for about half the
 * table. The category pick draws within one category and looks back on the play or schedule
 * history and on a ring of recent files. Both return a 1-based Dir#, or 0 for no song, and neither
 * sees what the other picked. A directory change voids the Dir#s held, so the update methods must
 * run before the next pick. The rotate buttons run both pickers over schedule slots.
 */
#include "main/automation/CategoryPicks.h"

#include "main/library/CartCheck.h"
#include "main/library/SongCard.h"
#include "main/schedules/SchedRecord.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kestrane::automation {

namespace {

// A negative depth setting becomes 0, which switches its rule off, and one beyond the history
// becomes the history's size, so no lookup runs past the end.
int clampInt(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

} // namespace

int drawBetween(RandomEngine& random, int lo, int hi) {
    // The distribution needs lo not above hi. A draw from 1..0 for an empty list gives 1, so
    // callers must test for an empty list first.
    if (hi <= lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(random);
}

CategoryPicks::CategoryPicks(const library::Directory& directory,
                             MusicCategoryDirectory& categories, MusicHistory& history,
                             const SeparationSettings& settings, RandomEngine& random,
                             const platform::Clock& clock)
    : directory_(directory), categories_(categories), history_(history), settings_(settings),
      random_(random), clock_(clock) {}

// --- plain pick ------------------------------------------------------------------------------

int CategoryPicks::buildPickTable(bool keepStamps) {
    CreateJingleDirectory();
    // Stamps are gathered before the table is written over below. They are keyed by file because a
    // Dir# may by now mean another cart; carts that share a file share one stamp.
    std::unordered_map<std::string, int> stamps;
    if (keepStamps)
        for (const auto& p : randomSongTable_)
            if (p.stamp != -1)
                stamps[p.path] = p.stamp;
    auto stampOf = [&](std::string_view path) {
        if (stamps.empty())
            return -1;
        const auto it = stamps.find(std::string(path));
        return it == stamps.end() ? -1 : it->second;
    };

    // The table is written over in place: a rebuild of a library of the same size reuses the
    // paths' storage instead of freeing and allocating one per song.
    std::size_t used = 0;
    auto put = [&](int i, std::string_view path) {
        if (used == randomSongTable_.size())
            randomSongTable_.emplace_back();
        MusicPick& pick = randomSongTable_[used++];
        pick.dirNumber = i;
        pick.stamp = stampOf(path);
        pick.path.assign(path);
    };
    for (int i = 1; i <= directory_.LibrarySize(); ++i) {
        const auto& e = directory_[i];
        if (isMusicCart(e))
            put(i, e.Path.str());
    }
    if (used == 0) {
        // A library without music: every cart with an audio file takes part.
        for (int i = 1; i <= directory_.LibrarySize(); ++i) {
            const auto& e = directory_[i];
            if (!platform::trimmed(e.Path.str()).empty())
                put(i, e.Path.str());
        }
    }
    // Cuts off rows left from a longer earlier table, which would still carry old Dir#s.
    randomSongTable_.resize(used);
    // This is the table's size even when it was filled with carts that are not music. A category
    // rebuild that follows puts its own count here, and a 0 then sends Findrandomsong past the
    // table.
    musicCartCount_ = musicPickCount();
    return musicPickCount();
}

int CategoryPicks::CreateJingleDirectory() {
    jingleTable_.clear();
    for (int i = 1; i <= directory_.LibrarySize(); ++i) {
        const auto& e = directory_[i];
        if (platform::equalsIgnoreCase(platform::trimmed(e.Type.str()), "J") &&
            !platform::trimmed(e.Path.str()).empty())
            jingleTable_.push_back(i);
    }
    return static_cast<int>(jingleTable_.size());
}

int CategoryPicks::CreateMusicDirectory() {
    return buildPickTable(false);
}

std::int32_t CategoryPicks::Findrandomsong() {
    // The first pick builds the table. Counter and stamps restart together, as an old stamp above
    // a counter set back to 0 would look recent for a long time.
    if (musicTableStale_) {
        musicTableStale_ = false;
        songPickCounter_ = 0;
        CreateMusicDirectory();
    }
    if (musicCartCount_ == 0 || randomSongTable_.empty()) {
        // No music: any cart with an audio file.
        std::vector<int> any;
        for (int i = 1; i <= directory_.LibrarySize(); ++i)
            if (!platform::trim(directory_[i].Path.str()).empty() &&
                !platform::trim(directory_[i].Cart.str()).empty())
                any.push_back(i);
        if (any.empty())
            return 0;
        // No stamp is left on this path, so the same cart may come up twice running.
        return any[static_cast<std::size_t>(drawBetween(random_, 1, static_cast<int>(any.size())) -
                                            1)];
    }
    // With 10 songs and the counter now at 20, the limit is 15: stamps 15 to 19, the last five
    // picks, are refused, and 14 or older passes.
    ++songPickCounter_;
    const int count = musicPickCount();
    const int recentLimit = songPickCounter_ - count / 2;
    int index = 1;
    // The number of draws is bounded. If each one hits a recent song, the last one drawn is taken
    // anyway.
    for (int draw = 0; draw < std::max(directory_.LibrarySize(), 1); ++draw) {
        index = drawBetween(random_, 1, count);
        const int stamp = randomSongTable_[static_cast<std::size_t>(index - 1)].stamp;
        if (stamp == -1 || stamp < recentLimit)
            break;
    }
    MusicPick& pick = randomSongTable_[static_cast<std::size_t>(index - 1)];
    pick.stamp = songPickCounter_;
    return pick.dirNumber;
}

// --- category directory ----------------------------------------------------------------------

int CategoryPicks::CreateMusicCatDirectory() {
    // The ring position stays where it is; the artist rule passes over blank slots.
    recentArtistRing.fill(std::string());
    const int n = categories_.rebuild(directory_);
    musicCartCount_ = n;
    return n;
}

// songPickCounter_ keeps running here, so the kept stamps still compare correctly with it.
void CategoryPicks::UpdateMusicCatDirectoryBySingleEvent(int dirNumber, const std::string& tag,
                                                         const library::DirectoryInfo& entry) {
    categories_.UpdateMusicCatDirectoryBySingleEvent(dirNumber, tag, entry);
    // The plain pick's table holds Dir#s too: a deletion has moved every later cart up.
    buildPickTable(true);
}

// The category rebuild comes last, so musicCartCount_ ends as its count and not as the size of the
// pick table.
int CategoryPicks::directoryReloaded() {
    buildPickTable(true);
    return CreateMusicCatDirectory();
}

// --- category pick ---------------------------------------------------------------------------

std::string CategoryPicks::artistOf(const std::string& path) const {
    // The artist comes from the file name alone, so a path in the ring can be compared without its
    // library entry.
    const std::string name = fileNameOf(path);
    return library::GetArtistFromFilename(name);
}

// Returns an index into the candidates, not a Dir#, and needs at least one candidate. The artist
// and card rules play no part here: a song outside the newest 100 history entries is preferred,
// and the play order decides when there is none.
int CategoryPicks::pickSmallPool(const std::vector<Candidate>& candidates,
                                 const std::vector<std::string>& history) {
    constexpr std::size_t kRecentDepth = 100;
    const std::size_t depth = std::min(kRecentDepth, history.size());
    std::unordered_set<std::string> recentPaths;
    std::vector<int> recent; // most recently played first
    std::vector<bool> inRecent(candidates.size(), false);
    for (std::size_t h = 0; h < depth; ++h) {
        const std::string path = platform::trim(history[h]);
        if (path.empty())
            continue;
        recentPaths.insert(path);
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            // Carts that share a file are each marked. A song keeps the place of its newest play,
            // as the flag turns away its older ones.
            if (!inRecent[c] && candidates[c].path == path) {
                inRecent[c] = true;
                recent.push_back(static_cast<int>(c));
            }
        }
    }
    std::vector<int> fresh;
    for (std::size_t c = 0; c < candidates.size(); ++c)
        if (!recentPaths.count(candidates[c].path))
            fresh.push_back(static_cast<int>(c));
    if (!fresh.empty()) {
        // The first exchange already settles the front uniformly. The later ones still advance the
        // shared generator, so dropping them would change the following picks under the same seed.
        ShuffleStringlist(fresh, random_);
        return fresh.front();
    }
    if (recent.empty())
        return 0;
    // Every song played lately: one of the four least recently played.
    const int k = std::min(drawBetween(random_, 1, 4), static_cast<int>(recent.size()));
    // The oldest play is at the end. With 10 songs, k of 1 to 4 gives index 9 to 6; with 3 songs a
    // draw of 4 is cut to 3 and gives index 0.
    return recent[recent.size() - static_cast<std::size_t>(k)];
}

// Returns an index into the candidates and needs at least one. Random draws against all the rules
// come first, then full scans with fewer rules, so a song is found whatever the settings are.
int CategoryPicks::pickUnderSeparation(const std::vector<Candidate>& candidates,
                                       const std::vector<std::string>& history) {
    const int count = static_cast<int>(candidates.size());
    const int historySize = static_cast<int>(history.size());

    // Title rule: not among the newest (count div 2) picks.
    std::unordered_set<std::string> titleBlocked;
    // A category of 60 looks at the newest 30 history entries. Blank entries use up places in that
    // depth but block nothing.
    for (int h = 0; h < std::min(count / 2, historySize); ++h) {
        std::string path = platform::trim(history[static_cast<std::size_t>(h)]);
        if (!path.empty())
            titleBlocked.insert(std::move(path));
    }

    // Attribute rules look back on the newest history songs' cards.
    const int genderDepth = clampInt(settings_.genderDepth, 0, historySize);
    const int textureDepth = clampInt(settings_.textureDepth, 0, historySize);
    const int moodDepth = clampInt(settings_.moodDepth, 0, historySize);
    const int soundDepth = clampInt(settings_.soundDepth, 0, historySize);
    // At least one card is read when there is history, because the tempo and fade rule looks at
    // the newest song even with the depths at 0. Being the largest depth, it also keeps sameWithin
    // inside recentCards.
    const int cardDepth =
        std::max({genderDepth, textureDepth, moodDepth, soundDepth, std::min(1, historySize)});
    std::vector<library::SongCardCodes> recentCards;
    for (int h = 0; h < cardDepth; ++h)
        recentCards.push_back(library::GetSoundCardDataFromText(
            fileNameOf(platform::trim(history[static_cast<std::size_t>(h)]))));
    auto sameWithin = [&](int depth, library::SongCardGroup group, const std::string& code) {
        for (int h = 0; h < depth; ++h)
            if (recentCards[static_cast<std::size_t>(h)][group] == code)
                return true;
        return false;
    };

    // Artist rule: not the artist of one of the latest `artistSeparation` picks. A song without
    // an artist is separated from nothing.
    const int ringLength = clampInt(settings_.artistSeparation, 0, kArtistRingSlots);
    std::unordered_set<std::string> ringArtists;
    // The caller has moved the ring position but writes that slot only after the pick, so the
    // oldest pick in the ring still counts. A length of 0 leaves the set empty and turns the rule
    // off.
    for (int i = 0; i < ringLength; ++i) {
        const std::string& path = recentArtistRing[static_cast<std::size_t>(i)];
        if (platform::trim(path).empty())
            continue;
        std::string artist = artistOf(path);
        if (!artist.empty())
            ringArtists.insert(std::move(artist));
    }

    auto titleOk = [&](const Candidate& c) { return !titleBlocked.count(c.path); };
    auto cardOk = [&](const Candidate& c) {
        using library::SongCardGroup;
        const auto card = library::GetSoundCardDataFromText(fileNameOf(c.path));
        const std::string& gender = card.gender();
        // Only the codes F and D are kept apart; songs with another gender code may follow each
        // other.
        if ((gender == "F" || gender == "D") &&
            sameWithin(genderDepth, SongCardGroup::Gender, gender))
            return false;
        if (card.tempo() == "A" && !recentCards.empty() && recentCards[0].tempo() == "C" &&
            recentCards[0].fade() == "W")
            return false; // no slow song straight after a fast song that fades
        // A blank code is not compared, or songs without one would block each other.
        if (!card.texture().empty() &&
            sameWithin(textureDepth, SongCardGroup::Texture, card.texture()))
            return false;
        if (!card.mood().empty() && sameWithin(moodDepth, SongCardGroup::Mood, card.mood()))
            return false;
        if (!card.sound().empty() && sameWithin(soundDepth, SongCardGroup::Sound, card.sound()))
            return false;
        return true;
    };
    auto artistOk = [&](const Candidate& c) {
        if (ringArtists.empty())
            return true;
        const std::string artist = artistOf(c.path);
        return artist.empty() || !ringArtists.count(artist);
    };

    for (int draw = 0; draw < kSeparationDraws; ++draw) {
        const int i = drawBetween(random_, 1, count) - 1;
        const Candidate& c = candidates[static_cast<std::size_t>(i)];
        if (titleOk(c) && cardOk(c) && artistOk(c))
            return i;
    }
    // No draw passed: take a song uniformly among those that keep the most rules, giving up
    // the artist ring first, then the card rules. The title rule can always be kept: it blocks
    // at most half the category.
    for (int keep = 3; keep >= 1; --keep) {
        // At 3 the rules are those of the draws, but each song is tested: with 500 songs and one
        // that passes, 1001 draws miss it about 13 times in 100. At 2 the artist rule falls away,
        // at 1 the card rules too.
        std::vector<int> passing;
        for (int i = 0; i < count; ++i) {
            const Candidate& c = candidates[static_cast<std::size_t>(i)];
            if (!titleOk(c))
                continue;
            if (keep >= 2 && !cardOk(c))
                continue;
            if (keep >= 3 && !artistOk(c))
                continue;
            passing.push_back(i);
        }
        if (!passing.empty())
            return passing[static_cast<std::size_t>(
                drawBetween(random_, 1, static_cast<int>(passing.size())) - 1)];
    }
    // Reached when each candidate's file is blocked by title, which takes several carts sharing
    // files.
    return drawBetween(random_, 1, count) - 1;
}

int CategoryPicks::FindRandomCatSong(int category, std::string_view mode) {
    return FindNewRandomCatSong(category, mode);
}

// Picks and records in one step. A mode other than PLAY or SCHED is judged against a blank history
// and leaves no history or log, yet still moves and writes the artist ring.
int CategoryPicks::FindNewRandomCatSong(int category, std::string_view mode) {
    const std::string upperMode = platform::toUpperAscii(platform::trim(mode));
    std::vector<std::string>* modeHistory = nullptr;
    std::vector<std::string>* modeSeparationLog = nullptr;
    if (upperMode == "PLAY") {
        modeHistory = &history_.playedMusicHistory;
        modeSeparationLog = &history_.playedSeparationLog;
    } else if (upperMode == "SCHED") {
        modeHistory = &history_.scheduledMusicHistory;
        modeSeparationLog = &history_.scheduledSeparationLog;
    }
    std::vector<std::string> working =
        modeHistory ? *modeHistory : std::vector<std::string>(kMusicHistorySize);
    working.resize(kMusicHistorySize);

    std::vector<Candidate> candidates;
    for (const MusicCatRecord* r : categories_.membersOf(category))
        candidates.push_back({r, platform::trim(r->path)});
    const int count = static_cast<int>(candidates.size());

    std::string report = platform::padChars(", Cat= " + std::to_string(category) + ", ", 11) +
                         platform::padChars(std::to_string(count) + " songs, ", 11);

    const int ringLength = clampInt(settings_.artistSeparation, 0, kArtistRingSlots);
    // The position is 1-based: at length 10 it goes from 10 back to 1, and at length 0 or 1 it
    // stays 1. A position beyond a shortened length also returns to 1.
    ++recentArtistPos;
    if (recentArtistPos > std::max(ringLength, 1) || recentArtistPos < 1)
        recentArtistPos = 1;

    int chosen = -1;
    if (count > 0)
        chosen = count < kSeparationPoolSize ? pickSmallPool(candidates, working)
                                             : pickUnderSeparation(candidates, working);
    const std::string path =
        chosen >= 0 ? candidates[static_cast<std::size_t>(chosen)].record->path : std::string();

    const std::string trimmed = platform::trim(path);
    if (!trimmed.empty()) {
        // Must run before the new pick is pushed, or the song would find itself. A hit at index 4
        // is reported as 5 songs.
        for (std::size_t p = 0; p < working.size(); ++p) {
            if (platform::trim(working[p]) == trimmed) {
                report +=
                    platform::padChars("Actual sep= " + std::to_string(p + 1) + " songs, ", 17);
                break;
            }
        }
    }
    const std::string line =
        platform::padChars(schedules::scheduleDateTimeText(clock_.localTime()) + ", ", 26) +
        platform::cutChars(fileNameOf(path), 17) + report;
    if (modeSeparationLog) {
        modeSeparationLog->resize(kMusicHistorySize);
        pushNewest(*modeSeparationLog, line);
    }
    // A category without songs is recorded too: a blank goes into the history and the ring.
    pushNewest(working, path);
    if (modeHistory)
        *modeHistory = std::move(working);
    recentArtistRing[static_cast<std::size_t>(recentArtistPos - 1)] = path;

    return chosen >= 0 ? candidates[static_cast<std::size_t>(chosen)].record->dirNumber : 0;
}

// --- rotate buttons --------------------------------------------------------------------------

bool CategoryPicks::rotateRecord(schedules::WeekSchedule& week, int slot) {
    schedules::SchedRecord& record = week[slot];
    const std::string cart = platform::toUpperAscii(platform::trim(record.cartNo.str()));
    int dirNumber = 0;
    if (cart == "SONG") {
        dirNumber = Findrandomsong();
    } else if (cart.size() == 5 && cart.starts_with("SONG") &&
               TestforValidCatChar(std::string_view(cart).substr(4))) {
        // "songb" is read as SONGB, and its B gives the category. The pick enters the scheduled
        // history, so the next category slot is already judged against it.
        dirNumber = FindRandomCatSong(CatChartoInt(std::string_view(cart).substr(4)), "sched");
    } else {
        return false;
    }
    // A category without songs leaves its event in place rather than blanking it.
    if (!directory_.validIndex(dirNumber))
        return false;
    const library::DirectoryInfo& e = directory_[dirNumber];
    // The generic cart number is overwritten, so the slot no longer tells which category it came
    // from.
    record.cartNo = e.Cart.str();
    record.title = e.Title.str();
    record.runTime = e.Runtime.str();
    record.intro = e.Intro.str();
    record.extro = e.Extro.str();
    record.eventType = "M";
    return true;
}

void CategoryPicks::GetMusicForThisHour(schedules::WeekSchedule& week, int day, int hour) {
    // An out-of-range day or hour returns before the week is marked or saved.
    if (day < 1 || day > schedules::kSchedDays || hour < 0 || hour >= schedules::kSchedHours)
        return;
    view_->markScheduleChanged();
    // This empties the artist ring, so artists of the hour before do not count. The scheduled
    // history stays, so the title and card rules still reach back.
    CreateMusicCatDirectory();
    for (int n = 1; n <= schedules::kHourEvents; ++n)
        rotateRecord(week, schedules::schedSlot(day, hour, n));
    view_->refreshGrid();
    view_->saveSchedule();
}

void CategoryPicks::GetMusicForThisDay(schedules::WeekSchedule& week, int day) {
    if (day < 1 || day > schedules::kSchedDays)
        return;
    view_->markScheduleChanged();
    CreateMusicCatDirectory();
    // Hours run in airing order because each category pick is judged against those before it. The
    // ring is emptied once for the day, so the artist rule carries over from hour to hour.
    for (int hour = 0; hour < schedules::kSchedHours; ++hour)
        for (int n = 1; n <= schedules::kHourEvents; ++n)
            rotateRecord(week, schedules::schedSlot(day, hour, n));
    view_->refreshGrid();
    view_->saveSchedule();
}

} // namespace kestrane::automation
