/*
 * Builds its widgets once in the constructor and then works between the user and the test screen:
 * the show methods write what the screen hands over into labels, lists and edit fields, and clicks
 * go back as calls on the screen. Widgets are registered with a rectangle in design units, and
 * applyScale() lays all of them out again from those rectangles whenever the size factor changes.
 * The object names are part of the control flow, because eventFilter() tells the clickable labels
 * apart by them. Opening, closing and destroying the panel also tell the screen whether it is
 * shown.
 */
#include "main/automation/windows/AutomationTestPanel.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/PanelPaint.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace kestrane::automation {
namespace {

// Design size of the panel (units of the 800 x 600 frame) and of its directory viewer.
constexpr QRect kPanel{0, 0, 620, 556};
// Relative to the panel, whereas the widgets inside the viewer are its children, so their
// rectangles start from the viewer's own corner.
constexpr QRect kViewer{120, 40, 480, 380};
constexpr double kMinimised = 0.7;
// Font height in design units; it becomes pixels in applyScale() with the same factor as the
// rectangles.
constexpr int kFontUnits = 10;

// The lowest byte is red and the third is blue, the reverse of the usual RGB notation: 0x0000FF
// gives pure red and 0xFF0000 pure blue.
QColor colourOf(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// A timer's panel: its state's colour in a dark frame, black text.
void showTimerColour(QLabel& panel, std::uint32_t background) {
    platform::setPanelFill(panel, colourOf(background), QColor(0x40, 0x40, 0x40));
}

constexpr const char* kPlayerCaptions[] = {"SchedulePlaying?",          "LoadScheduleP?",
                                           "LoadScheduleP?start",       "LoadScheduleP?isTimed:",
                                           "LoadScheduleP?timedStart:", "LoadScheduleP?isFloating"};
constexpr const char* kRowCaptions[] = {"cart data", "update directory data", "Extract_Cart",
                                        "sched'd not-exist events"};
// The order is that of the ten edit fields, and so of the texts read from and written back to a
// directory entry; moving a caption alone would label the wrong field.
constexpr const char* kFieldCaptions[] = {"Path",  "Cart #", "Title", "Text",       "Runtime",
                                          "Intro", "Extro",  "Type",  "Start date", "Kill date"};

} // namespace

// Names a widget and notes its design rectangle without setting any geometry; that waits for the
// next applyScale(). The list holds plain pointers while the Qt parent owns the widget, so a
// registered widget must live as long as the panel.
template <class W> W* AutomationTestPanel::place(W* widget, const char* name, QRect design) {
    widget->setObjectName(name);
    designs_.emplace_back(widget, design);
    return widget;
}

QLabel* AutomationTestPanel::text(QWidget* parent, const char* name, QRect design,
                                  const QString& caption, bool bold) {
    // Boldness is kept as a property because applyScale() gives each widget a new font and would
    // wipe out a bold font set here.
    auto* l = place(new QLabel(caption, parent), name, design);
    l->setProperty("bold", bold);
    return l;
}

// The widgets are all created before the panel attaches itself as the screen's view, since the
// view methods write through these pointers unchecked. The scaling follows at the end because it
// reaches only widgets already registered. The panel starts hidden until open() or toggle().
AutomationTestPanel::AutomationTestPanel(AutomationTestScreen& screen, double scale,
                                         QWidget* parent)
    : QFrame(parent), screen_(screen), scale_(scale) {
    setObjectName("AutomationTestSystem");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    platform::setPanelFill(*this, QColor(0xC8, 0xD0, 0xD8));
    // The panel registers itself too; applyScale() only resizes this entry, so a change of scale
    // does not move the panel.
    designs_.emplace_back(this, kPanel);

    // The title computes the list's start times as if automation ran; the pictures beside it
    // shrink, grow and close the panel.
    auto* title = text(this, "Label245", {10, 4, 300, 20}, "Automation Test System", true);
    title->setCursor(Qt::PointingHandCursor);
    title->setToolTip("Compute the start times of the play list");
    // A QLabel has no clicked signal, so the labels that act as buttons are watched through
    // eventFilter().
    title->installEventFilter(this);
    // Both size buttons share one rectangle, and just one of them is visible at a time: minimise()
    // and maximise() swap them.
    minbtn_ = text(this, "minbtn", {548, 4, 24, 18}, "_", true);
    maxbtn_ = text(this, "maxbtn", {548, 4, 24, 18}, "[ ]", true);
    auto* closer = text(this, "Image24", {580, 4, 30, 18}, "X", true);
    for (QLabel* b : {minbtn_, maxbtn_, closer}) {
        b->setAlignment(Qt::AlignCenter);
        b->setFrameShape(QFrame::Panel);
        b->setFrameShadow(QFrame::Raised);
        b->installEventFilter(this);
    }
    maxbtn_->hide();

    text(this, "schedcaption1", {10, 28, 420, 14},
         "SCHEDULE [  ] , Array [1..5,1..500] of integer");
    text(this, "schedcaption2", {10, 42, 600, 14},
         "1- Dir#, 2- Rota, 3- TofH, 4- Timd, 5- Timed Time ||| ScheduleAutoTime[ ]");
    schedlistbox_ = place(new QListWidget(this), "schedlistbox", {10, 58, 600, 170});
    // Font properties in a style sheet take precedence over setFont(), which applyScale() calls on
    // every registered widget.
    schedlistbox_->setStyleSheet(platform::fixedPitchFamilyRule());
    // List rows count from 0 and slots from 1, so a click on the top row asks for slot 1.
    connect(schedlistbox_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { screen_.showSlotEntry(schedlistbox_->row(item) + 1); });

    eventlbl_ = text(this, "eventlbl", {10, 232, 200, 16}, "No of Events Played 0", true);
    text(this, "schednumcaption", {220, 232, 90, 16}, "Schedulenumber");
    schednumlbl_ = text(this, "schednumlbl", {312, 232, 40, 16}, "0", true);
    text(this, "schedmarkcaption", {360, 232, 80, 16}, "Schedulemark");
    schedmarklbl_ = text(this, "schedmarklbl", {442, 232, 40, 16}, "0", true);
    text(this, "selectedplaycaption", {490, 232, 70, 16}, "Selectedplay");
    selectedplaylbl_ = text(this, "selectedplaylbl", {562, 232, 40, 16}, "0", true);

    const char* timerNames[] = {"play1tmrpnl", "play2tmrpnl", "play3tmrpnl", "TEtmrpnl"};
    const char* timerCaptions[] = {"Play 1 timer", "Play 2 timer", "Play 3 timer",
                                   "Timed Event timer"};
    for (int t = 0; t < 4; ++t) {
        text(this, (std::string(timerNames[t]) + "caption").c_str(), {10 + 100 * t, 252, 96, 14},
             timerCaptions[t]);
        auto* panel = text(this, timerNames[t], {10 + 100 * t, 268, 96, 18}, "?", true);
        panel->setAlignment(Qt::AlignCenter);
        panel->setContentsMargins(1, 1, 1, 1);
        QPalette ink = panel->palette();
        ink.setColor(QPalette::WindowText, Qt::black);
        panel->setPalette(ink);
        showTimerColour(*panel, AutomationTestScreen::kPink);
        timers_[static_cast<std::size_t>(t)] = panel;
    }

    text(this, "play1caption", {185, 292, 120, 16}, "Play 1", true);
    text(this, "play2caption", {310, 292, 120, 16}, "Play 2", true);
    // Each row fills one cell per player. Row k = 0 uses indexes 0 and 5 (p1 and p6), row k = 4
    // uses 4 and 9, and the last row, k = 5, uses 10 and 11 (p11 and p12).
    for (int k = 0; k < 6; ++k) {
        const int y = 308 + 16 * k;
        text(this, ("pcaption" + std::to_string(k + 1)).c_str(), {10, y, 170, 16},
             kPlayerCaptions[k]);
        // p1..p5 and p11 for Play 1, p6..p10 and p12 for Play 2.
        const int first = k < 5 ? k : 10;
        const int second = k < 5 ? k + 5 : 11;
        for (int p : {first, second}) {
            const int x = p == first ? 185 : 310;
            players_[static_cast<std::size_t>(p)] =
                text(this, ("p" + std::to_string(p + 1)).c_str(), {x, y, 120, 16}, "");
        }
    }

    timerlbl_ = text(this, "timerlbl", {440, 292, 170, 16}, "SysTime (in tenths) = 0");
    text(this, "e1caption", {440, 310, 90, 16}, "Elapsedtime1");
    e1_ = text(this, "e1", {532, 310, 78, 16}, "0", true);
    text(this, "e2caption", {440, 328, 90, 16}, "Elapsedtime2");
    e2_ = text(this, "e2", {532, 328, 78, 16}, "0", true);
    timeremaininglbl_ = text(this, "timeremaininglbl", {440, 346, 170, 16}, "");

    text(this, "misctestcaption", {440, 368, 170, 16}, "Misc Test", true);
    auto* endNow = place(new QPushButton("Set time left to play to zero", this), "Button28",
                         {440, 386, 170, 24});
    connect(endNow, &QPushButton::clicked, this, [this] { screen_.endPlayingEventNow(); });

    auto* viewButton =
        place(new QPushButton("View Directory", this), "Panel37", {10, 418, 130, 24});
    connect(viewButton, &QPushButton::clicked, this, [this] {
        directory_->show();
        directory_->raise();
    });
    buildSatelliteLog();
    // Built after the other widgets, so the viewer stacks above those it overlaps.
    buildDirectoryViewer();

    screen_.attachView(*this);
    applyScale();
    hide();
}

// The satellite status: what satellite mode did, newest first, and "Clear Log" that empties it.
void AutomationTestPanel::buildSatelliteLog() {
    text(this, "satlogcaption", {10, 452, 300, 16}, "Satellite Log", true);
    satlog_ = place(new QListWidget(this), "satlog", {10, 470, 500, 76});
    satlog_->setStyleSheet(platform::fixedPitchFamilyRule());
    auto* clear = place(new QPushButton("Clear Log", this), "Panel101", {520, 470, 90, 24});
    connect(clear, &QPushButton::clicked, this, [this] {
        screen_.clearSatelliteLog(); // Panel101Click
        // Refreshed at once, so that the emptied log shows without waiting for the next read-outs.
        showSatelliteLog();
    });
}

void AutomationTestPanel::showSatelliteLog() {
    const auto& lines = screen_.satelliteLog();
    // A change is judged by the number of lines and the front line. The empty check comes before
    // item(0), which is null in an empty list; with equal counts and at least one line the item
    // exists.
    const bool same = static_cast<std::size_t>(satlog_->count()) == lines.size() &&
                      (lines.empty() || satlog_->item(0)->text().toStdString() == lines.front());
    if (same)
        return;
    satlog_->clear();
    for (const auto& line : lines)
        satlog_->addItem(QString::fromStdString(line));
}

void AutomationTestPanel::buildDirectoryViewer() {
    directory_ = place(new QFrame(this), "dirviewpnl", kViewer);
    platform::setPanelFill(*directory_, QColor(0xE8, 0xE0, 0xC8));
    directory_->setFrameShape(QFrame::Panel);
    directory_->setFrameShadow(QFrame::Raised);
    directory_->setAutoFillBackground(true);
    auto* d = directory_;
    text(d, "dirviewtitle", {8, 4, 200, 18}, "Audio Directory", true);
    auto* closer = text(d, "Image25", {446, 4, 26, 18}, "X", true);
    closer->setAlignment(Qt::AlignCenter);
    closer->setFrameShape(QFrame::Panel);
    closer->setFrameShadow(QFrame::Raised);
    // The filter object is the panel, not the viewer, so this close label arrives in the same
    // eventFilter() as the others.
    closer->installEventFilter(this);
    text(d, "dircaption1", {8, 24, 300, 14}, "Array [1..4,1..4000] of Directoryinfo");
    text(d, "dircaption2", {8, 38, 300, 14}, "DirectoryInfo = record");
    for (int k = 0; k < 4; ++k) {
        auto* b = place(new QRadioButton(QString::number(k + 1), d),
                        ("d" + std::to_string(k + 1) + "btn").c_str(), {8, 56 + 20 * k, 40, 18});
        text(d, ("drowcaption" + std::to_string(k + 1)).c_str(), {52, 56 + 20 * k, 200, 18},
             kRowCaptions[k]);
        // Radio buttons with the same parent exclude each other, so no code unchecks the old one.
        // The clicked signal comes from the user only: setChecked() in showDirectoryEntry() does
        // not call selectRow() again.
        connect(b, &QRadioButton::clicked, this, [this, k] { screen_.selectRow(k + 1); });
        rowButtons_[static_cast<std::size_t>(k)] = b;
    }
    rowButtons_[0]->setChecked(true);
    for (int k = 0; k < 10; ++k) {
        const int y = 142 + 20 * k;
        text(d, ("tcaption" + std::to_string(k + 1)).c_str(), {8, y, 80, 18}, kFieldCaptions[k]);
        fields_[static_cast<std::size_t>(k)] =
            place(new QLineEdit(d), ("t" + std::to_string(k + 1)).c_str(), {90, y, 380, 18});
    }
    auto* minus = place(new QPushButton("<", d), "dirposminusbtn", {8, 348, 30, 22});
    dirposlbl_ = text(d, "dirposlbl", {44, 348, 76, 22}, "Pos: ", true);
    auto* plus = place(new QPushButton(">", d), "dirposplusbtn", {124, 348, 30, 22});
    auto* save = place(new QPushButton("Save Changes to Text above", d), "savedirrecordbtn",
                       {250, 348, 220, 22});
    connect(minus, &QPushButton::clicked, this, [this] { screen_.previousEntry(); });
    connect(plus, &QPushButton::clicked, this, [this] { screen_.nextEntry(); });
    // The ten texts are collected in field order, the same order in which showDirectoryEntry()
    // fills them, and handed over together.
    connect(save, &QPushButton::clicked, this, [this] {
        std::array<std::string, 10> values;
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = fields_[k]->text().toStdString();
        screen_.saveDirectoryRecord(values);
    });
    directory_->hide();
}

// The screen is held by reference and called here, so it must outlive the panel. Detaching ends
// its use of this object as a view.
AutomationTestPanel::~AutomationTestPanel() {
    screen_.setShown(false);
    screen_.detachView();
}

// Sizes are always computed from the design rectangles, never from the current geometry, so
// repeated shrinking and growing adds up no rounding errors. With scale 1.0 and factor 0.7 the 620
// x 556 panel becomes 434 x 389 and the font 7 pixels.
void AutomationTestPanel::applyScale() {
    const double s = scale_ * factor_;
    auto scaled = [s](int v) { return static_cast<int>(std::lround(v * s)); };
    QFont font = this->font();
    // The font never falls below 6 pixels: a combined factor of 0.5 would give 5 and is raised to
    // 6.
    font.setPixelSize(std::max(6, scaled(kFontUnits)));
    for (auto& [widget, design] : designs_) {
        // Set on every pass because one font object serves all widgets. A widget without the
        // property, such as a list or a button, reads as false and gets a plain font.
        font.setBold(widget->property("bold").toBool());
        widget->setFont(font);
        if (widget == this)
            resize(scaled(design.width()), scaled(design.height()));
        else
            widget->setGeometry(scaled(design.x()), scaled(design.y()), scaled(design.width()),
                                scaled(design.height()));
    }
}

void AutomationTestPanel::toggle() {
    if (isVisible())
        closePanel();
    else
        open();
}

void AutomationTestPanel::open() {
    // Full size is restored first because maximise() also moves the panel; the move below must
    // come last to decide the position. That position grows with the screen scale: at 1.5 it is
    // 30, 30.
    if (minimised())
        maximise();
    move(static_cast<int>(std::lround(20 * scale_)), static_cast<int>(std::lround(20 * scale_)));
    screen_.setShown(true);
    show();
    raise();
}

// The size factor is left alone here; a panel closed while minimised gets its full size back in
// open().
void AutomationTestPanel::closePanel() {
    screen_.setShown(false);
    hide();
}

void AutomationTestPanel::minimise() {
    factor_ = kMinimised;
    // Must precede the move, which centres by the new width. In an 800 x 600 parent at scale 1.0
    // the width is 434, so the panel lands at x = 183, y = 325.
    applyScale();
    minbtn_->hide();
    maxbtn_->show();
    if (QWidget* host = parentWidget())
        move((host->width() - width()) / 2, host->height() / 2 + 25);
}

void AutomationTestPanel::maximise() {
    factor_ = 1.0;
    applyScale();
    minbtn_->show();
    maxbtn_->hide();
    move(20, 20);
}

void AutomationTestPanel::showList(const std::vector<std::string>& lines) {
    // Rebuilt only when a line changed; the selection stays on its row.
    const int row = schedlistbox_->currentRow();
    schedlistbox_->clear();
    for (const auto& line : lines)
        schedlistbox_->addItem(QString::fromStdString(line));
    if (row >= 0 && row < schedlistbox_->count())
        schedlistbox_->setCurrentRow(row);
}

void AutomationTestPanel::showReadouts(const TestScreenReadouts& r) {
    eventlbl_->setText(QString::fromStdString(r.eventsPlayed));
    schednumlbl_->setText(QString::number(r.scheduleNumber));
    schedmarklbl_->setText(QString::number(r.scheduleMark));
    selectedplaylbl_->setText(QString::number(r.selectedPlay));
    // The first two panels show the text supplied with the read-outs. The other two derive theirs
    // from the colour: kAqua means "Running", any other colour "Off".
    for (std::size_t t = 0; t < timers_.size(); ++t) {
        showTimerColour(*timers_[t], r.timers[t].colour);
        if (t < 2)
            timers_[t]->setText(QString::fromStdString(r.timers[t].text));
        else
            timers_[t]->setText(r.timers[t].colour == AutomationTestScreen::kAqua ? "Running"
                                                                                  : "Off");
    }
    for (std::size_t p = 0; p < players_.size(); ++p)
        players_[p]->setText(QString::fromStdString(r.players[p]));
    timerlbl_->setText(QString::fromStdString(r.sysTime));
    e1_->setText(QString::fromStdString(r.elapsed1));
    e2_->setText(QString::fromStdString(r.elapsed2));
    timeremaininglbl_->setText(QString::fromStdString(r.timeToNextEvent));
    // The log is not part of the read-outs; it is fetched from the screen here, so each refresh
    // also brings it up to date.
    showSatelliteLog();
}

// Replaces whatever stands in the edit fields, including typed text that was not saved.
void AutomationTestPanel::showDirectoryEntry(const DirectoryViewerEntry& entry) {
    for (std::size_t k = 0; k < fields_.size(); ++k)
        fields_[k]->setText(QString::fromStdString(entry.fields[k]));
    dirposlbl_->setText("Pos: " + QString::number(entry.entry));
    const int row = screen_.dirViewRow();
    // The screen counts rows from 1, the buttons from 0; a row outside 1..4 leaves the buttons as
    // they are instead of indexing past the array.
    if (row >= 1 && row <= 4)
        rowButtons_[static_cast<std::size_t>(row - 1)]->setChecked(true);
}

// Given in the parent's coordinates, the same ones move() uses in placePanel(), so cursor and
// panel positions can be subtracted from each other. Without a parent both are global.
std::optional<PanelPoint> AutomationTestPanel::cursorPosition() const {
    const QPoint global = QCursor::pos();
    const QPoint at = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
    return PanelPoint{at.x(), at.y()};
}

void AutomationTestPanel::placePanel(PanelPoint topLeft) {
    move(topLeft.x, topLeft.y);
}

void AutomationTestPanel::showDragCursor(bool dragging) {
    if (dragging)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Presses on plain labels get here as well, since a QLabel ignores them and Qt passes them on to
// the parent.
void AutomationTestPanel::mousePressEvent(QMouseEvent* event) {
    screen_.customeventpnlMouseDown();
    QFrame::mousePressEvent(event);
}

void AutomationTestPanel::mouseReleaseEvent(QMouseEvent* event) {
    screen_.customeventpnlMouseUp();
    QFrame::mouseReleaseEvent(event);
}

bool AutomationTestPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only releases are handled; presses and all other events take the normal path.
    if (event->type() != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // These names must match those given when the labels were created; a renamed label would
    // simply stop reacting.
    const QString name = watched->objectName();
    if (name == "Label245")
        screen_.computeStartTimes();
    else if (name == "Image24")
        closePanel();
    else if (name == "minbtn")
        minimise();
    else if (name == "maxbtn")
        maximise();
    else if (name == "Image25")
        directory_->hide();
    // The release is not swallowed: it goes on through the label to mouseReleaseEvent(), which
    // reports the button as up. Returning true would leave a drag begun on the label without its
    // end.
    return false;
}

} // namespace kestrane::automation
