#include "main/recording/windows/RecorderWindow.h"

#include "platform/widgets/FixedPitchFont.h"

#include "main/recording/windows/Placing.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kestrane::recording {

namespace {

QLabel* readout(QWidget* parent, const char* name, QRect place, const char* text = "") {
    auto* label = placed(new QLabel(text, parent), name, place);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A caption that acts when clicked ("MENU", "Min"): white on the dark window, in the window's
// own font. It takes its colour from its palette, not from a style sheet, so the screen scale
// reaches its font as it reaches every other caption's.
QPushButton* caption(QWidget* parent, const char* text, const char* name, QRect place) {
    auto* button = placed(new QPushButton(text, parent), name, place);
    button->setFlat(true);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    return button;
}

constexpr RecorderHint kHints[] = {
    {"Label1", "click to open Menu to other screens"},
    {"Panel7", "displays countdown time to next timed record"},
    {"Panel6", "displays time of day clock"},
    {"cartnobox", "enter 8 digit cart number"},
    {"titlebox", "enter up to 25 character title"},
    {"typebox", "enter a single digit cart Type (ie: S for spot)"},
    {"fcImageBtn3", "click to select the start with audio trigger level"},
    {"fcImageBtn2", "click to STOP record"},
    {"fcImageBtn1", "click to START recording"},
    {"ComboBox4", "select the switcher source channel for the timed record"},
    {"ComboBox5", "select the type of recording trigger(time, closure, audio, etc)"},
    {"ListBox1", "displays the list of all timed record events in the schedule"},
    {"timerpnl", "displays the record time"},
    {"getswitcherpnl",
     "Displays the record source, Click to open a window to select a new record channel"},
    {"ListBox11", "double-click to select a record source and close this window"},
    {"triggerpnl", "aqua if above trigger level. Click to reset to zero"},
};

} // namespace

std::span<const RecorderHint> recorderHints() {
    return kHints;
}

RecorderWindow::RecorderWindow(Parts parts, const RecorderWindowSettings& settings, QWidget* parent)
    : QWidget(parent), parts_(parts) {
    setObjectName("ACMForm");
    setWindowTitle(" Ombrix Segmented Recorder");
    captionPrefix_ = q(settings.captionPrefix);
    build(settings);
    scaleTo(settings.scale);
    parts_.recorder.attachView(*this);
    parts_.setup.attachView(*this);
    parts_.list.attachView(*this);
    showLines(parts_.list.lines());
}

RecorderWindow::~RecorderWindow() {
    parts_.list.detachView();
    parts_.setup.detachView();
    parts_.recorder.detachView();
}

void RecorderWindow::build(const RecorderWindowSettings& settings) {
    resize(800, 600);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x28, 0x2D, 0x57)); // 5713192
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    const QFont fixed = platform::fixedPitchFont();

    // The "MENU" caption opens and closes the menu panel below it; its screen buttons leave for
    // the main window's screens or the library.
    auto* menuCaption = caption(this, "MENU", "Label1", {8, 4, 90, 26});
    menuPanel_ = placed(new QFrame(this), "recmenupnl", {8, 32, 150, 316});
    menuPanel_->setFrameShape(QFrame::Panel);
    menuPanel_->setFrameShadow(QFrame::Raised);
    menuPanel_->setAutoFillBackground(true);
    struct MenuButton {
        const char* name;
        const char* caption;
        const char* screen; // empty: the button has no action
    };
    constexpr MenuButton menu[] = {
        {"airbtn", "ON AIR", "Air"},        {"schedbtn", "SCHEDULER", "Schedule"},
        {"recbtn", "RECORDER", "Recorder"}, {"logbtn", "LOG", "Log"},
        {"libbtn", "LIBRARY", "Library"},   {"playlistbtn", "PLAY LIST", ""},
        {"cartsbtn", "CART MACHINES", ""},  {"savelistbtn", "SAVE LIST", ""},
        {"loadlistbtn", "LOAD LIST", ""},   {"clearlistbtn", "CLEAR LIST", ""},
    };
    for (int k = 0; k < static_cast<int>(std::size(menu)); ++k) {
        const MenuButton& entry = menu[k];
        auto* button = placed(new QPushButton(entry.caption, menuPanel_), entry.name,
                              {4, 4 + 31 * k, 142, 28});
        if (*entry.screen == '\0')
            continue;
        const std::string screen = entry.screen;
        connect(button, &QPushButton::clicked, this, [this, screen] { leaveFor(screen); });
    }
    menuPanel_->hide();
    connect(menuCaption, &QPushButton::clicked, this, [this] {
        menuPanel_->setVisible(menuPanel_->isHidden());
        menuPanel_->raise();
    });
    auto* clock = readout(this, "Panel6", {600, 4, 192, 26});
    clock->hide(); // the time of day is the main window's
    // The encoding chain: its input's lamp and its writer's sample rate.
    encodingLamp_ = readout(this, "Panel23", {530, 8, 18, 18});
    encodingLamp_->setAutoFillBackground(true);
    encodingRate_ = readout(this, "Label35", {552, 4, 60, 26});
    encodingRate_->setFrameShape(QFrame::NoFrame);
    showEncodingInputRunning(false);
    encodingRate_->hide();

    // The engine's read-outs.
    nextCaption_ = readout(this, "Label21", {8, 40, 150, 22}, "Next Record");
    // A click on it reports the encoding chain's formats.
    nextCaption_->installEventFilter(this);
    countdown_ = readout(this, "Panel7", {160, 40, 120, 22});
    recordTime_ = readout(this, "timerpnl", {290, 40, 120, 22});
    inputLevel_ = readout(this, "Label5", {420, 40, 170, 22});
    aboveThreshold_ = readout(this, "triggerpnl", {596, 40, 30, 22});
    recordingLamp_ = readout(this, "Rled", {632, 40, 22, 22});
    switcherCommand_ = readout(this, "Label2", {660, 40, 132, 22});

    // The record boxes and the buttons.
    cart_ = placed(new QLineEdit(this), "cartnobox", {8, 72, 110, 24});
    cart_->setMaxLength(8);
    title_ = placed(new QLineEdit(this), "titlebox", {124, 72, 240, 24});
    title_->setMaxLength(25);
    type_ = placed(new QLineEdit(this), "typebox", {370, 72, 30, 24});
    type_->setMaxLength(1);
    auto* start = placed(new QPushButton("RECORD", this), "fcImageBtn1", {410, 70, 90, 28});
    auto* stop = placed(new QPushButton("STOP", this), "fcImageBtn2", {506, 70, 90, 28});
    auto* setup = placed(new QPushButton("Setup", this), "fcImageBtn3", {602, 70, 90, 28});
    connect(start, &QPushButton::clicked, this, [this] {
        parts_.recorder.startManualRecording({cart_->text().toStdString(),
                                              title_->text().toStdString(),
                                              type_->text().toStdString()});
    });
    connect(stop, &QPushButton::clicked, this, [this] { parts_.recorder.stopRecordingByHand(); });
    connect(setup, &QPushButton::clicked, this, [this] { parts_.setup.chooseRecordFormat(); });
    format_ = placed(new QLabel("Recorder setup: ", this), "pcmformatlbl", {8, 102, 460, 20});
    // "Min": the recorder back to CD quality.
    auto* minimal = caption(this, "Min", "Label9", {470, 102, 40, 20});
    connect(minimal, &QPushButton::clicked, this,
            [this] { parts_.setup.useMinimalRecordFormat(); });
    note_ = readout(this, "notepnl", {514, 102, 278, 20});

    // The event editing lists the triggers and sources come from.
    triggers_ = placed(new QComboBox(this), "ComboBox5", {8, 128, 150, 24});
    for (int k = 0; k < static_cast<int>(kTriggerEntries.size()); ++k)
        if (!settings.pcOnly || k == 0 || k == 2)
            triggers_->addItem(kTriggerEntries[static_cast<std::size_t>(k)]);
    sources_ = placed(new QComboBox(this), "ComboBox4", {164, 128, 70, 24});
    if (settings.pcOnly) {
        sources_->addItem("0");
    } else {
        for (int k = 0; k <= links::kSwitcherSources; ++k)
            sources_->addItem(QString::number(k).rightJustified(2, '0'));
    }
    switcherDisplay_ = placed(new QPushButton("00", this), "getswitcherpnl", {240, 128, 50, 24});
    switcherDisplay_->setVisible(!settings.pcOnly);
    // The source the record switcher stands at, from the main clock.
    recordSwitcher_ = readout(this, "recordswitcherlbl", {296, 128, 160, 24});
    recordSwitcher_->setVisible(!settings.pcOnly);
    connect(switcherDisplay_, &QPushButton::clicked, this, [this] { toggleSwitcherPicker(); });

    // The timed-record list under its heading.
    heading_ = placed(new QLabel(q(headingLine()), this), "TRheadinglbl", {8, 160, 784, 18});
    heading_->setFont(fixed);
    events_ = placed(new QListWidget(this), "ListBox1", {8, 180, 784, 380});
    events_->setFont(fixed);
    connect(events_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != parts_.list.selectedLine())
            parts_.list.select(row + 1);
    });

    // The record-switcher picker.
    picker_ = placed(new QFrame(this), "selectrecordpnl", {300, 160, 200, 320});
    picker_->setFrameShape(QFrame::Panel);
    picker_->setAutoFillBackground(true);
    pickerList_ = placed(new QListWidget(picker_), "ListBox11", {4, 4, 192, 312});
    for (const auto& line : links::pickerLines(settings.titles))
        pickerList_->addItem(q(line));
    pickerList_->setCurrentRow(0);
    connect(pickerList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { pickRecordSource(pickerList_->row(item)); });
    picker_->hide();

    // The threshold panel.
    thresholdPanel_ = placed(new QFrame(this), "thresholdpnl", {220, 200, 360, 100});
    thresholdPanel_->setFrameShape(QFrame::Panel);
    thresholdPanel_->setFrameShadow(QFrame::Raised);
    thresholdPanel_->setLineWidth(2);
    thresholdPanel_->setAutoFillBackground(true);
    placed(new QLabel("Set Record Threshhold", thresholdPanel_), "Label40", {10, 6, 340, 20});
    placed(new QLabel("enter a number between 50-1000 and click Save", thresholdPanel_), "Label41",
           {10, 28, 340, 20});
    thresholdBox_ = placed(new QLineEdit(thresholdPanel_), "Edit13", {10, 56, 120, 24});
    auto* save = placed(new QPushButton("Save", thresholdPanel_), "Button13", {140, 54, 80, 28});
    connect(save, &QPushButton::clicked, this,
            [this] { parts_.setup.saveThreshold(thresholdBox_->text().toStdString()); });
    thresholdPanel_->hide();
    recordingLamp_->setAutoFillBackground(true);
    showRecording(false);

    // The hint panel `commentpnl`: what the control under the mouse does.
    hintPanel_ = readout(this, "commentpnl", {8, 566, 784, 26});
    hintPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const RecorderHint& hint : kHints)
        if (auto* control = findChild<QWidget*>(hint.control)) {
            control->setToolTip(hint.text);
            control->installEventFilter(this);
        }
    inputLevel_->installEventFilter(this);
}

void RecorderWindow::scaleTo(double scale) {
    if (scale <= 0 || scale == 1.0)
        return;
    const auto scaled = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
    // Every geometry is relative to its parent, so each is scaled once, nested ones included.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QRect g = w->geometry();
        w->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
        QFont font = w->font();
        if (w->testAttribute(Qt::WA_SetFont) && font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
            w->setFont(font);
        }
    }
    QFont font = this->font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * scale);
        setFont(font);
    }
    resize(scaled(800), scaled(600));
}

bool RecorderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nextCaption_ && event->type() == QEvent::MouseButtonRelease) {
        parts_.encoding.showFormatReport(); // Label21Click
        return true;
    }
    if (event->type() == QEvent::Enter) {
        if (watched == inputLevel_) {
            const QString level = QString::number(parts_.recorder.settings.audioThreshold);
            showHint(parts_.screens.inTestMode()
                         ? "audio trigger level= " + level +
                               " .  [Saved in KestraneSetup\\Trigger value.txt]"
                         : "Audio trigger level Setup is = " + level +
                               " .  Click to change from Percent to Level.");
        } else if (auto* control = qobject_cast<QWidget*>(watched))
            showHint(control->toolTip());
    }
    return QWidget::eventFilter(watched, event);
}

void RecorderWindow::showHint(const QString& hint) {
    hintPanel_->setText(hint);
    setWindowTitle(captionPrefix_ + hint);
}

void RecorderWindow::open() {
    menuPanel_->hide();
    showFullScreen();
    raise();
    activateWindow();
}

void RecorderWindow::showCountdown(const std::string& text) {
    countdown_->setText(q(text));
}
void RecorderWindow::showNextRecordCaption(const std::string& text) {
    nextCaption_->setText(q(text));
}
void RecorderWindow::showRecordTime(const std::string& text) {
    recordTime_->setText(q(text));
}
void RecorderWindow::showInputLevel(const std::string& text) {
    inputLevel_->setText(q(text));
}
namespace {
// The recorder's clock shows its lamps ten times a second: a style sheet is parsed and the
// widget restyled only when it changes.
void restyle(QWidget& widget, const char* style) {
    if (widget.styleSheet() != QLatin1String(style))
        widget.setStyleSheet(style);
}
} // namespace

void RecorderWindow::showAboveThreshold(bool above) {
    restyle(*aboveThreshold_, above ? "background: aqua" : "");
}
void RecorderWindow::showRecording(bool on) {
    // Red while a take records, the dark lamp otherwise (6044214).
    restyle(*recordingLamp_, on ? "background: red" : "background: #363A5C");
    restyle(*inputLevel_, on ? "color: aqua" : "");
}
void RecorderWindow::showEvent(const std::string& cart, const std::string& title,
                               const std::string& type) {
    cart_->setText(q(cart));
    title_->setText(q(title));
    type_->setText(q(type));
}
void RecorderWindow::showSwitcherCommand(const std::string& command) {
    switcherCommand_->setText(q(command));
}
void RecorderWindow::showNote(const std::string& text) {
    note_->setText(q(text));
}
void RecorderWindow::showRecordSwitcher(const std::string& caption) {
    recordSwitcher_->setText(q(caption));
}
void RecorderWindow::showEncodingInputRunning(bool running) {
    restyle(*encodingLamp_, running ? "background: aqua" : "background: red");
}
void RecorderWindow::showEncodingRate(const std::string& text) {
    encodingRate_->setText(q(text));
    encodingRate_->setVisible(!text.empty());
}

void RecorderWindow::showRecorderFormat(const std::string& caption) {
    format_->setText(q(caption));
}
void RecorderWindow::showThresholdPanel(const std::string& value) {
    thresholdBox_->setText(q(value));
    // Centred on the screen, whatever its scale.
    thresholdPanel_->move((width() - thresholdPanel_->width()) / 2,
                          (height() - thresholdPanel_->height()) / 2);
    thresholdPanel_->show();
    thresholdPanel_->raise();
}
void RecorderWindow::hideThresholdPanel() {
    thresholdPanel_->hide();
}

void RecorderWindow::showLines(const std::vector<std::string>& lines) {
    const QSignalBlocker quiet(events_);
    events_->clear();
    for (const auto& line : lines)
        events_->addItem(q(line));
}

void RecorderWindow::selectLine(int line, bool toTop) {
    const QSignalBlocker quiet(events_);
    events_->setCurrentRow(line - 1);
    if (line > 0 && toTop)
        events_->scrollToItem(events_->item(line - 1), QAbstractItemView::PositionAtTop);
}

void RecorderWindow::showRecordSource(const std::string& twoDigits) {
    switcherDisplay_->setText(q(twoDigits));
}

void RecorderWindow::leaveFor(const std::string& screen) {
    menuPanel_->hide();
    hide();
    if (screen == "Library")
        parts_.screens.showLibrary();
    else
        parts_.screens.showMainScreen(screen);
}

void RecorderWindow::toggleSwitcherPicker() {
    picker_->setVisible(picker_->isHidden());
    if (picker_->isVisible())
        picker_->raise();
}

void RecorderWindow::pickRecordSource(int source) {
    if (source < 0)
        return;
    parts_.switcher.SetRecordSwitcher(source);
    picker_->hide();
}

void RecorderWindow::closeEvent(QCloseEvent* event) {
    // The recorder runs for the life of the program: a close request is refused and changes
    // nothing else.
    event->ignore();
}

void RecorderWindow::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    if (event->key() == Qt::Key_F1 && ctrl != alt) {
        parts_.screens.saveScreenPicture();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kestrane::recording
