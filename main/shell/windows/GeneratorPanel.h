#pragma once

#include "main/shell/SignalGenerator.h"

#include <QFrame>
#include <QPoint>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;

namespace platform {
class LevelBar;
}

namespace kestrane::shell {

// The signal generator's floating panel genpnl: the play devices to choose from, the volume and
// frequency sliders with the frequency read-out, "Off", "Tone" and "Sweep", the close image, and
// three level meters: the generator's own output, "PROGRAM METER" and "RECORD METER".
// The header bar drags it over the main window. It shows the generator's read-out and forwards
// every control to it.
class GeneratorPanel final : public QFrame, public SignalGeneratorView {
    Q_OBJECT
public:
    explicit GeneratorPanel(SignalGenerator& generator, QWidget* parent = nullptr);
    ~GeneratorPanel() override;

    void readoutChanged() override;
    void levelsChanged() override;
    // The meters' scale grown by `permille` thousandths of its size on a 1024 x 768 screen.
    void growMeterCaptions(int permille);

signals:
    // A click on the panel where it shows no control.
    void backgroundClicked();

protected:
    void mousePressEvent(class QMouseEvent* event) override;
    void mouseMoveEvent(class QMouseEvent* event) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    SignalGenerator& generator_;
    QLabel* header_ = nullptr;
    QListWidget* devices_ = nullptr;
    QSlider* volume_ = nullptr;
    QSlider* frequency_ = nullptr;
    QLabel* frequencyText_ = nullptr;
    QPushButton* off_ = nullptr;
    QPushButton* tone_ = nullptr;
    QPushButton* sweep_ = nullptr;
    QToolButton* close_ = nullptr;
    platform::LevelBar* generatorMeter_ = nullptr;
    platform::LevelBar* programMeter_ = nullptr;
    platform::LevelBar* recordMeter_ = nullptr;
    bool dragging_ = false;
    bool backgroundPressed_ = false;
    QPoint grab_;
    bool updating_ = false;
};

} // namespace kestrane::shell
