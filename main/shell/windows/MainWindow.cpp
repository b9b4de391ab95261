#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/MainWindowParts.h"

#include "main/shell/SetupScreen.h"

#include "main/links/EventLog.h"
#include "main/shell/PlayerColours.h"
#include "main/shell/windows/AboutWindow.h"
#include "main/shell/windows/PcToolsPanel.h"
#include "main/shell/windows/SetupPanel.h"
#include "main/shell/windows/TaggedTextWindow.h"
#include "platform/Dialogs.h"
#include "platform/widgets/LedDigit.h"
#include "platform/widgets/OwnWindows.h"
#include "platform/widgets/PanelPaint.h"
#include "platform/widgets/ReadoutLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace kestrane::shell {

using namespace frame;

// =============================================================================================
// Construction: every control of the frame at its design place (800 x 600 units).
// =============================================================================================

MainWindow::MainWindow(QSize screen, QWidget* parent) : QMainWindow(parent) {
    if (screen.isEmpty()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        screen = primary ? primary->size() : QSize(1024, 768);
    }
    screen_ = screen;
    frameLook_ = std::make_unique<FrameLook>(*this);
    setObjectName("TfrmKestrane");
    setWindowTitle("Kestrane-Ombrix");
    central_ = new QWidget(this);
    central_->setObjectName("pnlMain");
    setCentralWidget(central_);

    // Controls of the setup screen that the creation steps fill; the setup screen is laid out
    // later, they exist from the start.
    cbports_ = new QComboBox(central_);
    cbports_->setObjectName("cbports");
    cbports_->hide();
    Label662_ = new QLabel(central_);
    Label662_->setObjectName("Label662");
    Label662_->hide();
    Label597_ = new QLabel(central_);
    Label597_->setObjectName("Label597");
    Label597_->hide();
    // The hidden load-time label: how long the last scan took, for an engineer's look.
    auto* loadTime = new QLabel(central_);
    loadTime->setObjectName("Label608");
    loadTime->hide();

    pnlleft_ = make(central_, "pnlleft", {0, 0, kDesignWidth, kDesignHeight});
    picture(pnlleft_, "mainbackgroundimage", Texture::Background);
    pnlcenter_ = make(central_, "pnlcenter", {0, 0, kDesignWidth, kDesignHeight});
    look_.apply(*pnlcenter_, kBlack, std::nullopt, Bevel::None);

    pnlStack_ = make(pnlcenter_, "pnlStack", {0, 0, kStackWidth, kWorkHeight});
    look_.apply(*pnlStack_, kDarkBlue, std::nullopt, Bevel::None);
    buildClockStrip(pnlStack_);
    buildPlayers(pnlStack_);
    buildTools(pnlStack_);
    buildList();
    buildBottomStrip();
    buildLogDisplay();
    buildFloatingPanels();
    buildAirControls();
    buildWallControls();
    buildOptionsControls();
    buildLeds();
    buildAids();

    // Every control reports the mouse to the hint line, and the window previews every key: the
    // application's events pass the window's filter first.
    central_->setAttribute(Qt::WA_StyledBackground);
    qApp->installEventFilter(this);
    applyLook();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
}

QLabel* MainWindow::make(QWidget* parent, const char* name, ScreenRect d, const QString& caption) {
    return place(new QLabel(caption, parent), name, d);
}

QLabel* MainWindow::makeReadout(QWidget* parent, const char* name, ScreenRect d,
                                const QString& caption) {
    return place(new platform::ReadoutLabel(caption, parent), name, d);
}

QLabel* MainWindow::place(QLabel* w, const char* name, ScreenRect d) {
    w->setObjectName(name);
    w->setAlignment(Qt::AlignCenter);
    w->setProperty("design", QRect(d.left, d.top, d.width, d.height));
    w->setGeometry(d.left, d.top, d.width, d.height);
    return w;
}

QLabel* MainWindow::picture(QWidget* parent, const char* name, Texture texture) {
    auto* p = new QLabel(parent);
    p->setObjectName(name);
    p->setPixmap(MainLook::texture(texture));
    platform::stretchPicture(*p);
    p->setGeometry(parent->rect());
    p->setProperty("fillsParent", true);
    p->lower();
    return p;
}

QWidget* MainWindow::named(const char* name) const {
    QPointer<QWidget>& known = namedChildren_[name];
    if (!known || known->objectName() != QLatin1String(name))
        known = findChild<QWidget*>(name);
    return known;
}

// =============================================================================================
// Attachment.
// =============================================================================================

void MainWindow::attachStation(const Station& station) {
    const LookBatch batch(*this);
    station_ = std::make_unique<Station>(station);
    libraryHold_ = std::make_unique<MainScreen::PanelsHold>(station.screen);
    for (int n = 1; n <= 6; ++n)
        playerPanelColours_[static_cast<std::size_t>(n)] =
            station.screen.playerPanelColours()[static_cast<std::size_t>(n - 1)];
    playerPanelColours_[7] = station.screen.playerPanelColours()[6];
    showCartWallColours(station.screen.cartWallColours());
    for (int row = kLedClockRow; row <= kLedRows; ++row)
        ledRowChanged(row);
    // The players' read-outs stand on no line until the screen puts them on one.
    for (int p = 1; p <= 3; ++p)
        placeLed(p, 0, false);
    refreshPlayers();
    optionsChanged();
}

void MainWindow::detachStation() {
    libraryHold_.reset();
    openingLock_.reset();
    station_.reset();
}

void MainWindow::attachWindows(AboutWindow* about, TaggedTextWindow* taggedText,
                               playback::BriselWindow* engineWindow, QWidget* loadScreen) {
    about_ = about;
    taggedText_ = taggedText;
    engineWindow_ = engineWindow;
    loadScreen_ = loadScreen;
}

// =============================================================================================
// Events: hints, presses, clicks and keys.
// =============================================================================================

HintScreen MainWindow::hintScreen() const {
    HintScreen s;
    for (int n = 1; n <= 6; ++n) {
        PlayerFace& face = s.players[static_cast<std::size_t>(n - 1)];
        face.caption = playerPanels_[n]->text().toStdString();
        face.cartShown = !playerCartLabels_[n]->text().isEmpty();
        face.infoNavy =
            playerInfoPanels_[n]->property("tone").toString() == MainLook::toneName(kNavy);
        face.colourOf = n <= 3 && face.infoNavy ? n : 0;
        face.slotType = static_cast<QLabel*>(named(("imgCart_Type" + std::to_string(n)).c_str()))
                            ->text()
                            .toStdString();
    }
    for (int r = 1; r <= 30; ++r)
        s.rowHasCart[static_cast<std::size_t>(r - 1)] =
            !listColumnLabels_[0][static_cast<std::size_t>(r)]->text().isEmpty();
    s.playDirectoryCaption = static_cast<QLabel*>(named("pnlPlayDirectory"))->text().toStdString();
    s.automationOn = station_ && station_->engine.automationOn();
    s.menuLabelCaption = static_cast<QLabel*>(named("Label495"))->text().toStdString();
    s.schedulingPc = currentScreen_ == "Schedule" && !named("pnlKN4SchedOpen")->isEnabled();
    return s;
}

void MainWindow::mouseOverControl(QWidget& control) {
    if (!station_)
        return;
    // The hint of a figure of a read-out is the read-out's.
    QWidget* target = &control;
    if (qobject_cast<platform::LedDigit*>(target) && target->parentWidget())
        target = target->parentWidget();
    // A list's lines lie on its viewport: the hint is the list's.
    if (target->objectName() == "qt_scrollarea_viewport" && target->parentWidget())
        target = target->parentWidget();
    station_->screen.mouseOver(target->objectName().toStdString(), hintScreen());
    // The hint is worked out on the main clock's next tick, a tenth later, even when the idle
    // clock rests until the next second.
    station_->clock.wakeMainClock();
    wallHovered(*target);
    optionsHovered(*target);
    // The hovered menu button turns aqua, the others take their own colours back.
    for (std::size_t i = 0; i < menuButtons_.size(); ++i)
        if (menuButtons_[i] == target) {
            for (std::size_t j = 0; j < menuButtons_.size(); ++j)
                look_.setBackground(*menuButtons_[j], j == i ? kAqua : menuColours_[j]);
        }
    // The "About Ombrix" label: aqua with its frame while the mouse is over it.
    auto* aboutLabel = named("Label650");
    if (target == aboutLabel) {
        look_.setBackground(*aboutLabel, kAqua);
        look_.setInk(*aboutLabel, kBlack);
        named("Bevel77")->show();
    } else if (target == named("pnlBottomStrip") || target == named("Image165")) {
        look_.clearBackground(*aboutLabel);
        look_.setInk(*aboutLabel, kWhite);
        named("Bevel77")->hide();
    }
}

bool MainWindow::pressed(QWidget& control, Qt::MouseButton button) {
    const QString name = control.objectName();
    if (button == Qt::LeftButton && dateWarningPressed(control))
        return true;
    if (button == Qt::LeftButton && (wallPressed(control) || airPressed(control)))
        return true;
    auto lower = [&](const char* panel) { look_.setBevel(*named(panel), Bevel::Lowered); };
    // OPTIONS/STACK: its picture and caption press the button they lie on.
    if (name == "pnlStackButton" || name == "imgStack" || name == "lblStack") {
        lower("pnlStackButton");
        return false;
    }
    if (name == "pnlBack" || name == "pnlForward") {
        lower(name.toLatin1().constData());
        const int hold = name == "pnlBack" ? automation::kHoldListUp : automation::kHoldListDown;
        stepList(hold);
        if (station_)
            station_->clock.setHold(hold, true);
        return true;
    }
    // The search screen's held buttons: one step on the press, then the main clock repeats it
    // until the release.
    if (searchKeyboard_ && button == Qt::LeftButton && libraryPressed(control))
        return true;
    if (name == "pnl1" || name == "pnl500" || name == "pnlClear" || name == "pnlCut" ||
        name == "Panel183" || name == "Panel184" || name == "pnlAutomation" ||
        name == "pnlPlayDirectory" || name == "Label297" || name == "Label495" ||
        name.endsWith("Select") || name == "pnlKN4SchedOpen" || name.endsWith("helpbtn") ||
        menuButtons_.end() != std::find(menuButtons_.begin(), menuButtons_.end(), &control)) {
        if (control.isEnabled())
            look_.setBevel(control, Bevel::Lowered);
        return false;
    }
    if (name == "pnlPause" || name == "pnlPreview") {
        look_.setBevel(control, Bevel::Raised);
        return false;
    }
    return false;
}

bool MainWindow::released(QWidget& control, Qt::MouseButton button) {
    const QString name = control.objectName();
    airReleased(control);
    if (station_) {
        for (int b = 0; b < automation::kHoldButtons; ++b)
            station_->clock.setHold(b, false);
        for (const auto buttons : {playback::PageButtons::Main, playback::PageButtons::Copy})
            for (const bool back : {true, false})
                station_->cartWall.holdPaging(buttons, back, false);
    }
    if (name == "pnlPause" || name == "pnlPreview") {
        look_.setBevel(control, Bevel::Lowered);
        return false;
    }
    if (name == "imgStack" || name == "lblStack")
        look_.setBevel(*named("pnlStackButton"), Bevel::Raised);
    if (MainLook::bevelOf(control) == Bevel::Lowered && name != "pnlKN4SchedOpen")
        look_.setBevel(control, Bevel::Raised);
    else if (name == "pnlKN4SchedOpen" && control.isEnabled())
        look_.setBevel(control, Bevel::Raised);
    // A right-click release on CLEAR clears the whole on-air play list after a question.
    if (name == "pnlClear" && button == Qt::RightButton && station_) {
        station_->playList.ClearOnAirPlayList(station_->dialogs, station_->log);
        return true;
    }
    return false;
}

bool MainWindow::clicked(QWidget& control) {
    const QString name = control.objectName();
    if (!control.isEnabled())
        return false;
    if (name == "pnlMessage" || name == "lblMessage" || name == "imgMessage") {
        if (station_)
            station_->screen.closeMessage();
        return false;
    }
    if (name == "Image30") {
        mymessagepnl_->hide();
        return false;
    }
    if (name == "Image44") {
        Openpanel(*helppnl_);
        return false;
    }
    if (name == "Image104") {
        Openpanel(*aboutpnl_);
        return false;
    }
    if (name == "lblHelp") {
        if (station_)
            station_->screen.closeHelpPanel();
        else
            pnlHelp_->hide();
        return false;
    }
    if (optionsClicked(control) || aidsClicked(control))
        return true;
    // The RANDOM label: random play's template, saved without switching random play.
    if (name == "randomlbl") {
        if (randomTemplate_)
            randomTemplate_->open(true);
        return true;
    }
    if (name == "Label554") { // Label554Click
        if (musicScheduling_)
            musicScheduling_->open();
        return true;
    }
    if (name == "Label297") {
        toggleMainMenu();
        return false;
    }
    if (name == "neweventbtn") { // the directory menu's NEW EVENT
        if (station_ && station_->cartWall.rightMenuShown())
            station_->cartWall.toggleRightMenu();
        if (openNewEventPanel)
            openNewEventPanel();
        return true;
    }
    if (name == "PlayaDemobtn") { // PlayaDemobtnClick
        MAINMENUPNL_->hide();
        look_.setBackground(control, 0x9F9F9F);
        look_.setInk(control, kWhite);
        if (demo_)
            demo_->PlayADemo("Start");
        return false;
    }
    if (name == "demopointer") {
        if (demo_)
            demo_->PlayADemo("Stop");
        return false;
    }
    if (name == "Label495") {
        if (currentScreen_ == "Schedule" && !named("pnlKN4SchedOpen")->isEnabled()) {
            // A scheduling PC toggles between the logs and the schedule.
            auto* label = static_cast<QLabel*>(named("Label495"));
            const bool toLogs = label->text() == "LOGS";
            label->setText(toLogs ? "SCHEDULE" : "LOGS");
            named(toLogs ? "logpnl" : "schedulepnl")->raise();
            return false;
        }
        toggleMainMenu();
        return false;
    }
    if (name == "Label650") {
        openAboutPanel();
        return false;
    }
    if (name == "LEDDigitClock1") { // LEDDigitClock1Click: the HTTP client window
        // Centred over the window: clear of the clock's figures and the MENU.
        if (httpWindow_)
            platform::showOver(*httpWindow_, *this, platform::centredOver(*httpWindow_, *this));
        // In the test mode the clock-shift panel too.
        if (pcTools_)
            pcTools_->clockClicked();
        return false;
    }
    if (name == "LEDDigitClock2") { // LEDDigitClock2Click: the FTP window
        if (ftpWindow_)
            platform::showOver(*ftpWindow_, *this, platform::centredOver(*ftpWindow_, *this));
        return false;
    }
    if (name == "Panel92") {
        if (pcTools_)
            pcTools_->minMaxClicked();
        return false;
    }
    if (name == "newlooktimepnl") {
        if (station_)
            station_->screen.toggleClockMode();
        return false;
    }
    if (name == "airpnlbtn") {
        chooseScreen("Air");
        return false;
    }
    if (name == "schedpnlbtn" || name == "pnlKN4SchedSelect") {
        chooseScreen("Schedule");
        return false;
    }
    if (name == "logpnlbtn" || name == "pnlLogSelect") {
        chooseScreen("Log");
        return false;
    }
    if (name == "recordpnlbtn" || name == "pnlRecorderSelect") {
        chooseScreen("Recorder");
        return false;
    }
    if (setupScreen_ && (name == "setuppnlbtn" || name == "helppnlbtn" || name == "exitpnlbtn" ||
                         name == "aboutpnlbtn")) {
        MAINMENUPNL_->hide();
        if (name == "setuppnlbtn")
            setupScreen_->setupButtonPressed();
        else if (name == "helppnlbtn")
            setupScreen_->offerHelp();
        else if (name == "exitpnlbtn")
            setupScreen_->openLibrary();
        else
            setupScreen_->showAbout();
        return false;
    }
    if (name == "aboutpnlbtn") {
        MAINMENUPNL_->hide();
        if (station_)
            station_->dialogs.message(std::string("ABOUT KESTRANE-OMBRIX\n\r\n\r") + kVersionText +
                                      "\n\rDate: " + kVersionDate + "\n\r\n\r");
        return false;
    }
    if (name == "playlistpnlbtn" || name == "cartmachinepnlbtn") {
        MAINMENUPNL_->hide();
        if (station_)
            station_->onAir.menuChoosesMode(name == "playlistpnlbtn");
        return false;
    }
    // SAVE LIST and LOAD LIST: the whole play list with its rotation flags.
    if (name == "savelistpnlbtn" || name == "loadlistpnlbtn") {
        MAINMENUPNL_->hide();
        if (station_) {
            const bool playList = station_->onAir.playListMode();
            if (name == "savelistpnlbtn")
                station_->playListFiles.saveButton(playList); // pnlSaveScheduleClick
            else
                station_->playListFiles.loadButton(playList); // lblLoadScheduleClick
        }
        return false;
    }
    // The stack's "Save Playlist" and "Load Playlist": a list of carts for manual play, one a
    // line, saved from the play list or appended to it.
    if (name == "Panel183" || name == "Panel184") {
        MAINMENUPNL_->hide();
        if (station_) {
            if (name == "Panel183")
                station_->playListSchedules.Save500EventScheduleToDisk();
            else
                station_->playListSchedules.Load500EventScheduleFromDisk();
        }
        return false;
    }
    if (name == "clearlistpnlbtn") {
        MAINMENUPNL_->hide();
        if (station_)
            station_->onAir.clearPlayList();
        return false;
    }
    if (name == "schedhelpbtn" || name == "loghelpbtn" || name == "recorderhelpbtn") {
        openHelpTopic(name == "schedhelpbtn" ? HelpTopic::Scheduling
                      : name == "loghelpbtn" ? HelpTopic::Logs
                                             : HelpTopic::Recording);
        return false;
    }
    if (name == "pnlAutomation") {
        if (station_)
            station_->engine.automationButtonPressed();
        return false;
    }
    // The on-air screen's controls take the click once: a label's click is not passed on to
    // the panel it lies on.
    if (wallClicked(control) || airClicked(control))
        return true;
    for (int n = 1; n <= 6; ++n)
        if (&control == playerTagLabels_[n] || &control == playerTimedLabels_[n]) {
            openTaggedTextOfPlayer(n);
            return true;
        }
    return false;
}

namespace {

// True when `a` is drawn over `b`: of the two children of their nearest common panel that hold
// them, the one holding `a` comes later (was raised last).
bool liesInFront(const QWidget* a, const QWidget* b) {
    for (const QWidget* upA = a; upA; upA = upA->parentWidget())
        for (const QWidget* upB = b; upB; upB = upB->parentWidget())
            if (upA->parentWidget() && upA->parentWidget() == upB->parentWidget()) {
                const QObjectList& order = upA->parentWidget()->children();
                return order.indexOf(upA) > order.indexOf(upB);
            }
    return false;
}

} // namespace

bool MainWindow::closeFrontPanelByEscape() {
    // The floating panels that close by a control of their own, and that control: Escape works
    // it for the one in front, so that a station with no window manager closes each of them
    // from the keyboard as well, with whatever its control does on the way (the setup saved).
    static constexpr std::pair<const char*, const char*> kClosedBy[] = {
        {"pnlOptions", "Image18"},
        {"faderpnl", "faderclosebtn"},
        {"aboutpnl", "Image104"},
        {"helppnl", "Image44"},
        {"scheduleballgamespnl", "Image67"}};
    // A box that gives Escape a meaning of its own keeps it.
    if (const QWidget* focus = QApplication::focusWidget();
        focus && focus->property("ownsEscape").toBool())
        return false;
    QWidget* front = nullptr;
    QWidget* closer = nullptr;
    for (const auto& [panelName, closeName] : kClosedBy) {
        QWidget* panel = findChild<QWidget*>(panelName);
        if (!panel || !panel->isVisible() || (front && !liesInFront(panel, front)))
            continue;
        if (QWidget* close = panel->findChild<QWidget*>(closeName); close && close->isVisible()) {
            front = panel;
            closer = close;
        }
    }
    if (!closer)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(closer))
        button->click();
    else if (auto* setup = dynamic_cast<SetupPanel*>(front))
        setup->closeByPicture();
    else
        clicked(*closer);
    return true;
}

bool MainWindow::keyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    showKeyReadout(key, text);
    // Ctrl+F1 or Alt+F1 (exactly one of the two): a picture of the screen.
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (key == Qt::Key_F1 && ctrl != alt) {
        SaveScreenToJpeg();
        return true;
    }
    // Escape closes the floating panel in front, before anything else.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (musicScheduling_ && musicScheduling_->isVisible()) {
            musicScheduling_->closeFrontPanel();
            return true;
        }
        if (randomTemplate_ && randomTemplate_->isVisible()) {
            randomTemplate_->closePanel();
            return true;
        }
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && closeFrontPanelByEscape())
        return true;
    // Escape puts the search controls away until the next sort choice.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && station_ &&
        station_->cartWall.searchControls() != playback::SearchControls::Hidden) {
        station_->cartWall.closeSearch();
        return true;
    }
    // Enter closes the message panel.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !pnlMessage_->isHidden()) {
        if (station_)
            station_->screen.closeMessage();
        else
            hideMessagePanel();
        return true;
    }
    return false;
}

bool MainWindow::demoKeyReleased(int key, Qt::KeyboardModifiers modifiers) {
    // F1 during a demo: the next step of its script.
    if (key == Qt::Key_F1 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && demo_ &&
        demo_->playing()) {
        demo_->f1Released();
        return true;
    }
    return false;
}

bool MainWindow::keyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (demoKeyReleased(key, modifiers))
        return true;
    // Enter after the sound set-up while the about window shows: the start-up is over, and the
    // opening screen closes (the about window with it).
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && soundSetupDone_ && aboutShown()) {
        openingpnl_->hide();
        about_->hide();
        if (station_)
            station_->options.remove(OptionFile::OpeningOmbrix);
        if (libraryHold_)
            libraryHold_->set(false);
        return true;
    }
    // Escape puts the about window away at any time: a PC without a window manager has no
    // other way to close it should the start-up never end.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && aboutShown()) {
        about_->hide();
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The opening screen closes, whoever closes it: the about window goes with it.
    if (watched == openingpnl_ && openingpnl_ && event->type() == QEvent::HideToParent && about_)
        about_->hide();
    // Every event of the program passes here (timers, paints): only input events are looked at.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The demo pointer is this window's also while it lies on the recorder or library window.
    const bool mine = widget && (widget == this || isAncestorOf(widget) || widget == demopointer_);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (mine) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && keyDown(key->key(), key->modifiers(), key->text()))
                return true;
        }
        break;
    case QEvent::KeyRelease: {
        const bool inAbout = widget && about_ && (widget == about_ || about_->isAncestorOf(widget));
        if (mine || inAbout) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat())
                break;
            // The about window's picture key is F1 released with exactly Ctrl or exactly Alt
            // (this window's own is the press).
            const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
            const bool alt = key->modifiers().testFlag(Qt::AltModifier);
            if (inAbout && key->key() == Qt::Key_F1 && ctrl != alt &&
                !key->modifiers().testFlag(Qt::ShiftModifier)) {
                SaveScreenToJpeg();
                return true;
            }
            if (keyUp(key->key(), key->modifiers()))
                return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (mine && widget != this &&
            airMoved(*widget, static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y()))
            return true;
        [[fallthrough]];
    case QEvent::Enter:
        if (mine && widget != this)
            mouseOverControl(*widget);
        break;
    case QEvent::MouseButtonPress:
        if (mine && widget != this) {
            pressY_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
            return pressed(*widget, static_cast<QMouseEvent*>(event)->button());
        }
        break;
    case QEvent::MouseButtonRelease:
        // A date warning held down shows again wherever the button is let go (the window
        // itself hears a release whose press went to the warning, now hidden).
        if (heldDateWarning_ && (mine || watched == windowHandle())) {
            dateWarningReleased();
            return true;
        }
        if (mine && widget != this) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (released(*widget, mouse->button()))
                return true;
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->pos()) &&
                clicked(*widget))
                return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on CLEAR clears the whole play list after its question.
        if (mine && widget && widget->objectName() == "pnlClear" && station_) {
            station_->playList.ClearOnAirPlayList(station_->dialogs, station_->log);
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closeQuery || closeQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace kestrane::shell
