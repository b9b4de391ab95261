#include "main/library/SearchKeyboard.h"

#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

namespace searchkeyboardtest {

namespace {

using namespace librarytest;

struct Display final : CartDisplay {
    bool cartDisplayIdle() const override { return idle; }
    void showCartDisplayEntry(int d) override { shown.push_back(d); }
    bool idle = true;
    std::vector<int> shown;
};

class SearchKeyboardTest : public ::testing::Test {
protected:
    // Carts 100..: titles and runtimes as given, in cart order.
    void library(const std::vector<std::pair<std::string, std::string>>& titlesAndTimes) {
        std::vector<DirectoryInfo> entries;
        int cart = 100;
        for (const auto& [title, time] : titlesAndTimes)
            entries.push_back(rig.entry(std::to_string(cart++), title, "M", time, false));
        rig.setRow(entries);
        rig.views.buildAll();
        rig.view.drawn.assign(30, -1);
    }
    // The Dir# of the first line drawn.
    int top() const { return rig.view.drawn.at(0); }
    const DirectoryInfo& entryAt(int d) const { return rig.dir()[d]; }
    // The search's sort chosen as the cart wall chooses it: the search starts again and the
    // lines show the sort from its first entry.
    void chooseSort(const std::string& mode) {
        rig.views.searchMode = mode;
        keyboard.startSearchAgain();
        keyboard.MoveSearch("start");
    }

    LibraryRig rig;
    Display display;
    SearchKeyboard keyboard{rig.dir(), rig.views, rig.checker, rig.settings, display};
};

TEST_F(SearchKeyboardTest, FewerThanThirtyEntriesFillOnlyTheirLines) {
    library({{"Alpha", "03:00.0"}, {"Beta", "03:00.0"}, {"Gamma", "03:00.0"}});
    chooseSort("Cart");
    rig.view.drawn.assign(30, -1);
    ASSERT_TRUE(keyboard.pressKey("1"));
    EXPECT_EQ(rig.view.drawn[0], 1);
    EXPECT_EQ(rig.view.drawn[2], 3);
    for (int line = 4; line <= 30; ++line)
        EXPECT_EQ(rig.view.drawn[static_cast<std::size_t>(line - 1)], -1) << line;
}

TEST_F(SearchKeyboardTest, TitleKeysFindTheFirstTitleNotSmallerThanTheText) {
    library({{"Zebra", "03:00.0"},
             {"Bear", "03:00.0"},
             {"bead", "03:00.0"},
             {"Bazaar", "03:00.0"},
             {"Apple", "03:00.0"}});
    struct Case {
        bool upperCase;
        const char* expectedTitle;
    };
    // The view is sorted without regard to case (Apple, Bazaar, bead, Bear, Zebra). Upper-cased,
    // "BAZAAR" is smaller than "BEA"; compared as typed "Baz" is not ("a" sorts after "E").
    for (const Case c : {Case{true, "bead"}, Case{false, "Bazaar"}}) {
        rig.upperCase = c.upperCase;
        rig.views.search_Load();
        chooseSort("Title");
        for (const char* key : {"B", "E", "A"})
            ASSERT_TRUE(keyboard.pressKey(key));
        EXPECT_EQ(keyboard.searchText(), "BEA");
        EXPECT_EQ(entryAt(top()).Title.str(), c.expectedTitle) << c.upperCase;
    }
}

TEST_F(SearchKeyboardTest, SearchTextKeepsWithinItsFieldAndTheBackspaceRemembers) {
    library({{"Alpha", "03:00.0"}});
    chooseSort("Cart");
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(keyboard.pressKey("1"));
    EXPECT_FALSE(keyboard.pressKey("2")) << "no ninth Cart character";
    EXPECT_EQ(keyboard.searchText(), "11111111");
    keyboard.backspacePressed();
    EXPECT_EQ(keyboard.searchText(), "");
    keyboard.backspaceRepeat();
    EXPECT_EQ(keyboard.searchText(), "1111111");
    keyboard.backspaceRepeat();
    EXPECT_EQ(keyboard.searchText(), "111111");
    // Locked controls take no key.
    keyboard.mainControlsLocked = true;
    EXPECT_FALSE(keyboard.pressKey("1"));
}

TEST_F(SearchKeyboardTest, RunTimeFiguresRefuseSixToNineAtTheTensOfSeconds) {
    library({{"A", "00:30.0"}, {"B", "02:10.0"}, {"C", "02:45.0"}, {"D", "04:00.0"}});
    chooseSort("Time");
    ASSERT_TRUE(keyboard.pressKey("0"));
    ASSERT_TRUE(keyboard.pressKey("2"));
    EXPECT_FALSE(keyboard.pressKey("7"));
    ASSERT_TRUE(keyboard.pressKey("4"));
    ASSERT_TRUE(keyboard.pressKey("0"));
    EXPECT_EQ(rig.views.runTimeFigures, (std::array<std::string, 4>{"0", "2", "4", "0"}));
    EXPECT_EQ(entryAt(top()).Title.str(), "C") << "the first run time of at least 02:40";
    // The fifth key goes to the first figure again.
    EXPECT_EQ(rig.views.selectedRunTimeFigure, 1);
}

// The bottom bar's search field: in the sort "Time" the run time typed so far, a figure not
// typed yet counting as 0; in the other sorts the typed search of that sort.
TEST_F(SearchKeyboardTest, TheSearchFieldSearchesTheSortsTextOrRunTime) {
    library(
        {{"Delta", "00:30.0"}, {"Bravo", "02:10.0"}, {"Charlie", "02:45.0"}, {"Alpha", "04:00.0"}});
    struct Case {
        const char* sort;
        const char* typed;
        const char* firstTitle;
    };
    const Case cases[] = {
        {"Time", "__:__", "Delta"}, {"Time", "02:4_", "Charlie"}, {"Time", "02:1", "Bravo"},
        {"Time", "03:00", "Alpha"}, {"Time", "2_:__", "Alpha"},   {"Time", "", "Delta"},
        {"Title", "B", "Bravo"},    {"Title", "ch", "Charlie"},   {"Cart", "102", "Charlie"},
        {"Cart", "10", "Delta"},    {"Title", "Zulu", "Delta"}};
    for (const Case& c : cases) {
        chooseSort(c.sort);
        rig.view.drawn.assign(30, -1);
        keyboard.searchFieldTyped(c.typed);
        ASSERT_GT(top(), 0) << c.sort << " " << c.typed;
        EXPECT_EQ(entryAt(top()).Title.str(), c.firstTitle) << c.sort << " " << c.typed;
    }
    // Typing leaves the on-screen keyboard's own search alone.
    EXPECT_EQ(keyboard.searchText(), "");
}

TEST_F(SearchKeyboardTest, PagingTheCartDisplayWrapsAndStepsCycle) {
    library({{"A", "03:00.0"}, {"B", "03:00.0"}, {"C", "03:00.0"}, {"BREAK", "00:00.0"}});
    const int last = rig.dir().DirectoryCount;
    keyboard.pageBack(); // from entry 1
    EXPECT_EQ(keyboard.dirViewTop(), last);
    keyboard.pageForward(); // from the last
    EXPECT_EQ(keyboard.dirViewTop(), 1);
    EXPECT_EQ(display.shown, (std::vector<int>{last, 1}));
    std::vector<int> steps;
    for (int i = 0; i < 6; ++i) {
        keyboard.cycleStep();
        steps.push_back(keyboard.dirPageStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{15, 50, 150, 300, 1, 15}));
    // A playing display does not page.
    display.idle = false;
    keyboard.pageForward();
    EXPECT_EQ(keyboard.dirViewTop(), 1);
}

TEST_F(SearchKeyboardTest, KeySwitch) {
    chooseSort("Title");
    EXPECT_EQ(keyboard.keySwitch(), "A");
    keyboard.switchKeys();
    EXPECT_EQ(keyboard.keySwitch(), "a");
    keyboard.switchKeys();
    EXPECT_EQ(keyboard.keySwitch(), "N");
    rig.upperCase = true;
    keyboard.switchKeys();
    keyboard.switchKeys();
    EXPECT_EQ(keyboard.keySwitch(), "N");
}

// "Uppercase Search" clicked on while the keys show small letters: they show capitals, and in the
// sort "Title" the list is put where four presses of "0" take it and the typed search goes.
TEST_F(SearchKeyboardTest, UpperCaseOptionTurnsTheLettersAndStartsTheSearchAgain) {
    library({{"Alpha", "03:00.0"}, {"Beta", "03:00.0"}, {"Gamma", "03:00.0"}});
    rig.upperCase = false;
    chooseSort("Title");
    keyboard.switchKeys();
    ASSERT_EQ(keyboard.keySwitch(), "a");
    ASSERT_TRUE(keyboard.pressKey("G"));
    ASSERT_EQ(top(), 3);
    rig.upperCase = true;
    keyboard.upperCaseOptionClicked();
    EXPECT_EQ(keyboard.keySwitch(), "A");
    EXPECT_EQ(keyboard.searchText(), "");
    EXPECT_EQ(keyboard.keyboardText(), "");
    EXPECT_TRUE(rig.views.keyboardUpperCase());
    // With nothing typed, the four presses of "0" put the list at its first title.
    rig.view.drawn.assign(30, -1);
    keyboard.upperCaseOptionClicked();
    EXPECT_EQ(top(), 1);
    EXPECT_EQ(keyboard.searchText(), "");
}

} // namespace

} // namespace searchkeyboardtest
