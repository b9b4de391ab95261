#pragma once

#include "main/automation/AutomationEngine.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/automation/windows/MusicSchedulingPanel.h"
#include "main/automation/windows/RandomTemplatePanel.h"
#include "main/links/windows/LogScreenWindow.h"
#include "main/playback/CartWall.h"
#include "main/playback/OnAirScreen.h"
#include "main/playback/PlayList.h"
#include "main/playback/PlayListFiles.h"
#include "main/playback/windows/BriselWindow.h"
#include "main/schedules/PlayListScheduleFiles.h"
#include "main/schedules/windows/AirSchedulePanel.h"
#include "main/schedules/windows/NewEventWindow.h"
#include "main/schedules/windows/ScheduleReportsPanel.h"
#include "main/schedules/windows/SchedulerScreen.h"
#include "main/schedules/windows/WeekSelectionPanel.h"
#include "main/shell/DemoPlayer.h"
#include "main/shell/MainScreen.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/MonitorCompanion.h"
#include "main/shell/OnAirOptions.h"
#include "main/shell/PowerUp.h"
#include "main/shell/ScreenLayout.h"
#include "main/shell/StartUpLog.h"
#include "main/shell/windows/MainLook.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTextEdit;

namespace platform {
class Dialogs;
class LedDigit;
} // namespace platform

namespace kestrane::links {
class EventLog;
}

namespace kestrane::library {
class SearchKeyboard;
class SearchPanel;
} // namespace kestrane::library

namespace kestrane::recording {
class RecorderWindow;
}

namespace kestrane::shell {

class AboutWindow;
class PcToolsPanel;
class SetupScreen;
class TaggedTextWindow;

// The main window TfrmKestrane: the frame every screen of the main program hangs in. It is
// designed on an 800 x 600 canvas and scaled once to the screen: the player stack with its
// clock strip and LED read-outs on the left, the right-hand list with the cart display, the
// bottom strip, the right-hand display of the log, scheduler and recorder screens, and the
// floating panels (menu, message, notice, help, about). It shows the station through the views
// of the parts it hangs on and forwards the operator's clicks to their operations; the rules
// live in the core classes (MainScreen above all). It can be built without being shown (tests,
// and the moments of start-up before the event loop runs).
class MainWindow final : public QMainWindow,
                         public MainWindowCreationView,
                         public MainScreenView,
                         public automation::ClockView,
                         public automation::AutomationView,
                         public playback::OnAirView,
                         public playback::CartWallView,
                         public playback::LevelsView,
                         public PowerUpView,
                         public StartUpLogView,
                         public DemoView,
                         public MonitorView,
                         public OnAirOptionsView,
                         public automation::SpecialEventView {
    Q_OBJECT
public:
    // `screen`: the screen the window is laid out for (the primary screen's size by default).
    explicit MainWindow(QSize screen = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The parts of the running station the window shows and works on; all outlive the window's
    // attachment (detachStation() before they go).
    struct Station {
        MainScreen& screen;
        platform::Dialogs& dialogs;
        playback::PlayList& playList;
        automation::AutomationEngine& engine;
        automation::ClockTimers& clock;
        playback::OnAirScreen& onAir;
        playback::CartWall& cartWall;
        playback::PlayerLevels& levels;
        links::EventLog& log;
        OptionStore& options;
        playback::PlayListFiles& playListFiles;
        schedules::PlayListScheduleFiles& playListSchedules;
        OnAirOptions& onAirOptions;
        std::filesystem::path rootDir;
    };
    void attachStation(const Station& station);
    void detachStation();
    // The about window (splash and progress), the tagged-text window and the audio-engine
    // window, created with the main window.
    void attachWindows(AboutWindow* about, TaggedTextWindow* taggedText,
                       playback::BriselWindow* engineWindow, QWidget* loadScreen);
    // The HTTP client window, opened by a click on the clock's first figure (nullptr: none).
    void attachHttpWindow(QWidget* window) { httpWindow_ = window; }
    // The FTP window the second figure of the clock opens.
    void attachFtpWindow(QWidget* window) { ftpWindow_ = window; }

    // The PC tools: the demo player the TRAINING button, the pointer and F1 work on, and the
    // PC tools panel (null: none).
    void attachTools(DemoPlayer* demo, PcToolsPanel* pcTools);
    // The random-play template panel the RANDOM label opens and the music scheduling panel the
    // options' "Music" opens (null: none).
    void attachMusicPanels(automation::RandomTemplatePanel* randomTemplate,
                           automation::MusicSchedulingPanel* musicScheduling);
    // Every panel of the other windows lies in its place here: those styled by sheets of
    // their own take the window's font.
    void panelsAttached() { look_.fontSheetPanels(*this); }
    // The program's other windows the demo's click script works in, by class name (the main
    // window is this one). An empty list detaches them.
    void attachDemoWindows(const std::vector<std::pair<std::string, QWidget*>>& windows);
    // The control a script step works on, or why the step would be passed over.
    struct DemoTarget {
        QWidget* control = nullptr;
        DemoStepOutcome outcome = DemoStepOutcome::NoWindow;
    };
    DemoTarget demoTarget(const DemoScriptStep& step);
    // A key released here or in another window of the program, as the screen demo takes it:
    // F1 (without Ctrl or Alt) while a demo plays performs its next step. True when taken.
    bool demoKeyReleased(int key, Qt::KeyboardModifiers modifiers);
    // `Label781Click`: the PC tools panel shown over the centre.
    void openPcToolsPanel();
    // `SaveScreenToJpeg` (Ctrl+F1 or Alt+F1): the screen, else this window, saved as a JPEG
    // picture where the operator chooses (the desktop's "Manual Pictures" first).
    void SaveScreenToJpeg();

    // The library's panel lock: the scan and the cart checks show their state through it.
    void libraryLocksPanels(bool locked);
    void showOpeningPanel();
    void hideOpeningPanel();
    void showOpeningProgress(const std::string& line) override;

    // --- the creation's view ------------------------------------------------------------------
    void fillPortList(const std::vector<std::string>& names) override;
    void showLibrarySize(const std::string& text) override;
    void showRemoteRoot(const std::string& text) override;
    void hideRemoteRoot() override;
    void applySchedulingLayout() override;
    void AssignArraysInFormCreate() override;
    void PositionObjectsInFormCreate() override;
    void ScaleForm() override;
    void PositionObjectsInFormCreateAfterScaleby() override;
    void CompileasSchedule() override;
    void ChangeParents() override;
    void useHighlightColorOnEditPanels() override;

    double screenScale() const { return screenScale_; }
    QSize screenSize() const { return screen_; }

    // --- the display glue's view --------------------------------------------------------------
    void showMainControlsEnabled(bool enabled) override;
    void showMessagePanel(const std::string& text, int style) override;
    void hideMessagePanel() override;
    void showNotice(const std::string& text) override;
    void showCaption(const std::string& caption) override;
    void showHelpPanel(bool shown) override;
    void focusMainPanel() override;
    void ledRowChanged(int row) override;
    void showUnitStatus(const std::string& text, ColourValue colour) override;
    void showTimePanel(const TimePanel& panel) override;
    void showPlayerPanelColours(const std::array<ColourValue, 7>& colours) override;
    void showCartWallColours(const std::array<ColourValue, 30>& colours) override;
    void showPlayerColours(const std::array<ColourValue, 3>& colours) override;
    void showListRowColours(const std::array<ColourValue, 30>& colours) override;
    void showTextures(bool shown) override;
    void toggleEngineWindow() override;
    bool engineWindowShown() const override;
    void showHelpTopic(const std::string& caption,
                       const std::optional<std::string>& richText) override;

    // --- the clocks' view ---------------------------------------------------------------------
    void maximiseMainWindow() override;
    void showClockLed(std::int32_t sysTenths) override;
    bool clockLedShowsTenths() const override { return false; } // whole seconds
    void showDate(const std::string& dateText) override;
    bool showsReadouts() const override { return station_ != nullptr; }
    void showNextEventLabels(const automation::NextEventLabels& labels) override;
    void showTimedMarks(const std::array<bool, 6>& marks) override;
    void showNextEventLed(const automation::NextEventReadout& readout) override;
    void showTimeToNextTimedEvent(const std::string& time) override;
    void statusLed(const std::string& led, std::uint32_t colour) override;
    void animate(int pos, std::uint32_t colour) override;
    void holdRepeatClick(int button) override;
    bool aboutShown() const override;
    bool openingPanelShown() const override;
    bool messagePanelShown() const override;
    bool messageLabelFont() const override;

    // --- automation's view --------------------------------------------------------------------
    void automationControls() override;
    void manualControls() override;
    void showWaitingToStop(bool shown) override;
    void resetOneClick() override;
    void lookChanged(const automation::AutomationLook& look) override;
    void playerIndicator(int player, bool playing) override;
    void showPlayerTimes(int player, std::int32_t remainingTenths,
                         std::int32_t introLeftTenths) override;

    // --- the on-air screen's view ------------------------------------------------------------
    void lineChanged(int line) override;
    void rowChanged(int row) override;
    void toolsChanged() override;
    void showHint(const std::string& text) override;

    // --- the cart wall's view (MainWindowWall.cpp) ----------------------------------------------
    void wallChanged() override;
    void copyRowChanged(int row) override;
    void focusSearchField() override;

    // --- the level controls' view -------------------------------------------------------------
    void showFadePanel(bool shown, const std::string& text) override;
    void showMutePanel(bool shown) override;
    void showDeckMute(int deck, bool muted) override;

    // --- power-up's view ----------------------------------------------------------------------
    void showPowerupPosition(const std::string& text) override;
    void showInitFilesPosition(const std::string& text) override;
    void arrangeScreen() override;
    void showHelp(const std::string& rtf) override;
    void openingFinished() override;
    bool messagePanelShowing() const override;
    void ShowMyMessage(const std::string& text) override;

    // --- the start-up log's view --------------------------------------------------------------
    void showAboutProgress(const std::string& line) override;
    void showInterfaceUnitStatus(const std::string& line) override;

    // --- the smaller panels' views (MainWindowAids.cpp) ---------------------------------------
    bool specialEventPanelVisible() const override;
    void hideSpecialEventPanel() override;
    void showActionText(const std::string& text) override;
    void showValues(const PowerUpValues& values) override;
    void showSerialPortHelp(const std::string& rtf) override;
    void defaultCursor() override;
    void pressModeButton(ModeButton button) override;
    void setKeyboardOptionCaptions(const std::string& caption) override;
    // The list's test picture `panel65` opens the automation test screen (null: nothing).
    std::function<void()> openTestScreen;
    // ListBox20 of the report panel lists the merge log the schedule import keeps in `log`.
    void showMergeLogOf(QListWidget& log);
    // The technician's test mode is on: the report panel's Label448 shows its merge log.
    void showTestMode(bool on) { testMode_ = on; }

    // --- the demo player's and the watchdog companion's views -------------------------------
    void setScreensToAir() override;
    void showPointerCentred() override;
    void hidePointer() override;
    void pointerToFront() override;
    void pointerColour(bool red) override;
    bool movePointer(int x, int y) override;
    bool pressKey(int virtualKey) override;
    DemoStepOutcome operate(const DemoScriptStep& step) override;
    void showMonitorLed(bool shown) override;

    // --- the stack's OPTIONS side (MainWindowOptions.cpp) ------------------------------------
    void optionsChanged() override;

    // --- operator actions (the click handlers) ------------------------------------------------
    // `Openpanel`: a floating panel shown centred (with its shadow) or hidden.
    void Openpanel(QWidget& panel);
    // A floating panel's place: centred over the working area, in its parent's coordinates.
    void centreOverWorkingArea(QWidget& panel);
    // How much larger than on a 1024 x 768 screen the texts that keep sizes of their own (the
    // rich-text bodies) are drawn on this one, in thousandths.
    int textGrowth() const;
    // The main screens: "Air", "Schedule", "Log", "Recorder".
    void chooseScreen(const std::string& screen);
    // The way back from the program's other windows (the recorder screen, the Library
    // Manager): the window shown in front and focused, on that screen; "Recorder" brings the
    // recorder screen back over it, as the RECORDER button does.
    void showOnScreen(const std::string& screen);
    const std::string& currentScreen() const { return currentScreen_; }
    // `Label297Click`: the main menu shown or hidden.
    void toggleMainMenu();
    void hideMainMenu();
    // The menu's operations and the way into the setup screen; the search keyboard panel the
    // SEARCH button of the right-hand list opens, and the keyboard whose backspace and cart
    // display paging repeat while held. Null: their buttons stay greyed or do nothing.
    void attachSetupScreen(SetupScreen* screen, library::SearchPanel* searchPanel,
                           library::SearchKeyboard* keyboard);
    // The area the floating panels lie on.
    QWidget* centralArea() const { return central_; }
    // The bottom strip the search keyboard lies on.
    QWidget* bottomStrip() const { return named("pnlBottomStrip"); }
    // `schedhelpbtnClick` for the three help buttons.
    void openHelpTopic(HelpTopic topic);
    // `Label650Click`: the about panel.
    void openAboutPanel();
    // A play-list row's tag mark clicked: the cart's tagged text shown or hidden.
    void openTaggedTextOfPlayer(int row);

    // The schedules' screens hung in the right-hand display: the SCHEDULER screen with its
    // event manager, the air-schedule screen and the week-selection panel.
    schedules::SchedulerScreen& schedulerScreen() { return *scheduler_; }
    schedules::AirSchedulePanel& airSchedulePanel() { return *airSchedulePanel_; }
    schedules::WeekSelectionPanel& weekSelectionPanel() { return *weekPanel_; }
    // The directory's new-event panel over the right half, which the directory menu's
    // NEW EVENT opens (`openNewEventPanel`, set by the program's windows).
    schedules::NewEventWindow& newEventWindow() { return *newEventWindow_; }
    std::function<void()> openNewEventPanel;
    // A panel over the right half's rows, below the view bar down to BACK and FORWARD, as the
    // logs and the games take it.
    void placeOverRows(QWidget& panel);
    // A button added below the directory menu's others, the menu growing by one row.
    QLabel* addRightMenuButton(const char* name, const QString& caption);
    // The SCHEDULER screen's report panels and the LOG screen's controls.
    schedules::ScheduleReportsPanel& scheduleReportsPanel() { return *reportsPanel_; }
    links::LogScreenWindow& logScreenWindow() { return *logScreen_; }

    // FormCloseQuery: asked whenever the window is to close; true lets it close. Unset: it
    // closes.
    std::function<bool()> closeQuery;
    // The program's other two full-screen windows: the recorder screen TACMForm, which
    // "Recorder" shows in place of this window, and the library window Tmusicform (set by the
    // program's windows; null: the frame's own recorder panel shows, and LIBRARY leaves this
    // window up).
    void attachScreenWindows(recording::RecorderWindow* recorder, QWidget* library);
    // LIBRARY (`exitpnlbtnClick`), from the main menu or the recorder screen: the opening panel
    // and the menu closed, the grey background, and the library window in front in place of
    // this window and the recorder screen.
    void showLibraryScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame's panels for the screen chosen (`schedpnlbtnClick` without the windows).
    void arrangeFor(const std::string& screen);
    // The three full-screen windows show one at a time: `shown` in front and focused, with the
    // screen demo's pointer on it, and the other two hidden, so the operator always has the
    // screen buttons of the one in front to go on with.
    enum class ScreenWindow { Main, Recorder, Library };
    void showScreenWindow(ScreenWindow shown);
    // The demo pointer moved onto `window` (this one, or another window it then lies over).
    void placePointerOn(QWidget& window);
    class FrameLook;

    QLabel* make(QWidget* parent, const char* name, ScreenRect design, const QString& caption = {});
    // The same for a label whose text changes every second (a clock, a count-down).
    QLabel* makeReadout(QWidget* parent, const char* name, ScreenRect design,
                        const QString& caption = {});
    QLabel* place(QLabel* label, const char* name, ScreenRect design);
    QLabel* picture(QWidget* parent, const char* name, Texture texture);
    // The child of that object name. Looked up once and kept: the clocks ask for the same few
    // read-outs many times a second, and a search walks the whole window.
    QWidget* named(const char* name) const;
    void buildClockStrip(QWidget* stack);
    void buildPlayers(QWidget* stack);
    void buildTools(QWidget* stack);
    void buildList();
    void buildBottomStrip();
    void buildLogDisplay();
    void buildFloatingPanels();
    void buildLeds();
    void ledPanel(QWidget* panel, int row, const std::vector<std::pair<int, const char*>>& digits);
    void layoutLeds(int row);
    void placeLedPanels();
    // Applies the window's style sheet when a tone is new to it (or the scale changed); inside
    // a LookBatch it waits for the batch's end.
    void applyLook();
    class LookBatch;
    void scaleWindow();
    // One control at its scaled design place (a control added after the frame was scaled).
    void scaleToDesign(QWidget& control);
    void fullScreenFrame(bool fullHeight);
    void SetUpForContemporaryScreenDisplay();
    void refreshPlayers();
    // The on-air screen (MainWindowAir.cpp): its controls beyond the frame's, and the lines,
    // tools and rows painted from the screen's state.
    void buildAirControls();
    void paintLine(int line);
    // A line whose running time alone changed: its time label and indicator only.
    void paintLineTime(int line);
    void paintLineIndicator(int line, const playback::ScreenLine& l);
    void paintTools();
    // The list's own tools as the play mode and the copy editor allow them.
    void paintListTools();
    void paintRow(int row);
    void placeLed(int player, int line, bool intro);
    // The stack's OPTIONS side (MainWindowOptions.cpp): OPTIONS/STACK, the option menu and the
    // on-air options.
    void buildOptionsControls();
    bool optionsClicked(QWidget& control);
    void optionsHovered(QWidget& control);
    void restOptionButtons();
    // The search controls after a search option changed: the field emptied with the search.
    void searchOptionsChanged();
    // The front "R" button shown as the options and random play stand.
    void showFrontRandom();
    std::array<QLabel*, kOptionButtons> optionButtons_{};
    std::array<QCheckBox*, kOnAirOptions> optionChecks_{};
    std::array<QRect, kOnAirOptions> optionSlots_{}; // the boxes' places, top to bottom
    // The controls as automation last set them (true: `AutomationDisable`); none before.
    std::optional<bool> automationControls_;
    // The right half's view bar, sort menu, panels and the bank copy editor
    // (MainWindowWall.cpp).
    void buildWallControls();
    void paintCopyRow(int row);
    void placeGamesView(QWidget& host);
    bool wallClicked(QWidget& control);
    bool wallPressed(QWidget& control);
    void wallHovered(QWidget& control);
    int copyRowOfControl(const QWidget& control) const;
    std::array<QLabel*, 31> copyRowPanels_{};
    std::array<std::array<QLabel*, 31>, 4> copyColumnLabels_{};
    ColourValue paintColour(playback::Paint paint, ColourValue idle) const;
    bool airClicked(QWidget& control);
    bool airPressed(QWidget& control);
    bool airMoved(QWidget& control, int globalY);
    void airReleased(QWidget& control);
    int lineOfControl(const QWidget& control) const;
    int rowOfControl(const QWidget& control) const;
    HintScreen hintScreen() const;
    void mouseOverControl(QWidget& control);
    bool keyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    // Escape on a floating panel that closes by a control of its own: that control, worked for
    // the panel in front. False when none is shown.
    bool closeFrontPanelByEscape();
    bool keyUp(int key, Qt::KeyboardModifiers modifiers);
    bool pressed(QWidget& control, Qt::MouseButton button);
    bool released(QWidget& control, Qt::MouseButton button);
    // True when the click was taken (it goes no further).
    bool clicked(QWidget& control);
    void stepList(int button);
    // A press on one of the search screen's held buttons (cart display Back, Forward and step,
    // the backspace); false for other controls.
    bool libraryPressed(QWidget& control);
    void showDirectoryStep();
    // The smaller panels and controls (MainWindowAids.cpp): the test controls, "Special List
    // Events" with its explanation, the special-event panel, the mode buttons, and the pictures
    // that open and close the right-hand menu.
    void buildAids();
    bool aidsClicked(QWidget& control);
    // `Label288MouseDown`: a date warning hides while the mouse is held on it.
    bool dateWarningPressed(QWidget& control);
    void dateWarningReleased();
    // `FormKeyDown` with the serial command panel showing: the key in its read-out Label622.
    void showKeyReadout(int key, const QString& text);
    QPointer<QWidget> heldDateWarning_;
    bool testMode_ = false;
    QLabel* specialeventpnl_ = nullptr;
    QLabel* specialeventlbl_ = nullptr;

    QSize screen_;
    MainLook look_;
    int lookBatches_ = 0; // LookBatch scopes open
    mutable std::unordered_map<std::string, QPointer<QWidget>> namedChildren_;
    // The look as the screens of other subsystems take it; declared before the widgets.
    std::unique_ptr<FrameLook> frameLook_;
    double screenScale_ = 1.0;
    int permille_ = 1000;
    bool flatLookApplied_ = false;
    bool soundSetupDone_ = false;
    std::string currentScreen_ = "Air";
    std::unique_ptr<Station> station_;
    SetupScreen* setupScreen_ = nullptr;
    library::SearchPanel* searchPanel_ = nullptr;
    library::SearchKeyboard* searchKeyboard_ = nullptr;
    QPointer<AboutWindow> about_;
    QPointer<TaggedTextWindow> taggedText_;
    QPointer<playback::BriselWindow> engineWindow_;
    QPointer<QWidget> loadScreen_;
    QPointer<QWidget> httpWindow_;
    QPointer<QWidget> ftpWindow_;
    std::unique_ptr<MainScreen::PanelsHold> libraryHold_;
    std::unique_ptr<MainScreen::PanelsLock> openingLock_;

    // The frame's main areas.
    QWidget* central_ = nullptr;
    QLabel* pnlleft_ = nullptr;
    QLabel* pnlcenter_ = nullptr;
    QLabel* pnlStack_ = nullptr;
    QLabel* pnlList_ = nullptr;
    QLabel* Panel30_ = nullptr;
    QLabel* pnlLogDisplay_ = nullptr;
    QLabel* pnlLogDisplayShadow_ = nullptr;
    QLabel* pnlMessage_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    QLabel* imgMessage_ = nullptr;
    QLabel* pnlShadow_ = nullptr;
    QLabel* pnlschadow_ = nullptr;
    QLabel* mymessagepnl_ = nullptr;
    QTextEdit* mymessagememo_ = nullptr;
    QLabel* pnlHelp_ = nullptr;
    QTextEdit* rchHelp_ = nullptr;
    QLabel* helppnl_ = nullptr;
    QLabel* helplbl_ = nullptr;
    QTextEdit* RichEdit1_ = nullptr;
    QLabel* aboutpnl_ = nullptr;
    QTextEdit* aboutrichedit_ = nullptr;
    QLabel* openingpnl_ = nullptr;
    QLabel* openingFlash_ = nullptr;
    QLabel* MAINMENUPNL_ = nullptr;
    QTableWidget* strKN4Sched_ = nullptr;
    schedules::SchedulerScreen* scheduler_ = nullptr;
    schedules::ScheduleReportsPanel* reportsPanel_ = nullptr;
    links::LogScreenWindow* logScreen_ = nullptr;
    schedules::AirSchedulePanel* airSchedulePanel_ = nullptr;
    schedules::NewEventWindow* newEventWindow_ = nullptr;
    schedules::WeekSelectionPanel* weekPanel_ = nullptr;
    QComboBox* cbports_ = nullptr;
    QLabel* Label662_ = nullptr;
    QLabel* Label597_ = nullptr;

    // The control tables (AssignArraysInFormCreate), 1-based where the documents count so.
    std::array<QLabel*, 7> playerPanels_{};
    std::array<QLabel*, 7> playerIndPanels_{};
    std::array<QLabel*, 7> playerInfoPanels_{};
    std::array<QLabel*, 7> playerCartLabels_{};
    std::array<QLabel*, 7> playerTitleLabels_{};
    std::array<QLabel*, 7> playerTextLabels_{};
    std::array<QLabel*, 7> playerTimeLabels_{};
    std::array<QLabel*, 7> playerIntroExtroLabels_{};
    std::array<QLabel*, 7> playerTagLabels_{};
    // The "P 1,2,3" markers of each line: its white bar and strip, and the three players'
    // squares on the strip.
    std::array<std::array<QLabel*, 2>, 7> markerStrips_{};
    std::array<std::array<QLabel*, 3>, 7> markerShapes_{};
    // The "Timed" labels `tlbl1`..`tlbl6`: a click acts as player k's tagged-text label.
    std::array<QLabel*, 7> playerTimedLabels_{};
    std::array<QLabel*, 7> listNumberPanels_{};
    std::array<std::string, 7> playerTagFiles_{};
    std::array<QLabel*, 31> listRowPanels_{};
    std::array<std::array<QLabel*, 31>, 5> listColumnLabels_{};
    std::array<QLabel*, 13> menuButtons_{};
    std::array<ColourValue, 13> menuColours_{};
    std::vector<QWidget*> mainControlGroups_;
    std::array<ColourValue, 31> rowColours_{};
    // The LED digits by row and position (null where a row has no control).
    std::array<std::array<platform::LedDigit*, kLedPositions + 1>, kLedRows + 1> leds_{};
    // What each digit control was last given: a row's time changes one or two figures a tenth.
    std::array<std::array<std::optional<LedDigit>, kLedPositions + 1>, kLedRows + 1> shownLeds_{};
    std::array<QLabel*, kLedRows + 1> ledPanels_{};
    std::array<ColourValue, 4> playerColours_{0, 0xFABD74, 0x9494FE, 0xC6FEAB};
    std::array<ColourValue, 8> playerPanelColours_{};
    std::map<std::string, ScreenPoint> homePositions_;
    // The knob being dragged on the fader panel (0 the master, -1 none).
    int draggedKnob_ = -1;
    int pressY_ = 0; // the global y of the last mouse press
    // The line each player's LED read-outs stand on (0 none), the on-air screen's last hint.
    std::array<int, 4> ledLine_{};
    // The start labels `lblP1start`, `lblP2start` of the automation players' cued events and
    // the line each stands on (0 none); made on the first line that shows one.
    std::array<QLabel*, 3> startLabels_{};
    std::array<int, 3> startLine_{};
    void placeStartLabel(int line, const playback::ScreenLine& l);
    // Each stack line (1..6) as it was last painted whole.
    std::array<std::optional<playback::ScreenLine>, 7> paintedLines_{};
    std::string hint_;
    DemoPlayer* demo_ = nullptr;
    std::map<std::string, QPointer<QWidget>, std::less<>> demoWindows_;
    QPointer<recording::RecorderWindow> recorderWindow_;
    QPointer<QWidget> libraryWindow_;
    QPointer<PcToolsPanel> pcTools_;
    QPointer<automation::RandomTemplatePanel> randomTemplate_;
    QPointer<automation::MusicSchedulingPanel> musicScheduling_;
    // The bottom bar's search field, typed into in place of the on-screen keyboard.
    QLineEdit* edit29_ = nullptr;
    QLabel* demopointer_ = nullptr;
    QLabel* monitorLED_ = nullptr;
};

} // namespace kestrane::shell
