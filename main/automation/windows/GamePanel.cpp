/*
 * Builds the game controls at design positions, scales them to the widget's size and forwards
 * clicks to `BallGames` or to callbacks the owner sets. What is displayed comes back through the
 * view methods, which only write to the widgets and keep no game state of their own. Child widgets
 * are entered in `designs_` as they are created, and `layOut` walks that table after construction
 * and on a resize. The view is attached at the end of the constructor and detached in the
 * destructor, so `games_` must outlive the panel.
 */
#include "main/automation/windows/GamePanel.h"
#include "main/automation/windows/GameListButtons.h"
#include "platform/widgets/FixedPitchFont.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace kestrane::automation {
namespace {

// The Games view's design size (units of the 800 x 600 frame).
constexpr int kDesignWidth = 390;
constexpr int kDesignHeight = 470;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

GamePanel::GamePanel(BallGames& games, QWidget* host) : QFrame(host), games_(games) {
    setObjectName("gamepnl");
    setAutoFillBackground(true);
    setStyleSheet("QFrame#gamepnl { background: #102040; }"
                  "QLabel { color: white; }"
                  "QLabel#gametimelbl { color: #FFFF00; background: black; }"
                  "QListWidget { background: white; color: black; }"
                  "QPushButton { background: #5C3A36; color: white; border: 2px outset #8C6A66; }"
                  "QPushButton:pressed { border-style: inset; }"
                  "QPushButton#GameStartbtn { background: #006000; }"
                  "QPushButton#GameStopbtn { background: #A00000; }");

    auto* title = new QLabel("Ball Game", this);
    title->setObjectName("gametitlelbl");
    // The rectangle is in design units, not pixels; nothing is positioned until `layOut` has run
    // over `designs_`.
    designs_.emplace_back(title, QRect(8, 6, 200, 22));
    remaining_ = new QLabel("00:00.0", this);
    remaining_->setObjectName("gametimelbl");
    remaining_->setAlignment(Qt::AlignCenter);
    remaining_->setToolTip("Time left to the end of the playing game item");
    designs_.emplace_back(remaining_, QRect(250, 4, 132, 28));

    auto* start = button("GameStartbtn", {8, 38, 90, 30}, "START");
    auto* brk = button("Gamebreakbtn", {102, 38, 90, 30}, "BREAK");
    auto* next = button("GameNextbtn", {196, 38, 90, 30}, "NEXT");
    auto* stop = button("GameStopbtn", {290, 38, 92, 30}, "STOP");
    auto* autoButton = button("mainplaybtn", {8, 72, 90, 26}, "AUTO");
    auto* game = button("specialeventbtn", {102, 72, 90, 26}, "GAME");
    auto* schedule = button("schedulegamesbtn", {196, 72, 90, 26}, "Schedule");
    schedule->setToolTip("Schedule Games: game lists for later hours");
    auto* close = button("gameclosebtn", {290, 72, 92, 26}, "Close");
    autoButton->setToolTip("Game delay: return to normal automation");
    game->setToolTip("Start the game list by hand, or leave the game delay");

    list_ = new QListWidget(this);
    list_->setObjectName("playlistbox1");
    list_->setFont(platform::fixedPitchFont()); // the game list's lines are columns of fixed widths
    designs_.emplace_back(list_, QRect(8, 104, 374, 290));

    auto* open = button("GameOpenbtn", {8, 400, 90, 30}, "Open");
    auto* add = button("GameAddbtn", {102, 400, 90, 30}, "Add");
    auto* insert = button("GameInsertbtn", {196, 400, 90, 30}, "Insert");
    auto* remove = button("GameDeletebtn", {290, 400, 92, 30}, "Delete");
    auto* addBreak = button("GameAddBreakbtn", {8, 434, 90, 30}, "Break");
    auto* addEnd = button("GameAddEndbtn", {102, 434, 90, 30}, "End");
    auto* save = button("GameSavebtn", {196, 434, 90, 30}, "Save");
    auto* carts = button("GameCartsbtn", {290, 434, 92, 30}, "Carts");

    connect(start, &QPushButton::clicked, this, [this] { games_.GameStartbtnClick(); });
    connect(brk, &QPushButton::clicked, this, [this] { games_.GamebreakbtnClick(); });
    connect(next, &QPushButton::clicked, this, [this] { games_.GameNextbtnClick(); });
    connect(stop, &QPushButton::clicked, this, [this] { games_.GameStopbtnClick(); });
    connect(autoButton, &QPushButton::clicked, this, [this] { games_.mainplaybtnClick(); });
    connect(game, &QPushButton::clicked, this, [this] { games_.specialeventbtnClick(); });
    connect(close, &QPushButton::clicked, this, [this] { games_.closePanel(); });
    connect(open, &QPushButton::clicked, this, [this] { games_.openGameListOnRequest(); });
    // The braces fill `GameListButtons` by position and all its fields have the same type, so a
    // swapped pair would compile and put the wrong action on a button. Keep the order of the
    // struct's fields.
    connectGameListButtons({add, insert, remove, addBreak, addEnd, save}, games_.gameList(),
                           *list_);
    // The callback is tested at click time, so the owner can set it after construction; until then
    // the click does nothing.
    connect(carts, &QPushButton::clicked, this, [this] {
        if (openCartPicker)
            openCartPicker();
    });
    connect(schedule, &QPushButton::clicked, this, [this] {
        if (openScheduleGames)
            openScheduleGames();
    });

    if (host) {
        // The Games view sits beside the new-event panel and runs past the frame's right edge:
        // the panel keeps to the part that shows.
        int width = host->width();
        // The test on x keeps the remaining width above zero. A host 300 wide at x 600 in a frame
        // 800 wide gives min(300, 800 - 600) = 200.
        if (const QWidget* frame = host->parentWidget(); frame && frame->width() > host->x())
            width = std::min(width, frame->width() - host->x());
        setGeometry(0, 0, width, host->height());
    }
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and without a host no geometry is set here at all.
    layOut();
    showRemaining(games_.remaining().empty() ? "00:00.0" : games_.remaining());
    // Last, so that a view call arriving from now on finds `list_` and `remaining_` created.
    games_.attachView(*this);
}

GamePanel::~GamePanel() {
    games_.detachView();
}

// Creates a button and enters it in `designs_`. Without a focus policy a click leaves the keyboard
// focus where it was.
QPushButton* GamePanel::button(const char* name, QRect design, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    designs_.emplace_back(b, design);
    return b;
}

// Scales both axes separately from the design size. At 585 x 470, sx is 1.5 and sy is 1.0, so
// START at x 8 and width 90 goes to x 12 and width 135 while its height stays 30.
void GamePanel::layOut() {
    // A side of zero falls back to a factor of 1.0, so the controls keep design size instead of
    // collapsing.
    const double sx = width() > 0 ? width() / static_cast<double>(kDesignWidth) : 1.0;
    const double sy = height() > 0 ? height() / static_cast<double>(kDesignHeight) : 1.0;
    for (auto& [w, r] : designs_) {
        w->setGeometry(static_cast<int>(std::lround(r.x() * sx)),
                       static_cast<int>(std::lround(r.y() * sy)),
                       static_cast<int>(std::lround(r.width() * sx)),
                       static_cast<int>(std::lround(r.height() * sy)));
        QFont f = w->font();
        // Text follows the height alone: at sy 1.5 a button gets lround(16.5) = 17 pixels and the
        // time 27. The floor of 8 takes over when the panel is low, as at sy 0.5, where 5.5 rounds
        // to 6.
        f.setPixelSize(
            std::max(8, static_cast<int>(std::lround((w == remaining_ ? 18 : 11) * sy))));
        f.setBold(w != list_);
        w->setFont(f);
    }
}

void GamePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOut();
}

// Clearing also drops the current row, so a selection that should survive has to be set again with
// `selectLine` after this call.
void GamePanel::showList(const std::vector<std::string>& lines) {
    list_->clear();
    for (const auto& line : lines)
        list_->addItem(q(line));
}

// An index outside the list is ignored and the present selection stays; -1 does not clear it.
void GamePanel::selectLine(int index) {
    if (index >= 0 && index < list_->count())
        list_->setCurrentRow(index);
}

void GamePanel::showRemaining(const std::string& text) {
    remaining_->setText(q(text));
}

// The panel does not show or hide itself; it asks the owner to turn the view. A call made before
// `showGamesView` is set has no effect.
void GamePanel::showPanel(bool shown) {
    if (showGamesView)
        showGamesView(shown);
}

} // namespace kestrane::automation
