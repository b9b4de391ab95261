/*
 * Keeps the format clocks as lines of text and turns category numbers into picker lines, daypart
 * strings and song counts. ViewClock fills the editor's boxes from a clock's file, the editing
 * methods change those boxes and redraw them through the attached view, and SaveClock writes them
 * back, so edits stay in memory until it is called. The array of clock records is filled by
 * LoadClockArray, which works through the same boxes. A daypart string links the songs to the
 * categories: each character's code is a category number.
 */
#include "main/librarymanager/FormatClocks.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include "common/TimeText.h"

#include <algorithm>
#include <cmath>

namespace kestrane::librarymanager {

namespace fs = std::filesystem;

std::optional<fs::path> clockFile(const fs::path& dataRoot, char letter) {
    // The upper bound is exclusive: 'A' + 20 is 'U', so 'T' is the last letter taken, and a
    // lower-case letter is refused.
    if (letter < 'A' || letter >= 'A' + kClockCount)
        return std::nullopt;
    return dataRoot / "KestraneSetup" / (std::string("Clock") + letter);
}

std::string defaultCategoryName(int number) {
    return std::string("Category ") + (number < 10 ? "0" : "") + std::to_string(number);
}

std::string combinedCategoryLine(int number, const std::string& name) {
    return std::string(number < 10 ? "0" : "") + std::to_string(number) + ") " + name;
}

FormatClocks::FormatClocks(fs::path dataRoot) : dataRoot_(std::move(dataRoot)) {}

// shownSwitch_ holds the state last passed to a view. A view attached later is not told that state
// until the switch changes again.
void FormatClocks::tick() {
    if (settings.musicScheduling == shownSwitch_)
        return;
    shownSwitch_ = settings.musicScheduling;
    view_->showMusicSchedulingControls(shownSwitch_);
}

ClockRecord FormatClocks::ViewClock(char letter) {
    std::vector<std::string> lines;
    if (const auto file = clockFile(dataRoot_, letter))
        if (auto read = platform::readTextLines(*file))
            lines = std::move(*read);

    // The boxes are reset before the length test, so a missing or short file leaves them empty
    // with nothing selected, and unsaved edits are gone in either case.
    boxes = ClockBoxes{};
    ClockRecord record;
    // A clock without all seven heading lines is no clock at all, not half of one.
    if (lines.size() >= 7) {
        for (std::size_t i = 0; i < 7; ++i)
            boxes.rules[i] = lines[i];
        boxes.categories.assign(lines.begin() + 7, lines.end());
        const auto first = [](const std::string& s) { return platform::cutChars(s, 1); };
        record.name = boxes.rules[0];
        record.opener = first(boxes.rules[1]);
        record.artistSeparation = first(boxes.rules[2]);
        record.songSeparation = first(boxes.rules[3]);
        record.mood = first(boxes.rules[4]);
        record.type = first(boxes.rules[5]);
        record.texture = first(boxes.rules[6]);
        // The boxes keep every category line, but the record has room for twenty; with fewer lines
        // its remaining slots stay empty strings.
        const std::size_t slots =
            std::min<std::size_t>(boxes.categories.size(), kClockCategorySlots);
        for (std::size_t k = 0; k < slots; ++k)
            record.categories[k] = platform::cutChars(boxes.categories[k], 2);
    }
    show();
    return record;
}

bool FormatClocks::SaveClock(char letter, std::string* error) {
    const auto file = clockFile(dataRoot_, letter);
    if (!file) {
        if (error)
            *error = std::string("no clock is named \"") + letter + "\"";
        return false;
    }
    // The seven rule lines go first, even when empty, because ViewClock finds the categories by
    // position, from the eighth line on.
    std::vector<std::string> lines(boxes.rules.begin(), boxes.rules.end());
    lines.insert(lines.end(), boxes.categories.begin(), boxes.categories.end());
    return platform::writeTextLines(*file, lines, error);
}

void FormatClocks::LoadClockArray() {
    for (int k = 0; k < kClockCount; ++k)
        clockArray_[static_cast<std::size_t>(k)] = ViewClock(static_cast<char>('A' + k));
    // Each read in the loop went through the boxes, which now hold clock T; this extra read puts A
    // back.
    ViewClock('A');
}

void FormatClocks::selectLine(int line) {
    // -1 is accepted and means no selection; any other row outside the list leaves the selection
    // as it was.
    if (line >= -1 && line < static_cast<int>(boxes.categories.size()))
        boxes.selectedLine = line;
}

void FormatClocks::addLine(const std::string& line) {
    boxes.categories.push_back(line);
    show();
}

void FormatClocks::insertLine(const std::string& line) {
    const int at = boxes.selectedLine;
    if (at < 0 || at >= static_cast<int>(boxes.categories.size())) {
        boxes.categories.insert(boxes.categories.begin(), line);
    } else {
        // The selected index is not moved, so it now points at the new line. With row 2 selected,
        // inserting X and then Y gives Y, X and then the line that was selected first.
        boxes.categories.insert(boxes.categories.begin() + at, line);
    }
    show();
}

void FormatClocks::clearLine() {
    const int at = boxes.selectedLine;
    if (at < 0 || at >= static_cast<int>(boxes.categories.size()))
        return;
    boxes.categories.erase(boxes.categories.begin() + at);
    // The old index would now point at the line that moved up, and a second "Clear line" would
    // delete that one unasked.
    boxes.selectedLine = -1;
    show();
}

void FormatClocks::clearAll() {
    boxes.categories.clear();
    boxes.selectedLine = -1;
    show();
}

void FormatClocks::setDefault(char letter,
                              const std::array<std::string, kNumberedCategories>& names) {
    boxes.rules = {std::string("Clock ") + letter, "Y", "5", "5", "5", "5", "5"};
    boxes.categories.clear();
    for (int n = 1; n <= 3; ++n)
        boxes.categories.push_back(combinedCategoryLine(n, names[static_cast<std::size_t>(n - 1)]));
    boxes.selectedLine = -1;
    show();
}

// ---------------------------------------------------------------------------------------------

void SongCategories::add(const std::string& line) {
    assigned.push_back(line);
    // Sorting as text gives number order because the picker lines begin with two figures: "02"
    // comes before "10".
    std::sort(assigned.begin(), assigned.end());
}

void SongCategories::deleteLine(int line) {
    if (line >= 0 && line < static_cast<int>(assigned.size()))
        assigned.erase(assigned.begin() + line);
}

void SongCategories::clear() {
    assigned.clear();
}

std::string CreateDaypart(const std::vector<std::string>& assigned) {
    std::string daypart;
    for (const auto& line : assigned) {
        const auto n = platform::parseWholeNumber(platform::trim(platform::cutChars(line, 2)));
        // "12) Slow" is cut to "12" and becomes the single character with code 12. A line that
        // does not start with a number from 1 to 20 adds nothing.
        if (n && *n >= 1 && *n <= kNumberedCategories)
            daypart += static_cast<char>(*n);
    }
    return daypart;
}

DecodedDaypart DisplayDaypart(std::string_view daypart,
                              const std::array<std::string, kNumberedCategories>& names) {
    DecodedDaypart out;
    std::string codes;
    // A blank has code 32, which is no category, and would end the decoding below if it were kept.
    for (const char c : daypart)
        if (c != ' ')
            codes += c;
    for (std::size_t i = 0; i < codes.size() && i < kNumberedCategories; ++i) {
        const int n = static_cast<unsigned char>(codes[i]);
        if (n < 1 || n > kNumberedCategories) {
            // The lines decoded so far stay in the result. Characters after the twentieth are not
            // looked at and leave `complete` true.
            out.complete = false;
            break;
        }
        const std::string& name = names[static_cast<std::size_t>(n - 1)];
        out.lines.push_back(
            combinedCategoryLine(n, platform::trim(name).empty() ? defaultCategoryName(n) : name));
    }
    return out;
}

std::string daypartData(std::string_view daypart) {
    std::string out;
    for (const char c : daypart) {
        if (!out.empty())
            out += "-";
        // Without the cast a code above 127 would print as a negative number where char is signed.
        // Blanks are not dropped here and appear as 32.
        out += std::to_string(static_cast<unsigned char>(c));
    }
    return out;
}

void NumberedCategoryMembers::add(const NumberedCategorySong& song, std::string_view daypart) {
    std::array<bool, kNumberedCategories> seen{};
    for (const char c : daypart) {
        const int n = static_cast<unsigned char>(c);
        // An unusable code is passed over and the walk goes on, unlike DisplayDaypart, which stops
        // there: codes 1, 32, 3 put the song in categories 1 and 3.
        if (n < 1 || n > kNumberedCategories || seen[static_cast<std::size_t>(n - 1)])
            continue;
        seen[static_cast<std::size_t>(n - 1)] = true;
        songs[static_cast<std::size_t>(n - 1)].push_back(song);
    }
}

std::vector<std::string> NumberedCategoryMembers::countLines() const {
    std::vector<std::string> lines;
    for (const auto& members : songs) {
        std::string count = std::to_string(members.size());
        // The min keeps the unsigned subtraction from wrapping round if the count ever had more
        // than ten figures.
        std::string line = std::string(10 - std::min<std::size_t>(10, count.size()), ' ') + count;
        if (!members.empty()) {
            long long sum = 0;
            for (const auto& song : members)
                sum += song.tenths;
            // The mean is rounded to the nearest tenth, halves upward: 2000 and 2001 tenths give
            // 2000.5, so 2001, shown as "03:20.1". The sum is a long long so that many run times
            // cannot overflow it.
            const auto mean = static_cast<std::int32_t>(
                std::llround(static_cast<double>(sum) / static_cast<double>(members.size())));
            line += "   " + common::TenthsToRunTime(mean).substr(3);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> NumberedCategoryMembers::songLines(int number) const {
    std::vector<std::string> lines;
    if (number < 1 || number > kNumberedCategories)
        return lines;
    for (const auto& song : songs[static_cast<std::size_t>(number - 1)])
        lines.push_back(platform::padChars(song.cart, 9) + song.title);
    return lines;
}

} // namespace kestrane::librarymanager
