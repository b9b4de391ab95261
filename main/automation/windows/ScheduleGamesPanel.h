#pragma once

// The "Schedule Games" panel `scheduleballgamespnl` over the SCHEDULER screen: a game list of its
// own, edited for a later hour and saved into "SpecialEvents", without touching the list a game
// plays. "Open" loads a game file into this list only; "Add" and "Insert" take the cart picked
// in the library list beside the screen; "Delete" (a right-click asks to clear the list),
// "Break", "End" and "Save"; its close picture `Image67` hides it.

#include "main/automation/GameList.h"
#include "main/automation/windows/FloatingPanel.h"

class QListWidget;

namespace kestrane::automation {

class ScheduleGamesPanel final : public FloatingPanel, public GameListView {
public:
    ScheduleGamesPanel(GameList& list, double scale, QWidget* parent);
    ~ScheduleGamesPanel() override;

    // Shown centred over the display it lies on.
    void open();
    void showList(const std::vector<std::string>& lines) override;

private:
    QPushButton* button(const char* name, QRect design, const char* caption);

    GameList& list_;
    QListWidget* lines_ = nullptr;
};

} // namespace kestrane::automation
