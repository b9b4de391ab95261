#pragma once

// The panels of the custom serial strings: the custom-command panel `customcompnl` the event
// manager opens for a serial-command event, the escape-help panel `comcommandpnl` with its
// decoding test ("Get COM output String"), and the second serial port's box (its "Set" and the
// "Com Port 2 Test") that sits on the serial test panel. Each shows its core object's state
// through that object's view and forwards every control to one of its operations.

#include "main/links/CustomCommands.h"
#include "main/links/SerialStrings.h"
#include "platform/widgets/SavingPanel.h"

#include <QFrame>

#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::links {

// The escape-help panel `comcommandpnl`: the 256 character codes, and the decoding test: the
// text of `Edit16` decoded by "Get COM output String" (`Button58`) into `Label616` and its codes
// into `Label617`. Its close picture and Escape hide it.
class EscapeHelpPanel final : public QFrame {
    Q_OBJECT
public:
    explicit EscapeHelpPanel(QWidget* parent);
    void showTable(const std::vector<std::string>& table);

signals:
    // The panel is to be shown or hidden over the main window (`Openpanel`).
    void openPanel(QWidget* panel);

private:
    QListWidget* table_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLabel* decoded_ = nullptr;
    QLabel* codes_ = nullptr;
};

// The custom-command panel: the list of named strings (`commandlistbox`), "Use List" and "Edit
// List", the editing row `Panel131` (name `Edit17`, string `Edit18`, "Add"), "Delete Command",
// "Copy to Title", the escape-help picture `Image95` and the close picture `Image96`, which
// saves the list. Escape closes it as the picture does, so no edit is lost.
class CustomCommandPanel final : public QFrame,
                                 public CustomCommandView,
                                 public platform::SavingPanel {
    Q_OBJECT
public:
    CustomCommandPanel(CustomCommandEditor& editor, EscapeHelpPanel& help, QWidget* parent);
    ~CustomCommandPanel() override;

    void showPanel(bool shown) override;
    void showCommands(const std::vector<std::string>& lines, int selected) override;
    void showEntry(const std::string& name, const std::string& serialString) override;
    void showEditing(bool shown) override;
    void showEscapeHelp(const std::vector<std::string>& table) override;

    // --- the program's close: as the close picture, the list saved ----------------------------
    bool panelOpen() const override { return editor_.shown(); }
    void closeForProgramClose() override { editor_.closeAndSave(); }

signals:
    void openPanel(QWidget* panel);

private:
    CustomCommandEditor& editor_;
    EscapeHelpPanel& help_;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* string_ = nullptr;
    QFrame* editRow_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// The second serial port's box on the serial test panel: "Port Two" with its port `portbox2`,
// baud `baudbox2` and "Set", and the "Com Port 2 Test": the text `Edit23`, "Send" and the last
// whole message received (`ListBox33`).
class SecondPortBox final : public QFrame, public SecondPortView {
    Q_OBJECT
public:
    SecondPortBox(SecondPort& port, QWidget* parent);
    ~SecondPortBox() override;

    void showLastMessage(const std::string& text) override;
    void showSettings(const std::string& port, const std::string& baud) override;

signals:
    // The boxes as the operator typed them (the setup save writes them to "Comport Two.txt").
    void settingsTyped(const QString& port, const QString& baud);

private:
    SecondPort& port_;
    QLineEdit* portBox_ = nullptr;
    QLineEdit* baudBox_ = nullptr;
    QLineEdit* test_ = nullptr;
    QListWidget* received_ = nullptr;
};

} // namespace kestrane::links
