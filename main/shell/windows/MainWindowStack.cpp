// The main window's player stack, the left column: the clock strip with its LED read-outs and
// the meter strip, the six players, the edit tools and the automation button; the clocks' and
// automation's views that paint them.

#include "main/shell/windows/MainWindowParts.h"

#include "platform/widgets/LedDigit.h"

#include <QLabel>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace kestrane::shell {

using namespace frame;

// =============================================================================================
// The stack's controls at their design places.
// =============================================================================================

void MainWindow::buildClockStrip(QWidget* stack) {
    auto* strip = make(stack, "pnlDateTime", {0, 0, kStackWidth, 32});
    look_.apply(*strip, kBlack, std::nullopt, Bevel::None);
    ledPanels_[kLedClockRow] = make(strip, "pnlClock", {4, 0, 130, 32});
    look_.apply(*ledPanels_[kLedClockRow], kBlack, std::nullopt, Bevel::None);
    ledPanels_[kLedScheduleRow] = make(strip, "pnlScheduleTime", {138, 0, 150, 32});
    look_.apply(*ledPanels_[kLedScheduleRow], kBlack, std::nullopt, Bevel::None);
    auto* date = make(strip, "pnlDate", {138, 4, 118, 24});
    look_.apply(*date, kBlack, kAqua, Bevel::None, 14, "plain", true);
    auto* pl5 = make(strip, "PL5", {262, 9, 14, 14});
    look_.apply(*pl5, kButtonOff, std::nullopt, Bevel::Lowered);
    // The sound-card LED: a click searches for the unit's codecs again. The contemporary look
    // hides it with the other status LEDs (the Sound Cards panel's "Auto-assign" stays).
    auto* soundLed = make(strip, "soundcardled", {262, 9, 14, 14});
    look_.apply(*soundLed, kButtonOff, std::nullopt, Bevel::Lowered);
    // Panel92, the narrow strip beside PL5: a click minimises and restores the program.
    auto* panel92 = make(strip, "Panel92", {277, 2, 4, 28});
    look_.apply(*panel92, kBlack, std::nullopt, Bevel::None);
    auto* pg = make(strip, "pgpnl", {282, 5, 36, 22}, "00");
    look_.apply(*pg, kBlack, kSilver, Bevel::Lowered, 12, "plain", true);
    auto* time = makeReadout(strip, "newlooktimepnl", {322, 4, 84, 24});
    look_.apply(*time, kBlack, kAqua, Bevel::None, 13, "plain", true);
    time->hide();

    auto* meter = make(stack, "newmeterpnl", {0, 32, kStackWidth, 62});
    look_.apply(*meter, kDarkBlue, std::nullopt, Bevel::None);
    const char* indicators[] = {"pnlPlayOneInd", "pnlPlayTwoInd", "pnlPlayThreeInd"};
    for (int p = 0; p < 3; ++p) {
        ledPanels_[kLedPlayer1Ind + p] = make(meter, indicators[p], {4 + 60 * p, 3, 56, 56});
        look_.apply(*ledPanels_[kLedPlayer1Ind + p], kBlack, std::nullopt, Bevel::Lowered);
    }
    auto* next = make(meter, "nexttimelbl", {186, 6, 122, 22}, "Automation off...");
    look_.apply(*next, std::nullopt, kAqua, Bevel::None, 12, "plain", true);
    next->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* nextTime = makeReadout(meter, "newtimelbl", {186, 30, 120, 26}, "00:00.0");
    // The meter's own colour: the count-down changes every second.
    look_.apply(*nextTime, kDarkBlue, kWhite, Bevel::None, 20, "plain", true);
    nextTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* call = make(meter, "calllbl", {310, 6, 94, 24});
    look_.apply(*call, std::nullopt, kWhite, Bevel::None, 18, "plain", true);
    call->hide();
    auto* random = make(meter, "randomlbl", {310, 34, 94, 20}, "RANDOM");
    look_.apply(*random, kYellow, kBlack, Bevel::Raised, 11, "plain", true);
    random->hide();
}

void MainWindow::buildPlayers(QWidget* stack) {
    for (int n = 1; n <= 6; ++n) {
        const int top = kPlayerTop + (n - 1) * kPlayerStep;
        const QString i = QString::number(n);
        auto name = [&](const char* base, const char* suffix = "") {
            return (QString(base) + i + suffix).toStdString();
        };
        playerIndPanels_[n] =
            make(stack, name("pnlPlay", "Ind").c_str(), {2, top, 5, kPlayerHeight});
        playerPanels_[n] = make(stack, name("pnlPlay").c_str(), {9, top, 78, kPlayerHeight});
        look_.apply(*playerPanels_[n], std::nullopt, kWhite, Bevel::Raised, 12, "plain", true);
        playerPanels_[n]->setWordWrap(true);
        // The "P 1,2,3" markers on the PLAY panel: a white bar over a white strip with three
        // squares in the players' colours, numbered 1, 2 and 3. They only show what the line
        // may play in; a click goes through them to the PLAY panel.
        auto* whiteTop = make(playerPanels_[n], name("pnlPlay", "WhiteTop").c_str(),
                              {4, kPlayerHeight - 19, 70, 1});
        auto* white = make(playerPanels_[n], name("pnlPlay", "White").c_str(),
                           {4, kPlayerHeight - 17, 70, 14});
        markerStrips_[n] = {whiteTop, white};
        for (QLabel* strip : markerStrips_[n]) {
            look_.apply(*strip, kWhite, std::nullopt, Bevel::None);
            strip->setAttribute(Qt::WA_TransparentForMouseEvents);
            strip->hide();
        }
        const char* shapes[] = {"shpPlayOne", "shpPlayTwo", "shpPlayThree"};
        const char* numbers[] = {"lblPlayOne", "lblPlayTwo", "lblPlayThree"};
        for (int p = 0; p < 3; ++p) {
            auto* shape = make(white, name(shapes[p]).c_str(), {2 + 23 * p, 1, 20, 12});
            auto* figure =
                make(shape, name(numbers[p]).c_str(), {0, 0, 20, 12}, QString::number(p + 1));
            look_.apply(*shape, playerColours_[static_cast<std::size_t>(p + 1)], std::nullopt,
                        Bevel::None);
            look_.apply(*figure, std::nullopt, kBlack, Bevel::None, 9, "plain", true);
            for (QLabel* w : {shape, figure})
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
            markerShapes_[n][static_cast<std::size_t>(p)] = shape;
        }
        auto* info = make(stack, name("pnlPlay", "Info").c_str(), {89, top, 318, kPlayerHeight});
        playerInfoPanels_[n] = info;
        look_.apply(*info, kInfoIdle, std::nullopt, Bevel::Raised);
        auto label = [&](const char* base, ScreenRect d, ColourValue ink, int px,
                         const char* face = "plain") {
            auto* l = make(info, name(base).c_str(), d);
            look_.apply(*l, std::nullopt, ink, Bevel::None, px, face);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            return l;
        };
        playerCartLabels_[n] = label("lblCart", {4, 2, 80, 18}, kCartInk, 13, "lucida");
        playerTitleLabels_[n] = label("lblTitle", {88, 2, 226, 18}, kTitleInk, 13);
        playerTitleLabels_[n]->setProperty("bold", "true");
        playerTextLabels_[n] = label("lblText", {88, 21, 226, 18}, kTextInk, 12);
        // Wide enough for the time of day at which the list runs out (hh:mm:ss.t), which
        // player 3's line shows while automation runs.
        playerTimeLabels_[n] = label("lblTime", {18, 21, 69, 18}, kTimeInk, 12, "lucida");
        playerIntroExtroLabels_[n] = label("lblIntroExtro", {20, 40, 66, 18}, kIntroInk, 10);
        listNumberPanels_[n] = make(info, name("pnlListNumber").c_str(), {88, 40, 36, 18});
        look_.apply(*listNumberPanels_[n], std::nullopt, kIntroInk, Bevel::None, 10);
        playerTagLabels_[n] = label("lblTagText", {128, 40, 64, 18}, kYellow, 10);
        playerTagLabels_[n]->setText("TAGGED");
        playerTagLabels_[n]->hide();
        // The timed mark: beside the intro, clear of the artist's text.
        playerTimedLabels_[n] = label("tlbl", {52, 40, 36, 18}, kYellow, 10);
        playerTimedLabels_[n]->setText("Timed");
        playerTimedLabels_[n]->hide();
        auto* type = make(info, name("imgCart_Type").c_str(), {296, 40, 18, 18});
        look_.apply(*type, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
        type->lower();
        auto* rotation = label("lblCartRot", {196, 40, 96, 18}, kTitleInk, 10);
        rotation->setText("ROTATION");
        rotation->hide();
    }
}

void MainWindow::buildTools(QWidget* stack) {
    const std::pair<const char*, const char*> tools[] = {
        {"pnl1", "TOP\n1"},    {"pnlBack", "UP"},      {"pnlForward", "DOWN"},
        {"pnl500", "BOTTOM"},  {"pnlCut", "CUT"},      {"pnlClear", "CLEAR"},
        {"pnlPause", "PAUSE"}, {"pnlPreview", "<CUE"}, {"pnlPreviewLast", "CUE>"},
    };
    int left = 4;
    for (const auto& [name, caption] : tools) {
        auto* b = make(stack, name, {left, 468, 43, 32}, caption);
        // BOTTOM is the widest word of the row: two sizes smaller it shows whole.
        const int fontPx = std::string_view(name) == "pnl500" ? 8 : 10;
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, fontPx, "plain", true);
        left += 45;
    }
    // The automation button leaves room for OPTIONS/STACK, the play list's save and open
    // buttons and the paging step panels at its right. With automation on, the animation
    // recolours it ten times a second: it draws its caption from the pictures of its letters.
    // Its caption's size lets "START AUTOMATION" show whole in the widest of the faces.
    auto* automation = makeReadout(stack, "pnlAutomation", {4, 503, 181, 31});
    look_.apply(*automation, kMaroon, kWhite, Bevel::Raised, 15, "plain", true);
    // The play list's save and open buttons for its one-cart-a-line files: their captions take
    // two lines, and the paging step panels beside them give up a little width for them.
    const std::pair<const char*, const char*> files[] = {{"Panel183", "Save\nPlaylist"},
                                                         {"Panel184", "Load\nPlaylist"}};
    int fileLeft = 247;
    for (const auto& [name, caption] : files) {
        auto* b = make(stack, name, {fileLeft, 503, 33, 31}, caption);
        look_.apply(*b, kListFileBlue, kWhite, Bevel::Raised, 7, "plain", true);
        fileLeft += 35;
    }
}

void MainWindow::buildLeds() {
    // Rows 4..6: each player's time panel; rows 10..12: the intro panels.
    for (int p = 1; p <= 3; ++p) {
        ledPanels_[kLedPlayer1Time + p - 1] =
            make(playerInfoPanels_[p], ("pnlLEDTime" + std::to_string(p)).c_str(), {4, 21, 80, 18});
        ledPanels_[kLedPlayer1Intro + p - 1] = make(
            playerInfoPanels_[p], ("pnlLEDIntro" + std::to_string(p)).c_str(), {20, 40, 44, 18});
    }
    ledPanel(ledPanels_[kLedClockRow], kLedClockRow,
             {{1, "LEDDigitClock1"},
              {2, "LEDDigitClock2"},
              {3, "LEDDigitClock3"},
              {4, "LEDDigitClock4"},
              {5, "LEDDigitClock5"},
              {6, "LEDDigitClock6"},
              {7, "LEDDigitClockColon1"},
              {8, "LEDDigitClockColon2"}});
    ledPanel(ledPanels_[kLedScheduleRow], kLedScheduleRow,
             {{1, "LEDDigitSchedTime1"},
              {2, "LEDDigitSchedTime2"},
              {3, "LEDDigitSchedTime3"},
              {4, "LEDDigitSchedTime4"},
              {5, "LEDDigitSchedTime5"},
              {6, "LEDDigitSchedTime6"},
              {7, "LEDDigitSchedTime7"},
              {8, "LEDDigitSchedTimeColon1"},
              {9, "LEDDigitSchedTimeColon2"},
              {10, "LEDDigitSchedTimePoint"}});
    const char* ind[] = {"One", "Two", "Three"};
    for (int p = 1; p <= 3; ++p) {
        const std::string t = "LEDDigit" + std::to_string(p) + "Time";
        const std::vector<std::string> timeNames{t + "1", t + "2",     t + "3",    t + "4",
                                                 t + "5", t + "Colon", t + "Point"};
        ledPanel(ledPanels_[kLedPlayer1Time + p - 1], kLedPlayer1Time + p - 1,
                 {{3, timeNames[0].c_str()},
                  {4, timeNames[1].c_str()},
                  {5, timeNames[2].c_str()},
                  {6, timeNames[3].c_str()},
                  {7, timeNames[4].c_str()},
                  {8, timeNames[5].c_str()},
                  {9, timeNames[6].c_str()}});
        const std::string n = std::string("LEDDigit") + ind[p - 1] + "Ind";
        const std::vector<std::string> indNames{n + "1", n + "2", n + "3", n + "4", n + "Colon"};
        ledPanel(ledPanels_[kLedPlayer1Ind + p - 1], kLedPlayer1Ind + p - 1,
                 {{3, indNames[0].c_str()},
                  {4, indNames[1].c_str()},
                  {5, indNames[2].c_str()},
                  {6, indNames[3].c_str()},
                  {7, indNames[4].c_str()}});
        const std::string i = "LEDDigit" + std::to_string(p + 3) + "Intro";
        const std::vector<std::string> introNames{i + "1", i + "2", i + "3", i + "Point"};
        ledPanel(ledPanels_[kLedPlayer1Intro + p - 1], kLedPlayer1Intro + p - 1,
                 {{5, introNames[0].c_str()},
                  {6, introNames[1].c_str()},
                  {7, introNames[2].c_str()},
                  {8, introNames[3].c_str()}});
    }
}

void MainWindow::ledPanel(QWidget* panel, int row,
                          const std::vector<std::pair<int, const char*>>& digits) {
    for (const auto& [position, name] : digits) {
        const LedKind kind = ledKindOf(row, position);
        auto* d =
            new platform::LedDigit(kind == LedKind::Colon   ? platform::LedDigit::Kind::Colon
                                   : kind == LedKind::Point ? platform::LedDigit::Kind::Point
                                                            : platform::LedDigit::Kind::Figure,
                                   panel);
        d->setObjectName(name);
        // The clock's first two figures open the HTTP and FTP windows.
        if (row == kLedClockRow && (position == 1 || position == 2))
            d->setClickable(true);
        leds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(position)] = d;
    }
}

void MainWindow::placeLedPanels() {
    // The player time and intro panels stand over the time and intro labels of players 1..3.
    for (int p = 1; p <= 3; ++p) {
        const QRect t = playerTimeLabels_[p]->geometry();
        ledPanels_[kLedPlayer1Time + p - 1]->setGeometry(t.x() - t.width() / 4, t.y(),
                                                         t.width() * 5 / 4, t.height());
        // ss.t needs two thirds of the label.
        const QRect i = playerIntroExtroLabels_[p]->geometry();
        ledPanels_[kLedPlayer1Intro + p - 1]->setGeometry(i.x(), i.y(), i.width() * 2 / 3,
                                                          i.height());
    }
    for (int row = kLedClockRow; row <= kLedRows; ++row)
        layoutLeds(row);
}

void MainWindow::layoutLeds(int row) {
    QLabel* panel = ledPanels_[static_cast<std::size_t>(row)];
    if (!panel)
        return;
    int first = 1, last = 10;
    if (row == kLedClockRow)
        last = 8;
    else if (row >= kLedPlayer1Time && row < kLedPlayer1Ind)
        first = 3, last = 9;
    else if (row >= kLedPlayer1Ind && row < kLedPlayer1Intro)
        first = 3, last = 7;
    else if (row >= kLedPlayer1Intro)
        first = 5, last = 8;
    const LedPlacement place = LEDSizes(panel->width(), panel->height(), row, first, last);
    const int w = kLedSizeWidths[static_cast<std::size_t>(place.size)];
    const int h = kLedSizeHeights[static_cast<std::size_t>(place.size)];
    for (int p = first; p <= last; ++p) {
        platform::LedDigit* d = leds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)];
        if (!d)
            continue;
        const int left = place.left[static_cast<std::size_t>(p)].value_or(0);
        const bool figure = d->kind() == platform::LedDigit::Kind::Figure;
        d->setGeometry(left, place.top, figure ? w : std::max(2, 3 * place.digitWidth / 4), h);
    }
    ledRowChanged(row);
}

// =============================================================================================
// The LED read-outs and the clock strip.
// =============================================================================================

void MainWindow::ledRowChanged(int row) {
    if (!station_ || row < 1 || row > kLedRows)
        return;
    const LedReadouts& leds = station_->screen.leds();
    for (int p = 1; p <= kLedPositions; ++p) {
        platform::LedDigit* d = leds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)];
        if (!d)
            continue;
        const LedDigit& state = leds.digit(row, p);
        auto& shown = shownLeds_[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)];
        if (shown == state)
            continue;
        shown = state;
        d->setValue(state.value);
        d->setColours(MainLook::qcolour(state.lit), MainLook::qcolour(state.unlit),
                      MainLook::qcolour(state.background));
        d->setVisible(state.visible);
    }
    // An indicator's square takes the colour its figures stand on.
    if (row >= kLedPlayer1Ind && row < kLedPlayer1Intro)
        look_.setBackground(*ledPanels_[static_cast<std::size_t>(row)],
                            leds.digit(row, 3).background);
}

void MainWindow::showUnitStatus(const std::string& text, ColourValue colour) {
    auto* pg = static_cast<QLabel*>(named("pgpnl"));
    pg->setText(QString::fromStdString(text));
    if (text.empty()) {
        look_.setBackground(*pg, kBlack);
    } else {
        look_.setBackground(*pg, kBlack);
        look_.setInk(*pg, colour);
    }
}

void MainWindow::showTimePanel(const TimePanel& panel) {
    auto* time = static_cast<QLabel*>(named("newlooktimepnl"));
    time->setText(QString::fromStdString(panel.time));
    time->show();
    auto* call = static_cast<QLabel*>(named("calllbl"));
    call->setText(QString::fromStdString(panel.callLetters));
    call->setVisible(!panel.callLetters.empty());
    named("randomlbl")->setVisible(panel.randomShown);
}

// =============================================================================================
// The clocks' view.
// =============================================================================================

void MainWindow::maximiseMainWindow() {
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::showClockLed(std::int32_t sysTenths) {
    if (station_)
        station_->screen.showClockTime(sysTenths);
}

void MainWindow::showDate(const std::string& dateText) {
    static_cast<QLabel*>(named("pnlDate"))->setText(QString::fromStdString(dateText));
}

void MainWindow::showNextEventLabels(const automation::NextEventLabels& labels) {
    auto* caption = static_cast<QLabel*>(named("nexttimelbl"));
    caption->setText(QString::fromStdString(labels.caption));
    look_.setInk(*caption, labels.captionColour);
    static_cast<QLabel*>(named("newtimelbl"))->setText(QString::fromStdString(labels.time));
}

void MainWindow::showTimedMarks(const std::array<bool, 6>& marks) {
    for (int k = 1; k <= 6; ++k)
        playerTimedLabels_[k]->setVisible(marks[static_cast<std::size_t>(k - 1)]);
}

void MainWindow::showNextEventLed(const automation::NextEventReadout& readout) {
    if (station_)
        station_->screen.showScheduleTime(readout.ledTenths, readout.nextEventHint);
}

void MainWindow::showTimeToNextTimedEvent(const std::string& time) {
    auto* label = static_cast<QLabel*>(named("timedeventtimerlbl"));
    const QString text = QString::fromStdString(time);
    if (label->text() != text)
        label->setText(text);
}

void MainWindow::statusLed(const std::string& led, std::uint32_t colour) {
    if (led != "PL5")
        return;
    if (QWidget* w = named("PL5"))
        look_.setBackground(*w, colour == automation::clockcolour::kStatusBackground ? kStatusLed
                                                                                     : colour);
}

void MainWindow::animate(int pos, std::uint32_t colour) {
    if (pos >= 1 && pos <= 6)
        look_.setBackground(*playerIndPanels_[pos], colour);
    QWidget& button = *named("pnlAutomation");
    look_.setBackground(button, colour);
    look_.setInk(button, inkFor(colour));
}

// =============================================================================================
// Automation's and the play list's views: what is on air and what comes next.
// =============================================================================================

void MainWindow::lookChanged(const automation::AutomationLook& look) {
    // The OPTIONS/STACK picture: red in manual mode, blue while automation runs.
    const bool manual = look.colour == kMaroon;
    if (auto* stackImage = static_cast<QLabel*>(named("imgStack"));
        stackImage->property("manual").toBool() != manual ||
        !stackImage->property("manual").isValid()) {
        stackImage->setPixmap(MainLook::texture(manual ? Texture::Red : Texture::Blue));
        stackImage->setProperty("manual", manual);
    }
    auto* button = static_cast<QLabel*>(named("pnlAutomation"));
    button->setText(QString::fromStdString(look.caption));
    look_.setBackground(*button, look.colour);
    look_.setInk(*button, inkFor(look.colour));
    for (int n = 1; n <= 6; ++n)
        look_.setBackground(*playerIndPanels_[n],
                            look.playerIndicators[static_cast<std::size_t>(n - 1)]);
}

void MainWindow::resetOneClick() {
    if (station_)
        station_->onAir.goToTop();
}

void MainWindow::playerIndicator(int, bool) {
    if (station_)
        paintTools();
}

void MainWindow::showPlayerTimes(int player, std::int32_t remainingTenths,
                                 std::int32_t introLeftTenths) {
    if (station_)
        station_->screen.showPlayerTimes(player, remainingTenths, introLeftTenths);
}

void MainWindow::lineChanged(int line) {
    if (!station_)
        return;
    // A playing line changes its time every player tick and nothing else: painting the whole
    // line again each time set every label, colour and LED of it to what they already were.
    if (line >= 1 && line <= 6) {
        auto& painted = paintedLines_[static_cast<std::size_t>(line)];
        if (painted) {
            // Compared in place: a copy of the whole line each tick cost more than the compare.
            const playback::ScreenLine& now = station_->onAir.line(line);
            std::string paintedTime = std::exchange(painted->time, now.time);
            const bool onlyTime = now == *painted;
            painted->time = std::move(paintedTime);
            if (onlyTime) {
                paintLineTime(line);
                return;
            }
        }
    }
    paintLine(line);
}

void MainWindow::rowChanged(int row) {
    if (station_)
        paintRow(row);
}

void MainWindow::toolsChanged() {
    if (station_)
        paintTools();
}

void MainWindow::refreshPlayers() {
    if (!station_)
        return;
    const LookBatch batch(*this);
    for (int line = 1; line <= 6; ++line)
        paintLine(line);
    paintLine(playback::OnAirScreen::kDirectory);
    for (int r = 1; r <= 30; ++r)
        paintRow(r);
    paintTools();
}

void MainWindow::stepList(int button) {
    if (!station_)
        return;
    if (button == automation::kHoldListUp)
        station_->onAir.scrollUp();
    else if (button == automation::kHoldListDown)
        station_->onAir.scrollDown();
    // The cart wall's paging buttons repeat with the main clock's repeat flag set.
    else if (button == automation::kHoldWallBack)
        station_->cartWall.pageBack(playback::PageButtons::Main, true);
    else if (button == automation::kHoldWallForward)
        station_->cartWall.pageForward(playback::PageButtons::Main, true);
    else if (button == automation::kHoldWall2Back)
        station_->cartWall.pageBack(playback::PageButtons::Copy, true);
    else if (button == automation::kHoldWall2Forward)
        station_->cartWall.pageForward(playback::PageButtons::Copy, true);
}

} // namespace kestrane::shell
