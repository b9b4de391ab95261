#pragma once

#include "utilities/corvextools/HidWatch.h"

#include <QWidget>

#include <functional>

class QListWidget;

namespace kestrane::corvextools {

// `THIDform`, "  Velmora HID Test": the PC's USB HID devices and the reports they send.
class HidWindow final : public QWidget, public HidView {
    Q_OBJECT
public:
    // `queryCueCodec`: "Query Cue codec" asks the unit's Cue codec for a report.
    HidWindow(HidWatch& watch, std::function<void()> queryCueCodec, QWidget* parent = nullptr);

    void showDevices(const std::vector<std::string>& lines) override;
    void showLog(const std::vector<std::string>& lines) override;

private:
    HidWatch& watch_;
    QListWidget* devices_;
    QListWidget* history_;
};

} // namespace kestrane::corvextools
