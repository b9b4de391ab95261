#pragma once

#include "editor/MixRecorder.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class TimerService;
}

namespace halvex {

class LevelCommands;

// The mix recorder's panel `mixpnl`: the six event buttons, the music bed's line, the microphone's
// level meters, record, stop and "Create Mix" with the count-down box and time, audition of the
// mix, "Edit" and "Mix" for the Filename Data panel, and the "Creating Mix" panel with its
// position and "Stop". It shows the mix recorder through its view and forwards clicks; its
// controls' hints go to the editor's comment label.
class MixPanel final : public QWidget, public MixView {
    Q_OBJECT
public:
    // `timers`: the level meters refresh on them.
    MixPanel(MixRecorder& mix, LevelCommands& levels, platform::TimerService& timers,
             QWidget* parent = nullptr);
    ~MixPanel() override;

    // MixView
    void showEventCaption(int button, const std::string& text) override;
    void showBedCaption(const std::string& text) override;
    void showRecordTime(const std::string& text) override;
    void showCreatingMix(bool shown) override;
    void showMixPosition(const std::string& text) override;
    void showPlayerPlaying(int player, bool playing) override;
    void showAssignMode(bool on, bool lit) override;

signals:
    // "Edit" (`Panel3`) shows the Filename Data panel in front, "Mix" (`Panel4`) hides it.
    void editPanelShown(bool shown); // Panel3Click, Panel4Click

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPushButton* mixButton(const char* name, const QString& caption, const char* hint);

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
