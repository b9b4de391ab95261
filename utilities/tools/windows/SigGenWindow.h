#pragma once

#include "platform/Clock.h"
#include "utilities/tools/SignalGenerator.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QSlider;

namespace platform {
class SpectrumDisplay;
}

namespace kestrane::tools {

// The tone generator window Tsiggenform (" Sig Gen-X"), 219 pixels wide: at the top the spectrum
// of the tone as it is played (256 points, logarithmic amplitude), then the wave-form buttons
// `SpeedButton1`..`SpeedButton4` ("Sine", "Square", "Triangle", "Noise", one pressed at a
// time), the frequency box `freqbox` in Hz, the volume slider `TrackBar1` (0..16384) and the
// buttons `Button2` "Stop" and `Button1` "Start". Its own close stops the tone; being hidden by
// the start window does not.
class SigGenWindow final : public QWidget, public SignalGeneratorView {
    Q_OBJECT
public:
    static constexpr int kWidth = 219;

    // `timers`: the spectrum display refreshes on them.
    SigGenWindow(SignalGenerator& generator, platform::TimerService& timers,
                 QWidget* parent = nullptr);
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
    platform::SpectrumDisplay* spectrum_ = nullptr;
};

} // namespace kestrane::tools
