#pragma once

// The editing buttons a game list shows under it, on the game panel and on the "Schedule Games"
// panel alike: "Add" and "Insert" (before the selected line) take the library picker's cart,
// "Delete" removes the selected line (a right-click asks to clear the list), "Break" and "End"
// append the marks, "Save" saves the list into "SpecialEvents". ("Open" differs: the game panel's
// also makes the file the running game's.)

#include "main/automation/GameList.h"

#include <QListWidget>
#include <QPushButton>

namespace kestrane::automation {

struct GameListButtons {
    QPushButton* add;
    QPushButton* insert;
    QPushButton* remove;
    QPushButton* addBreak;
    QPushButton* addEnd;
    QPushButton* save;
};

// The buttons work on `list`, whose lines `shown` shows.
void connectGameListButtons(const GameListButtons& buttons, GameList& list, QListWidget& shown);

} // namespace kestrane::automation
