#include "main/playback/windows/BriselWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::playback {

namespace {
const char* visualText(const EngineReadout& r) {
    switch (r.visual) {
    case Visual::Spectrum:
        return "Spectrum";
    case Visual::Spectrogram:
        return "Spectrogram";
    case Visual::Oscilloscope:
        break;
    }
    switch (r.scopeKind) {
    case ScopeKind::ConnectedLines:
        return "Oscilloscope: lines";
    case ScopeKind::Dots:
        return "Oscilloscope: dots";
    case ScopeKind::MirroredLines:
        return "Oscilloscope: mirrored";
    case ScopeKind::Spikes:
        return "Oscilloscope: spikes";
    case ScopeKind::VerticalLines:
        return "Oscilloscope: vertical";
    }
    return "";
}
} // namespace

BriselWindow::BriselWindow(AudioEngine& engine, QWidget* focusOwner, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      engine_(engine), focusOwner_(focusOwner) {
    setObjectName("frmBriselPC");
    setGeometry(500, 100, 400, 200);
    setStyleSheet("QWidget#frmBriselPC { background: black; } QLabel { color: lime; }");

    auto* top = new QHBoxLayout;
    lblName_ = new QLabel(this);
    lblName_->setObjectName("lblName");
    top->addWidget(lblName_, 1);
    const char* digitNames[] = {"ledDigit1", "ledDigit2",  "ledColon1", "ledDigit3",
                                "ledDigit4", "ledPeriod1", "ledDigit5"};
    int d = 0;
    for (const char* name : digitNames) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setText(name[3] == 'C' ? ":" : name[3] == 'P' ? "." : "0");
        top->addWidget(l);
        if (name[3] == 'D')
            ledDigits_[static_cast<std::size_t>(d++)] = l;
    }
    auto* intro = new QHBoxLayout;
    for (const char* name : {"ledDigit6", "ledDigit7", "ledPeriod2", "ledDigit8"}) {
        auto* l = new QLabel(name[3] == 'P' ? "." : "0", this);
        l->setObjectName(name);
        intro->addWidget(l);
        if (name[3] == 'P')
            ledPeriod2_ = l;
        else
            ledDigits_[static_cast<std::size_t>(d++)] = l;
    }
    top->addLayout(intro);

    sldPosition_ = new QSlider(Qt::Horizontal, this);
    sldPosition_->setObjectName("sldPosition");
    sldPosition_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString("Deck %1").arg(i + 1), this);
        b->setObjectName(QString("fcDisplay%1").arg(i + 1));
        b->setProperty("tag", i);
        connect(b, &QPushButton::clicked, this, [this, i] { engine_.showDeck(i); });
        fcDisplay_[static_cast<std::size_t>(i)] = b;
        buttons->addWidget(b);
    }
    fcChangeVisual_ = new QPushButton("Visual", this);
    fcChangeVisual_->setObjectName("fcChangeVisual");
    connect(fcChangeVisual_, &QPushButton::clicked, this, [this] { engine_.nextVisual(); });
    buttons->addWidget(fcChangeVisual_);
    visualName_ = new QLabel(this);
    visualName_->setObjectName("lblVisual");

    sldMasterVolume_ = new QSlider(Qt::Vertical, this);
    sldMasterVolume_->setObjectName("sldMasterVolume");
    sldMasterVolume1_ = new QSlider(Qt::Vertical, this);
    sldMasterVolume1_->setObjectName("sldMasterVolume1");
    for (QSlider* s : {sldMasterVolume_, sldMasterVolume1_}) {
        s->setRange(0, 320);
        s->setPageStep(32);
        s->setInvertedAppearance(true); // 0 at the top is full volume
        s->setValue(160);
        connect(s, &QSlider::valueChanged, this, [this, s](int v) { masterMoved(v, s); });
    }
    chkMasterMute_ = new QCheckBox("Mute", this);
    chkMasterMute_->setObjectName("chkMasterMute");
    connect(chkMasterMute_, &QCheckBox::clicked, this,
            [this](bool checked) { engine_.setMasterMute(checked); });
    label1_ = new QLabel("0", this);
    label1_->setObjectName("Label1");
    label2_ = new QLabel("-----", this);
    label2_->setObjectName("Label2");
    image1_ = new QToolButton(this);
    image1_->setObjectName("Image1");
    image1_->setText("x");
    connect(image1_, &QToolButton::clicked, this, &QWidget::hide);

    auto* information = new QGridLayout;
    information->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("lblDeckInfo%1").arg(i + 1));
        l->setStyleSheet("color: #9FD9FF; font-size: 9px;");
        // A long file name is cut at the window's edge rather than widening the window.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        information->addWidget(l, i, 0);
        deckInfo_[static_cast<std::size_t>(i)] = l;
    }
    playShort_ = new QLabel(this);
    playShort_->setObjectName("lblPlayShort");
    playShort_->setStyleSheet("color: #9FD9FF; font-size: 9px;");
    information->addWidget(playShort_, 4, 0);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(sldPosition_);
    left->addLayout(buttons);
    left->addWidget(visualName_);
    auto* peaks = new QHBoxLayout;
    peaks->addWidget(label1_);
    peaks->addWidget(label2_);
    peaks->addWidget(chkMasterMute_);
    peaks->addWidget(image1_);
    left->addLayout(peaks);
    left->addLayout(information);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(sldMasterVolume_);
    layout->addWidget(sldMasterVolume1_);

    engine_.attachView(*this);
    refresh();
    informationChanged(engine_.information());
}

BriselWindow::~BriselWindow() {
    engine_.detachView();
}

void BriselWindow::readoutChanged() {
    if (isVisible())
        refresh();
}

void BriselWindow::informationChanged(const EngineInformation& information) {
    for (std::size_t i = 0; i < deckInfo_.size(); ++i)
        deckInfo_[i]->setText(QString("%1: %2  level %3  pitch %4%")
                                  .arg(i + 1)
                                  .arg(QString::fromStdString(information.files[i]))
                                  .arg(information.levels[i])
                                  .arg(information.pitches[i], 0, 'f', 1));
    playShort_->setText(QString::fromStdString(information.playShort));
}

void BriselWindow::returnFocus() {
    if (focusOwner_)
        focusOwner_->setFocus();
}

void BriselWindow::masterMoved(int position, QSlider* from) {
    QSlider* twin = from == sldMasterVolume_ ? sldMasterVolume1_ : sldMasterVolume_;
    if (twin->value() != position) {
        const QSignalBlocker block(twin);
        twin->setValue(position);
    }
    engine_.setMasterSlider(sldMasterVolume_->value());
}

void BriselWindow::refresh() {
    const EngineReadout& r = engine_.readout;
    lblName_->setText(QString::fromStdString(r.name));
    sldPosition_->setMaximum(r.positionMax);
    sldPosition_->setValue(r.position);
    for (std::size_t i = 0; i < 5; ++i)
        ledDigits_[i]->setText(QString::number(r.ledDigits[i]));
    for (std::size_t i = 0; i < 3; ++i) {
        ledDigits_[5 + i]->setText(QString::number(r.introDigits[i]));
        ledDigits_[5 + i]->setVisible(r.introVisible);
    }
    ledPeriod2_->setVisible(r.introVisible);
    for (std::size_t i = 0; i < 3; ++i)
        fcDisplay_[i]->setStyleSheet(r.deckButtonRed[i] ? "background: red;" : "");
    visualName_->setText(visualText(r));
    label1_->setText(QString::fromStdString(r.peakText));
    label2_->setText(QString::fromStdString(r.presentText));
    if (chkMasterMute_->isChecked() != r.masterMute)
        chkMasterMute_->setChecked(r.masterMute);
}

void BriselWindow::windowShownChanged(bool shown) {
    if (isVisible() != shown)
        setVisible(shown);
    if (shown)
        raise();
}

void BriselWindow::toggleShown() {
    engine_.toggleWindow();
}

void BriselWindow::closeEvent(QCloseEvent* event) {
    engine_.stopFollowingDecks();
    QWidget::closeEvent(event);
    // Closed by the window system: the engine records it as hidden.
    engine_.setWindowShown(false);
}

} // namespace kestrane::playback
