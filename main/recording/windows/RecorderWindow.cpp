#include "main/recording/windows/RecorderWindow.h"

#include "main/recording/windows/PanelButton.h"
#include "main/recording/windows/Placing.h"
#include "platform/Dialogs.h"
#include "platform/widgets/DemoKeyReleases.h"
#include "platform/widgets/FixedPitchFont.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace kestrane::recording {

namespace {

QLabel* label(QWidget* parent, const char* text, const char* name, QRect place,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = placed(new QLabel(text, parent), name, place);
    l->setAlignment(align);
    return l;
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

QListWidget* pickList(QWidget* parent, const char* name, QRect place) {
    auto* list = placed(new QListWidget(parent), name, place);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QString twoFigures(int n) {
    return QString::number(n).rightJustified(2, '0');
}

// The entry of `list` whose text is `text`; the list stays as it is when it holds none.
void choose(QListWidget& list, const std::string& text) {
    const auto found = list.findItems(q(text), Qt::MatchExactly);
    if (!found.isEmpty()) {
        list.setCurrentItem(found.front());
        list.scrollToItem(found.front());
    }
}

std::string chosen(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    return item ? item->text().toStdString() : std::string();
}

constexpr const char* kTimeListsHint =
    "select the day, hour, minute, and second to start the timed record";

// The hint each control of the screen puts in the hint panel, by object name.
struct RecorderHint {
    const char* control;
    const char* text;
};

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
    {"fcImageBtn4", "click to PLAY the selected audio file"},
    {"Edit2", "enter an 8 character cart number for a timed recording"},
    {"Edit3", "enter up to a 25 character title for the timed recording"},
    {"Edit4", "enter a single character cart Type (ie: S for spot)"},
    {"ListBox1", kTimeListsHint},
    {"ListBox2", kTimeListsHint},
    {"ListBox3", kTimeListsHint},
    {"ListBox4", kTimeListsHint},
    {"ListBox5", "select the switcher source channel for the timed record"},
    {"ListBox6", "select the type of recording trigger(time, closure, audio, etc)"},
    {"ListBox7", "select a length for the timed record event"},
    {"MaskEdit1", "enter a custom length for the timed record event"},
    {"findnextpnl", "search the list for the next timed record event in this day"},
    {"Panel12", "add the event as defined above to the timed record list"},
    {"changepnl", "select a line in the list and click on this button to load the event above"},
    {"Panel18", "click to delete the selected timed record event from the list"},
    {"deletedaypnl", "delete the selected day from the timed record schedule"},
    {"copypastepnl", "select a day to copy to another day"},
    {"TRlistbox", "displays the list of all timed record events in the schedule"},
    {"timerpnl", "displays the record time"},
    {"getswitcherpnl",
     "Displays the record source, Click to open a window to select a new record channel"},
    {"ListBox11", "double-click to select a record source and close this window"},
    {"triggerpnl", "aqua if above trigger level. Click to reset to zero"},
    {"Label35", "displays Record Sample Rate"},
    {"Image7", "click to open a Signal Generator window"},
};

// The duration list: 30-second steps up to ten minutes, then whole minutes up to an hour.
QStringList durationEntries() {
    QStringList entries;
    for (int s = 30; s <= 600; s += 30)
        entries << twoFigures(s / 60) + ":" + twoFigures(s % 60);
    for (int m = 11; m <= 60; ++m)
        entries << QString::number(m) + ":00";
    return entries;
}

} // namespace

RecorderWindow::RecorderWindow(Parts parts, const RecorderWindowSettings& settings, QWidget* parent)
    : QWidget(parent), parts_(parts) {
    setObjectName("ACMForm");
    setWindowTitle(" Ombrix Segmented Recorder");
    captionPrefix_ = q(settings.captionPrefix);
    build(settings);
    scaleTo(settings.scale, settings.screen);
    parts_.recorder.attachView(*this);
    parts_.setup.attachView(*this);
    parts_.list.attachView(*this);
    showLines(parts_.list.lines());
    showTestControls();
    // F1 released here while a screen demo plays steps it, as in the main window.
    (new platform::KeyReleaseForwarder(*this, parts_.demoKeys))->watchAll();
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
    // Behind everything a black panel over the whole screen; the controls lie on the black
    // centre panel of the design.
    background_ = placed(new QWidget(this), "backgroundpnl", {0, 0, 800, 600});
    centre_ = placed(new QWidget(this), "centerpnl", {0, 0, 800, 600});
    for (QWidget* w : {background_, centre_}) {
        w->setAutoFillBackground(true);
        QPalette black = w->palette();
        black.setColor(QPalette::Window, Qt::black);
        w->setPalette(black);
    }
    buildReadouts();
    buildRecordBoxes();
    buildScheduleEditor();
    buildPanels(settings);
    recordingLamp_->setAutoFillBackground(true);
    recordingLamp_->installEventFilter(this);
    showRecording(false);

    // The hint panel `commentpnl`: what the control under the mouse does.
    hintPanel_ = readout(centre_, "commentpnl", {8, 566, 784, 26});
    hintPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const RecorderHint& hint : kHints)
        if (auto* control = findChild<QWidget*>(hint.control)) {
            control->setToolTip(hint.text);
            control->installEventFilter(this);
        }
    aboveThreshold_->installEventFilter(this);
    for (QWidget* own :
         {static_cast<QWidget*>(inputLevel_), static_cast<QWidget*>(extension_),
          static_cast<QWidget*>(timeOfDayCaption_), static_cast<QWidget*>(audioFileDataCaption_)})
        own->installEventFilter(this);
    // A list's entries pass the mouse on to the list, whose hint they show.
    for (QListWidget* list :
         {days_, hours_, minutes_, seconds_, sources_, triggers_, durations_, events_, pickerList_})
        list->viewport()->installEventFilter(this);
}

void RecorderWindow::buildReadouts() {
    // The "MENU" caption opens and closes the menu panel below it; its screen buttons leave for
    // the main window's screens or the library.
    auto* menuCaption = caption(centre_, "MENU", "Label1", {8, 4, 70, 26});
    connect(menuCaption, &QPushButton::clicked, this, [this] {
        menuPanel_->setVisible(menuPanel_->isHidden());
        menuPanel_->raise();
    });
    // The extension of the takes; its hint names the encoding format.
    extension_ = label(centre_, ".wav", "Label4", {84, 4, 44, 26}, Qt::AlignCenter);
    // The encoding chain: its input's lamp and its writer's sample rate.
    encodingLamp_ = readout(centre_, "Panel23", {134, 8, 18, 18});
    encodingLamp_->setAutoFillBackground(true);
    encodingRate_ = readout(centre_, "Label35", {156, 4, 60, 26});
    encodingRate_->setFrameShape(QFrame::NoFrame);
    showEncodingInputRunning(false);
    encodingRate_->hide();
    // The time of day; a click on its caption reads the timed-record list again.
    timeOfDayCaption_ = label(centre_, "Time of Day", "Label3", {470, 4, 126, 26},
                              Qt::AlignRight | Qt::AlignVCenter);
    clock_ = readout(centre_, "Panel6", {600, 4, 192, 26});
    QFont big = clock_->font();
    big.setPixelSize(16);
    big.setBold(true);
    clock_->setFont(big);

    // The engine's read-outs.
    nextCaption_ = readout(centre_, "Label21", {8, 36, 150, 22}, "Next Record");
    // A click on it reports the encoding chain's formats.
    nextCaption_->installEventFilter(this);
    countdown_ = readout(centre_, "Panel7", {162, 36, 120, 22});
    recordTime_ = readout(centre_, "timerpnl", {286, 36, 120, 22});
    inputLevel_ = readout(centre_, "Label5", {410, 36, 176, 22});
    aboveThreshold_ = readout(centre_, "triggerpnl", {590, 36, 30, 22});
    recordingLamp_ = readout(centre_, "Rled", {624, 36, 22, 22});
    switcherCommand_ = readout(centre_, "Label2", {650, 36, 142, 22});
}

void RecorderWindow::buildRecordBoxes() {
    cart_ = placed(new QLineEdit(centre_), "cartnobox", {8, 64, 110, 24});
    cart_->setMaxLength(8);
    title_ = placed(new QLineEdit(centre_), "titlebox", {122, 64, 230, 24});
    title_->setMaxLength(25);
    type_ = placed(new QLineEdit(centre_), "typebox", {356, 64, 30, 24});
    type_->setMaxLength(1);
    auto* start = placed(new QPushButton("RECORD", centre_), "fcImageBtn1", {392, 62, 96, 28});
    auto* stop = placed(new QPushButton("STOP", centre_), "fcImageBtn2", {492, 62, 96, 28});
    auto* play = placed(new QPushButton("PLAY", centre_), "fcImageBtn4", {592, 62, 96, 28});
    auto* setup = placed(new QPushButton("Setup", centre_), "fcImageBtn3", {692, 62, 100, 28});
    connect(start, &QPushButton::clicked, this, [this] {
        parts_.recorder.startManualRecording({cart_->text().toStdString(),
                                              title_->text().toStdString(),
                                              type_->text().toStdString()});
    });
    connect(stop, &QPushButton::clicked, this, [this] { parts_.recorder.stopRecordingByHand(); });
    connect(play, &QPushButton::clicked, this,
            [this] { parts_.dialogs.message("Play is not active in this mode"); });
    connect(setup, &QPushButton::clicked, this, [this] { parts_.setup.chooseRecordFormat(); });
    format_ = placed(new QLabel("Recorder setup: ", centre_), "pcmformatlbl", {8, 94, 440, 20});
    // "Min": the recorder back to CD quality.
    auto* minimal = caption(centre_, "Min", "Label9", {452, 94, 40, 20});
    connect(minimal, &QPushButton::clicked, this,
            [this] { parts_.setup.useMinimalRecordFormat(); });
    note_ = readout(centre_, "notepnl", {496, 94, 296, 20});

    // The record switcher: the source it stands at, and the picker's display.
    switcherDisplay_ = placed(new QPushButton("00", centre_), "getswitcherpnl", {8, 118, 50, 24});
    recordSwitcher_ = readout(centre_, "recordswitcherlbl", {62, 118, 170, 24});
    connect(switcherDisplay_, &QPushButton::clicked, this, [this] { toggleSwitcherPicker(); });
    label(centre_, "Timed Record Schedule", "Label19", {240, 118, 296, 24}, Qt::AlignCenter);

    // The level meters: the monitor input (left `MMLevel2`, right `MMLevel4`) and the take
    // (left `MMLevel3`, right `MMLevel1`), each a thin bar of the highest sample of the tick.
    const auto meterCaption = [this](const char* text, const char* name, int top) {
        auto* caption = label(centre_, text, name, {540, top, 40, 12}, Qt::AlignRight);
        QFont f = caption->font();
        f.setPixelSize(9);
        caption->setFont(f);
    };
    meterCaption("IN", "inputmeterlbl", 118);
    meterCaption("REC", "recordmeterlbl", 131);
    const std::array<std::pair<const char*, int>, 4> meters = {
        {{"MMLevel1", 137}, {"MMLevel2", 118}, {"MMLevel3", 131}, {"MMLevel4", 124}}};
    for (std::size_t k = 0; k < meters.size(); ++k) {
        auto* bar =
            placed(new QProgressBar(centre_), meters[k].first, {584, meters[k].second, 208, 5});
        bar->setRange(0, 32767);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setStyleSheet("QProgressBar { background: #202020; border: none; }"
                           "QProgressBar::chunk { background: #00C800; }");
        meters_[k] = bar;
    }
}

void RecorderWindow::buildScheduleEditor() {
    struct Column {
        const char* caption;
        int left;
        int width;
    };
    for (const Column& c : {Column{"Day", 8, 100}, Column{"HH", 112, 40}, Column{"MM", 156, 40},
                            Column{"SS", 200, 40}, Column{"Source", 244, 46},
                            Column{"Trigger", 294, 116}, Column{"Duration", 414, 62}})
        label(centre_, c.caption, "", {c.left, 146, c.width, 16}, Qt::AlignCenter);
    days_ = pickList(centre_, "ListBox1", {8, 164, 100, 120});
    hours_ = pickList(centre_, "ListBox2", {112, 164, 40, 120});
    minutes_ = pickList(centre_, "ListBox3", {156, 164, 40, 120});
    seconds_ = pickList(centre_, "ListBox4", {200, 164, 40, 120});
    sources_ = pickList(centre_, "ListBox5", {244, 164, 46, 120});
    triggers_ = pickList(centre_, "ListBox6", {294, 164, 116, 120});
    durations_ = pickList(centre_, "ListBox7", {414, 164, 62, 120});
    for (const char* day : kDayEntries)
        days_->addItem(day);
    for (int h = 0; h < 24; ++h)
        hours_->addItem(twoFigures(h));
    for (QListWidget* list : {minutes_, seconds_})
        for (int m = 0; m < 60; ++m)
            list->addItem(twoFigures(m));
    durations_->addItems(durationEntries());
    showRecordChoices({});
    for (QListWidget* list : {days_, hours_, minutes_, seconds_, durations_})
        list->setCurrentRow(0);
    // A duration picked goes into the length box; any length may be typed there too.
    connect(durations_, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { length_->setText(text); });

    // The event's cart data; a click on "Audio File Data" fills it with a test cart.
    audioFileDataCaption_ =
        label(centre_, "Audio File Data", "Label17", {484, 146, 308, 16}, Qt::AlignCenter);
    label(centre_, "Length", "", {484, 164, 56, 22});
    length_ = placed(new QLineEdit(centre_), "MaskEdit1", {542, 164, 60, 22});
    length_->setInputMask("09:99;_");
    length_->setText("00:30");
    label(centre_, "Type", "", {610, 164, 44, 22});
    eventType_ = placed(new QLineEdit(centre_), "Edit4", {656, 164, 30, 22});
    eventType_->setMaxLength(1);
    label(centre_, "Cart", "", {484, 190, 56, 22});
    eventCart_ = placed(new QLineEdit(centre_), "Edit2", {542, 190, 100, 22});
    eventCart_->setMaxLength(8);
    label(centre_, "Title", "", {484, 216, 56, 22});
    eventTitle_ = placed(new QLineEdit(centre_), "Edit3", {542, 216, 250, 22});
    eventTitle_->setMaxLength(25);

    // The list buttons.
    auto button = [this](const char* text, const char* name, QRect place) {
        return placed(new PanelButton(text, centre_), name, place);
    };
    // Most of them act on the left button only.
    const auto onLeftClick = [this](PanelButton* b, auto act) {
        connect(b, &PanelButton::clicked, this, [act](Qt::MouseButton pressed) {
            if (pressed == Qt::LeftButton)
                act();
        });
    };
    auto* findNext = button("Find Next", "findnextpnl", {484, 246, 100, 26});
    auto* add = button("Add", "Panel12", {588, 246, 100, 26});
    auto* change = button("Change", "changepnl", {692, 246, 100, 26});
    auto* remove = button("Delete", "Panel18", {484, 276, 100, 26});
    auto* removeDay = button("Delete", "deletedaypnl", {8, 288, 100, 24});
    auto* copyDay = button("Copy and Paste", "copypastepnl", {112, 288, 128, 24});
    onLeftClick(findNext, [this] { parts_.recorder.findNextEvent(); });
    onLeftClick(add, [this] { parts_.list.add(entryFromControls()); });
    onLeftClick(change, [this] { parts_.list.changePlaceholder(); });
    // The left button deletes the selected event, the right one the whole list.
    connect(remove, &PanelButton::clicked, this, [this](Qt::MouseButton pressed) {
        if (pressed == Qt::LeftButton)
            parts_.list.deleteSelected();
        else if (pressed == Qt::RightButton)
            parts_.list.deleteAll();
    });
    onLeftClick(removeDay, [this] { parts_.list.deleteDayPlaceholder(chosen(*days_)); });
    onLeftClick(copyDay, [this] { parts_.list.copyDayPlaceholder(); });

    // The test aids of the technician test mode.
    auto* testNow = button("Create Test Record Event for Now", "testnowpnl", {244, 288, 232, 24});
    auto* test5 = button("Test TR Sched ( 5 min)", "test5pnl", {484, 306, 152, 22});
    auto* test12 = button("Test TR Sched ( 12 min)", "test12pnl", {640, 306, 152, 22});
    // The signal-generator image: the main window's generator opened on this screen.
    auto* generator = button("Signal Generator", "Image7", {244, 313, 160, 16});
    testControls_ = {testNow, test5, test12, generator};
    onLeftClick(generator, [this] { parts_.screens.openSignalGenerator(*centre_); });
    onLeftClick(testNow, [this] { showEntry(parts_.recorder.testEventForNow()); });
    onLeftClick(test5, [this] { parts_.list.makeTestSchedule(5); });
    onLeftClick(test12, [this] { parts_.list.makeTestSchedule(12); });

    // The timed-record list under its heading, in a fixed-pitch font so the columns line up:
    // the 112 characters of a line fit the list's width.
    QFont fixed = platform::fixedPitchFont();
    fixed.setPixelSize(11);
    heading_ = placed(new QLabel(q(headingLine()), centre_), "ListBox10", {8, 330, 784, 16});
    heading_->setFont(fixed);
    events_ = placed(new QListWidget(centre_), "TRlistbox", {8, 348, 784, 212});
    events_->setFont(fixed);
    events_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(events_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != parts_.list.selectedLine())
            parts_.list.select(row + 1);
    });
    connect(events_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        parts_.list.select(events_->row(item) + 1);
        displaySelectedEvent();
    });
}

void RecorderWindow::buildPanels(const RecorderWindowSettings& settings) {
    menuPanel_ = placed(new QFrame(centre_), "recmenupnl", {8, 32, 150, 316});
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

    // The record-switcher picker, centred over the centre panel below the input panel.
    picker_ = placed(new QFrame(centre_), "selectrecordpnl", {300, 146, 200, 320});
    picker_->setFrameShape(QFrame::Panel);
    picker_->setAutoFillBackground(true);
    pickerList_ = placed(new QListWidget(picker_), "ListBox11", {4, 4, 192, 312});
    for (const auto& line : links::pickerLines(settings.titles))
        pickerList_->addItem(q(line));
    pickerList_->setCurrentRow(0);
    connect(pickerList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { pickRecordSource(pickerList_->row(item)); });
    picker_->hide();

    // The threshold panel, centred on the screen when it opens.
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
}

void RecorderWindow::scaleTo(double scale, QSize screen) {
    if (scale <= 0)
        scale = 1.0;
    const auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    // A font in pixels (the program's own is) or in points, grown by the scale.
    const auto scaledFont = [&](QFont font) {
        if (font.pixelSize() > 0)
            font.setPixelSize(scaled(font.pixelSize()));
        else if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        return font;
    };
    // Every geometry is relative to its parent, so each is scaled once, nested ones included.
    if (scale != 1.0) {
        const auto insideList = [this](const QWidget* w) {
            for (const QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
                if (qobject_cast<const QAbstractScrollArea*>(p))
                    return true;
            return false;
        };
        for (QWidget* w : findChildren<QWidget*>()) {
            // A list's viewport and scroll bars follow their list; the background and the
            // centre panel are placed on the screen below.
            if (w == background_ || w == centre_ || insideList(w))
                continue;
            const QRect g = w->geometry();
            w->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
            if (w->testAttribute(Qt::WA_SetFont))
                w->setFont(scaledFont(w->font()));
        }
        // The texts that take the window's font grow with it: the program's font is set in
        // pixels, which a scale of points alone would leave as small as at 800 x 600.
        setFont(scaledFont(font()));
    }
    const QSize design(scaled(800), scaled(600));
    if (screen.isEmpty())
        screen = QSize(design.width(), design.height() + 3);
    // The whole screen less one pixel of height; the centre panel 2 pixels from the top and
    // centred; the black background behind everything.
    resize(screen.width(), screen.height() - 1);
    background_->setGeometry(0, 0, screen.width(), screen.height());
    centre_->setGeometry((screen.width() - design.width()) / 2, 2, design.width(), design.height());
    background_->lower();
}

bool RecorderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == recordingLamp_) {
            // RledClick: the operator may stop the recording the lamp shows.
            parts_.recorder.stopShownRecordingOnRequest();
            return true;
        }
        if (watched == nextCaption_) {
            parts_.encoding.showFormatReport(); // Label21Click
            return true;
        }
        if (watched == inputLevel_) {
            parts_.recorder.togglePeakPercent(); // Label5Click
            return true;
        }
        if (watched == aboveThreshold_) {
            parts_.recorder.ResetPeakDetect(); // triggerpnlClick
            return true;
        }
        if (watched == timeOfDayCaption_) {
            parts_.list.LoadTRArray();
            return true;
        }
        if (watched == audioFileDataCaption_) {
            eventCart_->setText("TESTCART");
            length_->setText("00:15");
            eventTitle_->setText("test title");
            eventType_->setText("X");
            return true;
        }
    }
    if (event->type() == QEvent::Enter) {
        QObject* control = watched;
        // A list's viewport stands for its list.
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && w->parentWidget() && qobject_cast<QListWidget*>(w->parentWidget()))
            control = w->parentWidget();
        if (control == inputLevel_) {
            const QString level = QString::number(parts_.recorder.settings.audioThreshold);
            showHint(parts_.screens.inTestMode()
                         ? "audio trigger level= " + level +
                               " .  [Saved in KestraneSetup\\Trigger value.txt]"
                         : "Audio trigger level Setup is = " + level +
                               " .  Click to change from Percent to Level.");
        } else if (control == extension_) {
            showHint(q(parts_.encoding.recordFormatText()));
        } else if (auto* widget = qobject_cast<QWidget*>(control);
                   widget && !widget->toolTip().isEmpty()) {
            showHint(widget->toolTip());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecorderWindow::showHint(const QString& hint) {
    hintPanel_->setText(hint);
    setWindowTitle(captionPrefix_ + hint);
}

void RecorderWindow::open() {
    menuPanel_->hide();
    showTestControls();
    showFullScreen();
    raise();
    activateWindow();
}

void RecorderWindow::showEvent(QShowEvent* event) {
    showTestControls();
    if (!timeOfDay_.empty())
        clock_->setText(q(timeOfDay_));
    QWidget::showEvent(event);
}

void RecorderWindow::showTestControls() {
    const bool test = parts_.screens.inTestMode();
    for (QWidget* w : testControls_)
        w->setVisible(test);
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
void RecorderWindow::showMeters(const RecorderMeters& meters) {
    meters_[0]->setValue(meters.take[1]);
    meters_[1]->setValue(meters.input[0]);
    meters_[2]->setValue(meters.take[0]);
    meters_[3]->setValue(meters.input[1]);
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
void RecorderWindow::showTimeOfDay(const std::string& text) {
    // Told every second: a hidden window takes the time when it shows.
    timeOfDay_ = text;
    if (isVisible())
        clock_->setText(q(text));
}

void RecorderWindow::showRecordChoices(const RecordChoices& choices) {
    const QSignalBlocker quietTriggers(triggers_);
    const QSignalBlocker quietSources(sources_);
    triggers_->clear();
    for (int k = 0; k < static_cast<int>(kTriggerEntries.size()); ++k)
        if (choices.closureTriggers || k == 0 || k == 2)
            triggers_->addItem(kTriggerEntries[static_cast<std::size_t>(k)]);
    sources_->clear();
    if (choices.switcherSources) {
        for (int k = 0; k <= links::kSwitcherSources; ++k)
            sources_->addItem(twoFigures(k));
    } else {
        sources_->addItem("0");
    }
    triggers_->setCurrentRow(0);
    sources_->setCurrentRow(0);
    switcherDisplay_->setVisible(choices.switcherDisplay);
    recordSwitcher_->setVisible(choices.switcherDisplay);
    if (!choices.switcherDisplay && picker_)
        picker_->hide();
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
    if (const int line = parts_.list.selectedLine(); line > 0)
        events_->setCurrentRow(line - 1);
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

EventEntry RecorderWindow::entryFromControls() const {
    EventEntry e;
    e.day = chosen(*days_);
    e.hour = chosen(*hours_);
    e.minute = chosen(*minutes_);
    e.second = chosen(*seconds_);
    e.source = chosen(*sources_);
    e.trigger = chosen(*triggers_);
    // The box as it reads: a position not typed is a blank.
    e.length = length_->displayText().replace('_', ' ').toStdString();
    e.cart = eventCart_->text().toStdString();
    e.title = eventTitle_->text().toStdString();
    e.type = eventType_->text().toStdString();
    return e;
}

void RecorderWindow::showEntry(const EventEntry& e) {
    choose(*days_, e.day);
    choose(*hours_, e.hour);
    choose(*minutes_, e.minute);
    choose(*seconds_, e.second);
    // The source and the trigger by their value: "02" and "2" are one source.
    for (int k = 0; k < sources_->count(); ++k)
        if (sources_->item(k)->text().toInt() == QString::fromStdString(e.source).toInt())
            sources_->setCurrentRow(k);
    for (int k = 0; k < triggers_->count(); ++k)
        if (!e.trigger.empty() && triggers_->item(k)->text().startsWith(QChar(e.trigger[0])))
            triggers_->setCurrentRow(k);
    // The duration entry of the length takes its text to the box; a length no entry holds is
    // put into the box as it is.
    const QSignalBlocker quiet(durations_);
    bool listed = false;
    for (int k = 0; k < durations_->count() && !listed; ++k) {
        const QString entry = durations_->item(k)->text();
        const QStringList parts = entry.split(':');
        const int seconds = parts.value(0).toInt() * 60 + parts.value(1).toInt();
        if (const auto box = lengthBoxSeconds(e.length); box && *box == seconds) {
            durations_->setCurrentRow(k);
            durations_->scrollToItem(durations_->item(k));
            listed = true;
        }
    }
    length_->setText(q(e.length));
    eventCart_->setText(q(e.cart));
    eventTitle_->setText(q(e.title));
    eventType_->setText(q(e.type));
}

void RecorderWindow::displaySelectedEvent() {
    if (const auto entry = parts_.list.displayTR())
        showEntry(*entry);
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
