#pragma once

// The windows around the interface unit and the console: the serial-port test panel
// `testcomportpnl`, the program-source picker `selectsourcepnl` and the console port window
// `TTcomform`. Each shows its core object's state through that object's view and forwards
// every control to one of its operations.

#include "main/links/ConsoleLine.h"
#include "main/links/InterfaceUnitLink.h"
#include "main/links/SourcePicker.h"

#include <QFrame>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kestrane::links {

// The serial-port test panel: the command terminal on the unit's port (`edit5` and "Send"),
// the sent and received lines (`returnlistbox`) and the decoded input (`ListBox17`) with
// "Clear", the port box and "Set", the program switcher's source (`Label788`) and the "Display
// PG ? polling" switches.
class SerialTestPanel final : public QFrame, public InterfaceUnitView {
    Q_OBJECT
public:
    explicit SerialTestPanel(InterfaceUnitLink& link, QWidget* parent = nullptr);
    ~SerialTestPanel() override;

    bool trafficPanelShown() const override { return isVisible(); }
    void trafficAdded(const std::vector<std::string>& lines) override;
    void decodedAdded(const std::vector<std::string>& lines) override;
    void trafficCleared() override;
    void showComNumber(const std::string& text) override;
    void showSwitcherSource(int source) override;
    void showRecorderSwitcher(const std::string& source) override;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // The close picture `Image51` clicked: the main window hides the panel as it shows it.
    void closeClicked();
    // An "RS=" reply named the record switcher's source (two figures), which the recorder
    // screen's switcher display shows.
    void recordSourceReported(const QString& source);

private:
    InterfaceUnitLink& link_;
    QLineEdit* command_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLabel* switcher_ = nullptr;
    QListWidget* traffic_ = nullptr;
    QListWidget* decoded_ = nullptr;
    QPushButton* pollYes_ = nullptr;
    QPushButton* pollNo_ = nullptr;
};

// The program-source picker under the switcher indicator: "OFF" and the sixteen sources,
// "Start Source", and a double click for the ball game's source.
class SourcePickerPanel final : public QFrame, public SourcePickerView {
    Q_OBJECT
public:
    explicit SourcePickerPanel(SourcePicker& picker, QWidget* parent = nullptr);
    ~SourcePickerPanel() override;

    void showPicker(const std::vector<std::string>& lines, int selected) override;
    void hidePicker() override;

protected:
    // While shown, Escape pressed anywhere in its window closes the picker.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SourcePicker& picker_;
    QListWidget* list_ = nullptr;
};

// The console port window `TTcomform` ("Velmora Com Test"): the port list and baud with "Set"
// and "Close", the send box with "Send", the terminal `Memo1`, and the status panel with the
// lamps of the four inputs, the port and the errors, and the RTS and DTR buttons.
class ConsolePortWindow final : public QWidget, public ConsoleLineView {
    Q_OBJECT
public:
    explicit ConsolePortWindow(ConsoleLine& line, QWidget* parent = nullptr);
    ~ConsolePortWindow() override;

    void showPorts(const std::vector<std::string>& ports, int selected) override;
    void showBaud(const std::string& text) override;
    void showPortOpen(bool open) override;
    void showInput(ConsoleInput input, bool on) override;
    void showError(bool on) override;
    void terminalChanged(const std::vector<std::string>& lines) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // PortStatus1Click: the status panel shown (centred) or hidden.
    void togglePortStatus();

    ConsoleLine& line_;
    QFrame* statusPanel_ = nullptr;
    QComboBox* ports_ = nullptr;
    QLineEdit* baud_ = nullptr;
    QLineEdit* send_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* lamps_[6] = {}; // port open, carrier detect, DSR, CTS, ring, error
};

} // namespace kestrane::links
