/*
 * Sorts the one-character codes of a song card into attribute groups and turns them into rows of
 * the selection lists. songCardGroupOf is the one place that decides which group a character
 * belongs to, and both parsers ask it. GetSoundCardDataFromText keeps the characters themselves,
 * while DecodeCatStringIntoSoundcard converts them to row numbers that itemText later turns back
 * into words. Those rows are computed from the character, so the item tables have to stay in code
 * order with "None" last.
 */
#include "main/library/SongCard.h"

namespace kestrane::library {

// Letter case counts: 'm' is no code. No character fits two groups, so the order of the tests does
// not matter.
std::optional<SongCardGroup> songCardGroupOf(char code) {
    switch (code) {
    case 'M':
    case 'F':
    case 'D':
    case 'I':
        return SongCardGroup::Gender;
    case 'A':
    case 'B':
    case 'C':
        return SongCardGroup::Tempo;
    case 'V':
    case 'W':
        return SongCardGroup::Fade;
    case 'X':
    case 'Y':
    case 'Z':
        return SongCardGroup::Seventh;
    default:
        break;
    }
    if (code >= '0' && code <= '4')
        return SongCardGroup::Texture;
    if (code >= '5' && code <= '9')
        return SongCardGroup::Mood;
    if (code >= 'N' && code <= 'R')
        return SongCardGroup::Sound;
    return std::nullopt;
}

// From "[12-MB3]" the "12" is skipped, then M goes to Gender, B to Tempo and 3 to Texture; the
// other groups stay empty.
SongCardCodes GetSoundCardDataFromText(std::string_view text) {
    SongCardCodes codes;
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos)
        return codes;
    bool inCodes = false;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the "-", so "[12]-M" ends at the bracket and gives no codes at all.
        if (c == ']' || c == '+')
            break;
        if (c == '-') {
            inCodes = true;
            continue;
        }
        if (!inCodes)
            continue; // category codes before the "-"
        if (const auto group = songCardGroupOf(c))
            codes[*group] = std::string(1, c);
    }
    return codes;
}

namespace {

// The row of an item is the number its code decodes to: inserting or reordering items here shifts
// what DecodeCatStringIntoSoundcard selects.
const std::vector<std::string> kGenderItems = {"Male (M)", "Female (F)", "Duet (D)",
                                               "Instrumental (I)", "None"};
const std::vector<std::string> kTempoItems = {"Slow (A)", "Medium (B)", "Fast (C)", "None"};
const std::vector<std::string> kFadeItems = {"Cold (V)", "Fade (W)", "None"};
const std::vector<std::string> kTextureItems = {"Texture 1 (0)", "Texture 2 (1)", "Texture 3 (2)",
                                                "Texture 4 (3)", "Texture 5 (4)", "None"};
const std::vector<std::string> kMoodItems = {"Mood 1 (5)", "Mood 2 (6)", "Mood 3 (7)",
                                             "Mood 4 (8)", "Mood 5 (9)", "None"};
const std::vector<std::string> kSoundItems = {"Sound 1 (N)", "Sound 2 (O)", "Sound 3 (P)",
                                              "Sound 4 (Q)", "Sound 5 (R)", "None"};

} // namespace

const std::vector<std::string>& songCardListItems(SongCardList list) {
    switch (list) {
    case SongCardList::Gender:
        return kGenderItems;
    case SongCardList::Tempo:
        return kTempoItems;
    case SongCardList::Fade:
        return kFadeItems;
    case SongCardList::Texture:
        return kTextureItems;
    case SongCardList::Mood:
        return kMoodItems;
    case SongCardList::Sound:
        // Sound leaves the switch for the return below, so a value outside the enum also gets a
        // valid list.
        break;
    }
    return kSoundItems;
}

int songCardNoneItem(SongCardList list) {
    return static_cast<int>(songCardListItems(list).size()) - 1;
}

const std::string& SongCardSelection::itemText(SongCardList l) const {
    const auto& items = songCardListItems(l);
    const int i = (*this)[l];
    // An index outside the list reads as "None" instead of reaching past the vector.
    if (i < 0 || i >= static_cast<int>(items.size()))
        return items.back();
    return items[static_cast<std::size_t>(i)];
}

// "12-MB3" gives Gender 0, Tempo 1 and Texture 3, while Fade stays at 2 and Mood and Sound at 5,
// their "None" rows. A later code of the same list replaces an earlier one. Reading runs to the
// end of the text and does not stop at "]" or "+".
SongCardSelection DecodeCatStringIntoSoundcard(std::string_view songCard) {
    SongCardSelection sel;
    // Row 0 is a real item ("Male (M)", "Slow (A)"), so the zeros of a fresh selection would not
    // mean "None".
    for (int l = 0; l < kSongCardLists; ++l)
        sel.items[static_cast<std::size_t>(l)] = songCardNoneItem(static_cast<SongCardList>(l));
    const std::size_t dash = songCard.find('-');
    if (dash == std::string_view::npos)
        return sel;
    for (std::size_t i = dash + 1; i < songCard.size(); ++i) {
        const char c = songCard[i];
        const auto group = songCardGroupOf(c);
        if (!group)
            continue;
        switch (*group) {
        case SongCardGroup::Gender:
            sel[SongCardList::Gender] = c == 'M' ? 0 : c == 'F' ? 1 : c == 'D' ? 2 : 3;
            break;
        case SongCardGroup::Tempo:
            sel[SongCardList::Tempo] = c - 'A';
            break;
        case SongCardGroup::Fade:
            sel[SongCardList::Fade] = c - 'V';
            break;
        case SongCardGroup::Texture:
            sel[SongCardList::Texture] = c - '0';
            break;
        case SongCardGroup::Mood:
            sel[SongCardList::Mood] = c - '5';
            break;
        case SongCardGroup::Sound:
            sel[SongCardList::Sound] = c - 'N';
            break;
        case SongCardGroup::Seventh:
            break; // no list shows the seventh group
        }
    }
    return sel;
}

} // namespace kestrane::library
