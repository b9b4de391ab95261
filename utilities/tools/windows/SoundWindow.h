#pragma once

#include "utilities/tools/ToolsProgram.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QSlider;

namespace kestrane::tools {

// The sound mixers window TSoundform ("  Windows Sound Mixers", 619 pixels wide): the volume
// report `ListBox1`, the card list `ComboBox3`, "Play / Record" `ComboBox1`, "Mixer Channels"
// `ComboBox2`, the vertical slider `TrackBar` (top = loudest) and the mute box `CheckBox`; the
// menus "&File" (advanced data), "&Refresh" (scan), "&Defaults" (reset), "Get All Volume
// Settings" and "&About Soundcards". The advanced listing `advancedpnl` lies over the report
// until clicked; the help panel `helppnl` until its close picture is.
class SoundWindow final : public QWidget, public SoundMixersView {
    Q_OBJECT
public:
    static constexpr int kWidth = 619;

    explicit SoundWindow(ToolsProgram& program, QWidget* parent = nullptr);
    ~SoundWindow() override;

    void showSoundCards(const std::vector<std::string>& names, int selected) override;
    void showDestinations(const std::vector<std::string>& names, int selected) override;
    void showChannels(const std::vector<std::string>& names, int selected) override;
    void showVolume(std::optional<int> sliderPosition) override;
    void showMute(std::optional<bool> muted) override;
    void showReport(const std::vector<std::string>& lines) override;
    void appendAdvanced(const std::vector<std::string>& lines) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolsProgram& program_;
    SoundMixers& mixers_;
    QListWidget* report_ = nullptr;
    QComboBox* cards_ = nullptr;
    QComboBox* destinations_ = nullptr;
    QComboBox* channels_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    QSlider* volume_ = nullptr;
    QLabel* noVolume_ = nullptr;
    QLabel* muteLabel_ = nullptr;
    QCheckBox* mute_ = nullptr;
    QLabel* muteCaption_ = nullptr;
    QLabel* noMute_ = nullptr;
    QFrame* advanced_ = nullptr;
    QListWidget* advancedList_ = nullptr;
    QFrame* help_ = nullptr;
};

} // namespace kestrane::tools
