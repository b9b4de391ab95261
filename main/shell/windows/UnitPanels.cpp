/*
 * Connects the interface unit's link to the controls that show it: a status panel, a port-search
 * panel and small labels placed on the main window's own strips. UnitPanels creates them all and
 * attaches a UnitViews object to the link, which spreads each report over the serial panel, the
 * status panel and the labels. Clicks on the labels are caught by event filters that pick the
 * action by object name, so a name given at creation must match the one tested in the filter. The
 * views are detached before the widgets they refer to are deleted.
 */
#include "main/shell/windows/UnitPanels.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"
#include "main/shell/windows/QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kestrane::shell {
namespace {

// The selectors match object names set in the UnitStatusPanel constructor; a renamed widget loses
// its style without any error.
const char* const kStatusPanelStyle = "QFrame#corvexstatuspnl { background: #C0C0C0; } "
                                      "QLabel#Label636 { background: #000080; color: white; "
                                      "font-weight: bold; padding: 3px; }"
                                      "QLabel#Label638 { font-weight: bold; }";

// UnitPanels::control() searches this text for "font-weight: bold;" to insert a font size after
// it, so that wording has to stay as it is.
const char* const kUnitTileStyle = "QLabel { background: #5C3A36; color: white; font-weight: bold; "
                                   "border: 2px outset #8a8a8a; }";

// A Windows colour value (0x00BBGGRR) as a style sheet colour.
QString unitCssColour(std::uint32_t bgr) {
    // The lowest byte is red, the reverse of the CSS order: 0x000000FF gives "#ff0000" and
    // 0x0000FFFF gives "#ffff00".
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF))
        .name();
}

QString unitColouredLabel(std::uint32_t bgr) {
    return QString("QLabel { background: %1; color: black; border: 1px solid #404040; }")
        .arg(unitCssColour(bgr));
}

} // namespace

// --- the status panel ----------------------------------------------------------------------------

UnitStatusPanel::UnitStatusPanel(StationProgram& program, QWidget* parent)
    : QFrame(parent), program_(program) {
    setObjectName("corvexstatuspnl");
    setStyleSheet(kStatusPanelStyle);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel("Corvex Status", this);
    heading->setObjectName("Label636");
    top->addWidget(heading, 1);
    auto* close = new QPushButton("X", this);
    close->setObjectName("Image100");
    close->setToolTip("close the Corvex Status panel");
    // The panel does not hide itself. It asks through the signal, and UnitPanels passes it to the
    // main window's Openpanel, the same call that the "B" button uses.
    connect(close, &QPushButton::clicked, this, [this] { emit openPanel(this); });
    top->addWidget(close);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    usbStatus_ = new QLabel(this);
    usbStatus_->setObjectName("usbstatuslbl");
    comStatus_ = new QLabel(this);
    comStatus_->setObjectName("comstatuslbl");
    usbTest_ = tile("usblbl", "Test", "");
    comTest_ = tile("comlbl", "Test", "");
    grid->addWidget(new QLabel("USB connection:", this), 0, 0);
    grid->addWidget(usbStatus_, 0, 1);
    grid->addWidget(usbTest_, 0, 2);
    grid->addWidget(new QLabel("RS232 connection:", this), 1, 0);
    grid->addWidget(comStatus_, 1, 1);
    grid->addWidget(comTest_, 1, 2);
    grid->addWidget(new QLabel("Com port:", this), 2, 0);
    comNumber_ = new QLabel(this);
    comNumber_->setObjectName("comnumberbox");
    comNumber_->setStyleSheet("QLabel { background: white; border: 1px solid #404040; }");
    grid->addWidget(comNumber_, 2, 1);
    // Label638: the heading of the sound cards' rows.
    auto* soundHeading = new QLabel("Sound Card Status", this);
    soundHeading->setObjectName("Label638");
    grid->addWidget(soundHeading, 3, 0, 1, 3);
    grid->addWidget(new QLabel("Sound cards:", this), 4, 0);
    grid->addWidget(new QLabel("search the Corvex codecs again", this), 4, 1);
    grid->addWidget(tile("Panel148", "Test", "click to search for the Corvex sound cards"), 4, 2);
    // pgmsndlbl2: the program sound card's state, and the start-up's progress while it runs.
    grid->addWidget(new QLabel("Program sound:", this), 5, 0);
    auto* programSound = new QLabel(this);
    // SoundWindows::clearUnitProgramLabel() finds this label by its name within the main window,
    // so the name is shared with that code.
    programSound->setObjectName("pgmsndlbl2");
    programSound->setWordWrap(true);
    grid->addWidget(programSound, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    layout->addWidget(new QLabel("Status:", this));
    statusText_ = new QLabel(this);
    statusText_->setObjectName("corvexstatustext");
    statusText_->setWordWrap(true);
    layout->addWidget(statusText_);
    defaultPlay_ = new QLabel(this);
    defaultPlay_->setObjectName("defaultplaylbl");
    defaultRecord_ = new QLabel(this);
    defaultRecord_->setObjectName("defaultrecordlbl");
    layout->addWidget(defaultPlay_);
    layout->addWidget(defaultRecord_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tile("Panel62", "Auto-search for Corvex",
                           "click to search the serial ports for the Corvex"));
    classic_ = new QCheckBox("Classic Com Prt Mode", this);
    classic_->setObjectName("CheckBox9");
    classic_->setToolTip("click to select or de-select the classic com port mode");
    // The box shows what the marker file holds; the click only asks for the change.
    classic_->installEventFilter(this);
    bottom->addWidget(classic_);
    layout->addLayout(bottom);
    hide();
}

// Makes a label that serves as a button. A QLabel has no clicked signal, so the event filter is
// what makes it respond, and `name` must be one that eventFilter() knows.
QLabel* UnitStatusPanel::tile(const char* name, const QString& text, const QString& hint) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(60);
    l->setStyleSheet(kUnitTileStyle);
    if (!hint.isEmpty())
        l->setToolTip(hint);
    l->installEventFilter(this);
    return l;
}

// Replaces the label's whole style sheet, so the first call turns the brown raised tile into a
// flat one with black text on the status colour.
void UnitStatusPanel::paintTest(QLabel& label, std::uint32_t colour) {
    label.setStyleSheet(unitColouredLabel(colour));
}

// Pulls the current state in one go, for a panel that is about to be opened. The default device
// names are written nowhere else, so a change in them while the panel is open appears with the
// next refresh.
void UnitStatusPanel::refresh() {
    auto& link = *program_.unitLink;
    showLinkStatus(link.linkStatus());
    comNumber_->setText(QString::number(link.comNumber()));
    statusText_->setText(q(link.statusText()));
    classic_->setChecked(link.settings().classicComport);
    // The default devices, as the sound-card search takes them: the registry's where it names
    // a device of the PC, else the system's.
    defaultPlay_->setText("Default play: " + q(program_.soundCards->defaultPlayName()));
    defaultRecord_->setText("Default record: " + q(program_.soundCards->defaultRecordName()));
}

// Also ends the red that a running test has put on a tile, as both tiles are painted from the new
// status.
void UnitStatusPanel::showLinkStatus(const links::LinkStatus& status) {
    usbStatus_->setText(q(status.usb));
    comStatus_->setText(q(status.rs232));
    paintTest(*usbTest_, status.usbColour);
    paintTest(*comTest_, status.rs232Colour);
}

// Marks the tile while its connection is being tested; the red stays until the next
// showLinkStatus().
void UnitStatusPanel::showUsbTesting() {
    paintTest(*usbTest_, links::linkcolour::kRed);
}

void UnitStatusPanel::showRs232Testing() {
    paintTest(*comTest_, links::linkcolour::kRed);
}

void UnitStatusPanel::showComNumber(const std::string& text) {
    comNumber_->setText(q(text));
}

void UnitStatusPanel::showStatusText(const std::string& text) {
    statusText_->setText(q(text));
}

void UnitStatusPanel::showClassicComport(bool on) {
    classic_->setChecked(on);
}

// Handles the release of a mouse button over the tiles and the check box. Returning true keeps the
// event from the widget; other events and unknown names pass through.
bool UnitStatusPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto& link = *program_.unitLink;
    const QString name = watched->objectName();
    if (name == "usblbl") {
        link.retestUsb(); // usblblClick
    } else if (name == "comlbl") {
        link.retestRs232(); // comlblClick
    } else if (name == "Panel62") {
        link.searchAgain(); // Panel62Click
    } else if (name == "Panel148") {
        program_.soundCards->searchFromUnitPanel();
    } else if (name == "CheckBox9") {
        link.toggleClassicComport(); // CheckBox9MouseUp
        // The release is swallowed here, so the check box does not toggle by itself. It is set
        // from the setting after the request, and so keeps its old mark if the setting did not
        // change.
        classic_->setChecked(link.settings().classicComport);
    } else {
        return false;
    }
    return true;
}

// --- the views
// ------------------------------------------------------------------------------------

void UnitViews::showComNumber(const std::string& text) {
    // The number appears on two panels, and both are updated here so that they cannot disagree.
    serial_.showComNumber(text);
    status_.showComNumber(text);
}

// One status feeds the serial panel, the status panel and the "B" button; the button turns aqua
// when connected.
void UnitViews::showLinkStatus(const links::LinkStatus& status) {
    serial_.showLinkStatus(status);
    status_.showLinkStatus(status);
    // "B" is red while no unit is connected.
    button_.setStyleSheet(QString("QLabel { background: %1; color: black; font-weight: bold; "
                                  "border: 2px outset #8a8a8a; }")
                              .arg(unitCssColour(status.connected ? links::linkcolour::kAqua
                                                                  : links::linkcolour::kRed)));
}

// The two lamps are independent: the indicator follows the unit's port and the dock label follows
// the second port, lime for open and grey for closed.
void UnitViews::showPortLabels(bool unitPortOpen, bool secondPortOpen) {
    serial_.showPortLabels(unitPortOpen, secondPortOpen);
    indicator_.setStyleSheet(QString("QLabel { background: %1; border: 1px solid #404040; }")
                                 .arg(unitPortOpen ? "lime" : "grey"));
    dock_.setStyleSheet(QString("QLabel { background: %1; border: 1px solid #404040; }")
                            .arg(secondPortOpen ? "lime" : "grey"));
}

// --- the port search's panel ---------------------------------------------------------------------

PortSearchPanel::PortSearchPanel(double scale, QWidget* parent) : QFrame(parent) {
    setObjectName("comsearchpnl");
    setStyleSheet("QFrame#comsearchpnl { background: #C0C0C0; } QLabel { color: black; } "
                  "QLabel#header { background: #000080; color: white; font-weight: bold; "
                  "padding: 3px; }");
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    // Sizes are written in unscaled units and rounded after scaling; at a scale of 1.5 the 360 by
    // 240 panel becomes 540 by 360.
    const auto s = [scale](int units) { return static_cast<int>(std::lround(units * scale)); };
    setGeometry(0, 0, s(360), s(240));
    auto* heading = new QLabel("Searching for the Corvex com port", this);
    heading->setObjectName("header");
    heading->setGeometry(s(6), s(6), s(318), s(22));
    // The close picture and "Clear" both put the panel away with its list emptied.
    auto* close = new QPushButton("X", this);
    close->setObjectName("Panel145");
    close->setGeometry(s(328), s(6), s(26), s(22));
    connect(close, &QPushButton::clicked, this, [this] { closeAndClear(); });
    progress_ = new QLabel(this);
    progress_->setObjectName("Label629");
    progress_->setGeometry(s(6), s(32), s(348), s(20));
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox16");
    list_->setGeometry(s(6), s(56), s(348), s(146));
    auto* clear = new QPushButton("Clear", this);
    clear->setObjectName("Button62");
    clear->setGeometry(s(6), s(208), s(80), s(24));
    connect(clear, &QPushButton::clicked, this, [this] { closeAndClear(); });
    // Hidden from the start, so that it does not appear together with its parent; showPanel()
    // brings it up.
    hide();
}

// Affects the display alone: the search is not told, and a line added afterwards still goes into
// the hidden list.
void PortSearchPanel::closeAndClear() {
    hide();
    clearList();
}

// Hiding this way keeps the list, unlike closeAndClear(), so the lines found are still there when
// the panel is shown again.
void PortSearchPanel::showPanel(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // Over the middle of the window, in front of the opening panel a start shows.
    if (QWidget* host = parentWidget())
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
    show();
    raise();
}

void PortSearchPanel::showProgress(const std::string& text) {
    progress_->setText(q(text));
}

void PortSearchPanel::clearList() {
    list_->clear();
}

void PortSearchPanel::addLine(const std::string& line) {
    list_->addItem(q(line));
}

// --- the controls on the main window
// ---------------------------------------------------------------

UnitPanels::UnitPanels(MainWindow& mainWindow, StationProgram& program,
                       links::InterfaceUnitView& serialPanel)
    : mainWindow_(mainWindow), program_(program),
      scale_(mainWindow.screenScale() > 0 ? mainWindow.screenScale() : 1.0) {
    // Both floating panels are children of the central area, while the small controls go onto
    // whichever strip or screen is found by name. A strip that is not found just leaves its
    // controls out.
    QWidget* area = mainWindow.centralArea();
    status_ = new UnitStatusPanel(program, area);
    // The size has to be scaled by hand here, as the status panel's own constructor sets none.
    status_->resize(static_cast<int>(std::lround(420 * scale_)),
                    static_cast<int>(std::lround(300 * scale_)));
    connect(status_.data(), &UnitStatusPanel::openPanel, this,
            [this](QWidget* panel) { mainWindow_.Openpanel(*panel); });

    // On the meter strip, at its right end beside the next-event read-out.
    if (QWidget* strip = mainWindow.findChild<QWidget*>("newmeterpnl")) {
        button_ = control(*strip, "opencorvexpnlbtn", {288, 6, 18, 22}, "B",
                          "Red if no Corvex connected. Click to open the Corvex Status panel");
        // The two port indicators one over the other under "B", clear of the read-out.
        indicator_ = control(*strip, "pnlComInd", {288, 32, 18, 12}, "", "");
        dock_ = control(*strip, "dockpnl", {288, 46, 18, 12}, "",
                        "The second serial port: lit while it is open. Click to search for the "
                        "Corvex com port");
    }
    search_ = new PortSearchPanel(scale_, area);
    // On the scheduler screen, below its buttons at the right (the week's name is at the left).
    if (QWidget* screen = mainWindow.findChild<QWidget*>("schedulepnl")) {
        remotePanel_ = new QWidget(screen);
        remotePanel_->setObjectName("Panel160");
        const QRect panel(290, 421, 66, 17);
        // The unscaled rectangle is kept as a property beside the scaled geometry, as control()
        // does for its labels.
        remotePanel_->setProperty("design", panel);
        remotePanel_->setGeometry(static_cast<int>(std::lround(panel.x() * scale_)),
                                  static_cast<int>(std::lround(panel.y() * scale_)),
                                  static_cast<int>(std::lround(panel.width() * scale_)),
                                  static_cast<int>(std::lround(panel.height() * scale_)));
        // The label covers the whole of its small panel, so its position is relative to that panel
        // and starts at 0, 0.
        control(*remotePanel_, "remotepclbl", {0, 0, 66, 17}, "Remote PC",
                "click to map this scheduling PC to another on air PC");
        returnButton_ = control(*screen, "returntoombrixbtn", {360, 421, 48, 17}, "Ombrix",
                                "click to leave the Tavrin mode");
        // control() ends by showing the label, so the visibility has to be set after it. The
        // button appears when the paths report a scheduling PC.
        returnButton_->setVisible(program.paths.schedulingPc());
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        remotePanel_->show();
    }
    // UnitViews is built on all three labels of the meter strip. Without them no view is attached,
    // and the link's reports reach neither the status panel nor the search panel.
    if (button_ && indicator_ && dock_) {
        views_ = std::make_unique<UnitViews>(serialPanel, *status_, *button_, *indicator_, *dock_,
                                             *search_);
        program.unitLink->attachView(*views_);
        // Paints the present status at once instead of waiting for the next change.
        views_->showLinkStatus(program.unitLink->linkStatus());
    }
}

UnitPanels::~UnitPanels() {
    // Detached first, because the link could otherwise report to widgets that are being deleted.
    // The test matches the constructor, which may not have attached a view.
    if (views_)
        program_.unitLink->detachView();
    // These widgets have parents in the main window and would not go with this object, so they are
    // deleted here. The "Remote PC" label goes with remotePanel_, its parent.
    delete returnButton_.data();
    delete remotePanel_.data();
    delete search_.data();
    delete dock_.data();
    delete indicator_.data();
    delete button_.data();
    delete status_.data();
}

// Creates a clickable label at a position given in unscaled units. At a scale of 1.25 the
// rectangle 288, 6, 18, 22 becomes 360, 8, 23, 28, since halves are rounded up.
QLabel* UnitPanels::control(QWidget& parent, const char* name, const QRect& design,
                            const QString& text, const QString& hint) {
    auto* l = new QLabel(text, &parent);
    l->setObjectName(name);
    l->setProperty("design", design);
    l->setGeometry(static_cast<int>(std::lround(design.x() * scale_)),
                   static_cast<int>(std::lround(design.y() * scale_)),
                   static_cast<int>(std::lround(design.width() * scale_)),
                   static_cast<int>(std::lround(design.height() * scale_)));
    l->setAlignment(Qt::AlignCenter);
    // Adds a font size in pixels that follows the scale: 10 at 1.0 and 13 at 1.25.
    l->setStyleSheet(
        QString(kUnitTileStyle)
            .replace("font-weight: bold;",
                     QString("font-weight: bold; font-size: %1px;").arg(std::lround(10 * scale_))));
    if (!hint.isEmpty())
        l->setToolTip(hint);
    // Without tracking, Qt sends mouse moves while a button is held down; the hint for the port
    // indicator needs them on mere hovering.
    l->setMouseTracking(true);
    l->installEventFilter(this);
    // The parent may already be on screen with other children, so the label is brought to the
    // front and shown explicitly.
    l->raise();
    l->show();
    return l;
}

bool UnitPanels::eventFilter(QObject* watched, QEvent* event) {
    const QString name = watched->objectName();
    // Tested ahead of the release check, which would turn hover events away. The event is passed
    // on afterwards, so the label still handles it as usual.
    if (name == "pnlComInd" &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        // pnlComIndMouseMove: the status line names the port.
        program_.mainScreen->hints().setHint(program_.unitLink->portIndicatorText());
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    if (name == "opencorvexpnlbtn") {
        // opencorvexpnlbtnClick: shown up to date, or hidden.
        if (status_->isHidden())
            status_->refresh();
        // Called after the refresh, so the panel comes up with current values; when it is already
        // open no refresh is done.
        mainWindow_.Openpanel(*status_);
    } else if (name == "pnlComInd" || name == "dockpnl") {
        // pnlComIndClick, dockpnlClick; the first also redraws the play list.
        program_.unitLink->findComPortStart();
        if (name == "pnlComInd")
            program_.onAir->LoadStack();
    } else if (name == "remotepclbl") {
        program_.modes->remapTavrin(); // remotepclblClick
    } else if (name == "returntoombrixbtn") {
        program_.modes->leaveTavrin(); // returntoombrixbtnClick
    } else {
        // Releases on widgets with other names are left to the widgets themselves.
        return false;
    }
    return true;
}

} // namespace kestrane::shell
