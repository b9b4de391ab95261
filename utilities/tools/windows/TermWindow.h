#pragma once

#include "platform/Dialogs.h"
#include "utilities/tools/ComTerminal.h"

#include <QPlainTextEdit>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kestrane::tools {

// The terminal `AdTerminal1`: black with silver letters; what is typed goes out on the port as
// it is, what arrives is written at the end.
class TerminalBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    TerminalBox(ComTerminal& terminal, QWidget* parent);
    void received(const std::string& bytes);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ComTerminal& terminal_;
};

// The serial terminal window Ttermwindowform ("  Velmora Com Port Utility"): the port buttons
// `com1btn`..`com6btn`, the baud buttons `B1`..`B5`, the port state `openpnl`, the single
// command box `singlecommandbox` with "Send" `sendcommandbtn`, the displays `commandpnl`,
// `returnpnl`, `Label10` (repeats) and `Label11` (reply time), repeat "Off" `SpeedButton1` /
// "On" `SpeedButton2`, the command list `COMMANDLISTBOX` and its editor panel `editpnl`, the
// terminal `AdTerminal1`, the help panel `helppnl` and the hint line `commentpnl`.
class TermWindow final : public QWidget, public ComTerminalView {
    Q_OBJECT
public:
    TermWindow(ComTerminal& terminal, platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TermWindow() override;

    void showPortState(bool open) override;
    void releasePortButtons() override;
    void showCommand(const std::string& text) override;
    void showReturn(const std::string& text, bool expecting) override;
    void showReplyTime(const std::string& text) override;
    void showRepeatCount(int count) override;
    void terminalReceived(const std::string& bytes) override;
    void showCommandList(const std::vector<std::string>& lines) override;
    void showEditText(const std::string& text) override;
    void showHelp(const std::string& text) override;
    void showHelpStatus(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hint(QWidget* control, const char* text);
    int selectedLine() const;

    ComTerminal& terminal_;
    platform::Dialogs& dialogs_;
    QButtonGroup* ports_ = nullptr;
    QLabel* portState_ = nullptr;
    QLineEdit* single_ = nullptr;
    QLabel* command_ = nullptr;
    QLabel* return_ = nullptr;
    QLabel* replyTime_ = nullptr;
    QLabel* repeats_ = nullptr;
    QListWidget* list_ = nullptr;
    QFrame* editor_ = nullptr;
    QLineEdit* edit_ = nullptr;
    TerminalBox* terminalBox_ = nullptr;
    QFrame* help_ = nullptr;
    QPlainTextEdit* helpMemo_ = nullptr;
    QLabel* helpStatus_ = nullptr;
    QLabel* comment_ = nullptr;
    std::vector<std::pair<QWidget*, const char*>> hints_;
};

} // namespace kestrane::tools
