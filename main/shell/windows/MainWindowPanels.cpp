// The main window's floating panels: the message panel and its shadow, the notice, help, about
// and opening panels, the main menu, and the views of power-up and the start-up log that show in
// them.

#include "main/shell/windows/MainWindowParts.h"

#include "main/shell/SetupScreen.h"
#include "main/shell/windows/AboutWindow.h"
#include "main/shell/windows/TaggedTextWindow.h"
#include "platform/widgets/RichTextBox.h"

#include <QLabel>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

namespace kestrane::shell {

using namespace frame;

namespace {

// The main menu's buttons in their order, with their captions.
constexpr std::pair<const char*, const char*> kMenu[] = {
    {"playlistpnlbtn", "PLAY LIST"},
    {"cartmachinepnlbtn", "CART MACHINES"},
    {"savelistpnlbtn", "SAVE LIST"},
    {"loadlistpnlbtn", "LOAD LIST"},
    {"clearlistpnlbtn", "CLEAR LIST"},
    {"airpnlbtn", "ON AIR"},
    {"schedpnlbtn", "SCHEDULER"},
    {"recordpnlbtn", "RECORDER"},
    {"logpnlbtn", "LOG"},
    {"aboutpnlbtn", "ABOUT  OMBRIX"},
    {"setuppnlbtn", "SETUP"},
    {"helppnlbtn", "HELP"},
    {"exitpnlbtn", "LIBRARY"},
};
// The menu buttons whose screens or windows are not part of the frame yet: shown, disabled.
constexpr const char* kMenuNotBuilt[] = {"setuppnlbtn", "helppnlbtn", "exitpnlbtn"};

} // namespace

// =============================================================================================
// The floating panels at their design places.
// =============================================================================================

void MainWindow::buildFloatingPanels() {
    // The drop shadow of the floating panels; Openpanel lays it behind the panel it shows.
    pnlschadow_ = make(pnlcenter_, "pnlschadow", {0, 0, 10, 10});
    look_.apply(*pnlschadow_, kShadowGrey, std::nullopt, Bevel::None);
    pnlschadow_->hide();

    // The program's own message panel and its shadow.
    pnlShadow_ = make(pnlcenter_, "pnlShadow", {0, 0, 10, 10});
    look_.apply(*pnlShadow_, kBlack, std::nullopt, Bevel::None);
    pnlShadow_->hide();
    pnlMessage_ = make(pnlcenter_, "pnlMessage", {268, 216, 265, 81});
    look_.apply(*pnlMessage_, kBlack, std::nullopt, Bevel::Raised);
    imgMessage_ = picture(pnlMessage_, "imgMessage", Texture::Red);
    lblMessage_ = make(pnlMessage_, "lblMessage", {8, 8, 249, 65});
    look_.apply(*lblMessage_, std::nullopt, kWhite, Bevel::None, 16, "script", true);
    lblMessage_->setWordWrap(true);
    pnlMessage_->hide();

    // The notice panel.
    mymessagepnl_ = make(pnlcenter_, "mymessagepnl", {0, 0, 420, 110});
    look_.apply(*mymessagepnl_, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* noticeTitle = make(mymessagepnl_, "Label611", {8, 4, 300, 20}, "Message");
    look_.apply(*noticeTitle, std::nullopt, kWhite, Bevel::None, 12, "plain", true);
    noticeTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mymessagememo_ = placed(new QTextEdit(mymessagepnl_), "mymessagememo", QRect(8, 28, 404, 74));
    mymessagememo_->setReadOnly(true);
    auto* closeNotice = make(mymessagepnl_, "Image30", {392, 4, 20, 20}, "X");
    look_.apply(*closeNotice, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    mymessagepnl_->hide();

    // "Waiting to Stop Automation": a stop asked for while the engine was busy waits for it.
    auto* waiting = make(pnlcenter_, "waitingtostopautomationpnl", {0, 0, 280, 56},
                         "Waiting to Stop Automation");
    look_.apply(*waiting, kMaroon, kWhite, Bevel::Raised, 14, "plain", true);
    waiting->hide();

    // The help topic panel.
    helppnl_ = make(pnlcenter_, "helppnl", {0, 0, 460, 440});
    look_.apply(*helppnl_, kDarkBlue, std::nullopt, Bevel::Raised);
    helplbl_ = make(helppnl_, "helplbl", {8, 4, 400, 22});
    look_.apply(*helplbl_, std::nullopt, kWhite, Bevel::None, 13, "plain", true);
    helplbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RichEdit1_ = placed(new QTextEdit(helppnl_), "RichEdit1", QRect(8, 30, 444, 402));
    RichEdit1_->setReadOnly(true);
    auto* closeHelp = make(helppnl_, "Image44", {432, 4, 20, 20}, "X");
    look_.apply(*closeHelp, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    helppnl_->hide();

    // The about panel of the contact strip.
    aboutpnl_ = make(pnlcenter_, "aboutpnl", {0, 0, 420, 300});
    look_.apply(*aboutpnl_, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* aboutTitle = make(aboutpnl_, "Label649", {8, 4, 380, 22}, "About Kestrane-Ombrix");
    look_.apply(*aboutTitle, std::nullopt, kWhite, Bevel::None, 13, "plain", true);
    aboutTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    aboutrichedit_ = placed(new QTextEdit(aboutpnl_), "aboutrichedit", QRect(8, 30, 404, 262));
    aboutrichedit_->setReadOnly(true);
    auto* closeAbout = make(aboutpnl_, "Image104", {392, 4, 20, 20}, "X");
    look_.apply(*closeAbout, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    aboutpnl_->hide();

    // The manual's help panel, shown while the help mode is grayed.
    pnlHelp_ = make(pnlcenter_, "pnlHelp", {436, 27, 365, 510});
    look_.apply(*pnlHelp_, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* lblHelp = make(pnlHelp_, "lblHelp", {8, 4, 349, 24}, "Help");
    look_.apply(*lblHelp, kButtonOff, kWhite, Bevel::Raised, 14, "plain", true);
    rchHelp_ = placed(new QTextEdit(pnlHelp_), "rchHelp", QRect(8, 32, 349, 470));
    rchHelp_->setReadOnly(true);
    pnlHelp_->hide();

    // The opening panel: the start-up's progress until the sound set-up is done.
    openingpnl_ = make(pnlcenter_, "openingpnl", {430, 200, 350, 110});
    look_.apply(*openingpnl_, kBlack, std::nullopt, Bevel::Raised);
    picture(openingpnl_, "imgOpening", Texture::Blue);
    auto* openingTitle = make(openingpnl_, "Label640", {8, 10, 334, 34}, "Kestrane-Ombrix");
    look_.apply(*openingTitle, std::nullopt, kWhite, Bevel::None, 22, "script", true);
    openingFlash_ = make(openingpnl_, "flashlbl", {8, 56, 334, 40});
    look_.apply(*openingFlash_, std::nullopt, kAqua, Bevel::None, 13, "plain", true);
    openingpnl_->hide();

    // The main menu: its 13 buttons, then TRAINING inside the same frame. It reaches down to
    // the bottom of the last player's row and across the rows' times up to their titles, so
    // that no row shows cut under its edges.
    constexpr int kMenuTop = 35;
    constexpr int kMenuStep = 30;
    constexpr int kMenuWidth = 174;
    MAINMENUPNL_ = make(pnlcenter_, "MAINMENUPNL",
                        {3, kMenuTop, kMenuWidth, kPlayerTop + 6 * kPlayerStep - 2 - kMenuTop});
    look_.apply(*MAINMENUPNL_, kBlack, std::nullopt, Bevel::Raised);
    picture(MAINMENUPNL_, "MAINMENUPICTURE3", Texture::Grey);
    for (int i = 0; i < 13; ++i) {
        auto* b = make(MAINMENUPNL_, kMenu[i].first, {4, 4 + kMenuStep * i, kMenuWidth - 8, 26},
                       kMenu[i].second);
        menuColours_[static_cast<std::size_t>(i)] = i < 5 ? 0x800000 : (i < 9 ? kMaroon : 0x404040);
        look_.apply(*b, menuColours_[static_cast<std::size_t>(i)], kWhite, Bevel::Raised, 12,
                    "plain", true);
        menuButtons_[static_cast<std::size_t>(i)] = b;
        if (std::find_if(std::begin(kMenuNotBuilt), std::end(kMenuNotBuilt), [&](const char* n) {
                return std::string_view(n) == kMenu[i].first;
            }) != std::end(kMenuNotBuilt))
            b->setEnabled(false);
    }
    // The training demos, the menu's last button: shown and hidden with it.
    auto* training =
        make(MAINMENUPNL_, "PlayaDemobtn", {4, 4 + kMenuStep * 13, kMenuWidth - 8, 26}, "TRAINING");
    look_.apply(*training, 0x9F9F9F, kWhite, Bevel::Raised, 12, "plain", true);
    MAINMENUPNL_->hide();

    // The demo's flashing pointer and the watchdog companion's lamp on the play-list panel.
    demopointer_ = make(pnlcenter_, "demopointer", {0, 0, 22, 22}, QString::fromUtf8("\u25E4"));
    look_.apply(*demopointer_, std::nullopt, 0xFF0000, Bevel::None, 16, "bold", true);
    demopointer_->hide();
    monitorLED_ = make(pnlStack_, "monitorLED", {394, 490, 9, 9});
    look_.apply(*monitorLED_, kAqua, std::nullopt, Bevel::None);
    monitorLED_->hide();
}

// =============================================================================================
// The display glue's view.
// =============================================================================================

void MainWindow::centreOverWorkingArea(QWidget& panel) {
    // Centred by the window's height and the width of the working area `pnlcenter`, which on a
    // 4:3 screen is the window's width and on a wider one lies centred in it: the panel is placed
    // within that area once, so the area's own margin is not added a second time. A panel that
    // hangs elsewhere is placed at the same spot of the screen.
    const ScreenPoint at =
        centredPanel(pnlcenter_->width(), height(), panel.width(), panel.height());
    QPoint place(at.x, at.y);
    if (QWidget* parent = panel.parentWidget(); parent && parent != pnlcenter_)
        place = parent->mapFromGlobal(pnlcenter_->mapToGlobal(place));
    panel.move(place);
}

int MainWindow::textGrowth() const {
    return common::companionPermille(screen_.width(), screen_.height());
}

void MainWindow::Openpanel(QWidget& panel) {
    if (!panel.isHidden()) {
        pnlschadow_->hide();
        panel.hide();
        return;
    }
    centreOverWorkingArea(panel);
    if (panel.parentWidget() == pnlschadow_->parentWidget()) {
        pnlschadow_->setGeometry(panel.x() + scaledLength(kPanelShadowOffset.x, permille_),
                                 panel.y() + scaledLength(kPanelShadowOffset.y, permille_),
                                 panel.width(), panel.height());
        // The original never shows the shadow it places; here it lies behind the panel.
        pnlschadow_->show();
        pnlschadow_->raise();
    }
    panel.raise();
    panel.show();
}

void MainWindow::showWaitingToStop(bool shown) {
    QWidget& panel = *named("waitingtostopautomationpnl");
    if (!shown) {
        panel.hide();
        return;
    }
    // Centred over the working area, in front.
    centreOverWorkingArea(panel);
    panel.raise();
    panel.show();
}

void MainWindow::showMessagePanel(const std::string& text, int style) {
    // The message counts its showing time on the main clock's ticks: an idle clock resting
    // until the next second ticks with its period again.
    if (station_)
        station_->clock.wakeMainClock();
    lblMessage_->setText(labelText(text));
    if (style >= 1 && style <= 4) {
        imgMessage_->setPixmap(
            MainLook::texture(style == 1 || style == 3 ? Texture::Red : Texture::Blue));
        const bool script = style >= 3;
        lblMessage_->setProperty("face", script ? "script" : "plain");
        lblMessage_->setProperty("fontpx", script ? "16" : "12");
        look_.restyle(*lblMessage_);
    }
    const QRect m = pnlMessage_->geometry();
    const int offset = scaledLength(kMessageShadowOffset.x, permille_);
    pnlShadow_->setGeometry(m.translated(offset, offset));
    pnlShadow_->show();
    pnlShadow_->raise();
    pnlMessage_->show();
    pnlMessage_->raise();
}

// The display glue hides the message when it closes; the main clock asks the same of its view
// when the message has shown its time, and then the display glue closes it.
void MainWindow::hideMessagePanel() {
    pnlMessage_->hide();
    pnlShadow_->hide();
    if (!station_)
        return;
    station_->clock.messageClosed();
    if (station_->screen.messageShown())
        station_->screen.closeMessageAfterItsTime();
}

void MainWindow::showNotice(const std::string& text) {
    mymessagememo_->setPlainText(labelText(text));
    centreOverWorkingArea(*mymessagepnl_);
    mymessagepnl_->raise();
    mymessagepnl_->show();
}

void MainWindow::showCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void MainWindow::showHelpPanel(bool shown) {
    pnlHelp_->setVisible(shown);
    if (shown)
        pnlHelp_->raise();
}

void MainWindow::focusMainPanel() {
    pnlcenter_->setFocus();
}

void MainWindow::toggleEngineWindow() {
    // The engine keeps whether its window shows (the setup save writes it); the window follows.
    if (engineWindow_)
        engineWindow_->toggleShown();
}

bool MainWindow::engineWindowShown() const {
    return engineWindow_ && engineWindow_->isVisible();
}

void MainWindow::showHelpTopic(const std::string& caption,
                               const std::optional<std::string>& richText) {
    if (richText)
        platform::showRichText(*RichEdit1_, *richText, textGrowth());
    helplbl_->setText(QString::fromStdString(caption));
}

bool MainWindow::aboutShown() const {
    return about_ && about_->isVisible();
}

bool MainWindow::openingPanelShown() const {
    return !openingpnl_->isHidden();
}

bool MainWindow::messagePanelShown() const {
    return station_ && station_->screen.messageShown();
}

bool MainWindow::messageLabelFont() const {
    return station_ && station_->screen.messageInScript();
}

// =============================================================================================
// Power-up's and the start-up log's views.
// =============================================================================================

void MainWindow::showPowerupPosition(const std::string& text) {
    if (about_)
        about_->showPowerupPosition(text);
}

void MainWindow::showInitFilesPosition(const std::string& text) {
    if (about_)
        about_->showInitFilesPosition(text);
}

void MainWindow::arrangeScreen() {
    pnlschadow_->hide();
    if (QWidget* options = named("pnlOptionsSelect"))
        options->hide();
    // The event manager shows with the scheduler only (a scheduling PC opens on it).
    scheduler_->showEventManager(currentScreen_ == "Schedule");
    // The grid at Sunday 12 AM of the week power-up loaded.
    scheduler_->showFirstHourAsLoaded();
}

void MainWindow::showHelp(const std::string& rtf) {
    platform::showRichText(*rchHelp_, rtf, textGrowth());
}

void MainWindow::openingFinished() {
    soundSetupDone_ = true;
    openingpnl_->hide();
    // The first scan left the controls locked for the start-up: they work from here.
    if (libraryHold_)
        libraryHold_->set(false);
    if (about_)
        about_->hide();
}

bool MainWindow::messagePanelShowing() const {
    return !mymessagepnl_->isHidden();
}

void MainWindow::ShowMyMessage(const std::string& text) {
    if (station_)
        station_->screen.ShowMyMessage(text);
    else
        showNotice(text);
}

void MainWindow::showAboutProgress(const std::string& line) {
    if (about_)
        about_->showProgressLine(line);
}

void MainWindow::showOpeningProgress(const std::string& line) {
    openingFlash_->setText(QString::fromStdString(line));
}

void MainWindow::showOpeningPanel() {
    openingpnl_->show();
    openingpnl_->raise();
}

void MainWindow::hideOpeningPanel() {
    openingpnl_->hide();
}

void MainWindow::libraryLocksPanels(bool locked) {
    if (libraryHold_)
        libraryHold_->set(locked);
}

// =============================================================================================
// The main menu and the panels it opens.
// =============================================================================================

void MainWindow::hideMainMenu() {
    MAINMENUPNL_->hide();
}

void MainWindow::attachSetupScreen(SetupScreen* screen, library::SearchPanel* searchPanel,
                                   library::SearchKeyboard* keyboard) {
    setupScreen_ = screen;
    searchPanel_ = searchPanel;
    searchKeyboard_ = searchPanel ? keyboard : nullptr;
    showDirectoryStep();
    // The search controls as the directory's sort left them.
    wallChanged();
    for (const char* name : {"setuppnlbtn", "helppnlbtn", "exitpnlbtn"})
        named(name)->setEnabled(screen != nullptr);
}

void MainWindow::toggleMainMenu() {
    if (aboutShown())
        return;
    if (!MAINMENUPNL_->isHidden()) {
        MAINMENUPNL_->hide();
        return;
    }
    if (const auto it = homePositions_.find("MAINMENUPNL"); it != homePositions_.end())
        MAINMENUPNL_->move(it->second.x, it->second.y);
    for (std::size_t i = 0; i < menuButtons_.size(); ++i)
        look_.setBackground(*menuButtons_[i], menuColours_[i]);
    // The mode buttons show the mode.
    const bool playList = !station_ || station_->onAir.playListMode();
    look_.setBackground(*menuButtons_[0], playList ? kRed : kModeGrey);
    look_.setBackground(*menuButtons_[1], playList ? kModeGrey : kRed);
    MAINMENUPNL_->raise();
    MAINMENUPNL_->show();
}

void MainWindow::openHelpTopic(HelpTopic topic) {
    if (station_)
        station_->screen.openHelpTopic(topic);
    Openpanel(*helppnl_);
}

void MainWindow::openAboutPanel() {
    aboutrichedit_->setPlainText("The About Ombrix Air.rtf file can not be found !");
    if (station_) {
        const MainScreen::AboutPanel about = station_->screen.aboutPanel();
        if (about.richText)
            platform::showRichText(*aboutrichedit_, *about.richText, textGrowth());
        if (about.caption)
            static_cast<QLabel*>(named("Label649"))
                ->setText(QString::fromStdString(*about.caption));
    }
    Openpanel(*aboutpnl_);
}

void MainWindow::openTaggedTextOfPlayer(int row) {
    if (row < 1 || row > 6 || !taggedText_)
        return;
    const std::string& file = playerTagFiles_[static_cast<std::size_t>(row)];
    if (file.empty())
        return;
    if (QWidget* options = named("optionbtnpnl"))
        taggedText_->placeUnder(*options);
    taggedText_->open(playerCartLabels_[row]->text().toStdString(),
                      playerTitleLabels_[row]->text().toStdString(), file);
}

} // namespace kestrane::shell
