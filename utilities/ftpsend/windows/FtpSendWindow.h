#pragma once

#include "utilities/ftpsend/FtpSender.h"

#include <QWidget>

class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kestrane::ftpsend {

// TFTPsendform: the sender's one window. It shows what the sender reports and hands the
// operator's clicks to it; it holds no rules.
class FtpSendWindow final : public QWidget, public FtpSenderView {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 470;

    explicit FtpSendWindow(FtpSender& sender, QWidget* parent = nullptr);

    void showName(const std::string& name) override;
    void showArchive(bool present, const std::string& text) override;
    void showStatus(const std::string& text) override;
    void showProgress(std::int64_t position, std::int64_t maximum) override;

    // The help text of Memo1, one paragraph a line.
    static QString helpText();
    // Places the window in the middle of its screen.
    void centreOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::string typedName() const;

    FtpSender& sender_;
    QLineEdit* nameeditbox_;
    QFrame* ledpnl_;
    QLabel* existslbl_;
    QPushButton* button2_;
    QProgressBar* progressBar1_;
    QLabel* statusbarlbl_;
    QPushButton* button1_;
    QPlainTextEdit* memo1_;
};

} // namespace kestrane::ftpsend
