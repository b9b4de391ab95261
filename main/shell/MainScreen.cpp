/*
 * Turns clock ticks, clicks and option changes into calls on the attached view. Until one is
 * attached, view_ points to a member whose functions do nothing, so no method has to test for a
 * missing view. Several read-outs refreshed on each tick remember what they last sent and stay
 * silent while it is unchanged. The main controls are enabled only while the count of held
 * PanelsLock objects is zero, and a shown message holds one of them. LED figures and colours live
 * in leds_, and the view is told just the number of the row to redraw. Both colour setters store
 * their gradient before PlayColorsCheck compares the players' colours with it.
 */
#include "main/shell/MainScreen.h"

#include "main/shell/PlayerColours.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kestrane::shell {

namespace {

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

HelpTopicText helpTopicOf(HelpTopic topic) {
    switch (topic) {
    case HelpTopic::Scheduling:
        return {"Scheduling.rtf", "All About Scheduling in Kestrane"};
    case HelpTopic::Logs:
        return {"Logs.rtf", "All About Logs in Kestrane"};
    case HelpTopic::Recording:
        // Recording shares the return below with any value outside the enumeration, so the
        // function has a result on every path.
        break;
    }
    return {"Recording.rtf", "How to Record in Kestrane"};
}

std::string timeOfDayText(const platform::CivilTime& now, bool clockIs24Hour) {
    if (clockIs24Hour)
        return std::to_string(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
    // Hours 0 and 12 both read 12, and the suffix tells them apart: 0:05:09 becomes 12:05:09 AM,
    // and 15:05:09 becomes 3:05:09 PM.
    const int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
    return std::to_string(hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second) +
           (now.hour < 12 ? " AM" : " PM");
}

// --- locks ------------------------------------------------------------------------------------

MainScreen::PanelsLock& MainScreen::PanelsLock::operator=(PanelsLock&& other) noexcept {
    // Without this test, moving a lock onto itself would release it. For any other source, the
    // lock held so far is given up first, so each count taken is also returned.
    if (this != &other) {
        release();
        screen_ = std::exchange(other.screen_, nullptr);
    }
    return *this;
}

void MainScreen::PanelsLock::release() {
    // The pointer is cleared before the count goes down, so a second release, such as the
    // destructor's after an explicit one, does nothing.
    if (auto* s = std::exchange(screen_, nullptr))
        s->unlockPanels();
}

void MainScreen::PanelsHold::set(bool locked) {
    // Saying "locked" while a lock is already held matches neither branch, so the count rises by
    // at most one for each hold.
    if (locked && !lock_.held())
        lock_ = screen_.lockPanels();
    else if (!locked)
        lock_.release();
}

MainScreen::MainScreen(SetupOptions& options, OptionStore& store,
                       const std::filesystem::path& rootDir, bool airPc, UnitStatus& unit,
                       std::mt19937& random, platform::TimerService& timers)
    : options_(options), store_(store), rootDir_(rootDir), airPc_(airPc), unit_(unit),
      random_(random) {
    // The callback keeps this object's address, which stays valid because MainScreen can be
    // neither copied nor moved.
    rippleTimer_ = timers.createTimer("tmrListColor", 100, [this] { rippleTick(); });
    // The design colours until the setup file gives its own.
    panelColours_ = playerPanelGradient(options_.pnlButtonsColor1, options_.pnlButtonsColor2);
    // The random option is passed as false here whatever the setup says; JinglesColorSet passes
    // the real one.
    wallColours_ =
        cartWallGradient(options_.pnlJinglesColor1, options_.pnlJinglesColor2, false, random_);
    // The indicators' figures are dark: they stand on the players' light colours.
    for (int row = kLedPlayer1Ind; row < kLedPlayer1Intro; ++row)
        leds_.LEDColors(kBlack, row, 1, kLedPositions);
}

// The caller must keep the returned object: a lock that is dropped unlocks again at once. With two
// locks out, releasing one takes the count from 2 to 1 and the controls stay locked.
MainScreen::PanelsLock MainScreen::lockPanels() {
    ++locks_;
    updatePanels();
    return PanelsLock(this);
}

void MainScreen::unlockPanels() {
    if (locks_ > 0)
        --locks_;
    updatePanels();
}

void MainScreen::updatePanels() {
    // The view hears only of the changes between zero and one lock. Nested locks and releases in
    // between pass silently.
    const bool enabled = locks_ == 0;
    if (enabled == panelsEnabled_)
        return;
    panelsEnabled_ = enabled;
    view_->showMainControlsEnabled(enabled);
}

// --- message panel ----------------------------------------------------------------------------

void MainScreen::Shadow(const std::string& text, int style) {
    // Any other style leaves the face flag as it was, and messageInScript then still answers for
    // the earlier message.
    if (style == 1 || style == 2)
        messageScript_ = false;
    else if (style == 3 || style == 4)
        messageScript_ = true;
    messageShown_ = true;
    view_->showMessagePanel(text, style);
    // A message that replaces one still showing reuses its lock. Taking a second one is needless,
    // as a single closeMessage has to free the controls.
    if (!messageLock_.held())
        messageLock_ = lockPanels();
}

// With no message showing, the lock is empty and its release changes no count, though the view is
// still told to hide the panel.
void MainScreen::closeMessage() {
    messageShown_ = false;
    view_->hideMessagePanel();
    messageLock_.release();
}

// --- hints ------------------------------------------------------------------------------------

void MainScreen::mouseOver(std::string_view control, HintScreen screen) {
    // The screen is a copy, so the caller's fields for what the window shows are kept and only the
    // core state is overwritten here.
    screen.help = options_.chkHelp;
    screen.panelsEnabled = panelsEnabled_;
    screen.dirLoaded = dirLoaded_;
    screen.libraryDir = options_.libraryDir;
    screen.jinglesFile = options_.jinglesFilePath;
    screen.upperCaseOption = options_.chkUpperCase;
    screen.switcherState = unit_.switcherState();
    screen.switcherChannel = unit_.switcherChannel();
    screen.libraryCheckTicksLeft = libraryCheckTicksLeft_;
    // A control without a hint of its own leaves the current hint in place.
    if (auto hint = hintFor(control, screen))
        hints_.setHint(std::move(*hint));
}

void MainScreen::applyHelpOption() {
    // Set before the help mode and not cleared again by this class: from here on mouseOver reports
    // the library as loaded and firstTickDone is true.
    dirLoaded_ = true;
    setHelpMode(helpStateFor(options_.helpOption));
}

void MainScreen::setHelpMode(CheckState state) {
    // The mode is stored before the view is called, so a view that reads the option back sees the
    // new state.
    options_.chkHelp = state;
    switch (state) {
    case CheckState::Grayed:
        view_->showHelpPanel(true);
        break;
    case CheckState::Checked:
        view_->showHelpPanel(false);
        view_->focusMainPanel();
        break;
    // This state only moves the focus and leaves the panel as it is, which is why closeHelpPanel
    // hides it with a call of its own.
    case CheckState::Unchecked:
        view_->focusMainPanel();
        break;
    }
}

void MainScreen::closeHelpPanel() {
    setHelpMode(CheckState::Unchecked);
    view_->showHelpPanel(false);
}

void MainScreen::showHintLine() {
    // The hint line is ticked on every call, even when the caption turns out the same. An empty
    // shownCaption_ equals no text, so the first call after attach does show it.
    const std::string& caption = hints_.tick(modeTitle, libraryCheckTicksLeft_);
    if (shownCaption_ == caption)
        return;
    view_->showCaption(caption);
    shownCaption_ = caption;
}

// --- LEDs -------------------------------------------------------------------------------------

void MainScreen::ledRow(int row) {
    view_->ledRowChanged(row);
}

void MainScreen::showScheduleTime(std::int32_t tenths, const std::string& hint) {
    // The hint is stored whether or not a figure changes, since the next event can be of another
    // kind with the same time left.
    nextEventHint_ = hint;
    if (leds_.LEDDigits(tenths, kLedScheduleRow, 1, 7))
        ledRow(kLedScheduleRow);
}

void MainScreen::showClockTime(std::int32_t sysTenths) {
    std::int32_t shown = sysTenths;
    if (!clockIs24Hour_ && sysTenths >= 0) {
        constexpr std::int32_t kHour = 36000;
        // At 13:05:00 the input is 471000 tenths: hour 13 becomes 1, and 36000 + 3000 = 39000
        // shows 01:05:00. Hour 0 becomes 12, so midnight reads 12:00:00.
        const std::int32_t hour = sysTenths / kHour;
        const std::int32_t twelve = hour % 12 == 0 ? 12 : hour % 12;
        shown = twelve * kHour + sysTenths % kHour;
    }
    // The row shows whole seconds (its figures 1 to 6), the clock asks 25 times a second: a time
    // within the second shown changes nothing.
    const std::int32_t second = shown >= 0 ? shown / 10 : -1;
    if (second >= 0 && second == clockLedSecond_)
        return;
    clockLedSecond_ = second;
    if (leds_.LEDDigits(shown, kLedClockRow, 1, 6))
        ledRow(kLedClockRow);
}

void MainScreen::showPlayerTimes(int player, std::int32_t remainingTenths,
                                 std::int32_t introLeftTenths) {
    if (player < 1 || player > 3)
        return;
    // One remaining time feeds two rows. With 2054 tenths left, player 1 has 03:25.4 in row 4 and
    // 03:25 in row 7, so the indicator is redrawn only when a whole second or more has changed.
    const int time = kLedPlayer1Time + player - 1;
    if (leds_.LEDDigits(remainingTenths, time, 3, 7))
        ledRow(time);
    const int ind = kLedPlayer1Ind + player - 1;
    if (leds_.LEDDigits(remainingTenths, ind, 3, 6))
        ledRow(ind);
    const int intro = kLedPlayer1Intro + player - 1;
    // Positions 5 to 7 take just the seconds and tenths from the converted time.
    if (leds_.LEDDigits(introLeftTenths, intro, 5, 7))
        ledRow(intro);
}

void MainScreen::colourLedRow(ColourValue colour, int row, int first, int last) {
    // LEDColors does not say whether anything changed, so the view is told on each call.
    leds_.LEDColors(colour, row, first, last);
    ledRow(row);
}

void MainScreen::colourLedPanel(LedPanel panel, ColourValue colour, int first, int last) {
    // Row 0 means the panel has no LED row, and the view is then not called.
    if (const int row = leds_.LEDTimeColors(panel, colour, first, last))
        ledRow(row);
}

void MainScreen::MyStatusLEDS(bool on) {
    std::pair<std::string, ColourValue> status{"", 0};
    if (on) {
        std::string state = unit_.switcherState();
        // Yellow needs both a unit that answers and a state other than 00. A unit that is absent
        // shows a silver 00 even if it still returns an older state.
        if (unit_.present() && state != "00")
            status = {std::move(state), kYellow};
        else
            status = {"00", kSilver};
    }
    // Text and colour are compared as a pair, and an empty shownUnitStatus_ differs from every
    // pair, so the first call after attach reaches the view.
    if (shownUnitStatus_ == status)
        return;
    shownUnitStatus_ = status;
    view_->showUnitStatus(status.first, status.second);
}

// --- clock mode -------------------------------------------------------------------------------

void MainScreen::toggleClockMode() {
    // A marker that cannot be written or deleted is passed over: the mode changes for this run.
    if (clockIs24Hour_) {
        // The marker's presence stands for the 12-hour clock, so it is set on leaving the 24-hour
        // mode and removed on returning to it.
        clockIs24Hour_ = false;
        store_.setMarker(OptionFile::TwelveHourClock, true);
    } else {
        clockIs24Hour_ = true;
        store_.setMarker(OptionFile::TwelveHourClock, false);
    }
}

void MainScreen::showTimePanel(const platform::CivilTime& now, bool randomPlayOn) {
    // Ten ticks a second, and the panel changes once a second: it is made and shown again only
    // when what it is made of changed.
    TimePanelInputs inputs{now.hour,       now.minute,   now.second,
                           clockIs24Hour_, randomPlayOn, options_.callletterbox};
    if (timePanelInputs_ == inputs)
        return;
    timePanelInputs_ = std::move(inputs);
    TimePanel panel;
    panel.time = timeOfDayText(now, clockIs24Hour_);
    // Trimming comes before cutting, so blanks in front do not use up the four places.
    panel.callLetters = platform::cutChars(platform::trim(options_.callletterbox), 4);
    panel.randomShown = randomPlayOn;
    view_->showTimePanel(panel);
}

// Clearing these three makes the next tick send each value to the new view even if it has not
// changed. clockLedSecond_ is kept because it describes the table in leds_, which outlives a
// change of view.
void MainScreen::attach(MainScreenView& view) {
    view_ = &view;
    timePanelInputs_.reset();
    shownUnitStatus_.reset();
    shownCaption_.reset();
}

// --- colours ----------------------------------------------------------------------------------

void MainScreen::ButtonsColorSet(ColourValue colour1, ColourValue colour2) {
    // The new gradient has to be stored first, since PlayColorsCheck at the end reads
    // panelColours_ as colours already taken.
    panelColours_ = playerPanelGradient(colour1, colour2);
    view_->showPlayerPanelColours(panelColours_);
    leds_.LEDColors(kAqua, kLedClockRow, 1, 9);
    ledRow(kLedClockRow);
    PlayColorsCheck();
}

void MainScreen::JinglesColorSet(ColourValue colour1, ColourValue colour2) {
    wallColours_ = cartWallGradient(colour1, colour2, options_.chkRandomColor, random_);
    view_->showCartWallColours(wallColours_);
    PlayColorsCheck();
}

void MainScreen::LEDTimeColors(int player, ColourValue colour) {
    if (player < 1 || player > 3)
        return;
    // Player 2 gives Ind2 and so row 8, where positions 3 to 7 are the four figures and the colon.
    const auto panel = static_cast<LedPanel>(static_cast<int>(LedPanel::Ind1) + player - 1);
    if (const int row = leds_.LEDTimeColors(panel, colour, 3, 7))
        ledRow(row);
}

void MainScreen::PlayColorsCheck() {
    // The colours a player may not share are gathered from the seven panels, the thirty wall rows
    // and the fixed indicator colours.
    std::vector<ColourValue> taken(panelColours_.begin(), panelColours_.end());
    taken.insert(taken.end(), wallColours_.begin(), wallColours_.end());
    taken.insert(taken.end(), kIndicatorColours.begin(), kIndicatorColours.end());
    std::array<ColourValue, 3> players{options_.player1Color, options_.player2Color,
                                       options_.player3Color};
    // The shell:: prefix is needed because the member of the same name hides the free function.
    const auto changed = shell::PlayColorsCheck(players, taken);
    // The results go back to the shared options, so a later check starts from the adjusted
    // colours. Only the indicators of changed players are repainted, while the view gets all three
    // colours each time.
    options_.player1Color = players[0];
    options_.player2Color = players[1];
    options_.player3Color = players[2];
    for (int p = 0; p < 3; ++p)
        if (changed[static_cast<std::size_t>(p)])
            LEDTimeColors(p + 1, players[static_cast<std::size_t>(p)]);
    view_->showPlayerColours(players);
}

// --- the list colour ripple ---------------------------------------------------------------------

std::array<ColourValue, 30> MainScreen::rippleColours(const std::array<ColourValue, 30>& rows,
                                                      int direction, int step) {
    // The colour number a block's first row takes: back 2, 3, 1; forward 3, 2, 1.
    static constexpr int kBack[] = {2, 3, 1};
    static constexpr int kForward[] = {3, 2, 1};
    // A step outside 0 to 2 is clamped, which keeps the table lookup below in range.
    const int s = std::clamp(step, 0, 2);
    std::array<ColourValue, 30> out{};
    for (int block = 0; block < 10; ++block) {
        // For a block coloured A, B, C, going back shows B C A, then C A B, then A B C. Going
        // forward shows C A B, then B C A, then A B C. Step 2 is therefore the original order in
        // both directions.
        int p = direction == 0 ? kBack[s] : kForward[s];
        for (int i = 1; i <= 3; ++i) {
            // Block and row numbers become array places here: in block 2, with i = 1 and p = 2,
            // out[6] takes rows[7].
            out[static_cast<std::size_t>(3 * block + i - 1)] =
                rows[static_cast<std::size_t>(3 * block + p - 1)];
            // Moves to the next colour of the block and wraps from 3 to 1.
            p = p % 3 + 1;
        }
    }
    return out;
}

void MainScreen::startListRipple(int direction) {
    if (!options_.chkColorShift)
        return;
    rippleDirection_ = direction == 0 ? 0 : 1;
    // Starting again during a ripple goes back to step 0. No shift builds up, because every step
    // is computed from wallColours_ and not from the colours last shown.
    rippleStep_ = 0;
    rippleTimer_->setEnabled(true);
}

bool MainScreen::listRippleRunning() const {
    return rippleTimer_->enabled();
}

void MainScreen::rippleTick() {
    view_->showListRowColours(rippleColours(wallColours_, rippleDirection_, rippleStep_));
    // The third tick has just shown step 2, the original colours, so the timer can stop here
    // without leaving the list shifted.
    if (++rippleStep_ >= 3) {
        rippleStep_ = 0;
        rippleTimer_->setEnabled(false);
    }
}

// --- texture, engine window, help -------------------------------------------------------------

void MainScreen::applyTextureOption() {
    view_->showTextures(options_.chkTexture);
}

MainScreen::AboutPanel MainScreen::aboutPanel() const {
    AboutPanel panel;
    // On any other PC both fields stay empty, which tells the window to change neither.
    if (!airPc_)
        return panel;
    // The caption names the air mode whether or not its text could be read.
    panel.caption = "About Kestrane-Ombrix (Air mode)";
    const std::filesystem::path file = store_.pathOf(OptionFile::AboutOmbrixAir);
    std::error_code ec;
    // With an error code passed in, a failed check counts as no file and does not throw.
    if (std::filesystem::is_regular_file(file, ec))
        panel.richText = platform::readFile(file);
    return panel;
}

void MainScreen::screenChosen(const std::string& screen) {
    // A failure to write is passed over: the next start opens on the air screen.
    if (screen != "Air")
        store_.writeValue(OptionFile::OpeningScreen, screen);
    // Listeners hear of every choice, "Air" included, in the order they were added. They are plain
    // pointers without a way to remove them, so each must live as long as calls can come, and none
    // may add another from inside this loop.
    for (ScreenChoiceListener* listener : screenListeners_)
        listener->screenChosen(screen);
}

void MainScreen::openHelpTopic(HelpTopic topic) {
    const HelpTopicText t = helpTopicOf(topic);
    const std::filesystem::path file = rootDir_ / "KestraneHelp" / t.file;
    std::optional<std::string> text;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
        text = platform::readFile(file);
    // A missing or unreadable file: the panel still opens, and says which file it lacks rather
    // than show nothing (or the topic opened before) under this topic's caption.
    if (!text)
        text = std::string("The help file, ") + t.file + ", was not found!";
    // The text is filled in on every path by now, so the view does not get the empty value that
    // would keep the old topic.
    view_->showHelpTopic(t.caption, text);
}

} // namespace kestrane::shell
