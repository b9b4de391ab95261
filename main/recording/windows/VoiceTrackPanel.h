#pragma once

// The voice-track panel `VTpnl` ("Voice Tracking") over the schedule screen while a track
// records: the elapsed time `Label601`, the minimum still to go `label599` and "Abort"
// (`Panel180`).

#include "main/recording/VoiceTrackRecorder.h"

#include <QFrame>

class QLabel;

namespace platform {
class Clock;
} // namespace platform

namespace kestrane::recording {

class VoiceTrackPanel final : public QFrame, public VoiceTrackView {
    Q_OBJECT
public:
    // `parent` is the schedule screen the panel is centred over.
    VoiceTrackPanel(VoiceTrackRecorder& recorder, const platform::Clock& clock, QWidget* parent);
    ~VoiceTrackPanel() override;

    void showRecordingPanel(bool shown) override;
    void showTimes(const std::string& elapsed, const std::string& remaining) override;

private:
    VoiceTrackRecorder& recorder_;
    const platform::Clock& clock_;
    QLabel* elapsed_ = nullptr;
    QLabel* remaining_ = nullptr;
};

} // namespace kestrane::recording
