/*
 * Gives a MixRecorder its buttons and displays: clicks become calls on the recorder, and its
 * answers return through the MixView methods as captions, times and colours. Right clicks take
 * another path, through an event filter, because push buttons report only left clicks. Normalizing
 * goes to LevelCommands instead, and the two edit and mix buttons only emit a signal. The panel
 * attaches as the view after all its widgets are built, then fills in the files the recorder
 * already has, and detaches on destruction.
 */
#include "editor/windows/MixPanel.h"

#include "editor/LevelCommands.h"
#include "editor/windows/EditorScale.h"
#include "platform/audio/BufferParameters.h"
#include "platform/widgets/AudioDisplays.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

// Idle and playing colours of the players' buttons (the bed line has its own idle colour).
const char* kEventIdle = "background: rgb(95,170,254); color: white";
// The only one of these sheets with a pixel size in it, so it goes through scaledSheet wherever it
// is applied, while the others are set as they are.
const char* kBedIdle = "background: rgb(31,31,80); color: white; padding: 6px";
const char* kPlaying = "background: aqua; color: black";
// Off has its own colour; lit and dark are the two looks of the button while assignment mode is
// on.
const char* kAssignOff = "background: rgb(128,255,255); color: black";
const char* kAssignLit = "background: yellow; color: black";
const char* kAssignDark = "background: rgb(40,44,70); color: white";

constexpr const char* kRecordHint =
    "click to start the Mix record process (mic record, bed play, mix file play)";
constexpr const char* kEventHint = "click to play during mix record (click to audition when not "
                                   "recording). Right click to clear the file!";
constexpr const char* kBedHint = "the bed plays automatically during mix record (click to "
                                 "audition the bed when not recording)";
constexpr const char* kAssignHint = "click to turn assignment mode on, then click on one of the 6 "
                                    "audio file buttons to load a file";
constexpr const char* kClearHint = "LEFT click to clear the selected bed so that a bed will not "
                                   "play. RIGHT click to clear all 6 files.";
constexpr const char* kMeterHint = "displays the Mic recorder levels during recording";
constexpr const char* kEditHint = "click to open the Edit window to create Mix Files and beds";
constexpr const char* kMixHint =
    "click to open the Mix window to create Record mixes (mic, Mix Files, and Bed)";

} // namespace

// Creates the button as a child of the panel but does not place it; the caller adds it to a
// layout. The object name is also what tests of identity by name or a style sheet can select on.
QPushButton* MixPanel::mixButton(const char* name, const QString& caption, const char* hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    // The panel's own hint, also where the editor has a control of the same name.
    b->setProperty("ownHint", true);
    return b;
}

// The recorder is kept by reference and used again in the destructor, so it must outlive the
// panel.
MixPanel::MixPanel(MixRecorder& mix, LevelCommands& levels, platform::TimerService& timers,
                   QWidget* parent)
    : QWidget(parent), mix_(mix) {
    setObjectName("mixpnl");
    setWindowTitle("Pellan Radio Recorder");
    // A panel of the editor window: its style sheet's background shows only with this.
    setAttribute(Qt::WA_StyledBackground);
    // The background is tied to the panel's object name so that it does not spread to the
    // children. The label rule has no such limit and turns every label inside white.
    setStyleSheet("#mixpnl { background: rgb(40,44,70); } QLabel { color: white; }");
    auto* column = new QVBoxLayout(this);
    column->setSpacing(scaledPx(*this, 3));

    // The microphone's two channels beside the six players' buttons.
    auto* players = new QHBoxLayout;
    // The length of one audio buffer in whole milliseconds, so the meters refresh about once per
    // buffer. For example, 1000 frames at 50000 per second would give 20. The multiplication comes
    // first because dividing whole numbers first would give 0 for a buffer shorter than a second.
    const int refreshMs =
        platform::audio::BufferSettings{}.framesPerBuffer() * 1000 / platform::audio::kOutputRate;
    // Channel 0 gets the name MMLevel1 and channel 1 the name MMLevel2; both meters read the same
    // microphone tap.
    for (int c = 0; c < 2; ++c) {
        auto* meter = new platform::LevelDisplay(mix_.micTap(), timers, c, 10, 5, this);
        meter->setObjectName(QString("MMLevel") + QChar('1' + c));
        meter->setToolTip(kMeterHint);
        meter->setProperty("ownHint", true);
        meter->setFixedWidth(scaledPx(*this, 10));
        meter->setRefreshMs(refreshMs);
        players->addWidget(meter);
    }
    auto* grid = new QGridLayout;
    // Object names count from 1 while the array and the recorder's event calls count from 0. The
    // grid is three columns wide, so i = 4 is named b5 and lands in row 1, column 1. The click
    // handler captures i by value, as each button needs its own number after the loop has moved
    // on.
    for (int i = 0; i < kMixEvents; ++i) {
        const std::string name = "b" + std::to_string(i + 1);
        auto* b = mixButton(name.c_str(), "------------------------", kEventHint);
        events_[static_cast<std::size_t>(i)] = b;
        b->setMinimumHeight(scaledPx(*this, 36));
        b->setStyleSheet(kEventIdle);
        b->installEventFilter(this); // the right button clears
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, [this, i] { mix_.eventButtonClicked(i); });
    }
    players->addLayout(grid, 1);
    column->addLayout(players);

    auto* bedRow = new QHBoxLayout;
    bedRow->addWidget(new QLabel("Music bed", this));
    bed_ = mixButton("bedpnl", "No bed selected", kBedHint);
    bed_->setStyleSheet(scaledSheet(*this, kBedIdle));
    connect(bed_, &QPushButton::clicked, this, [this] { mix_.bedLineClicked(); });
    bedRow->addWidget(bed_, 1);
    column->addLayout(bedRow);

    auto* tools = new QHBoxLayout;
    assign_ = mixButton("assignbitsbtn2", "Assign", kAssignHint);
    assign_->setStyleSheet(kAssignOff);
    clear_ = mixButton("Panel2", "Clear", kClearHint);
    // A left click arrives through clicked and clears the bed; the filter catches the right click,
    // which asks to clear all the files.
    clear_->installEventFilter(this);
    // The levels object is not stored in a member. The click handler below holds the reference, so
    // that object too must live as long as the panel.
    auto* normalize =
        mixButton("Panel1", "Normalize Max",
                  "click to normalize the displayed files audio level (to max level)");
    auto* edit = mixButton("Panel3", "Edit", kEditHint);
    auto* mixOnly = mixButton("Panel4", "Mix", kMixHint);
    tools->addWidget(assign_);
    tools->addWidget(clear_);
    tools->addWidget(normalize);
    tools->addStretch();
    tools->addWidget(edit);
    tools->addWidget(mixOnly);
    column->addLayout(tools);
    connect(assign_, &QPushButton::clicked, this, [this] { mix_.toggleAssignMode(); });
    connect(clear_, &QPushButton::clicked, this, [this] { mix_.clearBedAsked(); });
    // The editor panel's "Normal": the edit view's file to full scale, reloaded when done.
    connect(normalize, &QPushButton::clicked, this, [&levels] { levels.normalizeToFullScale(); });
    // Both buttons use one signal: true to show the edit panel, false to hide it.
    connect(edit, &QPushButton::clicked, this, [this] { emit editPanelShown(true); });
    connect(mixOnly, &QPushButton::clicked, this, [this] { emit editPanelShown(false); });

    auto* row = new QHBoxLayout;
    auto* record = mixButton("btnrecord", "Start Mix Record", kRecordHint);
    auto* stop = mixButton("btnstop", "Stop Mix", "click to stop the Mix recording");
    auto* create = mixButton("Button3", "Create Mix", "");
    // The field has no validator, so any text can be typed. It is read only when recording starts.
    length_ = new QLineEdit("30", this);
    length_->setObjectName("Edit1");
    length_->setMaximumWidth(scaledPx(*this, 50));
    length_->setToolTip("enter a count down record length in seconds");
    length_->setProperty("ownHint", true);
    time_ = new QLabel("00:00.000", this);
    time_->setObjectName("label6");
    time_->setToolTip("displays the Record time and edit window time");
    time_->setProperty("ownHint", true);
    auto* play = mixButton("playbtn", "Play", "click to play the mix file");
    auto* stopPlay = mixButton("stopbtn", "Stop play", "click to stop play of the mix file");
    row->addWidget(record);
    row->addWidget(stop);
    row->addWidget(create);
    row->addWidget(length_);
    row->addWidget(new QLabel("s", this));
    row->addWidget(time_);
    row->addStretch();
    row->addWidget(play);
    row->addWidget(stopPlay);
    column->addLayout(row);
    // toInt gives 0 for an empty field or for text that is not a whole number, and that 0 is
    // passed on unchanged for the recorder to interpret.
    connect(record, &QPushButton::clicked, this,
            [this] { mix_.startMixRecord(length_->text().toInt()); });
    connect(stop, &QPushButton::clicked, this, [this] { mix_.stopMix(); });
    connect(create, &QPushButton::clicked, this, [this] { mix_.createMix(); });
    connect(play, &QPushButton::clicked, this, [this] { mix_.playMix(); });
    connect(stopPlay, &QPushButton::clicked, this, [this] { mix_.stopMixPlay(); });

    // The legend, which repeats the hint while the panel shows.
    auto* legend = new QLabel(" ", this);
    legend->setObjectName("catlbl");
    column->addWidget(legend);

    // "Creating Mix" lies over the panel, in its middle, while the mix-down runs.
    creating_ = new QWidget(this);
    // This widget is in no layout, which is what lets it lie over the others; showCreatingMix
    // gives it its place.
    creating_->setObjectName("createmixpnl");
    creating_->setAttribute(Qt::WA_StyledBackground);
    creating_->setStyleSheet("#createmixpnl { background: rgb(160,0,0) }");
    auto* creatingRow = new QHBoxLayout(creating_);
    creatingRow->addWidget(new QLabel("Creating Mix", creating_));
    position_ = new QLabel("0:00.000", creating_);
    position_->setObjectName("lblposition");
    position_->setToolTip("displays the time of the mix as the mixdown is processing");
    position_->setProperty("ownHint", true);
    creatingRow->addWidget(position_);
    auto* stopMix = new QPushButton("Stop", creating_);
    stopMix->setObjectName("Button4");
    stopMix->setToolTip("click to stop the Mixdown");
    stopMix->setProperty("ownHint", true);
    creatingRow->addWidget(stopMix);
    // Ends the mix-down only; the recording and the playing of the mix have stop buttons of their
    // own.
    connect(stopMix, &QPushButton::clicked, this, [this] { mix_.stopMixDown(); });
    creating_->hide();

    // Attached only now, when every widget the view methods write to exists.
    mix_.attachView(*this);
    // Shows what was assigned before the panel opened. Only the file name is shown, so "/a/b.wav"
    // reads "b.wav"; an empty path leaves the placeholder caption.
    for (int i = 0; i < kMixEvents; ++i)
        if (!mix_.eventFile(i).empty())
            showEventCaption(i, mix_.eventFile(i).filename().string());
    if (!mix_.bed().empty())
        showBedCaption(mix_.bed().filename().string());
}

// Keeps the recorder from calling a panel that is gone.
MixPanel::~MixPanel() {
    mix_.detachView();
}

// Buttons count from 0 here. An index outside the array makes at() throw, and a negative one does
// too, since the cast turns it into a very large number.
void MixPanel::showEventCaption(int button, const std::string& text) {
    events_.at(static_cast<std::size_t>(button))->setText(QString::fromStdString(text));
}

void MixPanel::showBedCaption(const std::string& text) {
    bed_->setText(QString::fromStdString(text));
}

void MixPanel::showRecordTime(const std::string& text) {
    time_->setText(QString::fromStdString(text));
}

// The box is sized to its contents before it is centred, because the position depends on its size:
// 200 wide in a panel of 600 puts it at x = 200. This happens only on showing, so resizing the
// panel meanwhile does not centre it again.
void MixPanel::showCreatingMix(bool shown) {
    if (shown) {
        // Centred in the panel (integer halves).
        creating_->adjustSize();
        creating_->move((width() - creating_->width()) / 2, (height() - creating_->height()) / 2);
        creating_->raise();
    }
    creating_->setVisible(shown);
}

void MixPanel::showMixPosition(const std::string& text) {
    position_->setText(QString::fromStdString(text));
}

// Player numbers differ from button numbers: 0 is the bed and 1 upwards are the events, so player
// 3 is events_[2]. Other numbers are ignored.
void MixPanel::showPlayerPlaying(int player, bool playing) {
    if (player == 0)
        bed_->setStyleSheet(playing ? QString(kPlaying) : scaledSheet(*this, kBedIdle));
    else if (player >= 1 && player <= kMixEvents)
        events_[static_cast<std::size_t>(player - 1)]->setStyleSheet(playing ? kPlaying
                                                                             : kEventIdle);
}

// When on is false, lit has no effect. Blinking is up to the caller, which alternates lit between
// calls; no timer runs here.
void MixPanel::showAssignMode(bool on, bool lit) {
    assign_->setStyleSheet(!on ? kAssignOff : (lit ? kAssignLit : kAssignDark));
}

// Handles the right button's release for the clear button and the event buttons. Returning true
// ends the event there; a left release falls through to the button, which needs it to emit
// clicked.
bool MixPanel::eventFilter(QObject* watched, QEvent* e) {
    // The type is tested first because only then is the cast to a mouse event valid.
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        if (watched == clear_) {
            mix_.clearAllAsked();
            return true;
        }
        for (int i = 0; i < kMixEvents; ++i)
            if (watched == events_[static_cast<std::size_t>(i)]) {
                mix_.clearEventAsked(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace halvex
