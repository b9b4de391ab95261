#pragma once

#include "main/shell/SoundCards.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace kestrane::shell {

// The codec panel codecsilencepnl: the silence-sense search's status line, the sensor's
// countdown, the PC's play devices and the close image Image175. It only shows the sound cards'
// read-out (SoundCardsPanel fills it) and forwards its close image.
class CodecSilencePanel final : public QFrame {
    Q_OBJECT
public:
    explicit CodecSilencePanel(SoundCards& sound, QWidget* parent = nullptr);
    void showReadout(const SoundCardsReadout& readout);

private:
    QLabel* status_;
    QLabel* countdown_; // Label612
    QListWidget* devices_;
    QToolButton* close_; // Image175
};

// The Sound Cards panel soundcardpnl of the setup screen: the PC's play and record devices, the
// program and cue devices in use (card1lbl, card2lbl; a click assigns the device selected in the
// play list), the search's status, the "Auto-assign Sound Cards" button, the test pulse with its
// frequency and countdown, the default-device buttons over the device list, and the help text.
// It is the sound cards' view: it shows their read-out and forwards every click to a sound-card
// operation. What the view says about the rest of the main window (the opening panel, the
// screen's panels, the hint line, the cursor) goes on to `window` when one is given. It also
// keeps the codec panel and the cue peak read-out (on the main window's bottom panel); the main
// window places them.
class SoundCardsPanel final : public QFrame, public SoundCardsView {
    Q_OBJECT
public:
    SoundCardsPanel(SoundCards& sound, SoundCardsView* window = nullptr, QWidget* parent = nullptr);
    ~SoundCardsPanel() override;

    CodecSilencePanel& codecPanel() { return *codecPanel_; }
    // The cue peak read-out; a click saves or offers to delete the cue test level.
    QPushButton& cuePeakReadout() { return *cuePeak_; }

    // --- SoundCardsView ---------------------------------------------------------------------
    void readoutChanged() override;
    void showSoundCardsPanel(const std::optional<std::string>& help) override;
    void hideSoundCardsPanel() override;
    void hideOpeningPanel() override;
    void showPanelsEnabled(bool enabled) override;
    void hideShadow() override;
    void showHint(const std::string& text) override;
    void clearUnitProgramLabel() override;
    void showHourglass(bool on) override;

    // Copies the read-out into the controls.
    void refresh();

private:
    int selectedPlayDevice() const;
    std::string selectedDeviceEntry() const;

    SoundCards& sound_;
    SoundCardsView* window_;
    QLabel* status_ = nullptr;
    QPushButton* programCard_ = nullptr; // card1lbl
    QPushButton* cueCard_ = nullptr;     // card2lbl
    QListWidget* playList_ = nullptr;    // soundcardslistbox
    QListWidget* recordList_ = nullptr;
    QPushButton* autoAssign_ = nullptr; // Button45
    QLineEdit* frequency_ = nullptr;
    QPushButton* pulse_ = nullptr; // Button43
    QLabel* countdown_ = nullptr;
    QListWidget* deviceList_ = nullptr;    // the silence-sense device list
    QPushButton* defaultPlay_ = nullptr;   // SpeedButton10
    QPushButton* defaultRecord_ = nullptr; // Button15
    QLabel* programCaption_ = nullptr;     // "Program sound card: "
    QTextEdit* help_ = nullptr;
    QToolButton* close_ = nullptr; // Image53
    CodecSilencePanel* codecPanel_ = nullptr;
    QPushButton* cuePeak_ = nullptr;
};

} // namespace kestrane::shell
