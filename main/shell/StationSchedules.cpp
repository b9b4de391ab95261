// The schedules' share of the station builder: the SCHEDULER screen's grid and event manager,
// the air-schedule screen, and the grid's start-time pass that the hour loads use.

#include "main/shell/StationProgram.h"

#include "common/CartFileName.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Text.h"

namespace kestrane::shell {
namespace {

// The segue overlap of the play list: the grid times an hour as the list will play it.
class PlayListOverlap final : public schedules::SegueOverlap {
public:
    explicit PlayListOverlap(const playback::StartTimes& times) : times_(times) {}
    std::int32_t Compare(std::string_view intro, std::string_view extro) const override {
        return times_.Compare(intro, extro);
    }

private:
    const playback::StartTimes& times_;
};

// The grid's start-time pass as the hour loads ask for it.
class GridStartTimes final : public automation::ScheduleStartTimes {
public:
    explicit GridStartTimes(const schedules::SegueOverlap& overlap) : overlap_(overlap) {}
    void FindKN4SchedStartTimes(schedules::HourSchedArray& positions, int hour) override {
        schedules::findHourStartTimes(positions.positions(), hour, overlap_);
    }
    void FindKN4SchedStartTimesForTwoHourArray(automation::TwoHourArray& buffer, int,
                                               int hour) override {
        schedules::findHourStartTimes(
            std::span<schedules::SchedRecord>(buffer.data() + 1, schedules::kHourEvents), hour,
            overlap_);
    }

private:
    const schedules::SegueOverlap& overlap_;
};

// The station as the schedule screens reach it: the library, the on-air play list, the song
// picks and the cue output. Everything it reaches is built before the screens.
class ScheduleSurroundings final : public schedules::ScheduleLibrary,
                                   public schedules::OnAirHourFeed,
                                   public schedules::SongRotation,
                                   public schedules::SchedulePreview,
                                   public automation::ScheduleGridView,
                                   public schedules::EventManagerPickers,
                                   public schedules::NewEventTargets,
                                   public ScreenChoiceListener {
public:
    explicit ScheduleSurroundings(StationProgram& p) : p_(p) {}

    // Every SCHEDULER button (the main window's, the recorder screen's, the Library
    // Manager's) reaches the grid here, so its first showing selects 12 AM once for all three.
    // The new-event panel belongs to the air screen: another screen closes it.
    void screenChosen(const std::string& screen) override {
        if (screen == "Schedule")
            p_.scheduleGrid->schedulerScreenShown();
        if (screen != "Air" && p_.newEventPanel)
            p_.newEventPanel->close();
    }

    // --- the new-event panel's events, into the on-air play list ------------------------------
    bool loadEventToList(const playback::EventTexts& event) override {
        return p_.onAir && p_.onAir->loadEventToList(event);
    }
    bool loadEventAtLastLine(const playback::EventTexts& event) override {
        return p_.onAir && p_.onAir->loadEventAtLastLine(event);
    }
    void showSpecialListEvents() override {
        if (p_.ballGames)
            p_.ballGames->showPanel();
    }
    void panelShown(bool shown) override {
        if (p_.libraryPicker)
            p_.libraryPicker->setNewEventPanelOpen(shown);
    }

    // The event manager's "Start Satellite Mode" opens satellite mode's picker.
    void openSatellitePicker() override { p_.satelliteMode->openPicker(); }
    // Its "Audio Event (existing)" opens the library picker beside it, sorted by cart number.
    void openLibraryPicker() override {
        if (p_.libraryPicker)
            p_.libraryPicker->openBesideEventManager();
    }
    // A serial-command event's cart box and "?": the custom-command panel and the escape help.
    void openCustomCommands() override { p_.customCommands->open(); }
    void openEscapeHelp() override { p_.customCommands->openEscapeHelp(); }

    // --- the library -------------------------------------------------------------------------
    std::optional<library::DirectoryInfo> findCart(std::string_view cart) override {
        return entry(p_.checker->FindDirectory(cart));
    }
    std::optional<library::DirectoryInfo> findRotation(std::string_view base) override {
        return entry(p_.checker->FindDash(base));
    }
    std::optional<library::DirectoryInfo> searchCart(std::string_view typed) override {
        const std::string key = platform::toUpperAscii(platform::trim(typed));
        // The library's carts only: the pseudo carts among them ("END GAME", "SONG", "BREAK")
        // are no audio and sort after every number, so they would answer any number past the
        // last cart.
        const auto& directory = p_.station->state.Directory;
        for (int i = 1; i <= directory.DirectoryCount; ++i) {
            const std::string cart =
                platform::toUpperAscii(platform::trim(directory[i].Cart.str()));
            if (!cart.empty() && !playback::isBreakCart(cart) &&
                platform::cutChars(cart, platform::utf8Length(key)) >= key)
                return directory[i];
        }
        return std::nullopt;
    }
    std::string startKillDateFault(std::string_view cart, int day) override {
        return p_.checker->IsStartKillDateOK2(cart, day);
    }
    int today() const override { return p_.checker->today(); }
    bool deleteAudio(std::string_view cart) override {
        return p_.updateCommands->DeleteAudiofileAndUpdateDirandSearches(cart);
    }
    std::optional<std::filesystem::path> audioFileOf(std::string_view cart) override {
        const auto path =
            common::GetFilePathByCartno(p_.scan->libraryDir, p_.scan->dirFileList(), cart);
        if (path.empty())
            return std::nullopt;
        return path;
    }
    std::string songKindTitle(int listPosition) override {
        return automation::songKindTitle(listPosition, p_.powerUp ? p_.powerUp->values.musicNames
                                                                  : std::vector<std::string>{});
    }
    std::optional<int> songsInCategory(std::string_view code) override {
        if (!automation::TestforValidCatChar(code))
            return std::nullopt;
        p_.picks->CreateMusicCatDirectory();
        return p_.categories->GetNumberOfSongsByCategory(code);
    }

    // --- the on-air play list ----------------------------------------------------------------
    void prepare() override {
        p_.station->playList.FindScheduleNumber();
        p_.picks->CreateMusicCatDirectory();
    }
    bool full() const override { return p_.station->playList.full(); }
    bool append(int slot) override {
        // The hour goes on as it is: no top-of-hour mark, even when an hourly load left one
        // waiting for its next event.
        auto& loader = *p_.hourLoader;
        const bool pending = loader.topOfHourPending;
        loader.topOfHourPending = false;
        const bool appended = loader.scheduleAdd(slot);
        loader.topOfHourPending = pending;
        return appended;
    }
    void redraw() override { p_.station->playList.LoadStack(); }

    // --- the rotate buttons ------------------------------------------------------------------
    void rotateHour(schedules::WeekSchedule& week, int day, int hour) override {
        p_.picks->GetMusicForThisHour(week, day, hour);
    }
    void rotateDay(schedules::WeekSchedule& week, int day) override {
        p_.picks->GetMusicForThisDay(week, day);
    }
    // What the picks ask of the grid around a rotation.
    void markScheduleChanged() override { p_.scheduleGrid->markScheduleChanged(); }
    void refreshGrid() override { p_.scheduleGrid->KN4SchedRefresh(); }
    void saveSchedule() override { p_.scheduleGrid->save(); }

    // --- the cue output ----------------------------------------------------------------------
    bool playPreview(const std::filesystem::path& file, std::optional<std::int64_t> fromEndMs,
                     std::int64_t endCutMs, std::function<void()> failed) override {
        auto& engine = *p_.audioEngine;
        auto& deck = engine.player(playback::EnginePlayer::FileQ);
        engine.cueChain().mixer().closeInput(0);
        if (!engine.setFileName(playback::EnginePlayer::FileQ, file.string(),
                                [failed = std::move(failed)](bool opened) {
                                    if (!opened && failed)
                                        failed();
                                }))
            return false;
        deck.setEndPointBeforeEndMs(endCutMs);
        if (fromEndMs)
            deck.seekBeforeEndMs(*fromEndMs);
        engine.cueChain().mixer().openInput(0);
        engine.startWaveOutQ();
        return true;
    }
    void stopPreview() override {
        auto& engine = *p_.audioEngine;
        engine.cueChain().mixer().closeInput(0);
        engine.player(playback::EnginePlayer::FileQ).setFileName("");
    }

private:
    std::optional<library::DirectoryInfo> entry(int index) const {
        const auto& directory = p_.station->state.Directory;
        if (index < 1 || index > directory.DirectoryCount || !directory.validIndex(index))
            return std::nullopt;
        return directory[index];
    }

    StationProgram& p_;
};

} // namespace

std::unique_ptr<automation::ScheduleStartTimes> StationProgram::makeScheduleStartTimes() {
    segueOverlap_ = std::make_unique<PlayListOverlap>(*startTimes);
    return std::make_unique<GridStartTimes>(*segueOverlap_);
}

void StationProgram::buildSchedules() {
    auto& dialogs = services.dialogs;
    auto surroundings = std::make_shared<ScheduleSurroundings>(*this);
    auto& s = *surroundings;
    scheduleSurroundings_ = surroundings;
    scheduleGrid = std::make_unique<schedules::ScheduleGrid>(station->WeekSchedule, *weekStore,
                                                             *hourTest, s, *segueOverlap_, s, s, s,
                                                             *eventLog, dialogs, paths.rootDir);
    eventManager = std::make_unique<schedules::EventManager>(*scheduleGrid, s, s, dialogs,
                                                             services.clock, paths.rootDir);
    newEventBoxes = std::make_unique<schedules::EventManager>(*scheduleGrid, s, s, dialogs,
                                                              services.clock, paths.rootDir);
    newEventPanel =
        std::make_unique<schedules::NewEventPanel>(*newEventBoxes, eventManager->settings, s);
    airScheduleScreen =
        std::make_unique<schedules::AirScheduleScreen>(*airSchedule, formatClockNames(), dialogs);
    // The rotate buttons' picks mark, redraw and save the grid they rotated.
    picks->attachView(s);
    mainScreen->addScreenListener(s);
}

schedules::EventManager& StationProgram::eventBoxes() {
    return newEventPanel && newEventPanel->shown() ? *newEventBoxes : *eventManager;
}

void StationProgram::wireSchedules() {
    airScheduleScreen->settings.schedulingPc = paths.schedulingPc();
    auto& tasks = clockTimers->mainTasks();
    tasks.add("airScheduleLabel", [this] { airScheduleScreen->airScheduleLabel(); });
    tasks.add("EnableMusicschedulingInAirSchedule",
              [this] { airScheduleScreen->EnableMusicschedulingInAirSchedule(); });
}

void StationProgram::applyScheduleSettings(const PowerUpValues&) {
    auto& events = eventManager->settings;
    events.cartRotation = setupOptions.chkCartRotation;
    events.startKillDate = setupOptions.chkStartKillDate;
    for (std::size_t n = 1; n < events.sourceNames.size(); ++n)
        events.sourceNames[n] = setupOptions.sourceTitles[n];
    auto& air = airScheduleScreen->settings;
    air.jockNames = setupOptions.jockNameTable;
    air.sourceNames = setupOptions.sourceTitles;
}

} // namespace kestrane::shell
