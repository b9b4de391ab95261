#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/schedules/ImportLines.h"
#include "main/schedules/SchedRecord.h"
#include "main/schedules/WeekScheduleStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::schedules {

class AirSchedule;

// --- texts the import and the templates share ---------------------------------------------

// "12am", "1am" .. "11pm" for hour 0..23 (`oneBased` 0) or 1..24 (otherwise); "" out of range.
std::string HourLabel(int hour, int oneBased);
// "Sunday" .. "Saturday" for 1..7; "" out of range.
std::string DayName(int day);
// "hh:mm:ss.t" to tenths; nullopt when a figure position holds no figure.
std::optional<std::int32_t> TimeTextToTenths(std::string_view text);
// "hh:mm:ss.t" to the run-time text "mm:ss.t0" (00:03:25.4 gives 03:25.40).
std::string TimeTextToRunText(std::string_view text);

// `CompactScheduleHours`: in every hour of the week the free positions up to its last event
// are closed in one pass, so the hour's events stand at positions 1, 2, 3 ... in their order
// (the hour load stops at the first free position: an event behind a gap would never air).
void CompactScheduleHours(WeekSchedule& week);
// The same in one hour.
void CompactScheduleHour(HourSchedArray& hour);

// The week store's compaction after a load and before a save.
class HourCompaction final : public WeekCompaction {
public:
    void compact(WeekSchedule& week) override { CompactScheduleHours(week); }
    void compactHour(HourSchedArray& hour) override { CompactScheduleHour(hour); }
};

// `IsImportCommandWord`: the cart of a log line is a command word, not a cart.
bool IsImportCommandWord(std::string_view cart);

// Which button assigned a log: "Assign to Traffic" or "Assign Generic".
enum class ImportSender { Traffic, Generic };

// `ConvertTrafficRecord`: the event of one traffic or generic log line, alone (the timed
// marker and the overlap mark look at the event before it, which the assign does).
SchedRecord convertTrafficRecord(const ImportRecord& record, ImportSender sender, bool airProtect);
// `ConvertMusicRecord`: the event of one music log line, with `hourStart` (tenths) as its
// provisional start.
SchedRecord ConvertMusicRecord(const ImportRecord& record, std::int32_t hourStart);
// `SongToEvent`: a library song as a music event starting at `hourStart`.
SchedRecord SongToEvent(const library::DirectoryInfo& song, std::int32_t hourStart);

// The categories the auto-music merge cycles through for an hour type: first category and
// how many follow it; count 0 when the type fills no hour.
struct HourCategories {
    int first = -1;
    int count = 0;
};

// The music library as the merges pick from it.
class MergeSongs {
public:
    virtual ~MergeSongs() = default;
    // Before a merge: the per-category song lists are built again from the library.
    virtual void prepare() = 0;
    // The number of a category code ("0".."9", "I".."Z" without "L", "M", "S"); nullopt for
    // any other text.
    virtual std::optional<int> categoryNumber(std::string_view code) const = 0;
    virtual std::string categoryCode(int category) const = 0;
    virtual int songsInCategory(int category) = 0;
    // `FindRandomCatSong`(category, "sched"): a song under the separation rules, recorded in the
    // scheduled-music history; nullopt when the category gives none.
    virtual std::optional<library::DirectoryInfo> pickSong(int category) = 0;
    // `DisplayNoOfSongsInCategories`: the songs of every category as one text, from the lists
    // prepare() built.
    virtual std::string songCountsText() = 0;
    // The names of the music categories (`musicmemo`): the hour types "D" .. "H" first, then
    // the categories "0" .. "9".
    virtual std::vector<std::string> categoryNames() const = 0;
};

// The captions of the import window's fifteen category buttons `a1btn` .. `a15btn`.
const std::vector<std::string>& importCategoryButtons();

// The week the import writes to and the grid that shows it.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;
    // The week schedule file in use (the grid's; a future week's when one is selected).
    virtual std::filesystem::path weekFileInUse() const = 0;
    // The grid's selected day (1..7) and clock hour (0..23), for its "Merge Music Clock".
    virtual int gridDay() const = 0;
    virtual int gridHour() const = 0;
    // An unsaved change of the grid is offered for saving before the file is read.
    virtual void offerUnsavedChanges() = 0;
    // The file was rewritten: the grid reads it again and shows its selected hour.
    virtual void weekFileWritten() = 0;
};

// What the import window shows. Does nothing until the window attaches itself.
class ImportView {
public:
    virtual ~ImportView() = default;
    // The opened file's lines and its type ("Traffic File", "Music File", ...).
    virtual void showLines(const std::vector<std::string>& /*lines*/) {}
    virtual void showFileType(const std::string& /*type*/) {}
    // The selected row: its day, date and time, and its cart and title.
    virtual void showRecordDetails(const std::string& /*when*/, const std::string& /*what*/) {}
    // The merge log: the hours, traffic carts and songs of the last music merge.
    virtual void showMergeLog(const std::vector<std::string>& /*lines*/) {}
    // "Music merge time over top = 300 seconds."
    virtual void showTimeOverTop(const std::string& /*text*/) {}
    // The template merge's work lists: the lines of the music template of the hour it builds
    // (`templatelistbox`) and the template files it chose from (`FileListBox2`).
    virtual void showTemplateLines(const std::vector<std::string>& /*lines*/) {}
    virtual void showTemplateFiles(const std::vector<std::string>& /*names*/) {}
};

// Options the import reads, set by the station at power-up.
struct ImportSettings {
    int timeOverTop = 3000;           // tenths a music merge may fill past the end of the hour
    bool musicResetAfterBreak = true; // the template restarts after each traffic event
    bool airProtect = false;          // floating and timed breaks get no length
    bool testOn = false;              // the program's test mode: the window's tools may show
};

// The schedule import (`Timportform`'s unit): an opened log's lines and records, and the
// operations that put them into the week schedule file in use. Every operation reads that
// file into a week of its own, changes it and writes it back whole (atomically); the grid is
// then shown again from the file. A week file that cannot be read stops the operation before
// anything is written.
class ScheduleImport {
public:
    ScheduleImport(MergeSongs& songs, const AirSchedule& airSchedule, ImportTarget& target,
                   links::EventLog& log, platform::Dialogs& dialogs,
                   std::filesystem::path dataRoot);

    void attachView(ImportView& view) {
        view_ = &view;
        view.showTimeOverTop(timeOverTopText());
    }
    void detachView() { view_ = &noView_; }

    ImportSettings settings;
    // The settings taken at power-up and shown.
    void applySettings(const ImportSettings& values) {
        settings = values;
        view_->showTimeOverTop(timeOverTopText());
    }
    std::string timeOverTopText() const {
        return "Music merge time over top = " + std::to_string(settings.timeOverTop / 10) +
               " seconds.";
    }

    // --- the opened file ---------------------------------------------------------------------
    // `Button3Click`: the file's lines loaded and parsed, its type worked out, row 0 shown.
    void openFile(const std::filesystem::path& file);
    const std::vector<std::string>& lines() const { return lines_; }
    // The file's line number (1-based) of list row `row` (0-based).
    int fileLineOf(std::size_t row) const {
        return row < fileLines_.size() ? fileLines_[row] : static_cast<int>(row) + 1;
    }
    const std::vector<ImportRecord>& records() const { return records_; }
    const std::string& fileType() const { return fileType_; }
    // `ImportTrafficMemoboxClick`: the details of row 0.. of the list.
    void selectRow(int row);
    // The folder the file picker opens on: "Traffic" of the data root.
    std::filesystem::path trafficFolder() const { return dataRoot_ / "Traffic"; }

    // --- the operations ----------------------------------------------------------------------
    // `assigntotrafficbtnClick`: the first day of the log replaces the hours it covers.
    void assign(ImportSender sender);
    // `Panel2Click`: songs by the hours' types fill the assigned hours around their traffic.
    void mergeAutoMusic();
    // `Panel6Click`: the same with the categories of the hours' music templates.
    void mergeTemplateMusic();
    // `MergeMusic`("Sched"): the grid's selected hour filled with auto-music.
    void mergeGridHour();
    // `mergemusicbtnClick`: asks for the order, then MergeMusicSequential or MergeMusicByTime.
    void mergeImportedMusic();
    void MergeMusicSequential();
    void MergeMusicByTime();

    // --- the window's tools ------------------------------------------------------------------
    // `Button1Click` "Test Song Separation": each line that comes again further down the list,
    // shown with its first 30 characters and the distance in lines to its next copy; at most
    // 15 are shown. Returns the texts shown.
    std::vector<std::string> testSongSeparation();
    // `Button2Click` "Save": the list's lines written to a file the operator names. False when
    // nothing was written (no name given, or the write failed, which is said).
    bool saveListLines();
    // `a1btnClick`: what `MUSICCATLBL` shows for category button 1..15: that line of the
    // category names, or the button's caption when the names have no such line.
    std::string musicCategoryName(int button) const;
    // `Panel3Click` "View": the number of songs in each category, shown.
    void viewSongCounts();
    // The music template files the template merge chooses from, listed.
    std::vector<std::string> templateFiles() const;

    bool trafficAssigned() const { return trafficAssigned_; }
    // The range of the last assign: day 1..7 and hour 0..23 (0 before any).
    int startDay() const { return startDay_; }
    int startHour() const { return startHour_; }
    int endDay() const { return endDay_; }
    int endHour() const { return endHour_; }
    const std::vector<std::string>& mergeLog() const { return mergeLog_; }
    // The categories of an hour type for the auto-music merge.
    HourCategories hourTypeCategories(std::string_view type) const;
    // `HourTypeHasSongs`.
    bool HourTypeHasSongs(std::string_view type);

private:
    enum class MergeMode { Auto, Template, Grid };
    struct Placed {
        int events = 0;
        int leftOut = 0;  // lines with no valid day, hour, minute or second
        int overflow = 0; // lines past an hour's 100 events
    };

    void runMerge(MergeMode mode, int day, int fromHour, int toHour);
    // Builds one hour around its traffic; returns the songs added.
    int buildMusicHour(WeekSchedule& week, int day, int hour, MergeMode mode,
                       HourCategories categories, const std::vector<std::string>& templateLines);
    bool musicMergeReady();
    bool loadWeek(WeekSchedule& week);
    // Writes the week to the import's schedule path; a failure is shown (under `heading` when
    // one is given) and leaves the file as it was.
    bool saveWeek(const WeekSchedule& week, const char* heading = nullptr);
    std::filesystem::path weekPath() const;
    void showImported();
    // Logs record `record` (0-based) as left out, naming its line of the file.
    void logLeftOut(std::size_t record, const std::string& why);
    // Lines whose day, hour, minute or second cannot be placed: each logged, the count returned.
    int logUnplaceableLines();
    std::optional<std::filesystem::path> templateFile(int day, int hour) const;

    MergeSongs& songs_;
    const AirSchedule& airSchedule_;
    ImportTarget& target_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::filesystem::path dataRoot_;
    ImportView noView_;
    ImportView* view_ = &noView_;

    std::vector<std::string> lines_;
    // The file's line number of each list line, for messages an operator checks in the file.
    std::vector<int> fileLines_;
    std::vector<ImportRecord> records_;
    // The lines the time-ordered merge has placed (`ClearImportRecord`): each is placed once.
    std::vector<bool> placedByTime_;
    std::string fileType_ = "file type";
    // The file the operator had created when no week file existed.
    std::optional<std::filesystem::path> createdWeekFile_;
    bool trafficAssigned_ = false;
    int startDay_ = 0;
    int startHour_ = 0;
    int endDay_ = 0;
    int endHour_ = 0;
    int leftOutLogged_ = 0;
    std::vector<std::string> mergeLog_;
};

} // namespace kestrane::schedules
