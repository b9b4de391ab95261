#pragma once

#include "main/playback/AudioEngine.h"
#include "platform/Clock.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedLayout;
class QToolButton;

namespace platform {
class AudioDisplay;
class LevelDisplay;
class ScopeDisplay;
class SpectrogramDisplay;
class SpectrumDisplay;
} // namespace platform

namespace kestrane::playback {

// The audio-engine window (TfrmBriselPC): a borderless, always-on-top 400 x 200 panel that
// shows the engine's read-out of the shown deck, the program output's two level bars and one
// of its three visual displays (spectrum, oscilloscope, spectrogram), and forwards its clicks
// to the engine. It is created hidden with the main window and lives as long as the program;
// the engine runs whether it shows or not, and the displays follow the output only while the
// window shows. As the engine's view it attaches itself for its lifetime; whatever hides it
// (its close picture, the window manager's close, the Visualization button) the engine learns,
// so the setup save records what is on the screen.
class BriselWindow final : public QWidget, public AudioEngineView {
    Q_OBJECT
public:
    // `timers`: the displays' refresh timers. `focusOwner`: the window that takes the keyboard
    // focus back after a click here (the main window); none leaves the focus where it is.
    BriselWindow(AudioEngine& engine, platform::TimerService& timers, QWidget* focusOwner = nullptr,
                 QWidget* parent = nullptr);
    ~BriselWindow() override;

    void readoutChanged() override;
    void returnFocus() override;
    void windowShownChanged(bool shown) override;
    void informationChanged(const EngineInformation& information) override;
    // pnlVisualizationClick: shows the window when hidden, hides it when shown.
    void toggleShown();

    // Copies the engine's read-out into the controls.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void masterMoved(int position, QSlider* from);
    void buildDisplays(platform::TimerService& timers);
    void showVisual(const EngineReadout& r);
    std::array<platform::AudioDisplay*, 5> displays() const;

    AudioEngine& engine_;
    QWidget* focusOwner_;
    QSlider* sldPosition_ = nullptr;
    QLabel* lblName_ = nullptr;
    std::array<QLabel*, 8> ledDigits_{};
    QLabel* ledPeriod2_ = nullptr;
    std::array<QPushButton*, 3> fcDisplay_{};
    QPushButton* fcChangeVisual_ = nullptr;
    // MMLevel1, MMLevel2 and the three visual displays in one place (the spectrum's bounds).
    QWidget* displays_ = nullptr;
    std::array<platform::LevelDisplay*, 2> levels_{};
    QStackedLayout* visuals_ = nullptr;
    platform::SpectrumDisplay* spectrum_ = nullptr;
    platform::ScopeDisplay* scope_ = nullptr;
    platform::SpectrogramDisplay* spectrogram_ = nullptr;
    QSlider* sldMasterVolume_ = nullptr;
    QSlider* sldMasterVolume1_ = nullptr;
    QCheckBox* chkMasterMute_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QToolButton* image1_ = nullptr;
    // The information labels: one line per program deck, and the play-short delay.
    std::array<QLabel*, 4> deckInfo_{};
    QLabel* playShort_ = nullptr;
};

} // namespace kestrane::playback
