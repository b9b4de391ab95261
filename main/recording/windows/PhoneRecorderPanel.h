#pragma once

// The phone recorder's editor panel `editorpnl`, hosted by the main window's Phoners view: the
// record, stop and pause buttons with the record time `Label3`, the loaded take and its
// selection, the cart and title boxes, " Open", "  Save" (cart "ZTEMPREC"), " Save as" and
// "Setup" (the format of the next takes).
// Every button forwards to the phone recorder; what it shows comes back through its view.

#include "main/recording/PhoneRecorder.h"
#include "main/recording/RecorderSetup.h"

#include <QFrame>

#include <cstdint>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;

namespace platform {
class Dialogs;
} // namespace platform

namespace kestrane::recording {

// The loaded take's overview, one column per pixel from the wave-view core's overview
// reduction, mirrored around the mid line, with the selection shaded.
class PhoneWaveDisplay final : public QWidget {
    Q_OBJECT
public:
    explicit PhoneWaveDisplay(QWidget* parent = nullptr);

    // Reads `file` through the view's overview step; an empty path or an unreadable file clears.
    void showFile(const std::filesystem::path& file, const common::WaveView& view);
    void showSelection(const common::WaveView& view);

    // The drawn peak of each column (the larger channel), for the panel's readers.
    const std::vector<std::int32_t>& peaks() const { return peaks_; }
    std::pair<int, int> selectionColumns() const { return {selFrom_, selTo_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<std::int32_t> peaks_;
    bool eightBit_ = false;
    int selFrom_ = 0;
    int selTo_ = 0;
};

class PhoneRecorderPanel final : public QFrame, public PhoneRecorderView {
    Q_OBJECT
public:
    // `host` is the view the panel fills; "Setup" picks the take's format with `format`.
    PhoneRecorderPanel(PhoneRecorder& recorder, SessionFormatPicker& format,
                       platform::Dialogs& dialogs, QWidget* host);
    ~PhoneRecorderPanel() override;

    void showRecordTime(const std::string& text) override;
    void showLoadedFile(const std::filesystem::path& file) override;
    void showRecording(bool on) override;
    void hidePanel() override { hide(); }

private:
    void showSelection();

    PhoneRecorder& recorder_;
    platform::Dialogs& dialogs_;
    QLabel* time_ = nullptr;
    QLabel* lamp_ = nullptr;
    QLabel* file_ = nullptr;
    QLabel* selection_ = nullptr;
    PhoneWaveDisplay* wave_ = nullptr;
    QLineEdit* cart_ = nullptr;
    QLineEdit* text_ = nullptr;
};

} // namespace kestrane::recording
