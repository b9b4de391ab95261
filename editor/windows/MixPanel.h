#pragma once

#include "editor/MixRecorder.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace halvex {

class LevelCommands;

// The mix recorder's panel `mixpnl`: the six event buttons, the bed line, record and stop with
// the count-down box and time, audition of the mix, and the "Creating Mix" panel with its
// position and "Stop". It shows the mix recorder through its view and forwards clicks.
class MixPanel final : public QWidget, public MixView {
    Q_OBJECT
public:
    MixPanel(MixRecorder& mix, LevelCommands& levels, QWidget* parent = nullptr);
    ~MixPanel() override;

    // MixView
    void showEventCaption(int button, const std::string& text) override;
    void showBedCaption(const std::string& text) override;
    void showRecordTime(const std::string& text) override;
    void showCreatingMix(bool shown) override;
    void showMixPosition(const std::string& text) override;
    void showPlayerPlaying(int player, bool playing) override;
    void showAssignMode(bool on, bool lit) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    MixRecorder& mix_;
    QPushButton* assign_ = nullptr; // assignbitsbtn2
    QPushButton* clear_ = nullptr;  // Panel2
    std::array<QPushButton*, kMixEvents> events_{};
    QPushButton* bed_ = nullptr;  // bedpnl
    QLineEdit* length_ = nullptr; // Edit1
    QLabel* time_ = nullptr;      // label6
    QWidget* creating_ = nullptr; // createmixpnl
    QLabel* position_ = nullptr;  // lblposition
};

} // namespace halvex
