#pragma once

// The game panel in the main window's Games view: the game list `playlistbox1` with the
// running item's time to its end-of-message point, the game buttons "START", "BREAK", "NEXT"
// and "STOP", the main window's "AUTO" (game delay) and "GAME" (start by hand, or leave the
// delay), "Schedule" (the "Schedule Games" panel), and the list editing "Open", "Add", "Insert",
// "Delete" (a right-click asks to clear the list), "Break", "End", "Save" and "Carts". Every button
// calls the ball games' operation; what the panel shows comes back through the game's view.

#include "main/automation/BallGames.h"

#include <QFrame>
#include <QRect>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrane::automation {

class GamePanel final : public QFrame, public BallGameView {
public:
    // `host` is the Games view the panel fills.
    GamePanel(BallGames& games, QWidget* host);
    ~GamePanel() override;

    void showList(const std::vector<std::string>& lines) override;
    void selectLine(int index) override;
    void showRemaining(const std::string& text) override;
    void showPanel(bool shown) override;

    // The right half turned to the Games view (true) or away from it (false).
    std::function<void(bool)> showGamesView;
    // "Carts": the library picker, sorted by cart number, whose picked line "Add" takes.
    std::function<void()> openCartPicker;
    // "Schedule": the "Schedule Games" panel, where game lists for later hours are made.
    std::function<void()> openScheduleGames;

private:
    QPushButton* button(const char* name, QRect design, const char* caption);
    void layOut();
    void resizeEvent(QResizeEvent* event) override;

    BallGames& games_;
    QLabel* remaining_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<std::pair<QWidget*, QRect>> designs_;
};

} // namespace kestrane::automation
