/*
 * Checks that the cart boxes and the coded file name convert into each other. The boxes are joined
 * with plus signs into a name, or refused with a message when one holds a character the name
 * cannot carry; reading a name back fills the boxes, with defaults for what it lacks. One test
 * also passes the name through the main program's own parser and date check, so both sides must
 * agree on the format.
 */
#include "editor/CartNaming.h"

#include "main/library/AudioFileNaming.h"
#include "main/library/CartCheck.h"

#include <gtest/gtest.h>

namespace {

using halvex::CartBoxes;

// Every box is filled, so a test can change one of them and know that any difference in the name
// comes from it.
CartBoxes song() {
    CartBoxes b;
    b.cart = "1234";
    b.title = "Song";
    b.text = "Artist";
    b.categories = "12";
    b.type = "M";
    b.intro = "05.0";
    b.extro = "03.5";
    b.startDate = "01/01/2000";
    b.killDate = "12/31/2020";
    b.runtime = "03:25.4";
    return b;
}

TEST(CartNaming, BoxesMakeTheCodedName) {
    // Slashes in dates, and the colon and dot in the runtime, become underscores, while intro and
    // extro keep their dots.
    EXPECT_EQ(halvex::cartFileName(song(), ".mp3"),
              "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3");
    auto spot = song();
    spot.type = "S"; // categories go with music only
    EXPECT_EQ(halvex::cartFileName(spot, ".wav"),
              "1234+Song+Artist+05.0+03.5+S+01_01_2000+12_31_2020+0+03_25_4+.wav");
    auto blank = song();
    // Categories of spaces only count as none, so no empty brackets are written.
    blank.categories = "  ";
    EXPECT_EQ(halvex::cartFileName(blank, ".mp3"),
              "1234+Song+Artist+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3");
}

// A new cart with the boxes' own dates goes on the air: the main program's date check (with
// "Start and Kill dates" on) passes it today and for decades, where the old kill date
// 12/31/2020 kept it off as "After Kill Date".
TEST(CartNaming, ANewCartsDatesPassTheMainProgramsDateCheck) {
    using namespace kestrane::library;
    // Goes the whole way from boxes to name to directory entry to mark, checked as of March 14 of
    // the given year. An empty mark means the cart may play.
    const auto markOn = [](const CartBoxes& b, int year) {
        const auto name = halvex::cartFileName(b, ".wav");
        EXPECT_TRUE(name);
        DirectoryInfo entry;
        EXPECT_TRUE(entryFromCodedName("/library", name.value_or(""), entry)) << *name;
        return startKillDateMark(entry, dayNumberOf({year, 3, 14}));
    };
    CartBoxes fresh;
    fresh.cart = "1234";
    fresh.title = "Song";
    fresh.text = "Artist";
    fresh.runtime = "03:25.4";
    EXPECT_EQ(fresh.killDate, "12/31/2099");
    EXPECT_EQ(halvex::cartFileName(fresh, ".wav"),
              "1234+Song+Artist+00.0+00.0+S+01_01_2000+12_31_2099+0+03_25_4+.wav");
    // 2099 is the last year the default covers: March 14 still comes before its kill date of
    // December 31.
    for (int year : {2026, 2050, 2099})
        EXPECT_EQ(markOn(fresh, year), "") << year;
    EXPECT_EQ(halvex::cartBoxesFromName("1234+Song", "00:10.0").killDate, "12/31/2099")
        << "a name without dates takes the same default";
    CartBoxes old = fresh;
    old.killDate = "12/31/2020";
    EXPECT_EQ(markOn(old, 2026), "AFTER KILL DATE");
}

TEST(CartNaming, RefusedCharactersInAnyBox) {
    const struct {
        const char* what;
        // A pointer to member lets one table put the bad text into whichever box the case names.
        std::string CartBoxes::*box;
        const char* text;
    } cases[] = {
        {"question mark", &CartBoxes::title, "So?ng"}, {"slash", &CartBoxes::text, "AC/DC"},
        {"plus", &CartBoxes::title, "Rock+Roll"},      {"tab", &CartBoxes::cart, "12\t4"},
        {"colon", &CartBoxes::intro, "05:0"},          {"bar", &CartBoxes::categories, "1|2"},
    };
    // The boxes are fresh for each case, so just one is bad. A plus would split the title into two
    // fields; a colon is refused in the intro although the runtime box has one.
    for (const auto& c : cases) {
        auto boxes = song();
        boxes.*c.box = c.text;
        std::string message;
        EXPECT_EQ(halvex::cartFileName(boxes, ".mp3", &message), std::nullopt) << c.what;
        EXPECT_EQ(message, halvex::kIllegalNameMessage) << c.what;
    }
}

TEST(CartNaming, NamesReadBackIntoTheBoxes) {
    const auto back = halvex::cartBoxesFromName(
        "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3", "00:00.0");
    EXPECT_EQ(back.cart, "1234");
    EXPECT_EQ(back.text, "Artist");
    EXPECT_EQ(back.categories, "12");
    EXPECT_EQ(back.startDate, "01/01/2000");
    // The fallback passed in was 00:00.0, so this value must have come from the name itself.
    EXPECT_EQ(back.runtime, "03:25.4");
    // Writing the boxes again must give the same name, or loading and saving a cart would rename
    // it.
    EXPECT_EQ(halvex::cartFileName(back, ".mp3"),
              "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3");

    const struct {
        const char* name;
        const char* cart;
        const char* text;
        const char* categories;
        const char* startDate;
    } cases[] = {
        {"1+T+Artist[12]-AB+00.0+00.0+M+++0+00_30_0+.wav", "1", "Artist", "12", "01/01/2000"},
        {"1+T+Artist[12+00.0+00.0+M+02_02_2002+", "1", "12", "12", "02/02/2002"},
        {"no plus at all.wav", "no plus at all.wav", "", "", "01/01/2000"},
    };
    // Text after the closing bracket is dropped, empty date fields take the default, and a name
    // without a plus goes whole into the cart box, extension included.
    for (const auto& c : cases) {
        const auto b = halvex::cartBoxesFromName(c.name, "00:10.0");
        EXPECT_EQ(b.cart, c.cart) << c.name;
        EXPECT_EQ(b.text, c.text) << c.name;
        EXPECT_EQ(b.categories, c.categories) << c.name;
        EXPECT_EQ(b.startDate, c.startDate) << c.name;
    }
    EXPECT_EQ(halvex::cartBoxesFromName("no plus", "00:10.0").runtime, "00:10.0");
}

} // namespace
