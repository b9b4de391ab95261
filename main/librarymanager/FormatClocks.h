#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Format clocks: one hour of music each (a name, six rules and the categories the hour plays),
// twenty of them, A to T, each in a text file "Clock<letter>" of the setup folder; and the
// twenty numbered categories the clocks and the songs' daypart strings refer to.
namespace kestrane::librarymanager {

inline constexpr int kClockCount = 20;         // A .. T
inline constexpr int kClockCategorySlots = 20; // category lines a clock record keeps
inline constexpr int kNumberedCategories = 20; // "01" .. "20"

// `clockrecord`: the whole name line, the first character of each rule line and the first two
// characters of each of the first twenty category lines.
struct ClockRecord {
    std::string name;
    std::string opener, artistSeparation, songSeparation, mood, type, texture;
    std::array<std::string, kClockCategorySlots> categories{};

    friend bool operator==(const ClockRecord&, const ClockRecord&) = default;
};

// The clock editor's boxes: name, opener, artist separation, song separation, mood, type and
// texture, then the hour's category lines (all of them, however many).
struct ClockBoxes {
    std::array<std::string, 7> rules{};
    std::vector<std::string> categories;
    int selectedLine = -1;

    friend bool operator==(const ClockBoxes&, const ClockBoxes&) = default;
};

// The clock file of a letter "A".."T"; nullopt for any other letter.
std::optional<std::filesystem::path> clockFile(const std::filesystem::path& dataRoot, char letter);

// "Category nn" for a category without a name.
std::string defaultCategoryName(int number);
// The picker's line of a category: the number in two figures, ") " and the name.
std::string combinedCategoryLine(int number, const std::string& name);

// What the clock panel shows. Does nothing until the window attaches.
class FormatClocksView {
public:
    virtual ~FormatClocksView() = default;
    virtual void showClockBoxes(const ClockBoxes& /*boxes*/) {}
    // The "Music Clocks" and "Assign to Music Categories" buttons and the edit panel's
    // song-data button shown or hidden with the music-scheduling switch.
    virtual void showMusicSchedulingControls(bool /*shown*/) {}
};

struct FormatClocksSettings {
    // Music scheduling by clocks: no option turns it on, so the editors stay hidden; clocks
    // and category names are read all the same.
    bool musicScheduling = false;
};

// The clock reader and editor. The station owns the twenty clocks in memory (`clockArray`).
class FormatClocks {
public:
    explicit FormatClocks(std::filesystem::path dataRoot);

    void attachView(FormatClocksView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    FormatClocksSettings settings;
    // The window's timer tick: the editors' controls follow the switch when it changed (the
    // first tick always finds a change).
    void tick();

    // `ViewClock`: the clock file of `letter` into the editor boxes, and as a record. A missing
    // file or one of fewer than seven lines reads as an empty clock.
    ClockRecord ViewClock(char letter);
    // `SaveClock`: the boxes and every category line written to the letter's clock file.
    bool SaveClock(char letter, std::string* error = nullptr);
    // `LoadClockArray`: the twenty clocks read, A to T; clock A is left in the boxes.
    void LoadClockArray();
    const std::array<ClockRecord, kClockCount>& clockArray() const { return clockArray_; }

    // The editor's operations on its category list; `line` is a category picker's line.
    ClockBoxes boxes;
    void selectLine(int line);
    void addLine(const std::string& line);    // "Add"
    void insertLine(const std::string& line); // "Insert": before the selected line
    void clearLine();                         // "Clear line"
    void clearAll();                          // "Clear all"
    // "Default": "Clock <letter>", "Y", "5" five times, the lines of categories 01 to 03.
    void setDefault(char letter, const std::array<std::string, kNumberedCategories>& names);

private:
    void show() { view_->showClockBoxes(boxes); }

    std::filesystem::path dataRoot_;
    FormatClocksView noView_;
    FormatClocksView* view_ = &noView_;
    bool shownSwitch_ = true;
    std::array<ClockRecord, kClockCount> clockArray_{};
};

// The numbered categories of one song (the song-data panel): the assigned picker lines kept
// sorted, and the daypart string that stores them, one character per category whose code is the
// category number.
struct SongCategories {
    std::vector<std::string> assigned;

    void add(const std::string& line); // "<< Add": appended, then sorted
    void deleteLine(int line);         // "Delete Category"
    void clear();                      // "Clear All"
};

// `CreateDaypart`: for each line the number in its first two characters as a character.
std::string CreateDaypart(const std::vector<std::string>& assigned);

// `DisplayDaypart`: blanks dropped, then each character (at most twenty) as the picker line of
// the category its code numbers. A code outside 1..20 ends the decoding; `complete` says so.
struct DecodedDaypart {
    std::vector<std::string> lines;
    bool complete = true;
};
DecodedDaypart DisplayDaypart(std::string_view daypart,
                              const std::array<std::string, kNumberedCategories>& names);

// "Data:": the daypart's character codes as numbers joined by "-" ("1-3-12").
std::string daypartData(std::string_view daypart);

// Field 23 of a cart holds both the song card and the daypart string: the song card is its
// printable text (the category codes and attributes that the file name carries in brackets), the
// daypart its characters of code 1 to 20, which no song card holds. A stored field with only a
// song card reads as before, with an empty daypart.
std::string songCardOfField(std::string_view field);
std::string daypartOfField(std::string_view field);
// The field with its daypart characters replaced by `daypart`, its song card kept.
std::string fieldWithDaypart(std::string_view field, std::string_view daypart);

} // namespace kestrane::librarymanager
