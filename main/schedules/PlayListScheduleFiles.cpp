/*
 * Turns play-list slots or a grid hour into lines of cart numbers, and such lines back into
 * play-list events. Every command makes sure the folder exists before it opens a file dialog, and
 * gives up with false when that fails or the dialog is cancelled. Both saves end in saveLines;
 * loading goes through loadFile to loadLines, which looks each line up in the library directory
 * and appends what it finds. Lines that cannot be placed are counted and reported once at the end
 * instead of stopping the load.
 */
#include "main/schedules/PlayListScheduleFiles.h"

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <system_error>

namespace kestrane::schedules {

namespace fs = std::filesystem;
using playback::NewEvent;

namespace {
// Both saves offer text files; a name typed without ".txt" gets it.
constexpr const char* kTextFilter = "Text files (*.txt)";
} // namespace

using playback::PlayList;

PlayListScheduleFiles::PlayListScheduleFiles(PlayList& list, SongPicker& songs,
                                             platform::Dialogs& dialogs, links::EventLog& log,
                                             fs::path dataRoot)
    : list_(list), songs_(songs), dialogs_(dialogs), log_(log), dataRoot_(std::move(dataRoot)) {}

fs::path PlayListScheduleFiles::folder() const {
    return dataRoot_ / "Playlist Schedules";
}

bool PlayListScheduleFiles::ensureFolder() {
    // With the error code passed in, a failure is logged here rather than thrown; a folder that
    // already exists is no error.
    std::error_code ec;
    fs::create_directories(folder(), ec);
    if (ec) {
        log_.UpdateEventLog("X", "PLSCHED", "Folder not created", "",
                            "The folder " + folder().string() +
                                " could not be created: " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> PlayListScheduleFiles::listLines() const {
    std::vector<std::string> lines;
    for (int k = 1; k <= PlayList::kSlots; ++k) {
        const auto& slot = list_.Schedule(k);
        // Unused slots leave no line, so gaps close up and a line's place in the file does not
        // tell its slot.
        if (slot.DirNumber == 0)
            continue;
        // A note is written as its word and a non-library event as its cart number, as the
        // grid writes them; neither finds a library cart when loaded, so the load reports it.
        std::string cart = platform::trim(list_.cartNumberOf(slot.DirNumber));
        if (slot.Rota == 1) {
            // Counted in characters, not bytes, so a cart with accented letters pads to the same
            // column. "ABC-1" has 5, gets 3 blanks and becomes "ABC-1   ="; a cart of 8 or more
            // gets only the "=".
            const auto width = platform::utf8Length(cart);
            if (width < 8)
                cart.append(8 - width, ' ');
            cart += "=";
        }
        lines.push_back(std::move(cart));
    }
    return lines;
}

bool PlayListScheduleFiles::saveLines(fs::path file, const std::vector<std::string>& lines) {
    // Appended rather than replacing an extension, so a name like "mix.2" becomes "mix.2.txt" and
    // keeps its own ending.
    if (!platform::hasExtension(file, ".txt"))
        file += ".txt";
    std::string error;
    if (!platform::writeTextLines(file, lines, &error)) {
        const std::string message =
            "ERROR: The play list could not be saved to " + file.string() + ": " + error;
        log_.UpdateEventLog("X", "PLSCHED", "Play list not saved", "", message);
        dialogs_.message(message);
        return false;
    }
    return true;
}

bool PlayListScheduleFiles::Save500EventScheduleToDisk() {
    if (!ensureFolder())
        return false;
    // Gathered before the dialog opens, so the file holds the list as it stood when the save was
    // asked for.
    const auto lines = listLines();
    const auto chosen = dialogs_.chooseSaveFile("", folder().string(), kTextFilter);
    if (!chosen)
        return false;
    return saveLines(*chosen, lines);
}

bool PlayListScheduleFiles::SaveScheduleToDiskAsPlayList(
    const std::vector<std::string>& gridCarts) {
    if (!ensureFolder())
        return false;
    std::vector<std::string> lines;
    // Trimming only decides whether a row is empty; the cell's text is written as it stands. Rows
    // past the hundredth are ignored.
    for (std::size_t row = 0; row < gridCarts.size() && row < 100; ++row)
        if (!platform::trim(gridCarts[row]).empty())
            lines.push_back(gridCarts[row]);
    if (lines.empty()) {
        dialogs_.message("Message:  the Schedule is empty and can not be saved !");
        return false;
    }
    const auto chosen = dialogs_.chooseSaveFile("", folder().string(), kTextFilter);
    if (!chosen)
        return false;
    return saveLines(*chosen, lines);
}

bool PlayListScheduleFiles::saveGridHour(const GridRows& rows) {
    std::vector<std::string> carts;
    carts.reserve(rows.size());
    for (const auto& row : rows)
        carts.push_back(row.cells[1]);
    return SaveScheduleToDiskAsPlayList(carts);
}

bool PlayListScheduleFiles::Load500EventScheduleFromDisk() {
    if (!ensureFolder())
        return false;
    const auto chosen = dialogs_.chooseFile("", folder().string());
    if (!chosen)
        return false;
    return loadFile(*chosen);
}

// True means the file was read, not that every line found a place; an empty file also loads with
// success.
bool PlayListScheduleFiles::loadFile(const fs::path& file) {
    const auto lines = platform::readTextLines(file);
    if (!lines) {
        log_.UpdateEventLog("X", "PLSCHED", "Play list not loaded", "",
                            "The play list " + file.string() + " could not be read");
        dialogs_.message("Loading the Schedule FAILED!");
        return false;
    }
    loadLines(*lines);
    return true;
}

void PlayListScheduleFiles::loadLines(const std::vector<std::string>& lines) {
    list_.FindScheduleNumber();
    const auto& dir = list_.directory();
    int notFitting = 0;
    int missing = 0;
    for (const auto& raw : lines) {
        const std::string line = platform::toUpperAscii(platform::trim(raw));
        if (line.empty())
            continue; // a blank line names no event
        if (list_.full()) {
            ++notFitting;
            continue;
        }
        // Without "=", `eq` is npos and substr takes the whole line as the cart. "ABC-1   =" gives
        // cart "ABC-1" with rota 1, and text after the "=" is ignored.
        const auto eq = line.find('=');
        const std::string cart = platform::trim(line.substr(0, eq));
        const int rota = eq != std::string::npos ? 1 : 0;

        if (cart == "SONG") {
            const std::int32_t d = songs_.Findrandomsong();
            // Directory entries count from 1, so a number outside 1..DirectoryCount means no song
            // was picked.
            if (d >= 1 && d <= dir.DirectoryCount)
                list_.appendEvent(NewEvent::owned(d), dialogs_, log_);
            else
                ++missing;
            continue;
        }
        bool matched = false;
        bool overflow = false;
        // The loop goes on after a match to take duplicates as well. A line holding only "=" has
        // an empty cart, skips the loop and counts as missing.
        for (int k = 1; k <= dir.DirectoryCount && !cart.empty(); ++k) {
            if (platform::toUpperAscii(platform::trim(dir.at(1, k).Cart.str())) != cart)
                continue;
            matched = true;
            // A cart the library holds twice fills two slots, as long as there is room.
            if (list_.full()) {
                // With one slot left and a cart held three times, the first copy is placed and the
                // line counts once as not fitting, however many copies remain; having matched, it
                // is not also missing.
                overflow = true;
                break;
            }
            list_.appendEvent(NewEvent::owned(k, rota), dialogs_, log_);
        }
        if (!matched)
            ++missing;
        if (overflow)
            ++notFitting;
    }

    // Called once, after the last append and before the messages.
    list_.LoadStack();
    if (notFitting > 0)
        dialogs_.message("MESSAGE: > 500 events. " + std::to_string(notFitting) +
                         " could not be loaded !");
    if (missing > 0)
        dialogs_.message("WARNING: " + std::to_string(missing) +
                         " file(s) did NOT exist and could not be loaded to play !");
}

} // namespace kestrane::schedules
