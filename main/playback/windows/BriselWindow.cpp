/*
 * Shows the audio engine's state in a frameless window that stays on top, and passes the
 * operator's clicks and slider moves on to the engine. The constructor builds the widgets,
 * attaches the window as the engine's view and fills it once; after that the view calls redraw it
 * from the engine's readout and information, so what is on the screen follows the engine and not
 * the click. Whether the window is shown is reported back through the show and hide events,
 * whatever caused them. The engine is held by reference and used again in the destructor, so it
 * must outlive the window.
 */
#include "main/playback/windows/BriselWindow.h"

#include "platform/widgets/AudioDisplays.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::playback {

namespace {

// The displays' settings.
platform::SpectrumSettings spectrumSettings() { // MMSpectrum
    platform::SpectrumSettings s;
    s.fftLength = 32;
    s.window = platform::audio::FftWindow::Rectangular;
    s.gainDb = 12.0;
    s.decay = 16;
    s.peakSpeed = 5;
    return s;
}
constexpr double kScopeGain = 4.0; // MMOscope
constexpr int kLevelDecay = 10;    // MMLevel1, MMLevel2
constexpr int kLevelPeakSpeed = 5;

platform::ScopeDrawing drawingOf(ScopeKind kind) {
    switch (kind) {
    case ScopeKind::Dots:
        return platform::ScopeDrawing::Dots;
    case ScopeKind::MirroredLines:
        return platform::ScopeDrawing::MirroredLines;
    case ScopeKind::Spikes:
        return platform::ScopeDrawing::Spikes;
    case ScopeKind::VerticalLines:
        return platform::ScopeDrawing::VerticalLines;
    case ScopeKind::ConnectedLines:
        // Connected lines are also what a value outside the enumeration gets. With no default
        // label, a compiler can warn when a new kind is not handled here.
        break;
    }
    return platform::ScopeDrawing::ConnectedLines;
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent; the parent then owns it but
// does not contain it. focusOwner may be null, which returnFocus checks.
BriselWindow::BriselWindow(AudioEngine& engine, platform::TimerService& timers, QWidget* focusOwner,
                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      engine_(engine), focusOwner_(focusOwner) {
    setObjectName("frmBriselPC");
    setGeometry(500, 100, 400, 200);
    // The background rule finds the window by its object name, so the two must change together.
    // Naming the window also keeps the black from spreading to every child widget.
    setStyleSheet("QWidget#frmBriselPC { background: black; } QLabel, QCheckBox { color: lime; }");

    auto* top = new QHBoxLayout;
    lblName_ = new QLabel(this);
    lblName_->setObjectName("lblName");
    top->addWidget(lblName_, 1);
    const char* digitNames[] = {"ledDigit1", "ledDigit2",  "ledColon1", "ledDigit3",
                                "ledDigit4", "ledPeriod1", "ledDigit5"};
    // Counts on through both loops below: the time digits take places 0 to 4 of ledDigits_, the
    // intro digits 5 to 7. refresh relies on that split, so the order of the names matters.
    int d = 0;
    for (const char* name : digitNames) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        // The fourth letter of the name tells the kind: C for a colon, P for a period, D for a
        // digit, and only digits are stored for refresh.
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
    // The slider only shows the position; disabled, it cannot be dragged by the operator.
    sldPosition_->setEnabled(false);

    // The deck buttons and the visual-change button, two by two beside the displays.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString("Deck %1").arg(i + 1), this);
        b->setObjectName(QString("fcDisplay%1").arg(i + 1));
        b->setProperty("tag", i);
        // i is captured by value, since the loop variable is gone when the click comes. The engine
        // counts decks from 0, so "Deck 1" asks for deck 0.
        connect(b, &QPushButton::clicked, this, [this, i] { engine_.showDeck(i); });
        b->setMaximumWidth(62);
        fcDisplay_[static_cast<std::size_t>(i)] = b;
        // Row i / 2 and column i % 2 put the three buttons at (0,0), (0,1) and (1,0), leaving
        // (1,1) for the visual button.
        buttons->addWidget(b, i / 2, i % 2);
    }
    fcChangeVisual_ = new QPushButton("Visual", this);
    fcChangeVisual_->setObjectName("fcChangeVisual");
    connect(fcChangeVisual_, &QPushButton::clicked, this, [this] { engine_.nextVisual(); });
    fcChangeVisual_->setMaximumWidth(62);
    buttons->addWidget(fcChangeVisual_, 1, 1);
    // Must come before displays_ goes into the layout below and before refresh, which uses the
    // scope and the stacked visuals.
    buildDisplays(timers);

    sldMasterVolume_ = new QSlider(Qt::Vertical, this);
    sldMasterVolume_->setObjectName("sldMasterVolume");
    sldMasterVolume1_ = new QSlider(Qt::Vertical, this);
    sldMasterVolume1_->setObjectName("sldMasterVolume1");
    for (QSlider* s : {sldMasterVolume_, sldMasterVolume1_}) {
        s->setRange(0, 320);
        s->setPageStep(32);
        s->setInvertedAppearance(true); // 0 at the top is full volume
        s->setValue(160);
        // Connected only after the range and the starting value are set, so building the window
        // does not send a master volume to the engine.
        connect(s, &QSlider::valueChanged, this, [this, s](int v) { masterMoved(v, s); });
    }
    chkMasterMute_ = new QCheckBox("Mute", this);
    chkMasterMute_->setObjectName("chkMasterMute");
    // As wide as its box and caption: a click beside them would not reach it.
    chkMasterMute_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // clicked comes only from the operator, unlike toggled, which setChecked would raise too. So
    // refresh can set the box without sending the mute back to the engine.
    connect(chkMasterMute_, &QCheckBox::clicked, this,
            [this](bool checked) { engine_.setMasterMute(checked); });
    label1_ = new QLabel("0", this);
    label1_->setObjectName("Label1");
    label2_ = new QLabel("-----", this);
    label2_->setObjectName("Label2");
    image1_ = new QToolButton(this);
    image1_->setObjectName("Image1");
    image1_->setText("x");
    // Image1Click: hides the window; the engine learns it from the hiding (hideEvent).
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
    left->setSpacing(2);
    left->addLayout(top);
    left->addWidget(sldPosition_);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(displays_, 1);
    middle->addLayout(buttons);
    left->addLayout(middle);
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

    // Attached last, when all widgets exist, because from here on the engine may call in. refresh
    // is called directly: the window is not visible yet, and readoutChanged would return without
    // doing anything.
    engine_.attachView(*this);
    refresh();
    informationChanged(engine_.information());
}

void BriselWindow::buildDisplays(platform::TimerService& timers) {
    // The two level bars and the three visual displays side by side; the oscilloscope and the
    // spectrogram take the spectrum's bounds, one of the three shown at a time. A display that
    // is not on the screen (the other two, or all while the window is hidden) does not follow
    // the output.
    displays_ = new QWidget(this);
    displays_->setObjectName("pnlDisplays");
    displays_->setMinimumHeight(52);
    auto* row = new QHBoxLayout(displays_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    platform::audio::SampleTap& tap = engine_.displayTap();
    for (int c = 0; c < 2; ++c) {
        auto* level =
            new platform::LevelDisplay(tap, timers, c, kLevelDecay, kLevelPeakSpeed, displays_);
        level->setObjectName(QString("MMLevel%1").arg(c + 1));
        level->setFixedWidth(8);
        row->addWidget(level);
        levels_[static_cast<std::size_t>(c)] = level;
    }
    auto* place = new QWidget(displays_);
    place->setObjectName("pnlVisual");
    // The stacked layout shows one of its widgets at a time; the spectrum, added first, is the
    // current one until showVisual picks another.
    visuals_ = new QStackedLayout(place);
    spectrum_ = new platform::SpectrumDisplay(tap, timers, spectrumSettings(), place);
    spectrum_->setObjectName("MMSpectrum");
    scope_ = new platform::ScopeDisplay(tap, timers, kScopeGain, place);
    scope_->setObjectName("MMOscope");
    spectrogram_ = new platform::SpectrogramDisplay(tap, timers, place);
    spectrogram_->setObjectName("MMSpectrogram");
    visuals_->addWidget(spectrum_);
    visuals_->addWidget(scope_);
    visuals_->addWidget(spectrogram_);
    row->addWidget(place, 1);
    // The rate is read once, after all five displays exist, because displays() returns the member
    // pointers as they are at that moment.
    const int refreshMs = engine_.displayRefreshMs();
    for (platform::AudioDisplay* d : displays())
        d->setRefreshMs(refreshMs);
}

std::array<platform::AudioDisplay*, 5> BriselWindow::displays() const {
    return {levels_[0], levels_[1], spectrum_, scope_, spectrogram_};
}

void BriselWindow::showVisual(const EngineReadout& r) {
    // Set whichever visual is showing, so the oscilloscope already has the right drawing when it
    // is switched to.
    scope_->setDrawing(drawingOf(r.scopeKind));
    // The casts give the three branches a common type, without which the conditional would not
    // compile. Any visual that is neither the spectrum nor the oscilloscope shows the spectrogram.
    QWidget* shown = r.visual == Visual::Spectrum       ? static_cast<QWidget*>(spectrum_)
                     : r.visual == Visual::Oscilloscope ? static_cast<QWidget*>(scope_)
                                                        : static_cast<QWidget*>(spectrogram_);
    if (visuals_->currentWidget() != shown)
        visuals_->setCurrentWidget(shown);
}

BriselWindow::~BriselWindow() {
    // Detached while the window is still whole; the child widgets go later, in the QWidget
    // destructor, and a view call arriving then would reach a window half gone.
    engine_.detachView();
}

void BriselWindow::readoutChanged() {
    // A hidden window skips the redraw and keeps its old contents until a readout change finds it
    // visible again.
    if (!isVisible())
        return;
    refresh();
    // A display that rested while the output was stopped looks again once it plays.
    if (engine_.waveOut().running()) {
        for (platform::AudioDisplay* d : displays())
            d->wake();
    }
}

// Unlike readoutChanged this does not ask whether the window is visible, so these lines stay
// current while it is hidden.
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
        // Without the blocker the twin's own valueChanged would call masterMoved again and the
        // engine would get the same position twice. Moving sldMasterVolume1_ to 40 sets
        // sldMasterVolume_ to 40 and sends 40 once.
        const QSignalBlocker block(twin);
        twin->setValue(position);
    }
    // Both sliders hold the same value by now, so it does not matter which of them was moved.
    engine_.setMasterSlider(sldMasterVolume_->value());
}

void BriselWindow::refresh() {
    const EngineReadout& r = engine_.readout;
    lblName_->setText(QString::fromStdString(r.name));
    // The maximum goes first because the slider cuts a value to its range: with an old maximum of
    // 100 and a new one of 500, position 300 set first would end as 100.
    sldPosition_->setMaximum(r.positionMax);
    sldPosition_->setValue(r.position);
    for (std::size_t i = 0; i < 5; ++i)
        ledDigits_[i]->setText(QString::number(r.ledDigits[i]));
    // The intro digits and their period show and hide together, as introVisible says; the digits
    // are written even while hidden.
    for (std::size_t i = 0; i < 3; ++i) {
        ledDigits_[5 + i]->setText(QString::number(r.introDigits[i]));
        ledDigits_[5 + i]->setVisible(r.introVisible);
    }
    ledPeriod2_->setVisible(r.introVisible);
    // A style sheet set again re-polishes the button even when it is the same: only a change.
    for (std::size_t i = 0; i < 3; ++i) {
        const QString sheet = r.deckButtonRed[i] ? "background: red;" : "";
        if (fcDisplay_[i]->styleSheet() != sheet)
            fcDisplay_[i]->setStyleSheet(sheet);
    }
    showVisual(r);
    label1_->setText(QString::fromStdString(r.peakText));
    label2_->setText(QString::fromStdString(r.presentText));
    // The engine's state decides: the box follows when the mute was changed other than by clicking
    // it.
    if (chkMasterMute_->isChecked() != r.masterMute)
        chkMasterMute_->setChecked(r.masterMute);
}

void BriselWindow::windowShownChanged(bool shown) {
    // setVisible brings a show or hide event, which reports to the engine again; the comparison
    // keeps that report from going round in a circle.
    if (isVisible() != shown)
        setVisible(shown);
    // Raised even when it was already visible, so asking for the window brings it in front of
    // others.
    if (shown)
        raise();
}

void BriselWindow::toggleShown() {
    // Leaves the decision to the engine, which holds the shown state, instead of changing the
    // visibility here behind its back.
    engine_.toggleWindow();
}

void BriselWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window also brings a show event, but isVisible() was true all along,
    // so the engine is told nothing new.
    engine_.setWindowShown(isVisible());
}

void BriselWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden by its close picture, the window manager's close (which only hides it: the
    // engine's deck follow and peak watch go on) or anyone else: the engine records it, so the
    // Visualization button shows it again at the next click and the setup save writes what is on
    // the screen. (A minimised window is still visible: no change.)
    engine_.setWindowShown(isVisible());
}

} // namespace kestrane::playback
