/*
 * Keeps the lines of one game play list in memory and moves them to and from text files in a
 * single folder. Changes to the list run through edit(), which alters lines_ and then hands the
 * whole list to the view, so the display follows the memory. load() replaces the lines only after
 * the file has been read and its lines checked. The operator's file choices pass through
 * nameInFolder() first, which cuts them down to a bare name for load() and save().
 */
#include "main/automation/GameList.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::automation {
namespace {

// Trims, cuts and then fills with blanks: " 12 " at width 8 gives "12" and six blanks. The max
// keeps resize(), which counts bytes, from shortening a text that is still longer in bytes than
// the width.
std::string padded(const std::string& text, std::size_t width) {
    std::string t = platform::cutChars(platform::trim(text), width);
    t.resize(std::max(t.size(), width), ' ');
    return t;
}

// A line a game list can hold: a mark, or a cart line with a cart number of printable
// characters.
bool validLine(const std::string& line) {
    if (line == "BREAK" || line == "END GAME")
        return true;
    const std::string cart = GameList::cartOf(line);
    // The unsigned char matters: as a negative char, a byte from 0x80 up would fail the test
    // against 0x20 and accented titles would be skipped.
    return !cart.empty() && std::all_of(line.begin(), line.end(),
                                        [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

} // namespace

GameList::GameList(GameCartPicker& picker, links::EventLog& log, platform::Dialogs& dialogs,
                   std::filesystem::path folder)
    : picker_(picker), log_(log), dialogs_(dialogs), folder_(std::move(folder)) {}

void GameList::attachView(GameListView& view) {
    view_ = &view;
    view_->showList(lines_);
}

std::string GameList::cartLine(const std::string& cart, const std::string& title,
                               const std::string& runTime) {
    // The cart number has to start at index 2 and fill 8 places, because cartOf() reads it back
    // from exactly there.
    return "  " + padded(cart, 8) + "  " + padded(title, 26) + "  " + padded(runTime, 10);
}

std::string GameList::cartOf(const std::string& line) {
    // The size test comes first because substr(2) throws on a line shorter than two characters; "
    // 1234" gives "1234".
    return line.size() > 2 ? platform::trim(line.substr(2, 8)) : std::string();
}

std::vector<std::string> GameList::files() const {
    std::vector<std::string> names = platform::listRegularFiles(folder_);
    std::sort(names.begin(), names.end());
    return names;
}

bool GameList::load(const std::string& name) {
    if (!platform::isSafeFileName(name))
        return false;
    const auto lines = platform::readTextLines(folder_ / name);
    if (!lines)
        return false;
    std::vector<std::string> kept;
    for (std::string line : *lines) {
        // Line ends are stripped before the check, since a '\r' left at the end would make
        // validLine() refuse both the marks and the cart lines.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (platform::trim(line).empty())
            continue;
        if (!validLine(line)) {
            log_.UpdateEventLog(
                "E", "GAME", "Game list line skipped", "All",
                "The Game play list " + name +
                    " has a damaged line that was skipped: " + platform::cutChars(line, 40));
            continue;
        }
        kept.push_back(line);
    }
    // The list is replaced only here, so a failed load leaves the old lines in place.
    lines_ = std::move(kept);
    view_->showList(lines_);
    return true;
}

bool GameList::save(const std::string& name) const {
    if (!platform::isSafeFileName(name))
        return false;
    std::error_code ec;
    // An error here is not reported on its own; the result of the write decides what save()
    // returns.
    std::filesystem::create_directories(folder_, ec);
    return platform::writeTextLines(folder_ / name, lines_);
}

void GameList::edit(const std::function<void()>& change) {
    change();
    view_->showList(lines_);
}

void GameList::addCart(const std::string& cart, const std::string& title,
                       const std::string& runTime, std::optional<int> before) {
    const std::string c = platform::trim(cart);
    if (c.empty())
        return;
    // The marks are stored bare, without the leading blanks, because validLine() compares them
    // with the whole line.
    const std::string line = c == "BREAK" || c == "END GAME" ? c : cartLine(c, title, runTime);
    edit([&] {
        // `before` counts from 0: with three lines, 1 inserts ahead of the second line, while 3, a
        // negative number or none appends.
        if (before && *before >= 0 && *before < static_cast<int>(lines_.size()))
            lines_.insert(lines_.begin() + *before, line);
        else
            lines_.push_back(line);
    });
}

void GameList::addBreak() {
    edit([this] { lines_.push_back("BREAK"); });
}

void GameList::addEnd() {
    edit([this] { lines_.push_back("END GAME"); });
}

void GameList::addPickedCart(std::optional<int> before) {
    if (const auto picked = picker_.pickedCart())
        addCart(picked->cart, picked->title, picked->runTime, before);
}

void GameList::deleteLine(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size()))
        return;
    edit([&] { lines_.erase(lines_.begin() + index); });
}

void GameList::clearOnRequest() {
    if (dialogs_.ask(kClearQuestion))
        edit([this] { lines_.clear(); });
}

// The name of a file the dialogs chose, when it lies directly in the folder; a choice elsewhere
// is refused with a message and a log line titled `refusal`.
std::optional<std::string> GameList::nameInFolder(const std::optional<std::string>& chosen,
                                                  const std::string& refusal) const {
    if (!chosen)
        return std::nullopt;
    const std::filesystem::path path(*chosen);
    std::string name = path.filename().string();
    bool inside = platform::isSafeFileName(name);
    if (inside && path.has_parent_path()) {
        // Both folders are made canonical so that two spellings of the same place compare equal.
        // ec is tested before and after the second call, which sets it anew.
        std::error_code ec;
        const auto parent = std::filesystem::weakly_canonical(path.parent_path(), ec);
        inside = !ec && parent == std::filesystem::weakly_canonical(folder_, ec) && !ec;
    }
    if (inside)
        return name;
    log_.UpdateEventLog("E", "GAME", refusal, "All",
                        "A Game play list outside the SpecialEvents folder was refused: " +
                            platform::cutChars(*chosen, 80));
    dialogs_.message(kOutsideFolder);
    return std::nullopt;
}

std::optional<std::string> GameList::openOnRequest() {
    const auto name =
        nameInFolder(dialogs_.chooseFile("Open", folder_.string()), "Game list not opened");
    if (!name)
        return std::nullopt;
    // The message is all that happens on a failed load; the list shown stays as it was.
    if (!load(*name)) {
        dialogs_.message("The Game play list " + *name + " could not be read");
        return std::nullopt;
    }
    return name;
}

void GameList::saveOnRequest() {
    const auto name = nameInFolder(
        dialogs_.chooseSaveFile("Save", folder_.string(), "Game lists (*)"), "Game list not saved");
    if (name && !save(*name)) {
        log_.UpdateEventLog("E", "GAME", "Game list not saved", "All",
                            "The Game play list " + *name + " could not be written");
        dialogs_.message("The Game play list " + *name + " could not be saved");
    }
}

} // namespace kestrane::automation
