#pragma once

#include "main/shell/ColourText.h"
#include "main/shell/HintRules.h"
#include "main/shell/LedReadouts.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The display glue of the main window TfrmKestrane, the part of it that is decided without a
// screen: the lock of the main controls around long operations and modal-style panels, the
// message and notice panels, the hint line in the title bar and the help mode, the LED
// read-outs, the 12/24-hour clock, the player and cart-wall colours, the texture option and
// the help topics. The main window shows it through its view and forwards its clicks here.
namespace kestrane::shell {

// What the interface unit tells the main window: whether it answers on its serial line and the
// two-character status it reports (`corvexPresent`, `corvexSwitcherState`).
class UnitStatus {
public:
    virtual ~UnitStatus() = default;
    virtual bool present() const = 0;
    virtual std::string switcherState() const = 0;
    // The name of the program switcher's channel, for its hint.
    virtual std::string switcherChannel() const = 0;
};

// The help topics of the log, scheduler and recorder screens: a rich-text file of the help
// folder and the caption of the help panel.
enum class HelpTopic { Scheduling, Logs, Recording };
struct HelpTopicText {
    const char* file; // in "KestraneHelp" under the data root
    const char* caption;
};
HelpTopicText helpTopicOf(HelpTopic topic);

// The time panel `newlooktimepnl` with the call letters `calllbl` and the random-play label
// `randomlbl`.
struct TimePanel {
    std::string time;
    std::string callLetters; // empty: the label is hidden
    bool randomShown = false;
    bool operator==(const TimePanel&) const = default;
};

// The time of day as the time panel shows it: 24-hour "H:MM:SS", or the long 12-hour form
// "h:mm:ss AM".
std::string timeOfDayText(const platform::CivilTime& now, bool clockIs24Hour);

// What the display glue shows. The main window implements it; its defaults show nothing.
class MainScreenView {
public:
    virtual ~MainScreenView() = default;
    // The main control groups usable or locked (`PanelsEnable`, `PanelsDisable`).
    virtual void showMainControlsEnabled(bool /*enabled*/) {}
    // The message panel pnlMessage with its drop shadow: `text` in the look of `style` (1 and 2
    // plain, on the red and the blue texture; 3 and 4 script; any other keeps the look).
    virtual void showMessagePanel(const std::string& /*text*/, int /*style*/) {}
    virtual void hideMessagePanel() {}
    // The notice panel mymessagepnl (locks nothing).
    virtual void showNotice(const std::string& /*text*/) {}
    // The window's caption (the hint line).
    virtual void showCaption(const std::string& /*caption*/) {}
    // The help panel pnlHelp (shown while the help mode is grayed).
    virtual void showHelpPanel(bool /*shown*/) {}
    // The keyboard focus goes to the main panel.
    virtual void focusMainPanel() {}
    // A row of the LED table changed (figures, visibility or colours).
    virtual void ledRowChanged(int /*row*/) {}
    // The unit status panel pgpnl: the text in `colour`, or (an empty text) blank in the
    // colour of the date-time strip.
    virtual void showUnitStatus(const std::string& /*text*/, ColourValue /*colour*/) {}
    virtual void showTimePanel(const TimePanel& /*panel*/) {}
    // The six player panels and the library display's player panel (seventh).
    virtual void showPlayerPanelColours(const std::array<ColourValue, 7>& /*colours*/) {}
    // The 30 cart-wall rows.
    virtual void showCartWallColours(const std::array<ColourValue, 30>& /*colours*/) {}
    // The 30 rows of the right-hand list in these colours (the colour ripple).
    virtual void showListRowColours(const std::array<ColourValue, 30>& /*colours*/) {}
    // The three player colours (after they were made unique).
    virtual void showPlayerColours(const std::array<ColourValue, 3>& /*colours*/) {}
    // The background pictures (texture option).
    virtual void showTextures(bool /*shown*/) {}
    // `pnlVisualizationClick`: the audio-engine window opened or closed.
    virtual void toggleEngineWindow() {}
    virtual bool engineWindowShown() const { return false; }
    // The help panel helppnl with a help topic: its caption and the rich text (none: the file
    // is missing or unreadable and the panel keeps what it showed).
    virtual void showHelpTopic(const std::string& /*caption*/,
                               const std::optional<std::string>& /*richText*/) {}
};

// Told of each main screen an operator chooses ("Air", "Schedule", "Log" or "Recorder").
class ScreenChoiceListener {
public:
    virtual ~ScreenChoiceListener() = default;
    virtual void screenChosen(const std::string& screen) = 0;
};

class MainScreen final : public SetupFileView {
public:
    // A lock of the main controls held by one operation (`PanelsDisable`); released when it
    // goes or by release() (`PanelsEnable`).
    class PanelsLock {
    public:
        PanelsLock() = default;
        ~PanelsLock() { release(); }
        PanelsLock(PanelsLock&& other) noexcept : screen_(std::exchange(other.screen_, nullptr)) {}
        PanelsLock& operator=(PanelsLock&& other) noexcept;
        PanelsLock(const PanelsLock&) = delete;
        PanelsLock& operator=(const PanelsLock&) = delete;
        void release();
        bool held() const { return screen_ != nullptr; }

    private:
        friend class MainScreen;
        explicit PanelsLock(MainScreen* screen) : screen_(screen) {}
        MainScreen* screen_ = nullptr;
    };

    // A caller that tells the controls' state by showing it (locked, unlocked, locked again)
    // rather than by pairs: it holds at most one lock, however often it says "locked".
    class PanelsHold {
    public:
        explicit PanelsHold(MainScreen& screen) : screen_(screen) {}
        void set(bool locked);
        bool held() const { return lock_.held(); }

    private:
        MainScreen& screen_;
        PanelsLock lock_;
    };

    MainScreen(SetupOptions& options, OptionStore& store, const std::filesystem::path& rootDir,
               bool airPc, UnitStatus& unit, std::mt19937& random, platform::TimerService& timers);
    // The view goes first: the message's lock, released last, shows nothing.
    ~MainScreen() override { view_ = &noView_; }
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    void attachView(MainScreenView& view) { attach(view); }
    void detachView() { attach(noView_); }

    // The window title of the operating mode, in front of the hint.
    std::string modeTitle = "Kestrane-Ombrix";

    // --- the main controls ------------------------------------------------------------------
    [[nodiscard]] PanelsLock lockPanels();
    bool panelsEnabled() const { return panelsEnabled_; }
    int panelLocks() const { return locks_; }

    // --- the message and notice panels ------------------------------------------------------
    // `Shadow`: the message shown in `style`, the main controls locked while it shows.
    void Shadow(const std::string& text, int style);
    // A click on the message, or Enter while it shows.
    void closeMessage();
    // The main clock closes the message once it has shown 2 s (script) or 4 s (plain).
    void closeMessageAfterItsTime() { closeMessage(); }
    bool messageShown() const { return messageShown_; }
    // The message is in the script face (it closes after 2 s, a plain one after 4 s).
    bool messageInScript() const { return messageScript_; }
    void ShowMyMessage(const std::string& text) { view_->showNotice(text); }

    // --- hints and the help mode --------------------------------------------------------------
    HintLine& hints() { return hints_; }
    // The mouse moved over `control`; `screen` tells what the window shows (the core state is
    // filled in here).
    void mouseOver(std::string_view control, HintScreen screen);
    // The first main-clock tick: the library's first load begins and the help mode is set from
    // the setup file's help option.
    void applyHelpOption();
    bool firstTickDone() const { return dirLoaded_; }
    // `chkHelpClick`: the help mode changed.
    void setHelpMode(CheckState state);
    // `lblHelpClick`: the help panel's heading closes it and switches the shared hints off.
    void closeHelpPanel();
    // The same where the panel shows (the help mode is grayed): a sort choice's way out of it.
    void closeShownHelpPanel() {
        if (options_.chkHelp == CheckState::Grayed)
            closeHelpPanel();
    }
    // Every main-clock tick: the caption with the hint line.
    void showHintLine();
    // Main-clock ticks left until the next library update check (for the PL5 hint).
    void setLibraryCheckTicksLeft(int ticks) { libraryCheckTicksLeft_ = ticks; }

    // --- LED read-outs ------------------------------------------------------------------------
    const LedReadouts& leds() const { return leds_; }
    // The clock row shows the time of day (hours 1..12 in the 12-hour mode).
    void showClockTime(std::int32_t sysTenths);
    // The schedule clock's row shows the time to the next timed event, break or end of the
    // list (hh:mm:ss.t), with the hint that says which (`nextEventHint`).
    void showScheduleTime(std::int32_t tenths, const std::string& hint);
    const std::string& nextEventHint() const { return nextEventHint_; }
    // A player's time (row 4..6), indicator (7..9) and intro (10..12) read-outs.
    void showPlayerTimes(int player, std::int32_t remainingTenths, std::int32_t introLeftTenths);
    // `LEDColors` on a row.
    void colourLedRow(ColourValue colour, int row, int first, int last);
    // `LEDTimeColors` on the row of a panel.
    void colourLedPanel(LedPanel panel, ColourValue colour, int first, int last);
    // `MyStatusLEDS`: the unit status text, on every main-clock tick.
    void MyStatusLEDS(bool on);

    // --- the clock mode and the time panel --------------------------------------------------
    bool clockIs24Hour() const { return clockIs24Hour_; }
    // At power-up: "Twelve hour clock.txt" present gives the 12-hour clock.
    void setTwelveHourClock(bool twelveHour) { clockIs24Hour_ = !twelveHour; }
    // `newlooktimepnlClick`: the other mode, kept in the marker file.
    void toggleClockMode();
    void showTimePanel(const platform::CivilTime& now, bool randomPlayOn);

    // --- colours (the setup load's view) ----------------------------------------------------
    void ButtonsColorSet(ColourValue colour1, ColourValue colour2) override;
    void JinglesColorSet(ColourValue colour1, ColourValue colour2) override;
    void LEDTimeColors(int player, ColourValue colour) override;
    void PlayColorsCheck();
    const std::array<ColourValue, 7>& playerPanelColours() const { return panelColours_; }
    const std::array<ColourValue, 30>& cartWallColours() const { return wallColours_; }

    // --- the list colour ripple (`tmrListColor`) ----------------------------------------------
    // A page of the cart wall turned back (0) or forward (1): with "List Panels to Shift
    // Colors" on, the 30 rows ripple through their colours on three ticks of 100 ms, each block
    // of three rows rotating its colours one place a tick; the third tick restores them.
    void startListRipple(int direction);
    bool listRippleRunning() const;
    // The colours of the 30 rows at `step` (0..2) of a ripple in `direction`.
    static std::array<ColourValue, 30> rippleColours(const std::array<ColourValue, 30>& rows,
                                                     int direction, int step);

    // --- texture, engine window, help topics ------------------------------------------------
    // `chkTextureClick`: the background pictures follow the texture option.
    void applyTextureOption();
    // The first main-clock tick opens the audio-engine window when the setup asked for it.
    // `pnlVisualizationClick`.
    void toggleEngineWindow() { view_->toggleEngineWindow(); }
    // `schedhelpbtnClick`: the topic's file loaded into the help panel and the panel toggled by
    // the window.
    void openHelpTopic(HelpTopic topic);
    // What the about panel shows when it opens: on an air PC its caption names the air mode
    // and its text is "About Ombrix Air.rtf" (none when that is missing or unreadable); on a
    // scheduling PC neither changes.
    struct AboutPanel {
        std::optional<std::string> caption;
        std::optional<std::string> richText;
    };
    AboutPanel aboutPanel() const;

    // --- the main screens ---------------------------------------------------------------------
    // A screen button chose "Air", "Schedule", "Log" or "Recorder": the screen is remembered in
    // "Opening Screen" (ON AIR is not written), and the listeners are told.
    void screenChosen(const std::string& screen);
    void addScreenListener(ScreenChoiceListener& listener) {
        screenListeners_.push_back(&listener);
    }

private:
    friend class PanelsLock;
    void unlockPanels();
    void updatePanels();
    void ledRow(int row);
    // A new view shows nothing yet of what the clock shows on each tick.
    void attach(MainScreenView& view);

    SetupOptions& options_;
    OptionStore& store_;
    std::filesystem::path rootDir_;
    bool airPc_; // pcRole "Sat"
    UnitStatus& unit_;
    std::mt19937& random_;
    MainScreenView noView_;
    MainScreenView* view_ = &noView_;

    int locks_ = 0;
    bool panelsEnabled_ = true;

    bool messageShown_ = false;
    // The message label starts in its own (script) face.
    bool messageScript_ = true;
    PanelsLock messageLock_;

    HintLine hints_;
    bool dirLoaded_ = false;
    int libraryCheckTicksLeft_ = 0;

    LedReadouts leds_;
    bool clockIs24Hour_ = true;
    // The second the clock row last showed (-1: none yet).
    std::int32_t clockLedSecond_ = -1;
    std::string nextEventHint_;

    // What the clock's every-tick read-outs last showed: the view hears only of a change.
    struct TimePanelInputs {
        int hour = -1, minute = -1, second = -1;
        bool clockIs24Hour = true;
        bool randomPlayOn = false;
        std::string callLetters;
        bool operator==(const TimePanelInputs&) const = default;
    };
    std::optional<TimePanelInputs> timePanelInputs_;
    std::optional<std::pair<std::string, ColourValue>> shownUnitStatus_;
    std::optional<std::string> shownCaption_;

    std::array<ColourValue, 7> panelColours_{};
    std::array<ColourValue, 30> wallColours_{};
    void rippleTick();
    std::unique_ptr<platform::Timer> rippleTimer_;
    int rippleDirection_ = 0;
    int rippleStep_ = 0;
    std::vector<ScreenChoiceListener*> screenListeners_;
};

} // namespace kestrane::shell
