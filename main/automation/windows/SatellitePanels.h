#pragma once

#include "main/automation/SatelliteMode.h"
#include "main/automation/SatellitePlayer.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrane::automation {

// A floating panel of the main window at its design size (units of the 800 x 600 frame),
// scaled once with the frame; dragged by its body.
class SatelliteFrame : public QFrame {
public:
    SatelliteFrame(const char* name, QRect design, double scale, QWidget* parent);

protected:
    template <class W> W* place(W* widget, const char* name, QRect design);
    QLabel* text(const char* name, QRect design, const QString& caption, bool bold = false);
    QPushButton* button(const char* name, QRect design, const QString& caption);
    // A close picture at the panel's right top.
    QLabel* closer(const char* name);
    void applyScale();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A click on a label made clickable by `clickable`.
    virtual void labelClicked(QLabel& /*label*/) {}
    void clickable(QLabel& label);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    double scale_;
    QRect design_;
    std::vector<std::pair<QWidget*, QRect>> designs_;
    bool dragging_ = false;
    QPoint grab_;
};

// The satellite status panel: the satellite indicator `satindicatorpnl` (red while a local
// break holds the air, the satellite colour while the satellite is on air), the source, jock,
// variance and order read-outs, the mode and switcher panels and the small "SAT ON" label;
// "Change Satellite" (`Button2`) opens the picker, "Satellite Player" the player screen.
class SatelliteStatusPanel final : public SatelliteFrame {
public:
    SatelliteStatusPanel(SatelliteMode& mode, double scale, QWidget* parent);
    void toggle();
    void showStatus(const SatelliteStatus& status);
    std::function<void()> openPlayer;

private:
    void labelClicked(QLabel& label) override;

    SatelliteMode& mode_;
    QLabel* indicator_ = nullptr;
    QLabel* small_ = nullptr;
    QLabel* modePanel_ = nullptr;
    QLabel* switcherPanel_ = nullptr;
    std::array<QLabel*, 4> readouts_{}; // source, jock, variance, order
};

// The satellite picker `satpnl`: jock "01".."20", source "01".."16" and variance "01".."20"
// minutes; the mouse over a line (or its click) shows its hint in the comment line; the OK
// picture `Image91` takes the choice.
class SatellitePickerPanel final : public SatelliteFrame {
public:
    SatellitePickerPanel(SatelliteMode& mode, double scale, QWidget* parent);
    void showPicker(bool shown, int jock, int source, int variance);
    void showHint(const std::string& text);

private:
    void labelClicked(QLabel& label) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hintFor(QListWidget& list, int row);

    SatelliteMode& mode_;
    QListWidget* jocks_ = nullptr;
    QListWidget* sources_ = nullptr;
    QListWidget* variances_ = nullptr;
    QLabel* comment_ = nullptr;
};

// The "Satellite Player" screen: "Play" (`Panel69`), "Stop" (`Panel70`), the manual break's
// "Start" (`Button49`) and "Stop" (`Button35`), "Next Song" (`Button34`), the cue buttons "ID",
// "L1".."L4" (`Button50`..`Button54`), the log list and the satellite clock's break minutes.
class SatellitePlayerPanel final : public SatelliteFrame, public SatellitePlayerView {
public:
    SatellitePlayerPanel(SatellitePlayer& player, double scale, QWidget* parent);
    ~SatellitePlayerPanel() override;
    void toggle();
    void showLog(const std::vector<std::string>& lines) override;
    // "Device ID" clicked with the text of the box beside it (the sound cards take it).
    std::function<void(const std::string&)> deviceIdEntered;

private:
    void labelClicked(QLabel& label) override;

    SatellitePlayer& player_;
    QListWidget* log_ = nullptr;
};

// The three satellite panels over the main window, and the satellite view that feeds them.
class SatelliteWindows final : public SatelliteView {
public:
    SatelliteWindows(SatelliteMode& mode, SatellitePlayer& player, double scale, QWidget* parent,
                     QWidget* pickerParent);
    ~SatelliteWindows() override;
    SatelliteWindows(const SatelliteWindows&) = delete;
    SatelliteWindows& operator=(const SatelliteWindows&) = delete;

    void showStatus(const SatelliteStatus& status) override;
    void showPickerHint(const std::string& text) override;
    void showPicker(bool shown, int jock, int source, int variance) override;

    SatelliteStatusPanel& status() { return *status_; }
    SatellitePickerPanel& picker() { return *picker_; }
    SatellitePlayerPanel& player() { return *player_; }

private:
    SatelliteMode& mode_;
    QPointer<SatelliteStatusPanel> status_;
    QPointer<SatellitePickerPanel> picker_;
    QPointer<SatellitePlayerPanel> player_;
};

} // namespace kestrane::automation
