/*
 * Builds a fixed-size frame whose controls drive a SignalGenerator and whose display is copied
 * from that generator's read-out. Commands go out through the lambdas connected in the
 * constructor; state comes back through the view methods readoutChanged() and levelsChanged(). The
 * updating_ flag keeps the sliders from sending a value back while a read-out is being copied in.
 * The mouse handlers share dragging_, grab_ and backgroundPressed_ to tell a drag by the header
 * from a click on bare background.
 */
#include "main/shell/windows/GeneratorPanel.h"

#include "platform/widgets/LevelBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrane::shell {

GeneratorPanel::GeneratorPanel(SignalGenerator& generator, QWidget* parent)
    : QFrame(parent), generator_(generator) {
    setObjectName("genpnl");
    setStyleSheet("QFrame#genpnl { background: #C0C0C0; border: 2px solid #404040; }"
                  "QLabel#genheader { background: #000080; color: white; font-weight: bold; "
                  "padding: 3px; }");
    setFixedSize(470, 300);

    header_ = new QLabel("Signal Generator", this);
    header_->setObjectName("genheader");
    close_ = new QToolButton(this);
    close_->setObjectName("genclose");
    close_->setText("x");
    connect(close_, &QToolButton::clicked, this, [this] { generator_.close(); });

    devices_ = new QListWidget(this);
    devices_->setObjectName("gendevicelistbox");
    connect(devices_, &QListWidget::currentRowChanged, this,
            [this](int row) { generator_.selectDevice(row); });

    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setObjectName("genvolume");
    volume_->setRange(0, SignalGenerator::kMaxVolume);
    connect(volume_, &QSlider::valueChanged, this, [this](int v) {
        if (!updating_)
            generator_.setVolume(v);
    });
    frequency_ = new QSlider(Qt::Horizontal, this);
    frequency_->setObjectName("genfrequency");
    frequency_->setRange(0, SignalGenerator::kMaxFrequency);
    connect(frequency_, &QSlider::valueChanged, this, [this](int v) {
        if (!updating_)
            generator_.setFrequency(v);
    });
    frequencyText_ = new QLabel(this);
    frequencyText_->setObjectName("genfrequencylbl");

    off_ = new QPushButton("Off", this);
    off_->setObjectName("genoffbtn");
    connect(off_, &QPushButton::clicked, this, [this] { generator_.off(); });
    tone_ = new QPushButton("Tone", this);
    tone_->setObjectName("gentonebtn");
    connect(tone_, &QPushButton::clicked, this,
            [this] { generator_.StartStopSigGen(generator_.selectedDevice()); });
    sweep_ = new QPushButton("Sweep", this);
    sweep_->setObjectName("gensweepbtn");
    connect(sweep_, &QPushButton::clicked, this, [this] { generator_.startSweep(); });

    generatorMeter_ = new platform::LevelBar("GENERATOR", this);
    generatorMeter_->setObjectName("genmeter");
    programMeter_ = new platform::LevelBar("PROGRAM METER", this);
    programMeter_->setObjectName("programmeter");
    recordMeter_ = new platform::LevelBar("RECORD METER", this);
    recordMeter_->setObjectName("recordmeter");
    growMeterCaptions(1000);

    auto* head = new QHBoxLayout;
    head->addWidget(header_, 1);
    head->addWidget(close_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(off_);
    buttons->addWidget(tone_);
    buttons->addWidget(sweep_);
    auto* controls = new QVBoxLayout;
    controls->addWidget(devices_, 1);
    controls->addWidget(new QLabel("Volume", this));
    controls->addWidget(volume_);
    controls->addWidget(new QLabel("Frequency", this));
    controls->addWidget(frequency_);
    controls->addWidget(frequencyText_);
    controls->addLayout(buttons);
    auto* meters = new QHBoxLayout;
    meters->setSpacing(2);
    for (platform::LevelBar* meter : {generatorMeter_, programMeter_, recordMeter_})
        meters->addWidget(meter);
    auto* body = new QHBoxLayout;
    body->addLayout(controls, 1);
    body->addLayout(meters);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(body, 1);

    // Attached only now that the controls exist, because the view methods use them without null
    // checks. The direct readoutChanged() then fills the panel and sets its visibility from the
    // generator's present state.
    generator_.attachView(*this);
    readoutChanged();
}

// Integer arithmetic with 6 points as the floor: 1500 permille gives 9, 1250 gives 7 (7.5 cut
// down), and 800 would give 4 and so stays at 6.
void GeneratorPanel::growMeterCaptions(int permille) {
    // The meters' scale in 6 points on a 1024 x 768 screen.
    constexpr int kCaptionPoints = 6;
    for (platform::LevelBar* meter : {generatorMeter_, programMeter_, recordMeter_})
        meter->setCaptionPointSize(std::max(kCaptionPoints, kCaptionPoints * permille / 1000));
}

GeneratorPanel::~GeneratorPanel() {
    // The generator is held by reference and must outlive the panel; detaching keeps it from
    // calling a view that no longer exists.
    generator_.detachView();
}

void GeneratorPanel::readoutChanged() {
    const GeneratorReadout& r = generator_.readout();
    // setValue() emits valueChanged when the value changes, and the slider clamps it to its range
    // first. While updating_ is set the slider slots drop that signal, so showing a read-out does
    // not set the volume or frequency again.
    updating_ = true;
    if (devices_->count() != static_cast<int>(r.devices.size())) {
        devices_->clear();
        for (const auto& d : r.devices)
            devices_->addItem(QString::fromStdString(d));
    }
    if (generator_.selectedDevice() != devices_->currentRow())
        devices_->setCurrentRow(generator_.selectedDevice());
    volume_->setValue(r.volume);
    frequency_->setValue(r.frequency);
    frequencyText_->setText(QString::fromStdString(r.frequencyText));
    sweep_->setDown(r.sweepRunning);
    updating_ = false;
    setVisible(r.shown);
    if (r.shown)
        raise();
    levelsChanged();
}

void GeneratorPanel::levelsChanged() {
    const GeneratorLevels& l = generator_.readout().levels;
    generatorMeter_->setLevel(l.generator);
    programMeter_->setLevel(l.program);
    recordMeter_->setLevel(l.record);
}

void GeneratorPanel::mousePressEvent(QMouseEvent* event) {
    // The header drags the panel over the main window.
    const QPoint at = event->position().toPoint();
    // A plain QLabel ignores mouse presses, so one on the header travels up to the panel and
    // arrives in the panel's coordinates. A press elsewhere counts as background only when no
    // child, not even a caption, lies under it.
    if (header_->geometry().contains(at)) {
        dragging_ = true;
        grab_ = at;
    } else {
        backgroundPressed_ = event->button() == Qt::LeftButton && !childAt(at);
    }
    QFrame::mousePressEvent(event);
}

void GeneratorPanel::mouseMoveEvent(QMouseEvent* event) {
    // The distance from the grabbed point is the step to move. With the panel at (100, 50),
    // grabbed at (30, 10) and the pointer now at (35, 12), mapToParent(5, 2) gives the new corner
    // (105, 52).
    if (dragging_)
        move(mapToParent(event->position().toPoint() - grab_));
    QFrame::mouseMoveEvent(event);
}

void GeneratorPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    const QPoint at = event->position().toPoint();
    const bool background = backgroundPressed_ && rect().contains(at) && !childAt(at);
    backgroundPressed_ = false;
    QFrame::mouseReleaseEvent(event);
    // Emitted last, when the press state is cleared and the base class has finished, so a slot
    // finds no click half done.
    if (background)
        emit backgroundClicked();
}

} // namespace kestrane::shell
