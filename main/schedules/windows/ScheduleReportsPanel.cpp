/*
 * Shows the schedule reports over the log display and turns the operator's clicks into calls on
 * the attached ScheduleReportsScreen. The constructor builds two hidden panels, one for the
 * generated report and one for missing files. After attach() a click goes through clicked() to the
 * report screen by the control's object name, and results come back through the show... methods,
 * which fetch the text they need from the report screen. Before attach() and after detach(),
 * clicks and typed cart numbers have no effect.
 */
#include "main/schedules/windows/ScheduleReportsPanel.h"

#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/ListLines.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace kestrane::schedules {

namespace sc = screencolour;

namespace {

QListWidget* reportList(QWidget* parent, const char* name, QRect design, PanelLook& look) {
    auto* l = designed(new QListWidget(parent), name, design);
    look.paint(*l, sc::kWhite, sc::kBlack, Edge::Flat, 7);
    l->setStyleSheet(platform::fixedPitchFamilyRule());
    l->setUniformItemSizes(true);
    return l;
}

} // namespace

ScheduleReportsPanel::ScheduleReportsPanel(QWidget& logDisplay, PanelLook& look)
    : ScreenControls(logDisplay, look) {
    // The report generator over the display's lower part.
    reportspnl_ = designed(new QLabel(&logDisplay), "reportspnl", QRect(2, 98, 405, 436));
    look_.paint(*reportspnl_, sc::kPanel, std::nullopt, Edge::Raised);
    label(reportspnl_, "reportstitlelbl", {6, 2, 300, 20}, "Ombrix Schedule Report Generator",
          sc::kWhite, 11, true);
    button(reportspnl_, "Image107", {381, 3, 18, 18}, "X", 9);
    // The object names are what clicked() decides by, so a name changed here must be changed there
    // too.
    const std::pair<const char*, const char*> kinds[] = {{"Button80", "All by Day"},
                                                         {"Button83", "Spots by Day"},
                                                         {"Button105", "Avails by Day"},
                                                         {"Button81", "All by Cart #"},
                                                         {"Button82", "Spots by Cart #"}};
    // Steps of 79 leave 2 units between buttons 77 wide: the fifth starts at 6 + 79 * 4 = 322 and
    // ends at 399, level with the list's right edge.
    for (int i = 0; i < 5; ++i)
        button(reportspnl_, kinds[i].first, {6 + 79 * i, 26, 77, 22}, kinds[i].second, 8);
    header_ = label(reportspnl_, "headerpnl", {6, 52, 393, 16}, "", sc::kBlack, 7);
    look_.setBackground(*header_, sc::kSilver);
    // Appended to the label's present style sheet, so that rules already in it stay. The header
    // then has the same pitch, font size and left edge as the list it heads.
    header_->setStyleSheet(header_->styleSheet() + platform::fixedPitchFamilyRule());
    list_ = reportList(reportspnl_, "ListBox19", {6, 68, 393, 330}, look_);
    // The songs picked while schedules were filled, over the report while shown.
    musicList_ = reportList(reportspnl_, "musicschedlistbox", {6, 68, 393, 330}, look_);
    musicList_->hide();
    cartLabel_ =
        label(reportspnl_, "cartnumberlbl", {6, 406, 80, 22}, "Cart number:", sc::kWhite, 9, true);
    cartBox_ = designed(new QLineEdit(reportspnl_), "Edit21", QRect(88, 406, 90, 22));
    look_.paint(*cartBox_, sc::kWhite, sc::kBlack, Edge::Flat, 9);
    cartBox_->installEventFilter(this);
    cartLabel_->hide();
    cartBox_->hide();
    button(reportspnl_, "scheduledmusicbtn", {184, 404, 92, 26}, "Scheduled Music", 8)
        ->setToolTip("Show or hide the songs picked while schedules were filled");
    button(reportspnl_, "Button66", {280, 404, 119, 26}, "Save Report to File", 8);
    reportspnl_->hide();

    // The missing-files report, centred on the schedule panel.
    missingpnl_ = designed(new QLabel(&logDisplay), "missingfilespnl", QRect(30, 150, 349, 330));
    look_.paint(*missingpnl_, sc::kPanel, std::nullopt, Edge::Raised);
    label(missingpnl_, "missingfilestitlelbl", {6, 2, 310, 20},
          "Scheduled files missing or out of date", sc::kWhite, 10, true);
    button(missingpnl_, "missingfilesclose", {325, 3, 18, 18}, "X", 9);
    missingList_ = reportList(missingpnl_, "missingfileslistbox", {6, 24, 337, 266}, look_);
    button(missingpnl_, "missingfilessavebtn", {224, 296, 119, 26}, "Save Report to File", 8);
    missingpnl_->hide();
}

ScheduleReportsPanel::~ScheduleReportsPanel() {
    detach();
}

void ScheduleReportsPanel::attach(ScheduleReportsScreen& reports) {
    // Frees an earlier report screen from this view before the new one is taken. reports_ is set
    // before the show calls below, since the missing-files and music lists are filled only when it
    // is there. The missing-files panel is raised after the report panel, so it lies on top when
    // both show.
    detach();
    reports_ = &reports;
    reports.attachView(*this);
    showReportPanel(reports.reportPanelShown());
    showMissingFiles(reports.missingFilesShown());
    showScheduledMusic(reports.scheduledMusicShown());
}

void ScheduleReportsPanel::detach() {
    if (reports_)
        reports_->detachView();
    reports_ = nullptr;
}

void ScheduleReportsPanel::showReportPanel(bool shown) {
    reportspnl_->setVisible(shown);
    if (shown)
        reportspnl_->raise();
}

void ScheduleReportsPanel::showReport() {
    if (!reports_)
        return;
    const ScheduleReport& report = reports_->report();
    header_->setText(QString::fromStdString(report.header));
    platform::setListLines(*list_, report.lines);
    cartLabel_->setVisible(reports_->cartBoxShown());
    cartBox_->setVisible(reports_->cartBoxShown());
    // The box is emptied and given the keyboard so that a cart number can be typed straight away.
    // clear() causes no jump, because jumps come from key releases.
    if (reports_->cartBoxShown()) {
        cartBox_->clear();
        cartBox_->setFocus();
    }
}

void ScheduleReportsPanel::showJump(std::size_t line) {
    // The line is used as a zero-based row, and it is scrolled to the top so that the lines after
    // it are in sight.
    list_->setCurrentRow(static_cast<int>(line));
    list_->scrollToItem(list_->item(static_cast<int>(line)), QAbstractItemView::PositionAtTop);
}

void ScheduleReportsPanel::showMissingFiles(bool shown) {
    if (reports_ && shown)
        platform::setListLines(*missingList_, reports_->missingFiles().lines);
    missingpnl_->setVisible(shown);
    if (shown)
        missingpnl_->raise();
}

void ScheduleReportsPanel::showScheduledMusic(bool shown) {
    // The list is filled at the moment it is shown. It covers the report list at the same place,
    // so hiding it brings the report back unchanged.
    if (reports_ && shown)
        platform::setListLines(*musicList_, reports_->scheduledMusic());
    musicList_->setVisible(shown);
    if (shown)
        musicList_->raise();
}

bool ScheduleReportsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Key releases arrive after the box has taken the character, so the text read here includes
    // it. Returning false lets the box handle its own events and keeps them from the base class,
    // which would draw it as a button and report clicks on it.
    if (watched == cartBox_) {
        if (event->type() == QEvent::KeyRelease && reports_)
            reports_->jumpToCart(cartBox_->text().toStdString());
        return false;
    }
    return ScreenControls::eventFilter(watched, event);
}

void ScheduleReportsPanel::clicked(QWidget& control, Qt::MouseButton mouse) {
    if (mouse != Qt::LeftButton || !reports_)
        return;
    const QString name = control.objectName();
    if (name == "Image107")
        reports_->toggleReportPanel();
    else if (name == "Button80")
        reports_->runReport(ScheduleReportKind::Norm);
    else if (name == "Button83")
        reports_->runReport(ScheduleReportKind::SpotByDay);
    else if (name == "Button105")
        reports_->runReport(ScheduleReportKind::SpotByAvail);
    else if (name == "Button81")
        reports_->runReport(ScheduleReportKind::Cart);
    else if (name == "Button82")
        reports_->runReport(ScheduleReportKind::Spot);
    else if (name == "Button66")
        reports_->saveReport();
    else if (name == "scheduledmusicbtn")
        reports_->toggleScheduledMusic();
    else if (name == "missingfilessavebtn")
        reports_->saveMissingFiles();
    else if (name == "missingfilesclose")
        reports_->closeMissingFiles();
}

} // namespace kestrane::schedules
