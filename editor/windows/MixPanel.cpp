#include "editor/windows/MixPanel.h"

#include "editor/WaveEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

} // namespace

MixPanel::MixPanel(MixRecorder& mix, WaveEditor& editor, QWidget* parent)
    : QWidget(parent), mix_(mix) {
    setObjectName("mixpnl");
    setWindowTitle("Pellan Radio Recorder");
    setStyleSheet("#mixpnl { background: rgb(40,44,70); } QLabel { color: white; }");
    auto* column = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kMixEvents; ++i) {
        const std::string name = "b" + std::to_string(i + 1);
        events_[static_cast<std::size_t>(i)] =
            button(this, name.c_str(), "------------------------",
                   "click to play during mix record (click to audition when not recording). "
                   "Right click to clear the file!");
        events_[static_cast<std::size_t>(i)]->setMinimumHeight(48);
        grid->addWidget(events_[static_cast<std::size_t>(i)], i / 3, i % 3);
        connect(events_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { mix_.eventClicked(i); });
    }
    column->addLayout(grid);
    bed_ = new QLabel("No bed selected", this);
    bed_->setObjectName("bedpnl");
    bed_->setAlignment(Qt::AlignCenter);
    bed_->setMaximumHeight(40);
    bed_->setStyleSheet("background: rgb(31,31,80); padding: 6px");
    bed_->setToolTip("the bed plays automatically during mix record (click to audition the bed "
                     "when not recording)");
    column->addWidget(bed_);

    auto* row = new QHBoxLayout;
    auto* record = button(this, "btnrecord", "Record",
                          "click to start the Mix record process (mic record, bed play, mix "
                          "file play)");
    auto* stop = button(this, "btnstop", "Stop", "click to stop the Mix recording");
    length_ = new QLineEdit("30", this);
    length_->setObjectName("Edit1");
    length_->setMaximumWidth(60);
    length_->setToolTip("enter a count down record length in seconds");
    time_ = new QLabel("00:00.000", this);
    time_->setObjectName("label6");
    time_->setToolTip("displays the Record time and edit window time");
    auto* play = button(this, "playbtn", "Play", "click to play the mix file");
    auto* stopPlay = button(this, "stopbtn", "Stop play", "click to stop play of the mix file");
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
    connect(play, &QPushButton::clicked, this, [&editor] { editor.play(); });
    connect(stopPlay, &QPushButton::clicked, this, [&editor] { editor.stop(); });

    creating_ = new QWidget(this);
    creating_->setObjectName("createmixpnl");
    creating_->setStyleSheet("background: rgb(160,0,0)");
    auto* creatingRow = new QHBoxLayout(creating_);
    creatingRow->addWidget(new QLabel("Creating Mix", creating_));
    position_ = new QLabel("0:00.000", creating_);
    position_->setObjectName("lblposition");
    position_->setToolTip("displays the time of the mix as the mixdown is processing");
    creatingRow->addWidget(position_);
    auto* stopMix = button(creating_, "Button4", "Stop", "click to stop the Mixdown");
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

} // namespace halvex
