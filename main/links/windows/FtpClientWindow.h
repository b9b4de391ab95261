#pragma once

#include "main/links/FtpClientForm.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace kestrane::links {

// The FTP window `TFTPform` ("Velmora FTP client"), opened by a click on the second figure of
// the main clock. Every control carries its name as its object name; the password is masked.
class FtpClientWindow final : public QWidget, public FtpClientFormView {
    Q_OBJECT
public:
    explicit FtpClientWindow(FtpClientForm& form, QWidget* parent = nullptr);
    ~FtpClientWindow() override;

    void showState(const FtpFormState& state) override;
    void addDebugLine(const std::string& line) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void download();

    FtpClientForm& form_;
    QLineEdit* FtpServerEdit_ = nullptr;
    QLineEdit* UserIDEdit_ = nullptr;
    QLineEdit* PasswordEdit_ = nullptr;
    QLineEdit* CurrentDirEdit_ = nullptr;
    QCheckBox* TraceCheckBox_ = nullptr;
    QCheckBox* UsePassive_ = nullptr;
    QListWidget* DirectoryListBox_ = nullptr;
    QListWidget* DebugListBox_ = nullptr;
    QPushButton* ConnectButton_ = nullptr;
    QPushButton* CDButton_ = nullptr;
    QPushButton* MkdirButton_ = nullptr;
    QPushButton* UploadButton_ = nullptr;
    QPushButton* AbortButton_ = nullptr;
    QPushButton* BackButton_ = nullptr;
    QPushButton* DeleteButton_ = nullptr;
    QPushButton* DownloadButton_ = nullptr;
    QLabel* Label1_ = nullptr;
    QStatusBar* StatusBar1_ = nullptr;
    QLabel* statusText_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    bool showing_ = false;
};

// The "Upload Status" panel `uploadstatuspnl` of the main window: the support upload's status
// line, progress and "Abort", and a close picture.
class UploadStatusPanel final : public QWidget, public UploadStatusView {
    Q_OBJECT
public:
    explicit UploadStatusPanel(SupportFtpClient& client, QWidget* parent);
    ~UploadStatusPanel() override;

    void showUploadPanel(bool shown) override;
    void showUploadStatus(const std::string& text) override;
    void showUploadProgress(std::int64_t position, std::int64_t maximum) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SupportFtpClient& client_;
    QLabel* statusbarlbl_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    QLabel* Image133_ = nullptr;
};

} // namespace kestrane::links
