/*
 * Builds the windows and controls through which the operator reaches the station's links, and adds
 * a row for them to the setup page. Clicks on labels and panels arrive in event filters, which
 * compare object names and call into StationProgram or the main window. Results come back through
 * view interfaces that SetupRow and StatusPanel attach to the program's objects and detach when
 * destroyed. Construction order matters, since later parts use earlier ones, and the destructor
 * takes the parts down explicitly, users before what they use.
 */
#include "main/shell/windows/LinkWindows.h"

#include "main/shell/CallLetters.h"
#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/QtText.h"
#include "main/shell/windows/UnitPanels.h"
#include "platform/widgets/OwnWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>

#include <array>
#include <cmath>

namespace kestrane::shell {

namespace {

// Turns a design length into pixels, rounding to the nearest with halves away from zero: at scale
// 1.25, 96 units become 120 and 26 become 33 (from 32.5).
int scaled(double scale, int units) {
    return static_cast<int>(std::lround(units * scale));
}

// The floating time-sync set-up panel and the links' row share the setup page's look (its
// style sheet reaches them as its children); the panel has a frame of its own.
constexpr const char* kTimePanelStyle =
    "QFrame#settimepnl { background: #2b2b2b; border: 2px outset #8a8a8a; }";

} // namespace

// The links' row of the setup page and the time sync's set-up panel.
class LinkWindows::SetupRow final : public QFrame,
                                    public links::TimeSyncView,
                                    public links::NowPlayingView {
public:
    SetupRow(LinkWindows& owner, QWidget& page, double scale)
        : QFrame(&page), owner_(owner), program_(owner.program_), page_(page), scale_(scale) {
        setObjectName("linksetuprow");
        // The row goes below what the page holds: the page grows by its height.
        const int top = page.height() + s(4);
        // top was taken before the page is resized. At scale 1 a page 600 high gets the row at 604
        // to 716 and grows to 720, leaving 4 units free above and below the row.
        setGeometry(0, top, page.width(), s(112));
        page.resize(page.width(), top + s(116));

        tile("Label556", 12, 4, 120, 24, "Serial Ports",
             "click to open the serial port test window");
        timeSyncBox_ = new QCheckBox("Time Sync", this);
        timeSyncBox_->setObjectName("CheckBox8");
        timeSyncBox_->setGeometry(s(146), s(5), s(110), s(22));
        timeSyncBox_->setToolTip("set the PC clock from the network's time mark");
        // clicked is not emitted by setChecked(), so showSettings() can set the tick without
        // reporting it back to the time sync as a new choice.
        connect(timeSyncBox_, &QCheckBox::clicked, this,
                [this](bool on) { program_.timeSync->timeSyncBoxClicked(on); }); // CheckBox8Click
        label("callletterlbl", 262, 6, 90, 20, "Call letters:");
        callLetters_ = new QLineEdit(this);
        callLetters_->setObjectName("callletterbox");
        callLetters_->setGeometry(s(352), s(6), s(120), s(20));
        // setText() does not emit textEdited, so replacing the text here does not call this slot
        // again. It does move the cursor to the end, hence the saved position: without it, typing
        // in the middle of the call letters would jump to the end after each key.
        connect(callLetters_, &QLineEdit::textEdited, this, [this](const QString& typed) {
            const int cursor = callLetters_->cursorPosition();
            callLetters_->setText(q(changeCallLetters(
                program_.setupOptions, *program_.nowPlayingOutputs, typed.toStdString())));
            callLetters_->setCursorPosition(cursor);
        });

        tile("Label334", 12, 34, 170, 20, "Port Three RBDS output",
             "click to reload RBDS port setting from external file");
        rds_ = label("rbdslbl", 190, 34, 186, 20, "");
        // The COM-port choice "1" to "4", which automation keeps on the port in use.
        label("lblComPortMenu", 380, 34, 64, 20, "Com port:");
        for (int n = 1; n <= 4; ++n) {
            auto* radio = new QRadioButton(QString::number(n), this);
            radio->setObjectName(QString("radComPort%1").arg(n));
            radio->setGeometry(s(446 + 26 * (n - 1)), s(34), s(26), s(20));
            // The clicked button has already checked itself, but comPortChoice() settles which
            // port counts from the click, the old choice and the automation state. The buttons are
            // therefore set again from the stored result, which may not be the port clicked.
            connect(radio, &QRadioButton::clicked, this, [this, n] {
                auto& choice = program_.setupOptions.radComPort;
                choice =
                    program_.unitLink->comPortChoice(n, choice, program_.engine->automationOn());
                showComPortChoice();
            });
            comPorts_[static_cast<std::size_t>(n - 1)] = radio;
        }
        tile("Label742", 12, 58, 170, 20, "Port Setup",
             "click to reload RBDS port setting from external file");
        streaming_ = label("port4lbl", 190, 58, 360, 20, "");

        label("testfilelbl", 12, 86, 150, 20, "Now-playing test file:");
        testText_ = new QLineEdit(q(links::NowPlayingTestFile::kInitialText), this);
        testText_->setObjectName("Edit34");
        testText_->setGeometry(s(166), s(86), s(230), s(20));
        tile("Button177", 402, 84, 70, 24, "Write", "write the text to the test file");
        tile("Button178", 478, 84, 70, 24, "Read", "read the test file back");

        // The time sync's set-up panel, centred on the page when its box is ticked.
        timePanel_ = new QFrame(&page);
        // A child of the page and not of the row, so it can lie over the whole page instead of
        // being cut off at the row's edges. The page owns it.
        timePanel_->setObjectName("settimepnl");
        timePanel_->setStyleSheet(kTimePanelStyle);
        timePanel_->setGeometry(0, 0, s(300), s(120));
        auto* heading = new QLabel("Set Time", timePanel_);
        heading->setObjectName("settimetitle");
        heading->setProperty("heading", true);
        heading->setAlignment(Qt::AlignCenter);
        heading->setGeometry(0, 0, s(300), s(24));
        auto* note = new QLabel("Minute (0, 29, 30, 54, 59) and second of the mark:", timePanel_);
        note->setGeometry(s(10), s(30), s(285), s(20));
        minute_ = new QLineEdit(timePanel_);
        minute_->setObjectName("MaskEdit2");
        minute_->setMaxLength(2);
        minute_->setGeometry(s(20), s(56), s(50), s(22));
        second_ = new QLineEdit(timePanel_);
        second_->setObjectName("MaskEdit3");
        second_->setMaxLength(2);
        second_->setGeometry(s(80), s(56), s(50), s(22));
        auto* save = new QLabel("Save", timePanel_);
        save->setObjectName("Button73");
        save->setProperty("button", true);
        save->setAlignment(Qt::AlignCenter);
        save->setGeometry(s(150), s(54), s(80), s(26));
        // A QLabel has no click signal; the row's eventFilter() recognises these labels by object
        // name, so renaming one cuts it off from its action.
        save->installEventFilter(this);
        // Image79: the panel's close picture.
        auto* close = new QLabel("X", timePanel_);
        close->setObjectName("Image79");
        close->setProperty("button", true);
        close->setAlignment(Qt::AlignCenter);
        close->setGeometry(s(274), s(2), s(22), s(20));
        close->setToolTip("click to close the window");
        close->installEventFilter(this);
        timePanel_->hide();

        // From here on either object may call the view methods, which use the widgets unchecked,
        // so the widgets have to exist by now.
        program_.timeSync->attachView(*this);
        program_.nowPlayingOutputs->attachView(*this);
        page.installEventFilter(this);
        refresh();
    }

    ~SetupRow() override {
        // Both objects must outlive the row; detaching keeps them from calling a deleted widget.
        program_.timeSync->detachView();
        program_.nowPlayingOutputs->detachView();
    }

    // --- the time sync's view -----------------------------------------------------------------
    void showHint(const std::string& text) override { program_.mainScreen->hints().setHint(text); }
    void showSettings(const links::TimeSyncSettings& settings, bool ticked) override {
        minute_->setText(q(settings.minute));
        second_->setText(q(settings.second));
        timeSyncBox_->setChecked(ticked);
    }
    void showSetupPanel(bool shown) override {
        if (!shown) {
            timePanel_->hide();
            return;
        }
        // Worked out at each showing because the page's size can change: a page 800 wide and a
        // panel 300 wide give x = 250. Raising then puts the panel over its siblings, the row
        // included.
        timePanel_->move((page_.width() - timePanel_->width()) / 2,
                         (page_.height() - timePanel_->height()) / 2);
        timePanel_->raise();
        timePanel_->show();
    }

    // --- the now-playing outputs' view --------------------------------------------------------
    void showRdsStatus(const std::string& text) override { rds_->setText(q(text)); }
    void showStreamingStatus(const std::string& text) override { streaming_->setText(q(text)); }

protected:
    // Serves two kinds of watched object: the page, whose show event refreshes the row and which
    // still gets its events, and the clickable labels, which act when a mouse button is released.
    // A handled release returns true and goes no further; an unknown name takes its normal course.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The page shows the call letters as power-up or the last change left them.
        if (watched == &page_) {
            if (event->type() == QEvent::Show)
                refresh();
            return false;
        }
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const QString name = watched->objectName();
        if (name == "Label556") {
            owner_.mainWindow_.Openpanel(*owner_.serialPanel_); // Label556Click
        } else if (name == "Label334" || name == "Label742") {
            program_.nowPlayingOutputs->reloadRdsPortOnRequest(); // Label334Click
        } else if (name == "Button177") {
            owner_.testFile_->write(testText_->text().toStdString()); // Button177Click
        } else if (name == "Button178") {
            owner_.testFile_->read(); // Button178Click
        } else if (name == "Image79") {
            timePanel_->hide(); // Image79Click
        } else if (name == "Button73") {
            program_.timeSync->saveSettings(minute_->text().toStdString(), // Button73Click
                                            second_->text().toStdString());
        } else {
            return false;
        }
        return true;
    }

private:
    int s(int units) const { return scaled(scale_, units); }
    QLabel* label(const char* name, int x, int y, int w, int h, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(s(x), s(y), s(w), s(h));
        return l;
    }
    QLabel* tile(const char* name, int x, int y, int w, int h, const QString& text,
                 const QString& hint) {
        auto* b = label(name, x, y, w, h, text);
        b->setProperty("button", true);
        b->setAlignment(Qt::AlignCenter);
        b->setToolTip(hint);
        b->installEventFilter(this);
        return b;
    }
    // While the box has the focus the operator may be typing in it, so the stored call letters are
    // not written over the text. The port choice has no half-typed state and is set each time.
    void refresh() {
        if (!callLetters_->hasFocus())
            callLetters_->setText(q(program_.setupOptions.callletterbox));
        showComPortChoice();
    }
    // The buttons share one parent and so exclude each other: checking the chosen one clears the
    // one before. setChecked() does not emit clicked, so no new port choice is made.
    void showComPortChoice() {
        const int choice = program_.setupOptions.radComPort;
        for (int n = 1; n <= 4; ++n)
            comPorts_[static_cast<std::size_t>(n - 1)]->setChecked(n == choice);
    }

    LinkWindows& owner_;
    StationProgram& program_;
    QWidget& page_;
    double scale_;
    QCheckBox* timeSyncBox_ = nullptr;
    std::array<QRadioButton*, 4> comPorts_{};
    QLineEdit* callLetters_ = nullptr;
    QLabel* rds_ = nullptr;
    QLabel* streaming_ = nullptr;
    QLineEdit* testText_ = nullptr;
    QFrame* timePanel_ = nullptr;
    QLineEdit* minute_ = nullptr;
    QLineEdit* second_ = nullptr;
};

// The song service's status panel on the main window's meter strip, under the call letters.
class LinkWindows::StatusPanel final : public links::SongServiceView {
public:
    // At scale 1.25 the label sits at (388, 40) and measures 120 by 33. It is attached last, since
    // the view methods use the label unchecked.
    StatusPanel(QWidget& strip, double scale, links::SongService& service) : service_(service) {
        panel_ = new QLabel(&strip);
        panel_->setObjectName("Panel192");
        panel_->setProperty("design", QRect(310, 32, 96, 26));
        panel_->setGeometry(scaled(scale, 310), scaled(scale, 32), scaled(scale, 96),
                            scaled(scale, 26));
        panel_->setStyleSheet(
            QString("QLabel { background: #000080; color: yellow; font-size: %1px; }")
                .arg(scaled(scale, 12)));
        panel_->setAlignment(Qt::AlignCenter);
        panel_->hide();
        service_.attachView(*this);
    }
    ~StatusPanel() override {
        service_.detachView();
        // The strip is the label's parent and may have deleted it already; the QPointer is then
        // null and the delete does nothing.
        delete panel_.data();
    }

    void showStatus(const std::string& text) override {
        // The whole answer stays readable under the pointer; the panel shows its start.
        panel_->setText(q(text));
        panel_->setToolTip(q(text));
    }
    void showStatusPanel(bool shown) override {
        panel_->setVisible(shown);
        if (shown)
            panel_->raise();
    }

private:
    links::SongService& service_;
    QPointer<QLabel> panel_;
};

// Escape puts the floating panels away, before the main window takes it for its search.
class LinkWindows::EscapeKey final : public QObject {
public:
    explicit EscapeKey(LinkWindows& owner) : owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application-wide filter sees the events of all objects, so the type is tested first:
        // escapeClosesPanel() casts to QKeyEvent without a test of its own. Returning true keeps
        // the key from the main window.
        return event->type() == QEvent::KeyPress && owner_.escapeClosesPanel(watched, event);
    }

private:
    LinkWindows& owner_;
};

LinkWindows::LinkWindows(MainWindow& mainWindow, QWidget& setupPage, StationProgram& program)
    : mainWindow_(mainWindow), program_(program) {
    // A scale of zero or less would leave the panels without a size, so design units then count as
    // pixels.
    const double scale = mainWindow.screenScale() > 0 ? mainWindow.screenScale() : 1.0;
    QWidget* area = mainWindow.centralArea();

    serialPanel_ = new links::SerialTestPanel(*program.unitLink, area);
    serialPanel_->resize(scaled(scale, 560), scaled(scale, 340));
    serialPanel_->hide();
    connect(serialPanel_.data(), &links::SerialTestPanel::closeClicked, this,
            [this] { mainWindow_.Openpanel(*serialPanel_); }); // Image51Click
    // The second port's "Set" and test below the unit's terminal; what the operator types in
    // its boxes is what the setup save writes to "Comport Two.txt".
    secondPort_ = new links::SecondPortBox(*program.secondPort, serialPanel_);
    serialPanel_->layout()->addWidget(secondPort_);
    secondPort_->showSettings(program.setupOptions.portbox2, program.setupOptions.baudbox2);
    // Connected after the first showSettings(), so filling the boxes cannot write back into the
    // options.
    connect(secondPort_.data(), &links::SecondPortBox::settingsTyped, this,
            [this](const QString& port, const QString& baud) {
                program_.setupOptions.portbox2 = port.toStdString();
                program_.setupOptions.baudbox2 = baud.toStdString();
            });
    // RichEdit2: "Serial Port Help.rtf" of the help folder, word-wrapped below the test panel's
    // boxes; shown when the station has put a help text there.
    auto* help = new QTextEdit(serialPanel_);
    help->setObjectName("RichEdit2");
    help->setReadOnly(true);
    help->setLineWrapMode(QTextEdit::WidgetWidth);
    help->setMaximumHeight(scaled(scale, 90));
    help->hide();
    serialPanel_->layout()->addWidget(help);
    // Takes the serial panel by reference, so it is made after that panel and destroyed before it.
    unitPanels_ = std::make_unique<UnitPanels>(mainWindow, program, *serialPanel_);

    const auto openPanel = [this](QWidget* panel) { mainWindow_.Openpanel(*panel); };
    escapeHelp_ = new links::EscapeHelpPanel(area);
    escapeHelp_->resize(scaled(scale, 330), scaled(scale, 420));
    // Label622: in the test mode the key last pressed, as "Keybd: <char> = <code>".
    auto* keys = new QLabel(escapeHelp_);
    keys->setObjectName("Label622");
    keys->hide();
    escapeHelp_->layout()->addWidget(keys);
    connect(escapeHelp_.data(), &links::EscapeHelpPanel::openPanel, this, openPanel);
    customCommands_ = new links::CustomCommandPanel(*program.customCommands, *escapeHelp_, area);
    customCommands_->resize(scaled(scale, 460), scaled(scale, 330));
    connect(customCommands_.data(), &links::CustomCommandPanel::openPanel, this, openPanel);
    // Installed after the main window's own: it sees a key first.
    escapeKey_ = std::make_unique<EscapeKey>(*this);
    qApp->installEventFilter(escapeKey_.get());

    picker_ = new links::SourcePickerPanel(*program.sourcePicker, area);
    picker_->setFixedSize(scaled(scale, 220), scaled(scale, 450));
    picker_->move(scaled(scale, 416), scaled(scale, 40));
    // The indicator and, further down, the meter strip are looked up by name; when one is not
    // found, only the part tied to it is left out.
    if (QWidget* indicator = mainWindow.findChild<QWidget*>("pgpnl"))
        indicator->installEventFilter(this);

    // No parent is passed, so the unique_ptr decides its lifetime. It is made before the CONSOLE
    // button, whose click dereferences it.
    consoleWindow_ = std::make_unique<links::ConsolePortWindow>(*program.consoleLine);
    consoleButton_ = addConsoleButton();

    if (QWidget* strip = mainWindow.findChild<QWidget*>("newmeterpnl"))
        statusPanel_ = std::make_unique<StatusPanel>(*strip, scale, *program.songService);

    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    testFile_ = std::make_unique<links::NowPlayingTestFile>(desktop.toStdString(),
                                                            program.services.dialogs);
    // Made last, because its tiles use serialPanel_ and testFile_ through the owner without null
    // checks.
    setupRow_ = new SetupRow(*this, setupPage, scale);
}

LinkWindows::~LinkWindows() {
    // The application-wide filter goes first, because a key arriving during the teardown would
    // otherwise look at panels being deleted. Users then go before what they refer to: the unit
    // panels before the serial panel, the custom commands before the escape help. Where a Qt
    // parent has already deleted a widget, its guarded pointer is null and the delete does
    // nothing.
    escapeKey_.reset();
    unitPanels_.reset();
    delete customCommands_.data();
    delete escapeHelp_.data();
    delete setupRow_.data();
    statusPanel_.reset();
    consoleWindow_.reset();
    delete consoleButton_.data();
    delete picker_.data();
    delete serialPanel_.data();
}

QLabel* LinkWindows::addConsoleButton() {
    QWidget* menu = mainWindow_.findChild<QWidget*>("rightmenupnl");
    // Without the right menu there is no button; the null result is allowed for in eventFilter(),
    // which tests consoleButton_ before enabling it.
    if (!menu)
        return nullptr;
    auto* button = mainWindow_.addRightMenuButton("D3PNLBTN", "CONSOLE");
    button->setStyleSheet("QLabel { background: #5C3A36; color: white; font-weight: bold; "
                          "border: 2px outset #8a8a8a; }"
                          "QLabel:disabled { color: #a0a0a0; }");
    button->setToolTip("open the console port window");
    button->installEventFilter(this);
    menu->installEventFilter(this);
    return button;
}

// Closes at most one panel per key press and returns true only if it did, so with none open Escape
// goes on to the main window. With the help open over the custom commands, the first press closes
// the help and the second the commands.
bool LinkWindows::escapeClosesPanel(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Without the auto-repeat test, holding the key down would close the open panels one after
    // another.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
        return false;
    // Qt hands a key to the window object before the widget, and the filter sees both; the cast
    // skips the first. isAncestorOf() counts only widgets in the same window, so Escape typed in
    // the separate console window closes nothing here.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != &mainWindow_ && !mainWindow_.isAncestorOf(widget)))
        return false;
    // The panel opened last lies on top: the escape help over the custom commands.
    if (escapeHelp_ && !escapeHelp_->isHidden()) {
        mainWindow_.Openpanel(*escapeHelp_);
    } else if (customCommands_ && !customCommands_->isHidden()) {
        program_.customCommands->closeAndSave(); // as its close picture: no edit is lost
    } else if (unitPanels_ && !unitPanels_->statusPanel().isHidden()) {
        mainWindow_.Openpanel(unitPanels_->statusPanel());
    } else {
        return false;
    }
    return true;
}

bool LinkWindows::eventFilter(QObject* watched, QEvent* event) {
    const QString name = watched->objectName();
    if (name == "rightmenupnl") {
        // The CONSOLE button answers only while the console option is on.
        if (event->type() == QEvent::Show && consoleButton_)
            consoleButton_->setEnabled(program_.options->exists(OptionFile::Console));
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // Filters see mouse events even for a disabled widget, so the CONSOLE button's state has to be
    // tested here. The cast holds because this filter is installed on widgets only.
    auto* control = static_cast<QWidget*>(watched);
    if (!control->isEnabled())
        return false;
    if (name == "pgpnl") {
        program_.sourcePicker->switcherIndicatorClicked(); // pgpnlClick
        return false; // the main window's own click handling (the hint) goes on
    }
    if (name == "D3PNLBTN") {
        // A toggle would open a closed menu, so it is called only while the menu shows. The menu
        // is put away before the console window comes up centred over the main window.
        if (program_.cartWall->rightMenuShown())
            program_.cartWall->toggleRightMenu();
        platform::showOver(*consoleWindow_, mainWindow_,
                           platform::centredOver(*consoleWindow_, mainWindow_));
        return true;
    }
    return false;
}

} // namespace kestrane::shell
