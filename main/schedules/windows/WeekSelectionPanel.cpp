/*
 * Builds a pop-up panel listing six weeks, each with a schedule button and a template button, and
 * turns clicks on it into operations of the attached WeekFiles object. The panel registers itself
 * there as the view, and its show methods write dates, colours, paths and template names into the
 * controls. Clicks are matched by object name, so the names given while building are what the
 * handlers rely on. Until attach has run, and again after detach, the close button is the one
 * control that still acts.
 */
#include "main/schedules/windows/WeekSelectionPanel.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QListWidget>

namespace kestrane::schedules {

namespace sc = screencolour;

namespace {

// Indexed by week offset, 0 being the current week; the building loop reads exactly six entries.
constexpr const char* kWeekCaptions[] = {"Current Week", "Next Week", "Week Three",
                                         "Week Four",    "Week Five", "Week Six"};

} // namespace

WeekSelectionPanel::WeekSelectionPanel(QWidget& logDisplay, QLabel& pathLabel, QLabel& weekLabel,
                                       PanelLook& look)
    : ScreenControls(logDisplay, look), pathLabel_(&pathLabel), weekLabel_(&weekLabel) {
    panel_ = designed(new QLabel(&logDisplay), "selectschedpnl", QRect(30, 100, 350, 330));
    look_.paint(*panel_, sc::kSilver, std::nullopt, Edge::Raised);
    auto* p = panel_;
    label(p, "weekpnltitle", {8, 4, 260, 20}, "Schedule Weeks", sc::kNavy, 14, true);
    auto* close = button(p, "weekpnlclose", {318, 4, 24, 20}, "X", 11);
    look_.setBackground(*close, sc::kRed);
    label(p, "weekschedheading", {8, 28, 160, 14}, "Week schedules", sc::kBlack, 9, true);
    label(p, "weektemplheading", {180, 28, 160, 14}, "Week templates (traffic)", sc::kBlack, 9,
          true);
    // One row per week, 26 units apart: k = 2 gives top = 96 and the buttons ss3 and st3. The
    // names count from 1, the arrays and week numbers from 0.
    for (int k = 0; k < 6; ++k) {
        const int top = 44 + k * 26;
        const std::string n = std::to_string(k + 1);
        ss_[static_cast<std::size_t>(k)] =
            button(p, ("ss" + n).c_str(), {8, top, 80, 20}, kWeekCaptions[k], 8);
        st_[static_cast<std::size_t>(k)] =
            button(p, ("st" + n).c_str(), {180, top, 80, 20}, kWeekCaptions[k], 8);
        // The dates of the five following Sundays are Label706 .. Label710.
        const std::string dateName = k == 0 ? "ssdate1" : "Label" + std::to_string(705 + k);
        scheduleDates_[static_cast<std::size_t>(k)] =
            label(p, dateName.c_str(), {92, top, 64, 20}, "", sc::kBlack, 9);
        templateDates_[static_cast<std::size_t>(k)] =
            label(p, ("stdate" + n).c_str(), {264, top, 64, 20}, "", sc::kBlack, 9);
        // The current week gets no file markers, so the marker arrays hold five entries, shifted
        // by one: row k uses index k - 1.
        if (k > 0) {
            const std::string w = std::to_string(k);
            ww_[static_cast<std::size_t>(k - 1)] =
                label(p, ("ww" + w).c_str(), {158, top + 4, 12, 12}, "");
            ws_[static_cast<std::size_t>(k - 1)] =
                label(p, ("ws" + w).c_str(), {330, top + 4, 12, 12}, "");
            look_.setEdge(*ww_[static_cast<std::size_t>(k - 1)], Edge::Lowered);
            look_.setEdge(*ws_[static_cast<std::size_t>(k - 1)], Edge::Lowered);
        }
    }
    const char* operations[] = {"Save Week as Template", "Copy Template to Week",
                                "Delete Selected Week", "Delete Selected Template"};
    // Creates Panel175 to Panel178 from left to right; attach, detach and clicked find the buttons
    // by these names.
    for (int k = 0; k < 4; ++k) {
        auto* b = placedButton(p, ("Panel" + std::to_string(175 + k)).c_str(),
                               {8 + k * 84, 204, 80, 28}, operations[k]);
        b->setWordWrap(true);
    }
    templates_ = designed(new QListWidget(p), "templatefilelistbox", QRect(8, 238, 334, 32));
    label(p, "schedfileheading", {8, 278, 196, 14}, "Schedule file in use:", sc::kBlack, 8, true);
    // Remote and Local: the data root the station works on (another PC's, or this PC's own).
    button(p, "SpeedButton15", {214, 273, 62, 18}, "Remote", 8);
    button(p, "SpeedButton14", {280, 273, 62, 18}, "Local", 8);
    // The label is handed in from outside and becomes a child of the panel, so it moves, hides and
    // is destroyed with it.
    pathLabel.setParent(p);
    designed(&pathLabel, "Label597", QRect(8, 292, 334, 28));
    pathLabel.setWordWrap(true);
    pathLabel.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    look_.paint(pathLabel, sc::kWhite, sc::kBlack, Edge::Lowered, 8);
    // An explicit hide keeps the label out of sight when the panel is shown, until
    // showSchedulePath turns it on.
    pathLabel.hide();
    panel_->hide();
}

// Keeps the addresses of files, store and clock, so all three must outlive the attachment; only
// the data root is kept by value.
void WeekSelectionPanel::attach(WeekFiles& files, const WeekScheduleStore& store,
                                const platform::Clock& clock, std::filesystem::path dataRoot) {
    files_ = &files;
    files.attachView(*this);
    for (int k = 175; k <= 178; ++k)
        if (auto* b = panel_->findChild<QWidget*>("Panel" + QString::number(k)))
            b->setEnabled(true);
    store_ = &store;
    clock_ = &clock;
    dataRoot_ = std::move(dataRoot);
}

// The view is unregistered while the pointer is still set, then the pointers are cleared, which
// makes later clicks and refreshes do nothing.
void WeekSelectionPanel::detach() {
    if (files_)
        files_->detachView();
    files_ = nullptr;
    for (int k = 175; k <= 178; ++k)
        if (auto* b = panel_->findChild<QWidget*>("Panel" + QString::number(k)))
            b->setEnabled(false);
    store_ = nullptr;
    clock_ = nullptr;
}

bool WeekSelectionPanel::shown() const {
    // Asks for the panel's own hidden flag rather than its visibility on screen, so an open panel
    // counts as shown even while its parent is hidden.
    return !panel_->isHidden();
}

// When opening, the contents are refreshed before the panel is raised and shown, so it doesn't
// appear with old dates.
void WeekSelectionPanel::toggle() {
    if (shown()) {
        panel_->hide();
        return;
    }
    if (files_)
        files_->refresh();
    else if (clock_)
        SetupSelectSchedulesPnl(clock_->localTime());
    panel_->raise();
    panel_->show();
}

void WeekSelectionPanel::SetupSelectSchedulesPnl(const platform::CivilTime& today) {
    if (!store_)
        return;
    // The namespace qualifier is needed: the member of the same name would otherwise hide the free
    // function that works out the weeks.
    showWeeks(schedules::SetupSelectSchedulesPnl(today, dataRoot_));
    showSchedulePath(store_->schedFilePath().string());
}

void WeekSelectionPanel::showWeeks(const WeekSelection& weeks) {
    for (std::size_t k = 0; k < 6; ++k) {
        const QString date = QString::fromStdString(weeks.sundayDates[k]);
        scheduleDates_[k]->setText(date);
        templateDates_[k]->setText(date);
    }
    // Index 0 here is next week, not the current one: weekFileExists[0] colours the markers in the
    // second row, in both columns.
    for (std::size_t k = 0; k < 5; ++k) {
        // A week whose file exists is yellow, one without aqua.
        const std::uint32_t colour = weeks.weekFileExists[k] ? sc::kYellow : sc::kAqua;
        for (QLabel* w : {ww_[k], ws_[k]})
            look_.setBackground(*w, colour);
    }
    // Applies the remembered selection again, so a refresh of the dates keeps the chosen week
    // highlighted.
    showSelectedWeek(selectedWeek_);
}

// Takes the offset from 0 to 5 and highlights that week in both columns, whichever one was
// clicked. A value outside the range leaves all the buttons aqua.
void WeekSelectionPanel::showSelectedWeek(int week) {
    selectedWeek_ = week;
    for (std::size_t k = 0; k < 6; ++k) {
        const std::uint32_t colour = static_cast<int>(k) == week ? sc::kYellow : sc::kAqua;
        look_.setBackground(*ss_[k], colour);
        look_.setBackground(*st_[k], colour);
    }
}

void WeekSelectionPanel::showSchedulePath(const std::string& text) {
    pathLabel_->setText(QString::fromStdString(text));
    pathLabel_->show();
}

void WeekSelectionPanel::showWeekLabel(const std::string& text) {
    weekLabel_->setText(QString::fromStdString(text));
}

void WeekSelectionPanel::hideSchedulePath() {
    pathLabel_->hide();
}

// Refilling drops the operator's earlier choice and selects the first name, so copy and delete
// then act on that one unless another is picked.
void WeekSelectionPanel::showTemplates(const std::vector<std::string>& names) {
    templates_->clear();
    for (const auto& n : names)
        templates_->addItem(QString::fromStdString(n));
    if (templates_->count() > 0)
        templates_->setCurrentRow(0);
}

void WeekSelectionPanel::clicked(QWidget& control, Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    const QString name = control.objectName();
    // Handled before the check for files_, so the panel can be closed while detached.
    if (name == "weekpnlclose") {
        panel_->hide();
        return;
    }
    if (!files_)
        return;
    // The name is copied out of the list item, so it stays valid if the operation refills the
    // list.
    const std::string chosen =
        templates_->currentItem() ? templates_->currentItem()->text().toStdString() : "";
    // Finds the week from the button name: st3 matches at k = 2 and calls selectWeek with 2 and
    // the traffic page.
    for (int k = 0; k < 6; ++k) {
        const QString n = QString::number(k + 1);
        const bool schedulePage = name == "ss" + n;
        if (!schedulePage && name != "st" + n)
            continue;
        // Both buttons of the first row lead to the same call, which takes no page; the page
        // matters from the second row on.
        if (k == 0) // ss1Click
            files_->selectCurrentWeek();
        else // ss2Click
            files_->selectWeek(k, schedulePage ? WeekPage::Schedule : WeekPage::Traffic);
        return;
    }
    // Copying and deleting a template need a chosen name and are skipped without one; saving and
    // deleting the week work on the selection held by files_.
    if (name == "Panel175")
        files_->saveWeekAsTemplate();
    else if (name == "Panel176" && !chosen.empty())
        files_->copyTemplateToWeek(chosen);
    else if (name == "Panel177")
        files_->deleteSelectedWeek();
    else if (name == "Panel178" && !chosen.empty())
        files_->deleteTemplate(chosen);
    else if (name == "SpeedButton15")
        files_->mapToRemote();
    else if (name == "SpeedButton14")
        files_->useLocalRoot();
}

} // namespace kestrane::schedules
