#pragma once

#include "main/links/HttpClientForm.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace kestrane::links {

// The HTTP client window `THTTPclientform` ("Velmora HTTP Client "): a request made by hand and
// the song service's test request. Opened by a click on the first figure of the main clock.
// Every control carries its name as its object name; the password box is masked.
class HttpClientWindow final : public QWidget, public HttpClientFormView {
    Q_OBJECT
public:
    explicit HttpClientWindow(HttpClientForm& form, QWidget* parent = nullptr);
    ~HttpClientWindow() override;

    void showState(const HttpFormState& state) override;
    void showAnswer(const std::string& text) override;

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose: acts as "Stop"
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HttpClientForm& form_;
    QComboBox* cbURL_ = nullptr;
    QComboBox* cbProtocol_ = nullptr;
    QCheckBox* cbSSL_ = nullptr;
    QComboBox* cbMethod_ = nullptr;
    QLineEdit* edUsername_ = nullptr;
    QLineEdit* edPassword_ = nullptr;
    QLineEdit* edProxyServer_ = nullptr;
    QLineEdit* edProxyPort_ = nullptr;
    QPlainTextEdit* mePostData_ = nullptr;
    QLineEdit* edPostFile_ = nullptr;
    QToolButton* SpeedButton1_ = nullptr;
    QLineEdit* edContentType_ = nullptr;
    QPlainTextEdit* memoHTML_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* connectionText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* btnGo_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QLabel* Label1_ = nullptr;
    bool showing_ = false; // state being shown: the controls' change signals are not edits
};

} // namespace kestrane::links
