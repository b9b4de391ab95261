#pragma once

#include "main/shell/PcInformation.h"
#include "main/shell/PcUpkeep.h"

#include <QFrame>
#include <QPointer>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::shell {

// The PC tools panel pcpnl: the processor, memory and process read-outs (refreshed by the main
// clock while it shows), the stop, trim and configuration-report buttons, the shortcuts to the
// station's folders and the maker's pages, and the Windows configuration shortcuts, which have
// no counterpart here and stay disabled. It shows the upkeep tools' read-outs and forwards every
// button to them.
class PcToolsPanel final : public QFrame, public PcUpkeepView {
    Q_OBJECT
public:
    PcToolsPanel(PcUpkeep& upkeep, PcInformationReport& report, platform::Dialogs& dialogs,
                 QWidget* parent = nullptr);
    ~PcToolsPanel() override;

    // `Label781Click`: shown with its read-outs refreshed at once. `Image171Click`: hidden.
    void open();
    void closePanel();
    // The clock-shift panel Panel167 (the main window places it under the LED clock).
    QFrame& clockShiftPanel() { return *clockShift_; }
    // A click on the LED clock: the clock-shift panel shown or hidden in the test mode.
    void clockClicked() { upkeep_.clockClicked(); }
    // A click on Panel92: the program minimised and restored.
    void minMaxClicked() { upkeep_.MinMaxApplicationToRestoreMemory(); }

    void showCpuLabels(const std::array<std::string, 5>& texts) override;
    void showMemory(const std::vector<std::string>& lines, const std::string& commit) override;
    void showProcesses(const std::vector<std::string>& names,
                       const std::string& countText) override;
    void showClockShiftPanel(bool shown) override;
    void minimiseAndRestore() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PcUpkeep& upkeep_;
    PcInformationReport& report_;
    platform::Dialogs& dialogs_;
    std::array<QLabel*, 5> cpu_{};
    std::array<QLabel*, 3> mem_{};
    QLabel* commit_ = nullptr;
    QListWidget* processes_ = nullptr;
    QLabel* processCount_ = nullptr;
    int rememberedTop_ = 0;
    int rememberedRow_ = -1;
    QPointer<QFrame> clockShift_;
    QLineEdit* shiftBox_ = nullptr;
};

} // namespace kestrane::shell
