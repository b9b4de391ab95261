// The music categories' parts of the Library Manager in the station builder: the format clocks,
// whose names the air schedule screen lists; the song card panel; the category reports over the
// automation's category directory, the directory and the music names power-up read; and the
// random next song, drawn from the library folder with the station's generator.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

class MusicCategorySurroundings final : public schedules::FormatClockNames,
                                        public librarymanager::CategoryReportSource,
                                        public librarymanager::SongFolder,
                                        public automation::MusicNamesMemo {
public:
    explicit MusicCategorySurroundings(StationProgram& p) : p_(p) {}

    // The air schedule lists the clocks as the files read now.
    std::array<std::string, schedules::kFormatClocks> clockNames() override {
        p_.formatClocks->LoadClockArray();
        std::array<std::string, schedules::kFormatClocks> names{};
        const auto& clocks = p_.formatClocks->clockArray();
        for (std::size_t k = 0; k < names.size() && k < clocks.size(); ++k)
            names[k] = clocks[k].name;
        return names;
    }

    const automation::MusicCategoryDirectory& categories() const override { return *p_.categories; }
    const library::Directory& directory() const override { return p_.station->state.Directory; }
    std::vector<std::string> musicNames() const override {
        return p_.powerUp ? p_.powerUp->values.musicNames : std::vector<std::string>{};
    }
    // The music scheduling panel's names memo as edited becomes the station's.
    void setMusicNames(std::vector<std::string> names) override {
        if (p_.powerUp)
            p_.powerUp->values.musicNames = std::move(names);
    }

    std::filesystem::path libraryDir() const override { return p_.libraryFolder->libraryDir(); }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildMusicCategories() {
    auto surroundings = std::make_shared<MusicCategorySurroundings>(*this);
    auto& s = *surroundings;
    musicCategorySurroundings_ = std::move(surroundings);
    formatClocks = std::make_unique<librarymanager::FormatClocks>(paths.rootDir);
    // Music scheduling by clocks is offered on the stations that ask for it by their marker.
    formatClocks->settings.musicScheduling = options->exists(OptionFile::MusicScheduling);
    songCardPanel =
        std::make_unique<librarymanager::SongCardPanel>(services.dialogs, paths.rootDir);
    categoryReports = std::make_unique<librarymanager::MusicCategoryReports>(
        s, services.dialogs, *eventLog, paths.rootDir);
    nextSong = std::make_unique<librarymanager::NextSongPicker>(s, inspector, random);
    musicScheduling = std::make_unique<automation::MusicScheduling>(
        *backToBack, separations, *categories, s, services.dialogs, *eventLog,
        automation::MusicScheduling::Places{paths.setupDir(), paths.rootDir / "Reports"});
}

schedules::FormatClockNames& StationProgram::formatClockNames() {
    return *static_cast<MusicCategorySurroundings*>(musicCategorySurroundings_.get());
}

} // namespace kestrane::shell
