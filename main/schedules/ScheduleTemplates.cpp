/*
 * Turns an hour or a day of the grid's week into a file of fixed-size records and lays such a file
 * back over the hour or day the grid stands on. Saving runs from the dialog through a name rebuilt
 * to carry a number in brackets to one write of the whole file. Loading reads and checks the
 * complete file before the first slot of the week is overwritten, so a damaged template changes
 * nothing. For hours the bracketed number is data too: it tells how far timed events must move. An
 * hour of songs can also be kept as text lines in the import format.
 */
#include "main/schedules/ScheduleTemplates.h"

#include "main/links/EventLog.h"
#include "main/schedules/ScheduleExport.h"
#include "main/schedules/ScheduleImport.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::schedules {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFilter = "Schedule templates (*.kst)";
constexpr const char* kMusicQuestion =
    "All of the events in the hour are SONG events.\r\nThis hour was saved as an Hour "
    "Template, but\r\nclick YES to save this as a Music template also";
constexpr const char* kHourNotLoaded =
    "An Hour Template was not loaded. It was either an improper format or was not selected.";
constexpr const char* kDayNotLoaded =
    "A Day Template was not loaded. It was either an improper format or was not selected.";

} // namespace

// The cut is at the first dot, so whatever extension was typed is dropped: "Drive.old.kst" with
// number 17 gives "Drive[17].kst". A name without a dot is kept whole, because substr accepts npos
// as its length.
std::optional<fs::path> templateFileName(const fs::path& chosen, int number) {
    const std::string name = chosen.filename().string();
    const std::string stem = name.substr(0, name.find('.'));
    const std::string file = stem + "[" + std::to_string(number) + "].kst";
    // The stem is tested apart from the finished name, since the bracketed number is added either
    // way: ".kst" would otherwise come out as "[17].kst".
    if (platform::trim(stem).empty() || !platform::isSafeFileName(file))
        return std::nullopt;
    return chosen.parent_path() / file;
}

// Reads back the number that templateFileName put in. In "Drive[17].kst" the brackets stand at 5
// and 8, so two characters from position 6 are taken: "17".
std::optional<int> templateHourOf(const fs::path& file) {
    const std::string name = file.filename().string();
    const auto open = name.find('[');
    if (open == std::string::npos)
        return std::nullopt;
    // The search begins at the opening bracket, so a "]" earlier in the name cannot give a
    // negative length.
    const auto close = name.find(']', open);
    if (close == std::string::npos)
        return std::nullopt;
    const auto hour = platform::parseWholeNumber(name.substr(open + 1, close - open - 1));
    // A number that is no grid hour would move timed events outside the hour.
    if (!hour || *hour < 1 || *hour > kSchedHours)
        return std::nullopt;
    return hour;
}

// The name depends on day and hour alone, so saving the same hour again aims at the same file. Day
// 3, hour 9 ends in "[3-9].kst".
std::string musicTemplateName(int day, int hour) {
    return "Music Template for " + DayName(day) + ", " + HourLabel(hour, 1) + " [" +
           std::to_string(day) + "-" + std::to_string(hour) + "].kst";
}

// The cart field is compared by its beginning after trimming and upper-casing, so " song-a" counts
// as a song. Blank rows are skipped and do not end the scan, so a later row of another kind still
// makes the answer false.
bool pureMusicHour(const ScheduleGrid& grid) {
    for (int row = 0; row < kGridRows; ++row) {
        const std::string cart =
            platform::toUpperAscii(platform::trim(grid.record(row).cartNo.str()));
        if (cart.empty())
            continue;
        // "FBREAK" and "TBREAK" need tests of their own, because a prefix test for "BREAK" does
        // not match them.
        if (!cart.starts_with("SONG") && !cart.starts_with("FBREAK") &&
            !cart.starts_with("TBREAK") && !cart.starts_with("BREAK"))
            return false;
    }
    return true;
}

ScheduleTemplates::ScheduleTemplates(ScheduleGrid& grid, links::EventLog& log,
                                     platform::Dialogs& dialogs, const platform::Clock& clock,
                                     fs::path dataRoot)
    : grid_(grid), log_(log), dialogs_(dialogs), clock_(clock), dataRoot_(std::move(dataRoot)) {}

void ScheduleTemplates::saveHourTemplate() {
    grid_.save();
    SaveSchedHourToDisk();
}

void ScheduleTemplates::saveDayTemplate() {
    grid_.save();
    SaveSchedDayToDisk();
}

// Copies `count` consecutive slots of the week, from `firstSlot` on, into one buffer and writes
// that in a single step. Both hour and day templates pass through here; only the slot range
// differs.
bool ScheduleTemplates::writeTemplate(const fs::path& file, int firstSlot, int count) {
    // The buffer has its final size before the first record is written, so record k lies at k *
    // kSize and the file gets exactly the length readTemplate demands: 23,900 bytes for an hour,
    // 573,600 for a day.
    std::string bytes(static_cast<std::size_t>(count) * SchedRecord::kSize, '\0');
    for (int k = 0; k < count; ++k)
        writeSchedRecord(grid_.week()[firstSlot + k],
                         std::span<char, SchedRecord::kSize>(
                             bytes.data() + static_cast<std::size_t>(k) * SchedRecord::kSize,
                             SchedRecord::kSize));
    // An existing template marked read-only could otherwise not be replaced.
    platform::clearReadOnly(file);
    std::string error;
    // A template is complete or not there at all: a short one would load as a partial hour.
    if (!platform::atomicWrite(file, bytes, &error)) {
        dialogs_.message("The template could not be saved to: " + file.string() + "\n\r" + error);
        log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                            "Template not saved: " + file.string() + ": " + error);
        return false;
    }
    return true;
}

bool ScheduleTemplates::SaveSchedHourToDisk() {
    // Cancelling the dialog leaves this true: no file was chosen, so none failed.
    bool ok = true;
    if (const auto chosen = dialogs_.chooseSaveFile("", hourFolder().string(), kFilter)) {
        const auto file = templateFileName(*chosen, grid_.schedHour());
        if (!file) {
            dialogs_.message("The template name \"" + fs::path(*chosen).filename().string() +
                             "\" can not be used as a file name.");
            log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                                "Hour template name refused: " + *chosen);
            ok = false;
        } else {
            ok = writeTemplate(*file, grid_.FindKN4SchedMark(), kHourEvents);
        }
    }
    // The music save stands left of the && so that it runs even after the hour template failed;
    // the other way round it would be skipped. A failure of either one makes the result false.
    if (pureMusicHour(grid_) && dialogs_.ask(kMusicQuestion))
        ok = saveMusicTemplate() && ok;
    return ok;
}

bool ScheduleTemplates::saveMusicTemplate() {
    const fs::path folder = musicFolder();
    std::error_code ec;
    // The error code is not looked at here; a folder that could not be made shows up as a failed
    // write below.
    fs::create_directories(folder, ec);
    const fs::path file = folder / musicTemplateName(grid_.schedDay(), grid_.schedHour());
    // The song rows only: a music template carries no timed marker lines.
    std::vector<std::string> lines;
    const auto& rows = grid_.rows();
    // The clock is read once, so all lines of the file are converted with the same date even when
    // midnight passes during the loop.
    const platform::CivilTime today = clock_.localTime();
    for (int row = 0; row < usedGridRows(rows); ++row)
        lines.push_back(
            ConvertSchedulegridtoImportformat(rows[static_cast<std::size_t>(row)], '3', today));
    std::string error;
    if (!platform::writeTextLines(file, lines, &error)) {
        dialogs_.message("The music template could not be saved to: " + file.string() + "\n\r" +
                         error);
        log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                            "Music template not saved: " + file.string() + ": " + error);
        return false;
    }
    // The folder's files are named to the operator in the message (the main window's file list
    // the names are gathered in is a work list no one sees).
    std::string text = "FILES SAVED AS MUSIC TEMPLATES\n\r\n\r";
    // The folder is listed after the write, so the new template is among the names.
    for (const auto& name : platform::listRegularFiles(folder))
        text += name + "\r\n";
    dialogs_.message(text + "\r\n");
    return true;
}

bool ScheduleTemplates::SaveSchedDayToDisk() {
    const auto chosen = dialogs_.chooseSaveFile("", dayFolder().string(), kFilter);
    if (!chosen)
        return true;
    // Here the number in brackets is the day. Loading a day does not read it back, so a day
    // template can be laid over a different day.
    const auto file = templateFileName(*chosen, grid_.schedDay());
    if (!file) {
        dialogs_.message("The template name \"" + fs::path(*chosen).filename().string() +
                         "\" can not be used as a file name.");
        log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                            "Day template name refused: " + *chosen);
        return false;
    }
    return writeTemplate(*file, grid_.FindKN4SchedDay(), kDaySlots);
}

// All or nothing: the caller gets `count` intact records or nullopt, with the reason already in
// the event log. Telling the operator is left to the caller.
std::optional<std::vector<SchedRecord>> ScheduleTemplates::readTemplate(const fs::path& file,
                                                                        int count) {
    platform::clearReadOnly(file);
    const auto bytes = platform::readFile(file);
    const std::size_t size = static_cast<std::size_t>(count) * SchedRecord::kSize;
    // The length must match exactly, which also turns away a day template picked for an hour:
    // 573,600 bytes against 23,900.
    if (!bytes || bytes->size() != size) {
        log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                            "Template not loaded: " + file.string() +
                                (bytes ? " holds " + std::to_string(bytes->size()) +
                                             " bytes, not " + std::to_string(size)
                                       : std::string(" can not be read")));
        return std::nullopt;
    }
    std::vector<SchedRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        // Each record is checked before it is decoded. One damaged record drops those already
        // read, and the log counts from 1, so index 4 is reported as record 5.
        if (!schedRecordIntact(schedRecordAt(*bytes, k))) {
            log_.UpdateEventLog("X", "Error", "Sched TEMPLATE", "",
                                "Template not loaded: " + file.string() + ": record " +
                                    std::to_string(k + 1) + " is damaged");
            return std::nullopt;
        }
        records.push_back(readSchedRecord(schedRecordAt(*bytes, k)));
    }
    return records;
}

bool ScheduleTemplates::LoadSchedHourFromDisk() {
    const auto chosen = dialogs_.chooseFile("", hourFolder().string());
    if (!chosen) {
        dialogs_.message(kHourNotLoaded);
        return false;
    }
    const fs::path file(*chosen);
    std::optional<std::vector<SchedRecord>> records;
    const auto fromHour = templateHourOf(file);
    if (fromHour) {
        records = readTemplate(file, kHourEvents);
        if (!records) {
            dialogs_.message(kHourNotLoaded);
            return false;
        }
    }
    // Marked only now, after a failed read has returned, so an unreadable template does not leave
    // the schedule looking edited.
    grid_.markScheduleChanged();
    if (records) {
        const int first = grid_.FindKN4SchedMark();
        // Start times count tenths from midnight, so a change of hour is a constant offset. A
        // template of hour 9 laid over hour 14 moves by five hours, 180000 tenths: 08:05 (291000)
        // becomes 13:05 (471000). The shift is negative towards an earlier hour.
        const std::int32_t shift = (grid_.schedHour() - *fromHour) * kHourTenths;
        for (int k = 0; k < kHourEvents; ++k) {
            SchedRecord r = (*records)[static_cast<std::size_t>(k)];
            // A timed event keeps its minute in the hour it is laid over.
            if (r.timedFlag == "T") {
                // A start that is no number is copied as it stands, since there is nothing to add
                // the shift to.
                if (const auto start = platform::parseWholeNumber(r.startTenths.str()))
                    r.startTenths = std::to_string(*start + shift);
            }
            grid_.week()[first + k] = r;
        }
        grid_.KN4SchedRefresh();
    }
    return grid_.save();
}

bool ScheduleTemplates::LoadSchedDayFromDisk() {
    const auto chosen = dialogs_.chooseFile("", dayFolder().string());
    if (!chosen) {
        dialogs_.message(kDayNotLoaded);
        return false;
    }
    const auto records = readTemplate(*chosen, kDaySlots);
    if (!records) {
        dialogs_.message(kDayNotLoaded);
        return false;
    }
    grid_.markScheduleChanged();
    const int first = grid_.FindKN4SchedDay();
    // No shift is needed: each record goes back to the same place within the day, so its time from
    // midnight still fits its hour.
    for (int k = 0; k < kDaySlots; ++k)
        grid_.week()[first + k] = (*records)[static_cast<std::size_t>(k)];
    grid_.KN4SchedRefresh();
    return true;
}

} // namespace kestrane::schedules
