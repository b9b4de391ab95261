#pragma once

#include "main/schedules/EventManager.h"
#include "main/schedules/PlayListScheduleFiles.h"
#include "main/schedules/ScheduleExport.h"
#include "main/schedules/ScheduleGrid.h"
#include "main/schedules/ScheduleReportsScreen.h"
#include "main/schedules/ScheduleTemplates.h"
#include "main/schedules/windows/EventBoxes.h"
#include "main/schedules/windows/ExportPanel.h"
#include "main/schedules/windows/PanelLook.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTextEdit;
class QWidget;

namespace kestrane::schedules {

// The SCHEDULER screen `schedulepnl` in the frame's right-hand display: the day and hour
// buttons, the week grid `strKN4Sched` of the selected hour, the grid's buttons, and the event
// manager panel `myeventpnl` with its pop-up lists. It shows the grid and the event manager
// through their views and forwards every click to their operations.
class SchedulerScreen final : public ScreenControls, public SchedulerView, public EventManagerView {
public:
    // Builds the screen's controls into the frame's `schedulepnl`; the event manager and the
    // lists go into the right-hand display `pnlLogDisplay` (design units of the frame).
    SchedulerScreen(QWidget& schedulepnl, QWidget& logDisplay, PanelLook& look);
    ~SchedulerScreen() override;

    void attach(ScheduleGrid& grid, EventManager& events);
    void detach();

    // The week grid (the frame sizes its columns with the window).
    QTableWidget& gridTable() { return *strKN4Sched_; }
    // The label under the buttons naming the week the grid edits (the week files show it).
    QLabel& weekLabel() { return *weekLabel_; }
    // The screen is chosen: the event manager shows (`myeventpnl` at its place).
    void showEventManager(bool shown);
    // The screen is left for another: an unsaved change of the week is offered for saving.
    void leaving();
    // Power-up: Sunday 12 AM of the week just loaded.
    void showFirstHourAsLoaded();
    // The event manager's controls of an air PC (`SetupForCompileOption`): "Trigger" with its
    // picker, the timed box and the source list. A scheduling PC's editor goes without them.
    void showAirPcControls(bool shown);
    // The air-schedule and week-selection buttons of the screen open these panels.
    std::function<void()> openAirSchedule;
    std::function<void()> openWeekSelection;
    // The total-time label opens and closes the automation test screen.
    std::function<void()> openTestScreen;
    // The frame's hint line.
    std::function<void(const std::string&)> showHintLine;
    // The event manager shown or hidden: its audio-event list follows it.
    std::function<void(bool shown)> eventManagerShown;
    // The schedule import's buttons: "Import" shows and hides the import window, "Merge" fills
    // the selected hour with auto-music. Enabled once connected.
    void connectImport(std::function<void()> importButton, std::function<void()> mergeButton);
    // The "Voice" button (`pnlKN4SchedAdd`): the voice-track recorder, told which mouse button
    // (true: the right one) pressed it. Enabled once connected.
    void connectVoiceButton(std::function<void(bool rightButton)> voiceButton);
    // "Reports" and the three missing-files checks; enabled while attached (null: greyed).
    void connectReports(ScheduleReportsScreen* reports);
    // The template group's "Hour" and "Day" saves and "Export", which opens `kn3exportpnl`;
    // enabled while connected (null: greyed).
    void connectTemplates(ScheduleTemplates* templates, ScheduleExport* exporter);
    // "Play List" (`Panel194`): the grid's hour saved as a list of carts for manual play.
    void connectPlayListFiles(PlayListScheduleFiles* files);
    ExportPanel& exportPanel() { return *exportPanel_; }

    // --- the grid's view -------------------------------------------------------------------
    void showSelection(int day, int hour, const std::string& caption) override;
    void showRows(const GridRows& rows) override;
    void showMarkedRow(int row) override;
    void showTotalTime(const std::string& text) override;
    void showPasteMode(bool on) override;
    void showMoveArmed(bool armed) override;
    void showCue(GridCue playing) override;
    void showBreakLengths(const std::string& text) override;
    void showTaggedTexts(const std::string& marked, const std::string& previous) override;
    void showImportTime(const std::optional<std::string>& text) override;
    void showTextList(const std::vector<std::string>& lines) override;
    void scrollToTop() override;
    void showHint(const std::string& text) override;

    // --- the event manager's view ----------------------------------------------------------
    void showEvent(const std::string& kind, const EventFields& fields,
                   const EventEditable& editable, bool triggerFixed, bool commandButton) override;
    void showList(OpenList list, const std::vector<std::string>& lines) override;
    void showFoundCart(const std::string& cart) override;
    void selectCartText() override;

protected:
    void clicked(QWidget& control, Qt::MouseButton button) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid(QWidget& screen);
    void buildButtons(QWidget& screen);
    void buildEventManager(QWidget& logDisplay);
    // The voice-track text panel displayVTtextpanel, beside the screen in the centre area.
    void buildVoiceTrackTexts(QWidget& centre);
    // Shown while its "Text" button has it on and the screen shows.
    void placeVoiceTrackTexts();
    void paintRow(int row);
    QLineEdit* box(QWidget* parent, const char* name, QRect design);
    void boxEdited(QLineEdit& box);

    QPointer<QWidget> logDisplay_;
    std::function<void()> importButton_;
    std::function<void()> mergeButton_;
    std::function<void(bool)> voiceButton_;
    ScheduleReportsScreen* reports_ = nullptr;
    ScheduleTemplates* templates_ = nullptr;
    ScheduleExport* exporter_ = nullptr;
    PlayListScheduleFiles* playListFiles_ = nullptr;
    ExportPanel* exportPanel_ = nullptr; // owned by the right-hand display
    ScheduleGrid* grid_ = nullptr;
    EventManager* events_ = nullptr;
    QTableWidget* strKN4Sched_ = nullptr;
    QListWidget* textList_ = nullptr;
    QLabel* selectedschedlbl_ = nullptr;
    QLabel* totalTime_ = nullptr;
    QLabel* importTime_ = nullptr;
    QLabel* breakLengths_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    // The voice-track texts: the selected line's and the one above it.
    QLabel* displayVTtextpanel_ = nullptr;
    QTextEdit* VTTaggedtextboxNext_ = nullptr;
    QTextEdit* VTTaggedtextboxPrev_ = nullptr;
    bool showVTText_ = false; // VTtextbtn's toggle
    bool screenShown_ = false;
    std::array<QLabel*, 8> dayButtons_{};   // 1..7
    std::array<QLabel*, 25> hourButtons_{}; // 1..24
    QLabel* copy_ = nullptr;
    QLabel* move_ = nullptr;
    QLabel* cueB_ = nullptr;
    QLabel* cueE_ = nullptr;
    // The event manager.
    QLabel* myeventpnl_ = nullptr;
    QLabel* eventtypebox_ = nullptr;
    QLabel* x8_ = nullptr;
    QLabel* commandbtn_ = nullptr;
    QLabel* foundCart_ = nullptr;
    QLineEdit* X1_ = nullptr;
    QLineEdit* X2_ = nullptr;
    QLineEdit* X3_ = nullptr;
    QLineEdit* X4_ = nullptr;
    QLineEdit* X5_ = nullptr;
    QLineEdit* X6_ = nullptr;
    QLineEdit* X7_ = nullptr;
    QLineEdit* x9_ = nullptr;
    std::unique_ptr<EventBoxes> eventBoxes_;
    bool airPcControls_ = false;
    QListWidget* eventlistbox_ = nullptr;
    QListWidget* songlistbox_ = nullptr;
    QListWidget* sourcelistbox_ = nullptr;
    QListWidget* triggerlistbox_ = nullptr;
    int selectedDay_ = 1;
    int selectedHour_ = 1;
    int markedRow_ = 0;
    GridRows rows_{};
    bool showing_ = false; // the core is filling the boxes: their edits are not the operator's
};

} // namespace kestrane::schedules
