#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::library {

// The attribute groups of a song card, in the order of their slots.
enum class SongCardGroup { Gender, Tempo, Fade, Texture, Mood, Sound, Seventh };
inline constexpr int kSongCardGroups = 7;

// The group a code character belongs to: gender M F D I, tempo A B C, fade V W, texture 0..4,
// mood 5..9, sound N..R, the seventh group X Y Z. Any other character is no code.
std::optional<SongCardGroup> songCardGroupOf(char code);

// `songcardcodes`: one code per group, "" where the card has none. (Not named "slots": Qt
// takes that word for a keyword.)
struct SongCardCodes {
    std::array<std::string, kSongCardGroups> groups;

    const std::string& operator[](SongCardGroup g) const {
        return groups[static_cast<std::size_t>(g)];
    }
    std::string& operator[](SongCardGroup g) { return groups[static_cast<std::size_t>(g)]; }
    const std::string& gender() const { return (*this)[SongCardGroup::Gender]; }
    const std::string& tempo() const { return (*this)[SongCardGroup::Tempo]; }
    const std::string& fade() const { return (*this)[SongCardGroup::Fade]; }
    const std::string& texture() const { return (*this)[SongCardGroup::Texture]; }
    const std::string& mood() const { return (*this)[SongCardGroup::Mood]; }
    const std::string& sound() const { return (*this)[SongCardGroup::Sound]; }
    const std::string& seventh() const { return (*this)[SongCardGroup::Seventh]; }

    friend bool operator==(const SongCardCodes&, const SongCardCodes&) = default;
};

// The song card of a coded file name (or of a cart's text field): inside the first bracket,
// after its "-", every code character goes to its group, a later code of a group replacing an
// earlier one. Reading stops at "]"; it also stops at the "+" that ends the text field of a
// coded file name, so a card cut short by the field's width never takes the type letter or
// the date figures of the rest of the name as codes.
SongCardCodes GetSoundCardDataFromText(std::string_view text);

// The Library Manager's six attribute lists (gender, tempo, fade, texture, mood, sound); each
// ends with "None".
enum class SongCardList { Gender, Tempo, Fade, Texture, Mood, Sound };
inline constexpr int kSongCardLists = 6;

// The items of one list, "None" last.
const std::vector<std::string>& songCardListItems(SongCardList list);
// The position of "None" in a list.
int songCardNoneItem(SongCardList list);

// The item selected in each of the six lists.
struct SongCardSelection {
    std::array<int, kSongCardLists> items{};

    int operator[](SongCardList l) const { return items[static_cast<std::size_t>(l)]; }
    int& operator[](SongCardList l) { return items[static_cast<std::size_t>(l)]; }
    // The text of the selected item of a list.
    const std::string& itemText(SongCardList l) const;

    friend bool operator==(const SongCardSelection&, const SongCardSelection&) = default;
};

// The lists' selection for a song-card text ("12-MB3"): "None" everywhere, then each code
// after the first "-" selects its item. Other characters ("X", "Y", "Z", "]") change nothing.
SongCardSelection DecodeCatStringIntoSoundcard(std::string_view songCard);

} // namespace kestrane::library
