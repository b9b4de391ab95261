#pragma once

#include "main/schedules/WeekFiles.h"
#include "main/schedules/WeekScheduleStore.h"
#include "main/schedules/windows/PanelLook.h"

#include <array>
#include <filesystem>

class QLabel;
class QListWidget;
class QWidget;

namespace platform {
class Clock;
}

namespace kestrane::schedules {

// The week-selection panel over the frame's right-hand display: the current week and the five
// following ones (`ss1` .. `ss6`, dates `Label706` .. `Label710`, file indicators `ww1` ..
// `ww5`), their twins on the week-template page (`st1` .. `st6`, `ws1` .. `ws5`) and the path
// of the schedule file in use (`Label597`, the frame's, placed here). The buttons call the week
// files' operations; the panel shows what they report.
class WeekSelectionPanel final : public ScreenControls, public WeekFilesView {
public:
    // `pathLabel`: the frame's Label597, which also shows a remote data root. `weekLabel`: the
    // scheduler screen's label naming the week the grid edits.
    WeekSelectionPanel(QWidget& logDisplay, QLabel& pathLabel, QLabel& weekLabel, PanelLook& look);

    void attach(WeekFiles& files, const WeekScheduleStore& store, const platform::Clock& clock,
                std::filesystem::path dataRoot);
    void detach();

    // Opens the panel filled anew (`SetupSelectSchedulesPnl`), or closes it.
    void toggle();
    bool shown() const;
    // Fills the panel for `today`.
    void SetupSelectSchedulesPnl(const platform::CivilTime& today);

    // --- WeekFilesView ---------------------------------------------------------------------
    void showSelectedWeek(int week) override;
    void showWeeks(const WeekSelection& weeks) override;
    void showSchedulePath(const std::string& text) override;
    void hideSchedulePath() override;
    void showTemplates(const std::vector<std::string>& names) override;
    void showWeekLabel(const std::string& text) override;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;

private:
    QLabel* panel_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    std::array<QLabel*, 6> ss_{};
    std::array<QLabel*, 6> st_{};
    std::array<QLabel*, 6> scheduleDates_{}; // the current week's, then Label706 .. Label710
    std::array<QLabel*, 6> templateDates_{};
    std::array<QLabel*, 5> ww_{};
    std::array<QLabel*, 5> ws_{};
    QListWidget* templates_ = nullptr; // templatefilelistbox
    WeekFiles* files_ = nullptr;
    int selectedWeek_ = 0;
    const WeekScheduleStore* store_ = nullptr;
    const platform::Clock* clock_ = nullptr;
    std::filesystem::path dataRoot_;
};

} // namespace kestrane::schedules
