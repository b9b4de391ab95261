#pragma once

#include "main/automation/CategoryPicks.h"
#include "main/library/DirectoryInfo.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::automation {

// The category pick random play asks for a template figure ("play" mode).
class CategorySongSource {
public:
    virtual ~CategorySongSource() = default;
    // A Dir# of a song of music category 0..9, or 0 when the category has none.
    virtual int categorySong(int category) = 0;
    // A Dir# of the song the library manager's next-song pick draws from the library folder
    // (`GetNextSong`), or 0 when it finds none.
    virtual int nextSong() = 0;
};

// The template file of random play in the set-up folder.
class RandomTemplateStore {
public:
    virtual ~RandomTemplateStore() = default;
    // Writes the template as the file's only line; false when it cannot be written.
    virtual bool saveTemplate(const std::string& text) = 0;
    // Deletes the file (absent is fine); false when it cannot be deleted.
    virtual bool deleteTemplate() = 0;
};

// Where random play's on/off state is kept (the clocks read it too: they switch random play on
// for an automated hour whose list ran empty).
class RandomPlaySwitch {
public:
    virtual ~RandomPlaySwitch() = default;
    virtual bool randomPlayOn() const = 0;
    virtual void setRandomPlay(bool on) = 0;
    // The start-up has finished: the library is scanned and the start's own automation start
    // (its hour load) has had its turn. Random play fills nothing before: it would find no
    // cart, and a list it filled would keep the hour from loading.
    virtual bool startUpFinished() const = 0;
};

// Options of random play, filled from the option store at power-up.
struct RandomPlaySettings {
    std::string templateText = "JMMM"; // "Random Play Template.txt", line 1
};

// Random play: keeps the automation going without a schedule. While on, every empty one of the
// first two play-list slots is filled with a cart the template asks for, a letter asking for a
// cart of that type and a figure for a song of that music category.
class RandomPlay {
public:
    static constexpr const char* kDefaultTemplate = "JMMM";
    // How often a pick equal to the previous one is drawn again before it is taken anyway (a
    // pool of one cart has nothing else to give).
    static constexpr int kRedraws = 20;
    static constexpr const char* kEmptyTemplateQuestion =
        "The Template is empty. Would you like to delete the Template file? The default is JMMM";

    RandomPlay(playback::PlayList& playList, CategorySongSource& songs, RandomTemplateStore& store,
               RandomPlaySwitch& onOff, RandomEngine& random, platform::Dialogs& dialogs,
               links::EventLog& log);

    // The template from the option store; the position starts before its first letter.
    void applySettings(const RandomPlaySettings& settings);
    const std::string& templateText() const { return template_; }
    int templatePos() const { return templatePos_; }

    // `randomPlayOn`
    bool on() const { return onOff_.randomPlayOn(); }
    void setOn(bool on) { onOff_.setRandomPlay(on); }
    void toggle() { setOn(!on()); } // the "RANDOM PLAY" option and the front panel's "R"

    // `PlayRandomSongs`: one clock tick; fills empty slots 1 and 2 while random play is on.
    // True when a cart went into the list.
    bool PlayRandomSongs();
    // `FindRandomAudioFileByType`: a Dir# of a cart of the type letter (music, then any cart,
    // when the library has none of the type); 0 when the library holds no cart at all.
    int FindRandomAudioFileByType(char type);
    // `RestartRandomListPlayAtTopOfHour`: the template starts again and the list is cleared.
    void RestartRandomListPlayAtTopOfHour();
    // The template panel's "Save" (`Button131Click`). A blank template asks whether the file is
    // to go (Yes: the default comes back). Unless the panel was opened from the options box,
    // random play is switched on. Returns false when the file could not be written.
    bool saveTemplateFromPanel(const std::string& text, bool openedFromOptionsBox);

    std::int32_t lastRandomPick() const { return lastRandomPick_; }
    const std::string& lastRandomSpot() const { return lastRandomSpot_; }

    // A cart whose file would not play (it did not open, or ran out of audio long before its
    // run time). Random play picks it no more while the same file stands at its path, and
    // while it is on, its picks of the cart still waiting in slots 1 and 2 go: a pick costs the
    // air nothing then, and the log names the cart once. A file put right (replaced, copied
    // over) is a new file and takes part again.
    void cartUnplayable(std::int32_t dir);
    bool unplayable(std::int32_t dir) const;
    // A take found the list empty (its picks would not play, or it ran dry between two ticks):
    // while random play is on the list is filled now rather than at the next tick, so the
    // player takes its next cart within the take. True when slot 1 then holds an event.
    bool fillEmptyList();

private:
    int pickFor(char request);
    // A song: the next-song pick's, else a cart of type "M".
    int musicPick();
    int spotAfterLast(const std::vector<int>& candidates);
    bool fillSlot(int slot);

    playback::PlayList& playList_;
    CategorySongSource& songs_;
    RandomTemplateStore& store_;
    RandomPlaySwitch& onOff_;
    RandomEngine& random_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    std::string template_ = kDefaultTemplate;
    int templatePos_ = 0;
    std::int32_t lastRandomPick_ = 0;
    std::string lastRandomSpot_;
    // The directory entry the last draw of a cart by type took.
    int lastDrawn_ = 0;
    // The files of carts that would not play, with the size and time of change they had.
    struct FileIdentity {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed{};
        bool operator==(const FileIdentity&) const = default;
    };
    static std::optional<FileIdentity> identityOf(const std::string& path);
    std::map<std::string, std::optional<FileIdentity>> unplayable_;
    // The requests already logged as finding no cart. Random play asks again on every clock tick
    // while its slot stays empty, so an empty library is logged once, not ten times a second; a
    // successful pick starts the reporting afresh.
    std::string unfilledLogged_;
};

} // namespace kestrane::automation
