// Random play in the station builder: the category picks it asks for template figures, its
// template file in the option store, its on/off state kept by the clocks, and its two clock
// tasks (the fill on every main-clock tick, the restart at the top of the hour).

#include "main/shell/StationProgram.h"

#include "platform/Text.h"

#include <filesystem>

namespace kestrane::shell {
namespace {

class RandomPlaySurroundings final : public automation::CategorySongSource,
                                     public automation::RandomTemplateStore,
                                     public automation::RandomPlaySwitch {
public:
    explicit RandomPlaySurroundings(StationProgram& p) : p_(p) {}

    int categorySong(int category) override {
        return p_.picks->FindNewRandomCatSong(category, "play");
    }
    int nextSong() override {
        if (!p_.nextSong)
            return 0;
        const auto pick = p_.nextSong->GetNextSong();
        if (pick.path.empty())
            return 0;
        // The pick names a file of the library folder; random play takes its library entry.
        const std::filesystem::path picked = std::filesystem::path(pick.path).lexically_normal();
        const auto& directory = p_.station->playList.directory();
        for (int i = 1; i <= directory.DirectoryCount; ++i)
            if (std::filesystem::path(platform::trim(directory[i].Path.str())).lexically_normal() ==
                picked)
                return i;
        return 0;
    }
    bool saveTemplate(const std::string& text) override {
        return p_.options->writeValue(OptionFile::RandomPlayTemplate, text);
    }
    bool deleteTemplate() override { return p_.options->remove(OptionFile::RandomPlayTemplate); }
    bool randomPlayOn() const override { return p_.clockTimers->randomPlayOn(); }
    void setRandomPlay(bool on) override { p_.clockTimers->setRandomPlay(on); }
    bool startUpFinished() const override { return p_.engine->startupComplete(); }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildRandomPlay() {
    auto surroundings = std::make_shared<RandomPlaySurroundings>(*this);
    randomPlayer = std::make_unique<automation::RandomPlay>(station->playList, *surroundings,
                                                            *surroundings, *surroundings, random,
                                                            services.dialogs, *eventLog);
    randomPlaySurroundings_ = surroundings;

    clockTimers->mainTasks().add("PlayRandomSongs", [this] {
        // A player left with nothing cued (the list ran out before random play came on) takes
        // the new carts at once.
        if (randomPlayer->PlayRandomSongs())
            engine->takeIntoFreePlayer();
    });
    clockTimers->sysTasks().add("RestartRandomListPlayAtTopOfHour",
                                [this] { randomPlayer->RestartRandomListPlayAtTopOfHour(); });
}

void StationProgram::applyRandomPlaySettings(const PowerUpValues& values) {
    randomPlayer->applySettings({values.randomPlayTemplate});
}

} // namespace kestrane::shell
