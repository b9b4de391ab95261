/*
 * Runs the song picker against a library built in memory, with a seeded random engine and a
 * simulated clock, so picks and log lines can be repeated. Each test adds carts whose file names
 * carry the artist and a bracketed card, lets the picker build its tables from them, and then
 * checks the returned Dir#, the histories and the artist ring. The tables reflect the directory at
 * the time they were built. Songs therefore go in before the first pick, or the test rebuilds the
 * tables or drops the picker afterwards. The last two tests check the shuffle and the artist rule
 * on their own.
 */
#include "main/automation/CategoryPicks.h"

#include "main/library/CartCheck.h"

#include "main/schedules/SchedRecord.h"
#include "platform/SimulatedClock.h"
#include "platform/Text.h"
#include "tests/main/automation/MusicTestLibrary.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

using namespace kestrane::automation;
using kestrane::library::Directory;
namespace fs = std::filesystem;

namespace {

// Members are initialised in the order they are declared, so root and log must stay above history,
// which is built from them. picks_ comes after the objects it is given and is therefore destroyed
// before them.
class CategoryPicksTest : public ::testing::Test {
protected:
    // Has to exceed the largest library a test builds, which is 1200 songs.
    static constexpr int kLibrarySize = 1300;

    CategoryPicksTest()
        : clock(platform::SimulatedClock::localDateTime(2024, 5, 6, 7, 8, 9)),
          directory(kLibrarySize), categories(kLibrarySize),
          history(root.dataRoot() / "KestraneSetup", log), random(1) {}

    // Adds a song at the next directory position; returns its Dir#.
    int addSong(const std::string& artist, const std::string& card, const std::string& type = "M") {
        // Counts up before use, so the first song gets Dir# 1 and cart number 1001; 0 stays free
        // to mean that no song was found.
        const int dir = ++next;
        // The card follows the artist in brackets, as in "ARTIST 3 [1-MB]": categories stand
        // before the dash, song attributes after it. "12" means categories 1 and 2, not twelve.
        musictest::putCart(directory, dir, std::to_string(1000 + dir),
                           "Title " + std::to_string(dir), artist + " [" + card + "]", type);
        return dir;
    }
    const std::string& pathOf(int dir) const { return directory[dir].Path.str(); }
    // Creates the picker on first use, so a test can still change settings or add songs before
    // that. After picks_.reset() the next call starts over with new tables and an empty artist
    // ring, while the histories stay as they are because the fixture owns them.
    CategoryPicks& picks() {
        if (!picks_) {
            picks_ = std::make_unique<CategoryPicks>(directory, categories, history, settings,
                                                     random, clock);
            picks_->CreateMusicCatDirectory();
        }
        return *picks_;
    }
    // The history of a fresh start: `paths` newest first, the rest empty.
    void setPlayedHistory(const std::vector<std::string>& paths) {
        // Filling to full size first keeps the length the picker works with. The copy does not
        // grow the vector, so paths may hold at most kMusicHistorySize entries.
        history.playedMusicHistory.assign(kMusicHistorySize, "");
        std::copy(paths.begin(), paths.end(), history.playedMusicHistory.begin());
    }
    // Reads the artist from the file name with the library's own rule, so the check compares the
    // same text that the picker separates by.
    std::string artistOfDir(int dir) const {
        return kestrane::library::GetArtistFromFilename(fs::path(pathOf(dir)).filename().string());
    }

    testsupport::TempDataRoot root;
    testsupport::RecordingEventLog log;
    platform::SimulatedClock clock;
    Directory directory;
    MusicCategoryDirectory categories;
    MusicHistory history;
    SeparationSettings settings;
    RandomEngine random;
    std::unique_ptr<CategoryPicks> picks_;
    int next = 0;
};

} // namespace

// Both rules can be met on every pick: barring three artists leaves 9 x 5 = 45 songs, and at most
// 30 of those are barred by title, so at least 15 remain.
TEST_F(CategoryPicksTest, SixtySongsKeepTitleSeparationAndArtistRing) {
    // 60 songs of category 1 by 12 artists, five songs each; songs of another category between.
    std::set<int> category1;
    for (int i = 0; i < 60; ++i) {
        // Both cards belong to category 1, so the set collects all 60 songs, while the six "OTHER"
        // songs stay out of it.
        category1.insert(addSong("ARTIST " + std::to_string(i % 12), i % 2 ? "1-MB" : "12"));
        if (i % 10 == 0)
            addSong("OTHER", "3");
    }
    for (std::uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        // Dropping the picker empties its artist ring; without this, picks made under the previous
        // seed would affect the first ones under the new seed.
        picks_.reset();
        setPlayedHistory({});
        std::deque<int> lastPicks;
        for (int n = 0; n < 300; ++n) {
            // Copied before the pick, because the pick puts its own path at the front and would
            // then be compared with itself. Entries not yet filled are empty and match no path.
            const std::vector<std::string> before = history.playedMusicHistory;
            const int dir = picks().FindRandomCatSong(1, "play");
            ASSERT_TRUE(category1.count(dir)) << "pick " << n;
            // Title: not among the newest 30 picks (half the category).
            for (int h = 0; h < 30; ++h)
                ASSERT_NE(before[static_cast<std::size_t>(h)], pathOf(dir)) << "pick " << n;
            // Artist: not the artist of one of the last three picks.
            for (int prev : lastPicks)
                ASSERT_NE(artistOfDir(prev), artistOfDir(dir)) << "pick " << n;
            // Added after the comparison, so the window holds the three picks before the current
            // one.
            lastPicks.push_back(dir);
            if (lastPicks.size() > 3)
                lastPicks.pop_front();
            ASSERT_EQ(history.playedMusicHistory[0], pathOf(dir));
        }
    }
}

// With a single artist the ring would bar all 60 songs. The pick must still return a song, and the
// title rule over the newest 30 must hold even while the artist rule gives way.
TEST_F(CategoryPicksTest, ArtistRingGivesWayOnlyWhenNoOtherArtistRemains) {
    for (int i = 0; i < 60; ++i)
        addSong("SAME ARTIST", "1");
    setPlayedHistory({});
    for (int n = 0; n < 100; ++n) {
        const std::vector<std::string> before = history.playedMusicHistory;
        const int dir = picks().FindRandomCatSong(1, "PLAY");
        ASSERT_GT(dir, 0);
        for (int h = 0; h < 30; ++h)
            ASSERT_NE(before[static_cast<std::size_t>(h)], pathOf(dir));
    }
}

// Category 1 holds 60 songs, of which one passes the rule. Every artist is different, so artist
// separation cannot decide the result, and the history song is in category 5, so it is no
// candidate itself.
TEST_F(CategoryPicksTest, SongCardRulesLookBackOnTheHistory) {
    struct Case {
        const char* history; // card of the newest history song
        const char* crowd;   // card of 59 songs the rule rejects
        const char* lone;    // card of the one song that passes
    } cases[] = {
        {"5-CW", "1-A", "1-B"}, // no slow song after a fast song that fades
        {"5-F", "1-F", "1-M"},  {"5-D", "1-D", "1-F"}, {"5-2", "1-2", "1-3"},
        {"5-6", "1-6", "1-7"},  {"5-P", "1-P", "1-Q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crowd);
        // Restarting at Dir# 1 makes the layout the same for each case: the history song is 1, the
        // crowd starts at 2 and the lone song (i == 30) is 32.
        directory.clearAll();
        next = 0;
        const int hist = addSong("HISTORY", c.history);
        int lone = 0;
        for (int i = 0; i < 60; ++i) {
            const int dir = addSong("ARTIST " + std::to_string(i), i == 30 ? c.lone : c.crowd);
            if (i == 30)
                lone = dir;
        }
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            random.seed(seed);
            // The old picker's tables still describe the previous case's songs, so a new one must
            // be built from the refilled directory.
            picks_.reset();
            setPlayedHistory({pathOf(hist)});
            // An even draw that ignored the rule would hit the lone song once in 60 tries, so five
            // hits in a row show that the rule is at work.
            EXPECT_EQ(picks().FindRandomCatSong(1, "play"), lone);
        }
    }
}

// The counterpart of the rule test: here the crowd is allowed after the history song. If a rule
// wrongly rejected it, each pick would fall on the lone song and crowdPicks would stay 0.
TEST_F(CategoryPicksTest, CardRulesLetThroughWhatTheyDoNotCover) {
    struct Case {
        const char* history;
        const char* crowd;
    } cases[] = {{"5-C", "1-A"}, {"5-M", "1-M"}, {"5-I", "1-I"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crowd);
        directory.clearAll();
        next = 0;
        const int hist = addSong("HISTORY", c.history);
        for (int i = 0; i < 59; ++i)
            addSong("ARTIST " + std::to_string(i), c.crowd);
        const int lone = addSong("LONE", "1-X");
        int crowdPicks = 0;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            random.seed(seed);
            picks_.reset();
            setPlayedHistory({pathOf(hist)});
            if (picks().FindRandomCatSong(1, "play") != lone)
                ++crowdPicks;
        }
        // An even draw takes the crowd 59 times in 60, so more than 5 out of 10 leaves ample room
        // for chance.
        EXPECT_GT(crowdPicks, 5);
    }
}

TEST_F(CategoryPicksTest, FiftyNineSongsAllPlayedGiveOneOfTheFourLeastRecent) {
    std::vector<int> songs;
    for (int i = 0; i < 59; ++i)
        songs.push_back(addSong("ARTIST " + std::to_string(i), "1"));
    // Played in a mixed order; the four least recent are the last four of the history.
    std::vector<int> order = songs;
    // Moves the oldest plays away from the end of the directory: the order becomes Dir# 18 to 59,
    // then 1 to 17, so the four least recent are 14 to 17. A picker that went by directory
    // position would fail.
    std::rotate(order.begin(), order.begin() + 17, order.end());
    std::vector<std::string> played;
    for (int d : order)
        played.push_back(pathOf(d));
    // The history runs newest first, so its tail holds the songs played longest ago.
    const std::set<int> leastRecent(order.end() - 4, order.end());

    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        random.seed(seed);
        picks_.reset();
        setPlayedHistory(played);
        const int dir = picks().FindRandomCatSong(1, "play");
        ASSERT_TRUE(leastRecent.count(dir)) << "seed " << seed << " picked " << dir;
        seen.insert(dir);
    }
    EXPECT_GE(seen.size(), 3u); // the draw spreads over the four
}

// Of 59 songs, 58 fill history positions 0 to 57. The last one sits at 120, outside the newest
// 100, so it is the one song that counts as not played lately, whatever the seed.
TEST_F(CategoryPicksTest, SmallCategoryTakesASongNotPlayedLately) {
    std::vector<int> songs;
    for (int i = 0; i < 59; ++i)
        songs.push_back(addSong("ARTIST " + std::to_string(i), "1"));
    std::vector<std::string> played(150, "");
    for (int i = 0; i < 58; ++i)
        played[static_cast<std::size_t>(i)] = pathOf(songs[static_cast<std::size_t>(i)]);
    played[120] = pathOf(songs[58]); // played, but longer ago than the newest 100
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        random.seed(seed);
        picks_.reset();
        setPlayedHistory(played);
        EXPECT_EQ(picks().FindRandomCatSong(1, "play"), songs[58]);
    }
}

// A pick that finds nothing is still recorded: an empty path goes to the front of the history, the
// older entry moves to index 1, the length stays the same, and the log gets a line with 0 songs.
TEST_F(CategoryPicksTest, EmptyCategoryGivesZeroAndLogsItsPick) {
    addSong("ARTIST", "1");
    setPlayedHistory({"/library/older.wav"});
    EXPECT_EQ(picks().FindRandomCatSong(5, "play"), 0);
    EXPECT_EQ(history.playedMusicHistory[0], "");
    EXPECT_EQ(history.playedMusicHistory[1], "/library/older.wav");
    EXPECT_EQ(history.playedMusicHistory.size(), kMusicHistorySize);
    EXPECT_EQ(history.playedSeparationLog[0], "05/06/2024 07:08:09,      , Cat= 5,  0 songs,   ");
    // recentArtistPos counts from 1 while the ring is indexed from 0, hence the minus one to reach
    // the latest entry.
    EXPECT_EQ(picks().recentArtistRing[static_cast<std::size_t>(picks().recentArtistPos - 1)], "");
    EXPECT_EQ(picks().FindRandomCatSong(13, "play"), 0); // "L" is no category
    EXPECT_EQ(picks().FindRandomCatSong(-1, "play"), 0);
}

// Category 10 has this one song, so it is picked again although it was scheduled recently. The
// mode "Sched" must write to the scheduled history and log and leave the played ones untouched.
TEST_F(CategoryPicksTest, SeparationLineNamesTheActualSeparation) {
    const int song = addSong("ARTIST", "I");
    std::vector<std::string> scheduled(kMusicHistorySize, "");
    // Index 4 is the fifth newest entry, which gives "Actual sep= 5 songs" in the log. Once the
    // new pick goes in at the front, this entry is found at index 5.
    scheduled[4] = pathOf(song);
    history.scheduledMusicHistory = scheduled;
    const std::vector<std::string> playedBefore = history.playedMusicHistory;

    EXPECT_EQ(picks().FindRandomCatSong(10, "Sched"), song);
    const std::string name = fs::path(pathOf(song)).filename().string();
    // The log line cuts the file name to its first 17 characters.
    EXPECT_EQ(history.scheduledSeparationLog[0], "05/06/2024 07:08:09,      " + name.substr(0, 17) +
                                                     ", Cat= 10, 1 songs,   Actual sep= 5 songs, ");
    EXPECT_EQ(history.scheduledMusicHistory[0], pathOf(song));
    EXPECT_EQ(history.scheduledMusicHistory[5], pathOf(song));
    EXPECT_EQ(history.playedMusicHistory, playedBefore);
    EXPECT_EQ(history.playedSeparationLog[0], "");
}

// A mode that is neither play nor sched writes no history and no log line, yet the pick still
// enters the artist ring and so affects the picks after it.
TEST_F(CategoryPicksTest, OtherModeLeavesBothHistoriesAlone) {
    const int song = addSong("ARTIST", "1");
    setPlayedHistory({});
    EXPECT_EQ(picks().FindRandomCatSong(1, "preview"), song);
    EXPECT_EQ(history.playedMusicHistory[0], "");
    EXPECT_EQ(history.scheduledMusicHistory[0], "");
    EXPECT_EQ(history.playedSeparationLog[0], "");
    EXPECT_EQ(picks().recentArtistRing[static_cast<std::size_t>(picks().recentArtistPos - 1)],
              pathOf(song));
}

TEST_F(CategoryPicksTest, ArtistRingWrapsAtItsLength) {
    // Set before the first picks() call, so the picker is created with a ring of two places.
    settings.artistSeparation = 2;
    const int song = addSong("ARTIST", "1");
    std::vector<int> positions;
    for (int n = 0; n < 5; ++n) {
        picks().FindRandomCatSong(1, "sched");
        positions.push_back(picks().recentArtistPos);
    }
    // The position moves on before it is used and wraps from 2 to 1, so five picks give 2, 1, 2,
    // 1, 2. The second and fourth picks fill ring[0].
    EXPECT_EQ(positions, (std::vector<int>{2, 1, 2, 1, 2}));
    EXPECT_EQ(picks().recentArtistRing[0], pathOf(song));
    // A rebuild of the category directory empties the ring.
    picks().CreateMusicCatDirectory();
    EXPECT_EQ(picks().recentArtistRing[0], "");
}

TEST_F(CategoryPicksTest, SameSeedGivesSamePicks) {
    for (int i = 0; i < 80; ++i)
        addSong("ARTIST " + std::to_string(i % 9), i < 40 ? "1" : "12");
    // Resets everything a pick depends on: the engine, the picker with its ring and stamps, and
    // both histories. setPlayedHistory covers the played one alone, so the scheduled one is
    // cleared separately.
    auto run = [&] {
        random.seed(99);
        picks_.reset();
        setPlayedHistory({});
        history.scheduledMusicHistory.assign(kMusicHistorySize, "");
        std::vector<int> out;
        for (int n = 0; n < 50; ++n) {
            // Alternates category 2 (40 songs) with category 1 (all 80), and uses "sched" on every
            // third round, so both category sizes meet both modes. The plain pick in between draws
            // from the same engine.
            out.push_back(picks().FindRandomCatSong(n % 2 ? 1 : 2, n % 3 ? "play" : "sched"));
            out.push_back(picks().Findrandomsong());
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    // No pick may have come back as 0, otherwise two runs of failures would also compare equal.
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 0);
}

// Dir# 1001 to 1200 are a sixth of the songs, so 60 even draws should bring about ten of them.
// Getting none would mean that the tables or the draw stop at a thousand.
TEST_F(CategoryPicksTest, CategoriesBeyondAThousandSongsTakePartWhole) {
    for (int i = 0; i < 1200; ++i)
        addSong("ARTIST " + std::to_string(i % 50), "1");
    int beyond = 0;
    for (int n = 0; n < 60; ++n)
        if (picks().FindRandomCatSong(1, "play") > 1000)
            ++beyond;
    EXPECT_GT(beyond, 0);
}

TEST_F(CategoryPicksTest, PlainPickTakesMusicAndSpacesRepeats) {
    for (int i = 0; i < 10; ++i) {
        // Music lands on odd Dir# and sponsors on even ones, so a draw over the raw directory
        // would soon hit a wrong type.
        addSong("ARTIST", "1");
        addSong("SPONSOR", "", "S");
    }
    std::vector<int> picked;
    for (int n = 0; n < 400; ++n) {
        const int dir = picks().Findrandomsong();
        ASSERT_TRUE(directory.validIndex(dir));
        ASSERT_EQ(directory[dir].Type, "M");
        picked.push_back(dir);
    }
    EXPECT_EQ(picks().musicPickCount(), 10);
    // A song comes back only after more than half the table (5) has been picked since.
    for (std::size_t i = 0; i < picked.size(); ++i)
        for (std::size_t j = i + 1; j < picked.size() && j <= i + 5; ++j)
            ASSERT_NE(picked[i], picked[j]) << "picks " << i << " and " << j;
}

TEST_F(CategoryPicksTest, PlainPickWithoutMusicTakesAnyCartWithAFile) {
    // This call also creates the picker while the library is empty, which is why the tables are
    // rebuilt after the carts below are added.
    EXPECT_EQ(picks().Findrandomsong(), 0); // nothing in the library at all
    const int spot = addSong("SPONSOR", "", "S");
    addSong("NOFILE", "", "O");
    // Dir# 2 is the second cart; with its path blanked, the fallback has just the sponsor spot
    // left to choose.
    directory[2].Path = "";
    picks().CreateMusicCatDirectory(); // no music carts: the fallback
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(picks().Findrandomsong(), spot);
}

TEST_F(CategoryPicksTest, DirectoryChangeRebuildsTheDirNumberTables) {
    std::vector<int> songs;
    for (int i = 0; i < 6; ++i)
        songs.push_back(addSong("ARTIST " + std::to_string(i), "1"));
    picks().Findrandomsong();
    // A copy of the table, so the iterator found in it stays valid when the reload rebuilds the
    // original. A stamp of -1 marks a song that has not been picked.
    const auto table = picks().randomSongTable();
    const auto picked =
        std::find_if(table.begin(), table.end(), [](const MusicPick& p) { return p.stamp != -1; });
    ASSERT_NE(picked, table.end());
    const std::string pickedPath = picked->path;

    // The library drops its first song; every later entry moves up by one.
    for (int i = 1; i < next; ++i)
        directory[i] = directory[i + 1];
    directory[next].clear();
    --next;
    --directory.DirectoryCount;
    // Called after the directory has its new order and count, because the tables take their new
    // Dir# from it.
    picks().directoryReloaded();

    ASSERT_EQ(picks().musicPickCount(), 5);
    for (const MusicPick& p : picks().randomSongTable()) {
        EXPECT_EQ(directory[p.dirNumber].Path.str(), p.path);
        // Stamps must follow the path, not the Dir#. If the picked song was the one removed, no
        // path matches and every stamp must be -1.
        EXPECT_EQ(p.stamp != -1, p.path == pickedPath);
    }
    for (const MusicCatRecord* r : categories.membersOf(1))
        EXPECT_EQ(directory[r->dirNumber].Path.str(), r->path);
    for (int n = 0; n < 30; ++n) {
        const int dir = picks().FindRandomCatSong(1, "play");
        // Five songs remain, so a 6 here would be a stale Dir# from before the deletion.
        ASSERT_TRUE(dir >= 1 && dir <= 5);
    }
}

TEST_F(CategoryPicksTest, SingleDeletionKeepsBothTablesInStep) {
    for (int i = 0; i < 4; ++i)
        addSong("ARTIST " + std::to_string(i), "1");
    picks().CreateMusicDirectory();
    // Copied before the entries move up, since Dir# 2 holds the following song afterwards.
    const kestrane::library::DirectoryInfo gone = directory[2];
    for (int i = 2; i < next; ++i)
        directory[i] = directory[i + 1];
    directory[next].clear();
    --directory.DirectoryCount;
    // Comes after the shift and passes the old Dir# with the old entry. Both tables must drop that
    // song and lower the Dir# of those behind it: 3 becomes 2 and 4 becomes 3.
    picks().UpdateMusicCatDirectoryBySingleEvent(2, kDeletedTag, gone);

    ASSERT_EQ(picks().musicPickCount(), 3);
    for (const MusicPick& p : picks().randomSongTable())
        EXPECT_EQ(directory[p.dirNumber].Path.str(), p.path);
    ASSERT_EQ(categories.membersOf(1).size(), 3u);
    for (const MusicCatRecord* r : categories.membersOf(1))
        EXPECT_EQ(directory[r->dirNumber].Path.str(), r->path);
}

TEST_F(CategoryPicksTest, RotateHourFillsSongEvents) {
    const int song = addSong("ARTIST", "1");
    kestrane::schedules::WeekSchedule week;
    week.at(2, 5, 1).cartNo = "SONG1";
    // Lower case and no category: this must be filled as well, and with one song in the library
    // the result is certain.
    week.at(2, 5, 2).cartNo = "song";
    week.at(2, 5, 3).cartNo = "SONGL"; // no category
    week.at(2, 5, 4).cartNo = "SONG5"; // a category without songs
    // A plain cart number, not a request for a song, so the rotation must leave it alone.
    week.at(2, 5, 5).cartNo = "2000";
    week.at(2, 6, 1).cartNo = "SONG1"; // another hour

    // The grid as it marks, redraws and saves the week around a rotation.
    struct Grid : ScheduleGridView {
        void markScheduleChanged() override { calls.push_back("changed"); }
        void refreshGrid() override { calls.push_back("refresh"); }
        void saveSchedule() override { calls.push_back("save"); }
        std::vector<std::string> calls;
    } grid;
    std::vector<std::string>& calls = grid.calls;
    // A separate picker instead of picks(), as this test needs one with a view attached.
    CategoryPicks rotate(directory, categories, history, settings, random, clock);
    rotate.attachView(grid);
    rotate.GetMusicForThisHour(week, 2, 5);

    for (int n : {1, 2}) {
        const auto& r = week.at(2, 5, n);
        EXPECT_EQ(r.cartNo.str(), directory[song].Cart.str());
        EXPECT_EQ(r.title.str(), directory[song].Title.str());
        EXPECT_EQ(r.runTime, "03:10.0");
        EXPECT_EQ(r.intro, "02.0");
        EXPECT_EQ(r.extro, "03.0");
        EXPECT_EQ(r.eventType, "M");
    }
    EXPECT_EQ(week.at(2, 5, 3).cartNo, "SONGL");
    EXPECT_EQ(week.at(2, 5, 4).cartNo, "SONG5");
    EXPECT_EQ(week.at(2, 5, 5).cartNo, "2000");
    EXPECT_EQ(week.at(2, 6, 1).cartNo, "SONG1");
    // The order matters as well as the count: the week is marked, redrawn and saved once for the
    // whole hour, not once per event.
    EXPECT_EQ(calls, (std::vector<std::string>{"changed", "refresh", "save"}));
    EXPECT_EQ(history.scheduledMusicHistory[0], ""); // SONG5 was picked last, and found nothing
    // The song directly follows SONG5's empty entry, which shows that SONGL left no entry in the
    // history.
    EXPECT_EQ(history.scheduledMusicHistory[1], pathOf(song));

    // Rotating the whole day reaches hour 6, which the single-hour call had to leave unchanged.
    rotate.GetMusicForThisDay(week, 2);
    EXPECT_EQ(week.at(2, 6, 1).cartNo.str(), directory[song].Cart.str());
}

// Sorting the result shows that nothing was lost or doubled; the shuffled order itself is not
// checked. A list of one item must come through unchanged.
TEST(CategoryPicksHelpers, ShuffleKeepsEveryItem) {
    RandomEngine random(3);
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    ShuffleStringlist(items, random);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> one{9};
    ShuffleStringlist(one, random);
    EXPECT_EQ(one, std::vector<int>{9});
}

// The artist is the text after the second plus sign, without the bracketed card and surrounding
// spaces. A name without plus signs gives an empty artist.
TEST(CategoryPicksHelpers, ArtistOfACodedFileName) {
    // The picks take a song's artist with the library's rule.
    using kestrane::library::GetArtistFromFilename;
    EXPECT_EQ(GetArtistFromFilename(musictest::songFileName("1", "T", " ELVIS  [12-MB3]")),
              "ELVIS");
    EXPECT_EQ(GetArtistFromFilename("1+T+ABBA"), "ABBA");
    EXPECT_EQ(GetArtistFromFilename("plain.wav"), "");
}
