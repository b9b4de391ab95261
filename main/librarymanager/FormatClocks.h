#pragma once

#include "common/VelmoraAudioRecord.h"

#include <array>
#include <cstdint>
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

// The songs of each numbered category (the song-data panel's "# of Songs   Avg Length" list and
// the songs of a selected category), made from the songs' daypart strings.
struct NumberedCategorySong {
    std::string cart;
    std::string title;
    std::int32_t tenths = 0; // its run time
};
struct NumberedCategoryMembers {
    std::array<std::vector<NumberedCategorySong>, kNumberedCategories> songs{};

    // A song in every category its daypart names, once each.
    void add(const NumberedCategorySong& song, std::string_view daypart);
    // One line a category, 01 to 20: the number of songs right-aligned under "# of Songs" and,
    // for a category with songs, their mean run time (mm:ss.t, to the tenth) under "Avg Length".
    std::vector<std::string> countLines() const;
    // The songs of category `number` (1..20): cart and title, in library order.
    std::vector<std::string> songLines(int number) const;
};

// Field 23 of a cart holds both the song card and the daypart string (see the record).
using common::daypartOfField;
using common::fieldWithDaypart;
using common::songCardOfField;

} // namespace kestrane::librarymanager
