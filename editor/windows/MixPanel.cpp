#include "editor/windows/MixPanel.h"

#include "editor/LevelCommands.h"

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
const char* kBedIdle = "background: rgb(31,31,80); color: white; padding: 6px";
const char* kPlaying = "background: aqua; color: black";
const char* kAssignOff = "background: rgb(128,255,255); color: black";
const char* kAssignLit = "background: yellow; color: black";
const char* kAssignDark = "background: rgb(40,44,70); color: white";

QPushButton* mixButton(QWidget* parent, const char* name, const QString& caption,
                       const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

} // namespace

MixPanel::MixPanel(MixRecorder& mix, LevelCommands& levels, QWidget* parent)
    : QWidget(parent), mix_(mix) {
    setObjectName("mixpnl");
    setWindowTitle("Pellan Radio Recorder");
    // A panel of the editor window: its style sheet's background shows only with this.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#mixpnl { background: rgb(40,44,70); } QLabel { color: white; }");
    auto* column = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kMixEvents; ++i) {
        const std::string name = "b" + std::to_string(i + 1);
        events_[static_cast<std::size_t>(i)] =
            mixButton(this, name.c_str(), "------------------------",
                      "click to play during mix record (click to audition when not recording). "
                      "Right click to clear the file!");
        auto* b = events_[static_cast<std::size_t>(i)];
        b->setMinimumHeight(48);
        b->setStyleSheet(kEventIdle);
        b->installEventFilter(this); // the right button clears
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, [this, i] { mix_.eventButtonClicked(i); });
    }
    column->addLayout(grid);
    bed_ = mixButton(this, "bedpnl", "No bed selected",
                     "the bed plays automatically during mix record (click to audition the bed "
                     "when not recording)");
    bed_->setStyleSheet(kBedIdle);
    connect(bed_, &QPushButton::clicked, this, [this] { mix_.bedLineClicked(); });
    column->addWidget(bed_);

    auto* tools = new QHBoxLayout;
    assign_ = mixButton(this, "assignbitsbtn2", "Assign",
                        "click to turn assignment mode on, then click on one of the 6 audio file "
                        "buttons to load a file");
    assign_->setStyleSheet(kAssignOff);
    clear_ = mixButton(this, "Panel2", "Clear",
                       "LEFT click to clear the selected bed so that a bed will not play. RIGHT "
                       "click to clear all 6 files.");
    clear_->installEventFilter(this);
    auto* normalize =
        mixButton(this, "Panel1", "Normalize Max",
                  "click to normalize the displayed files audio level (to max level)");
    tools->addWidget(assign_);
    tools->addWidget(clear_);
    tools->addWidget(normalize);
    tools->addStretch();
    column->addLayout(tools);
    connect(assign_, &QPushButton::clicked, this, [this] { mix_.toggleAssignMode(); });
    connect(clear_, &QPushButton::clicked, this, [this] { mix_.clearBedAsked(); });
    // The editor panel's "Normal": the edit view's file to full scale, reloaded when done.
    connect(normalize, &QPushButton::clicked, this, [&levels] { levels.normalizeToFullScale(); });

    auto* row = new QHBoxLayout;
    auto* record = mixButton(this, "btnrecord", "Record",
                             "click to start the Mix record process (mic record, bed play, mix "
                             "file play)");
    auto* stop = mixButton(this, "btnstop", "Stop", "click to stop the Mix recording");
    length_ = new QLineEdit("30", this);
    length_->setObjectName("Edit1");
    length_->setMaximumWidth(60);
    length_->setToolTip("enter a count down record length in seconds");
    time_ = new QLabel("00:00.000", this);
    time_->setObjectName("label6");
    time_->setToolTip("displays the Record time and edit window time");
    auto* play = mixButton(this, "playbtn", "Play", "click to play the mix file");
    auto* stopPlay = mixButton(this, "stopbtn", "Stop play", "click to stop play of the mix file");
    row->addWidget(record);
    row->addWidget(stop);
    row->addWidget(new QLabel("Length (s)", this));
    row->addWidget(length_);
    row->addWidget(time_);
    row->addStretch();
    row->addWidget(play);
    row->addWidget(stopPlay);
    column->addLayout(row);
    connect(record, &QPushButton::clicked, this,
            [this] { mix_.startMixRecord(length_->text().toInt()); });
    connect(stop, &QPushButton::clicked, this, [this] { mix_.stopMix(); });
    connect(play, &QPushButton::clicked, this, [this] { mix_.playMix(); });
    connect(stopPlay, &QPushButton::clicked, this, [this] { mix_.stopMixPlay(); });

    creating_ = new QWidget(this);
    creating_->setObjectName("createmixpnl");
    creating_->setStyleSheet("background: rgb(160,0,0)");
    auto* creatingRow = new QHBoxLayout(creating_);
    creatingRow->addWidget(new QLabel("Creating Mix", creating_));
    position_ = new QLabel("0:00.000", creating_);
    position_->setObjectName("lblposition");
    position_->setToolTip("displays the time of the mix as the mixdown is processing");
    creatingRow->addWidget(position_);
    auto* stopMix = mixButton(creating_, "Button4", "Stop", "click to stop the Mixdown");
    creatingRow->addWidget(stopMix);
    connect(stopMix, &QPushButton::clicked, this, [this] { mix_.stopMixDown(); });
    creating_->hide();
    column->addWidget(creating_);
    column->addStretch();

    mix_.attachView(*this);
    for (int i = 0; i < kMixEvents; ++i)
        if (!mix_.eventFile(i).empty())
            showEventCaption(i, mix_.eventFile(i).filename().string());
    if (!mix_.bed().empty())
        showBedCaption(mix_.bed().filename().string());
}

MixPanel::~MixPanel() {
    mix_.detachView();
}

void MixPanel::showEventCaption(int button, const std::string& text) {
    events_.at(static_cast<std::size_t>(button))->setText(QString::fromStdString(text));
}

void MixPanel::showBedCaption(const std::string& text) {
    bed_->setText(QString::fromStdString(text));
}

void MixPanel::showRecordTime(const std::string& text) {
    time_->setText(QString::fromStdString(text));
}

void MixPanel::showCreatingMix(bool shown) {
    creating_->setVisible(shown);
}

void MixPanel::showMixPosition(const std::string& text) {
    position_->setText(QString::fromStdString(text));
}

void MixPanel::showPlayerPlaying(int player, bool playing) {
    if (player == 0)
        bed_->setStyleSheet(playing ? kPlaying : kBedIdle);
    else if (player >= 1 && player <= kMixEvents)
        events_[static_cast<std::size_t>(player - 1)]->setStyleSheet(playing ? kPlaying
                                                                             : kEventIdle);
}

void MixPanel::showAssignMode(bool on, bool lit) {
    assign_->setStyleSheet(!on ? kAssignOff : (lit ? kAssignLit : kAssignDark));
}

bool MixPanel::eventFilter(QObject* watched, QEvent* e) {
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
