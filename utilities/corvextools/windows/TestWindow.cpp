/*
 * Builds the test tool's main window, sends its clicks to CorvexTools and the parts behind it, and
 * draws what those parts report through the view interfaces. The constructor lays out the fixed
 * boxes, adds three floating panels over them, and attaches itself as a view last. A click on a
 * switcher or output button does not colour the button; the colour comes later, when the link
 * calls showSwitcher() or showOutputPin(). hints_ maps widgets to their help text, and
 * eventFilter() uses it to fill the comment line as the mouse moves.
 */
#include "utilities/corvextools/windows/TestWindow.h"

#include "common/windows/ScaledWindow.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/ListLines.h"
#include "platform/widgets/MouseHints.h"
#include "platform/widgets/OwnWindows.h"

#include "utilities/corvextools/windows/HidWindow.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrane::corvextools {
namespace {

// kOff and kOn colour the switcher and output buttons; the lamp pair below is for the logic
// inputs. The methods that show a state set one of the two on every widget of the group, so no
// earlier colour is left behind.
constexpr const char* kOff = "background:#008000;color:white;";
constexpr const char* kOn = "background:yellow;color:black;";
constexpr const char* kLampOut = "background:#c0c0c0;color:black;border:1px solid gray;";
constexpr const char* kLampLit = "background:red;color:white;border:1px solid gray;";
// The codec labels show a card's name from its start, as a label would.
constexpr const char* kCodecLabel = "text-align:left;";
// Indexed by the value of Switcher, in the column order PGM, CUE, REC. The input number is
// appended to make the object name, so input 5 of the second switcher is "B5"; the Off buttons
// take their names from the next table.
constexpr const char* kSwitcherNames[3] = {"a", "B", "C"};
constexpr const char* kOffNames[3] = {"a17", "b17", "c17"};
// Entry 0 is bank 1, as showLamps() compares with the index plus one. The captions and the letters
// below run in parallel: the lamp for bank 2, pin 3 stands under "SAT LGC 2" and is named "E3".
constexpr const char* kBankCaptions[7] = {"SAT LGC 1", "SAT LGC 2", "SAT LGC 3", "LGC IN 1",
                                          "LGC IN 2",  "LGC IN 3",  "REC LGC"};
constexpr char kBankLetters[7] = {'D', 'E', 'F', 'G', 'H', 'I', 'J'};
// The output buttons' names, pin 1..8.
constexpr const char* kOutputNames[8] = {"Panel6",  "Panel9",  "Panel10", "Panel11",
                                         "Panel12", "Panel13", "Panel14", "Panel15"};

// The parent owns the button, so callers may keep the plain pointer without deleting it. The
// object name is what style sheets and lookups by name find the button with.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TestWindow::TestWindow(CorvexTools& tools, HidWindow& hidWindow, platform::Dialogs& dialogs,
                       QWidget* parent)
    : QMainWindow(parent), tools_(tools), hidWindow_(hidWindow), dialogs_(dialogs) {
    setObjectName("Ttestform");
    setWindowTitle(QString::fromStdString(CorvexTools::testWindowCaption()));
    auto* main = new QWidget(this);
    main->setObjectName("mainpnl");
    auto* layout = new QVBoxLayout(main);
    heading_ = new QLabel(main);
    heading_->setObjectName("Label49");
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setStyleSheet("font-weight:bold;");
    // The heading's row also holds `testpnl`, the small lamp a "G=" reply (a switcher reply
    // whose first letter was lost on the line) lights; hidden until one comes.
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(heading_, 1);
    indicator_ = new QLabel(main);
    indicator_->setObjectName("testpnl");
    indicator_->setFixedSize(12, 12);
    indicator_->setStyleSheet("background:lime;border:1px solid #404040;");
    indicator_->setToolTip("A switcher reply came without its first letter");
    indicator_->hide();
    headingRow->addWidget(indicator_);
    layout->addLayout(headingRow);
    auto* top = new QHBoxLayout;
    top->addWidget(buildSwitchers());
    top->addWidget(buildLogic());
    top->addWidget(buildCodecs());
    layout->addLayout(top, 1);
    layout->addWidget(buildAudio());
    hintLine_ = new QLabel("Comment Line Help", main);
    hintLine_->setObjectName("commentpnl");
    hintLine_->setFrameShape(QFrame::Panel);
    hintLine_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(hintLine_);
    // This must come before the three floating panels are built, since they take centralWidget()
    // as their parent.
    setCentralWidget(main);
    // The filter on the main panel serves three things: keeping the error panel centred on a
    // resize, clearing the comment line, and dropping the codec highlight.
    main->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and the return from a
    // control to the bare panel would go unseen.
    main->setMouseTracking(true);
    // The empty text is a real entry: finding it is what blanks the comment line over the bare
    // panel.
    hints_[main] = QString();
    // These panels are children of the main panel but in none of its layouts, so they float above
    // the boxes and are placed by hand when shown. They start hidden.
    buildPortLog();
    buildStartUpPanel();
    buildErrorPanel();
    buildMenus();
    resize(980, 690);
    // Drawn for a 1024 x 768 screen; larger with a larger screen.
    common::scaleWindow(*this, common::companionPermille(nullptr));

    // Attaching waits until the widgets exist, because a part may report at once: the recorder's
    // attachView() immediately calls showRecordFormat() and showRecordTime(), which write to
    // labels made in buildAudio().
    tools_.pcCheck().attachView(*this);
    tools_.link().attachView(*this);
    tools_.codecs().attachView(*this);
    tools_.attachView(*this);
    tools_.recorder().attachView(*this);
    // Passing false leaves the "SOURCE LBLS" caption in place; it goes when custom labels are
    // reported or saved.
    showSourceLabels(tools_.link().sourceLabels(), false);
    // This fills the field without telling the link. The number reaches the link when the On
    // button is clicked or the text is edited.
    showTestSeconds("3");
    // Program input 1 has the keyboard when the window comes up.
    switchers_[0][0]->setFocus();
}

// Registers a widget's help text and makes this window watch its events. It may be called again
// for the same widget, as showRecordFormat() does: the text is replaced, and Qt does not deliver
// events twice to a filter installed twice.
void TestWindow::hint(QWidget* widget, const QString& text) {
    hints_[widget] = text;
    widget->installEventFilter(this);
}

// Sees the events of the watched widgets before they do. Only the click on the start-up text is
// consumed; the rest go on to the base class, so buttons and lists behave as usual. The event type
// is tested before the panels are used, as events can arrive while the constructor is still
// building.
bool TestWindow::eventFilter(QObject* watched, QEvent* event) {
    // The PC check's error panel stays centred on the main panel when the window is laid out.
    if (event->type() == QEvent::Resize && watched == centralWidget() && errorPanel_ &&
        !errorPanel_->isHidden())
        errorPanel_->move(centralWidget()->rect().center() - errorPanel_->rect().center());
    // In a text edit the mouse presses go to the viewport, not to the edit itself, so that is what
    // is compared. Returning true keeps the press from also placing the cursor or starting a
    // selection.
    if (event->type() == QEvent::MouseButtonPress && watched == startUpText_->viewport()) {
        tools_.link().closeStartUpPanel();
        return true;
    }
    // The mouse on the main panel itself, off its controls, clears the hint line and the codec
    // labels' highlight. Qt tells the panel only when the mouse comes into the window, not when
    // it comes back from one of its controls: the panel follows the mouse for that.
    const bool onMainPanel =
        watched == centralWidget() && platform::isMoveOverOwnBackground(watched, event);
    if (event->type() == QEvent::Enter || onMainPanel) {
        // The codec labels have no entry in hints_, because their help names the card they show at
        // that moment. They are handled here and return early, before the fixed texts are looked
        // up.
        for (auto* codec : {programCodec_, cueCodec_, recordCodec_}) {
            if (watched != codec)
                continue;
            codec->setStyleSheet(QString(kCodecLabel) + "background:aqua;");
            hintLine_->setText("  Click to change the codec to the codec selected in the SOUND "
                               "CARDS box  <" +
                               codec->text() + ">");
            return QMainWindow::eventFilter(watched, event);
        }
        if (watched == centralWidget())
            for (auto* codec : {programCodec_, cueCodec_, recordCodec_})
                codec->setStyleSheet(kCodecLabel);
        // A watched widget without an entry leaves the comment line as it was.
        const auto it = hints_.find(watched);
        if (it != hints_.end())
            hintLine_->setText(it->second);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Lays out a grid with one column per switcher: headings in row 0, inputs 1 to 16 in rows 1 to 16
// and Off in row 17. The fourth column holds the editable source labels beside the inputs they
// name, with Save under them.
QWidget* TestWindow::buildSwitchers() {
    auto* box = new QGroupBox("SWITCHERS", this);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(1);
    const char* headings[3] = {"PGM", "CUE", "REC"};
    for (int s = 0; s < 3; ++s)
        grid->addWidget(new QLabel(headings[s], box), 0, s, Qt::AlignCenter);
    labelsCaption_ = new QLabel("SOURCE LBLS", box);
    labelsCaption_->setObjectName("sourcelblcaption");
    grid->addWidget(labelsCaption_, 0, 3);
    const QString switcherHint =
        "  click to select this input for the switcher. The selected input is displayed in YELLOW";
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 17; ++i) {
            // Index 16 is the Off button. The caption doubles as the value sent to the link, so it
            // is "1" to "16" or "Off" and must not be reworded for looks alone.
            const QString caption = i < 16 ? QString::number(i + 1) : QString("Off");
            const std::string name =
                i < 16 ? kSwitcherNames[s] + std::to_string(i + 1) : std::string(kOffNames[s]);
            auto* b = button(caption, name.c_str(), box);
            b->setFixedSize(40, 20);
            b->setStyleSheet(kOff);
            hint(b, switcherHint);
            const auto which = static_cast<Switcher>(s);
            // The caption and the switcher are captured by value, since both loop variables are
            // gone when the button is clicked. The click only asks for the source; showSwitcher()
            // marks the one reported.
            connect(b, &QPushButton::clicked, this, [this, which, caption] {
                tools_.link().selectSource(which, caption.toStdString());
            });
            switchers_[s][i] = b;
            grid->addWidget(b, i + 1, s);
        }
    }
    labelsList_ = new QListWidget(box);
    labelsList_->setObjectName("labelslist");
    labelsList_->setFixedWidth(90);
    hint(labelsList_, "  displays labels for the 16 switcher inputs. To change labels, simply "
                      "type into the list.");
    // Spans the 16 input rows and stops short of the Off row, which has no label.
    grid->addWidget(labelsList_, 1, 3, 16, 1);
    saveLabels_ = button("Save", "savelblbtn", box);
    saveLabels_->hide();
    hint(saveLabels_, "  click to SAVE changes to the input labels for the routing switcher");
    grid->addWidget(saveLabels_, 18, 3);
    // An empty row below the others takes up spare height, so the buttons keep their tight spacing
    // in a taller window.
    grid->setRowStretch(19, 1);
    // Qt raises itemChanged for changes made by code as well as by typing. showSourceLabels()
    // therefore blocks the list's signals while filling it, or Save would appear without an edit.
    connect(labelsList_, &QListWidget::itemChanged, this, [this] { saveLabels_->show(); });
    connect(saveLabels_, &QPushButton::clicked, this, [this] {
        std::vector<std::string> labels;
        for (int i = 0; i < labelsList_->count(); ++i)
            labels.push_back(labelsList_->item(i)->text().toStdString());
        // The labels are set before they are saved, because saveSourceLabels() takes no argument
        // and works from what the link holds. The whole list is sent, in row order, not just the
        // edited line.
        tools_.link().setSourceLabels(labels);
        tools_.link().saveSourceLabels();
        saveLabels_->hide();
        labelsCaption_->hide();
    });
    return box;
}

// Lays out seven columns of input lamps and an eighth of output buttons, with pins 1 to 8 in rows
// 1 to 8 and the ground label in row 9. Below them come the output test and the event log.
QWidget* TestWindow::buildLogic() {
    auto* box = new QGroupBox("LOGIC", this);
    auto* v = new QVBoxLayout(box);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // Each heading is as wide as the lamps under it and breaks onto a second line where it
    // needs one, with a clear gap to the next column: headings never run into one another.
    grid->setHorizontalSpacing(5);
    const auto heading = [box](const char* text) {
        auto* caption = new QLabel(text, box);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The same width as the lamps and output buttons, so a heading cannot widen its column;
        // longer captions wrap.
        caption->setFixedWidth(44);
        return caption;
    };
    for (int b = 0; b < 7; ++b) {
        grid->addWidget(heading(kBankCaptions[b]), 0, b, Qt::AlignCenter);
        for (int p = 0; p < 8; ++p) {
            auto* lamp = new QLabel(QString::number(p + 1), box);
            lamp->setObjectName(QString(kBankLetters[b]) + QString::number(p + 1));
            lamp->setAlignment(Qt::AlignCenter);
            lamp->setFixedSize(44, 20);
            lamp->setStyleSheet(kLampOut);
            hint(lamp, "  this panel will turn RED when this input logic pin is grounded");
            lamps_[b][p] = lamp;
            grid->addWidget(lamp, p + 1, b);
        }
        auto* gnd = new QLabel("gnd", box);
        gnd->setAlignment(Qt::AlignCenter);
        hint(gnd, "  PIN 9 on the input logic connectors is GROUND");
        grid->addWidget(gnd, 9, b);
    }
    grid->addWidget(heading("LGC OUT"), 0, 7, Qt::AlignCenter);
    for (int p = 0; p < 8; ++p) {
        auto* out = button(QString::number(p + 1), kOutputNames[p], box);
        out->setFixedSize(44, 20);
        out->setStyleSheet(kOff);
        hint(out, "  click to make a one second closure on this logic output pin");
        // The index is captured by value and counts from 0, while the link counts pins from 1: the
        // third button sends 3.
        connect(out, &QPushButton::clicked, this,
                [this, p] { tools_.link().pulseOnRequest(p + 1); });
        outputs_[p] = out;
        grid->addWidget(out, p + 1, 7);
    }
    auto* gndOut = new QLabel("gnd", box);
    gndOut->setAlignment(Qt::AlignCenter);
    hint(gndOut, "  PIN 9 on the output logic connector is GROUND");
    grid->addWidget(gndOut, 9, 7);
    v->addLayout(grid);

    auto* test = new QHBoxLayout;
    test->addWidget(new QLabel("Logic Out Test:", box));
    auto* on = button("On", "testonbtn", box);
    auto* off = button("Off", "testoffbtn", box);
    testSeconds_ = new QLineEdit(box);
    testSeconds_->setObjectName("Edit3");
    testSeconds_->setFixedWidth(40);
    hint(on, "  Pulse LGC OUT, once per second, outputs 1-8 sequentially to test logic");
    hint(off, "  Turn logic out test off");
    hint(testSeconds_, "  enter number of seconds between output closures for the Logic Out test");
    // The text is passed on again before the test starts, because showTestSeconds() fills the
    // field with signals blocked and the link may not have heard what it shows. Starting first
    // would run the test on the older value.
    connect(on, &QPushButton::clicked, this, [this] {
        tools_.link().setTestSecondsText(testSeconds_->text().toStdString());
        tools_.link().startOutputTest();
    });
    connect(off, &QPushButton::clicked, this, [this] { tools_.link().stopOutputTest(); });
    // This fires for each change while typing, so the link also receives half-typed and empty
    // texts: replacing 3 by 12 key by key can send "", "1" and "12".
    connect(testSeconds_, &QLineEdit::textChanged, this,
            [this](const QString& t) { tools_.link().setTestSecondsText(t.toStdString()); });
    test->addWidget(on);
    test->addWidget(off);
    test->addWidget(testSeconds_);
    test->addWidget(new QLabel("seconds", box));
    test->addStretch();
    v->addLayout(test);
    eventLog_ = new QListWidget(box);
    eventLog_->setObjectName("loglistbox");
    hint(eventLog_, "  this box displays a log of all input and output logic events");
    v->addWidget(eventLog_);
    auto* clear = button("Clear", "clearlogbtn", box);
    hint(clear, "  click to Clear all events out of the Logic Event Log");
    // The lines belong to the link. Clearing just the list would bring the old lines back with the
    // next showEventLog().
    connect(clear, &QPushButton::clicked, this, [this] { tools_.link().clearEventLog(); });
    v->addWidget(clear);
    return box;
}

// Stacks the unit's port and identity, the silence sensor, the card lists and the codec
// assignments from top to bottom. The lists are also the input for the buttons: a click on Pulse
// or a codec label uses the row selected at that time.
QWidget* TestWindow::buildCodecs() {
    auto* box = new QGroupBox("CORVEX", this);
    box->setMinimumWidth(230);
    auto* v = new QVBoxLayout(box);
    // A button rather than a label, since a click retests the port. It uses the audible retest,
    // unlike the menu entry and the start-up panel, which call retestPort().
    portLabel_ = button("Port not found", "Panel19", box);
    hint(portLabel_, "  displays the RS232 serial port that the software found the Corvex on. "
                     "Also, click to retest connection to the Corvex");
    connect(portLabel_, &QPushButton::clicked, this, [this] { tools_.link().retestPortAudibly(); });
    v->addWidget(portLabel_);
    // Adds one row with a caption and a sunken value field, and returns the field so that the show
    // methods can fill it. Both halves get the same help text. Rows appear in the order of the
    // calls. Capturing by reference is fine here because the lambda is not kept after this method.
    auto addInfo = [&](const char* caption, const char* name, const QString& text) {
        auto* row = new QHBoxLayout;
        auto* c = new QLabel(caption, box);
        auto* value = new QLabel(box);
        value->setObjectName(name);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        hint(c, text);
        hint(value, text);
        row->addWidget(c);
        row->addWidget(value, 1);
        v->addLayout(row);
        return value;
    };
    serial_ = addInfo("Ser #", "sernolbl",
                      "  displays the Corvex Serial number that has been stamped into the Corvex "
                      "hardware");
    callLetters_ = addInfo("Call", "calllbl",
                           "  displays the Customer Call Letters that has been stamped into the "
                           "Corvex hardware");
    customer_ = addInfo("Name", "namelbl",
                        "  displays the NAME that has been stamped into the Corvex hardware");
    silence_ = new QLabel("SILENCE SENSOR", box);
    silence_->setObjectName("ledpnl");
    silence_->setAlignment(Qt::AlignCenter);
    hint(silence_, "  SILENCE SENSOR for main Program output. YELLOW if the audio level threshhold "
                   "has been exceeded");
    // Gives the sensor its grey resting look before the first report comes.
    showSilenceSensor(false);
    v->addWidget(silence_);

    auto* cardsCaption = button("Sound Cards", "soundcardslbl", box);
    cardsCaption->setFlat(true);
    cardsCaption->setStyleSheet("text-align:left;");
    connect(cardsCaption, &QPushButton::clicked, this, [this] { tools_.reloadSoundCards(); });
    v->addWidget(cardsCaption);
    playCards_ = new QListWidget(box);
    playCards_->setObjectName("soundcardslistbox");
    hint(playCards_,
         "  this box displays the available PLAY sound cards connected to the computer");
    v->addWidget(playCards_);
    recordCards_ = new QListWidget(box);
    recordCards_->setObjectName("ListBox2");
    hint(recordCards_,
         "  this box displays the available RECORD sound cards connected to the computer");
    v->addWidget(recordCards_);
    auto* pulse = button("Pulse", "pulsebtn", box);
    hint(pulse, "  click to play a one second, 1 kilohertz tone on the selected sound card");
    // The row is read at the click, not when the connection is made. Qt gives -1 when no row is
    // current, and that value is passed on as it is.
    connect(pulse, &QPushButton::clicked, this, [this] { tools_.pulse(playCards_->currentRow()); });
    v->addWidget(pulse);
    // Makes a flat button that looks like a label. It gets the event filter but no entry in
    // hints_, which is how eventFilter() can build its help from the current card name.
    auto codecLabel = [&](const char* caption, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, box));
        auto* label = button(QString(), name, box);
        label->setFlat(true);
        label->setStyleSheet(kCodecLabel);
        label->installEventFilter(this);
        row->addWidget(label, 1);
        v->addLayout(row);
        return label;
    };
    programCodec_ = codecLabel("Program", "primarycodeclbl");
    cueCodec_ = codecLabel("Cue", "cuecodeclbl");
    recordCodec_ = codecLabel("Record", "reccodeclbl");
    // Program and Cue take their card from the play list, while Record takes it from the record
    // list. Row numbers of the two lists are not interchangeable.
    connect(programCodec_, &QPushButton::clicked, this,
            [this] { tools_.codecs().assignProgramCard(playCards_->currentRow()); });
    connect(cueCodec_, &QPushButton::clicked, this,
            [this] { tools_.codecs().assignCueCard(playCards_->currentRow()); });
    connect(recordCodec_, &QPushButton::clicked, this,
            [this] { tools_.codecs().assignRecordCard(recordCards_->currentRow()); });
    hidLabel_ = button("HID: no data", "HIDstatuslbl", box);
    hidLabel_->setFlat(true);
    hint(hidLabel_, "  displays the USB HID device ID for the Cue codec. (Dev ID: 00 is first in "
                    "the list, 01 is second, etc.)");
    connect(hidLabel_, &QPushButton::clicked, this, [this] { tools_.queryCueCodec(); });
    v->addWidget(hidLabel_);
    v->addStretch();
    return box;
}

// Builds the bottom strip: two players made by one loop, then the recorder with its own meters and
// the input monitor. The meter and time panel helpers fill arrays that the show methods address by
// fixed index, so the numbers used here and there must agree.
QWidget* TestWindow::buildAudio() {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes a meter and files it under its index: 0 and 1 for Program, 2 and 3 for Cue, 4 and 5
    // for the take, 6 for the input monitor. Object names count from one, so index 6 is
    // "MMLevel7".
    auto meter = [&](int i, QWidget* parent, Qt::Orientation orientation) {
        auto* m = new QProgressBar(parent);
        m->setObjectName(QString("MMLevel%1").arg(i + 1));
        // The range of a positive 16 bit sample, so peaks can be set without scaling.
        m->setRange(0, 32767);
        m->setValue(0);
        m->setTextVisible(false);
        m->setOrientation(orientation);
        if (orientation == Qt::Horizontal)
            m->setFixedHeight(8);
        meters_[static_cast<std::size_t>(i)] = m;
        return m;
    };
    auto timePanel = [&](const char* name, QWidget* parent) {
        auto* t = new QLabel(kNoTimeText, parent);
        t->setObjectName(name);
        t->setFrameShape(QFrame::Panel);
        t->setFrameShadow(QFrame::Sunken);
        t->setAlignment(Qt::AlignCenter);
        t->setMinimumWidth(90);
        t->setFixedHeight(24);
        return t;
    };
    // The two players: Play, Stop, the time left and the left and right meters.
    struct PlayerParts {
        const char* caption;
        const char* group;
        const char* play;
        const char* stop;
        const char* time;
        TestPlayer which;
    };
    // The order fixes the indexes: entry 0 gets time panel 0 and meters 0 and 1, entry 1 gets time
    // panel 1 and meters 2 and 3. showPlayerTimes() and showLevels() rely on Program coming first.
    const PlayerParts players[2] = {
        {"PROGRAM", "programgrp", "programplaybtn", "programstopbtn", "Panel34",
         TestPlayer::Program},
        {"CUE", "cuegrp", "cueplaybtn", "cuestopbtn", "Panel30", TestPlayer::Cue}};
    for (int p = 0; p < 2; ++p) {
        const PlayerParts& parts = players[p];
        auto* box = new QGroupBox(parts.caption, strip);
        box->setObjectName(parts.group);
        auto* v = new QVBoxLayout(box);
        auto* buttons = new QHBoxLayout;
        auto* play = button("Play", parts.play, box);
        auto* stop = button("Stop", parts.stop, box);
        hint(play, "  click to open a Find File dialog box to select and play an audio file");
        hint(stop, "  click to stop play");
        // Copied out of the table because the click handlers outlive it; a captured reference
        // would point into an array that ends with this method.
        const TestPlayer which = parts.which;
        connect(play, &QPushButton::clicked, this, [this, which] { tools_.playFile(which); });
        connect(stop, &QPushButton::clicked, this, [this, which] { tools_.stopPlayer(which); });
        play->setFixedWidth(56);
        stop->setFixedWidth(56);
        buttons->addWidget(play);
        buttons->addWidget(stop);
        playerTimes_[static_cast<std::size_t>(p)] = timePanel(parts.time, box);
        buttons->addWidget(playerTimes_[static_cast<std::size_t>(p)]);
        v->addLayout(buttons);
        v->addWidget(meter(2 * p, box, Qt::Horizontal));
        v->addWidget(meter(2 * p + 1, box, Qt::Horizontal));
        row->addWidget(box, 1);
    }
    // The recorder: Record, Stop, Format, the take's time, the format and the take's meters.
    auto* box = new QGroupBox("RECORDER", strip);
    box->setObjectName("recordergrp");
    auto* h = new QHBoxLayout(box);
    auto* v = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    auto* record = button("Record", "recordbtn", box);
    auto* stop = button("Stop", "recordstopbtn", box);
    // Kept as a member, unlike Record and Stop, because showRecordFormat() rewrites its help text
    // whenever the format changes.
    format_ = button("Format", "formatbtn", box);
    hint(record, "  click to open a Save File dialog box to name and record an audio file");
    hint(stop, "  Click to Stop recording");
    connect(record, &QPushButton::clicked, this, [this] { tools_.recordFile(); });
    connect(stop, &QPushButton::clicked, this, [this] { tools_.stopRecording(); });
    connect(format_, &QPushButton::clicked, this, [this] { tools_.changeRecordFormat(); });
    for (auto* b : {record, stop, format_})
        b->setFixedWidth(64);
    recordTime_ = timePanel("timerpnl", box);
    buttons->addWidget(record);
    buttons->addWidget(stop);
    buttons->addWidget(format_);
    buttons->addWidget(recordTime_);
    v->addLayout(buttons);
    formatText_ = new QLabel(box); // the recorder names its format when the window attaches
    formatText_->setObjectName("lblformat");
    v->addWidget(formatText_);
    v->addWidget(meter(4, box, Qt::Horizontal));
    v->addWidget(meter(5, box, Qt::Horizontal));
    h->addLayout(v, 1);
    // The input monitor's vertical meter, "In".
    auto* in = new QWidget(box);
    in->setObjectName("inpnl");
    auto* inColumn = new QVBoxLayout(in);
    inColumn->setContentsMargins(0, 0, 0, 0);
    auto* inMeter = meter(6, in, Qt::Vertical);
    inMeter->setFixedWidth(12);
    inColumn->addWidget(inMeter, 1, Qt::AlignHCenter);
    inColumn->addWidget(new QLabel("In", in), 0, Qt::AlignHCenter);
    const QString inHint = "  This meter displays the audio level at the Recorder input";
    hint(in, inHint);
    hint(inMeter, inHint);
    h->addWidget(in);
    // The recorder gets twice the stretch of a player box, as it holds one more button and the
    // input meter.
    row->addWidget(box, 2);
    return strip;
}

// Builds the terminal panel, hidden until the Options menu shows it. Its lines come from the link
// through showPortLog(), so Clear and the logging switch act on the link and not on the list.
void TestWindow::buildPortLog() {
    portLogPanel_ = new QGroupBox("COM PORT LOG", centralWidget());
    portLogPanel_->setObjectName("comlogpnl");
    portLogPanel_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(portLogPanel_);
    portLog_ = new QListWidget(portLogPanel_);
    portLog_->setObjectName("ListBox1");
    // Equal character widths keep the columns of successive log lines aligned.
    portLog_->setFont(platform::fixedPitchFont());
    v->addWidget(portLog_);
    auto* row = new QHBoxLayout;
    auto* command = new QLineEdit("!ID!", portLogPanel_);
    command->setObjectName("Edit1");
    auto* send = button("Send", "sendbtn", portLogPanel_);
    auto* clear = button("Clear", "clearportlogbtn", portLogPanel_);
    auto* on = button("On", "loggingonbtn", portLogPanel_);
    auto* off = button("Off", "loggingoffbtn", portLogPanel_);
    auto* close = button("X", "closeportlogbtn", portLogPanel_);
    on->setCheckable(true);
    off->setCheckable(true);
    on->setChecked(true);
    // Qt makes auto-exclusive buttons with the same parent act as one group, so checking On
    // releases Off. The other buttons here are not checkable and stay out of it.
    on->setAutoExclusive(true);
    off->setAutoExclusive(true);
    connect(send, &QPushButton::clicked, this, [this, command, on] {
        // Marks logging as on before the command goes out. setChecked() raises no clicked signal,
        // so the connection to setLogging() below does not run because of this line.
        on->setChecked(true);
        tools_.link().sendFromLog(command->text().toStdString());
    });
    connect(clear, &QPushButton::clicked, this, [this] { tools_.link().clearPortLog(); });
    connect(on, &QPushButton::clicked, this, [this] { tools_.link().setLogging(true); });
    connect(off, &QPushButton::clicked, this, [this] { tools_.link().setLogging(false); });
    connect(close, &QPushButton::clicked, portLogPanel_, &QWidget::hide);
    row->addWidget(command, 1);
    row->addWidget(send);
    row->addWidget(clear);
    row->addWidget(new QLabel("Logging:", portLogPanel_));
    row->addWidget(on);
    row->addWidget(off);
    row->addWidget(close);
    v->addLayout(row);
    portLogPanel_->resize(560, 360);
    portLogPanel_->hide();
}

// Builds the panel for the start-up messages. Its close button and a click on the text both go to
// the link's closeStartUpPanel() instead of hiding the panel here, so the link knows that it was
// closed.
void TestWindow::buildStartUpPanel() {
    startUpPanel_ = new QGroupBox("SYSTEM STARTUP", centralWidget());
    startUpPanel_->setObjectName("mainalldatapnl");
    startUpPanel_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(startUpPanel_);
    startUpText_ = new QPlainTextEdit(startUpPanel_);
    startUpText_->setObjectName("alldatapnl");
    startUpText_->setReadOnly(true);
    // The viewport is watched, not the edit, as it is the widget that receives the mouse presses
    // eventFilter() waits for.
    startUpText_->viewport()->installEventFilter(this);
    v->addWidget(startUpText_);
    auto* row = new QHBoxLayout;
    retest_ = button("Retest for Corvex Com port", "retestbtn", startUpPanel_);
    // Stays hidden until showRetestButton() is told to show it.
    retest_->hide();
    connect(retest_, &QPushButton::clicked, this, [this] { tools_.link().retestPort(); });
    auto* close = button("X", "closestartupbtn", startUpPanel_);
    connect(close, &QPushButton::clicked, this, [this] { tools_.link().closeStartUpPanel(); });
    row->addWidget(retest_);
    row->addStretch();
    row->addWidget(close);
    v->addLayout(row);
    startUpPanel_->resize(480, 320);
    startUpPanel_->hide();
}

void TestWindow::buildErrorPanel() {
    // In front of everything until an override code is typed; it has no close button.
    errorPanel_ = new QFrame(centralWidget());
    errorPanel_->setObjectName("errorpnl");
    errorPanel_->setAutoFillBackground(true);
    // The frame's look is bound to its object name, so the red background and border do not spread
    // to the list and the input field inside it. Renaming the panel would lose the style.
    errorPanel_->setStyleSheet("#errorpnl { background:red; border:2px outset #ff8080; }"
                               "#errorpnl QLabel { color:white; font-weight:bold; }");
    auto* v = new QVBoxLayout(errorPanel_);
    auto* title = new QLabel("ERROR: THIS PC DOES NOT MEET MINIMUM SPECIFICATIONS", errorPanel_);
    title->setObjectName("errortitlelbl");
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true); // whole at any font size
    v->addWidget(title);
    errorList_ = new QListWidget(errorPanel_);
    errorList_->setObjectName("errorlistbox");
    v->addWidget(errorList_, 1);
    // The override code is typed as a password: it is never shown on the screen.
    overrideBox_ = new QLineEdit(errorPanel_);
    overrideBox_->setObjectName("Edit4");
    overrideBox_->setEchoMode(QLineEdit::Password);
    overrideBox_->setPlaceholderText("override code");
    v->addWidget(overrideBox_);
    // textEdited is raised by typing but not by clear(), so emptying the box in showErrorPanel()
    // does not send an empty code to the PC check. The text is handed over at each edit, with no
    // Enter needed.
    connect(overrideBox_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { tools_.pcCheck().enterOverride(typed.toStdString()); });
    errorPanel_->resize(520, 220);
    errorPanel_->hide();
}

void TestWindow::buildMenus() {
    auto* file = menuBar()->addMenu("&File");
    file->addAction("Get PC data", this, [this] { tools_.showPcData(); })
        ->setObjectName("getpcdataitem");
    file->addAction("About", this, [this] { dialogs_.message(CorvexTools::aboutText()); })
        ->setObjectName("aboutitem");
    // Exit closes the window like its title bar does, so both ways run closeEvent().
    file->addAction("Exit", this, &QWidget::close)->setObjectName("exititem");
    auto* options = menuBar()->addMenu("Options");
    options
        ->addAction("Terminal Window", this,
                    [this] {
                        // The entry switches the panel on and off. It is centred anew each time it
                        // appears, since the window may have been resized while it was hidden, and
                        // raised above the other panels.
                        portLogPanel_->setVisible(!portLogPanel_->isVisible());
                        if (portLogPanel_->isVisible()) {
                            const QRect area = centralWidget()->rect();
                            portLogPanel_->move(area.center() - portLogPanel_->rect().center());
                            portLogPanel_->raise();
                        }
                    })
        ->setObjectName("terminalitem");
    options->addAction("Get Corvex ID", this, [this] { tools_.link().askIdentity(); })
        ->setObjectName("iditem");
    options->addAction("Retest for Corvex Com port", this, [this] { tools_.link().retestPort(); })
        ->setObjectName("retestitem");
    options
        ->addAction("HID data", this,
                    [this] {
                        // The devices are numbered at the first opening only; later openings just
                        // show the window again.
                        if (!hidNumbered_) {
                            tools_.numberHidDevices();
                            hidNumbered_ = true;
                        }
                        // Centred over this window, clear of its menu.
                        platform::showOver(hidWindow_, *this,
                                           platform::centredOver(hidWindow_, *this));
                    })
        ->setObjectName("hiditem");
    options->addAction(" Windows Sound Manager", this, [this] { tools_.openSoundManager(); })
        ->setObjectName("soundmanageritem");
}

// Ends the tools first, then closes the HID window, which would otherwise stay on the screen by
// itself. The close is not refused here, whatever the tools are doing.
void TestWindow::closeEvent(QCloseEvent* event) {
    tools_.close();
    hidWindow_.close();
    event->accept();
}

// --- PcCheckView
// ---------------------------------------------------------------------------------------

void TestWindow::showHeading(const std::string& text) {
    heading_->setText(QString::fromStdString(text));
}

void TestWindow::showErrors(const std::vector<std::string>& lines) {
    platform::setListLines(*errorList_, lines);
}

// Hiding also empties the code box, so a later showing does not start with the old entry. Showing
// centres the panel, brings it to the front and puts the keyboard in the code box.
void TestWindow::showErrorPanel(bool shown) {
    errorPanel_->setVisible(shown);
    if (!shown) {
        overrideBox_->clear();
        return;
    }
    const QRect area = centralWidget()->rect();
    // Centres by matching midpoints: in a main panel of 980 x 660 the middle is (489, 329), that
    // of a 520 x 220 panel is (259, 109), so it goes to (230, 220).
    errorPanel_->move(area.center() - errorPanel_->rect().center());
    errorPanel_->raise();
    overrideBox_->setFocus();
}

// --- LinkView
// ------------------------------------------------------------------------------------------

void TestWindow::showStartUpText(const std::string& text) {
    startUpText_->setPlainText(QString::fromStdString(text));
    // Setting the text puts the cursor back at the start; moving it to the end scrolls the last
    // message into view.
    startUpText_->moveCursor(QTextCursor::End);
}

// Centres the panel and raises it, then raises the error panel over it again if that one is in
// use. isHidden() is asked there rather than isVisible(), because a panel already set to show
// counts as not visible until the window itself is on the screen.
void TestWindow::showStartUpPanel(bool shown) {
    startUpPanel_->setVisible(shown);
    if (shown) {
        const QRect area = centralWidget()->rect();
        startUpPanel_->move(area.center() - startUpPanel_->rect().center());
        startUpPanel_->raise();
        // A failed PC check stays in front until an override code is typed.
        if (!errorPanel_->isHidden())
            errorPanel_->raise();
    }
}

void TestWindow::showIndicator() {
    indicator_->show();
}

void TestWindow::showPortLabel(const std::string& text) {
    portLabel_->setText(QString::fromStdString(text));
    // A match at position 0 means the text begins with "Testing"; the same word further in does
    // not count. The empty style returns the button to its normal look.
    portLabel_->setStyleSheet(text.rfind("Testing", 0) == 0 ? "background:yellow;" : "");
}

// State 0 lights Off and 1 to 16 light that input. Another value matches no button, so the column
// goes dark, which suits an unknown state. All 17 are repainted, so the former selection needs no
// record.
void TestWindow::showSwitcher(Switcher which, int state) {
    const auto s = static_cast<std::size_t>(which);
    for (int i = 0; i < 17; ++i) {
        const bool selected = (i < 16 && state == i + 1) || (i == 16 && state == 0);
        switchers_[s][i]->setStyleSheet(selected ? kOn : kOff);
    }
}

// At most one lamp is lit, with bank and pin counted from 1. Without a value, or with one outside
// the grid, all 56 go out.
void TestWindow::showLamps(std::optional<Lamp> lit) {
    for (int b = 0; b < 7; ++b)
        for (int p = 0; p < 8; ++p) {
            const bool on = lit && lit->bank == b + 1 && lit->pin == p + 1;
            lamps_[b][p]->setStyleSheet(on ? kLampLit : kLampOut);
        }
}

// Marks one output as closed, counted from 1; a number outside 1 to 8, such as 0, puts all eight
// back to green.
void TestWindow::showOutputPin(int pin) {
    for (int p = 0; p < 8; ++p)
        outputs_[p]->setStyleSheet(pin == p + 1 ? kOn : kOff);
}

void TestWindow::showEventLog(const std::vector<std::string>& lines) {
    platform::setListLines(*eventLog_, lines);
    // The list has been refilled, so it is scrolled to keep its last line in view.
    eventLog_->scrollToBottom();
}

void TestWindow::showPortLog(const std::vector<std::string>& lines) {
    platform::setListLines(*portLog_, lines);
    portLog_->scrollToBottom();
}

void TestWindow::showSerialNumber(const std::string& text) {
    serial_->setText(QString::fromStdString(text));
}

void TestWindow::showCallLetters(const std::string& text) {
    callLetters_->setText(QString::fromStdString(text));
}

void TestWindow::showCustomerName(const std::string& text) {
    customer_->setText(QString::fromStdString(text));
}

void TestWindow::showSilenceSensor(bool audio) {
    silence_->setStyleSheet(audio ? "background:yellow;color:black;"
                                  : "background:#808080;color:white;");
}

// Writes to the same line as the mouse help, so the text lasts until the mouse reaches a widget
// with a hint.
void TestWindow::showHint(const std::string& text) {
    hintLine_->setText(QString::fromStdString(text));
}

void TestWindow::showSourceLabels(const std::vector<std::string>& labels, bool custom) {
    // Both the filling and setFlags() below would raise itemChanged and bring up Save; the signals
    // stay blocked until the method returns.
    const QSignalBlocker quiet(labelsList_);
    labelsList_->clear();
    for (const auto& l : labels) {
        // Giving the list as the parent appends the item and hands over its ownership, so there is
        // no separate add or delete.
        auto* item = new QListWidgetItem(QString::fromStdString(l), labelsList_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (custom)
        labelsCaption_->hide();
}

void TestWindow::showTestSeconds(const std::string& text) {
    // Keeps textChanged from sending the link a value that it may just have supplied itself.
    const QSignalBlocker quiet(testSeconds_);
    testSeconds_->setText(QString::fromStdString(text));
}

// --- CodecSearchView
// -----------------------------------------------------------------------------------

void TestWindow::showCardLists(const std::vector<std::string>& play,
                               const std::vector<std::string>& record) {
    // Both lists are filled before a row is chosen. Row 0 is then made current, so Pulse and the
    // codec labels have a card to work with at once; an empty list keeps no selection.
    platform::setListLines(*playCards_, play);
    platform::setListLines(*recordCards_, record);
    if (playCards_->count() > 0)
        playCards_->setCurrentRow(0);
    if (recordCards_->count() > 0)
        recordCards_->setCurrentRow(0);
}

void TestWindow::showCodecLabels(const std::string& program, const std::string& cue,
                                 const std::string& record) {
    programCodec_->setText(QString::fromStdString(program));
    cueCodec_->setText(QString::fromStdString(cue));
    recordCodec_->setText(QString::fromStdString(record));
}

void TestWindow::showRetestButton(bool shown) {
    retest_->setVisible(shown);
}

// --- CorvexToolsView
// -----------------------------------------------------------------------------------

void TestWindow::showTestWindow() {
    // In the middle of the screen: with no window manager it would open at the top left. Laid
    // out first, so that it is placed at the size it shows at.
    layout()->activate();
    if (const QScreen* s = screen())
        move(common::centredOn(s->availableGeometry(), size()));
    show();
    raise();
    activateWindow();
    // The HID window starts out of sight and is opened from the Options menu.
    hidWindow_.hide();
}

void TestWindow::showHidStatus(const std::string& text) {
    hidLabel_->setText(QString::fromStdString(text));
}

void TestWindow::showPlayerTimes(const std::string& program, const std::string& cue) {
    playerTimes_[0]->setText(QString::fromStdString(program));
    playerTimes_[1]->setText(QString::fromStdString(cue));
}

// One peak drives both meters of a player, so left and right move together. Meters 4 and 5 are
// left out because showRecordLevel() sets them from the recorder's own tick.
void TestWindow::showLevels(int program, int cue, int input) {
    for (int i = 0; i < 2; ++i) {
        meters_[static_cast<std::size_t>(i)]->setValue(program);
        meters_[static_cast<std::size_t>(2 + i)]->setValue(cue);
    }
    meters_[6]->setValue(input);
}

// --- TestRecorderView
// ----------------------------------------------------------------------------------

void TestWindow::showRecordTime(const std::string& text) {
    // An empty text stands for no time yet and shows as zero, so the panel is not left blank.
    recordTime_->setText(text.empty() ? QString(kNoTimeText) : QString::fromStdString(text));
}

void TestWindow::showRecordFormat(const std::string& text) {
    formatText_->setText(QString::fromStdString(text));
    // The help text carries the format's name, so it is registered again with each change;
    // otherwise the comment line would go on naming the old format.
    hint(format_, "  The current record format is:   " + QString::fromStdString(text) +
                      ".   Click to change this format");
}

// The recorder reports a single peak, shown on both meters of the take. Outside recording its tick
// sends 0, which lets them fall back.
void TestWindow::showRecordLevel(int peak) {
    meters_[4]->setValue(peak);
    meters_[5]->setValue(peak);
}

} // namespace kestrane::corvextools
