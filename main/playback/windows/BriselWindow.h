#pragma once

#include "main/playback/AudioEngine.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace kestrane::playback {

// The audio-engine window (TfrmBriselPC): a borderless, always-on-top 400 x 200 panel that
// shows the engine's read-out of the shown deck and forwards its clicks to the engine. It is
// created hidden with the main window and lives as long as the program; the engine runs
// whether it shows or not. As the engine's view it attaches itself for its lifetime.
class BriselWindow final : public QWidget, public AudioEngineView {
    Q_OBJECT
public:
    // `focusOwner`: the window that takes the keyboard focus back after a click here (the main
    // window); none leaves the focus where it is.
    explicit BriselWindow(AudioEngine& engine, QWidget* focusOwner = nullptr,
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
    void closeEvent(QCloseEvent* event) override;

private:
    void masterMoved(int position, QSlider* from);

    AudioEngine& engine_;
    QWidget* focusOwner_;
    QSlider* sldPosition_ = nullptr;
    QLabel* lblName_ = nullptr;
    std::array<QLabel*, 8> ledDigits_{};
    QLabel* ledPeriod2_ = nullptr;
    std::array<QPushButton*, 3> fcDisplay_{};
    QPushButton* fcChangeVisual_ = nullptr;
    QLabel* visualName_ = nullptr;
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
