#include "main/library/SearchViews.h"

#include "common/TimeText.h"
#include "main/library/PseudoCarts.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <random>

namespace searchviewstest {

namespace {

using namespace librarytest;

class SearchViewsTest : public ::testing::Test {
protected:
    // Entries straight into row 1 (no files needed), then the pseudo carts.
    void fill(const std::vector<std::array<std::string, 3>>& titleTextRuntime) {
        Directory& d = rig.dir();
        int k = 0;
        for (const auto& [title, text, runtime] : titleTextRuntime) {
            DirectoryInfo& e = d[++k];
            e.Cart = std::to_string(100 + k);
            e.Title = title;
            e.Text = text;
            e.Runtime = runtime;
            e.Type = "M";
        }
        d.DirectoryCount = k;
        ++d.DirectoryCount;
        createENDGAME(d);
        ++d.DirectoryCount;
        createBREAK(d);
    }

    // The view built the slow way: an insert of Dir# 1..count one by one into a view seeded with
    // the entry of the greatest key.
    template <class Key> std::vector<std::int32_t> insertOneByOne(const Key& key) {
        return librarytest::insertOneByOne(rig.dir().DirectoryCount, key);
    }

    std::vector<std::int32_t> view(const std::vector<std::int32_t>& v) const {
        return {v.begin() + 1, v.begin() + rig.dir().DirectoryCount + 1};
    }

    LibraryRig rig{200};
    std::vector<int>& drawn = rig.view.drawn; // Dir# per line of the last draw
    // Lines drawn before this call are forgotten.
    void watchLines() { drawn.clear(); }
};

// Short keys, and long keys that share their first eight or sixteen bytes, end inside or
// exactly at such a stretch, repeat whole, or carry an accented letter across its edge.
TEST_F(SearchViewsTest, FullBuildMatchesInsertingOneByOne) {
    const std::vector<std::vector<std::string>> keySets = {
        {"beta", "Beta", "alpha", "Alpha", "b", "BETA", "Zed", "zed", "é", "É"},
        {"Love Night Blue", "Love Night Blue Sky", "Love Night", "Love Nig", "Love Ni",
         "Love Night Blues", "love night blue", "Love Night Blue Sky Train Road",
         "Love Night Blue Sky Train Roa", "Love Night Blue Sky", "Love Nigé", "Love Niéé",
         "Love Night Blue Sky Trai", "LOVE NIGHT BLUE SKY TRAIN ROAD", ""},
    };
    for (const auto& keys : keySets) {
        SCOPED_TRACE(keys.front());
        rig.dir().clearAll();
        std::mt19937 gen(7);
        const char* runtimes[] = {"03:00.0", "00:30.0", "bad", "03:00.0", "10:00.0", ""};
        std::vector<std::array<std::string, 3>> rows;
        for (int i = 0; i < 150; ++i)
            rows.push_back(
                {keys[gen() % keys.size()], keys[gen() % keys.size()], runtimes[gen() % 6]});
        fill(rows);
        rig.views.buildAll();
        const Directory& d = rig.dir();
        auto& s = rig.state;

        EXPECT_EQ(view(s.runTimeList), insertOneByOne([&](int k) { return runtimeKey(d[k]); }));
        EXPECT_EQ(view(s.titleListLower), insertOneByOne([&](int k) { return d[k].Title.str(); }));
        EXPECT_EQ(view(s.titleListUpper),
                  insertOneByOne([&](int k) { return searchUpper(d[k].Title.str()); }));
        EXPECT_EQ(view(s.textListLower), insertOneByOne([&](int k) { return d[k].Text.str(); }));
        EXPECT_EQ(view(s.textListUpper),
                  insertOneByOne([&](int k) { return searchUpper(d[k].Text.str()); }));
        EXPECT_EQ(view(s.titleList), view(s.titleListUpper));
        EXPECT_EQ(view(s.textList), view(s.textListUpper));
        for (int k = 1; k <= d.DirectoryCount; ++k) {
            ASSERT_EQ(s.titleDirectory[static_cast<std::size_t>(k)], searchUpper(d[k].Title.str()));
            ASSERT_EQ(s.textdirectory[static_cast<std::size_t>(k)], searchUpper(d[k].Text.str()));
        }
        // Past the last entry: the entry of the greatest key, the first of equals in Dir# order.
        int seed = 1;
        for (int k = 2; k <= d.DirectoryCount; ++k)
            if (d[k].Title.str() > d[seed].Title.str())
                seed = k;
        EXPECT_EQ(s.titleListLower[static_cast<std::size_t>(d.DirectoryCount + 1)], seed);
        EXPECT_EQ(s.titleListLower.back(), seed);
    }
}

TEST_F(SearchViewsTest, OrderingRules) {
    std::vector<std::array<std::string, 3>> rows(20, {"Middle", "", "01:00.0"});
    rows[9] = {"Same", "", "02:00.0"};  // Dir# 10
    rows[19] = {"Same", "", "02:00.0"}; // Dir# 20
    rows[0] = {"apple", "", "not a time"};
    rows[1] = {"Banana", "", "00:10.0"};
    fill(rows);
    rig.views.buildAll();
    auto pos = [&](const std::vector<std::int32_t>& v, int k) {
        return std::find(v.begin() + 1, v.end(), k) - v.begin();
    };
    auto& s = rig.state;
    EXPECT_LT(pos(s.titleListUpper, 20), pos(s.titleListUpper, 10));
    EXPECT_LT(pos(s.titleListLower, 2), pos(s.titleListLower, 1)) << "capitals first";
    EXPECT_LT(pos(s.titleListUpper, 1), pos(s.titleListUpper, 2));
    EXPECT_EQ(s.runTimeList[1], 1) << "a runtime that does not convert sorts first";
}

// The runtime key reads "00:" + Runtime as a time text; the letters around the ASCII range and
// accented letters past the first eight bytes are upper-cased as the code page does it.
TEST(SearchKeys, RuntimeKeyAndSearchUpperCase) {
    for (const char* runtime :
         {"03:25.4", "00:00.0", "99:59.9", "03-25-4", "3:25.4", "0a:25.4", "", "12:34.5", "12:3"}) {
        DirectoryInfo e;
        e.Runtime = runtime;
        EXPECT_EQ(runtimeKey(e), common::RunTimeToTenths("00:" + e.Runtime.str())) << runtime;
    }
    DirectoryInfo e;
    e.Runtime = "03:25.4";
    EXPECT_EQ(runtimeKey(e), 2054);

    const std::pair<const char*, const char*> upper[] = {
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"`az{@AZ[`az{@AZ[~", "`AZ{@AZ[`AZ{@AZ[~"},
        {"the café crème brûlée", "THE CAFÉ CRÈME BRÛLÉE"},
        {"éàß÷ÿ", "ÉÀß÷ÿ"},
        {"12345678", "12345678"},
    };
    for (const auto& [text, expected] : upper)
        EXPECT_EQ(searchUpper(text), expected) << text;
}

TEST_F(SearchViewsTest, PatchingKeepsTheOrderOfAFullBuild) {
    fill({{"Kilo", "k", "01:00.0"}, {"Alpha", "a", "02:00.0"}, {"Mike", "m", "00:30.0"}});
    rig.views.buildAll();
    Directory& d = rig.dir();
    // A new cart lands after "BREAK" by the change run: Dir# 6, then the views are patched.
    DirectoryInfo& e = d[6];
    e.Cart = "NEW";
    e.Title = "Kilo";
    e.Text = "k";
    e.Runtime = "01:00.0";
    rig.state.titleDirectory[6] = "KILO";
    rig.state.textdirectory[6] = "K";
    EXPECT_TRUE(rig.views.runTimeList_Update(6));
    EXPECT_TRUE(rig.views.titleListLower_Update(6));
    EXPECT_TRUE(rig.views.titleListUpper_Update(6));
    EXPECT_TRUE(rig.views.textListLower_Update(6));
    EXPECT_TRUE(rig.views.textListUpper_Update(6));
    d.DirectoryCount = 6;
    const auto patched = view(rig.state.titleListUpper);
    const auto patchedRt = view(rig.state.runTimeList);
    rig.views.buildAll();
    EXPECT_EQ(patched, view(rig.state.titleListUpper));
    EXPECT_EQ(patchedRt, view(rig.state.runTimeList));

    rig.views.search_Delete(6);
    d.DirectoryCount = 5;
    EXPECT_EQ(view(rig.state.titleListUpper), (std::vector<std::int32_t>{4, 2, 1, 3, 5}));
}

TEST_F(SearchViewsTest, UnbuiltViewsArePatchedWithoutLeavingTheArrays) {
    // A scheduling PC never builds the views: they hold the start-up filler 6060, which lies
    // beyond the library size here.
    fill({{"One", "", "01:00.0"}});
    ASSERT_EQ(rig.state.runTimeList[1], kestrane::shell::StationState::kUnusedListEntry);
    EXPECT_TRUE(rig.views.runTimeList_Update(1));
    EXPECT_EQ(rig.state.runTimeList[1], 1);
    rig.views.search_Delete(1);
    rig.dir().DirectoryCount = rig.dir().LibrarySize();
    EXPECT_FALSE(rig.views.titleListUpper_Update(1)) << "no room for one more element";
}

TEST_F(SearchViewsTest, KeyboardSearchByTitleTextAndCart) {
    fill({{"Zulu", "Zed", "01:00.0"},
          {"Best Of", "Band", "02:00.0"},
          {"Alpha", "Abba", "03:00.0"},
          {"bee", "Beatles", "04:00.0"},
          {"Bravo", "Cher", "05:00.0"}});
    rig.views.buildAll();
    watchLines();
    auto& v = rig.views;
    // Title view: END GAME (blank title), Alpha, bee, Best Of, Bravo, BREAK, Zulu.
    v.searchMode = "Title";
    v.setKeyboardText("be");
    EXPECT_EQ(rig.dir()[rig.state.titleList[static_cast<std::size_t>(v.searchStart)]].Title, "bee");
    v.setKeyboardText("BES");
    EXPECT_EQ(rig.dir()[drawn[0]].Title, "Best Of");
    v.setKeyboardText("BEZ"); // sorts between: the first title after it
    EXPECT_EQ(rig.dir()[drawn[0]].Title, "Bravo");
    v.setKeyboardText("ZZZ"); // after every title: the last entry
    EXPECT_EQ(v.searchStart, rig.dir().DirectoryCount);
    EXPECT_EQ(drawn[1], 0) << "lines beyond the directory are blanked";
    v.setKeyboardText("");
    EXPECT_EQ(v.searchStart, 1);

    v.searchMode = "Text";
    v.setKeyboardText("bea");
    EXPECT_EQ(rig.dir()[drawn[0]].Text, "Beatles");

    v.searchMode = "Cart";
    v.setKeyboardText("103");
    EXPECT_EQ(v.searchStart, 3);
    EXPECT_EQ(drawn[0], 3);

    v.searchMode = "Time";
    v.setKeyboardText("1");
    EXPECT_EQ(v.searchStart, 1)
        << "the keyboard does not search runtimes: the sort shows from its start";
    EXPECT_EQ(drawn[0], rig.state.runTimeList[1]);
    EXPECT_EQ(v.runTimeSearchPosition(2 * 600 + 300), 5) << "the first runtime of at least 2:30";
}

TEST_F(SearchViewsTest, LowerCaseTypingFindsTheSameCartsWithUppercaseSearchOff) {
    fill({{"alpha", "", "01:00.0"},
          {"Beta", "", "01:00.0"},
          {"beTA two", "", "01:00.0"},
          {"Gamma", "", "01:00.0"}});
    rig.views.buildAll();
    auto& v = rig.views;
    v.searchMode = "Title";
    rig.upperCase = false;
    v.search_Load();
    v.setKeyboardText("beta");
    EXPECT_EQ(v.keyboardText(), "beta") << "the box keeps the case typed";
    const int lower = v.searchStart;
    v.setKeyboardText("BETA");
    EXPECT_EQ(v.searchStart, lower);
    EXPECT_EQ(rig.dir()[rig.state.titleList[static_cast<std::size_t>(lower)]].Title, "Beta");

    rig.upperCase = true;
    v.search_Load();
    v.setKeyboardText("gam");
    EXPECT_EQ(v.keyboardText(), "GAM");
}

TEST_F(SearchViewsTest, StandsStillWhileCartsPlayAndResetsPastTheEnd) {
    fill({{"A", "", "01:00.0"}, {"B", "", "01:00.0"}});
    rig.views.buildAll();
    watchLines();
    int& playing = rig.view.linesPlaying;
    playing = 1;
    rig.views.searchMode = "Cart";
    rig.views.setKeyboardText("102");
    EXPECT_EQ(rig.views.searchStart, 1);
    EXPECT_TRUE(drawn.empty());
    playing = 0;

    const std::vector<std::string>& keys = rig.view.keys;
    rig.views.runTimeFigures = {"1", "2", "3", "4"};
    rig.views.searchStart = 9; // beyond DirectoryCount after deletions
    rig.views.search_Update();
    EXPECT_EQ(rig.views.runTimeFigures, (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(rig.views.mskTime, "00:00");
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(rig.views.keyboardText(), "");
    EXPECT_EQ(rig.views.searchStart, 1);
    EXPECT_EQ(drawn[0], 1);
}

} // namespace

} // namespace searchviewstest
