#pragma once

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::automation {

// A cart as a game list takes it from the library picker.
struct GameCart {
    std::string cart, title, runTime;
};

// The library picker's line picked last, as the game lists' "Add" and "Insert" take it.
class GameCartPicker {
public:
    virtual ~GameCartPicker() = default;
    // None before any line was picked.
    virtual std::optional<GameCart> pickedCart() const = 0;
};

// What shows a game list's lines.
class GameListView {
public:
    virtual ~GameListView() = default;
    virtual void showList(const std::vector<std::string>& lines) = 0;
};

// A game list and its editing: cart lines (two blanks, the cart number in 8, two blanks, the
// title in 26, two blanks and the run time in 10), the marks "BREAK" and "END GAME", and the
// game files of the folder "SpecialEvents" it is saved into and opened from. The game panel's
// list and the "Schedule Games" panel's list are each one.
class GameList {
public:
    GameList(GameCartPicker& picker, links::EventLog& log, platform::Dialogs& dialogs,
             std::filesystem::path folder);

    void attachView(GameListView& view);
    void detachView() { view_ = &noView_; }

    static constexpr const char* kClearQuestion = "Would you like to clear the entire list?";
    static constexpr const char* kOutsideFolder =
        "Game lists are kept in the SpecialEvents folder: choose a file there";

    const std::vector<std::string>& lines() const { return lines_; }
    const std::filesystem::path& folder() const { return folder_; }
    static std::string cartLine(const std::string& cart, const std::string& title,
                                const std::string& runTime);
    // The cart number of a cart line (characters 3-10, trimmed).
    static std::string cartOf(const std::string& line);

    // The game file of that name in the folder; only a plain name is read, and a damaged line
    // is logged and left out. False when there is no such file.
    bool load(const std::string& name);
    bool save(const std::string& name) const;
    // The folder's game files, by name.
    std::vector<std::string> files() const;

    void addCart(const std::string& cart, const std::string& title, const std::string& runTime,
                 std::optional<int> before = std::nullopt);
    void addBreak();                                              // "Break"
    void addEnd();                                                // "End"
    void addPickedCart(std::optional<int> before = std::nullopt); // "Add", "Insert"
    void deleteLine(int index);                                   // "Delete"
    void clearOnRequest();                                        // a right-click on "Delete"
    // "Open": the game file chosen in the folder loaded; its name, or none.
    std::optional<std::string> openOnRequest();
    // "Save": the list saved under the name chosen in the folder.
    void saveOnRequest();

private:
    class NoView final : public GameListView {
        void showList(const std::vector<std::string>&) override {}
    };
    void edit(const std::function<void()>& change);
    std::optional<std::string> nameInFolder(const std::optional<std::string>& chosen,
                                            const std::string& refusal) const;

    GameCartPicker& picker_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::filesystem::path folder_;
    NoView noView_;
    GameListView* view_ = &noView_;
    std::vector<std::string> lines_;
};

} // namespace kestrane::automation
