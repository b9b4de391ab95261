#pragma once

#include "main/shell/AudioParameters.h"

#include <QFrame>

#include <array>

class QPushButton;
class QToolButton;

namespace kestrane::shell {

// The "Program Sound Card Setup" panel soundcardparameterspnl: six groups of three buttons, one
// per audio parameter, the button of each group's value down; "Restore Defaults"; the close
// image. It shows the audio parameters' state through their view and forwards each click to
// them, which refuse while a deck plays.
class AudioParametersPanel final : public QFrame, public AudioParametersView {
    Q_OBJECT
public:
    explicit AudioParametersPanel(AudioParameters& parameters, QWidget* parent = nullptr);
    ~AudioParametersPanel() override;

    void parametersChanged() override;
    void showPanel(bool shown) override;

    // The button of `group`'s value 1, 2 or 3 (the priority's 2, 3, 4).
    QPushButton* button(AudioParameter group, int index) const;

private:
    AudioParameters& parameters_;
    std::array<std::array<QPushButton*, 3>, 6> buttons_{};
    QPushButton* restore_ = nullptr;
    QToolButton* close_ = nullptr;
};

} // namespace kestrane::shell
