#pragma once

// The phone recorder's editor panel `editorpnl`, hosted by the main window's Phoners view: the
// record, stop and pause buttons with the record time `Label3`; the loaded take in the wave
// editor Halvex uses too (the main view `Oscope1`/`Oscope2` with its scroll bar, the overview
// `Oscope3`/`Oscope4`, "Full", "Zoom" and "Real", "Wave" and "Bars", the marks set with the
// mouse and nudged with "<<|", ">>|", "|<<" and "|>>", the audition of the selection); the cart
// and title boxes, " Open", "  Save" (cart "ZTEMPREC"), " Save as" and "Setup" (the format of
// the next takes). The panel is laid out at 390 x 470 and scaled to the Phoners view. Every
// control forwards to the phone recorder; what it shows comes back through its view.

#include "main/recording/PhoneRecorder.h"
#include "main/recording/RecorderSetup.h"

#include <QFrame>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace common {
class WaveScope;
} // namespace common

namespace platform {
class Dialogs;
} // namespace platform

namespace kestrane::recording {

// The main window's hint line, where the panel's controls say what they do.
class PanelHints {
public:
    virtual ~PanelHints() = default;
    virtual void showHint(const std::string& text) = 0;
};

// The hint each control of the panel puts in the hint line, by object name.
struct PhonePanelHint {
    const char* control;
    const char* text;
};

class PhoneRecorderPanel final : public QFrame, public PhoneRecorderView {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 390;
    static constexpr int kDesignHeight = 470;

    // `host` is the view the panel fills; "Setup" picks the take's format with `format`.
    PhoneRecorderPanel(PhoneRecorder& recorder, SessionFormatPicker& format,
                       platform::Dialogs& dialogs, PanelHints& hints, QWidget* host);
    ~PhoneRecorderPanel() override;

    void showRecordTime(const std::string& text) override;
    void showLoadedFile(const std::filesystem::path& file) override;
    void showMainView() override;
    void showSelection() override;
    void showRecording(bool on) override;
    void hidePanel() override { hide(); }

    // The panel's scale over its design: the Phoners view's height over the design's on a
    // landscape screen, else its width over the design's.
    double scale() const { return scale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(SessionFormatPicker& format);
    void scaleToHost(QWidget* host);
    void layoutScopes();
    void showTimes();
    void showViewControls();

    PhoneRecorder& recorder_;
    platform::Dialogs& dialogs_;
    PanelHints& hints_;
    double scale_ = 1.0;
    QLabel* time_ = nullptr;
    QLabel* lamp_ = nullptr;
    QLabel* file_ = nullptr;
    QLabel* selection_ = nullptr;
    std::array<QLabel*, 3> markTimes_ = {}; // Panel1, Panel5, Panel7
    QWidget* mainPanel_ = nullptr;
    QWidget* overviewPanel_ = nullptr;
    std::array<common::WaveScope*, 4> scopes_ = {}; // Oscope1..Oscope4
    QScrollBar* scroll_ = nullptr;
    QTimer* dragScroll_ = nullptr;
    int dragColumn_ = 0;
    int bandStart_ = -1;
    QLineEdit* cart_ = nullptr;
    QLineEdit* text_ = nullptr;
};

} // namespace kestrane::recording
