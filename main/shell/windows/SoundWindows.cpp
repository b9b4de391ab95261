#include "main/shell/windows/SoundWindows.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/AudioParametersPanel.h"
#include "main/shell/windows/GeneratorPanel.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/SoundCardsPanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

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
    generator_ = new GeneratorPanel(*program.signalGenerator, centre);
    for (QWidget* panel :
         {soundCards_.data(), codecPanel_.data(), parameters_.data(), generator_.data()})
        panel->installEventFilter(this);
    // The cue peak read-out lies on the bottom strip, beside the about label.
    if (auto* strip = mainWindow.findChild<QWidget*>("pnlBottomStrip")) {
        QPushButton& peak = soundCards->cuePeakReadout();
        const bool shown = !peak.isHidden();
        peak.setParent(strip);
        const double scale = mainWindow.screenScale() > 0 ? mainWindow.screenScale() : 1.0;
        peak.setGeometry(static_cast<int>(330 * scale), static_cast<int>(8 * scale),
                         static_cast<int>(200 * scale), static_cast<int>(30 * scale));
        peak.setStyleSheet("color: white;");
        peak.setVisible(shown);
    }
    for (const char* opener : {"soundcardled", "siggenimage"})
        if (auto* control = mainWindow.findChild<QWidget*>(opener))
            control->installEventFilter(this);
}

SoundWindows::~SoundWindows() {
    for (const char* opener : {"soundcardled", "siggenimage"})
        if (auto* control = mainWindow_.findChild<QWidget*>(opener))
            control->removeEventFilter(this);
    // The peak read-out belongs to the Sound Cards panel's controls; it goes with them.
    delete cuePeak_.data();
    delete codecPanel_.data();
    delete soundCards_.data();
    delete parameters_.data();
    delete generator_.data();
}

void SoundWindows::OpenGenPnl() {
    program_.soundCards->openSoundCardsPanel();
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
    if (event->type() == QEvent::Show) {
        centre(*static_cast<QWidget*>(watched));
        static_cast<QWidget*>(watched)->raise();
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

} // namespace kestrane::shell
