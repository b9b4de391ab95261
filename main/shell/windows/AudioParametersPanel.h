#pragma once

#include "main/shell/AudioParameters.h"
#include "main/shell/ModeSwitches.h"
#include "platform/widgets/SavingPanel.h"

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kestrane::shell {

// The "Program Sound Card Setup" panel soundcardparameterspnl: six groups of three buttons, one
// per audio parameter, the button of each group's value down; "Restore Defaults"; the two
// play-list delays (playshortbox, playstopbox), limited as they are typed and saved when the
// panel closes; the close image. It shows the audio parameters' state through their view and
// forwards each click to them, which refuse while a deck plays.
class AudioParametersPanel final : public QFrame,
                                   public AudioParametersView,
                                   public platform::SavingPanel {
    Q_OBJECT
public:
    AudioParametersPanel(AudioParameters& parameters, ModeSwitches& modes,
                         QWidget* parent = nullptr);
    ~AudioParametersPanel() override;

    void parametersChanged() override;
    void showPanel(bool shown) override;

    // --- the program's close: as the close image, the play delays saved ------------------------
    bool panelOpen() const override { return parameters_.panelShown(); }
    void closeForProgramClose() override { parameters_.closePanel(); }

    // The button of `group`'s value 1, 2 or 3 (the priority's 2, 3, 4).
    QPushButton* button(AudioParameter group, int index) const;
    // The delay boxes as the modes hold them (typed, limited or saved).
    void showDelays();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AudioParameters& parameters_;
    ModeSwitches& modes_;
    QLabel* playShortLabel_ = nullptr;
    QLabel* playStopLabel_ = nullptr;
    QLineEdit* playshortbox_ = nullptr;
    QLineEdit* playstopbox_ = nullptr;
    std::array<std::array<QPushButton*, 3>, 6> buttons_{};
    QPushButton* restore_ = nullptr;
    QToolButton* close_ = nullptr;
};

} // namespace kestrane::shell
