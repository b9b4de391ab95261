// The main window's right-hand display and the screen switching: the LOG, SCHEDULER and
// RECORDER screens hung in the display, and the three full-screen windows shown one at a time.

#include "main/shell/windows/MainWindowParts.h"

#include "main/library/windows/SearchPanel.h"
#include "main/recording/windows/RecorderWindow.h"
#include "main/shell/SetupScreen.h"
#include "platform/widgets/PanelPaint.h"

#include <QLabel>

namespace kestrane::shell {

using namespace frame;

// =============================================================================================
// The display's screens at their design places.
// =============================================================================================

void MainWindow::buildLogDisplay() {
    pnlLogDisplayShadow_ =
        make(pnlcenter_, "pnlLogDisplayShadow", {0, 0, kStackWidth, kWorkHeight});
    look_.apply(*pnlLogDisplayShadow_, kBlack, std::nullopt, Bevel::None);
    pnlLogDisplayShadow_->hide();
    pnlLogDisplay_ = make(pnlcenter_, "pnlLogDisplay", {0, 0, kStackWidth, kWorkHeight});
    look_.apply(*pnlLogDisplay_, kDarkBlue, std::nullopt, Bevel::None);
    pnlLogDisplay_->hide();
    auto* image8 = make(pnlLogDisplay_, "Image8", {0, 0, kStackWidth, 96});
    image8->setPixmap(MainLook::texture(Texture::Blue));
    platform::stretchPicture(*image8);
    // The left column holds MENU and the three screen selectors; the right part the screen's
    // heading, over which the scheduler's event manager `myeventpnl` (110, 8) lies.
    auto* menu = make(pnlLogDisplay_, "Label495", {6, 6, 98, 22}, "MENU");
    look_.apply(*menu, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    const std::pair<const char*, const char*> selectors[] = {{"pnlLogSelect", "PLAY LOG"},
                                                             {"pnlRecorderSelect", "RECORDER"},
                                                             {"pnlKN4SchedSelect", "SCHEDULER"}};
    for (int i = 0; i < 3; ++i) {
        auto* s =
            make(pnlLogDisplay_, selectors[i].first, {6, 31 + 21 * i, 98, 19}, selectors[i].second);
        look_.apply(*s, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
    }
    auto* heading = make(pnlLogDisplay_, "Label539", {110, 8, 296, 84});
    look_.apply(*heading, 0xFF0000, kWhite, Bevel::None, 16, "plain", true);

    // The log screen.
    auto* log = make(pnlLogDisplay_, "logpnl", {0, 96, kStackWidth, 440});
    look_.apply(*log, kSilver, std::nullopt, Bevel::None);
    picture(log, "Image167", Texture::Grey);
    auto* logHeading = make(log, "Label762", {8, 4, 200, 24}, "Play Logs");
    look_.apply(*logHeading, std::nullopt, kBlack, Bevel::None, 14, "plain", true);
    logHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* logHelp = make(log, "loghelpbtn", {370, 4, 30, 24}, "?");
    look_.apply(*logHelp, kButtonOff, kWhite, Bevel::Raised, 13, "plain", true);
    // The log screen's own controls (the links' window).
    logScreen_ = new links::LogScreenWindow(*log, *pnlLogDisplay_, *frameLook_);

    // The scheduler screen (the schedules' own), its event manager, the air-schedule screen and
    // the week-selection panel.
    auto* sched = make(pnlLogDisplay_, "schedulepnl", {0, 96, kStackWidth, 440});
    look_.apply(*sched, kSilver, std::nullopt, Bevel::None);
    picture(sched, "schedulepnlmainimage", Texture::Grey);
    scheduler_ = new schedules::SchedulerScreen(*sched, *pnlLogDisplay_, *frameLook_);
    strKN4Sched_ = &scheduler_->gridTable();
    airSchedulePanel_ = new schedules::AirSchedulePanel(*pnlLogDisplay_, *frameLook_);
    weekPanel_ = new schedules::WeekSelectionPanel(*pnlLogDisplay_, *Label597_,
                                                   scheduler_->weekLabel(), *frameLook_);
    reportsPanel_ = new schedules::ScheduleReportsPanel(*pnlLogDisplay_, *frameLook_);
    scheduler_->openAirSchedule = [this] { airSchedulePanel_->toggle(); };
    scheduler_->openWeekSelection = [this] { weekPanel_->toggle(); };
    scheduler_->showHintLine = [this](const std::string& text) {
        if (station_)
            station_->screen.hints().setHint(text);
    };

    // The recorder screen.
    auto* rec = make(pnlLogDisplay_, "recorderpnl", {0, 96, kStackWidth, 440});
    look_.apply(*rec, kSilver, std::nullopt, Bevel::None);
    picture(rec, "Image26", Texture::Grey);
    auto* recHeading = make(rec, "Label368", {8, 4, 300, 24}, "Recorder");
    look_.apply(*recHeading, std::nullopt, kBlack, Bevel::None, 14, "plain", true);
    recHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* record = make(rec, "pnlRecorderRecord", {8, 40, 100, 30}, "RECORD");
    look_.apply(*record, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    record->setEnabled(false); // the recorder is not part of the frame yet
    auto* recHelp = make(rec, "recorderhelpbtn", {370, 4, 30, 24}, "?");
    look_.apply(*recHelp, kButtonOff, kWhite, Bevel::Raised, 13, "plain", true);
    log->raise();
}

// =============================================================================================
// Screens.
// =============================================================================================

void MainWindow::showOnScreen(const std::string& screen) {
    chooseScreen(screen);
}

void MainWindow::chooseScreen(const std::string& screen) {
    arrangeFor(screen);
    // The search text floats over the on-air list: it goes when another screen is chosen.
    if (searchPanel_ && screen != "Air")
        searchPanel_->searchDisplay().hide();
    // The satellite picker is chosen from over the screen it was opened on: it does not stay
    // over the next one.
    if (QWidget* picker = named("satpnl"))
        picker->hide();
    // The recorder screen without its day "Delete" and "Copy and Paste", which do nothing yet.
    if (screen == "Recorder" && recorderWindow_)
        for (const char* placeholder : {"deletedaypnl", "copypastepnl"})
            if (QWidget* w = recorderWindow_->findChild<QWidget*>(placeholder))
                w->hide();
    showScreenWindow(screen == "Recorder" && recorderWindow_ ? ScreenWindow::Recorder
                                                             : ScreenWindow::Main);
}

void MainWindow::attachScreenWindows(recording::RecorderWindow* recorder, QWidget* library) {
    // The pointer goes home first: a window that is going away must not take it along.
    placePointerOn(*this);
    recorderWindow_ = recorder;
    libraryWindow_ = library;
}

void MainWindow::showLibraryScreen() {
    static_cast<QLabel*>(named("mainbackgroundimage"))->setPixmap(MainLook::texture(Texture::Grey));
    named("mainbackgroundimage")->show();
    openingpnl_->hide();
    MAINMENUPNL_->hide();
    if (libraryWindow_)
        showScreenWindow(ScreenWindow::Library);
}

void MainWindow::showScreenWindow(ScreenWindow shown) {
    QWidget* front = shown == ScreenWindow::Recorder  ? recorderWindow_.data()
                     : shown == ScreenWindow::Library ? libraryWindow_.data()
                                                      : this;
    if (!front)
        front = this;
    // The one in front shows before the others hide, so the desktop never shows none.
    if (front == recorderWindow_) {
        recorderWindow_->open();
    } else {
        front->show();
        front->raise();
        front->activateWindow();
    }
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(recorderWindow_),
                            libraryWindow_.data()})
        if (window && window != front)
            window->hide();
    placePointerOn(*front);
}

void MainWindow::arrangeFor(const std::string& screen) {
    // Leaving the scheduler, an unsaved change of the week is offered for saving; its panels
    // close.
    if (currentScreen_ == "Schedule" && screen != "Schedule") {
        scheduler_->leaving();
        scheduler_->showEventManager(false);
        airSchedulePanel_->close();
        if (weekPanel_->shown())
            weekPanel_->toggle();
    }
    currentScreen_ = screen;
    if (setupScreen_)
        setupScreen_->chooseScreen(screen);
    else if (station_)
        station_->screen.screenChosen(screen);
    MAINMENUPNL_->hide();
    const std::pair<const char*, const char*> selectors[] = {{"Log", "pnlLogSelect"},
                                                             {"Recorder", "pnlRecorderSelect"},
                                                             {"Schedule", "pnlKN4SchedSelect"}};
    for (const auto& [name, selector] : selectors)
        look_.setBevel(*named(selector), screen == name ? Bevel::Lowered : Bevel::Raised);
    if (screen == "Air") {
        pnlLogDisplay_->hide();
        pnlLogDisplayShadow_->hide();
        static_cast<QLabel*>(named("mainbackgroundimage"))
            ->setPixmap(MainLook::texture(Texture::Background));
        return;
    }
    static_cast<QLabel*>(named("mainbackgroundimage"))->setPixmap(MainLook::texture(Texture::Grey));
    QWidget* shown = named(screen == "Log"        ? "logpnl"
                           : screen == "Recorder" ? "recorderpnl"
                                                  : "schedulepnl");
    shown->raise();
    shown->show();
    if (screen == "Schedule") {
        if (const auto it = homePositions_.find("myeventpnl"); it != homePositions_.end())
            named("myeventpnl")->move(it->second.x, it->second.y);
        scheduler_->showEventManager(true);
    }
    if (screen == "Log")
        logScreen_->screenShown();
    static_cast<QLabel*>(named("Label539"))
        ->setText(screen == "Log"        ? "PLAY LOG"
                  : screen == "Recorder" ? "RECORDER"
                                         : "SCHEDULER");
    logScreen_->showTitle(screen == "Log");
    const ScreenPoint shadow =
        logDisplayShadow({pnlLogDisplay_->x() + pnlcenter_->x(), pnlLogDisplay_->y(),
                          pnlLogDisplay_->width(), pnlLogDisplay_->height()},
                         screen_.width(), screen_.height());
    pnlLogDisplayShadow_->setGeometry(shadow.x - pnlcenter_->x(), shadow.y, pnlLogDisplay_->width(),
                                      pnlLogDisplay_->height());
    pnlLogDisplay_->raise();
    pnlLogDisplay_->show();
    // The shadow lies behind the cart wall and the bottom strip, which stay in front of it.
    pnlLogDisplayShadow_->stackUnder(pnlList_);
    pnlLogDisplayShadow_->show();
}

} // namespace kestrane::shell
