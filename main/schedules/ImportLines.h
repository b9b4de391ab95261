#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The schedule import line: the fixed-column text line in which outside traffic and music
// scheduling systems hand the station a day's log, one event a line (128 characters at most),
// and its parsed form `importrecord`.
namespace kestrane::schedules {

inline constexpr std::size_t kImportLineWidth = 128;
// The import buffer holds this many lines; the loader keeps no more.
inline constexpr int kImportRecords = 17000;

// One parsed import line (`importrecord`): fixed-width texts, each at most the width given.
// Blank groups hold the replacement values ("EMPTY", "EMPTY TITLE", "0000", "00", "55").
struct ImportRecord {
    std::string recordType; // 2: columns 1-2, "2" traffic or combined, "3" music
    std::string cart;       // 8: columns 4-11, trimmed
    std::string title;      // 24: columns 13-36, untrimmed
    std::string runSeconds; // 4: columns 38-41, left-justified
    std::string dayOfWeek;  // 1: "1" Sunday .. "7" Saturday, "0" without a date, "" bad date
    std::string month;      // 2: columns 45-46
    std::string day;        // 2: columns 48-49
    std::string year;       // 2: columns 51-52
    std::string hour;       // 2: columns 54-55
    std::string minute;     // 2: columns 57-58
    std::string second;     // 2: columns 60-61
    std::string kept63, kept66, kept69;
    std::string intro; // 2: columns 72-73, whole seconds
    std::string extro; // 2: columns 75-76
    std::string kept78, kept80, kept89, kept98, kept108, kept119, kept122, kept125, kept127;
    // The four-figure year the date was read with (0 when it has none).
    int fullYear = 0;

    friend bool operator==(const ImportRecord&, const ImportRecord&) = default;
};

// Shown once for a file whose lines carry a date that does not exist or does not read.
extern const char* const kImportDateMessage;

// The lines of an import file as the import window's list holds them.
struct ImportFileLines {
    std::vector<std::string> lines; // UTF-8, each cut to 128 characters
    // The file's own line number (1-based) of each kept line: lines with blank cart columns are
    // not kept, so list row k and file line k part ways after the first of them.
    std::vector<int> fileLines;
    // Why the file could not be read; empty when it was. The lines read so far stay.
    std::string readError;
    // Lines past the buffer's 17000 that were left out.
    int linesLeftOut = 0;
};

// The lines of the file's text (either line ending; a line that is not UTF-8 is taken as
// Windows-1252; a UTF-8 byte-order mark before the first line is no column of it), each taken up
// to its 128th character. A line whose cart columns (4-11) are blank is skipped; no more than
// 17000 lines are kept.
ImportFileLines importLinesFromText(std::string_view bytes);
// `LoadImportFile`: the same, read from a file. The file is only read.
ImportFileLines LoadImportFile(const std::filesystem::path& file);

// The result of `ParseImportLines`.
struct ImportParse {
    std::vector<ImportRecord> records; // record k - 1 is line k
    // Line numbers (1-based) whose date does not exist or does not read.
    std::vector<int> badDateLines;
};

// `ParseImportLines`: every line into its record, through the one 128-character line buffer
// that a shorter line only partly overwrites. The cart, title and run-time groups hold only the
// line's own characters; the record type and every group from column 45 on are read from the
// buffer, so a short command line takes the date, time, intro and extro of the line before it.
// `numericCodes`: "RDS Traffic.txt" exists, and four-figure command codes become their words.
ImportParse ParseImportLines(const std::vector<std::string>& lines, bool numericCodes);

// The command word of a numeric code ("9905" -> "SPOT"); nullopt for any other text.
std::optional<std::string> importCodeWord(std::string_view cart);

// The weekday (1 = Sunday .. 7 = Saturday) of a date; nullopt when the date does not exist.
std::optional<int> weekdayOf(int year, int month, int day);

// The type of an opened file from its second line: "Traffic File", "Music File" or
// "Non-Kestrane formated File".
std::string importFileType(const std::vector<std::string>& lines);

} // namespace kestrane::schedules
