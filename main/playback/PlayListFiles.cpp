/*
 * Writes the play list to a text file and appends the carts of such a file to the list again. The
 * two button methods check the mode and lead to the file dialogs, whose chosen path goes to save()
 * or load(). Both of these refuse the week-schedule file themselves, so a direct call is covered
 * too. Loading has two stages: the lines are first read, checked and looked up into a vector, and
 * events are appended only once that stage has passed. fileLines() and load() share one layout, so
 * a change to one needs the same change in the other.
 */
#include "main/playback/PlayListFiles.h"

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace kestrane::playback {

namespace fs = std::filesystem;

namespace {

constexpr int kSlots = PlayList::kSlots;

// Makes the path absolute and resolves links and dots, so that two spellings of one file compare
// equal. The file need not exist yet, as with a new save; if resolving fails, the path is only
// tidied as text.
fs::path canonicalOf(const fs::path& p) {
    std::error_code ec;
    auto c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : c;
}

// A Rota line: empty (a short file) reads as 0; anything but a whole number is damage.
std::optional<int> parseRota(const std::string& line) {
    const std::string t = platform::trim(line);
    if (t.empty())
        return 0;
    int v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character it cannot use without calling that an error, so the
    // end is tested too: "1x" gives 1 with the x left over and counts as damage.
    if (ec != std::errc{} || end != t.data() + t.size())
        return std::nullopt;
    // Any whole number other than 0 becomes 1, so "7" loads as 1.
    return v != 0 ? 1 : 0;
}

} // namespace

// Everything but the places is held by reference and must outlive this object.
PlayListFiles::PlayListFiles(PlayList& list, const CartLookup& carts, const SegueState& segue,
                             const WeekFileInUse& week, platform::Dialogs& dialogs,
                             links::EventLog& log, Places places)
    : list_(list), carts_(carts), segue_(segue), week_(week), dialogs_(dialogs), log_(log),
      places_(std::move(places)) {}

fs::path PlayListFiles::folder() const {
    return places_.dataRoot / "KestraneSchdl";
}

bool PlayListFiles::isWeekFile(const fs::path& file) const {
    const auto chosen = canonicalOf(file);
    if (chosen == canonicalOf(folder() / "PCSched.kst"))
        return true;
    // The fixed name above stays protected even when another week file is configured; an empty
    // configured path matches nothing.
    const fs::path configured = week_.weekFileInUse();
    return !configured.empty() && chosen == canonicalOf(configured);
}

bool PlayListFiles::saveButton(bool playListMode) {
    if (!playListMode) {
        dialogs_.message(kListOnlyMessage);
        return false;
    }
    return chooseFileAndSave();
}

bool PlayListFiles::loadButton(bool playListMode) {
    if (!playListMode) {
        dialogs_.message(kListOnlyMessage);
        return false;
    }
    return LoadSchedule();
}

std::vector<std::string> PlayListFiles::fileLines() const {
    std::vector<std::string> lines;
    lines.reserve(2 * kSlots);
    const int n = list_.librarySize();
    for (int k = 1; k <= kSlots; ++k) {
        // Dir#s 1 to n are library carts. Anything outside gives an empty line rather than no
        // line, which keeps slot k on line k.
        const auto d = list_.Schedule(k).DirNumber;
        // Only library carts are written; notes and other events have no cart to find again.
        lines.push_back(d >= 1 && d <= n ? list_.directory().at(1, d).Cart.str() : std::string());
    }
    for (int k = 1; k <= kSlots; ++k)
        lines.push_back(std::to_string(list_.Schedule(k).Rota));
    return lines;
}

bool PlayListFiles::chooseFileAndSave() {
    const auto chosen = dialogs_.chooseSaveFile("", folder().string(), kFilter);
    if (!chosen) {
        dialogs_.message("No File Selected!");
        return false;
    }
    return save(*chosen);
}

bool PlayListFiles::save(const fs::path& file) {
    // Refused before anything is written. This refusal goes to the log alone, while a failed write
    // also shows a message.
    if (isWeekFile(file)) {
        log_.UpdateEventLog("X", "LISTSAVE", "Week file not overwritten", "",
                            "The play list was not saved over the week schedule file " +
                                file.string());
        return false;
    }
    std::string error;
    if (!platform::writeTextLines(file, fileLines(), &error)) {
        log_.UpdateEventLog("X", "LISTSAVE", "Play list not saved", "",
                            "The play list could not be saved to " + file.string() + ": " + error);
        dialogs_.message("Error saving Schedule.");
        return false;
    }
    return true;
}

bool PlayListFiles::LoadSchedule() {
    // A segue refuses the load before the dialog opens and without a message; load() does not ask
    // about it.
    if (segue_.segueInProgress())
        return false;
    const auto chosen = dialogs_.chooseFile("", folder().string());
    if (!chosen) {
        dialogs_.message("No File Selected!");
        return false;
    }
    return load(*chosen);
}

bool PlayListFiles::load(const fs::path& file) {
    list_.FindScheduleNumber();
    const int t = list_.Schedulenumber();
    std::error_code ec;
    // A folder, or a path that cannot be examined, counts as missing too. When the list is full,
    // the message says that instead of naming the file.
    if (!fs::is_regular_file(file, ec)) {
        dialogs_.message(t < kSlots ? "File " + file.string() + "Does Not Exist"
                                    : PlayList::kFullMessage);
        return false;
    }
    if (t >= kSlots) {
        dialogs_.message(PlayList::kFullMessage);
        return false;
    }
    if (isWeekFile(file)) {
        log_.UpdateEventLog("X", "LISTLOAD", "Week file not loaded", "",
                            "The week schedule file can not be loaded as a play list: " +
                                file.string());
        return false;
    }

    const auto failed = [&](const std::string& why) {
        // Nothing has changed yet: the list stays as it was.
        log_.UpdateEventLog("X", "LISTLOAD", "Play list not loaded", "",
                            "The play list " + file.string() + " could not be loaded: " + why);
        dialogs_.message("Loading the Schedule FAILED!");
        return false;
    };
    const auto lines = platform::readTextLines(file);
    if (!lines)
        return failed("the file can not be read");
    // A short file reads as if its missing lines were empty.
    const auto line = [&](int k) -> std::string {
        return k <= static_cast<int>(lines->size()) ? (*lines)[static_cast<std::size_t>(k - 1)]
                                                    : std::string();
    };

    // Read everything first, so that damage found part way changes nothing.
    std::vector<NewEvent> found;
    // Counts lines, not different carts: one missing cart listed twice counts as two.
    int dropped = 0;
    for (int k = 1; k <= kSlots; ++k) {
        const std::string cart = platform::trim(line(k));
        // An empty line (an empty slot, a note or another event) takes no slot: the list
        // stays packed.
        if (cart.empty())
            continue;
        // The flag is checked before the cart is looked up, so a damaged flag fails the whole load
        // even for a cart the library lacks. The flag of an empty cart line is not looked at.
        const auto rota = parseRota(line(kSlots + k));
        if (!rota)
            return failed("line " + std::to_string(kSlots + k) + " is no rotation flag");
        const int d = carts_.findCart(cart);
        if (d <= 0) {
            ++dropped;
            continue;
        }
        found.push_back(NewEvent::owned(d, *rota));
    }

    // With t = 490 and 15 carts found there is room for 10: the first 10 are appended in file
    // order and 5 are reported as not fitting.
    const int room = kSlots - t;
    const int notFitting = std::max(0, static_cast<int>(found.size()) - room);
    for (int k = 0; k < static_cast<int>(found.size()) && k < room; ++k)
        list_.appendEvent(found[static_cast<std::size_t>(k)], dialogs_, log_);

    if (dropped == 1)
        dialogs_.message("1 cart from the schedule was not loaded because it did not exist in "
                         "the Directory");
    else if (dropped > 1)
        dialogs_.message(std::to_string(dropped) + " carts from the schedule "
                                                   "were not loaded because they did not exist in "
                                                   "the Directory");
    if (notFitting > 0) {
        // Carts that found no room are reported, not dropped without a word.
        log_.UpdateEventLog("X", "LISTLOAD", "Play list full", "",
                            std::to_string(notFitting) + " carts of " + file.string() +
                                " were not loaded: the play list is full");
        dialogs_.message(PlayList::kFullMessage);
    }
    // Reached even when nothing was appended, so a result of true means that the file was read,
    // not that every cart found a place.
    list_.setSchedulemark(-2);
    list_.LoadStack();
    return true;
}

} // namespace kestrane::playback
