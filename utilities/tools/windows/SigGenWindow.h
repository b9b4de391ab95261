#pragma once

#include "utilities/tools/SignalGenerator.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QSlider;

namespace kestrane::tools {

// The tone generator window Tsiggenform (" Sig Gen-X"), 219 pixels wide: the wave-form buttons
// `SpeedButton1`..`SpeedButton4` ("Sine", "Square", "Triangle", "Noise", one pressed at a
// time), the frequency box `freqbox` in Hz, the volume slider `TrackBar1` (0..16384) and the
// buttons `Button2` "Stop" and `Button1` "Start". Its own close stops the tone; being hidden by
// the start window does not.
class SigGenWindow final : public QWidget, public SignalGeneratorView {
    Q_OBJECT
public:
    static constexpr int kWidth = 219;

    explicit SigGenWindow(SignalGenerator& generator, QWidget* parent = nullptr);
    ~SigGenWindow() override;

    void toneStarted(int code, int hz, int volume) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SignalGenerator& generator_;
    QButtonGroup* shapes_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QSlider* volume_ = nullptr;
};

} // namespace kestrane::tools
