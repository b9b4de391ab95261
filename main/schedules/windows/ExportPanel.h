#pragma once

#include "main/schedules/windows/PanelLook.h"

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace kestrane::schedules {

class ScheduleExport;

// The export panel `kn3exportpnl` over the right-hand display: the export file's name, the
// record type and the day of the week, and "Export", which writes the grid's hour as schedule
// import lines through the export's core.
class ExportPanel final : public ScreenControls {
public:
    ExportPanel(QWidget& logDisplay, PanelLook& look);

    void attach(ScheduleExport& exporter);
    void detach();
    void open();
    bool shown() const;
    // The "KN3 Clock" button opens the clock-data viewer's page.
    std::function<void()> openKN3Clock;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;

private:
    void takeBoxes();

    QLabel* panel_ = nullptr;
    QLineEdit* fileName_ = nullptr;   // importfilenameeditbox
    QLineEdit* recordType_ = nullptr; // importtypebox
    QLineEdit* dayOfWeek_ = nullptr;  // Edit4
    ScheduleExport* exporter_ = nullptr;
};

} // namespace kestrane::schedules
