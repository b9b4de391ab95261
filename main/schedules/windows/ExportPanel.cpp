/*
 * Builds a small form over the log display and drives the schedule export with it. The three boxes
 * hold plain text; a click on an export button first copies them into the attached ScheduleExport,
 * which then does the work. Closing the panel and opening the clock viewer need no exporter, while
 * the other buttons do nothing until attach() has been called.
 */
#include "main/schedules/windows/ExportPanel.h"

#include "main/schedules/ScheduleExport.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrane::schedules {

namespace sc = screencolour;

ExportPanel::ExportPanel(QWidget& logDisplay, PanelLook& look) : ScreenControls(logDisplay, look) {
    // The line edits below are children of this label, so their rectangles count from its corner
    // and they show and hide with it.
    panel_ = designed(new QLabel(&logDisplay), "kn3exportpnl", QRect(30, 100, 350, 210));
    look_.paint(*panel_, sc::kSilver, std::nullopt, Edge::Raised);
    auto* p = panel_;
    label(p, "kn3exporttitle", {8, 4, 280, 20}, "Export the Current Hour", sc::kNavy, 14, true);
    auto* close = button(p, "kn3exportclose", {318, 4, 24, 20}, "X", 11);
    look_.setBackground(*close, sc::kRed);
    label(p, "kn3exportnamelbl", {8, 32, 200, 14}, "Export file name:", sc::kBlack, 9);
    fileName_ = designed(new QLineEdit("KN3 Schedule Export", p), "importfilenameeditbox",
                         QRect(8, 48, 280, 22));
    label(p, "kn3exportext", {292, 50, 40, 18}, ".kst", sc::kBlack, 9, true);
    label(p, "kn3exporttypelbl", {40, 80, 300, 18}, "enter a 2 for Traffic, 3 for Music",
          sc::kBlack, 9);
    recordType_ = designed(new QLineEdit("2", p), "importtypebox", QRect(8, 78, 26, 22));
    label(p, "kn3exportdaylbl", {40, 108, 300, 18}, "(1-7) 1-Sunday, 2-Monday,...", sc::kBlack, 9);
    dayOfWeek_ = designed(new QLineEdit("1", p), "Edit4", QRect(8, 106, 26, 22));
    label(p, "kn3exportnote", {8, 136, 334, 18},
          "The file is saved in the folder of the schedule file in use.", sc::kBlack, 8);
    button(p, "makeimportfilebtn", {8, 164, 120, 30}, "Export");
    auto* clear = button(p, "clearimportfilebtn", {136, 164, 120, 30}, "Delete the File");
    clear->hide();
    button(p, "kn3clockbtn", {264, 164, 78, 30}, "KN3 Clock")
        ->setToolTip("View a KN3 clock-data file");
    panel_->hide();
}

void ExportPanel::attach(ScheduleExport& exporter) {
    exporter_ = &exporter;
}

void ExportPanel::detach() {
    exporter_ = nullptr;
}

void ExportPanel::open() {
    panel_->raise();
    panel_->show();
}

// Asks for the panel's own hidden flag, so an opened panel counts as shown even while the window
// around it is not on the screen.
bool ExportPanel::shown() const {
    return !panel_->isHidden();
}

// Needs an attached exporter, which clicked() checks before the call. The texts go over as typed,
// without a check here.
void ExportPanel::takeBoxes() {
    exporter_->fileName = fileName_->text().toStdString();
    exporter_->recordType = recordType_->text().toStdString();
    exporter_->dayOfWeek = dayOfWeek_->text().toStdString();
}

void ExportPanel::clicked(QWidget& control, Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    const QString name = control.objectName();
    if (name == "kn3exportclose") {
        panel_->hide();
        return;
    }
    if (name == "kn3clockbtn") {
        if (openKN3Clock)
            openKN3Clock();
        return;
    }
    if (!exporter_)
        return;
    // Edits are not followed as they are typed, so the boxes are read at the click, before the
    // export uses them.
    takeBoxes();
    if (name == "makeimportfilebtn") {
        exporter_->makeImportFile();
        // The export holds the day box to a day number.
        dayOfWeek_->setText(QString::fromStdString(exporter_->dayOfWeek));
    } else if (name == "clearimportfilebtn") {
        exporter_->clearImportFile();
    }
}

} // namespace kestrane::schedules
