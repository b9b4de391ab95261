#pragma once

#include "main/schedules/ScheduleReportsScreen.h"
#include "main/schedules/windows/PanelLook.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace kestrane::schedules {

// The SCHEDULER screen's report panels in the right-hand display: the schedule report generator
// `reportspnl` (five report buttons, the header bar, the report list, the cart box and the
// save) and the missing-files report panel `missingfilespnl` (its list, save and close). They
// show the reports through their view and forward every click to their operations.
class ScheduleReportsPanel final : public ScreenControls, public ScheduleReportsView {
public:
    ScheduleReportsPanel(QWidget& logDisplay, PanelLook& look);
    ~ScheduleReportsPanel() override;

    void attach(ScheduleReportsScreen& reports);
    void detach();

    // --- the reports' view ---------------------------------------------------------------------
    void showReportPanel(bool shown) override;
    void showReport() override;
    void showJump(std::size_t line) override;
    void showMissingFiles(bool shown) override;
    void showScheduledMusic(bool shown) override;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScheduleReportsScreen* reports_ = nullptr;
    QLabel* reportspnl_ = nullptr;
    QLabel* header_ = nullptr;
    QListWidget* list_ = nullptr;
    QListWidget* musicList_ = nullptr;
    QLabel* cartLabel_ = nullptr;
    QLineEdit* cartBox_ = nullptr;
    QLabel* missingpnl_ = nullptr;
    QListWidget* missingList_ = nullptr;
};

} // namespace kestrane::schedules
