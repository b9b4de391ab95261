#pragma once

#include "main/shell/MainScreen.h"
#include "main/shell/SoundCards.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace kestrane::shell {

class AudioParametersPanel;
class MainWindow;
class StationProgram;

// The sound set-up's panels placed in the main window: the Sound Cards panel soundcardpnl with
// the codec panel codecsilencepnl (floating over the centre, each centred when it shows) and
// the cue peak read-out on the bottom strip; the "Program Sound Card Setup" panel
// soundcardparameterspnl; the signal generator's panel genpnl. It also takes the clicks of the
// main window's controls that open them: the sound-card LED soundcardled (a search after the
// operator is told) and the generator image on the list (`OpenGenPnl`). What the search shows
// of the rest of the window (the opening panel, the panel lock, the hint line) goes to the main
// window and its display glue. Everything is attached for as long as this lives.
class SoundWindows final : public QObject, public SoundCardsView {
    Q_OBJECT
public:
    SoundWindows(MainWindow& mainWindow, StationProgram& program);
    ~SoundWindows() override;

    // `OpenGenPnl`: the Sound Cards panel's lists refreshed (it shows), then the generator panel
    // with the play devices to choose from, the first selected.
    void OpenGenPnl();
    // The same from the recorder screen's signal-generator image: the generator panel moved
    // into `host` first (the main window's own image takes it back).
    void OpenGenPnlIn(QWidget& host);
    // The "Program Sound Card Setup" panel, whose close saves the play delays.
    AudioParametersPanel* parametersPanel();

    // --- what the search shows of the main window ---------------------------------------------
    void hideOpeningPanel() override;
    void showPanelsEnabled(bool enabled) override;
    void showHint(const std::string& text) override;
    void clearUnitProgramLabel() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& mainWindow_;
    StationProgram& program_;
    MainScreen::PanelsHold hold_;
    // Owned by the main window's centre area; deleted here first, as they show parts of the
    // program that this outlives.
    QPointer<QWidget> soundCards_;
    QPointer<QWidget> codecPanel_;
    QPointer<QWidget> cuePeak_;
    // Held as a widget: the event filter compares what it watches with it while the panel's own
    // destructor runs, when it is no longer an AudioParametersPanel.
    QPointer<QWidget> parameters_;
    QPointer<QWidget> generator_;
};

} // namespace kestrane::shell
