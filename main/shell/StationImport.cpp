// The schedule import's share of the station builder: the import of traffic and music logs into
// the week file in use, its music merges with the category picks, and the week store's per-hour
// compaction (made with the store in StationShell.cpp).

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// The station as the import reaches it: the category picks and the library for its songs, the
// week store's file and the SCHEDULER grid for the week it writes.
class ImportSurroundings final : public schedules::MergeSongs, public schedules::ImportTarget {
public:
    explicit ImportSurroundings(StationProgram& p) : p_(p) {}

    // --- the songs ---------------------------------------------------------------------------
    void prepare() override { p_.picks->CreateMusicCatDirectory(); }
    std::optional<int> categoryNumber(std::string_view code) const override {
        if (!automation::TestforValidCatChar(code))
            return std::nullopt;
        return automation::CatChartoInt(code);
    }
    std::string categoryCode(int category) const override {
        return automation::CatInttoChar(category);
    }
    int songsInCategory(int category) override {
        const std::string code = automation::CatInttoChar(category);
        return code.empty() ? 0 : p_.categories->GetNumberOfSongsByCategory(code);
    }
    std::optional<library::DirectoryInfo> pickSong(int category) override {
        if (automation::CatInttoChar(category).empty())
            return std::nullopt;
        const int index = p_.picks->FindRandomCatSong(category, "sched");
        const auto& directory = p_.station->state.Directory;
        if (index < 1 || index > directory.DirectoryCount || !directory.validIndex(index))
            return std::nullopt;
        return directory[index];
    }
    std::string songCountsText() override {
        return automation::DisplayNoOfSongsInCategories(p_.categories->catSongCount);
    }
    std::vector<std::string> categoryNames() const override {
        return p_.powerUp ? p_.powerUp->values.musicNames : std::vector<std::string>{};
    }

    // --- the week ----------------------------------------------------------------------------
    std::filesystem::path weekFileInUse() const override { return p_.weekStore->schedFilePath(); }
    int gridDay() const override { return p_.scheduleGrid->schedDay(); }
    int gridHour() const override { return p_.scheduleGrid->schedHour() - 1; }
    void offerUnsavedChanges() override { p_.scheduleGrid->ScheduleChangedMessage(); }
    // The grid (and with it the week in memory the hour loads use under On Air Protection)
    // reads the file the import wrote.
    void weekFileWritten() override { p_.scheduleGrid->showSelectedHour(); }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildImport() {
    auto surroundings = std::make_shared<ImportSurroundings>(*this);
    importSurroundings_ = surroundings;
    scheduleImport = std::make_unique<schedules::ScheduleImport>(
        *surroundings, *airSchedule, *surroundings, *eventLog, services.dialogs, paths.rootDir);
}

void StationProgram::applyImportSettings(const PowerUpValues& values) {
    schedules::ImportSettings settings;
    settings.timeOverTop = values.timeOverTop;
    settings.musicResetAfterBreak = values.musicReset;
    // The modes the import reads stay as the modes left them.
    settings.airProtect = scheduleImport->settings.airProtect;
    settings.testOn = scheduleImport->settings.testOn;
    scheduleImport->applySettings(settings);
}

} // namespace kestrane::shell
