#pragma once

#include "main/library/LibraryChanges.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "main/playback/PlayerClocks.h"
#include "main/playback/PlayerDecks.h"
#include "main/playback/PlayerLevels.h"
#include "main/playback/StartTimes.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Liveness.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The on-air screen as its rules see it: the six lines of the play-list view (the stack) with
// their PLAY buttons, the directory line, the cue buttons, PAUSE, CUT and CLEAR with the cut
// buffer, the player indicators and each player's source line, the cue-preview source, the 30
// rows of the list with the rows the players hold, and the cart display with its selection.
// Every caption and colour the operator sees stands here as state; the rules run on it and the
// window only paints it. Nothing is read back from a label.
namespace kestrane::playback {

// The colours the rules tell apart. The window turns them into the setup's player colours and
// the look's fixed colours.
enum class Paint : std::uint8_t {
    Default, // the control's own colour as designed (idle)
    Player1,
    Player2,
    Player3,
    Silver,
    Grey,
    White,
    Black,
    Maroon,
    Navy,
    Red,
};
Paint playerPaint(int player);
// 1..3 for a player's colour, 0 for any other.
int playerOfPaint(Paint paint);

// The caption of a PLAY button.
enum class PlayCaption { Play, Deck1, Deck2, Deck3, List, Stop, Paused, StartTime, None };

struct PlayButtonState {
    PlayCaption caption = PlayCaption::Play;
    std::string startTime; // the slot's start while automation runs (StartTime)
    Paint colour = Paint::Default;
    bool redFont = false; // else white
    bool enabled = true;
    // "PLAY", "PLAY   1", "LIST", "STOP", "PAUSED", the start time or nothing.
    std::string text() const;
    bool idle() const { return colour == Paint::Default; }
    bool operator==(const PlayButtonState&) const = default;
};

// One line of the stack (1..6) or the directory line (8: its PLAY button and the cart
// display's labels).
struct ScreenLine {
    PlayButtonState play;
    // The info panel: Black idle, Maroon selected, Navy a deck line, White Play 3's line while
    // automation runs.
    Paint info = Paint::Black;
    std::string cart, title, text, time, introExtro;
    // The time label's ink: Default the idle light blue, a player's colour while it counts
    // down there, Grey paused, Navy on Play 3's automation line, Black on the directory.
    Paint timeInk = Paint::Default;
    // The cart label's ink: a cart type's colour (Windows value), white for an event that is
    // no library cart.
    std::uint32_t cartInk = 0xFFFFFF;
    bool introExtroShown = false;
    std::string typePicture; // "M", "S", "O" or "-" for none; empty: hidden
    bool rotationMark = false;
    bool tagMark = false;
    bool numberShown = false;
    int number = 0;
    Paint numberPanel = Paint::White; // White, Navy (first of an hour), Red (past the end)
    bool markers = false;             // the "P 1,2,3" markers
    Paint indicator = Paint::Default; // the small line indicator (pnlPlay1Ind)
    int ledPlayer = 0;                // the player whose time LED stands on this line
    bool ledIntro = false;            // and its intro LED
    std::string startLabel;           // lblP1start / lblP2start on a deck line
    std::string dateMark;             // the directory line's start/kill-date warning
    bool deck() const { return info == Paint::Navy || info == Paint::White; }
    bool selected() const { return info == Paint::Maroon; }
    bool operator==(const ScreenLine&) const = default;
};

// A cue button: "<CUE" (the first five seconds) or "CUE>" (the last).
struct CueButtonState {
    bool selected = false; // in Play 3's colour; white when not
    std::string countDown; // while its preview runs: "00:05" and on; empty otherwise
};

// What the running cue preview was started from. A line or the directory and wall row 1 are
// told apart (one number served both, and a stop took a line's preview for row 1's).
struct CueSource {
    enum class Kind { None, Line, Row };
    Kind kind = Kind::None;
    int row = 0;
    bool set() const { return kind != Kind::None; }
    bool isRow(int r) const { return kind == Kind::Row && row == r; }
};

// One row of the list: a cart-wall button or a cart of the directory.
struct WallRow {
    std::string cart, time, title, text;
    std::string dateWarning; // "BEFORE START DATE", "AFTER KILL DATE" or empty
    int player = 0;          // the player that plays it or holds it paused
    bool playing = false;    // raised, in the player's colour
    bool paused = false;     // grey
    bool hasCart() const;
};

// The screen's share of a player: its enable option, its pause and the wall row it holds.
struct ScreenPlayer {
    bool enabled = true; // "P1", "P2", "P3"
    bool paused = false; // its indicator grey; the file position kept
    std::int64_t pausedPositionMs = 0;
    int heldRow = 0;          // the wall row it holds (0 none)
    std::int32_t wallDir = 0; // that row's cart in the directory
};

enum class Indicator { Free, Running, Paused }; // silver, the player's colour, grey

// The cut buffer: one slot's rows and log time; Dir# 0 = empty.
struct CutBuffer {
    ScheduleSlot rows;
    std::string logTime;
    bool empty() const { return rows.DirNumber == 0; }
};

// The library as the screen asks it: lookups and the cart check (`CartLookup`), and the
// rotation member that is due.
class OnAirLibrary : public CartLookup {
public:
    // `Query_Rotation`: the row-1 index of the rotation member due, 0 when none.
    virtual int Query_Rotation(std::string_view cart) = 0;
};

// The cart check's purpose codes of the screen's callers.
namespace purpose {
inline constexpr int kResume1 = 1, kResume2 = 2, kCue = 4, kWall1 = 5, kWall2 = 6, kWall3 = 7,
                     kInsertRow = 8, kInsertDisplay = 10, kLoadEvent = 11, kCheckSchedule = 1;
}

// How Play 3's end comes back to the screen.
enum class Play3Ending {
    PanelClick,
    Redraw,
    PreviewClick,
    PreviewLastClick,
    PreviewReset,
    PreviewLastReset,
    RowClick,
};

// What the screen shows changed. Does nothing until a window attaches itself.
class OnAirView {
public:
    virtual ~OnAirView() = default;
    // A line (1..6, 8 the directory line) changed.
    virtual void lineChanged(int /*line*/) {}
    // A list row (1..30) changed.
    virtual void rowChanged(int /*row*/) {}
    // The tools, indicators, cue buttons, mode and step panels changed.
    virtual void toolsChanged() {}
    // The hint line.
    virtual void showHint(const std::string& /*text*/) {}
};

struct OnAirSettings {
    int playShortAgain = 10;       // ms cut from every file's end
    bool cartRotation = false;     // "Cart Rotation" (chkCartRotation)
    bool clearOnceDone = false;    // "Clear Once Done" (chkClearPlayInfo)
    bool playMarkers = true;       // "P 1,2,3" (chkP123)
    bool timeAdjust = false;       // "Time Adjust" (chkTimeSS)
    std::filesystem::path rootDir; // the tagged texts lie in its "KestraneTagText"
};

class OnAirScreen final : public PlayListView, public library::DirectoryListener {
public:
    // The buttons of the button table: lines 1..6, "<CUE" 7, the directory's PLAY 8, "CUE>" 9.
    enum Button : int { kPreview = 7, kDirectory = 8, kPreviewLast = 9 };
    // Who redraws the view.
    enum class Sender { Other, Up, Down, Automation, Options, Cut, CartMachines };
    static constexpr int kLines = 6;
    static constexpr int kRows = 30;
    static constexpr int kHeldRowLimit = 3;
    static constexpr const char* kNoLineMessage = "No cart is selected to load";
    static constexpr const char* kPauseSourceMessage = "Pausing a Source Event is not allowed!";
    static constexpr const char* kListOnlyMessage = playback::kListOnlyMessage;

    struct Ports {
        PlayList& playList;
        StartTimes& startTimes;
        PlayerClocks& players;
        PlayerDecks& decks;
        PlayerLevels& levels;
        OnAirLibrary& library;
        links::EventLog& log;
        platform::Dialogs& dialogs;
        const platform::Clock& clock;
        platform::TimerService& timers;
    };
    // The hold-to-choose timer `tmrPlayD` ticks every 500 ms while a line is held.
    static constexpr int kHoldTickMs = 500;
    explicit OnAirScreen(Ports ports);
    ~OnAirScreen() override;
    OnAirScreen(const OnAirScreen&) = delete;
    OnAirScreen& operator=(const OnAirScreen&) = delete;

    void attachView(OnAirView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    OnAirSettings settings;

    // --- state ---------------------------------------------------------------------------------
    const ScreenLine& line(int k) const { return lines_.at(static_cast<std::size_t>(k)); }
    const WallRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }
    const ScreenPlayer& player(int p) const { return players_.at(static_cast<std::size_t>(p)); }
    Indicator indicator(int p) const;
    const CueButtonState& cueFirst() const { return cueFirst_; } // "<CUE"
    const CueButtonState& cueLast() const { return cueLast_; }   // "CUE>"
    std::string cueCaption(int button) const;
    bool pauseArmed() const { return pauseArmed_; }
    bool clearArmed() const { return clearArmed_; }
    bool cutArmed() const { return cutArmed_; }
    bool cutShowsPaste() const { return cutPaste_; }
    const CutBuffer& cutBuffer() const { return cut_; }
    const CueSource& cueSource() const { return cueSource_; }
    bool lineCuePlaying() const { return lineCuePlaying_; }
    int Selectedplay() const { return selected_; }
    int lastSelectedLine() const { return lastSelected_; }
    int pageStep() const { return pageStep_; }
    bool playListMode() const { return playListMode_; }
    int heldRows() const { return heldRows_; }
    // The cart display: the directory entry it shows (0 none) and whether it is selected.
    int cartDisplay() const { return displayDir_; }
    bool cartDisplaySelected() const { return displaySelected_; }
    // `DirectoryDeselect`: the cart display in its plain look again.
    void deselectCartDisplay();
    // `lblFiveHundred`: the used slots at the last full redraw.
    int countShown() const { return countShown_; }
    const std::string& hint() const { return hint_; }
    // What the error page words a failed cart check by.
    bool checkScheduleBusy() const { return checkBusy_; }

    // --- the play-list view (`LoadStack` and its helpers) --------------------------------------
    // A redraw the rest of the station asks for (a take in automation, a time check, random
    // play, an hour load, a library change): unlike the operator's own edits and scrolls, it
    // keeps the line the operator selected for an insert.
    void redrawList() override;
    void LoadStack(Sender sender = Sender::Other);
    void StackSelect(int k);
    void StackDeselect(int k);
    void StackReset(int k);
    // The selected line let go (`StackDeselect` on it, `Selectedplay` := 0).
    void deselectLine();
    void GoToEndOfStack();
    void scrollUp();               // pnlBackClick
    void scrollDown();             // pnlForwardClick
    void goToTop();                // lblOneClick on TOP
    void goToBottom();             // lblOneClick on BOTTOM
    void choosePageStep(int step); // pnl5ShiftClick: 5, 10 or 20 toggled
    // radManualListClick: the option buttons "Play List" (true) and "Cart Machines".
    void chooseMode(bool playList);
    // playlistpnlbtnClick, cartmachinepnlbtnClick: the menu's mode buttons.
    void menuChoosesMode(bool playList);
    // lblDeleteScheduleClick ("CLEAR LIST").
    void clearPlayList();
    void setPlayMarkers(bool on); // chkP123Click

    // --- the player buttons ----------------------------------------------------------------
    // `pnlPlay1Click`: a line's PLAY (1..6), "<CUE" (7), the directory's PLAY (8), "CUE>" (9).
    void operateButton(int button);
    void togglePause(); // pnlPauseClick
    // pnlPlayOneIndClick: the player's stop from code (the recorder's delete).
    void stopPlayerFromCode(int player);
    void setPlayerEnabled(int player, bool enabled); // chkPlay1Click
    // Hold-to-choose on a line: mouse down starts `tmrPlayD`, whose ticks walk the line's
    // small indicator on to the next free player; mouse up stops it, and the click that follows
    // starts the line's cart in the player chosen.
    void holdLinePressed(int k);
    void holdLineTick(); // tmrPlayDTimer
    void holdLineReleased();
    bool holdTimerRunning() const { return holdLine_ != 0; }
    // pnlPlay1IndClick: the line's PLAY usable again.
    void lineIndicatorClicked(int k);
    // The timed-event timer: player `p`'s deck line takes a PLAY while its cued event waits for
    // its time (the PLAY starts it now).
    void enableWaitingPlay(int p);

    // --- editing the list ------------------------------------------------------------------
    void lineClicked(int k);          // pnlPlay1InfoClick
    void clearOrCutClicked(bool cut); // pnlClearClick
    void ClearCut();
    void Paste();
    void MoveEvents(int k);
    void LoadEvent(int k);
    void CueList(int k);
    void checkSchedule(); // lblCheckScheduleClick
    // Label464Click "Load Event to Play List" and loadsourcetolistlblClick "Load to List"
    // (`row`: the chosen source 0..16, none when no row is chosen): through
    // `LoadSpecialEventToStack` at the selected line.
    bool loadEventToList(const EventTexts& texts);
    bool loadSourceToList(std::optional<int> row);
    // The double-click callers: at the line selected last, stepping on one line each time.
    bool loadEventAtLastLine(const EventTexts& texts);

    // --- the list's rows and the cart display ----------------------------------------------
    void rowClicked(int r); // pnl1ListClick
    // A click on row `r` would put its cart into the list at the selected line, and the list
    // refuses it: 500 slots used in play-list mode, or a break cart outside it. The click then
    // goes to the wall edit.
    bool rowInsertRefused(int r);
    // A row shows a cart (the cart wall's bank or a directory cart) or nothing.
    void setRow(int r, const library::DirectoryInfo* entry, std::string dateWarning = {});
    void setRow(int r, WallRow row);
    // A row's start/kill-date warning, and the cart display's.
    void setRowDateMark(int r, std::string mark);
    void setCartDisplayDateMark(std::string mark);
    // The cart display shows directory entry `dirIndex` (0 none).
    void showCartDisplay(int dirIndex);
    // pnlDirectoryClick: selects the cart display, or with a line selected inserts its cart.
    void cartDisplayClicked();

    // --- what the player timers and the automation hand back --------------------------------
    void takeOverManualStarts();
    void manualEventEnded(int player, int listCursor, bool automationEvent);
    void clearAndStop(int player);
    void play3Ended(Play3Ending action, int listCursor);
    void endCuePreview();
    void showPlayerTime(int player, std::int32_t remainingTenths, std::int32_t introLeftTenths);

    // In cart-machine mode the lines showing `entry`'s cart take its new title, text and run
    // time, or are reset when it was deleted.
    void cartMachineLinesFollow(const library::DirectoryInfo& entry, bool deleted);

    // --- single library changes (DirectoryListener) -----------------------------------------
    void onEntryInserted(int pos, const library::DirectoryInfo& entry) override;
    void onEntryChanged(int, const library::DirectoryInfo&) override {}
    void onEntryRemoved(int pos, const library::DirectoryInfo& removed) override;

private:
    ScreenLine& at(int k) { return lines_.at(static_cast<std::size_t>(k)); }
    ScreenPlayer& playerAt(int p) { return players_.at(static_cast<std::size_t>(p)); }
    WallRow& rowAt(int r) { return rows_.at(static_cast<std::size_t>(r)); }
    CueButtonState& cueButton(int button) { return button == kPreviewLast ? cueLast_ : cueFirst_; }
    // Both cue buttons idle again unless player 3 previews or plays.
    void cueButtonsIdleWhilePlayer3Free();
    bool anyCueSelected() const { return cueFirst_.selected || cueLast_.selected; }
    bool isCueButton(int b) const { return b == kPreview || b == kPreviewLast; }
    bool isLine(int b) const { return b >= 1 && b <= kLines; }
    bool automationOn() const;

    // Helpers of the view.
    void changedLine(int k) { view_->lineChanged(k); }
    void changedTools() { view_->toolsChanged(); }
    void numberLines();
    void drawDeckLine(int k, int player);
    void drawSlotLine(int k, int slot);
    void setLineFromEntry(ScreenLine& l, const library::DirectoryInfo& e, bool library, bool rota,
                          bool firstLine);
    bool tagTextExists(const std::string& cart) const;
    void resetCutPanel();
    int slotOfLine(int k) const;

    // Helpers of the player buttons.
    void stopPath(int button);
    void startPath(int button);
    bool resume(int button, int p);
    bool freshStart(int button);
    bool cuePreviewFromButton(int button);
    void pause(int p, int button);
    void stopPlayer(int p, int button);
    void stopCueLinePreview(int button);
    void closeCueOutput();
    void restoreIdleCaption(int button);
    int timeTenthsOf(int button) const;
    std::string cartOf(int button) const;
    ScreenLine& lineOf(int button);
    bool breakOrNote(const std::string& cart) const;
    void showLed(int p, int k);
    bool playDeck(int p);

    // Helpers of the rows.
    void rowInsertOrEdit(int r);
    void rowStartPath(int r);
    void rowStopPath(int r);
    bool rowStartPlayer(int r, int p, bool resume);
    bool rowStartPlayer3(int r, bool resume);
    void rowReset(int r);
    std::int32_t rowTimeTenths(int r) const;
    void insertLibraryCart(int k, std::int32_t dir, const std::string& cart, bool askRotation,
                           const std::string& title, const std::string& text,
                           const std::string& time, int origin, bool logAdded);

    void logLine(const std::string& type, const std::string& code, const std::string& title,
                 const std::string& scope, const std::string& message);

    PlayList& list_;
    StartTimes& startTimes_;
    PlayerClocks& clocks_;
    PlayerDecks& decks_;
    PlayerLevels& levels_;
    OnAirLibrary& library_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    std::unique_ptr<platform::Timer> holdTimer_;
    OnAirView noView_;
    OnAirView* view_ = &noView_;

    std::array<ScreenLine, 9> lines_{};     // [1..6] the stack, [8] the directory line
    std::array<WallRow, kRows + 1> rows_{}; // [1..30]
    std::array<ScreenPlayer, 4> players_{}; // [1..3]
    CueButtonState cueFirst_, cueLast_;
    bool pauseArmed_ = false;
    bool clearArmed_ = false;
    bool cutArmed_ = false;
    bool cutPaste_ = false;
    CutBuffer cut_;
    CueSource cueSource_;
    bool lineCuePlaying_ = false;
    int selected_ = 0;
    int lastSelected_ = 0;
    int pageStep_ = 1;
    bool playListMode_ = true;
    int heldRows_ = 0;
    int displayDir_ = 0;
    bool displaySelected_ = false;
    int lastDrawnMark_ = 1;
    int lastDrawnCount_ = 0;
    int countShown_ = 0;
    std::string hint_;
    bool checkBusy_ = false;
    int holdLine_ = 0;
    int holdTicks_ = 0;
    std::array<int, kLines + 1> holdChoice_{}; // the player a hold chose, for the click after
    // Last: the continuations of the decks' opens do nothing once the screen is gone.
    platform::Liveness alive_;
};

} // namespace kestrane::playback
