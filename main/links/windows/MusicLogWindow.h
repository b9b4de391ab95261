#pragma once

#include "main/automation/MusicReportForm.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kestrane::links {

// The music log report window `TBMIform` ("  VELMORA BMI MUSIC LOG GENERATOR"): the two dates,
// the report list with its header and count, "Create Report", "Save  Report to File" and the
// menus "File" and "Music Logs". It shows the form through its view and forwards clicks.
class MusicLogWindow final : public QWidget, public automation::MusicReportView {
public:
    explicit MusicLogWindow(automation::MusicReportForm& form, QWidget* parent = nullptr);
    ~MusicLogWindow() override;

    // `SpeedButton16Click`: the window centred on the screen and shown; the dates start over
    // from today.
    void open();

    void showReport() override;

private:
    void datesEdited();

    automation::MusicReportForm& form_;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace kestrane::links
