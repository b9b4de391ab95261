#include "main/librarymanager/LibraryPicker.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

// The picker as its users see it: a click fills the boxes of whichever user is open, a
// double-click puts the event manager's event into the play list or hides the picker.
namespace {

using namespace kestrane::librarymanager;
using kestrane::library::Directory;
using kestrane::playback::EventTexts;
using kestrane::schedules::EventFields;

struct RecordingTargets final : PickerTargets {
    void fillEventManager(const EventFields& f) override { eventManager.push_back(f); }
    void fillLogDisplay(const EventFields& f) override { logDisplay.push_back(f); }
    EventTexts eventManagerEvent() const override { return boxes; }
    bool loadEventAtSelectedLine(const EventTexts& e) override {
        loaded.push_back(e.cart);
        return true;
    }
    std::vector<EventFields> eventManager;
    std::vector<EventFields> logDisplay;
    EventTexts boxes;
    std::vector<std::string> loaded;
};

struct HiddenView final : LibraryPickerView {
    void showSizeLabel(const std::string& text) override { size = text; }
    void showPicker() override { ++shown; }
    void hidePicker() override { ++hidden; }
    std::string size;
    int shown = 0;
    int hidden = 0;
};

struct PickerRig {
    PickerRig() {
        put(1, "1200", "Night Drive", "The Long Road Band and Friends", "M", "03:41.2", "12.5",
            "04.0");
        put(2, "300", "Station Sweeper", "Jingles", "J", "00:08.0", "00.0", "00.0");
        picker.attachView(view);
        picker.sortBy(PickerSort::Cartno);
    }
    void put(int i, const char* cart, const char* title, const char* text, const char* type,
             const char* runtime, const char* intro, const char* extro) {
        d[i].Cart = cart;
        d[i].Title = title;
        d[i].Text = text;
        d[i].Type = type;
        d[i].Runtime = runtime;
        d[i].Intro = intro;
        d[i].Extro = extro;
    }
    std::size_t rowOf(const std::string& cart) const {
        for (std::size_t r = 0; r < picker.lines().size(); ++r)
            if (picker.lines()[r].find(cart) != std::string::npos)
                return r;
        return picker.lines().size();
    }
    Directory d{10};
    RecordingTargets targets;
    HiddenView view;
    platform::ScriptedDialogs dialogs;
    LibraryPicker picker{d, targets, dialogs};
};

TEST(LibraryPickerUse, AClickFillsTheBoxesOfEachOpenUser) {
    struct Case {
        bool eventManager, logDisplay;
        std::size_t eventManagerFills, logDisplayFills;
    };
    for (const Case c : {Case{false, false, 0, 0}, Case{true, false, 1, 0}, Case{false, true, 0, 1},
                         Case{true, true, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.eventManager) + std::to_string(c.logDisplay));
        PickerRig r;
        r.picker.setEventManagerOpen(c.eventManager);
        r.picker.setLogDisplayOpen(c.logDisplay);
        r.picker.lineClicked(r.rowOf("1200"));
        EXPECT_EQ(r.picker.pickedEntry(), 1);
        EXPECT_EQ(r.targets.eventManager.size(), c.eventManagerFills);
        EXPECT_EQ(r.targets.logDisplay.size(), c.logDisplayFills);
    }
}

TEST(LibraryPickerUse, PickedFieldsArePaddedAsTheBoxesShowThem) {
    PickerRig r;
    const EventFields f = LibraryPicker::pickedFields(r.d[1]);
    EXPECT_EQ(f.cart, "1200    ");
    EXPECT_EQ(f.title, "Night Drive               ");
    EXPECT_EQ(f.text, "The Long Road Band a...");
    EXPECT_EQ(f.length, "03:41.2");
    EXPECT_EQ(f.type, "M      ");
    EXPECT_EQ(f.in, "12.5   ");
    EXPECT_EQ(f.out, "04.0   ");
}

TEST(LibraryPickerUse, ALineNamingNoEntryCopiesThePreviousPickAgain) {
    PickerRig r;
    r.picker.setEventManagerOpen(true);
    r.picker.lineClicked(r.rowOf("300"));
    ASSERT_EQ(r.picker.pickedEntry(), 2);
    // The cart's title changed since the lines were made: its line names no entry now.
    r.d[1].Title = "Retitled";
    r.picker.lineClicked(r.rowOf("1200"));
    EXPECT_EQ(r.picker.pickedEntry(), 2);
    ASSERT_EQ(r.targets.eventManager.size(), 2u);
    EXPECT_EQ(r.targets.eventManager[1].cart, "300     ");

    // Before any pick a line naming no entry fills nothing.
    PickerRig fresh;
    fresh.picker.setEventManagerOpen(true);
    fresh.d[1].Title = "Retitled";
    fresh.picker.lineClicked(fresh.rowOf("1200"));
    EXPECT_EQ(fresh.picker.pickedEntry(), 0);
    EXPECT_TRUE(fresh.targets.eventManager.empty());
}

TEST(LibraryPickerUse, DoubleClickLoadsTheEventUnlessTheLogDisplayIsOpen) {
    PickerRig r;
    r.targets.boxes.cart = "1200";
    EXPECT_TRUE(r.picker.lineDoubleClicked());
    EXPECT_EQ(r.targets.loaded, std::vector<std::string>{"1200"});
    EXPECT_EQ(r.view.hidden, 0);

    r.picker.setLogDisplayOpen(true);
    EXPECT_FALSE(r.picker.lineDoubleClicked());
    EXPECT_EQ(r.targets.loaded.size(), 1u) << "nothing more goes into the play list";
    EXPECT_EQ(r.view.hidden, 1);
}

TEST(LibraryPickerUse, SortAndSearchFollowTheLibrary) {
    PickerRig r;
    EXPECT_EQ(r.picker.sizeLabel(), "Library size:  10");
    r.picker.sortBy(PickerSort::Title);
    ASSERT_EQ(r.picker.lines().size(), 2u);
    EXPECT_EQ(r.picker.search("ni"), std::optional<std::size_t>(0));
    EXPECT_EQ(r.picker.search("st"), std::optional<std::size_t>(1));
    EXPECT_EQ(r.picker.search("zz"), std::nullopt);
    r.put(3, "77", "Another", "Somebody", "M", "02:00.0", "00.0", "00.0");
    r.picker.refresh();
    EXPECT_EQ(r.picker.lines().size(), 3u);
    EXPECT_EQ(r.picker.sort(), PickerSort::Title);
}

// After a scan the lines are made again at once while a list of them is on screen, and only
// when one next shows while none is: a hidden picker costs a scan nothing.
TEST(LibraryPickerUse, AScanRemakesTheLinesWhenAListOfThemShows) {
    struct ShownView final : LibraryPickerView {
        bool shown() const override { return onScreen; }
        void showLines(const std::vector<std::string>& lines) override {
            ++made;
            count = lines.size();
        }
        bool onScreen = false;
        int made = 0;
        std::size_t count = 0;
    } view;
    PickerRig r;
    r.picker.attachView(view);
    r.put(3, "77", "Another", "Somebody", "M", "02:00.0", "00.0", "00.0");
    r.picker.refresh();
    EXPECT_EQ(view.made, 0) << "hidden: nothing made";
    r.picker.viewShown();
    EXPECT_EQ(view.made, 0) << "still hidden";
    view.onScreen = true;
    r.picker.viewShown();
    EXPECT_EQ(view.made, 1);
    EXPECT_EQ(view.count, 3u);
    EXPECT_EQ(r.picker.lines().size(), 3u);
    r.picker.viewShown();
    EXPECT_EQ(view.made, 1) << "up to date: a second showing makes nothing";
    r.put(4, "78", "More", "Somebody", "M", "02:00.0", "00.0", "00.0");
    r.picker.refresh();
    EXPECT_EQ(view.made, 2) << "shown: made at once";
    EXPECT_EQ(view.count, 4u);
    r.picker.detachView();
}

// The event manager's search box: by title, the beginning of a title takes the first line
// whose title starts with it into the event manager; a text no line begins with takes nothing.
TEST(LibraryPickerUse, TheEventManagersSearchTakesTheFoundCart) {
    PickerRig r;
    r.put(3, "77", "Night Bus", "Somebody", "M", "02:00.0", "00.0", "00.0");
    r.picker.setEventManagerOpen(true);
    r.picker.sortBy(PickerSort::Title);
    EXPECT_EQ(r.picker.searchAndTake("NIGHT B"), std::optional<std::size_t>(0));
    EXPECT_EQ(r.picker.searchAndTake("NIGHT D"), std::optional<std::size_t>(1));
    EXPECT_EQ(r.picker.searchAndTake("QQ"), std::nullopt);
    ASSERT_EQ(r.targets.eventManager.size(), 2u);
    EXPECT_EQ(r.targets.eventManager[0].cart, "77      ");
    EXPECT_EQ(r.targets.eventManager[1].cart, "1200    ");
    EXPECT_EQ(r.picker.pickedEntry(), 1);
}

// The event manager opens the picker on the play-log display: listed by cart number again,
// whatever sort the operator left, with the size shown; its clicks then fill the display's boxes
// and its double-click closes it.
TEST(LibraryPickerUse, OpenedBesideTheEventManagerItListsByCartNumberForTheLogDisplay) {
    PickerRig r;
    r.picker.sortBy(PickerSort::Title);
    ASSERT_EQ(r.picker.lines().front().substr(0, 7), "  Night");
    r.picker.openBesideEventManager();
    EXPECT_EQ(r.view.shown, 1);
    EXPECT_EQ(r.view.size, "Library size:  10");
    EXPECT_EQ(r.picker.sort(), PickerSort::Cartno);
    EXPECT_EQ(r.picker.lines().front().substr(0, 6), "  1200");
    EXPECT_TRUE(r.picker.logDisplayOpen());
    r.picker.lineClicked(r.rowOf("300"));
    ASSERT_EQ(r.targets.logDisplay.size(), 1u);
    EXPECT_EQ(r.targets.logDisplay[0].cart, "300     ");
    EXPECT_FALSE(r.picker.lineDoubleClicked());
    EXPECT_EQ(r.view.hidden, 1);
    EXPECT_TRUE(r.targets.loaded.empty());
}

} // namespace
