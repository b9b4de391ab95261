#pragma once

// The phone recorder's editor panel `editorpnl`, hosted by the main window's Phoners view: the
// record, stop and pause buttons with the record time `Label3`, the loaded take and its
// selection, the cart and title boxes, " Open", "  Save" (cart "ZTEMPREC") and " Save as".
// Every button forwards to the phone recorder; what it shows comes back through its view.

#include "main/recording/PhoneRecorder.h"

#include <QFrame>

class QLabel;
class QLineEdit;

namespace platform {
class Dialogs;
} // namespace platform

namespace kestrane::recording {

class PhoneRecorderPanel final : public QFrame, public PhoneRecorderView {
    Q_OBJECT
public:
    // `host` is the view the panel fills.
    PhoneRecorderPanel(PhoneRecorder& recorder, platform::Dialogs& dialogs, QWidget* host);
    ~PhoneRecorderPanel() override;

    void showRecordTime(const std::string& text) override;
    void showLoadedFile(const std::filesystem::path& file) override;
    void showRecording(bool on) override;

private:
    void showSelection();

    PhoneRecorder& recorder_;
    platform::Dialogs& dialogs_;
    QLabel* time_ = nullptr;
    QLabel* lamp_ = nullptr;
    QLabel* file_ = nullptr;
    QLabel* selection_ = nullptr;
    QLineEdit* cart_ = nullptr;
    QLineEdit* text_ = nullptr;
};

} // namespace kestrane::recording
