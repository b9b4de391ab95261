#pragma once

#include "utilities/tools/ToolsProgram.h"

#include <QWidget>

#include <array>
#include <memory>

class QPushButton;

namespace common {
class PcInfoWindow;
}

namespace kestrane::tools {

class PcSetupWindow;
class SigGenWindow;
class SoundWindow;
class TermWindow;

// The start window Ttoolsstartform: a borderless window of 180 x 400 whose shape is cut from its
// own background picture, at 25, 25 on the screen. Five text buttons (`button1` "PC Info" ..
// `button5` "Com") each open or close one tool window, at most one at a time; the close picture
// `Image1` ends the program. It owns the five tool windows, all created at start and hidden.
// Its sizes and places are those of a 1024 x 768 screen; it and its tool windows grow with a
// larger one (common::companionPermille).
class ToolsStartWindow final : public QWidget, public ToolSwitchView {
    Q_OBJECT
public:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 400;
    static constexpr int kLeft = 25;
    static constexpr int kTop = 25;
    static constexpr int kGap = 10; // between it and a tool window

    // `timers`: the tone generator's spectrum display refreshes on them.
    ToolsStartWindow(ToolsProgram& program, platform::Dialogs& dialogs,
                     platform::TimerService& timers, QWidget* parent = nullptr);
    ~ToolsStartWindow() override;

    void showTool(Tool tool, bool visible) override;

    QWidget* toolWindow(Tool tool) const;
    // The background picture the window's shape is cut from: transparent outside the shape;
    // drawn at `permille` thousandths of the window's design size.
    static QImage backgroundPicture(int permille = 1000);
    // The factor the window and its tool windows were scaled by, in thousandths.
    int permille() const { return permille_; }

signals:
    // The close picture was clicked: the program ends.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolsProgram& program_;
    int permille_;
    QImage picture_;
    std::unique_ptr<common::PcInfoWindow> pcInfo_;
    std::unique_ptr<PcSetupWindow> pcSetup_;
    std::unique_ptr<SigGenWindow> sigGen_;
    std::unique_ptr<SoundWindow> sound_;
    std::unique_ptr<TermWindow> term_;
    std::array<QWidget*, kToolCount> windows_{};
};

} // namespace kestrane::tools
