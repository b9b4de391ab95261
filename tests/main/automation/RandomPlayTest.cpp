#include "main/automation/RandomPlay.h"

#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using kestrane::automation::RandomPlay;
using kestrane::library::Directory;

struct Cart {
    std::string cart;
    std::string type;
};

class FakeSongs final : public kestrane::automation::CategorySongSource {
public:
    int categorySong(int category) override {
        asked.push_back(category);
        auto it = songs.find(category);
        return it == songs.end() ? 0 : it->second;
    }
    int nextSong() override {
        ++nextSongsAsked;
        return next;
    }
    std::map<int, int> songs;
    std::vector<int> asked;
    int next = 0; // the next-song pick's Dir#; 0: it finds none
    int nextSongsAsked = 0;
};

class FakeTemplateFile final : public kestrane::automation::RandomTemplateStore {
public:
    bool saveTemplate(const std::string& text) override {
        file = text;
        exists = true;
        return true;
    }
    bool deleteTemplate() override {
        exists = false;
        file.clear();
        return true;
    }
    bool exists = true;
    std::string file = "SMMM";
};

class FakeSwitch final : public kestrane::automation::RandomPlaySwitch {
public:
    bool randomPlayOn() const override { return on; }
    void setRandomPlay(bool value) override { on = value; }
    bool startUpFinished() const override { return started; }
    bool on = false;
    bool started = true;
};

// A library of the given carts (Dir# = position + 1) and an empty play list.
struct RandomRig {
    explicit RandomRig(const std::vector<Cart>& carts, std::uint32_t seed = 7)
        : directory(static_cast<int>(carts.size()) + 10), list(directory, notes), random(seed),
          play(list, songs, file, onOff, random, dialogs, log) {
        for (std::size_t i = 0; i < carts.size(); ++i) {
            auto& e = directory[static_cast<int>(i) + 1];
            e.Cart = carts[i].cart;
            e.Type = carts[i].type;
            e.Path = "/lib/" + carts[i].cart + ".wav";
        }
        directory.DirectoryCount = static_cast<int>(carts.size());
        play.setOn(true);
    }
    std::string typeOf(int slot) const {
        return directory[list.Schedule(slot).DirNumber].Type.str();
    }
    std::string cartOf(int slot) const {
        return directory[list.Schedule(slot).DirNumber].Cart.str();
    }
    // The next event is taken off the list, as when a player takes it.
    void takeNext() { list.ScheduleDelete(1); }

    Directory directory;
    std::vector<std::string> notes;
    kestrane::playback::PlayList list;
    FakeSongs songs;
    FakeTemplateFile file;
    FakeSwitch onOff;
    std::mt19937 random;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    RandomPlay play;
};

const std::vector<Cart> kMixed = {{"J1", "J"}, {"J2", "J"}, {"M1", "M"}, {"M2", "M"},
                                  {"M3", "M"}, {"M4", "M"}, {"S1", "S"}};

TEST(RandomPlay, TheTemplateIsFollowedInOrderAsSlotsEmpty) {
    RandomRig rig(kMixed);
    rig.play.PlayRandomSongs();
    ASSERT_EQ(rig.list.Schedulenumber(), 2);
    std::string types = rig.typeOf(1) + rig.typeOf(2);
    for (int n = 0; n < 6; ++n) {
        rig.takeNext();
        rig.play.PlayRandomSongs();
        ASSERT_EQ(rig.list.Schedulenumber(), 2) << "only the empty slot is filled";
        types += rig.typeOf(2);
    }
    EXPECT_EQ(types, "JMMMJMMM");
}

TEST(RandomPlay, FiguresAskTheCategoryPickAndFallBackToMusic) {
    std::vector<Cart> library = kMixed;
    library.push_back({"C5", "X"}); // the category pick's song, Dir# 8
    RandomRig rig(library);
    rig.songs.songs[5] = 8;
    rig.play.applySettings({"M5"});
    std::vector<std::string> carts;
    rig.play.PlayRandomSongs();
    carts.push_back(rig.typeOf(1));
    for (int n = 0; n < 5; ++n) {
        carts.push_back(rig.cartOf(2));
        rig.takeNext();
        rig.play.PlayRandomSongs();
    }
    // Music carts and the category's song take turns.
    EXPECT_EQ(carts[0], "M");
    EXPECT_EQ(carts[1], "C5");
    EXPECT_EQ(rig.directory[rig.list.Schedule(1).DirNumber].Type.str(), "X");
    EXPECT_EQ(carts[2].substr(0, 1), "M");
    EXPECT_EQ(carts[3], "C5");
    EXPECT_EQ(rig.songs.asked, (std::vector<int>{5, 5, 5}));

    // A category without a song gives a music cart.
    RandomRig empty(kMixed);
    empty.play.applySettings({"7"});
    empty.play.PlayRandomSongs();
    EXPECT_EQ(empty.typeOf(1), "M");
}

// A song request ("M", and a figure whose category has no song) takes the next-song pick's
// song; when the pick finds none, or its cart would not play, a music cart of the library.
TEST(RandomPlay, SongRequestsTakeTheNextSongPickThenAnyMusicCart) {
    RandomRig rig(kMixed);
    rig.songs.next = 4; // M2
    rig.play.applySettings({"M7"});
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.cartOf(1), "M2");
    EXPECT_EQ(rig.cartOf(2), "M2") << "the category had no song: the pick's song";
    // (The second request draws again, as a pick equal to the last one does.)
    EXPECT_GE(rig.songs.nextSongsAsked, 2);
    ASSERT_FALSE(rig.songs.asked.empty());
    EXPECT_EQ(rig.songs.asked.front(), 7);
    // Jingles and spots are no songs: the pick is not asked for them.
    RandomRig jingles(kMixed);
    jingles.play.applySettings({"J"});
    jingles.play.PlayRandomSongs();
    EXPECT_EQ(jingles.songs.nextSongsAsked, 0);
    // The pick finds nothing, or a cart that would not play: a music cart all the same.
    for (const int next : {0, 3}) {
        RandomRig music(kMixed);
        music.songs.next = next;
        if (next != 0)
            music.play.cartUnplayable(next);
        music.play.applySettings({"M"});
        music.play.PlayRandomSongs();
        ASSERT_EQ(music.list.Schedulenumber(), 2) << next;
        EXPECT_EQ(music.typeOf(1), "M");
        EXPECT_NE(music.list.Schedule(1).DirNumber, next);
    }
}

TEST(RandomPlay, MissingTypesFallBackToMusicThenToAnyCart) {
    struct Case {
        std::vector<Cart> library;
        char request;
        std::vector<std::string> allowed;
    };
    const std::vector<Case> cases = {
        {{{"M1", "M"}, {"M2", "M"}, {"S1", "S"}}, 'J', {"M1", "M2"}},
        {{{"S1", "S"}, {"O1", "O"}}, 'J', {"S1", "O1"}},
        {{{"O1", "O"}, {"END GAME", "Z"}, {"BREAK", "Z"}}, 'M', {"O1"}},
    };
    for (const auto& c : cases) {
        RandomRig rig(c.library);
        for (int n = 0; n < 20; ++n) {
            const int pick = rig.play.FindRandomAudioFileByType(c.request);
            ASSERT_GT(pick, 0);
            const std::string cart = rig.directory[pick].Cart.str();
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), cart), c.allowed.end())
                << c.request << " gave " << cart;
        }
    }
    RandomRig none({});
    EXPECT_EQ(none.play.FindRandomAudioFileByType('M'), 0);
    none.play.PlayRandomSongs();
    EXPECT_EQ(none.list.Schedulenumber(), 0) << "an empty library fills nothing";
}

// Random play asks on every clock tick while its slot is empty: an empty library is logged once
// per request letter, and again only after a pick has succeeded in between. A request that
// found nothing keeps its place in the template: it is asked again, not passed over.
TEST(RandomPlay, AnEmptyLibraryIsLoggedOncePerRequestUntilAPickSucceeds) {
    RandomRig rig({});
    const auto noCartLines = [&rig] {
        std::vector<std::string> out;
        for (const auto& e : rig.log.entries)
            if (e.code == "RANDOM")
                out.push_back(e.message);
        return out;
    };
    for (int tick = 0; tick < 50; ++tick)
        rig.play.PlayRandomSongs();
    EXPECT_EQ(noCartLines(), (std::vector<std::string>{"Random play found no cart for \"J\""}));
    EXPECT_EQ(rig.play.templatePos(), 0) << "the template's first letter is still to come";

    auto& e = rig.directory[1];
    e.Cart = "M1";
    e.Type = "M";
    e.Path = "/lib/M1.wav";
    rig.directory.DirectoryCount = 1;
    rig.play.PlayRandomSongs();
    ASSERT_EQ(rig.list.Schedulenumber(), 2) << "both slots filled from the one cart";
    rig.list.ScheduleDelete(1);
    rig.list.ScheduleDelete(1);
    e.Cart = "";
    e.Type = "";
    rig.directory.DirectoryCount = 0;
    for (int tick = 0; tick < 50; ++tick)
        rig.play.PlayRandomSongs();
    EXPECT_EQ(noCartLines(), (std::vector<std::string>{"Random play found no cart for \"J\"",
                                                       "Random play found no cart for \"M\""}))
        << "the empty library is reported afresh, for the letter that comes next";
}

// Until the start-up has finished (the library scanned, the start's own automation start made),
// random play fills nothing and uses no letter of its template: the first round airs the
// template from its first letter.
TEST(RandomPlay, NothingIsFilledBeforeTheStartUpHasFinished) {
    RandomRig rig({{"J1", "J"}, {"S1", "S"}});
    rig.play.applySettings({"SSSJ"});
    rig.onOff.started = false;
    for (int tick = 0; tick < 20; ++tick)
        rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.list.Schedulenumber(), 0);
    EXPECT_EQ(rig.play.templatePos(), 0);
    EXPECT_TRUE(rig.log.entries.empty()) << "no request made, none found wanting";
    rig.onOff.started = true;
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.typeOf(1), "S");
    EXPECT_EQ(rig.typeOf(2), "S");
}

// A draw never takes the cart the draw before took while another is there (that one may still
// be cued, a cut-short file found out only when its audio ends); with one cart, that one.
TEST(RandomPlay, ADrawNeverRepeatsTheCartJustDrawnWhileAnotherIsThere) {
    RandomRig rig({{"M1", "M"}, {"M2", "M"}});
    int last = 0;
    for (int n = 0; n < 200; ++n) {
        const int pick = rig.play.FindRandomAudioFileByType('M');
        ASSERT_NE(pick, last) << "draw " << n;
        last = pick;
    }
    RandomRig one(std::vector<Cart>{{"M1", "M"}});
    const int first = one.play.FindRandomAudioFileByType('M');
    EXPECT_NE(first, 0);
    EXPECT_EQ(one.play.FindRandomAudioFileByType('M'), first);
}

TEST(RandomPlay, DrawsAreUniformOverTheCandidates) {
    RandomRig rig({{"M1", "M"}, {"M2", "M"}, {"M3", "M"}, {"M4", "M"}});
    std::map<std::string, int> count;
    const int draws = 8000;
    for (int n = 0; n < draws; ++n)
        ++count[rig.directory[rig.play.FindRandomAudioFileByType('M')].Cart.str()];
    ASSERT_EQ(count.size(), 4u);
    for (const auto& [cart, k] : count) {
        // Each has a quarter; the last cart must not take a double share.
        EXPECT_GT(k, draws / 4 - 300) << cart;
        EXPECT_LT(k, draws / 4 + 300) << cart;
    }
}

TEST(RandomPlay, LargePoolsAllTakePart) {
    std::vector<Cart> big;
    for (int i = 1; i <= 6000; ++i)
        big.push_back({"M" + std::to_string(i), "M"});
    RandomRig rig(big);
    bool pastFiveThousand = false;
    for (int n = 0; n < 2000 && !pastFiveThousand; ++n)
        pastFiveThousand = rig.play.FindRandomAudioFileByType('M') > 5000;
    EXPECT_TRUE(pastFiveThousand);
}

TEST(RandomPlay, AOneCartPoolRepeatsItsCart) {
    RandomRig rig(std::vector<Cart>{{"M1", "M"}});
    rig.play.applySettings({"M"});
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.list.Schedulenumber(), 2);
    EXPECT_EQ(rig.cartOf(1), "M1");
    EXPECT_EQ(rig.cartOf(2), "M1");
}

TEST(RandomPlay, APickDiffersFromThePreviousWhenThePoolAllows) {
    RandomRig rig({{"M1", "M"}, {"M2", "M"}});
    rig.play.applySettings({"M"});
    for (int n = 0; n < 30; ++n) {
        rig.play.PlayRandomSongs();
        EXPECT_NE(rig.cartOf(1), rig.cartOf(2));
        rig.takeNext();
    }
}

TEST(RandomPlay, SpotsPlayInDirectoryOrderWithGroupsAsOneStep) {
    RandomRig rig({{"S1", "S"}, {"S2-1", "S"}, {"S2-2", "S"}, {"S3", "S"}, {"M1", "M"}});
    std::vector<std::string> order;
    for (int n = 0; n < 4; ++n)
        order.push_back(rig.directory[rig.play.FindRandomAudioFileByType('S')].Cart.str());
    EXPECT_EQ(order, (std::vector<std::string>{"S1", "S2-1", "S3", "S1"}));
    // The group step leaves its last member as the spot to follow.
    rig.play.FindRandomAudioFileByType('S');
    EXPECT_EQ(rig.play.lastRandomSpot(), "S2-2");
    // A rotation member is put in with its rotation flag.
    rig.play.applySettings({"S"});
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.cartOf(1), "S3");
    EXPECT_EQ(rig.list.Schedule(1).Rota, 0);
    EXPECT_EQ(rig.cartOf(2), "S1");
    rig.takeNext();
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.cartOf(2), "S2-1");
    EXPECT_EQ(rig.list.Schedule(2).Rota, 1);
}

TEST(RandomPlay, TemplatePanelSave) {
    struct Case {
        std::string typed;
        bool answer;
        bool fromOptionsBox;
        std::string templ;
        bool fileExists;
        std::string file;
        bool on;
    };
    const std::vector<Case> cases = {
        {"  JSMM ", false, false, "JSMM", true, "JSMM", true},
        {"", true, false, "JMMM", false, "", true},
        {"   ", false, true, "OLD", true, "SMMM", false},
    };
    for (const auto& c : cases) {
        RandomRig rig(kMixed);
        rig.play.setOn(false);
        rig.play.applySettings({"OLD"});
        rig.play.PlayRandomSongs();
        rig.dialogs.answers = {c.answer};
        rig.play.saveTemplateFromPanel(c.typed, c.fromOptionsBox);
        EXPECT_EQ(rig.play.templateText(), c.templ) << c.typed;
        EXPECT_EQ(rig.file.exists, c.fileExists) << c.typed;
        EXPECT_EQ(rig.file.file, c.file) << c.typed;
        EXPECT_EQ(rig.play.on(), c.on) << c.typed;
        EXPECT_EQ(rig.play.templatePos(), 0);
        EXPECT_EQ(rig.dialogs.sawText(RandomPlay::kEmptyTemplateQuestion),
                  platform::trim(c.typed).empty());
    }
}

TEST(RandomPlay, TheTopOfTheHourRestartsTheTemplate) {
    RandomRig rig(kMixed);
    rig.play.PlayRandomSongs();
    rig.takeNext();
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.play.templatePos(), 3);
    rig.play.RestartRandomListPlayAtTopOfHour();
    EXPECT_EQ(rig.list.Schedulenumber(), 0);
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.typeOf(1), "J");
    EXPECT_EQ(rig.typeOf(2), "M");
}

// A cart whose file would not play (the engine reports it) is drawn no more by any request,
// the plain draw, a figure's category song or the spot order, while the same file stands at its
// path; a file put right there takes part again.
TEST(RandomPlay, ACartThatWouldNotPlayIsDrawnNoMoreUntilItsFileChanges) {
    testsupport::TempDataRoot temp;
    RandomRig rig({{"M1", "M"}, {"M2", "M"}, {"M3", "M"}, {"S1", "S"}, {"S2", "S"}});
    for (int d = 1; d <= 5; ++d) {
        const auto file = temp.path() / (rig.directory[d].Cart.str() + ".wav");
        testsupport::TempDataRoot::writeFile(file, "not audio");
        rig.directory[d].Path = file.string();
    }
    auto draws = [&](char request) {
        std::set<std::string> seen;
        for (int n = 0; n < 300; ++n)
            seen.insert(rig.directory[rig.play.FindRandomAudioFileByType(request)].Cart.str());
        return seen;
    };
    ASSERT_EQ(draws('M'), (std::set<std::string>{"M1", "M2", "M3"}));

    rig.play.cartUnplayable(2);
    rig.play.cartUnplayable(4);
    EXPECT_TRUE(rig.play.unplayable(2));
    EXPECT_EQ(draws('M'), (std::set<std::string>{"M1", "M3"}));
    EXPECT_EQ(draws('S'), (std::set<std::string>{"S2"}));
    rig.songs.songs[5] = 2;
    rig.play.applySettings({"5"});
    for (int n = 0; n < 20; ++n) {
        rig.play.PlayRandomSongs();
        EXPECT_NE(rig.cartOf(1), "M2");
        rig.takeNext();
    }

    // The file put right (copied over): a new file, drawn again.
    testsupport::TempDataRoot::writeFile(rig.directory[2].Path.str(), "audio at last");
    EXPECT_FALSE(rig.play.unplayable(2));
    EXPECT_EQ(draws('M'), (std::set<std::string>{"M1", "M2", "M3"}));

    // Every cart refused: no pick, one line.
    for (int d = 1; d <= 5; ++d)
        rig.play.cartUnplayable(d);
    EXPECT_EQ(rig.play.FindRandomAudioFileByType('M'), 0);
}

// A cart found out after random play drew it again (a cut-short file, found out when its audio
// ends) leaves the slots random play fills; with random play off the list is the operator's.
TEST(RandomPlay, ACartFoundUnplayableLeavesTheSlotsRandomPlayFilled) {
    RandomRig rig({{"M1", "M"}, {"M2", "M"}});
    rig.play.applySettings({"M"});
    rig.play.PlayRandomSongs();
    ASSERT_EQ(rig.list.Schedulenumber(), 2);
    const int other = rig.list.Schedule(2).DirNumber;
    rig.play.cartUnplayable(rig.list.Schedule(1).DirNumber);
    ASSERT_EQ(rig.list.Schedulenumber(), 1);
    EXPECT_EQ(rig.list.Schedule(1).DirNumber, other);

    rig.play.setOn(false);
    rig.play.cartUnplayable(other);
    EXPECT_EQ(rig.list.Schedulenumber(), 1) << "random play off: the list stays";
}

// A take that finds the list empty has it filled at once while random play is on; with random
// play off, or before the start-up has finished, nothing is filled.
TEST(RandomPlay, AnEmptyListIsFilledForATakeOnlyWhileRandomPlayIsOn) {
    RandomRig rig(kMixed);
    EXPECT_TRUE(rig.play.fillEmptyList());
    EXPECT_EQ(rig.list.Schedulenumber(), 2);
    // A list that holds events is left as it is.
    EXPECT_TRUE(rig.play.fillEmptyList());
    EXPECT_EQ(rig.list.Schedulenumber(), 2);

    rig.list.ClearOnAirPlaylistWithoutMessage();
    rig.onOff.started = false;
    EXPECT_FALSE(rig.play.fillEmptyList());
    rig.onOff.started = true;
    rig.play.setOn(false);
    EXPECT_FALSE(rig.play.fillEmptyList());
    EXPECT_EQ(rig.list.Schedulenumber(), 0);
}

TEST(RandomPlay, OffFillsNothing) {
    RandomRig rig(kMixed);
    rig.play.setOn(false);
    rig.play.PlayRandomSongs();
    EXPECT_EQ(rig.list.Schedulenumber(), 0);
}

} // namespace
