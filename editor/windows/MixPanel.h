#pragma once

#include "editor/MixRecorder.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace halvex {

class WaveEditor;

// The mix recorder's panel `mixpnl`: the six event buttons, the bed line, record and stop with
// the count-down box and time, audition of the mix, and the "Creating Mix" panel with its
// position and "Stop". It shows the mix recorder through its view and forwards clicks.
class MixPanel final : public QWidget, public MixView {
    Q_OBJECT
public:
    MixPanel(MixRecorder& mix, WaveEditor& editor, QWidget* parent = nullptr);
    ~MixPanel() override;

    // MixView
    void showEventCaption(int button, const std::string& text) override;
    void showBedCaption(const std::string& text) override;
    void showRecordTime(const std::string& text) override;
    void showCreatingMix(bool shown) override;
    void showMixPosition(const std::string& text) override;

private:
    MixRecorder& mix_;
    std::array<QPushButton*, kMixEvents> events_{};
    QLabel* bed_ = nullptr;       // bedpnl
    QLineEdit* length_ = nullptr; // Edit1
    QLabel* time_ = nullptr;      // label6
    QWidget* creating_ = nullptr; // createmixpnl
    QLabel* position_ = nullptr;  // lblposition
};

} // namespace halvex
