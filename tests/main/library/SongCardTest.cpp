/*
 * Checks how a song card, the code in square brackets such as [12-MB3], is read into one code per
 * group and into the chosen items of the card's lists. The first test hands whole names to
 * GetSoundCardDataFromText, which has to find the card itself; the other two give
 * DecodeCatStringIntoSoundcard a card without its opening bracket. On both paths only what follows
 * the dash counts as codes.
 */
#include "main/library/SongCard.h"

#include <gtest/gtest.h>

using namespace kestrane::library;

namespace {

// One row of the table: the text, then the code expected for each group, where "" means the group
// got none. Rows are filled by position, so the order of the fields must match them.
struct CardCase {
    const char* name;
    const char* gender;
    const char* tempo;
    const char* fade;
    const char* texture;
    const char* mood;
    const char* sound;
    const char* seventh;
};

} // namespace

TEST(SongCardTest, FileNameDecodesToGroupCodes) {
    const CardCase cases[] = {
        // The text field ELVIS [12-MB3] inside a coded file name.
        {"1001+Love Me Tender+ELVIS [12-MB3]+02.0+03.0+M+01_01_2024+12_31_2030+0+03_10_0+.wav", "M",
         "B", "", "3", "", "", ""},
        {"ARTIST [1-FW]", "F", "", "W", "", "", "", ""},
        {"ARTIST [1-I]", "I", "", "", "", "", "", ""},
        {"ARTIST [12]", "", "", "", "", "", "", ""},
        {"ARTIST WITHOUT CARD", "", "", "", "", "", "", ""},
        {"ARTIST [", "", "", "", "", "", "", ""},
        {"ARTIST [1-AC]", "", "C", "", "", "", "", ""},          // the later tempo wins
        {"ARTIST [1-D0N7VX]", "D", "", "V", "0", "7", "N", "X"}, // every group once
        {"ARTIST [1-M]-F [2-C]", "M", "", "", "", "", "", ""},   // only the first bracket
        {"ARTIST [1-M-B]", "M", "B", "", "", "", "", ""},        // a further "-" keeps reading
        {"ARTIST [12-M?b3]", "M", "", "", "3", "", "", ""},      // no code: ignored
        // A card cut short by the field width: the rest of the name is no card.
        {"1001+Title+ARTIST [12-MB+02.0+03.0+M+01_05_2024+12_31_2030+0+03_10_0+.wav", "M", "B", "",
         "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SongCardCodes codes = GetSoundCardDataFromText(c.name);
        EXPECT_EQ(codes.gender(), c.gender);
        EXPECT_EQ(codes.tempo(), c.tempo);
        EXPECT_EQ(codes.fade(), c.fade);
        EXPECT_EQ(codes.texture(), c.texture);
        EXPECT_EQ(codes.mood(), c.mood);
        EXPECT_EQ(codes.sound(), c.sound);
        EXPECT_EQ(codes.seventh(), c.seventh);
    }
}

TEST(SongCardTest, SongCardTextSelectsListItems) {
    // The 3 selects "Texture 4 (3)": the captions count from one, the codes from zero.
    const SongCardSelection sel = DecodeCatStringIntoSoundcard("12-MB3");
    EXPECT_EQ(sel.itemText(SongCardList::Gender), "Male (M)");
    EXPECT_EQ(sel.itemText(SongCardList::Tempo), "Medium (B)");
    EXPECT_EQ(sel.itemText(SongCardList::Texture), "Texture 4 (3)");
    EXPECT_EQ(sel.itemText(SongCardList::Fade), "None");
    EXPECT_EQ(sel.itemText(SongCardList::Mood), "None");
    EXPECT_EQ(sel.itemText(SongCardList::Sound), "None");

    // Digits are shared by two lists: 4 is a texture and 9 a mood. The tail "XYZ]" must leave the
    // six choices as they are.
    const SongCardSelection all = DecodeCatStringIntoSoundcard("1-IAW49RXYZ]");
    EXPECT_EQ(all.itemText(SongCardList::Gender), "Instrumental (I)");
    EXPECT_EQ(all.itemText(SongCardList::Tempo), "Slow (A)");
    EXPECT_EQ(all.itemText(SongCardList::Fade), "Fade (W)");
    EXPECT_EQ(all.itemText(SongCardList::Texture), "Texture 5 (4)");
    EXPECT_EQ(all.itemText(SongCardList::Mood), "Mood 5 (9)");
    EXPECT_EQ(all.itemText(SongCardList::Sound), "Sound 5 (R)");
}

TEST(SongCardTest, SongCardTextWithoutDashSelectsNone) {
    const SongCardSelection sel = DecodeCatStringIntoSoundcard("12MB3");
    for (int l = 0; l < kSongCardLists; ++l)
        EXPECT_EQ(sel.itemText(static_cast<SongCardList>(l)), "None");
    // The index of "None" differs from list to list, so comparing with one fixed number would
    // misread an empty choice.
    EXPECT_EQ(sel[SongCardList::Gender], 4);
    EXPECT_EQ(sel[SongCardList::Fade], 2);
}
