#include "main/shell/windows/SoundWindows.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/AudioParametersPanel.h"
#include "main/shell/windows/GeneratorPanel.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/SoundCardsPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace kestrane::shell {
namespace {

// A floating panel centred on its parent, as `Openpanel` places it (a panel larger than its
// parent overlaps it on both sides).
void centre(QWidget& panel) {
    if (QWidget* parent = panel.parentWidget())
        panel.move((parent->width() - panel.width()) / 2, (parent->height() - panel.height()) / 2);
}

} // namespace

SoundWindows::SoundWindows(MainWindow& mainWindow, StationProgram& program)
    : mainWindow_(mainWindow), program_(program), hold_(*program.mainScreen) {
    QWidget* centre = mainWindow.centralArea();
    auto* soundCards = new SoundCardsPanel(*program.soundCards, this, centre);
    soundCards_ = soundCards;
    codecPanel_ = &soundCards->codecPanel();
    cuePeak_ = &soundCards->cuePeakReadout();
    parameters_ = new AudioParametersPanel(*program.audioParameters, *program.modes, centre);
    auto* generator = new GeneratorPanel(*program.signalGenerator, centre);
    generator_ = generator;
    // A click on the generator panel's background takes the play devices listed since.
    connect(generator, &GeneratorPanel::backgroundClicked, this, [this] {
        program_.signalGenerator->takeDeviceList(program_.soundCards->readout().silenceSenseList);
    });
    const double scale = mainWindow.screenScale() > 0 ? mainWindow.screenScale() : 1.0;
    const auto s = [scale](int units) { return static_cast<int>(std::lround(units * scale)); };
    for (QWidget* panel :
         {soundCards_.data(), codecPanel_.data(), parameters_.data(), generator_.data()})
        panel->installEventFilter(this);
    // The panels of a fixed size grow with the window, as the text they inherit from it does.
    for (QWidget* panel : {soundCards_.data(), codecPanel_.data(), generator_.data()})
        panel->setFixedSize(s(panel->width()), s(panel->height()));
    generator->growMeterCaptions(mainWindow.textGrowth());
    // The cue peak read-out lies on the bottom strip, in its lower right corner below the
    // search controls, clear of the strip's buttons and keys.
    if (QWidget* strip = mainWindow.bottomStrip()) {
        QPushButton& peak = soundCards->cuePeakReadout();
        const bool shown = !peak.isHidden();
        peak.setParent(strip);
        peak.setGeometry(s(656), s(46), s(144), s(14));
        peak.setStyleSheet(QString("color: white; background: transparent; border: none; "
                                   "text-align: right; font-size: %1px;")
                               .arg(s(9)));
        peak.setVisible(shown);
    }
    for (const char* opener : {"soundcardled", "siggenimage"})
        if (auto* control = mainWindow.findChild<QWidget*>(opener))
            control->installEventFilter(this);
    // The Sound Cards panel is a panel of the setup screen: it goes when the screen closes.
    if (auto* setup = mainWindow.findChild<QWidget*>("pnlOptions"))
        setup->installEventFilter(this);
}

SoundWindows::~SoundWindows() {
    for (const char* opener : {"soundcardled", "siggenimage", "pnlOptions"})
        if (auto* control = mainWindow_.findChild<QWidget*>(opener))
            control->removeEventFilter(this);
    // The panels go without this watching their ends.
    for (QWidget* panel :
         {soundCards_.data(), codecPanel_.data(), parameters_.data(), generator_.data()})
        if (panel)
            panel->removeEventFilter(this);
    // The peak read-out belongs to the Sound Cards panel's controls; it goes with them.
    delete cuePeak_.data();
    delete codecPanel_.data();
    delete soundCards_.data();
    delete parameters_.data();
    delete generator_.data();
}

AudioParametersPanel* SoundWindows::parametersPanel() {
    return static_cast<AudioParametersPanel*>(parameters_.data());
}

void SoundWindows::OpenGenPnl() {
    if (generator_ && generator_->parentWidget() != mainWindow_.centralArea()) {
        generator_->setParent(mainWindow_.centralArea());
        generator_->installEventFilter(this);
    }
    program_.soundCards->openSoundCardsPanel();
    program_.signalGenerator->OpenGenPnl(program_.soundCards->readout().silenceSenseList);
}

void SoundWindows::OpenGenPnlIn(QWidget& host) {
    if (generator_ && generator_->parentWidget() != &host)
        generator_->setParent(&host);
    program_.signalGenerator->OpenGenPnl(program_.soundCards->readout().silenceSenseList);
}

void SoundWindows::hideOpeningPanel() {
    mainWindow_.hideOpeningPanel();
}

void SoundWindows::showPanelsEnabled(bool enabled) {
    hold_.set(!enabled);
}

void SoundWindows::showHint(const std::string& text) {
    program_.mainScreen->hints().setHint(text);
}

bool SoundWindows::eventFilter(QObject* watched, QEvent* event) {
    // The floating panels come up centred and in front; their openers on the window stay
    // where the window laid them.
    const bool panel = watched == soundCards_.data() || watched == codecPanel_.data() ||
                       watched == parameters_.data() || watched == generator_.data();
    if (event->type() == QEvent::Show && panel) {
        centre(*static_cast<QWidget*>(watched));
        static_cast<QWidget*>(watched)->raise();
        return false;
    }
    if (event->type() == QEvent::Hide && watched->objectName() == "pnlOptions" && soundCards_) {
        soundCards_->hide();
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    const QString name = watched->objectName();
    if (name == "soundcardled") {
        program_.soundCards->searchFromLed();
        return true;
    }
    if (name == "siggenimage") {
        OpenGenPnl();
        return true;
    }
    return false;
}

void SoundWindows::clearUnitProgramLabel() {
    if (auto* label = mainWindow_.findChild<QLabel*>("pgmsndlbl2"))
        label->clear();
}

} // namespace kestrane::shell
