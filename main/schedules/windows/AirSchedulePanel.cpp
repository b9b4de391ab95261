/*
 * Builds the air schedule panel over the right-hand display and links it to an attached
 * AirScheduleScreen. Clicks, typed keys and edited satellite fields go to the screen, and the
 * screen answers by calling the show methods, which only change widgets. Until a screen is
 * attached, and again after detach(), the operator's input does nothing. The panel starts hidden,
 * and its columns are measured when it is shown or its grid is resized.
 */
#include "main/schedules/windows/AirSchedulePanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

namespace kestrane::schedules {

namespace sc = screencolour;

namespace {

// The panel's design place inside the right-hand display (409 x 536): over the scheduler's grid,
// below the screen selectors and the event manager, above the scheduler's buttons (its own
// "Air Sched" among them), which stay in reach while it shows.
constexpr QRect kPanel(0, 96, 409, 348);

} // namespace

AirSchedulePanel::AirSchedulePanel(QWidget& logDisplay, PanelLook& look)
    : ScreenControls(logDisplay, look) {
    // The panel is a child of the display and the other controls are children of the panel, so Qt
    // deletes them with their parents, and hiding or raising the panel takes them along. Places
    // below count from the panel's corner: the grid ends at 8 + 250 = 258, and the right-hand
    // column starts at 262.
    airschedpnl_ = designed(new QLabel(&logDisplay), "airschedpnl", kPanel);
    look_.paint(*airschedpnl_, sc::kSilver, std::nullopt, Edge::Raised);
    auto* p = airschedpnl_;
    label(p, "airschedtitle", {8, 4, 118, 20}, "Air Schedule", sc::kNavy, 14, true);
    auto* close = button(p, "Image9", {379, 4, 24, 20}, "X", 11);
    look_.setBackground(*close, sc::kRed);
    close->setToolTip("Save the air schedule and close");

    // Row 0 is the heading, so hour n of the schedule is row n and needs no shift.
    grid_ = designed(new QTableWidget(kAirSchedHours + 1, 5, p), "airschedstringgrid",
                     QRect(8, 28, 250, 314));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // Cells are not edited in place. Typed keys are caught in eventFilter and handed to the
    // screen, which writes the result back through showRow.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the bar always present, the viewport width that sizeColumns shares out does not depend
    // on whether the rows fit.
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look_.paint(*grid_, std::nullopt, std::nullopt, Edge::Flat, 8);
    for (int row = 0; row <= kAirSchedHours; ++row) {
        const AirScheduleRow r = airScheduleRowHeading(row);
        const std::string cells[] = {r.number, r.day, r.hour, r.type, r.description};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            if (row == 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(qcolourOf(sc::kSilver));
            }
            // Each cell gets an item, owned by the table from here on. showRow and sizeColumns
            // rely on this and use item() without a null check.
            grid_->setItem(row, c, item);
        }
    }
    // Installed only after the cells are filled, because a resize caught by the filter runs
    // sizeColumns, which reads them.
    grid_->installEventFilter(this);
    // airschedstringgridSelectCell and airschedstringgridClick.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (!screen_)
            return;
        // The table reports row then column, but the screen takes column then row. The cell is
        // selected before the click is passed on.
        screen_->selectCell(column, row);
        screen_->gridClicked();
    });

    label(p, "airschedlegendheading", {262, 28, 141, 12}, "Hour types", sc::kBlack, 8, true);
    legend_ = designed(new QListWidget(p), "airschednamelist", QRect(262, 40, 141, 86));
    look_.paint(*legend_, std::nullopt, std::nullopt, Edge::Flat, 8);
    connect(legend_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (screen_)
            screen_->legendLineChosen(legend_->row(item)); // airschednamelistClick
    });

    auto* music = label(p, "Label345", {262, 128, 141, 14}, "Music Hours", sc::kNavy, 9, true);
    // The filter passes this label's events on to ScreenControls, and clicked() knows the label by
    // its object name.
    music->installEventFilter(this);
    clocks_ = designed(new QListWidget(p), "ListBox4", QRect(262, 142, 141, 76));
    look_.paint(*clocks_, std::nullopt, std::nullopt, Edge::Flat, 8);
    connect(clocks_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (screen_)
            screen_->clockLineChosen(clocks_->row(item)); // ListBox4Click
    });
    label(p, "airclocklbl", {262, 220, 60, 16}, "Clock:", sc::kBlack, 9);
    clockField_ = label(p, "clockbox", {322, 220, 30, 16}, "A", sc::kBlack, 10, true);
    look_.setBackground(*clockField_, sc::kWhite);

    label(p, "airsatheading", {262, 238, 141, 12}, "Satellite hour", sc::kBlack, 8, true);
    const struct {
        const char* label;
        const char* name;
        const char* caption;
        int top;
    } fields[] = {{"satjocklbl", "satjockbox", "Jock (01-20)", 252},
                  {"satsourcelbl", "satsourcebox", "Source (01-16)", 272},
                  {"satvariancelbl", "satvariancebox", "Variance (00-99)", 292}};
    // Lets the loop fill the three members. The order jock, source, variance matches the hint
    // numbers 0, 1, 2 used in eventFilter.
    QLineEdit** boxes[] = {&jock_, &source_, &variance_};
    for (int k = 0; k < 3; ++k) {
        label(p, fields[k].label, {262, fields[k].top, 98, 18}, fields[k].caption, sc::kBlack, 8);
        auto* box = designed(new QLineEdit(p), fields[k].name, QRect(362, fields[k].top, 41, 18));
        look_.paint(*box, sc::kWhite, sc::kBlack, Edge::Flat, 9);
        box->setMaxLength(2);
        box->installEventFilter(this);
        // textEdited fires for the operator's typing but not for setText, so showSatelliteFields
        // does not set it off. Otherwise its first setText would copy the boxes' old source and
        // variance over the fields still being shown.
        connect(box, &QLineEdit::textEdited, this, [this] { fieldEdited(); });
        *boxes[k] = box;
    }
    auto* status = button(p, "satstatusbtn", {262, 318, 141, 22}, "Satellite Status", 9);
    status->setToolTip("Show the satellite status");
    currentHour_ = label(p, "airschedhourlbl", {128, 4, 247, 20}, "", sc::kMaroon, 10, true);
    airschedpnl_->hide();
    // Escape closes the screen as its X does: the hours typed are on the air already, so they
    // are saved with it.
    escape_ = std::make_unique<EscapeWatch>(*airschedpnl_, [this] {
        if (screen_ && screen_->shown())
            screen_->Image9Click();
    });
}

AirSchedulePanel::~AirSchedulePanel() = default;

// Needs the grid's final font and viewport width, so it is run again whenever the grid is shown or
// resized.
void AirSchedulePanel::sizeColumns() {
    // The four narrow columns take what their bold heading and their widest entry need (the
    // frame scales the grid and its font, not its columns); the description takes the rest.
    // The rows keep to the font.
    QFont bold = grid_->font();
    bold.setBold(true);
    const QFontMetrics heading(bold);
    const QFontMetrics entry(grid_->font());
    const int pad = entry.horizontalAdvance(QStringLiteral("00"));
    const std::pair<const char*, const char*> widest[] = {
        {"No", "168"}, {"DAY", "Wednesday"}, {"HOUR", "23"}, {"TYPE", "W"}};
    int used = 0;
    for (int c = 0; c < 4; ++c) {
        // The heading is measured in bold and the entry in the plain font, as each is drawn; the
        // wider one, plus two digits of room, sets the column.
        const int w = std::max(heading.horizontalAdvance(QString::fromLatin1(widest[c].first)),
                               entry.horizontalAdvance(QString::fromLatin1(widest[c].second))) +
                      pad;
        grid_->setColumnWidth(c, w);
        used += w;
    }
    // A long description widens its column and the grid scrolls sideways to it.
    int description = heading.horizontalAdvance(QStringLiteral("DESCRIPTION"));
    for (int row = 1; row <= kAirSchedHours; ++row)
        description = std::max(description, entry.horizontalAdvance(grid_->item(row, 4)->text()));
    // With a viewport of 230 and 150 used, 80 remain. A longest description of 50 plus a pad of 12
    // gets the full 80; one of 120 gets 132, and the grid scrolls.
    grid_->setColumnWidth(4, std::max(description + pad, grid_->viewport()->width() - used));
    grid_->verticalHeader()->setDefaultSectionSize(std::max(12, entry.height() + 4));
}

// The screen is kept as a plain pointer and is not owned, so it must outlive the panel's use of it
// or be released through detach(). The satellite boxes are filled at once from the values the
// screen already holds.
void AirSchedulePanel::attach(AirScheduleScreen& screen) {
    screen_ = &screen;
    screen.attachView(*this);
    showSatelliteFields(screen.satelliteFields);
}

// The screen drops its view before the pointer is cleared. A second call finds no screen and does
// nothing.
void AirSchedulePanel::detach() {
    if (screen_)
        screen_->detachView();
    screen_ = nullptr;
}

void AirSchedulePanel::toggle() {
    if (screen_)
        screen_->airschedlblClick();
}

// Makes the same call as toggle(), so the shown() test is what keeps close() from opening a hidden
// panel.
void AirSchedulePanel::close() {
    if (screen_ && screen_->shown())
        screen_->airschedlblClick();
}

// Copies all three boxes at each keystroke and checks nothing, so the screen may hold a half-typed
// "0" or an empty text.
void AirSchedulePanel::fieldEdited() {
    if (!screen_)
        return;
    screen_->satelliteFields = {jock_->text().toStdString(), source_->text().toStdString(),
                                variance_->text().toStdString()};
}

// The Escape watch follows visibility, so a hidden panel does not take the key. Focus goes to the
// grid because only keys released there are read as hour entries.
void AirSchedulePanel::showScreen(bool shown) {
    airschedpnl_->setVisible(shown);
    escape_->watch(shown);
    if (shown) {
        airschedpnl_->raise();
        sizeColumns();
        grid_->setFocus();
    }
}

// Rows outside 1..kAirSchedHours are ignored, which protects the heading in row 0. Number, day and
// hour stay as the constructor wrote them, and a longer description widens its column at the next
// sizeColumns.
void AirSchedulePanel::showRow(int row, const std::string& type, const std::string& description) {
    if (row < 1 || row > kAirSchedHours)
        return;
    grid_->item(row, 3)->setText(QString::fromStdString(type));
    grid_->item(row, 4)->setText(QString::fromStdString(description));
}

// A click on the list reports only the line's index, so the lines must stay in the order the
// screen gave them. The same holds for showClockNames.
void AirSchedulePanel::showLegend(const std::vector<std::string>& lines) {
    legend_->clear();
    for (const auto& line : lines)
        legend_->addItem(QString::fromStdString(line));
}

void AirSchedulePanel::showClockNames(const std::vector<std::string>& lines) {
    clocks_->clear();
    for (const auto& line : lines)
        clocks_->addItem(QString::fromStdString(line));
}

void AirSchedulePanel::showClockField(const std::string& letter) {
    clockField_->setText(QString::fromStdString(letter));
}

void AirSchedulePanel::showSatelliteFields(const SatelliteFields& fields) {
    jock_->setText(QString::fromStdString(fields.jock));
    source_->setText(QString::fromStdString(fields.source));
    variance_->setText(QString::fromStdString(fields.variance));
}

void AirSchedulePanel::showCurrentHour(const std::string& text) {
    currentHour_->setText(QString::fromStdString(text));
}

bool AirSchedulePanel::eventFilter(QObject* watched, QEvent* event) {
    // airschedstringgridKeyUp.
    if (watched == grid_ && event->type() == QEvent::KeyRelease && screen_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        // Enter and the arrows are left to the table for moving about. Other keys go to the screen
        // as text, with Shift already applied, and are consumed here.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Left || k == Qt::Key_Right ||
            k == Qt::Key_Up || k == Qt::Key_Down)
            return false;
        screen_->typeKey(key->text().toStdString());
        return true;
    }
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        sizeColumns();
        return false;
    }
    // Other grid events go on to the table without passing through ScreenControls.
    if (watched == grid_)
        return false;
    // The hint is fetched as the mouse enters, before the tip can appear, so it is up to date each
    // time. The event itself is not consumed.
    if (screen_ && event->type() == QEvent::Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == jock_)
            w->setToolTip(QString::fromStdString(screen_->satelliteHint(0)));
        else if (w == source_)
            w->setToolTip(QString::fromStdString(screen_->satelliteHint(1)));
        else if (w == variance_)
            w->setToolTip(QString::fromStdString(screen_->satelliteHint(2)));
    }
    if (watched == jock_ || watched == source_ || watched == variance_)
        return false;
    return ScreenControls::eventFilter(watched, event);
}

// Controls are told apart by the object names given in the constructor, so a name changed there
// must be changed here too. The status button does nothing while openSatelliteStatus is unset.
void AirSchedulePanel::clicked(QWidget& control, Qt::MouseButton button) {
    if (!screen_ || button != Qt::LeftButton)
        return;
    const QString name = control.objectName();
    if (name == "Image9")
        screen_->Image9Click();
    else if (name == "Label345")
        screen_->LoadClockNames(); // Label345Click "Music Hours"
    else if (name == "satstatusbtn" && openSatelliteStatus)
        openSatelliteStatus();
}

} // namespace kestrane::schedules
