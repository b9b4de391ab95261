/*
 * Turns fixed-column schedule text into records in two stages. The loader splits a file's bytes
 * into lines, drops those without a cart and remembers where each kept line stood in the file; the
 * parser then cuts the kept lines into fields by column and works out each line's weekday. Columns
 * count characters, not bytes, so every line is made UTF-8 and split into code points before a
 * column is read. Lines must be parsed in file order, because a short line takes its later columns
 * from the lines before it.
 */
#include "main/schedules/ImportLines.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace kestrane::schedules {

namespace {

// The characters of a UTF-8 text, one code point each, at most `max`.
std::vector<std::string> charactersOf(std::string_view text, std::size_t max) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < max) {
        // A byte below 0xC0, plain ASCII or a stray continuation byte, counts as one character of
        // one byte, so the loop moves on whatever the input.
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        // A lead byte near the end may promise more bytes than remain; it takes what is left, and
        // i stops exactly at the end of the text.
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Columns from..to (1-based) of the characters given; fewer where they end first.
std::string columns(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    // A group that starts past the end of the line comes back empty, which callers treat the same
    // as blank columns.
    std::string out;
    for (std::size_t c = from; c <= to && c <= chars.size(); ++c)
        out += chars[c - 1];
    return out;
}

bool blank(std::string_view text) {
    return platform::trim(text).empty();
}

// Only a wholly blank group is replaced; otherwise the text is returned with its spaces, which is
// why titles stay untrimmed.
std::string orDefault(std::string text, const char* replacement) {
    return blank(text) ? std::string(replacement) : text;
}

// The four-figure year of a two-figure one: 91..99 are 1991..1999, the rest 2000..2090.
std::optional<int> fullYearOf(std::string_view twoFigures) {
    const auto y = platform::parseWholeNumber(twoFigures);
    if (!y || *y < 0 || *y > 99)
        return std::nullopt;
    if (*y > 90)
        return 1900 + *y;
    return 2000 + *y;
}

} // namespace

const char* const kImportDateMessage =
    "At least one import file has incorrect or missing date information";

ImportFileLines importLinesFromText(std::string_view bytes) {
    ImportFileLines out;
    // Editors that save "UTF-8 with signature" put a byte-order mark first; left in, it would
    // push every column of the first line one place to the right.
    std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    int fileLine = 0;
    while (start < bytes.size()) {
        // Counted before any line is skipped, so the stored numbers match what a text editor shows
        // for the file.
        ++fileLine;
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string line = platform::toUtf8Lenient(bytes.substr(start, end - start));
        // CR LF, a lone LF or a lone CR ends the line.
        start = end + 1;
        // CR LF must be passed as one ending: in "A\r\nB" the line ends at index 1 and the next
        // starts at 3. Without this step the LF would count as an empty line of its own and the
        // file line numbers would run ahead.
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() &&
            bytes[start] == '\n')
            ++start;
        const auto chars = charactersOf(line, kImportLineWidth);
        // This test comes before the limit below, so lines without a cart neither use up a place
        // nor count as left out.
        if (blank(columns(chars, 4, 11)))
            continue;
        if (static_cast<int>(out.lines.size()) >= kImportRecords) {
            ++out.linesLeftOut;
            continue;
        }
        // Joining the characters again gives the line cut at the width limit without splitting a
        // multi-byte character.
        out.lines.push_back(columns(chars, 1, chars.size()));
        out.fileLines.push_back(fileLine);
    }
    return out;
}

ImportFileLines LoadImportFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code form does not throw: a missing path, a directory or a failed query all end up
    // as a readError with no lines.
    if (!std::filesystem::is_regular_file(file, ec)) {
        ImportFileLines out;
        out.readError = "not a readable file";
        return out;
    }
    const auto bytes = platform::readFile(file);
    if (!bytes) {
        ImportFileLines out;
        out.readError = "the file could not be read";
        return out;
    }
    return importLinesFromText(*bytes);
}

// Takes exactly four digits starting with 99; the last two select the word. Codes 26 to 29 and 55
// to 99 have none, and the caller then leaves the cart as it was.
std::optional<std::string> importCodeWord(std::string_view cart) {
    if (cart.size() != 4 || cart.substr(0, 2) != "99")
        return std::nullopt;
    for (char c : cart)
        if (c < '0' || c > '9')
            return std::nullopt;
    const int code = (cart[2] - '0') * 10 + (cart[3] - '0');
    static constexpr std::array<const char*, 10> kWords = {
        "BREAK", "FBREAK", "TBREAK",   "NOTE",     "DROP",
        "SPOT",  "SAT",    "SAT STOP", "END GAME", "COMMAND"};
    if (code <= 9)
        return kWords[static_cast<std::size_t>(code)];
    if (code >= 10 && code <= 25) {
        // The number is padded to two places, so 9910 gives "SOURCE 1" with a space and 9925 gives
        // "SOURCE16".
        char buf[12];
        std::snprintf(buf, sizeof buf, "SOURCE%2d", code - 9);
        return std::string(buf);
    }
    // Codes 30 to 39 map to the digits: 9930 is "SONG0", 9939 is "SONG9".
    if (code >= 30 && code <= 39)
        return "SONG" + std::string(1, static_cast<char>('0' + code - 30));
    // The letters are not a full run: L, M and S are absent, so the position in this text decides,
    // not letter arithmetic. 9943 gives "SONGN" and 9948 gives "SONGT". The text's 15 letters must
    // match the range 40 to 54 below.
    static constexpr std::string_view kLetters = "IJKNOPQRTUVWXYZ";
    if (code >= 40 && code <= 54)
        return "SONG" + std::string(1, kLetters[static_cast<std::size_t>(code - 40)]);
    return std::nullopt;
}

std::optional<int> weekdayOf(int year, int month, int day) {
    using namespace std::chrono;
    // Checked before the casts to unsigned, which would turn a negative value into a large one.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    // Catches days the month lacks, such as 31 April or 29 February outside a leap year.
    if (!date.ok())
        return std::nullopt;
    // The library counts Sunday as 0, so one is added to reach 1 to 7.
    return static_cast<int>(weekday(sys_days(date)).c_encoding()) + 1;
}

ImportParse ParseImportLines(const std::vector<std::string>& lines, bool numericCodes) {
    ImportParse out;
    // The buffer holds no earlier line before the first: blanks.
    std::array<std::string, kImportLineWidth> buffer;
    // Every cell starts as a blank, so a short first line yields blank groups and hence the
    // replacement values, not empty strings.
    buffer.fill(" ");
    auto fromBuffer = [&](std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t c = from; c <= to; ++c)
            s += buffer[c - 1];
        return s;
    };
    const std::size_t count = std::min(lines.size(), static_cast<std::size_t>(kImportRecords));
    out.records.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto chars = charactersOf(lines[k], kImportLineWidth);
        // Only the columns this line has are overwritten. After a full line, one of 20 characters
        // leaves columns 21 to 128 as they were, and the date and time groups below then read the
        // earlier values.
        for (std::size_t c = 0; c < chars.size(); ++c)
            buffer[c] = chars[c];

        ImportRecord r;
        // A line kept by the loader reaches at least column 4, so its record type is its own even
        // though it is read from the buffer.
        r.recordType = fromBuffer(1, 2);
        r.cart = orDefault(platform::trim(columns(chars, 4, 11)), "EMPTY");
        // Runs on the trimmed cart, since the code must be exactly four characters long; "EMPTY"
        // can never match.
        if (numericCodes)
            if (auto word = importCodeWord(r.cart))
                r.cart = *word;
        r.title = orDefault(columns(chars, 13, 36), "EMPTY TITLE");
        r.runSeconds = orDefault(platform::padChars(columns(chars, 38, 41), 4), "0000");
        r.month = orDefault(fromBuffer(45, 46), "00");
        r.day = orDefault(fromBuffer(48, 49), "00");
        // "55" stands for no year in the date test below, so a line whose year columns read 55 is
        // treated as undated too.
        r.year = orDefault(fromBuffer(51, 52), "55");
        r.hour = orDefault(fromBuffer(54, 55), "00");
        r.minute = orDefault(fromBuffer(57, 58), "00");
        r.second = orDefault(fromBuffer(60, 61), "00");
        r.kept63 = fromBuffer(63, 64);
        r.kept66 = fromBuffer(66, 67);
        r.kept69 = fromBuffer(69, 70);
        r.intro = fromBuffer(72, 73);
        r.extro = fromBuffer(75, 76);
        r.kept78 = fromBuffer(78, 78);
        r.kept80 = fromBuffer(80, 87);
        r.kept89 = fromBuffer(89, 96);
        r.kept98 = fromBuffer(98, 106);
        r.kept108 = fromBuffer(108, 117);
        r.kept119 = fromBuffer(119, 120);
        r.kept122 = fromBuffer(122, 123);
        r.kept125 = fromBuffer(125, 126);
        r.kept127 = fromBuffer(127, 127);

        // Any one of the three replacement values makes the line undated, which is not an error.
        // With 03, 15 and 24 the date is 15 March 2024, a Friday, and dayOfWeek becomes "6".
        if (r.year != "55" && r.month != "00" && r.day != "00") {
            const auto year = fullYearOf(r.year);
            const auto month = platform::parseWholeNumber(r.month);
            const auto day = platform::parseWholeNumber(r.day);
            const auto weekday =
                year && month && day ? weekdayOf(*year, *month, *day) : std::nullopt;
            if (weekday) {
                r.dayOfWeek = std::to_string(*weekday);
                r.fullYear = *year;
            } else {
                r.dayOfWeek.clear();
                // The record is still added, so records and lines stay in step. The number is the
                // position in the given lines, not in the file; a following line too short to
                // reach the date columns inherits this date and is listed as well.
                out.badDateLines.push_back(static_cast<int>(k) + 1);
            }
        } else {
            r.dayOfWeek = "0";
        }
        out.records.push_back(std::move(r));
    }
    return out;
}

// Only the first two characters of the second line decide, so the figure may stand on either side
// of a space. Music is tested first: "32" is a music file. Fewer than two lines give the last
// answer.
std::string importFileType(const std::vector<std::string>& lines) {
    if (lines.size() >= 2) {
        const std::string& second = lines[1];
        const bool music =
            (!second.empty() && second[0] == '3') || (second.size() > 1 && second[1] == '3');
        const bool traffic =
            (!second.empty() && second[0] == '2') || (second.size() > 1 && second[1] == '2');
        if (music)
            return "Music File";
        if (traffic)
            return "Traffic File";
    }
    return "Non-Kestrane formated File";
}

} // namespace kestrane::schedules
