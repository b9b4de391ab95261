#pragma once

#include "common/PcInformationList.h"

#include <QWidget>

class QKeyEvent;
class QListWidget;
class QPushButton;

namespace common {

// The PC information window Tpcinfoform ("  PC Power Test"): the report list ListBox1 in a
// fixed-pitch font and the button Button1 "Get All PC Information". Created hidden; the main
// program's about window and the station PC tools' "PC Info" button show it. Escape closes it
// (a PC without a window manager has no title bar to close it with).
class PcInfoWindow final : public QWidget, public PcInformationView {
    Q_OBJECT
public:
    explicit PcInfoWindow(PcInformationList& report, QWidget* parent = nullptr);
    ~PcInfoWindow() override;

    void showReport(const std::vector<std::string>& lines) override;
    void showBusy(bool busy) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PcInformationList& report_;
    QListWidget* list_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace common
