/*
 * Turns the play list, the directory and the engine's variables into text and hands it to the
 * attached view. LoadTestScreen is the refresh: it compares freshly built slot lines with the
 * stored ones, sends the list when a line differs and the read-outs each time it runs while shown.
 * ViewDirectory records the entry it displays in shownEntry_, and saveDirectoryRecord writes back
 * to that entry, so an entry must have been shown first.
 */
#include "main/automation/AutomationTestScreen.h"

#include "common/TimeText.h"

#include <algorithm>
#include <cstdio>

namespace kestrane::automation {
namespace {

// "%-w.ws": padded or cut to w characters.
std::string fit(const std::string& text, std::size_t width) {
    // The cut comes first and resize then pads with blanks: at width 4, 12 becomes 12 and two
    // blanks, while 123456 becomes 1234.
    std::string s = text.substr(0, std::min(text.size(), width));
    s.resize(width, ' ');
    return s;
}

std::string cut(const std::string& text, std::size_t width) {
    return text.substr(0, std::min(text.size(), width));
}

} // namespace

AutomationTestScreen::AutomationTestScreen(const playback::PlayList& playList,
                                           library::Directory& directory, EngineInspection& engine,
                                           platform::Dialogs& dialogs)
    : playList_(playList), directory_(directory), engine_(engine), dialogs_(dialogs) {}

std::string AutomationTestScreen::slotLine(const playback::ScheduleSlot& s,
                                           const std::string& autoTime) {
    // LoadTestScreen compares this text to find changes, so anything added here also causes a new
    // list and a higher count when it varies.
    return "1- " + fit(std::to_string(s.DirNumber), 4) + ", 2- " + fit(std::to_string(s.Rota), 4) +
           ", 3- " + fit(std::to_string(s.TofH), 4) + ", 4- " + fit(std::to_string(s.Timd), 4) +
           ", 5- " + fit(common::TenthsToRunTime(s.TimedTime), 10) + " ||| T- " +
           fit(autoTime, 10) + ", " + std::to_string(common::RunTimeToTenths(autoTime));
}

void AutomationTestScreen::setShown(bool shown) {
    shown_ = shown;
    // Hiding in mid-drag runs the release code; otherwise followMouse would go on moving a hidden
    // panel and the cursor would keep its drag look.
    if (!shown && testPanelDragging_)
        customeventpnlMouseUp();
}

void AutomationTestScreen::customeventpnlMouseUp() {
    testPanelDragging_ = false;
    view_->showDragCursor(false);
}

void AutomationTestScreen::followMouse() {
    if (!testPanelDragging_)
        return;
    view_->showDragCursor(true);
    // Without a cursor position the panel stays put for this step and the drag goes on. A cursor
    // at 100, 200 places the corner at 85, 165.
    if (const auto at = view_->cursorPosition())
        view_->placePanel({at->x - kDragGrip.x, at->y - kDragGrip.y});
}

void AutomationTestScreen::LoadTestScreen() {
    if (!shown_)
        return;
    bool changed = false;
    // Slots count from 1, so element 0 of lines_ stays unused. Slots after the first empty one are
    // compared too, though the list leaves them out. Several differing lines count as one change,
    // and the first refresh is a change because lines_ starts with empty strings.
    for (int i = 1; i <= kSlots; ++i) {
        std::string line = slotLine(playList_.Schedule(i), playList_.ScheduleAutoTime(i));
        auto& last = lines_[static_cast<std::size_t>(i)];
        if (line != last) {
            changed = true;
            last = std::move(line);
        }
    }
    auto& r = readouts_;
    if (changed) {
        ++listChanges_;
        r.eventsPlayed = "No of Events Played " + std::to_string(listChanges_);
        listShown_.clear();
        for (int i = 1; i <= kSlots && playList_.Schedule(i).DirNumber != 0; ++i)
            listShown_.push_back(lines_[static_cast<std::size_t>(i)]);
        view_->showList(listShown_);
    }
    r.scheduleNumber = playList_.Schedulenumber();
    r.scheduleMark = playList_.Schedulemark();
    r.selectedPlay = engine_.selectedPlay();

    const auto& decks = engine_.deckTimes();
    for (int p = 1; p <= 2; ++p) {
        auto& panel = r.timers[static_cast<std::size_t>(p - 1)];
        if (engine_.playerTimerRunning(p))
            panel = {"Playing", kAqua};
        else
            panel = {decks.player[static_cast<std::size_t>(p)].cued != 0 ? "Loaded" : "?", kPink};
    }
    r.timers[2] = {"", engine_.playerTimerRunning(3) ? kAqua : kPink};
    r.timers[3] = {"", engine_.timedEventTimerRunning() ? kAqua : kPink};

    for (int p = 1; p <= 2; ++p) {
        const auto& c = decks.player[static_cast<std::size_t>(p)];
        // Play 1 fills elements 0 to 4 and Play 2 elements 5 to 9.
        const std::size_t base = static_cast<std::size_t>((p - 1) * 5);
        r.players[base + 0] = std::to_string(c.playing);
        r.players[base + 1] = std::to_string(c.cued);
        r.players[base + 2] = std::to_string(c.cuedStart);
        r.players[base + 3] = c.cuedIsTimed ? "Timed" : "Not Timed";
        r.players[base + 4] = std::to_string(c.cuedTimedStart);
    }
    r.players[10] = engine_.cuedIsFloating(1) ? "Floating" : "Not Floating";
    r.players[11] = engine_.cuedIsFloating(2) ? "Floating" : "Not Floating";

    // One reading serves the clock line and the countdown, so the two agree. A cued start of 36000
    // at 35400 gives 600 tenths, one minute; a start already past gives a negative figure.
    const std::int32_t now = engine_.sysTenths();
    r.sysTime = "SysTime (in tenths) = " + std::to_string(now);
    r.elapsed1 = std::to_string(engine_.elapsedTenths(1));
    r.elapsed2 = std::to_string(engine_.elapsedTenths(2));
    // Play 1 playing counts to Play 2's cued start, Play 2 playing to Play 1's; with both
    // playing the second wins.
    if (decks.player[1].playing != 0)
        r.timeToNextEvent =
            "Time to next event = " + std::to_string(decks.player[2].cuedStart - now);
    if (decks.player[2].playing != 0)
        r.timeToNextEvent =
            "Time to next event = " + std::to_string(decks.player[1].cuedStart - now);
    view_->showReadouts(r);
}

void AutomationTestScreen::ViewDirectory(int row, int d) {
    const int n = directory_.LibrarySize();
    // With a library of 100, position 50 is entry 50, 150 is entry 50 in the row passed in, and
    // 250 is entry 50 with the row forced to 4.
    int e = d;
    if (d > 2 * n) {
        e = d - 2 * n;
        row = 4;
    } else if (d > n) {
        e = d - n;
    }
    // Out of range, the earlier entry stays on view and shownEntry_ is untouched, so a save still
    // goes to that one.
    if (row < 0 || row >= library::Directory::kRows || e < 1 || e > n)
        return; // nothing to show
    const auto& entry = directory_.at(row, e);
    shownEntry_ = {row,
                   e,
                   {entry.Path.str(), cut(entry.Cart.str(), 8), cut(entry.Title.str(), 26),
                    cut(entry.Text.str(), 35), cut(entry.Runtime.str(), 7),
                    cut(entry.Intro.str(), 4), cut(entry.Extro.str(), 4), cut(entry.Type.str(), 1),
                    cut(entry.StartDate.str(), 10), cut(entry.KillDate.str(), 10)}};
    entryShown_ = true;
    if (row == 1 || row == 4)
        dirViewRow_ = row;
    view_->showDirectoryEntry(shownEntry_);
}

void AutomationTestScreen::selectRow(int row) {
    if (row < 1 || row > 4)
        return;
    dirViewRow_ = row;
    ViewDirectory(dirViewRow_, dirViewPos_);
}

void AutomationTestScreen::previousEntry() {
    dirViewPos_ = std::max(1, dirViewPos_ - 1);
    ViewDirectory(dirViewRow_, dirViewPos_);
}

void AutomationTestScreen::nextEntry() {
    // The inner max keeps the position at 1 for an empty library, where ViewDirectory then shows
    // nothing.
    dirViewPos_ = std::min(std::max(1, directory_.LibrarySize()), dirViewPos_ + 1);
    ViewDirectory(dirViewRow_, dirViewPos_);
}

void AutomationTestScreen::showSlotEntry(int slot) {
    if (slot < 1 || slot > kSlots)
        return;
    int d = playList_.Schedule(slot).DirNumber;
    if (d == 0)
        return;
    const int n = directory_.LibrarySize();
    // Numbers above 2N select row 4 and the others row 1; one between N and 2N is folded down by
    // ViewDirectory.
    if (d > 2 * n) {
        dirViewRow_ = 4;
        d -= 2 * n;
    } else {
        dirViewRow_ = 1;
    }
    ViewDirectory(dirViewRow_, d);
}

bool AutomationTestScreen::saveDirectoryRecord(const std::array<std::string, 10>& f) {
    if (!entryShown_)
        return false;
    // The target is what was displayed, not dirViewRow_ and dirViewPos_, which may differ from it.
    // The size is tested again because the library may have shrunk since then.
    const int row = shownEntry_.row;
    const int e = shownEntry_.entry;
    if (e < 1 || e > directory_.LibrarySize())
        return false;
    const std::string question = "Would you like to change the Event in \r\nDirectory " +
                                 std::to_string(e) + ", Field " + std::to_string(row) +
                                 "\r\nto the data in the text boxes?";
    if (!dialogs_.ask(question))
        return false;
    auto& entry = directory_.at(row, e);
    entry.Path = cut(f[0], 255);
    entry.Cart = f[1];
    entry.Title = f[2];
    entry.Text = f[3];
    entry.Runtime = f[4];
    entry.Intro = f[5];
    entry.Extro = f[6];
    entry.Type = f[7];
    entry.StartDate = f[8];
    entry.KillDate = f[9];
    // Reads the entry back, so the viewer shows what was stored. For row 4 ViewDirectory takes the
    // added 2N off again: entry 50 of 100 goes in as 250.
    ViewDirectory(row, e + (row == 4 ? 2 * directory_.LibrarySize() : 0));
    return true;
}

} // namespace kestrane::automation
