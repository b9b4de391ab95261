/*
 * Draws the schedule editing screen and passes the operator's actions on to the parts that do the
 * work. The constructor builds the hour grid, the button rows, the event panel, the export panel
 * and the text panel; attach() then joins the screen to a ScheduleGrid and an EventManager as
 * their view. Clicks run through eventFilter() to clicked(), which picks the operation by object
 * name or button address, and the show... methods put results on screen. The connect... methods
 * hand in further parts and enable their buttons, which stay disabled until then.
 */
#include "main/schedules/windows/SchedulerScreen.h"

#include "platform/widgets/FittedLabel.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/RichTextBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTextEdit>

#include <tuple>

namespace kestrane::schedules {

namespace sc = screencolour;

namespace {

// Design geometry of the screen (units of the frame, inside `schedulepnl`, 409 x 440).
constexpr int kGridTop = 90;
constexpr int kGridHeight = 238;
// The rows are 24 units apart and the buttons of the first three are 22 high, which leaves 2 units
// between them. The grid ends at 90 + 238 = 328 and the break-length line at 344, above the first
// row.
constexpr int kButtonRow1 = 350;
constexpr int kButtonRow2 = 374;
constexpr int kButtonRow3 = 398;
constexpr int kButtonRow4 = 422;
constexpr int kButtonWidth = 49;
constexpr int kButtonStep = 51;

// The columns' headings over the grid.
constexpr const char* kTitles[] = {"Start", "Cartno", "Title", "Length",
                                   "In",    "Out",    "Tp",    "Trigger"};

// The cell colours of a row look: background and text.
std::pair<std::uint32_t, std::uint32_t> colours(RowLook look) {
    // RowLook::Plain, and a value with no case of its own, falls out of the switch to the light
    // blue background with black text.
    switch (look) {
    case RowLook::Music:
        return {sc::kTypeB, sc::kBlack};
    case RowLook::Spot:
        return {sc::kTypeC, sc::kBlack};
    case RowLook::Other:
        return {sc::kTypeD, sc::kBlack};
    case RowLook::Special:
        return {sc::kYellow, sc::kBlack};
    case RowLook::Missing:
        return {sc::kWhite, sc::kGray};
    case RowLook::MissingNote:
        return {sc::kTypeA, sc::kPurple};
    case RowLook::Plain:
        break;
    }
    return {sc::kTypeA, sc::kBlack};
}

} // namespace

SchedulerScreen::SchedulerScreen(QWidget& schedulepnl, QWidget& logDisplay, PanelLook& look)
    : ScreenControls(schedulepnl, look), logDisplay_(&logDisplay) {
    buildGrid(schedulepnl);
    buildButtons(schedulepnl);
    buildEventManager(logDisplay);
    exportPanel_ = new ExportPanel(logDisplay, look);
    // The text panel hangs in the display's parent, because its design place starts at x 412,
    // beyond the 409 units of the schedule screen. A display with no parent takes the panel
    // itself.
    buildVoiceTrackTexts(logDisplay.parentWidget() ? *logDisplay.parentWidget() : logDisplay);
}

SchedulerScreen::~SchedulerScreen() = default;

void SchedulerScreen::buildGrid(QWidget& screen) {
    // The day buttons with their "<<" and ">>", the hour buttons in two rows of twelve with
    // theirs.
    button(&screen, "pnlKN4SchedLeft", {2, 2, 22, 18}, "<<");
    // Days run from 1 (Sunday) to 7 (Saturday) and index dayButtons_ directly, so element 0 stays
    // unused. Saturday's button starts at 26 + 6 * 52 = 338 and ends at 388, where the next button
    // begins.
    for (int day = 1; day <= 7; ++day) {
        const std::string name = "pnl" + std::string(day == 1   ? "Sun"
                                                     : day == 2 ? "Mon"
                                                     : day == 3 ? "Tue"
                                                     : day == 4 ? "Wed"
                                                     : day == 5 ? "Thu"
                                                     : day == 6 ? "Fri"
                                                                : "Sat");
        dayButtons_[static_cast<std::size_t>(day)] =
            button(&screen, name.c_str(), {26 + (day - 1) * 52, 2, 50, 18},
                   QString::fromStdString(ScheduleGrid::dayCaption(day)), 9);
    }
    button(&screen, "pnlKN4SchedRight", {388, 2, 20, 18}, ">>");
    button(&screen, "pnlKN4SchedHourLeft", {2, 22, 22, 34}, "<<");
    for (int hour = 1; hour <= 24; ++hour) {
        const std::string caption = ScheduleGrid::hourCaption(hour);
        const std::string name = "pnl" + caption;
        // Counting from 0 puts twelve buttons in a row: hour 13 has k 12 and opens the second row
        // at x 26, y 40, and hour 24 has k 23 and stands at x 356, y 40.
        const int k = hour - 1;
        hourButtons_[static_cast<std::size_t>(hour)] =
            button(&screen, name.c_str(), {26 + (k % 12) * 30, 22 + (k / 12) * 18, 29, 16},
                   QString::fromStdString(caption), 8);
    }
    button(&screen, "pnlKN4SchedHourRight", {387, 22, 20, 34}, ">>");

    selectedschedlbl_ =
        label(&screen, "selectedschedlbl", {4, 58, 96, 16}, "(SUN 12AM)", sc::kMaroon, 10, true);
    // The imported log time reads to its last figure: its text is drawn smaller rather than cut.
    importTime_ = designed(new platform::FittedLabel(&screen), "misc6lbl", QRect(102, 58, 214, 16));
    importTime_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    look_.paint(*importTime_, std::nullopt, sc::kBlack, Edge::Flat, 8);
    importTime_->hide();
    totalTime_ = label(&screen, "lblKN4SchedTotalTime", {318, 58, 89, 16}, "00:00:00.0", sc::kNavy,
                       10, true);
    totalTime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // eventFilter() handles this label before the base class gets to it, so that it takes a click
    // without being drawn as a button.
    totalTime_->installEventFilter(this);

    for (int t = 0; t < 8; ++t) {
        auto* title = label(&screen, ("ttl" + std::to_string(t + 1)).c_str(),
                            {2 + 48 * t, 76, t == 6 ? 12 : 46, 14}, kTitles[t], sc::kBlack,
                            t == 6 ? 7 : 8, true);
        if (t == 0)
            title->installEventFilter(this); // the "Start" heading reads the file again
    }
    strKN4Sched_ = designed(new QTableWidget(kGridRows, kGridColumns, &screen), "strKN4Sched",
                            QRect(2, kGridTop, 399, kGridHeight));
    strKN4Sched_->horizontalHeader()->hide();
    strKN4Sched_->verticalHeader()->hide();
    strKN4Sched_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own selection is off because paintRow() colours the marked row.
    strKN4Sched_->setSelectionMode(QAbstractItemView::NoSelection);
    strKN4Sched_->setFocusPolicy(Qt::NoFocus);
    strKN4Sched_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strKN4Sched_->setColumnHidden(8, true); // the stored start, for Save only
    strKN4Sched_->setShowGrid(true);
    look_.paint(*strKN4Sched_, std::nullopt, std::nullopt, Edge::Flat, 8);
    // paintRow() uses the items without checking them, so each cell must have its item from the
    // start.
    for (int row = 0; row < kGridRows; ++row)
        for (int c = 0; c < kGridColumns; ++c)
            strKN4Sched_->setItem(row, c, new QTableWidgetItem);
    // The click just tells the grid which row was hit; the maroon mark is drawn when
    // showMarkedRow() is called.
    connect(strKN4Sched_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (grid_)
            grid_->selectRow(row);
    });

    // The text list of the hour lies over the grid while shown.
    textList_ =
        designed(new QListWidget(&screen), "schedlistbox", QRect(2, kGridTop, 399, kGridHeight));
    look_.paint(*textList_, std::nullopt, std::nullopt, Edge::Flat, 7);
    textList_->setStyleSheet(platform::fixedPitchFamilyRule());
    textList_->hide();
    // Qt reports row -1 when the list has no current line, and that is no line of the hour to
    // select.
    connect(textList_, &QListWidget::currentRowChanged, this, [this](int line) {
        if (grid_ && line >= 0)
            grid_->selectTextLine(line);
    });
    // The two small strips beside the grid: floating breaks out, the text list in and out.
    auto* fbreaks = button(&screen, "fbreakstrip", {402, kGridTop, 6, 118}, "");
    fbreaks->setToolTip("Delete every FBREAK of this hour and save");
    // Two strips of 118 with 2 units between them add up to 238, the height of the grid.
    auto* list = button(&screen, "liststrip", {402, kGridTop + 120, 6, 118}, "");
    list->setToolTip("The hour as a text list");

    breakLengths_ = label(&screen, "breaklengthpnl", {2, kGridTop + kGridHeight + 2, 405, 14},
                          "Displays length of breaks & song artists", sc::kNavy, 8);
}

void SchedulerScreen::buildButtons(QWidget& screen) {
    // k is the button's column from 0 to 7: column 7 starts at 2 + 7 * 51 = 359 and ends at 408,
    // inside the 409 units of the screen.
    auto at = [](int k, int top) { return QRect(2 + k * kButtonStep, top, kButtonWidth, 22); };
    button(&screen, "pnlKN4SchedSave", at(0, kButtonRow1), "SAVE");
    button(&screen, "pnlKN4SchedOpen", at(1, kButtonRow1), "Air");
    // Copy, Move and the two Cue buttons are kept in members, because the grid's view calls change
    // their colours and, for Copy, the caption.
    copy_ = button(&screen, "pnlKN4SchedCopy", at(2, kButtonRow1), "Copy");
    move_ = button(&screen, "pnlKN4SchedMove", at(3, kButtonRow1), "Move");
    button(&screen, "pnlKN4SchedClear", at(4, kButtonRow1), "Clear")
        ->setToolTip("Left click: delete the marked event. Right click: clear the hour");
    cueB_ = button(&screen, "pnlKN4SchedCueB", at(5, kButtonRow1), "< Cue");
    cueE_ = button(&screen, "pnlKN4SchedCueE", at(6, kButtonRow1), "Cue >");
    // The air-schedule label on its panel.
    auto* airPanel = button(&screen, "Panel161", at(7, kButtonRow1), "");
    auto* air =
        designed(new QLabel("Air Sched", airPanel), "airschedlbl", QRect(0, 0, kButtonWidth, 22));
    air->setAlignment(Qt::AlignCenter);
    look_.paint(*air, std::nullopt, sc::kWhite, Edge::Flat, 8, true);
    // The label covers the whole of Panel161, so the mouse reaches the label first, and clicked()
    // looks for airschedlbl and not for the panel's name.
    air->installEventFilter(this);

    button(&screen, "rotatehoursongsbtn", at(0, kButtonRow2), "Rot. Hour", 8)
        ->setToolTip("Rotate Hour SONGs: the hour's SONG events become library songs");
    button(&screen, "rotatedaysongsbtn", at(1, kButtonRow2), "Rot. Day", 8)
        ->setToolTip("Rotate Day SONGs: the day's SONG events become library songs");
    button(&screen, "weekselectbtn", at(2, kButtonRow2), "Weeks");
    // The buttons of the templates, the music merge, the import and export, the reports and
    // the hour checks: placed here, connected by their own parts.
    placedButton(&screen, "hourtemplatebtn", at(3, kButtonRow2), "Hour");
    // The placed buttons are not kept in members. The connect... methods find them by object name
    // to enable them, and clicked() decides by the same name, so the three places must agree.
    placedButton(&screen, "daytemplatebtn", at(4, kButtonRow2), "Day");
    placedButton(&screen, "mergemusicclockbtn", at(5, kButtonRow2), "Merge");
    placedButton(&screen, "importbtn", at(6, kButtonRow2), "Import");
    placedButton(&screen, "exportbtn", at(7, kButtonRow2), "Export");
    placedButton(&screen, "reportsbtn", at(0, kButtonRow3), "Reports");
    // The three checks' captions take two lines in their buttons.
    for (const auto& [name, k, caption] :
         {std::tuple{"checkhourbtn", 1, "Check Hour"}, std::tuple{"checkdaybtn", 2, "Check Day"},
          std::tuple{"checkweekbtn", 3, "Check Week"}})
        placedButton(&screen, name, at(k, kButtonRow3), caption)->setWordWrap(true);
    placedButton(&screen, "pnlKN4SchedAdd", at(4, kButtonRow3), "Add VT");
    // The grid's template loads: an hour template over the selected hour, a day template over
    // the selected day.
    placedButton(&screen, "hourloadbtn", at(5, kButtonRow3), "Ld Hour")
        ->setToolTip("Load an Hour Template into the selected hour");
    placedButton(&screen, "dayloadbtn", at(6, kButtonRow3), "Ld Day")
        ->setToolTip("Load a Day Template into the selected day");
    // The button spans two columns and the gap between them: 49 * 2 + 2 = 100, from x 53 to 153,
    // just before the week label at 155.
    placedButton(&screen, "Panel194", QRect(2 + kButtonStep, kButtonRow4, kButtonWidth * 2 + 2, 16),
                 "Play List")
        ->setToolTip("Save the hour shown as a Play List (one cart a line) for manual play");
    // The help button is the frame's (it opens the scheduling help topic).
    auto* help = designed(new QLabel("?", &screen), "schedhelpbtn", at(7, kButtonRow3));
    // Built without button(), so this class has no event filter on it and its clicks do not come
    // to clicked().
    help->setAlignment(Qt::AlignCenter);
    look_.paint(*help, sc::kButton, sc::kWhite, Edge::Raised, 12, true);
    // "Text" shows and hides the tagged texts of the selected line and the one above it.
    button(&screen, "VTtextbtn", {2, kButtonRow4, kButtonWidth, 16}, "Text", 8)
        ->setToolTip("Show or hide the tagged texts of the selected line and the line above");
    // The week shown, beside "Text" and "Play List".
    weekLabel_ =
        label(&screen, "weeklbl", {2 + 3 * kButtonStep, kButtonRow4, 405 - 3 * kButtonStep, 16},
              "Current week", sc::kMaroon, 10, true);
}

QLineEdit* SchedulerScreen::box(QWidget* parent, const char* name, QRect design) {
    auto* b = designed(new QLineEdit(parent), name, design);
    look_.paint(*b, sc::kWhite, sc::kBlack, Edge::Flat, 8);
    // textEdited comes from the operator's typing and not from setText(), so filling a box from
    // code does not come back as an edit.
    connect(b, &QLineEdit::textEdited, this, [this, b] { boxEdited(*b); });
    return b;
}

void SchedulerScreen::buildEventManager(QWidget& logDisplay) {
    myeventpnl_ = designed(new QLabel(&logDisplay), "myeventpnl", QRect(110, 8, 296, 86));
    look_.paint(*myeventpnl_, sc::kPanel, std::nullopt, Edge::Raised);
    auto* panel = myeventpnl_;
    eventtypebox_ = button(panel, "eventtypebox", {2, 2, 128, 18}, kExistingAudio, 8);
    label(panel, "lblx8", {132, 2, 28, 18}, "Trigger", sc::kWhite, 7);
    x8_ = button(panel, "x8", {160, 2, 34, 18}, "None", 8);
    // button() has painted it in button colours; white with black ink makes it look like the boxes
    // beside it.
    look_.setBackground(*x8_, sc::kWhite);
    look_.setInk(*x8_, sc::kBlack);
    x9_ = box(panel, "x9", {196, 2, 58, 18});
    x9_->setText("00:00:00.0");
    button(panel, "zarviksinsertbtn", {256, 2, 38, 18}, "Place", 9);

    label(panel, "lblX1", {2, 22, 58, 10}, "Cart no", sc::kWhite, 7);
    label(panel, "lblX2", {62, 22, 100, 10}, "Title", sc::kWhite, 7);
    label(panel, "lblX4", {210, 22, 44, 10}, "Length", sc::kWhite, 7);
    label(panel, "lblX5", {256, 22, 38, 10}, "Type", sc::kWhite, 7);
    X1_ = box(panel, "X1", {2, 32, 58, 16});
    X1_->setMaxLength(8);
    // The cart box needs more than textEdited: its Enter key, its clicks and the mouse coming over
    // it are caught in eventFilter().
    X1_->installEventFilter(this);
    X2_ = box(panel, "X2", {62, 32, 146, 16});
    X2_->setMaxLength(26);
    X4_ = box(panel, "X4", {210, 32, 44, 16});
    X5_ = box(panel, "X5", {256, 32, 38, 16});
    label(panel, "lblX3", {2, 50, 100, 10}, "Text", sc::kWhite, 7);
    label(panel, "lblX6", {174, 50, 38, 10}, "In", sc::kWhite, 7);
    label(panel, "lblX7", {214, 50, 38, 10}, "Out", sc::kWhite, 7);
    X3_ = box(panel, "X3", {2, 60, 170, 16});
    X6_ = box(panel, "X6", {174, 60, 38, 16});
    X7_ = box(panel, "X7", {214, 60, 38, 16});
    // Ties the eight boxes to the event fields they stand for, so that showEvent() can fill them
    // and boxEdited() can pass on typing without naming a field. A box added to the panel needs
    // its entry here as well.
    eventBoxes_ = std::make_unique<EventBoxes>(
        look_, std::initializer_list<std::pair<QLineEdit*, EventBox>>{{X1_, EventBox::Cart},
                                                                      {X2_, EventBox::Title},
                                                                      {X3_, EventBox::Text},
                                                                      {X4_, EventBox::Length},
                                                                      {X5_, EventBox::Type},
                                                                      {X6_, EventBox::In},
                                                                      {X7_, EventBox::Out},
                                                                      {x9_, EventBox::TimedStart}});
    commandbtn_ = button(panel, "commandbtn", {256, 60, 38, 16}, "?", 9);
    commandbtn_->hide();
    foundCart_ = label(panel, "cartfoundlbl", {2, 76, 170, 9}, "", sc::kAqua, 7);
    myeventpnl_->hide();

    // The lists that open under their boxes.
    auto list = [&](const char* name) {
        // The lists are children of the display and not of the event panel, which is 86 units high
        // and would cut them off. The rectangle here is a start value; showList() sets place and
        // size when it opens a list.
        auto* l = designed(new QListWidget(&logDisplay), name, QRect(0, 0, 150, 120));
        look_.paint(*l, std::nullopt, std::nullopt, Edge::Flat, 8);
        l->hide();
        connect(l, &QListWidget::itemClicked, this, [this, l](QListWidgetItem* item) {
            // The manager gets the row number and not the text, so a list must keep its lines in
            // the order showList() received them.
            if (events_)
                events_->listLineChosen(l->row(item));
        });
        return l;
    };
    eventlistbox_ = list("eventlistbox");
    songlistbox_ = list("songlistbox");
    sourcelistbox_ = list("sourcelistbox");
    triggerlistbox_ = list("triggerlistbox");
    // Must come after the lists are made, because it hides sourcelistbox_. The trigger controls
    // and the timed start then stay hidden until showAirPcControls(true) is called.
    showAirPcControls(false);
}

void SchedulerScreen::buildVoiceTrackTexts(QWidget& centre) {
    // Over the right half of the centre area, beside the schedule screen: the operator reads the
    // texts while the grid's rows stay in reach.
    displayVTtextpanel_ =
        designed(new QLabel(&centre), "displayVTtextpanel", QRect(412, 100, 384, 300));
    look_.paint(*displayVTtextpanel_, sc::kPanel, std::nullopt, Edge::Raised);
    auto* panel = displayVTtextpanel_;
    label(panel, "VTtextnextlbl", {6, 4, 372, 14}, "Selected line", sc::kWhite, 9, true);
    VTTaggedtextboxNext_ =
        designed(new QTextEdit(panel), "VTTaggedtextboxNext", QRect(6, 20, 372, 126));
    label(panel, "VTtextprevlbl", {6, 150, 372, 14}, "TAGGED TEXT... previous line", sc::kWhite, 9,
          true);
    VTTaggedtextboxPrev_ =
        designed(new QTextEdit(panel), "VTTaggedtextboxPrev", QRect(6, 166, 372, 128));
    // Read-only boxes still let the operator scroll, select and copy the text.
    for (QTextEdit* box : {VTTaggedtextboxNext_, VTTaggedtextboxPrev_})
        box->setReadOnly(true);
    displayVTtextpanel_->hide();
}

void SchedulerScreen::placeVoiceTrackTexts() {
    // Two conditions meet here: the operator's switch from the "Text" button and whether the
    // schedule screen is up. Leaving the screen hides the panel but keeps the switch, so the panel
    // comes back with the screen.
    const bool shown = showVTText_ && screenShown_;
    displayVTtextpanel_->setVisible(shown);
    if (shown)
        displayVTtextpanel_->raise();
}

void SchedulerScreen::attach(ScheduleGrid& grid, EventManager& events) {
    // Grid and manager must stay alive until detach(). The pointers are set before attachView(),
    // so they are ready for a call that comes back during it. The manager is set up again for its
    // present kind last, when both are joined to the screen.
    grid_ = &grid;
    events_ = &events;
    grid.attachView(*this);
    events.attachView(*this);
    events.SetupEventManager(events.kind());
}

// Has to be called before the grid, the manager or this screen goes, because the destructor does
// not do it. With the pointers null, clicks and typing meant for either are ignored, and a second
// call does nothing.
void SchedulerScreen::detach() {
    if (grid_)
        grid_->detachView();
    if (events_)
        events_->detachView();
    grid_ = nullptr;
    events_ = nullptr;
}

void SchedulerScreen::connectVoiceButton(std::function<void(bool)> voiceButton) {
    voiceButton_ = std::move(voiceButton);
    // parent() is the schedule panel given to the constructor, and findChild() searches below it
    // at every depth. Passing an empty function disables the button again.
    if (auto* b = parent()->findChild<QWidget*>("pnlKN4SchedAdd"))
        b->setEnabled(static_cast<bool>(voiceButton_));
}

void SchedulerScreen::connectImport(std::function<void()> importButton,
                                    std::function<void()> mergeButton) {
    importButton_ = std::move(importButton);
    mergeButton_ = std::move(mergeButton);
    // Import and Merge are enabled separately, so a caller can pass one function and leave the
    // other empty.
    if (auto* b = parent()->findChild<QWidget*>("importbtn"))
        b->setEnabled(static_cast<bool>(importButton_));
    if (auto* b = parent()->findChild<QWidget*>("mergemusicclockbtn"))
        b->setEnabled(static_cast<bool>(mergeButton_));
}

void SchedulerScreen::connectReports(ScheduleReportsScreen* reports) {
    reports_ = reports;
    // The report button and the three checks work on the same part, so a null pointer disables the
    // four together.
    for (const char* name : {"reportsbtn", "checkhourbtn", "checkdaybtn", "checkweekbtn"})
        if (auto* b = parent()->findChild<QWidget*>(name))
            b->setEnabled(reports != nullptr);
}

void SchedulerScreen::connectTemplates(ScheduleTemplates* templates, ScheduleExport* exporter) {
    templates_ = templates;
    exporter_ = exporter;
    for (const char* name : {"hourtemplatebtn", "daytemplatebtn", "hourloadbtn", "dayloadbtn"})
        if (auto* b = parent()->findChild<QWidget*>(name))
            b->setEnabled(templates != nullptr);
    if (auto* b = parent()->findChild<QWidget*>("exportbtn"))
        b->setEnabled(exporter != nullptr);
    // The export panel is joined to the same exporter as the button and lets go of it when null is
    // passed.
    if (exporter)
        exportPanel_->attach(*exporter);
    else
        exportPanel_->detach();
}

void SchedulerScreen::connectPlayListFiles(PlayListScheduleFiles* files) {
    playListFiles_ = files;
    // The files alone enable the button, but its click needs an attached grid too, since the rows
    // to save come from there.
    if (auto* b = parent()->findChild<QWidget*>("Panel194"))
        b->setEnabled(files != nullptr);
}

void SchedulerScreen::showEventManager(bool shown) {
    // Stored first, because placeVoiceTrackTexts() reads it to decide whether the text panel may
    // show.
    screenShown_ = shown;
    placeVoiceTrackTexts();
    myeventpnl_->setVisible(shown);
    if (eventManagerShown)
        eventManagerShown(shown);
    if (shown) {
        myeventpnl_->raise();
        return;
    }
    // The lists hang in the display beside the event panel, not inside it, so they would stay open
    // when the panel is hidden.
    for (QListWidget* l : {eventlistbox_, songlistbox_, sourcelistbox_, triggerlistbox_})
        l->hide();
}

void SchedulerScreen::leaving() {
    if (grid_)
        grid_->ScheduleChangedMessage();
}

void SchedulerScreen::showFirstHourAsLoaded() {
    if (grid_)
        grid_->showHourInMemory(1, 1);
}

// --- the grid's view ------------------------------------------------------------------------

void SchedulerScreen::showSelection(int day, int hour, const std::string& caption) {
    // The loops below recolour the seven day buttons and the twenty-four hour buttons afresh, so
    // the earlier selection need not be looked up to take its red away.
    selectedDay_ = day;
    selectedHour_ = hour;
    selectedschedlbl_->setText(QString::fromStdString(caption));
    // The selected day and hour are drawn red, the others in their normal look.
    for (int d = 1; d <= 7; ++d)
        look_.setBackground(*dayButtons_[static_cast<std::size_t>(d)],
                            d == day ? sc::kRed : sc::kButton);
    for (int h = 1; h <= 24; ++h)
        look_.setBackground(*hourButtons_[static_cast<std::size_t>(h)],
                            h == hour ? sc::kRed : sc::kButton);
}

void SchedulerScreen::paintRow(int row) {
    // The row must lie between 0 and kGridRows - 1; showRows() and showMarkedRow() keep to that
    // before they call.
    const GridRow& g = rows_[static_cast<std::size_t>(row)];
    auto [background, ink] = colours(g.look);
    // Column 1 is the cart number. A marked row without one keeps its normal colours, so an empty
    // line does not show the mark.
    if (row == markedRow_ && !g.cells[1].empty()) {
        background = sc::kMaroon;
        ink = sc::kWhite;
    }
    const QColor bg = qcolourOf(background);
    const QColor fg = qcolourOf(ink);
    for (int c = 0; c < kGridColumns; ++c) {
        QTableWidgetItem* item = strKN4Sched_->item(row, c);
        item->setText(QString::fromStdString(g.cells[static_cast<std::size_t>(c)]));
        item->setBackground(bg);
        item->setForeground(fg);
    }
}

void SchedulerScreen::showRows(const GridRows& rows) {
    // The copy lets showMarkedRow() repaint single rows later without asking the grid. The mark
    // belongs to the row number, so when new rows arrive it lies on whatever event now stands
    // there.
    rows_ = rows;
    for (int row = 0; row < kGridRows; ++row)
        paintRow(row);
}

void SchedulerScreen::showMarkedRow(int row) {
    const int old = markedRow_;
    // The new number is stored before the old row is painted, since paintRow() compares against
    // it: going from 3 to 5, row 3 loses the mark and row 5 gets it. A number outside the grid,
    // such as -1, just removes the mark.
    markedRow_ = row;
    if (old >= 0 && old < kGridRows)
        paintRow(old);
    if (row >= 0 && row < kGridRows) {
        paintRow(row);
        strKN4Sched_->scrollToItem(strKN4Sched_->item(row, 0));
    }
}

void SchedulerScreen::showTotalTime(const std::string& text) {
    totalTime_->setText(QString::fromStdString(text));
}

void SchedulerScreen::showPasteMode(bool on) {
    copy_->setText(on ? "Paste" : "Copy");
    look_.setBackground(*copy_, on ? sc::kYellow : sc::kButton);
    // The ink changes with the background, because white text would be hard to read on yellow.
    look_.setInk(*copy_, on ? sc::kBlack : sc::kWhite);
}

void SchedulerScreen::showMoveArmed(bool armed) {
    // The highlight colour (white) on the button face, as the text of an armed Move.
    look_.setBackground(*move_, armed ? sc::kWhite : sc::kButton);
    // Background and ink change places while Move is armed, so the caption stays readable on
    // white.
    look_.setInk(*move_, armed ? sc::kButton : sc::kWhite);
}

void SchedulerScreen::showCue(GridCue playing) {
    // Both buttons are set on every call, so a change from one cue to the other, or to none, also
    // clears the one lit before.
    look_.setBackground(*cueB_, playing == GridCue::FromStart ? sc::kAqua : sc::kButton);
    look_.setInk(*cueB_, playing == GridCue::FromStart ? sc::kBlack : sc::kWhite);
    look_.setBackground(*cueE_, playing == GridCue::NearEnd ? sc::kAqua : sc::kButton);
    look_.setInk(*cueE_, playing == GridCue::NearEnd ? sc::kBlack : sc::kWhite);
}

void SchedulerScreen::showBreakLengths(const std::string& text) {
    breakLengths_->setText(QString::fromStdString(text));
}

void SchedulerScreen::showTaggedTexts(const std::string& marked, const std::string& previous) {
    // DisplayBreakLengths: the boxes follow the selection (emptied where a cart has no text),
    // the panel shown while its button has it on.
    platform::showRichText(*VTTaggedtextboxNext_, marked);
    // The boxes are filled even while the panel is hidden, so that the "Text" button brings up the
    // texts of the present line at once.
    platform::showRichText(*VTTaggedtextboxPrev_, previous);
    placeVoiceTrackTexts();
}

void SchedulerScreen::showImportTime(const std::optional<std::string>& text) {
    // No value hides the label and empties it, while an empty string leaves it visible without
    // text.
    importTime_->setVisible(text.has_value());
    importTime_->setText(text ? QString::fromStdString(*text) : QString());
}

void SchedulerScreen::showTextList(const std::vector<std::string>& lines) {
    // Refilling can change the list's current row. The blocker keeps that from reaching
    // grid_->selectTextLine() as if the operator had picked a line.
    const QSignalBlocker quiet(textList_);
    textList_->clear();
    for (const auto& line : lines)
        textList_->addItem(QString::fromStdString(line));
}

void SchedulerScreen::scrollToTop() {
    strKN4Sched_->scrollToTop();
}

void SchedulerScreen::showHint(const std::string& text) {
    if (showHintLine)
        showHintLine(text);
}

// --- the event manager's view ---------------------------------------------------------------

void SchedulerScreen::showEvent(const std::string& kind, const EventFields& fields,
                                const EventEditable& editable, bool triggerFixed,
                                bool commandButton) {
    // While showing_ is set, boxEdited() ignores changes, so values put in by the program are not
    // written back to the manager as typing. It must be cleared again at the end, or typing would
    // stay without effect.
    showing_ = true;
    eventtypebox_->setText(QString::fromStdString(kind));
    eventBoxes_->show(fields, editable);
    x8_->setText(QString::fromStdString(fields.trigger));
    x8_->setEnabled(!triggerFixed);
    commandbtn_->setVisible(commandButton);
    showing_ = false;
}

void SchedulerScreen::showAirPcControls(bool shown) {
    // showList() reads this flag as well, to refuse the source list. The trigger's caption is not
    // kept in a member and is found by its name.
    airPcControls_ = shown;
    for (QWidget* w : {static_cast<QWidget*>(x8_), static_cast<QWidget*>(x9_),
                       myeventpnl_->findChild<QWidget*>("lblx8")})
        w->setVisible(shown);
    if (!shown)
        sourcelistbox_->hide();
}

void SchedulerScreen::showList(OpenList open, const std::vector<std::string>& lines) {
    QListWidget* lists[] = {eventlistbox_, songlistbox_, sourcelistbox_, triggerlistbox_};
    // Closing comes first, so at most one list is open afterwards, and OpenList::None is simply a
    // call that closes them. A source list asked for while the air controls are off also ends with
    // the lists closed.
    for (QListWidget* l : lists)
        l->hide();
    QListWidget* shown = nullptr;
    QWidget* under = nullptr;
    switch (open) {
    case OpenList::Kinds:
        shown = eventlistbox_;
        under = eventtypebox_;
        break;
    case OpenList::Songs:
        shown = songlistbox_;
        under = X1_;
        break;
    case OpenList::Sources:
        if (!airPcControls_)
            return; // a scheduling PC switches no sources
        shown = sourcelistbox_;
        under = X1_;
        break;
    case OpenList::Triggers:
        shown = triggerlistbox_;
        under = x8_;
        break;
    case OpenList::None:
        return;
    }
    shown->clear();
    for (const auto& line : lines)
        shown->addItem(QString::fromStdString(line));
    // The list opens under its box, inside the display.
    const QPoint at = under->mapTo(logDisplay_.data(), QPoint(0, under->height()));
    // An empty list has no row to measure and Qt answers -1, so 12 is the least row height. With
    // rows of 15, ten lines need 15 * 10 + 4 = 154; if less room is left below the box, the list
    // is cut to that room and scrolls.
    const int rowHeight = std::max(12, shown->sizeHintForRow(0));
    const int height = std::min(rowHeight * static_cast<int>(lines.size()) + 4,
                                logDisplay_->height() - at.y() - 2);
    // The list is at least as wide as the box it opens under and grows with its longest line.
    const int width = std::max(under->width(), shown->sizeHintForColumn(0) + 24);
    // A list too wide for its place moves left: in a display 409 wide, a list of width 150 under a
    // box at x 270 starts at 409 - 150 = 259.
    shown->setGeometry(std::min(at.x(), logDisplay_->width() - width), at.y(), width, height);
    shown->raise();
    shown->show();
}

void SchedulerScreen::showFoundCart(const std::string& cart) {
    foundCart_->setText(QString::fromStdString(cart));
}

void SchedulerScreen::selectCartText() {
    // With the whole text selected, the next character typed replaces the old number.
    X1_->selectAll();
}

void SchedulerScreen::boxEdited(QLineEdit& b) {
    // Without a manager there are no fields to write to, and while showing_ is set the change
    // comes from showEvent() and not from the operator.
    if (!events_ || showing_)
        return;
    eventBoxes_->typed(b, events_->fields);
}

// --- clicks and keys ------------------------------------------------------------------------

bool SchedulerScreen::eventFilter(QObject* watched, QEvent* event) {
    // Releases are used because the box has taken the key by then, so boxText() includes the new
    // character. Enter goes to cartEnter(); other keys, the arrows included, send the whole text.
    // Returning false leaves the box its normal handling.
    if (watched == X1_ && event->type() == QEvent::KeyRelease && events_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            events_->cartEnter();
        else
            events_->cartTyped(boxText(*X1_));
        return false;
    }
    if (watched == X1_ && event->type() == QEvent::MouseButtonRelease && events_) {
        events_->cartBoxClicked();
        return false;
    }
    if (watched == X1_ && event->type() == QEvent::Enter && events_) {
        // The hint is fetched as the mouse enters, before Qt shows the tool tip, so it fits the
        // manager's state at that moment.
        X1_->setToolTip(QString::fromStdString(events_->cartBoxHint()));
        return false;
    }
    // The box's remaining events must stop here: the base class would draw its edge lowered and
    // raised and report a click on it.
    if (watched == X1_)
        return false;
    if (watched == totalTime_) {
        // A plain label (no button edge): a left click opens the automation test screen.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && openTestScreen)
            openTestScreen();
        return false;
    }
    return ScreenControls::eventFilter(watched, event);
}

void SchedulerScreen::clicked(QWidget& control, Qt::MouseButton mouse) {
    // Buttons that also take the right mouse button come first, then the functions and parts that
    // are connected one by one, and the grid last. Callbacks and parts are checked for null before
    // use, and a name that matches nothing falls through without effect.
    const QString name = control.objectName();
    if (name == "pnlKN4SchedClear") {
        if (grid_)
            mouse == Qt::RightButton ? grid_->clearHour() : grid_->clearMarkedEvent();
        return;
    }
    if (name == "pnlKN4SchedAdd") {
        // The function gets true for a right click and false for a left one; a middle click is
        // dropped.
        if (voiceButton_ && (mouse == Qt::LeftButton || mouse == Qt::RightButton))
            voiceButton_(mouse == Qt::RightButton);
        return;
    }
    // From here on a click means the left button. Clear and Add VT stand above this test because
    // they use the right one as well.
    if (mouse != Qt::LeftButton)
        return;
    if (name == "VTtextbtn") {
        showVTText_ = !showVTText_; // VTtextbtnClick
        placeVoiceTrackTexts();
        return;
    }
    if (name == "airschedlbl") {
        if (openAirSchedule)
            openAirSchedule();
        return;
    }
    if (name == "importbtn") {
        if (importButton_)
            importButton_();
        return;
    }
    if (name == "mergemusicclockbtn") {
        if (mergeButton_)
            mergeButton_();
        return;
    }
    if (reports_) {
        if (name == "reportsbtn") {
            reports_->toggleReportPanel(); // Panel171Click
            return;
        }
        // Pairs the check buttons with their scopes, so that the three share one call.
        const std::pair<const char*, MissingFilesScope> checks[] = {
            {"checkhourbtn", MissingFilesScope::Hour},
            {"checkdaybtn", MissingFilesScope::Day},
            {"checkweekbtn", MissingFilesScope::Week}};
        for (const auto& [check, scope] : checks)
            if (name == check) {
                reports_->checkMissingFiles(scope);
                return;
            }
    }
    if (templates_ && name == "hourtemplatebtn") {
        templates_->saveHourTemplate(); // Panel58Click
        return;
    }
    if (templates_ && name == "daytemplatebtn") {
        templates_->saveDayTemplate(); // Panel133Click
        return;
    }
    if (templates_ && name == "hourloadbtn") {
        templates_->LoadSchedHourFromDisk();
        return;
    }
    if (templates_ && name == "dayloadbtn") {
        templates_->LoadSchedDayFromDisk();
        return;
    }
    if (exporter_ && name == "exportbtn") {
        // The exporter is asked first, and the panel opens only when it answers true.
        if (exporter_->askToOpenPanel()) // Panel90Click
            exportPanel_->open();
        return;
    }
    if (playListFiles_ && grid_ && name == "Panel194") {
        // The rows are taken from the grid itself and not from rows_, which is the copy kept for
        // painting.
        playListFiles_->saveGridHour(grid_->rows());
        return;
    }
    if (name == "weekselectbtn") {
        if (openWeekSelection)
            openWeekSelection();
        return;
    }
    // These four buttons need the event manager alone, so they are handled before the test for a
    // grid.
    if (events_) {
        if (name == "eventtypebox") {
            events_->typeButtonClicked();
            return;
        }
        if (name == "x8") {
            events_->triggerBoxClicked();
            return;
        }
        if (name == "zarviksinsertbtn") {
            events_->place();
            return;
        }
        if (name == "commandbtn") {
            events_->commandHelpClicked();
            return;
        }
    }
    if (!grid_)
        return;
    // Day and hour buttons are told apart by address, so the loop index is the day or hour number
    // and no name such as pnlSun has to be taken apart.
    for (int day = 1; day <= 7; ++day)
        if (&control == dayButtons_[static_cast<std::size_t>(day)]) {
            grid_->chooseDay(day);
            return;
        }
    for (int hour = 1; hour <= 24; ++hour)
        if (&control == hourButtons_[static_cast<std::size_t>(hour)]) {
            grid_->chooseHour(hour);
            return;
        }
    if (name == "pnlKN4SchedLeft")
        grid_->stepDay(-1);
    else if (name == "pnlKN4SchedRight")
        grid_->stepDay(+1);
    else if (name == "pnlKN4SchedHourLeft")
        grid_->stepHour(-1);
    else if (name == "pnlKN4SchedHourRight")
        grid_->stepHour(+1);
    else if (name == "pnlKN4SchedSave")
        grid_->save();
    else if (name == "pnlKN4SchedOpen")
        grid_->sendHourToAir();
    else if (name == "pnlKN4SchedCopy")
        grid_->copyOrEndPaste();
    else if (name == "pnlKN4SchedMove")
        grid_->pressMove();
    else if (name == "pnlKN4SchedCueB")
        grid_->cueFromStart();
    else if (name == "pnlKN4SchedCueE")
        grid_->cueNearEnd();
    else if (name == "rotatehoursongsbtn")
        grid_->rotateHourSongs();
    else if (name == "rotatedaysongsbtn")
        grid_->rotateDaySongs();
    else if (name == "fbreakstrip")
        grid_->deleteFloatingBreaksAndSave();
    else if (name == "ttl1")
        grid_->showSelectedHour();
    else if (name == "liststrip") {
        // isHidden() tells whether the list itself was hidden, whatever the state of its parents,
        // so the strip turns it on and off by turns. raise() puts it over the grid, which has the
        // same rectangle; the lines themselves come from showTextList().
        textList_->setVisible(textList_->isHidden());
        textList_->raise();
    }
}

} // namespace kestrane::schedules
