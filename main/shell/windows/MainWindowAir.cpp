// The main window's on-air screen: the six lines, the directory line, the tools and the list's
// rows painted from the on-air screen's state, the fader, fade and mute panels of the level
// controls, and the clicks forwarded to their operations. No rule is decided here.

#include "common/CartFileName.h"
#include "main/shell/PlayerColours.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/MainWindowParts.h"
#include "main/shell/windows/QtText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QLabel>

#include <array>
#include <filesystem>

namespace kestrane::shell {

using namespace frame;

namespace {

// Copies the state of the on-air screen and the cart wall onto the window's labels, and turns
// clicks and drags into calls on that state. The paint methods read a line, row or tool and set
// texts, colours and visibility, mostly ending in applyLook. Controls are found by object name or
// by arrays counted from 1, so names given while building must match those tested in the click
// methods. What was last painted, where the LED read-outs and start labels stand and which knob is
// dragged are kept between calls. A knob drag runs press, move, release in that order.
constexpr ColourValue kGrey = 0x808080;
// Colour values hold blue in the high byte and red in the low one, the reverse of the usual web
// order: 0x808000 is blue 128, green 128, red 0.
constexpr ColourValue kTeal = 0x808000;
constexpr ColourValue kMuteGreen = 0x40FF00; // (0, 255, 64)
constexpr ColourValue kDisplaySelected = 0xFFFF00;

// The fader panel's design: three deck knobs on one slot, the master knob on its own.
constexpr ScreenRect kFaderPanel{0, 0, 250, 330};
constexpr ScreenRect kDeckSlot{10, 44, 150, 220};
constexpr ScreenRect kMasterSlot{176, 44, 64, 220};
constexpr int kKnobWidth = 40;
constexpr int kKnobHeight = 24;

} // namespace

// =============================================================================================
// The controls the frame did not have.
// =============================================================================================

void MainWindow::buildAirControls() {
    // The names given here are a contract: paintTools, showDeckMute and the mouse methods look
    // these controls up by the same strings, so a renamed control must be renamed there too.
    auto* stack = pnlStack_;
    // The paging step panels beside the automation button.
    const std::pair<const char*, const char*> steps[] = {
        {"pnl5Shift", "5"}, {"pnl10Shift", "10"}, {"pnl20Shift", "20"}};
    // Three panels 28 wide at a step of 30 stand at 317, 347 and 377, which leaves 2 pixels
    // between neighbours.
    int left = 317;
    for (const auto& [name, caption] : steps) {
        auto* p = make(stack, name, {left, 503, 28, 31}, caption);
        look_.apply(*p, kWhite, kGrey, Bevel::Lowered, 11, "plain", true);
        left += 30;
    }

    // The fade panel: the count-down of the operator's fade.
    auto* fade = make(pnlcenter_, "Panel173", {110, 230, 190, 60});
    look_.apply(*fade, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* fadeText = make(fade, "fadetimelbl", {6, 6, 178, 48}, "Fading: 5 secs");
    look_.apply(*fadeText, std::nullopt, kYellow, Bevel::None, 18, "plain", true);
    // Built hidden; showFadePanel replaces the sample text before it brings the panel up.
    fade->hide();

    // The mute panel: the program muted by a closure; a click un-mutes.
    auto* mute = make(pnlcenter_, "muteplaylistpnl", {90, 190, 230, 90});
    look_.apply(*mute, kRed, std::nullopt, Bevel::Raised);
    auto* muteText = make(mute, "Label615", {6, 6, 218, 78}, "Program Muted Remotely");
    look_.apply(*muteText, std::nullopt, kWhite, Bevel::None, 16, "plain", true);
    muteText->setWordWrap(true);
    mute->hide();

    // The slide faders: a knob per deck on one slot, the master knob on its own slot, and each
    // deck's mute button.
    auto* faders = make(pnlcenter_, "faderpnl", kFaderPanel);
    look_.apply(*faders, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* title = make(faders, "fadertitlelbl", {8, 4, 200, 20}, "Slide Faders");
    look_.apply(*title, std::nullopt, kWhite, Bevel::None, 12, "plain", true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* close = make(faders, "faderclosebtn", {222, 4, 20, 20}, "X");
    look_.apply(*close, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    // The slot is a sibling of the knobs, not their parent, so both have their y in the fader
    // panel's coordinates, as airMoved needs. It is made before them because later siblings lie on
    // top in Qt.
    auto* slot = make(faders, "fadepospnl", kDeckSlot);
    look_.apply(*slot, kBlack, std::nullopt, Bevel::Lowered);
    auto* master = make(faders, "masterfaderslot", kMasterSlot);
    look_.apply(*master, kBlack, std::nullopt, Bevel::Lowered);
    const char* mutes[] = {"pnlPlayOneMute", "pnlPlayTwoMute", "pnlPlayThreeMute"};
    for (int d = 1; d <= 3; ++d) {
        // Knobs stand at 17, 65 and 113. The last one ends at 153 and the slot at 160, so 7 pixels
        // stay free on both sides and 8 between knobs.
        const int x = kDeckSlot.left + 7 + (d - 1) * 48;
        auto* number = make(faders, ("faderlbl" + std::to_string(d)).c_str(),
                            {x, kDeckSlot.top - 16, kKnobWidth, 14}, QString::number(d));
        look_.apply(*number, std::nullopt, kAqua, Bevel::None, 11, "plain", true);
        // The deck number must stay the last character of the name: airPressed reads it back from
        // there, and showDeckMute and airMoved build the same name.
        auto* knob = make(faders, ("faderbtn" + std::to_string(d)).c_str(),
                          {x, kDeckSlot.top + 1, kKnobWidth, kKnobHeight});
        look_.apply(*knob, kSilver, std::nullopt, Bevel::Raised);
        auto* off = make(faders, mutes[d - 1],
                         {x, kDeckSlot.top + kDeckSlot.height + 6, kKnobWidth, 24}, "OFF");
        look_.apply(*off, kMuteGreen, kBlack, Bevel::Raised, 11, "plain", true);
    }
    auto* masterLabel =
        make(faders, "masterfaderlbl",
             {kMasterSlot.left, kMasterSlot.top - 16, kMasterSlot.width, 14}, "MASTER");
    look_.apply(*masterLabel, std::nullopt, kAqua, Bevel::None, 10, "plain", true);
    auto* masterKnob = make(faders, "masterfaderbtn",
                            {kMasterSlot.left + 7, kMasterSlot.top + 1, 50, kKnobHeight});
    look_.apply(*masterKnob, kSilver, std::nullopt, Bevel::Raised);
    // This inner panel covers the middle of the master knob and can receive the press itself,
    // which is why airPressed takes its name as well as the knob's.
    auto* inner = make(masterKnob, "Panel196", {18, 4, 14, 16});
    look_.apply(*inner, kRed, std::nullopt, Bevel::Lowered);
    faders->hide();
}

// =============================================================================================
// Painting the screen's state.
// =============================================================================================

ColourValue MainWindow::paintColour(playback::Paint paint, ColourValue idle) const {
    using playback::Paint;
    // Default stands for the control's own resting colour, which differs from caller to caller and
    // so comes in as idle. Player paints go through the player colour table, so they follow the
    // colours set there.
    switch (paint) {
    case Paint::Default:
        return idle;
    case Paint::Player1:
    case Paint::Player2:
    case Paint::Player3:
        return playerColours_[static_cast<std::size_t>(playback::playerOfPaint(paint))];
    case Paint::Silver:
        return kSilver;
    case Paint::Grey:
        return kGrey;
    case Paint::White:
        return kWhite;
    case Paint::Black:
        return kBlack;
    case Paint::Maroon:
        return kMaroon;
    case Paint::Navy:
        return kNavy;
    case Paint::Red:
        return kRed;
    }
    return idle;
}

// Paints one whole line, or the directory line, from the screen's state. The directory has its own
// named controls and returns early, because the rest works with arrays and names numbered for the
// six lines. The copy of the line stored near the end is what paintLineTime compares with later.
void MainWindow::paintLine(int k) {
    using playback::Paint;
    const playback::ScreenLine& l = station_->onAir.line(k);
    const bool directory = k == playback::OnAirScreen::kDirectory;
    auto* play = directory ? static_cast<QLabel*>(named("pnlPlayDirectory")) : playerPanels_[k];
    play->setText(q(l.play.text()));
    // Slot 7 of the idle colours belongs to the directory's PLAY panel; the six lines use their
    // own number.
    look_.setBackground(*play, paintColour(l.play.colour, playerPanelColours_[directory ? 7 : k]));
    look_.setInk(*play, l.play.redFont ? kRed : kWhite);
    if (directory) {
        static_cast<QLabel*>(named("lblCartDirectory"))->setText(q(l.cart));
        static_cast<QLabel*>(named("lblTitleDirectory"))->setText(q(l.title));
        static_cast<QLabel*>(named("lblTextDirectory"))->setText(q(l.text));
        auto* time = static_cast<QLabel*>(named("lblTimeDirectory"));
        time->setText(q(l.time));
        look_.setInk(*time, paintColour(l.timeInk, kBlack));
        look_.setBackground(*named("pnlDirectory"),
                            station_->onAir.cartDisplaySelected() ? kDisplaySelected : kWhite);
        auto* mark = static_cast<QLabel*>(named("lblDirectoryStartKillDate"));
        mark->setText(q(l.dateMark));
        mark->setVisible(!l.dateMark.empty());
        applyLook();
        return;
    }
    // Marker shapes are stored from 0 while players count from 1, hence p - 1 for the shape but p
    // for its colour in the loop below.
    play->setEnabled(l.play.enabled);
    for (QLabel* strip : markerStrips_[static_cast<std::size_t>(k)])
        strip->setVisible(l.markers);
    for (int p = 1; p <= 3; ++p)
        look_.setBackground(
            *markerShapes_[static_cast<std::size_t>(k)][static_cast<std::size_t>(p - 1)],
            playerColours_[static_cast<std::size_t>(p)]);
    ColourValue info = kInfoIdle;
    if (l.info == Paint::Maroon)
        info = kMaroon;
    else if (l.info == Paint::Navy)
        info = kNavy;
    else if (l.info == Paint::White)
        info = kWhite;
    look_.setBackground(*playerInfoPanels_[k], info);
    // The usual inks are pale, such as 0xFFC6C6, and would hardly show on a white panel, so cart,
    // title and text turn navy there.
    const bool onWhite = l.info == Paint::White;
    playerCartLabels_[k]->setText(q(l.cart));
    look_.setInk(*playerCartLabels_[k], onWhite ? kNavy : l.cartInk);
    playerTitleLabels_[k]->setText(q(l.title));
    look_.setInk(*playerTitleLabels_[k], onWhite ? kNavy : 0xFFC6C6);
    playerTextLabels_[k]->setText(q(l.text));
    look_.setInk(*playerTextLabels_[k], onWhite ? kNavy : 0xFFB3B3);
    playerTimeLabels_[k]->setText(q(l.time));
    look_.setInk(*playerTimeLabels_[k], paintColour(l.timeInk, kTimeInk));
    playerIntroExtroLabels_[k]->setText(q(l.introExtro));
    auto* number = listNumberPanels_[k];
    number->setText(l.numberShown ? QString::number(l.number) : QString());
    number->setVisible(l.numberShown);
    // Navy and red number panels need white ink to be readable. Other paints fall back to teal on
    // white, whatever colour they name.
    if (l.numberPanel == Paint::Navy || l.numberPanel == Paint::Red) {
        look_.setBackground(*number, paintColour(l.numberPanel, kWhite));
        look_.setInk(*number, kWhite);
    } else {
        look_.setBackground(*number, kWhite);
        look_.setInk(*number, kTeal);
    }
    auto* type = static_cast<QLabel*>(named(("imgCart_Type" + std::to_string(k)).c_str()));
    // A picture of "-" leaves the label visible but blank, while an empty picture hides it.
    type->setText(q(l.typePicture == "-" ? std::string() : l.typePicture));
    type->setVisible(!l.typePicture.empty());
    // The rotation mark is looked up with a null test, so a line without that label is simply
    // passed over.
    if (QWidget* rotation = named(("lblCartRot" + std::to_string(k)).c_str()))
        rotation->setVisible(l.rotationMark);
    std::string tag;
    // The cart number names the file: one that could reach outside the folder names none.
    if (const auto file = common::taggedTextFile(station_->rootDir, l.cart); l.tagMark && file)
        tag = file->string();
    // The path is written on each full paint, empty when there is no tag, so a line does not keep
    // the file of the cart it showed before.
    playerTagFiles_[static_cast<std::size_t>(k)] = tag;
    playerTagLabels_[k]->setVisible(l.tagMark);
    paintLineIndicator(k, l);

    // The player's LED read-outs stand on the line it is shown on.
    for (int p = 1; p <= 3; ++p) {
        if (l.ledPlayer == p)
            placeLed(p, k, l.ledIntro);
        else if (ledLine_[static_cast<std::size_t>(p)] == k)
            placeLed(p, 0, false);
    }
    // The LED read-out takes the place of the plain time label, so the two are not shown together.
    // The intro label gives way only when the intro read-out is up too, or when it has no text.
    playerTimeLabels_[k]->setVisible(l.ledPlayer == 0);
    playerIntroExtroLabels_[k]->setVisible(!(l.ledPlayer != 0 && l.ledIntro) &&
                                           !l.introExtro.empty());
    placeStartLabel(k, l);
    paintedLines_[static_cast<std::size_t>(k)] = l;
    applyLook();
}

void MainWindow::placeStartLabel(int k, const playback::ScreenLine& l) {
    // Line k shows player 1 or 2 when the view's top is a deck line: -2 is player 1, -1 player 2.
    const int deck = station_->playList.Schedulemark() + k - 1;
    const int p = deck == -2 ? 1 : deck == -1 ? 2 : 0;
    // Clears a label left on this line by a player who is no longer here. Without it, scrolling
    // would leave the old start time standing on the line. Inside the loop q is a player number
    // and hides the text function of that name.
    for (int q = 1; q <= 2; ++q) {
        QLabel* label = startLabels_[static_cast<std::size_t>(q)];
        if (q != p && startLine_[static_cast<std::size_t>(q)] == k && label) {
            label->hide();
            startLine_[static_cast<std::size_t>(q)] = 0;
        }
    }
    if (p == 0)
        return;
    QLabel*& label = startLabels_[static_cast<std::size_t>(p)];
    // Made on first use and kept. Its parent is that of the first PLAY panel it lay on, and its
    // place is later taken from any line's panel geometry, so the six PLAY panels must share one
    // parent.
    if (!label) {
        label = new QLabel(playerPanels_[k]->parentWidget());
        label->setObjectName(p == 1 ? "lblP1start" : "lblP2start");
        label->setAlignment(Qt::AlignCenter);
        // Mouse events pass through the label to the PLAY panel beneath, which is the control
        // airClicked looks for.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        look_.apply(*label, std::nullopt, kWhite, Bevel::None, 8, "plain", false);
    }
    startLine_[static_cast<std::size_t>(p)] = k;
    if (l.startLabel.empty()) {
        label->hide();
        return;
    }
    // The cued event's start time of day, on the lower part of its disabled PLAY panel.
    const QRect play = playerPanels_[k]->geometry();
    // Covers the lowest third: a panel 60 high gives a label 40 down and 20 high.
    label->setGeometry(play.x(), play.y() + play.height() * 2 / 3, play.width(), play.height() / 3);
    label->setText(q(l.startLabel));
    look_.setInk(*label, kWhite);
    label->show();
    label->raise();
}

void MainWindow::paintLineIndicator(int k, const playback::ScreenLine& l) {
    using playback::Paint;
    if (l.indicator != Paint::Default) {
        look_.setBackground(*playerIndPanels_[k], paintColour(l.indicator, kSilver));
        return;
    }
    // Read from the looks kept beside the controls: the line's time calls this every tick.
    const std::optional<ColourValue> tone = MainLook::backgroundOf(*playerIndPanels_[k]);
    const auto playerColour = [&tone](ColourValue c) { return tone == colourToRgb(c); };
    // With no paint of its own, the indicator goes back to its resting colour only if it still
    // wears a player's colour. Another tone is left as it is, which also spares a repaint on most
    // ticks.
    if (tone && (playerColour(playerColours_[1]) || playerColour(playerColours_[2]) ||
                 playerColour(playerColours_[3])))
        look_.setBackground(*playerIndPanels_[k],
                            kIndicatorColours[static_cast<std::size_t>(k - 1)]);
}

// The light repaint for a running time: it touches the time text and the indicator only. It reads
// the stored copy of the line, so paintLine must have painted line k at least once before.
void MainWindow::paintLineTime(int k) {
    const playback::ScreenLine& l = station_->onAir.line(k);
    // The player ticks faster than its time's tenths change. A time label under the player's
    // LED read-out is hidden: paintLine sets its text when it shows it again.
    std::string& painted = paintedLines_[static_cast<std::size_t>(k)]->time;
    if (painted != l.time) {
        if (!playerTimeLabels_[k]->isHidden())
            playerTimeLabels_[k]->setText(q(l.time));
        // Recorded even when the label is hidden, so the same text is not compared as new on the
        // next tick.
        painted = l.time;
    }
    paintLineIndicator(k, l);
    applyLook();
}

// Moves player p's two read-outs into line k's info panel and records where they are. A k outside
// 1 to 6 hides them; paintLine passes 0 for that.
void MainWindow::placeLed(int p, int k, bool intro) {
    QLabel* time = ledPanels_[static_cast<std::size_t>(kLedPlayer1Time + p - 1)];
    QLabel* introPanel = ledPanels_[static_cast<std::size_t>(kLedPlayer1Intro + p - 1)];
    ledLine_[static_cast<std::size_t>(p)] = k;
    if (k < 1 || k > 6) {
        time->hide();
        introPanel->hide();
        return;
    }
    // Qt's setParent moves a widget to the new parent's corner and hides it. The geometry is
    // therefore saved first and put back after, and the show further down is needed even if the
    // read-out was visible before.
    if (time->parentWidget() != playerInfoPanels_[k]) {
        const QRect t = time->geometry();
        const QRect i = introPanel->geometry();
        time->setParent(playerInfoPanels_[k]);
        introPanel->setParent(playerInfoPanels_[k]);
        time->setGeometry(t);
        introPanel->setGeometry(i);
    }
    // `LEDPlayTime`: the player's colour on navy.
    const auto timeRow = static_cast<LedPanel>(static_cast<int>(LedPanel::Time1) + p - 1);
    // The row is found by counting on from player 1's entry, so the entries for players 1, 2 and 3
    // must stay next to each other and in order. The indicators in paintTools rely on the same.
    const auto introRow = static_cast<LedPanel>(static_cast<int>(LedPanel::Intro1) + p - 1);
    station_->screen.colourLedRow(playerColours_[static_cast<std::size_t>(p)],
                                  kLedPlayer1Time + p - 1, 3, 9);
    station_->screen.colourLedPanel(timeRow, kNavy, 3, 9);
    station_->screen.colourLedPanel(introRow, kNavy, 5, 8);
    look_.setBackground(*time, kNavy);
    look_.setBackground(*introPanel, kNavy);
    time->show();
    time->raise();
    introPanel->setVisible(intro);
    if (intro)
        introPanel->raise();
}

void MainWindow::paintTools() {
    const playback::OnAirScreen& s = station_->onAir;
    // An armed tool is white on grey, an idle one black on white. An empty caption keeps the text
    // already there, so Pause and Clear keep theirs while Cut switches between CUT and PASTE.
    auto tool = [&](const char* name, bool armed, const std::string& caption) {
        auto* w = static_cast<QLabel*>(named(name));
        look_.setBackground(*w, armed ? kGrey : kWhite);
        look_.setInk(*w, armed ? kWhite : kBlack);
        if (!caption.empty())
            w->setText(q(caption));
    };
    tool("pnlPause", s.pauseArmed(), "");
    tool("pnlClear", s.clearArmed(), "");
    tool("pnlCut", s.cutArmed(), s.cutShowsPaste() ? "PASTE" : "CUT");
    const std::pair<const char*, int> cues[] = {
        {"pnlPreview", playback::OnAirScreen::kPreview},
        {"pnlPreviewLast", playback::OnAirScreen::kPreviewLast}};
    for (const auto& [name, button] : cues) {
        auto* w = static_cast<QLabel*>(named(name));
        const bool selected = button == playback::OnAirScreen::kPreview ? s.cueFirst().selected
                                                                        : s.cueLast().selected;
        look_.setBackground(*w, selected ? playerColours_[3] : kWhite);
        look_.setInk(*w, kBlack);
        w->setText(q(s.cueCaption(button)));
    }
    const std::pair<const char*, int> steps[] = {
        {"pnl5Shift", 5}, {"pnl10Shift", 10}, {"pnl20Shift", 20}};
    for (const auto& [name, step] : steps) {
        QWidget* w = named(name);
        // The lit panel is the one whose number equals the chosen step, so choosing another step
        // puts out the first; a step other than 5, 10 or 20 lights none.
        const bool on = s.pageStep() == step;
        look_.setBackground(*w, on ? kMaroon : kWhite);
        look_.setInk(*w, on ? kWhite : kGrey);
        look_.setBevel(*w, on ? Bevel::Raised : Bevel::Lowered);
    }
    // The player indicators: silver free, the player's colour running, grey paused.
    for (int p = 1; p <= 3; ++p) {
        const playback::Indicator ind = s.indicator(p);
        const ColourValue back = ind == playback::Indicator::Running
                                     ? playerColours_[static_cast<std::size_t>(p)]
                                 : ind == playback::Indicator::Paused ? kGrey
                                                                      : kSilver;
        const auto panel = static_cast<LedPanel>(static_cast<int>(LedPanel::Ind1) + p - 1);
        station_->screen.colourLedRow(ind == playback::Indicator::Running ? kNavy : kBlack,
                                      kLedPlayer1Ind + p - 1, 3, 7);
        station_->screen.colourLedPanel(panel, back, 3, 7);
        // A player that stopped shows no time left of the cart it played.
        if (ind == playback::Indicator::Free && !station_->engine.timerRunning(p))
            station_->screen.showPlayerTimes(p, 0, 0);
    }
    // This sets whether the schedule check can be used; paintListTools, called next, decides
    // whether it is seen at all.
    named("lblCheckSchedule")->setEnabled(s.playListMode() && !station_->engine.automationOn());
    paintListTools();
    // BOTTOM shows how many events the list holds (`lblFiveHundred`).
    static_cast<QLabel*>(named("pnl500"))->setText("BOTTOM\n" + QString::number(s.countShown()));
    applyLook();
}

void MainWindow::paintListTools() {
    // Cart machines have no list to step through, cut from or check: those tools go, and the
    // automation button waits for the play list. "Clear Once Done" serves the cart machines.
    const bool list = station_->onAir.playListMode();
    // Cut, top and bottom need both play list mode and the wall's edit tools, while back, forward
    // and the check need the mode alone.
    const bool edit = list && station_->cartWall.editToolsShown();
    for (const char* tool : {"pnlCut", "pnl1", "pnl500"})
        named(tool)->setVisible(edit);
    for (const char* tool : {"pnlBack", "pnlForward", "lblCheckSchedule"})
        named(tool)->setVisible(list);
    named("pnlAutomation")->setEnabled(list);
    named("chkClearPlayInfo")->setVisible(!list);
}

// Fills row r and picks its background in order of rank: the player's colour if it is playing,
// grey if paused, else the idle colour. The same number indexes the labels, the idle colours and
// the panel.
void MainWindow::paintRow(int r) {
    const playback::WallRow& row = station_->onAir.row(r);
    const auto i = static_cast<std::size_t>(r);
    listColumnLabels_[0][i]->setText(q(row.cart));
    listColumnLabels_[1][i]->setText(q(row.title));
    listColumnLabels_[2][i]->setText(q(row.time));
    listColumnLabels_[3][i]->setText(q(row.text));
    QLabel* mark = listColumnLabels_[4][i];
    mark->setText(q(row.dateWarning));
    mark->setVisible(!row.dateWarning.empty());
    if (!row.dateWarning.empty()) {
        // "BEFORE START DATE" maroon on yellow, "AFTER KILL DATE" yellow on maroon.
        const bool before = row.dateWarning.rfind("BEFORE", 0) == 0;
        look_.setBackground(*mark, before ? kYellow : kMaroon);
        look_.setInk(*mark, before ? kMaroon : kYellow);
    }
    // An idle row shows its wall colour under a bank; under the directory it is white, with
    // the column of the current sort in the sort's colour on every row, empty rows too.
    const playback::CartWall& wall = station_->cartWall;
    const bool bank = wall.indicatorPurple();
    ColourValue back = bank ? rowColours_[i] : kWhite;
    static constexpr ColourValue kSortColours[] = {0, 16711680, 16744448, 16755801, 0x0000FF};
    static constexpr int kSortColumn[] = {0, 0, 1, 3, 2}; // cart, title, text, time labels
    // The sort's number indexes both tables, so a new sort needs an entry in each. Sort 3 gives
    // column 3, the text label, and colour 16755801; sorts 0 and 1 both mark the cart column and
    // differ in colour.
    const int sort = static_cast<int>(wall.dirSort());
    // Stops before column 4, whose date warning has had its own colours set above. Cleared labels
    // let the row panel's colour show through.
    for (int c = 0; c < 4; ++c) {
        QLabel* label = listColumnLabels_[static_cast<std::size_t>(c)][i];
        if (!bank && c == kSortColumn[sort]) {
            look_.setBackground(*label, kSortColours[sort]);
            look_.setInk(*label, kWhite);
        } else {
            look_.clearBackground(*label);
            look_.setInk(*label, kBlack);
        }
    }
    if (row.playing && row.player >= 1 && row.player <= 3)
        back = playerColours_[static_cast<std::size_t>(row.player)];
    else if (row.paused)
        back = kGrey;
    look_.setBackground(*listRowPanels_[r], back);
    look_.setBevel(*listRowPanels_[r], row.playing ? Bevel::Raised : Bevel::None);
    applyLook();
}

// =============================================================================================
// The level controls' panels.
// =============================================================================================

void MainWindow::showFadePanel(bool shown, const std::string& text) {
    // The text is set even when the panel is being hidden.
    static_cast<QLabel*>(named("fadetimelbl"))->setText(q(text));
    QWidget* panel = named("Panel173");
    panel->setVisible(shown);
    if (shown)
        panel->raise();
}

void MainWindow::showMutePanel(bool shown) {
    QWidget* panel = named("muteplaylistpnl");
    panel->setVisible(shown);
    if (shown)
        panel->raise();
}

void MainWindow::showDeckMute(int deck, bool muted) {
    const char* mutes[] = {"pnlPlayOneMute", "pnlPlayTwoMute", "pnlPlayThreeMute"};
    // Checked before the array is read, since deck - 1 would otherwise fall outside the three
    // names.
    if (deck < 1 || deck > 3)
        return;
    look_.setBackground(*named(mutes[deck - 1]), muted ? kRed : kMuteGreen);
    // A disabled knob is refused by airPressed, so a muted deck's fader cannot be dragged until it
    // is un-muted.
    named(("faderbtn" + std::to_string(deck)).c_str())->setEnabled(!muted);
    applyLook();
}

// The text is kept even with no station attached; passing it on to the status line needs one.
void MainWindow::showHint(const std::string& text) {
    hint_ = text;
    // The on-air screen's and the cart wall's hints go to the status line, as the hint rules'.
    if (station_)
        station_->screen.hints().setHint(text);
}

// =============================================================================================
// The clicks.
// =============================================================================================

int MainWindow::lineOfControl(const QWidget& control) const {
    // A click may land on a label inside the panel, so descendants count as the line too. The LED
    // read-outs are among them once placeLed has moved them there, and airClicked has to leave
    // them out by name. 0 means no line.
    for (int k = 1; k <= 6; ++k)
        if (&control == playerInfoPanels_[k] || playerInfoPanels_[k]->isAncestorOf(&control))
            return k;
    return 0;
}

int MainWindow::rowOfControl(const QWidget& control) const {
    for (int r = 1; r <= 30; ++r)
        if (&control == listRowPanels_[r] || listRowPanels_[r]->isAncestorOf(&control))
            return r;
    return 0;
}

// Finds the operation for a clicked control and returns true if one was called. The order matters:
// single controls such as the indicator and tag mark are tested before the line test, which would
// accept anything inside the info panel.
bool MainWindow::airClicked(QWidget& control) {
    if (!station_)
        return false;
    playback::OnAirScreen& s = station_->onAir;
    const QString name = control.objectName();
    for (int k = 1; k <= 6; ++k)
        if (&control == playerPanels_[k]) {
            s.operateButton(k);
            return true;
        }
    for (int k = 1; k <= 6; ++k)
        if (&control == playerTagLabels_[k] || &control == playerTimedLabels_[k])
            return false; // the tag mark and the "Timed" label open the tagged text
    for (int k = 1; k <= 6; ++k)
        if (&control == playerIndPanels_[k]) {
            s.lineIndicatorClicked(k);
            return true;
        }
    if (const int k = lineOfControl(control);
        k != 0 && !name.startsWith("LEDDigit") && !name.startsWith("pnlLED")) {
        s.lineClicked(k);
        return true;
    }
    if (const int r = rowOfControl(control); r != 0) {
        station_->cartWall.rowClicked(r);
        return true;
    }
    // Tested ahead of the directory display, whose test also accepts whatever lies inside it.
    if (name == "pnlPlayDirectory") {
        s.operateButton(playback::OnAirScreen::kDirectory);
        return true;
    }
    if (name == "pnlDirectory" || (named("pnlDirectory")->isAncestorOf(&control))) {
        s.cartDisplayClicked();
        return true;
    }
    if (name == "pnlPreview" || name == "pnlPreviewLast") {
        s.operateButton(name == "pnlPreview" ? playback::OnAirScreen::kPreview
                                             : playback::OnAirScreen::kPreviewLast);
        return true;
    }
    if (name == "pnlPause") {
        s.togglePause();
        return true;
    }
    if (name == "pnlCut" || name == "pnlClear") {
        s.clearOrCutClicked(name == "pnlCut");
        return true;
    }
    if (name == "pnl1") {
        s.goToTop();
        return true;
    }
    if (name == "pnl500") {
        s.goToBottom();
        return true;
    }
    if (name == "pnl5Shift" || name == "pnl10Shift" || name == "pnl20Shift") {
        s.choosePageStep(name == "pnl5Shift" ? 5 : name == "pnl10Shift" ? 10 : 20);
        return true;
    }
    if (name == "lblCheckSchedule") {
        s.checkSchedule();
        return true;
    }
    if (name == "Panel188") {
        station_->levels.startFade();
        return true;
    }
    // The text label covers 218 by 78 of the panel's 230 by 90, so most clicks land on it and it
    // must count as the panel.
    if (name == "muteplaylistpnl" || name == "Label615") {
        station_->levels.MutePlayList(false);
        return true;
    }
    if (name == "pnlPlayOneMute" || name == "pnlPlayTwoMute" || name == "pnlPlayThreeMute") {
        station_->levels.toggleDeckMute(name == "pnlPlayOneMute"   ? 1
                                        : name == "pnlPlayTwoMute" ? 2
                                                                   : 3);
        return true;
    }
    if (name == "Panel193" || name == "faderclosebtn") {
        Openpanel(*named("faderpnl"));
        return true;
    }
    return false;
}

// Starts a knob drag and returns true, or reports a press on a PLAY panel and still returns false,
// so that the press is not claimed.
bool MainWindow::airPressed(QWidget& control) {
    if (!station_)
        return false;
    const QString name = control.objectName();
    QWidget* faders = named("faderpnl");
    // -1 is no knob, 0 the master and 1 to 3 the decks; "faderbtn2" gives 2. draggedKnob_ uses the
    // same numbers.
    int knob = -1;
    if (name.startsWith("faderbtn"))
        knob = name.right(1).toInt();
    else if (name == "masterfaderbtn" || name == "Panel196")
        knob = 0;
    if (knob >= 0 && control.isEnabled()) {
        // A press on the inner panel is measured from the master knob itself, whose y is in the
        // fader panel's coordinates like the cursor's.
        QWidget* k = knob == 0 ? named("masterfaderbtn") : &control;
        const int cursorY = faders->mapFromGlobal(QPoint(0, pressY_)).y();
        draggedKnob_ = knob;
        station_->levels.knobPressed(cursorY, k->y());
        return true;
    }
    for (int k = 1; k <= 6; ++k)
        if (&control == playerPanels_[k])
            station_->onAir.holdLinePressed(k);
    return false;
}

// Works only between a knob press and its release, and with a drag the levels also know of. The y
// comes in as a global position and is brought into the fader panel's coordinates, where the slot
// and knob are measured.
bool MainWindow::airMoved(QWidget&, int globalY) {
    if (!station_ || draggedKnob_ < 0 || !station_->levels.dragging())
        return false;
    QWidget* faders = named("faderpnl");
    const int y = faders->mapFromGlobal(QPoint(0, globalY)).y();
    QWidget* knob = draggedKnob_ == 0 ? named("masterfaderbtn")
                                      : named(("faderbtn" + std::to_string(draggedKnob_)).c_str());
    QWidget* slot = named(draggedKnob_ == 0 ? "masterfaderslot" : "fadepospnl");
    // The master knob travels by the height of deck 1's knob, as the deck knobs do.
    const playback::FaderTravel travel{slot->y(), slot->height(), named("faderbtn1")->height()};
    // The levels answer with the knob's new top, or with nothing, in which case it stays put; x is
    // kept, so a knob slides straight up and down. The move counts as handled either way.
    if (const auto top = station_->levels.knobMoved(draggedKnob_, y, travel))
        knob->move(knob->x(), *top);
    return true;
}

// Ends a knob drag if there was one, then releases the held line in either case, since airPressed
// may have started a hold and not a drag.
void MainWindow::airReleased(QWidget&) {
    if (!station_)
        return;
    if (draggedKnob_ >= 0) {
        station_->levels.knobReleased();
        draggedKnob_ = -1;
    }
    station_->onAir.holdLineReleased();
}

} // namespace kestrane::shell
