/*
 * Builds the log screen's controls into two host widgets and shows there what an attached
 * `LogScreen` holds. The log screen calls the `show...` methods when something changed, and these
 * read the lines, mode and texts back from it; clicks go the other way, through `clicked`, which
 * picks the operation by the control's object name. The on-air lists are a separate part that
 * exists only after `buildOnAirLogs` and is refreshed by `followOnAirLogs`. `screen_` is null
 * before `attach` and after `detach`, and the methods that need it then do nothing. The controls
 * belong to their host widgets and this class only keeps pointers to them.
 */
#include "main/links/windows/LogScreenWindow.h"
#include "platform/widgets/FixedPitchFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

#include <deque>
#include <string>

namespace kestrane::links {

namespace sc = schedules::screencolour;
using schedules::designed;
using schedules::Edge;

namespace {

// The list colours of the views as the frame's colour values (0x00BBGGRR).
std::uint32_t frameColour(std::uint32_t rgb) {
    // Swaps the lowest and the third byte and keeps the middle one: 0x112233 becomes 0x332211.
    // Applying it twice gives the first value again.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

constexpr std::uint32_t kPathColour = 14079702;  // `sortlogpnl`, `logpathpnl`
// Blue sits in the high byte of the frame's colour order; read as 0xRRGGBB this value would be
// red.
constexpr std::uint32_t kTitleBlue = 0xFF0000;   // the display's heading `Label539`
constexpr std::uint32_t kShadowColour = 4144959; // the floating panels' shadows

QListWidget* list(QWidget* parent, const char* name, QRect design, schedules::PanelLook& look) {
    auto* l = designed(new QListWidget(parent), name, design);
    look.paint(*l, sc::kWhite, sc::kBlack, Edge::Flat, 8);
    l->setStyleSheet(platform::fixedPitchFamilyRule());
    // Lets Qt measure one row and use its height for the others, which keeps long logs quick to
    // lay out. It relies on each row being one line in the same font.
    l->setUniformItemSizes(true);
    return l;
}

// `list` made to show `lines`. New lines come at the end and the oldest leave at the front, so
// a list that follows the log usually takes one line and perhaps gives up its first; anything
// else fills it anew.
void follow(QListWidget& list, const std::deque<std::string>& lines) {
    // Only rows near the two ends are compared, which keeps the check cheap for a long log. It
    // relies on lines already in the list not changing in between.
    const auto same = [&](int row, std::size_t line) {
        return list.item(row)->text().toStdString() == lines[line];
    };
    const int count = list.count();
    const std::size_t n = lines.size();
    // One line was added: rows A B against lines A B C match at A and at B, so only C is appended.
    // With at least one row and one line more than rows, `n` is at least 2 and `n - 2` cannot wrap
    // round.
    if (n > 0 && count > 0 && static_cast<std::size_t>(count) + 1 == n && same(0, 0) &&
        same(count - 1, n - 2)) {
        list.addItem(QString::fromStdString(lines.back()));
        return;
    }
    // One line came and the oldest left: rows A B C against lines B C D match with the rows
    // shifted by one, so A goes and D is appended. The test `n > 1` keeps `n - 2` from wrapping
    // round.
    if (n > 1 && count > 1 && static_cast<std::size_t>(count) == n && same(1, 0) &&
        same(count - 1, n - 2)) {
        // `takeItem` hands the item over to the caller, so it has to be deleted here.
        delete list.takeItem(0);
        list.addItem(QString::fromStdString(lines.back()));
        return;
    }
    if (static_cast<std::size_t>(count) == n && (n == 0 || (same(0, 0) && same(count - 1, n - 1))))
        return;
    list.clear();
    for (const auto& line : lines)
        list.addItem(QString::fromStdString(line));
}

} // namespace

LogScreenWindow::LogScreenWindow(QWidget& logpnl, QWidget& logDisplay, schedules::PanelLook& look)
    : ScreenControls(logpnl, look) {
    // The view buttons and "Create BMI Report".
    const std::pair<const char*, const char*> views[] = {{"errorlogbtn", "Recent Log"},
                                                         {"totallogbtn", "Total Log"},
                                                         {"spotlogbtn", "Spot Log"},
                                                         {"SpeedButton19", "Plain Log"}};
    // The array index matters: 0 to 3 are the recent, total, spot and plain views and 4, set
    // below, is the error page. `downs` in `showState` lists the modes in the same order. The
    // buttons stand 62 apart, at x 8, 70, 132 and 194.
    for (int i = 0; i < 4; ++i)
        viewButtons_[i] =
            button(&logpnl, views[i].first, {8 + 62 * i, 30, 60, 20}, views[i].second, 8);
    button(&logpnl, "SpeedButton7", {256, 30, 40, 20}, "Open", 8);
    // The error page: the carts that failed their check or were taken from the list.
    viewButtons_[4] = button(&logpnl, "errorpagebtn", {166, 6, 90, 20}, "Cart Errors", 8);
    viewButtons_[4]->setToolTip("The carts that could not be played or loaded, and why");
    button(&logpnl, "SpeedButton16", {300, 30, 101, 20}, "Create BMI Report", 8);

    // "Create Test Log" with its count: the play log filled up to just below its roll-over.
    button(&logpnl, "Button87", {8, 6, 100, 20}, "Create Test Log", 8)
        ->setToolTip("Fill PCLog.kst with the number of test lines in the box beside");
    testCount_ = designed(new QLineEdit("18995", &logpnl), "Edit22", QRect(110, 6, 50, 20));
    look_.paint(*testCount_, sc::kWhite, sc::kBlack, Edge::Flat, 8);

    // The total view's filter, or the spot view's two sort buttons, and the count.
    filterLabel_ = label(&logpnl, "Label630", {8, 54, 44, 18}, "Sort by:", sc::kBlack, 8, true);
    filter_ = designed(new QLineEdit(&logpnl), "Edit19", QRect(54, 54, 26, 18));
    look_.paint(*filter_, sc::kWhite, sc::kBlack, Edge::Flat, 8);
    filter_->setToolTip("Type letter of the lines the total log lists (empty: every line)");
    // Text typed while no log screen is attached is not lost: `attach` passes the box's content
    // on.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (screen_)
            screen_->setFilter(text.toStdString());
    });
    // The two sort buttons occupy the same row as the filter and its label, so `showState` shows
    // one pair or the other, depending on the mode.
    byCart_ = button(&logpnl, "SpeedButton17", {8, 54, 132, 18}, "Sort Spot Log by Cart #", 8);
    byDate_ = button(&logpnl, "SpeedButton18", {142, 54, 132, 18}, "Sort Spot Log by Date ", 8);
    count_ = button(&logpnl, "sizeofloglbl", {280, 54, 121, 18}, "# of Events", 8);

    columns_ =
        label(&logpnl, "logcolumnslbl", {8, 74, 393, 14},
              " T CART #   TITLE                             MM/DD/YY HR:MM:SS", sc::kBlack, 8);
    // Appended to the existing sheet, because `setStyleSheet` replaces the whole sheet and would
    // drop whatever rules the label already has.
    columns_->setStyleSheet(columns_->styleSheet() + platform::fixedPitchFamilyRule());
    // The recent list, the total list and the error page share one place, and `showState` brings
    // one of them forward. The error page starts at y 74 instead of 88 because it also takes the
    // room of the column heading; they all end at y 376.
    recent_ = list(&logpnl, "recenteventslistbox", {8, 88, 393, 288}, look_);
    total_ = list(&logpnl, "totalloglistbox", {8, 88, 393, 288}, look_);
    total_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    total_->hide();
    errorPage_ = designed(new QTextEdit(&logpnl), "rchError", QRect(8, 74, 393, 302));
    look_.paint(*errorPage_, sc::kWhite, sc::kBlack, Edge::Flat, 8);
    errorPage_->setStyleSheet(platform::fixedPitchFamilyRule());
    errorPage_->setReadOnly(true);
    errorPage_->setLineWrapMode(QTextEdit::NoWrap);
    errorPage_->hide();
    connect(total_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (screen_)
            screen_->lineClicked(static_cast<std::size_t>(total_->row(item)));
    });
    path_ = label(&logpnl, "logpathpnl", {8, 378, 393, 16}, "", sc::kBlack, 8);
    look_.setBackground(*path_, kPathColour);
    path_->hide();

    // The selection tools.
    tools_ = designed(new QLabel(&logpnl), "sortlogpnl", QRect(8, 396, 393, 38));
    look_.paint(*tools_, kPathColour, std::nullopt, Edge::Raised);
    button(tools_, "savefilteredlogbtn", {2, 4, 90, 30}, "View Selection", 8);
    auto* hint = label(tools_, "sortloghintlbl", {96, 2, 294, 34},
                       "click on a line in the list then drag the cursor to make a selection, "
                       "then click on View Selection",
                       sc::kBlack, 8);
    hint->setWordWrap(true);
    tools_->hide();

    // "Loading Log": the progress of a view being filled and its "Stop", over its shadow.
    const QRect loadingPlace(100, 180, 212, 62);
    loadingShadow_ = designed(new QLabel(&logpnl), "logschadow", loadingPlace.translated(15, 12));
    look_.paint(*loadingShadow_, kShadowColour, std::nullopt, Edge::Flat);
    loadingShadow_->hide();
    loading_ = designed(new QLabel(&logpnl), "loadinglogprogresspnl", loadingPlace);
    look_.paint(*loading_, sc::kPanel, std::nullopt, Edge::Raised);
    label(loading_, "Label540", {4, 2, 120, 18}, "Loading Log", sc::kWhite, 9, true)
        ->installEventFilter(this);
    auto* loadpnl = designed(new QLabel(loading_), "loadpnl", QRect(4, 22, 204, 14));
    look_.paint(*loadpnl, sc::kWhite, std::nullopt, Edge::Lowered);
    // The bar starts with no width and grows in `showState`. Its trough is 204 wide, so with 2
    // free on either side there is room for 200 design units.
    bar_ = designed(new QLabel(loadpnl), "loadprogresspnl", QRect(2, 2, 0, 10));
    look_.paint(*bar_, sc::kNavy, std::nullopt, Edge::Flat);
    button(loading_, "Panel78", {150, 38, 58, 20}, "Stop", 8);
    loading_->hide();

    // "Selection from Log" over the display.
    selectionPanel_ = designed(new QLabel(&logDisplay), "sortedlogpnl", QRect(80, 104, 320, 390));
    look_.paint(*selectionPanel_, sc::kPanel, std::nullopt, Edge::Raised);
    label(selectionPanel_, "sortedlogtitle", {6, 2, 200, 20}, "Selection from Log", sc::kWhite, 10,
          true);
    button(selectionPanel_, "Image68", {296, 3, 18, 18}, "X", 9);
    sorted_ = list(selectionPanel_, "sortedloglistbox", {6, 24, 308, 330}, look_);
    button(selectionPanel_, "savesortedlogbtn", {6, 360, 110, 24}, "Export Selection", 8);
    selectionPanel_->hide();

    byCart_->hide();
    byDate_->hide();
    // Looks for a heading that must already exist when this constructor runs. If there is none the
    // pointer stays null and `paintTitle` does nothing.
    title_ = logDisplay.findChild<QLabel*>("Label539", Qt::FindDirectChildrenOnly);
}

LogScreenWindow::~LogScreenWindow() {
    // Keeps the log screen from calling a view that no longer exists.
    detach();
}

void LogScreenWindow::attach(LogScreen& screen) {
    // A log screen attached earlier is released first, so that it does not go on reporting to this
    // window. `screen_` is set before `attachView`, so a call made from there already finds it.
    // The filter text is handed over before the lists are read.
    detach();
    screen_ = &screen;
    screen.attachView(*this);
    screen.setFilter(filter_->text().toStdString());
    showRecent();
    showList();
    showState();
}

void LogScreenWindow::detach() {
    // The lists keep their last content; they are filled anew by the next `attach`.
    if (screen_)
        screen_->detachView();
    screen_ = nullptr;
}

void LogScreenWindow::screenShown() {
    if (screen_)
        screen_->screenChosen();
}

void LogScreenWindow::showTitle(bool logShown) {
    // Remembered because the mode can change later while the same screen stays in front;
    // `showState` then repaints the title from this flag.
    logShown_ = logShown;
    paintTitle();
}

void LogScreenWindow::paintTitle() {
    if (!title_)
        return;
    // The log screen's title greys while the plain log file shows.
    const bool plain = logShown_ && screen_ && screen_->mode() == LogScreen::Mode::Plain;
    const std::uint32_t colour = plain ? sc::kGray : kTitleBlue;
    // Repaints only on a change. The starting value 0xFFFFFFFF lies outside the 0x00BBGGRR range,
    // so the first call paints in either case.
    if (colour != titleColour_) {
        titleColour_ = colour;
        look_.setBackground(*title_, colour);
    }
}

void LogScreenWindow::buildOnAirLogs(QWidget& host) {
    onAirLogs_ = &host;
    // Sizes come from the `design` property, so the layout is worked out in design units whatever
    // the current size of the host.
    const int width = host.property("design").toRect().width() - 8;
    const int height = host.property("design").toRect().height();
    // The 90 units cover the labels, the column heading and the gaps. For a height of 400, `third`
    // is 103 and the lists start at 24, 165 and 292. The last list gets what the division leaves
    // over, here 104, and so ends at 396, 4 above the bottom edge.
    const int third = (height - 90) / 3;
    label(&host, "Label463", {4, 4, width, 18}, "Event Log", sc::kWhite, 10, true)
        ->installEventFilter(this);
    onAirEvents_ = list(&host, "onairrecentlistbox", {4, 24, width, third}, look_);
    label(&host, "changeloglbl", {4, 28 + third, width, 18}, "Change Log", sc::kWhite, 10, true);
    auto* columns = label(&host, "airlogcolumnslbl", {4, 48 + third, width, 14},
                          " Time             Cart          Title", sc::kWhite, 8);
    columns->setStyleSheet(columns->styleSheet() + platform::fixedPitchFamilyRule());
    airLog_ = list(&host, "airloglistbox", {4, 62 + third, width, third}, look_);
    label(&host, "airerrorlbl", {4, 66 + 2 * third, width, 18}, "Error List", sc::kWhite, 10, true);
    airErrors_ =
        list(&host, "airerrorlistbox", {4, 86 + 2 * third, width, height - 90 - 2 * third}, look_);
}

void LogScreenWindow::onAirLogsShown() {
    // Must be called once the host is no longer hidden, since `followOnAirLogs` returns early for
    // a hidden one.
    followOnAirLogs();
}

void LogScreenWindow::followOnAirLogs() {
    // A hidden view does no work; it catches up when it is shown.
    if (!screen_ || !onAirLogs_ || onAirLogs_->isHidden())
        return;
    follow(*onAirEvents_, screen_->recentLines());
    onAirEvents_->scrollToBottom();
    // Taken before the update, so that the selection moves only when the number of changes differs
    // and otherwise stays where the user put it.
    const int before = airLog_->count();
    follow(*airLog_, screen_->airLogLines());
    // The newest change is selected and shown.
    if (airLog_->count() > 0 && airLog_->count() != before) {
        airLog_->setCurrentRow(airLog_->count() - 1);
        airLog_->scrollToBottom();
    }
    // The error list takes its newest line at the top.
    const auto& errors = screen_->airErrorLines();
    // `follow` expects new lines at the end and does not fit here. A new error changes the first
    // line or the count, so comparing these two is enough to notice it.
    const bool same =
        static_cast<std::size_t>(airErrors_->count()) == errors.size() &&
        (errors.empty() || airErrors_->item(0)->text().toStdString() == errors.front());
    if (!same) {
        airErrors_->clear();
        for (const auto& line : errors)
            airErrors_->addItem(QString::fromStdString(line));
    }
}

void LogScreenWindow::showAirLog() {
    followOnAirLogs();
}

void LogScreenWindow::showErrorPage() {
    if (!screen_)
        return;
    // A hidden page does no work; it is filled when its view is chosen.
    if (!errorPage_->isHidden()) {
        // The page is replaced as a whole, then the cursor goes to the end, which scrolls the last
        // line into view.
        QStringList lines;
        for (const auto& line : screen_->errorPageLines())
            lines << QString::fromStdString(line);
        errorPage_->setPlainText(lines.join('\n'));
        errorPage_->moveCursor(QTextCursor::End);
    }
    // Done even when the page is hidden, because the on-air "Error List" depends on the same news
    // and has its own visibility test.
    followOnAirLogs();
}

void LogScreenWindow::fillRecent() {
    // Uses `screen_` unchecked; the caller has to make sure that one is attached.
    follow(*recent_, screen_->recentLines());
}

void LogScreenWindow::showRecent() {
    if (screen_)
        fillRecent();
    // The on-air "Event Log" shows the same recent lines, so it is brought up to date along with
    // this list.
    followOnAirLogs();
}

void LogScreenWindow::showList() {
    if (!screen_)
        return;
    // Silences the list's own signals while its rows are cleared and refilled. Row i must stay
    // line i of `lines()`, because clicks and the selection are reported to the log screen as row
    // numbers.
    const QSignalBlocker quiet(total_);
    total_->clear();
    for (const auto& line : screen_->lines())
        total_->addItem(QString::fromStdString(line));
}

void LogScreenWindow::showLineAdded(std::size_t row) {
    // The line must already be in `lines()` when this is called; a row beyond the end is ignored.
    // Inserting at the same position keeps rows and lines in step without a refill, so the user's
    // selection survives.
    if (!screen_ || row >= screen_->lines().size())
        return;
    total_->insertItem(static_cast<int>(row), QString::fromStdString(screen_->lines()[row]));
}

void LogScreenWindow::showState() {
    if (!screen_)
        return;
    const LogScreen::Mode mode = screen_->mode();
    const bool recent = mode == LogScreen::Mode::Recent;
    const bool spot = mode == LogScreen::Mode::Spot;
    const bool errors = mode == LogScreen::Mode::Errors;
    // Read before the visibility changes below, to tell whether the error page is only now coming
    // into view.
    const bool wasErrors = errorPage_->isVisible();
    recent_->setVisible(recent);
    // The total list also serves the spot and plain views; the log screen supplies different lines
    // for them.
    total_->setVisible(!recent && !errors);
    errorPage_->setVisible(errors);
    (recent ? recent_ : errors ? static_cast<QWidget*>(errorPage_) : total_)->raise();
    // Comes after `setVisible`, since `showErrorPage` does not fill a page that is still hidden.
    if (errors && !wasErrors)
        showErrorPage();
    columns_->setVisible(recent || mode == LogScreen::Mode::Total);
    paintTitle();
    filterLabel_->setVisible(mode == LogScreen::Mode::Total);
    filter_->setVisible(mode == LogScreen::Mode::Total);
    byCart_->setVisible(spot);
    byDate_->setVisible(spot);
    // A lowered edge marks the order in use; outside the spot view both buttons are raised.
    look_.setEdge(*byCart_, spot && screen_->sorted() ? Edge::Lowered : Edge::Raised);
    look_.setEdge(*byDate_, spot && !screen_->sorted() ? Edge::Lowered : Edge::Raised);
    // Must match the order of `viewButtons_`, or the wrong button would look pressed.
    const LogScreen::Mode downs[] = {LogScreen::Mode::Recent, LogScreen::Mode::Total,
                                     LogScreen::Mode::Spot, LogScreen::Mode::Plain,
                                     LogScreen::Mode::Errors};
    for (int i = 0; i < 5; ++i)
        look_.setEdge(*viewButtons_[i], mode == downs[i] ? Edge::Lowered : Edge::Raised);
    if (const std::uint32_t colour = frameColour(screen_->listColour()); colour != colour_) {
        colour_ = colour;
        look_.setBackground(*total_, colour);
    }
    count_->setText(QString::fromStdString(screen_->countText()));
    path_->setText(QString::fromStdString(screen_->pathText()));
    // Of the five views, this leaves the path to the total and spot logs.
    path_->setVisible(!recent && !errors && mode != LogScreen::Mode::Plain);
    tools_->setVisible(screen_->selectionToolsShown() && !recent && !errors);
    loadingShadow_->setVisible(screen_->loading());
    loading_->setVisible(screen_->loading());
    if (screen_->loading()) {
        // The shadow is raised first so that the panel ends up on top of it, with both above the
        // lists.
        loadingShadow_->raise();
        loading_->raise();
    }
    // `progressWidth` is in design units, so it is scaled to the current size. The scale is taken
    // from the height because the width is what changes here: a design height of 10 shown as 15
    // gives 1.5, and a progress of 80 becomes 120. Without a design height the scale is 1.
    const QRect d = bar_->property("design").toRect();
    const double scale = d.height() > 0 ? bar_->height() / static_cast<double>(d.height()) : 1.0;
    bar_->resize(static_cast<int>(screen_->progressWidth() * scale), bar_->height());
    selectionPanel_->setVisible(screen_->selectionShown());
    if (screen_->selectionShown()) {
        selectionPanel_->raise();
        sorted_->clear();
        for (const auto& line : screen_->selection())
            sorted_->addItem(QString::fromStdString(line));
    }
}

void LogScreenWindow::clicked(QWidget& control, Qt::MouseButton mouse) {
    if (mouse != Qt::LeftButton)
        return;
    // The object names given at construction are the keys here, so renaming a control there means
    // changing it here too. A name that is not listed does nothing.
    const QString name = control.objectName();
    if (name == "SpeedButton16") {
        // Handled before the test for `screen_`, as the report does not need an attached log
        // screen. Calling an empty `std::function` would throw, hence the check.
        if (openMusicReport)
            openMusicReport();
        return;
    }
    if (!screen_)
        return;
    if (name == "Label463")
        screen_->clearAirLog();
    else if (name == "errorlogbtn")
        screen_->showRecentLog();
    else if (name == "totallogbtn")
        screen_->showTotalLog();
    else if (name == "spotlogbtn")
        screen_->showSpotLog();
    else if (name == "SpeedButton19")
        screen_->showPlainLog();
    else if (name == "errorpagebtn")
        screen_->showErrorPage();
    else if (name == "SpeedButton7")
        screen_->openLogFile();
    else if (name == "SpeedButton17")
        screen_->sortSpotLogByCart();
    else if (name == "SpeedButton18")
        screen_->sortSpotLogByDate();
    else if (name == "sizeofloglbl" || name == "Label540")
        screen_->countEvents();
    else if (name == "Panel78")
        screen_->stopLoading();
    else if (name == "Button87")
        screen_->createTestLog(testCount_->text().toStdString());
    else if (name == "Image68")
        screen_->closeSelection();
    else if (name == "savesortedlogbtn")
        screen_->exportSelection();
    else if (name == "savefilteredlogbtn") {
        std::vector<std::size_t> rows;
        // Qt returns the selected rows in no particular order, so they are not necessarily
        // ascending, and the vector is empty when nothing is selected. Each number is an index
        // into the log screen's `lines()`.
        for (const QModelIndex& index : total_->selectionModel()->selectedIndexes())
            rows.push_back(static_cast<std::size_t>(index.row()));
        screen_->viewSelection(rows);
    }
}

} // namespace kestrane::links
