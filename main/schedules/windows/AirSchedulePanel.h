#pragma once

#include "main/schedules/AirScheduleScreen.h"
#include "main/schedules/windows/PanelLook.h"
#include "platform/widgets/SavingPanel.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QWidget;

namespace kestrane::schedules {

// The air-schedule screen `airschedpnl`, a panel over the frame's right-hand display: the grid
// `airschedstringgrid` of the 168 hours with their types, the legend `airschednamelist`, the
// format clocks' list `ListBox4` under "Music Hours" (`Label345`), the three satellite fields,
// the current-hour label and the picture `Image9` that saves and closes.
class AirSchedulePanel final : public ScreenControls,
                               public AirScheduleView,
                               public platform::SavingPanel {
public:
    AirSchedulePanel(QWidget& logDisplay, PanelLook& look);
    ~AirSchedulePanel() override;

    void attach(AirScheduleScreen& screen);
    void detach();
    // `airschedlblClick`: the screen opens or closes.
    void toggle();
    // Closed without saving (another screen was chosen).
    void close();
    // "Satellite Status" opens the satellite status panel.
    std::function<void()> openSatelliteStatus;

    // --- the program's close: as the picture Image9, the air schedule saved --------------------
    bool panelOpen() const override { return screen_ && screen_->shown(); }
    void closeForProgramClose() override { screen_->Image9Click(); }

    // --- the screen's view -----------------------------------------------------------------
    void showScreen(bool shown) override;
    void showRow(int row, const std::string& type, const std::string& description) override;
    void showLegend(const std::vector<std::string>& lines) override;
    void showClockNames(const std::vector<std::string>& lines) override;
    void showClockField(const std::string& letter) override;
    void showSatelliteFields(const SatelliteFields& fields) override;
    void showCurrentHour(const std::string& label) override;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldEdited();
    void sizeColumns();

    AirScheduleScreen* screen_ = nullptr;
    QLabel* airschedpnl_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QListWidget* legend_ = nullptr;
    QListWidget* clocks_ = nullptr;
    QLabel* clockField_ = nullptr;
    QLineEdit* jock_ = nullptr;
    QLineEdit* source_ = nullptr;
    QLineEdit* variance_ = nullptr;
    QLabel* currentHour_ = nullptr;
    std::unique_ptr<EscapeWatch> escape_;
};

} // namespace kestrane::schedules
