#pragma once

#include "main/links/InterfaceUnitLink.h"

#include <QFrame>
#include <QObject>
#include <QPointer>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;

namespace kestrane::shell {

class MainWindow;
class StationProgram;

// The interface unit's status panel `corvexstatuspnl` ("Corvex Status"): the USB and RS232
// connections with their "Test" labels (`usblbl`, `comlbl`), the link's status sentence, the
// port in use (`comnumberbox`), "Auto-search for Corvex" (`Panel62`), the sound cards' "Test"
// (`Panel148`), the classic port mode (`CheckBox9`) and the Windows default play and record
// devices. Its close picture `Image100` and Escape hide it.
class UnitStatusPanel final : public QFrame {
    Q_OBJECT
public:
    UnitStatusPanel(StationProgram& program, QWidget* parent);

    // The panel's read-outs brought up to date from the link and the sound cards.
    void refresh();
    void showLinkStatus(const links::LinkStatus& status);
    void showUsbTesting();
    void showRs232Testing();
    void showComNumber(const std::string& text);
    void showStatusText(const std::string& text);
    void showClassicComport(bool on);

signals:
    // The panel is to be shown or hidden over the main window (`Openpanel`).
    void openPanel(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* tile(const char* name, const QString& text, const QString& hint);
    void paintTest(QLabel& label, std::uint32_t colour);

    StationProgram& program_;
    QLabel* usbStatus_ = nullptr;
    QLabel* comStatus_ = nullptr;
    QLabel* usbTest_ = nullptr;
    QLabel* comTest_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* comNumber_ = nullptr;
    QLabel* defaultPlay_ = nullptr;
    QLabel* defaultRecord_ = nullptr;
    QCheckBox* classic_ = nullptr;
};

// The port search's status panel `comsearchpnl`, shown over the main window while a search
// runs in test mode: the progress (`Label629`), the search's list of the ports it asked
// (`ListBox16`), and "Clear" and the close picture, which put the panel away with its list
// emptied.
class PortSearchPanel final : public QFrame {
    Q_OBJECT
public:
    PortSearchPanel(double scale, QWidget* parent);
    void showPanel(bool shown);
    void showProgress(const std::string& text);
    void clearList();
    void addLine(const std::string& line);

private:
    void closeAndClear(); // Panel145Click, Button62Click
    QLabel* progress_ = nullptr;
    QListWidget* list_ = nullptr;
};

// What the unit's link shows goes to the serial test panel and to the status panel, the
// status button "B", the port indicators and the port search's panel on the main window.
class UnitViews final : public links::InterfaceUnitView {
public:
    UnitViews(links::InterfaceUnitView& serialPanel, UnitStatusPanel& status, QLabel& button,
              QLabel& indicator, QLabel& dock, PortSearchPanel& search)
        : serial_(serialPanel), status_(status), button_(button), indicator_(indicator),
          dock_(dock), search_(search) {}

    bool trafficPanelShown() const override { return serial_.trafficPanelShown(); }
    void trafficAdded(const std::vector<std::string>& lines) override {
        serial_.trafficAdded(lines);
    }
    void decodedAdded(const std::vector<std::string>& lines) override {
        serial_.decodedAdded(lines);
    }
    void trafficCleared() override { serial_.trafficCleared(); }
    void showSwitcherSource(int source) override { serial_.showSwitcherSource(source); }
    void showComNumber(const std::string& text) override;
    void showStatusText(const std::string& text) override { status_.showStatusText(text); }
    void showSearchPanel(bool shown) override { search_.showPanel(shown); }
    void showSearchProgress(const std::string& text) override { search_.showProgress(text); }
    void searchDebugCleared() override { search_.clearList(); }
    void searchDebugAdded(const std::string& line) override { search_.addLine(line); }
    void showLinkStatus(const links::LinkStatus& status) override;
    void showUsbTesting() override { status_.showUsbTesting(); }
    void showRs232Testing() override { status_.showRs232Testing(); }
    void showPortLabels(bool unitPortOpen, bool secondPortOpen) override;
    void showRecorderSwitcher(const std::string& source) override {
        serial_.showRecorderSwitcher(source);
    }
    void showClassicComport(bool on) override { status_.showClassicComport(on); }

private:
    links::InterfaceUnitView& serial_;
    UnitStatusPanel& status_;
    QLabel& button_;
    QLabel& indicator_;
    QLabel& dock_;
    PortSearchPanel& search_;
};

// The interface unit's controls on the main window: the status button "B"
// (`opencorvexpnlbtn`) that shows and hides the status panel, and the port indicators
// `pnlComInd` (the unit's port; its status line names the port) and `dockpnl` (the second
// port), whose clicks search the PC's ports for the unit again; all on the meter strip. And the
// scheduling PC's two buttons on the scheduler screen: "Ombrix" (`returntoombrixbtn`, shown on a
// scheduling PC) and "Remote PC"
// (`remotepclbl` on `Panel160`).
class UnitPanels final : public QObject {
    Q_OBJECT
public:
    UnitPanels(MainWindow& mainWindow, StationProgram& program,
               links::InterfaceUnitView& serialPanel);
    ~UnitPanels() override;
    UnitPanels(const UnitPanels&) = delete;
    UnitPanels& operator=(const UnitPanels&) = delete;

    UnitStatusPanel& statusPanel() { return *status_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* control(QWidget& parent, const char* name, const QRect& design, const QString& text,
                    const QString& hint);

    MainWindow& mainWindow_;
    StationProgram& program_;
    double scale_;
    QPointer<UnitStatusPanel> status_;
    QPointer<QLabel> button_;
    QPointer<QLabel> indicator_;
    QPointer<QLabel> dock_;
    QPointer<PortSearchPanel> search_;
    QPointer<QLabel> returnButton_;
    QPointer<QWidget> remotePanel_;
    std::unique_ptr<UnitViews> views_;
};

} // namespace kestrane::shell
