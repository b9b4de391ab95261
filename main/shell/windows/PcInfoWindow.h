#pragma once

#include "main/shell/PcInformation.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace kestrane::shell {

// The PC information window Tpcinfoform ("  PC Power Test"): the report list ListBox1 in a
// fixed-pitch font and the button Button1 "Get All PC Information". Created hidden; the about
// window's processor-affinity label shows it.
class PcInfoWindow final : public QWidget, public PcInformationView {
    Q_OBJECT
public:
    explicit PcInfoWindow(PcInformationReport& report, QWidget* parent = nullptr);
    ~PcInfoWindow() override;

    void showReport(const std::vector<std::string>& lines) override;
    void showBusy(bool busy) override;

private:
    PcInformationReport& report_;
    QListWidget* list_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace kestrane::shell
