// The main window's smaller panels and controls: the technician's test controls, the
// explanation of "Special List Events", the special-event panel of the play list's actions, the
// never shown operating-mode buttons, and the background pictures that open and close the
// right-hand menu; with the views of power-up and the start-up log that reach them.

#include "main/shell/windows/MainWindowParts.h"
#include "main/shell/windows/QtText.h"

#include "platform/widgets/RichTextBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QTextEdit>

#include <algorithm>

namespace kestrane::shell {

using namespace frame;

namespace {

// What the explanation panel of "Special List Events" says.
constexpr const char* kSpecialEventsHelp =
    "Special List Events are the events of a play list that are no cart of the library: a "
    "game with its breaks, a source switch, a satellite event, a serial command.\n\n"
    "The Games view holds the game that is on: AUTO goes back to the main play list, GAME to "
    "the game's list. During a game its own buttons send the breaks, the next segment and the "
    "end of the game.";

// The pictures a click on toggles the right-hand menu (`abmClick`): the main menu's background,
// and the right-hand menu's background and heading.
bool opensRightMenu(const QString& name) {
    return name == "MAINMENUPICTURE3" || name == "Image45" || name == "Image11";
}

} // namespace

// =============================================================================================
// The controls at their design places.
// =============================================================================================

void MainWindow::buildAids() {
    // The right-hand menu's background picture; the main menu's is MAINMENUPICTURE3, its
    // heading's Image11.
    picture(named("rightmenupnl"), "Image45", Texture::Grey);

    // The test controls of the technician's test mode, in the bottom strip's lower band: the
    // opener of the automation test screen, the test picture and, on a developer's PC, the
    // button that stops automation and empties the play list.
    QWidget* strip = named("pnlBottomStrip");
    auto* testLeft = make(strip, "Panel140", {6, 42, 150, 18});
    look_.apply(*testLeft, kMaroon, std::nullopt, Bevel::Raised);
    auto* testScreen = make(testLeft, "panel65", {2, 1, 146, 16}, "TEST SYSTEM");
    look_.apply(*testScreen, kButtonOff, kYellow, Bevel::Raised, 8, "plain", true);
    auto* testRight = make(strip, "Panel144", {162, 42, 230, 18});
    look_.apply(*testRight, kMaroon, std::nullopt, Bevel::Raised);
    auto* testPicture = make(testRight, "Image110", {2, 1, 100, 16}, "TEST MODE");
    look_.apply(*testPicture, kRed, kYellow, Bevel::None, 8, "plain", true);
    auto* clearStop = make(testRight, "Button72", {106, 1, 122, 16}, "Stop and Clear");
    look_.apply(*clearStop, kButtonOff, kWhite, Bevel::Raised, 8, "plain", true);
    for (QWidget* w : {static_cast<QWidget*>(testLeft), static_cast<QWidget*>(testRight),
                       static_cast<QWidget*>(testScreen), static_cast<QWidget*>(testPicture),
                       static_cast<QWidget*>(clearStop)})
        w->hide();

    // The station's name label: nothing gives it a text, so it stays out of the way, hidden.
    if (QWidget* station = named("lblStationName")) {
        const QRect design(480, 40, 130, 20);
        station->setProperty("design", design);
        station->setGeometry(design);
        station->hide();
    }
    // The explanation of "Special List Events", which the "?" (Panel195) beside that label of
    // the new-event panel shows and hides.
    auto* about = make(pnlcenter_, "aboutspecialeventspnl", {440, 300, 356, 226});
    look_.apply(*about, kDarkBlue, std::nullopt, Bevel::Raised);
    auto* aboutTitle = make(about, "Label387", {8, 4, 300, 22}, "Special List Events");
    look_.apply(*aboutTitle, std::nullopt, kWhite, Bevel::None, 13, "plain", true);
    aboutTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* aboutText = make(about, "specialeventstext", {8, 30, 340, 188}, kSpecialEventsHelp);
    look_.apply(*aboutText, std::nullopt, kWhite, Bevel::None, 10, "plain", false);
    aboutText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    aboutText->setWordWrap(true);
    auto* closeAbout = make(about, "Image43", {328, 4, 20, 20}, "X");
    look_.apply(*closeAbout, kRed, kWhite, Bevel::Raised, 11, "plain", true);
    about->hide();

    // The special-event panel along the bottom strip: the action a special event of the play
    // list has just taken, shown for two seconds.
    specialeventpnl_ = make(pnlcenter_, "specialeventpnl", {0, kWorkHeight, 800, 49});
    look_.apply(*specialeventpnl_, kNavy, std::nullopt, Bevel::Raised);
    specialeventlbl_ = make(specialeventpnl_, "specialeventlbl", {8, 4, 784, 41});
    look_.apply(*specialeventlbl_, std::nullopt, kYellow, Bevel::None, 16, "plain", true);
    specialeventpnl_->hide();

    // The operating-mode buttons "Mode.txt" presses; no screen shows them.
    const std::pair<const char*, const char*> modes[] = {
        {"corvexmodebtn", "CORVEX"}, {"studiosmodebtn", "STUDIOS"}, {"zevramodebtn", "ZEVRA"}};
    for (const auto& [name, caption] : modes) {
        auto* b = make(pnlcenter_, name, {0, 0, 80, 20}, caption);
        b->setProperty("pressed", false);
        b->hide();
    }

    // ListBox20 on the report panel: the music merge's log, in the test mode.
    if (QWidget* reports = findChild<QWidget*>("reportspnl")) {
        auto* log = placed(new QListView(reports), "ListBox20", QRect(6, 68, 393, 330));
        look_.apply(*log, kWhite, kBlack, Bevel::None, 9);
        log->hide();
        auto* label = make(reports, "Label448", {300, 3, 78, 18}, "Merge Log");
        look_.apply(*label, std::nullopt, kWhite, Bevel::None, 8, "plain", true);
    }
}

void MainWindow::showMergeLogOf(QListWidget& log) {
    if (auto* list = findChild<QListView*>("ListBox20"))
        list->setModel(log.model());
}

// =============================================================================================
// Clicks and the mouse held on the date warnings.
// =============================================================================================

bool MainWindow::aidsClicked(QWidget& control) {
    const QString name = control.objectName();
    if (opensRightMenu(name)) { // abmClick
        MAINMENUPNL_->hide();
        if (station_)
            station_->cartWall.toggleRightMenu();
        return true;
    }
    if (name == "panel65") { // Panel65Click: the automation test screen
        if (openTestScreen)
            openTestScreen();
        return true;
    }
    if (name == "Button72") { // Button72Click
        if (station_)
            station_->engine.stopAndClearPlayList();
        return true;
    }
    if (name == "Panel195") { // Panel195Click: the explanation shown or hidden
        QWidget* about = named("aboutspecialeventspnl");
        about->setVisible(about->isHidden());
        if (!about->isHidden())
            about->raise();
        return true;
    }
    if (name == "Image43") { // Image43Click
        named("aboutspecialeventspnl")->hide();
        return true;
    }
    if (name == "Label448") { // Label448Click: in the test mode only
        if (testMode_) {
            QWidget* log = named("ListBox20");
            log->setVisible(log->isHidden());
            if (!log->isHidden())
                log->raise();
        }
        return true;
    }
    return false;
}

bool MainWindow::dateWarningPressed(QWidget& control) {
    const bool warning = &control == named("lblDirectoryStartKillDate") ||
                         std::find(listColumnLabels_[4].begin(), listColumnLabels_[4].end(),
                                   &control) != listColumnLabels_[4].end();
    if (!warning)
        return false;
    // The row under it can be read while the button is held.
    heldDateWarning_ = &control;
    control.hide();
    return true;
}

void MainWindow::dateWarningReleased() {
    if (heldDateWarning_)
        heldDateWarning_->show();
    heldDateWarning_ = nullptr;
}

// =============================================================================================
// The key read-out of the serial command panel.
// =============================================================================================

namespace {
// The Windows key code of a Qt key: the figures and letters share theirs, the others as the
// keyboard names them; 0 for a key with none.
int windowsKeyCode(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    static constexpr std::pair<int, int> kCodes[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},    {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},   {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46}};
    for (const auto& [qt, code] : kCodes)
        if (qt == key)
            return code;
    return 0;
}
} // namespace

void MainWindow::showKeyReadout(int key, const QString& text) {
    QWidget* panel = named("comcommandpnl");
    if (!panel || panel->isHidden())
        return;
    if (auto* readout = panel->findChild<QLabel*>("Label622"))
        readout->setText(QString("Keybd: %1 = %2").arg(text).arg(windowsKeyCode(key)));
}

// =============================================================================================
// The views.
// =============================================================================================

bool MainWindow::specialEventPanelVisible() const {
    return !specialeventpnl_->isHidden();
}

void MainWindow::hideSpecialEventPanel() {
    specialeventpnl_->hide();
}

void MainWindow::showActionText(const std::string& text) {
    specialeventlbl_->setText(q(text));
    specialeventpnl_->raise();
    specialeventpnl_->show();
}

void MainWindow::showValues(const PowerUpValues& values) {
    // The labels of the game overlap and the random-play template, where their panels are.
    if (auto* overlap = findChild<QLabel*>("mingameoverlaplbl"))
        overlap->setText(q(values.mingameoverlaplbl));
    for (QWidget* w : findChildren<QWidget*>("MaskEdit14"))
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->setText(q(values.randomPlayTemplate));
}

void MainWindow::showSerialPortHelp(const std::string& rtf) {
    if (auto* help = findChild<QTextEdit*>("RichEdit2")) {
        platform::showRichText(*help, rtf);
        help->setVisible(!help->toPlainText().trimmed().isEmpty());
    }
}

void MainWindow::defaultCursor() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    unsetCursor();
}

void MainWindow::pressModeButton(ModeButton button) {
    const std::pair<ModeButton, const char*> buttons[] = {{ModeButton::Corvex, "corvexmodebtn"},
                                                          {ModeButton::Studios, "studiosmodebtn"},
                                                          {ModeButton::Zevra, "zevramodebtn"}};
    for (const auto& [which, name] : buttons)
        if (QWidget* b = named(name)) {
            b->setProperty("pressed", which == button);
            look_.setBevel(*b, which == button ? Bevel::Lowered : Bevel::Raised);
        }
}

void MainWindow::setKeyboardOptionCaptions(const std::string& caption) {
    for (const char* name : {"chkKeyboard", "chkUpperCase"})
        if (auto* box = qobject_cast<QAbstractButton*>(named(name)))
            box->setText(q(caption));
}

void MainWindow::showInterfaceUnitStatus(const std::string& line) {
    if (auto* label = findChild<QLabel*>("pgmsndlbl2"))
        label->setText(q(line));
}

} // namespace kestrane::shell
