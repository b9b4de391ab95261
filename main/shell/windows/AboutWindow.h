#pragma once

#include "main/shell/AboutLabels.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;

namespace platform {
class Timer;
class TimerService;
} // namespace platform

namespace kestrane::shell {

// The about window TfrmAbout: the program's version and release date, and the start-up splash
// that carries the current start-up message above a moving progress bar. Borderless, centred
// on the screen and kept above the main window (its parent) but not above the program's own
// message boxes, so a question during the start-up is never hidden behind it; created hidden
// with the main window. While it shows, the program refuses to close. Its processor-affinity
// label Label6 opens the PC information window; Ctrl+F1 or Alt+F1 released in it saves a
// picture of the screen (the main window handles both).
class AboutWindow final : public QWidget, public AboutLabelsView {
    Q_OBJECT
public:
    // The progress bar's container is this wide; the bar starts again when it reaches it.
    static constexpr int kProgressWidth = 297;

    // `loadScreen`: while that window shows, the bar stands still.
    AboutWindow(platform::TimerService& timers, QWidget* loadScreen, QWidget* parent = nullptr);
    ~AboutWindow() override;

    // The start-up's splash: shown over the main window, which shows first.
    void showSplash();
    void showProgressLine(const std::string& line);
    // The status label Label6: how the processor affinity was applied, in white when it was,
    // in grey when the PC has one processor.
    void showAffinity(const std::string& text, bool white);
    void showPowerupPosition(const std::string& text);
    void showInitFilesPosition(const std::string& text);
    int progressWidth() const;

    // --- the version and console labels' view ------------------------------------------------
    bool aboutShowing() const override { return isVisible(); }
    void showVersionName(const std::string& name, bool withPicture) override;
    void showConsoleSetUp(const std::string& consoleText) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The timer's tick (every 200 ms). It runs while the window shows, and once more after it
    // hides to put the bar back to the left; then it stops until the window shows again.
    void tick();

    QPointer<QWidget> loadScreen_;
    std::unique_ptr<platform::Timer> timer_;
    int counter_ = 0;
    QLabel* progresspnl_ = nullptr;
    QLabel* flashlbl_ = nullptr;
    QLabel* Panel1_ = nullptr;
    QLabel* Panel2_ = nullptr;
    QLabel* product_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* console_ = nullptr;
    QLabel* logo_ = nullptr;
};

} // namespace kestrane::shell
