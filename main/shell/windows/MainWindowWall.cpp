// The main window's right half: the view bar (Games, Directory, Jingles, Phoners, Logs), the
// sort menu, the hosts of the games, phone-recorder and log panels, the bank indicator with
// its paging buttons, and the bank copy editor with its 30 copy rows, painted from the cart
// wall's state; clicks go to the cart wall's operations. No rule is decided here.

#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/MainWindowParts.h"
#include "main/shell/windows/QtText.h"

#include "main/library/windows/SearchPanel.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrane::shell {

using namespace frame;

namespace {

constexpr ColourValue kPurple = 8388736; // clPurple: the rows show a bank
constexpr ColourValue kBlue = 16711680;
constexpr ColourValue kTitleSearch = 16744448; // colorTitleSearch
constexpr ColourValue kTextSearch = 16755801;  // colorTextSearch
constexpr ColourValue kChosenView = 0x000080;  // the selection on the chosen view button

constexpr int kCopyWidth = 409;

// The view buttons in the order of their views (1..5), and the sort buttons (1..4).
constexpr const char* kViewButtons[] = {"",         "eventsbtnpnl", "D1PNLBTN",
                                        "D2PNLBTN", "d5pnlbtn",     "d6pnlbtn"};
constexpr std::pair<const char*, const char*> kSortButtons[] = {{"", ""},
                                                                {"pnlCartSearch", "CART #"},
                                                                {"pnlTitleSearch", "TITLE"},
                                                                {"pnlTextSearch", "TEXT"},
                                                                {"pnlTimeSearch", "TIME"}};

ColourValue sortColour(playback::DirSort sort) {
    switch (sort) {
    case playback::DirSort::Cart:
        return kBlue;
    case playback::DirSort::Title:
        return kTitleSearch;
    case playback::DirSort::Text:
        return kTextSearch;
    case playback::DirSort::Time:
        return kRed;
    }
    return kBlue;
}

} // namespace

void MainWindow::buildWallControls() {
    // The right menu: the four sort buttons of the directory under its heading, whose picture
    // (Image11) closes it as the menu's background picture (Image45) does.
    auto* menu = make(pnlcenter_, "rightmenupnl", {556, 364, 200, 150});
    look_.apply(*menu, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* heading = make(menu, "Image11", {4, 3, 192, 18});
    heading->setPixmap(MainLook::texture(Texture::Grey));
    heading->setScaledContents(true);
    auto* caption = make(heading, "sortheadinglbl", {0, 0, 192, 18}, "SORT THE DIRECTORY");
    look_.apply(*caption, std::nullopt, kBlack, Bevel::None, 9, "plain", true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int s = 1; s <= 4; ++s) {
        auto* b = make(menu, kSortButtons[s].first, {10, 24 + (s - 1) * 31, 180, 28},
                       kSortButtons[s].second);
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    }
    menu->hide();

    // The hosts of the games window, the phone recorder's panel and the play logs, below the
    // view bar; the games and the phone recorder hang their panels in theirs.
    const std::pair<const char*, const char*> hosts[] = {
        {"ballgamepnl", "Games"}, {"editorparentpnl", "Phoner editor"}, {"rightpnl5", ""}};
    for (const auto& [name, caption] : hosts) {
        auto* host = make(pnlcenter_, name, {kListLeft, 27, kListWidth, 470}, caption);
        look_.apply(*host, kDarkBlue, kButtonOff, Bevel::Lowered, 16, "plain", true);
        host->hide();
    }
    // The LOGS view: the event log's lines and the on-air log list.
    logScreen_->buildOnAirLogs(*named("rightpnl5"));
    // The directory's new-event panel, which the directory menu opens over the rows.
    newEventWindow_ = new schedules::NewEventWindow(*pnlcenter_, *frameLook_);
    newEventWindow_->showHintLine = [this](const std::string& text) {
        if (station_)
            station_->screen.hints().setHint(text);
    };

    // The bank copy editor over the player stack: its paging buttons and bank indicator, its
    // close picture and 30 copy rows laid out as the list's.
    auto* copy = make(pnlcenter_, "pnlJinglesCopy", {0, 0, kCopyWidth, 537});
    look_.apply(*copy, kBlack, std::nullopt, Bevel::None);
    auto* title = make(copy, "lblJinglesCopy", {4, 4, kCopyWidth - 40, 20}, "SETUP JINGLES");
    look_.apply(*title, std::nullopt, kWhite, Bevel::None, 13, "plain", true);
    auto* close = make(copy, "Image19", {kCopyWidth - 30, 4, 24, 20}, "X");
    look_.apply(*close, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    auto* back = make(copy, "pnlBackJinglesCopy", {0, 34, 120, 30});
    auto* bank = make(copy, "pnlJinglesIndCopy", {122, 34, 165, 30}, "JINGLES   1");
    auto* forward = make(copy, "pnlForwardJinglesCopy", {289, 34, 120, 30});
    look_.apply(*bank, kPurple, kWhite, Bevel::Raised, 12, "plain", true);
    for (auto* b : {back, forward}) {
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
        picture(b, b == back ? "imgBackJinglesCopy" : "imgForwardJinglesCopy", Texture::Blue);
    }
    auto* lblBack = make(back, "lblBackCopy", {0, 0, 120, 30}, "BACK");
    auto* lblForward = make(forward, "lblForwardCopy", {0, 0, 120, 30}, "FORWARD");
    for (auto* l : {lblBack, lblForward})
        look_.apply(*l, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
    const char* columns[] = {"lblCartCopy", "lblTitleCopy", "lblTimeCopy", "lblTextCopy"};
    const ScreenRect places[] = {{2, 0, 60, kRowHeight},
                                 {64, 0, 170, kRowHeight},
                                 {236, 0, 48, kRowHeight},
                                 {286, 0, 120, kRowHeight}};
    for (int r = 1; r <= 30; ++r) {
        auto* row = make(copy, ("pnl" + std::to_string(r) + "ListCopy").c_str(),
                         {0, kRowTop + (r - 1) * kRowHeight, kCopyWidth, kRowHeight});
        look_.apply(*row, kWhite, std::nullopt, Bevel::None);
        copyRowPanels_[static_cast<std::size_t>(r)] = row;
        for (int c = 0; c < 4; ++c) {
            auto* l = make(row, (columns[c] + std::to_string(r)).c_str(), places[c]);
            look_.apply(*l, std::nullopt, kBlack, Bevel::None, 10, "plain", c == 1);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            copyColumnLabels_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = l;
        }
    }
    copy->hide();
}

QLabel* MainWindow::addRightMenuButton(const char* name, const QString& caption) {
    QWidget* menu = named("rightmenupnl");
    // The menu grows by one row below its last button.
    QRect design = menu->property("design").toRect();
    const int top = design.height() - 2;
    design.setHeight(design.height() + 35);
    menu->setProperty("design", design);
    auto* button = make(menu, name, {10, top, 180, 30}, caption);
    look_.apply(*button, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    scaleToDesign(*menu);
    scaleToDesign(*button);
    // The menu's pictures cover it whole.
    for (QWidget* w : menu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->property("fillsParent").toBool())
            w->setGeometry(menu->rect());
    applyLook();
    return button;
}

void MainWindow::wallChanged() {
    if (!station_)
        return;
    const playback::CartWall& wall = station_->cartWall;
    const int current = static_cast<int>(wall.rightPanelView());
    const int hovered = static_cast<int>(wall.hovered());
    for (int v = 1; v <= 5; ++v) {
        // Aqua under the mouse (red when it is the current view), the selection on the chosen.
        ColourValue colour = v == current ? kChosenView : kButtonOff;
        if (v == hovered)
            colour = v == current ? kRed : kAqua;
        look_.setBackground(*named(kViewButtons[v]), colour);
        look_.setInk(*named(kViewButtons[v]), v == hovered && v != current ? kBlack : kWhite);
    }
    // The sort menu's buttons and the keyboard panel's show the same sort down.
    const playback::DirSort sort = wall.dirSort();
    // The one under the mouse turns aqua (red when it is the sort in use).
    for (int s = 1; s <= 4; ++s) {
        const bool active = s == static_cast<int>(sort);
        const bool hovered = s == wall.hoveredSort();
        look_.setBackground(*named(kSortButtons[s].first),
                            active ? kRed : (hovered ? kAqua : kButtonOff));
        look_.setInk(*named(kSortButtons[s].first), hovered && !active ? kBlack : kWhite);
    }
    // The search controls of the bottom strip: the keyboard search panel or the on-screen keys.
    const playback::SearchControls search = wall.searchControls();
    named("pnlKeyboard")->setVisible(search == playback::SearchControls::Keyboard);
    if (searchPanel_) {
        searchPanel_->refresh();
        searchPanel_->setVisible(search == playback::SearchControls::Keys);
    }
    // Qt's form of the run-time mask "00:00;1;_"; a mask set again would empty the field.
    const QString mask = wall.searchFieldTakesRunTime() ? "00:00;_" : "";
    if (edit29_->inputMask() != mask)
        edit29_->setInputMask(mask);
    auto* indicator = static_cast<QLabel*>(named("pnlJinglesInd"));
    indicator->setText(q(wall.indicatorCaption()));
    look_.setBackground(*indicator, wall.indicatorPurple() ? kPurple : sortColour(sort));
    static_cast<QLabel*>(named("pnlJinglesIndCopy"))->setText(q(wall.copyIndicatorCaption()));

    QWidget* menu = named("rightmenupnl");
    menu->setVisible(wall.rightMenuShown());
    if (wall.rightMenuShown())
        menu->raise();
    QWidget* copy = named("pnlJinglesCopy");
    copy->setVisible(wall.copyEditorOpen());
    if (wall.copyEditorOpen())
        copy->raise();
    // The floating search text lies over the list only: never over the menu, the copy editor
    // or another screen.
    if (searchPanel_ &&
        (wall.rightMenuShown() || wall.copyEditorOpen() || currentScreen() != "Air"))
        searchPanel_->searchDisplay().hide();
    const std::pair<const char*, playback::RightView> hosts[] = {
        {"ballgamepnl", playback::RightView::Games},
        {"editorparentpnl", playback::RightView::Phoners},
        {"rightpnl5", playback::RightView::Logs}};
    for (const auto& [name, view] : hosts) {
        QWidget* host = named(name);
        const bool wasHidden = host->isHidden();
        if (view == playback::RightView::Games && wall.rightPanelView() == view)
            placeGamesView(*host);
        host->setVisible(wall.rightPanelView() == view);
        if (!host->isHidden())
            host->raise();
        if (view == playback::RightView::Logs && wasHidden && !host->isHidden())
            logScreen_->onAirLogsShown();
    }
    paintListTools();
    named("pnlPause")->setVisible(wall.pauseShown());
    for (int r = 1; r <= 30; ++r)
        paintRow(r);
    applyLook();
}

// The Games view takes the place of the wall's rows as the logs view does: below the view bar,
// over the whole list down to its BACK and FORWARD (the panel's design place over the
// new-event panel would leave rows showing beside it and half cover those buttons).
void MainWindow::placeGamesView(QWidget& host) {
    const QRect place = named("rightpnl5")->geometry();
    if (host.geometry() != place)
        host.setGeometry(place);
    for (QWidget* panel : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (panel->objectName() == "gamepnl" && panel->geometry() != host.rect())
            panel->setGeometry(host.rect());
}

void MainWindow::placeOverRows(QWidget& panel) {
    QRect place = named("rightpnl5")->geometry();
    // The frame ends short of the design's right edge: the panel keeps to the part that shows.
    place.setRight(std::min(place.right(), pnlcenter_->width() - 1));
    if (panel.geometry() != place)
        panel.setGeometry(place);
}

void MainWindow::focusSearchField() {
    edit29_->clear();
    edit29_->setFocus();
}

void MainWindow::copyRowChanged(int r) {
    if (r >= 1 && r <= 30)
        paintCopyRow(r);
    applyLook();
}

void MainWindow::paintCopyRow(int r) {
    const playback::CopyRow& row = station_->cartWall.copyRow(r);
    const auto i = static_cast<std::size_t>(r);
    copyColumnLabels_[0][i]->setText(q(row.cart));
    copyColumnLabels_[1][i]->setText(q(row.title));
    copyColumnLabels_[2][i]->setText(q(row.time));
    copyColumnLabels_[3][i]->setText(q(row.text));
    const bool selected = station_->cartWall.selectedCopyRow() == r;
    look_.setBackground(*copyRowPanels_[i], selected ? kNavy : rowColours_[i]);
    look_.setBevel(*copyRowPanels_[i], selected ? Bevel::Raised : Bevel::None);
    for (int c = 0; c < 4; ++c)
        look_.setInk(*copyColumnLabels_[static_cast<std::size_t>(c)][i],
                     selected ? kWhite : kBlack);
}

int MainWindow::copyRowOfControl(const QWidget& control) const {
    for (int r = 1; r <= 30; ++r) {
        const QWidget* row = copyRowPanels_[static_cast<std::size_t>(r)];
        if (&control == row || row->isAncestorOf(&control))
            return r;
    }
    return 0;
}

bool MainWindow::wallClicked(QWidget& control) {
    if (!station_)
        return false;
    playback::CartWall& wall = station_->cartWall;
    const QString name = control.objectName();
    for (int v = 1; v <= 5; ++v)
        if (name == kViewButtons[v]) {
            // Nothing while the about window is up.
            if (!aboutShown())
                wall.chooseView(static_cast<playback::RightView>(v));
            return true;
        }
    for (int s = 1; s <= 4; ++s)
        if (name == kSortButtons[s].first) {
            wall.sortChosen(static_cast<playback::DirSort>(s));
            return true;
        }
    if (name == "pnlJinglesInd" || name == "Image19") {
        wall.bankIndicatorClicked();
        return true;
    }
    if (const int r = copyRowOfControl(control); r != 0) {
        wall.copyRowClicked(r);
        return true;
    }
    return false;
}

bool MainWindow::wallPressed(QWidget& control) {
    if (!station_)
        return false;
    // A paging button steps when it goes down; held, the main clock repeats it.
    struct Paging {
        const char* panel;
        const char* label;
        playback::PageButtons buttons;
        bool back;
        int hold;
    };
    static constexpr Paging kPaging[] = {
        {"pnlBackJingles", "lblBack", playback::PageButtons::Main, true, automation::kHoldWallBack},
        {"pnlForwardJingles", "lblForward", playback::PageButtons::Main, false,
         automation::kHoldWallForward},
        {"pnlBackJinglesCopy", "lblBackCopy", playback::PageButtons::Copy, true,
         automation::kHoldWall2Back},
        {"pnlForwardJinglesCopy", "lblForwardCopy", playback::PageButtons::Copy, false,
         automation::kHoldWall2Forward},
    };
    const QString name = control.objectName();
    for (const auto& p : kPaging) {
        if (name != p.panel && name != p.label)
            continue;
        if (p.back)
            station_->cartWall.pageBack(p.buttons);
        else
            station_->cartWall.pageForward(p.buttons);
        station_->cartWall.holdPaging(p.buttons, p.back, true);
        station_->clock.setHold(p.hold, true);
        return true;
    }
    return false;
}

void MainWindow::wallHovered(QWidget& control) {
    const QString name = control.objectName();
    for (int s = 1; s <= 4; ++s)
        if (name == kSortButtons[s].first) {
            station_->cartWall.hoverSort(s);
            return;
        }
    if (station_->cartWall.hoveredSort() != 0)
        station_->cartWall.hoverSort(0);
    for (int v = 1; v <= 5; ++v)
        if (name == kViewButtons[v]) {
            station_->cartWall.hoverView(static_cast<playback::RightView>(v));
            return;
        }
    if (station_->cartWall.hovered() != playback::RightView::None &&
        (name == "optionbtnpnl" || name == "setupjinglebtnpnl"))
        station_->cartWall.hoverView(playback::RightView::None);
}

} // namespace kestrane::shell
