/*
 * Builds the panel that edits a separate game list, and shows that list's lines. Clicks go from
 * the buttons to the `GameList`, and its text comes back through `showList`, so the panel keeps no
 * game data of its own. The list is held by reference and must outlive the panel.
 */
#include "main/automation/windows/ScheduleGamesPanel.h"
#include "main/automation/windows/GameListButtons.h"

#include "platform/widgets/FixedPitchFont.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kestrane::automation {

ScheduleGamesPanel::ScheduleGamesPanel(GameList& list, double scale, QWidget* parent)
    : FloatingPanel(parent, scale, {384, 440},
                    {"scheduleballgamespnl", "scheduleballgamestitle", "Image67"},
                    "Schedule Games"),
      list_(list) {
    auto* hint = place(new QLabel("A game list for a later hour: \"Add\" takes the cart picked in "
                                  "the library list, \"Save\" names it SOURCEnn-mm-dd-yy-hh.",
                                  this),
                       "schedgameshintlbl", {8, 26, 368, 34});
    hint->setWordWrap(true);
    lines_ = place(new QListWidget(this), "schedgameslistbox", {8, 62, 368, 296});
    // The lines are columns of fixed widths.
    lines_->setStyleSheet(QString("QListWidget { %1 }").arg(platform::fixedPitchFamilyRule()));

    // Columns step by 93, an 88 wide button and a gap of 5; "Delete" is 89 wide so that the row
    // ends at 376, level with the list box (8 + 368).
    auto* open = button("schedgamesopenbtn", {8, 366, 88, 30}, "Open");
    auto* add = button("schedgamesaddbtn", {101, 366, 88, 30}, "Add");
    auto* insert = button("schedgamesinsertbtn", {194, 366, 88, 30}, "Insert");
    auto* remove = button("schedgamesdeletebtn", {287, 366, 89, 30}, "Delete");
    auto* addBreak = button("schedgamesbreakbtn", {8, 402, 88, 30}, "Break");
    auto* addEnd = button("schedgamesendbtn", {101, 402, 88, 30}, "End");
    auto* save = button("schedgamessavebtn", {194, 402, 88, 30}, "Save");
    // "Open" loads this list only: the running game keeps its own file.
    connect(open, &QPushButton::clicked, this, [this] { list_.openOnRequest(); });
    // The buttons are matched by position, and all six have the same type, so a swapped pair would
    // still compile.
    connectGameListButtons({add, insert, remove, addBreak, addEnd, save}, list_, *lines_);
    // Attached last because `showList` writes through `lines_`, which must exist by then.
    list_.attachView(*this);
}

ScheduleGamesPanel::~ScheduleGamesPanel() {
    list_.detachView();
}

QPushButton* ScheduleGamesPanel::button(const char* name, QRect design, const char* caption) {
    auto* b = place(new QPushButton(caption, this), name, design);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void ScheduleGamesPanel::open() {
    showCentred();
}

void ScheduleGamesPanel::showList(const std::vector<std::string>& lines) {
    // Each call replaces all rows, so the selection is lost too; an empty vector leaves an empty
    // box.
    lines_->clear();
    for (const auto& line : lines)
        lines_->addItem(QString::fromStdString(line));
}

} // namespace kestrane::automation
