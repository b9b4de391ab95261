/*
 * Builds a play report from a music log file for a range of dates. Typed dates become day numbers
 * on the same scale as the records' own date field, so the range check is a plain comparison. The
 * file is then walked from its end, giving lines with the newest play first.
 */
#include "main/automation/MusicLogReport.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <chrono>
#include <cstdio>

namespace kestrane::automation {
namespace {

// Both characters must be digits, so " 5" and "+5" are refused.
std::optional<int> twoDigits(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

} // namespace

std::optional<int> reportDateDay(std::string_view text) {
    const std::string t = platform::trim(text);
    if (t.size() != 8 || t[2] != '/' || t[5] != '/')
        return std::nullopt;
    const auto month = twoDigits(std::string_view(t).substr(0, 2));
    const auto day = twoDigits(std::string_view(t).substr(3, 2));
    const auto yy = twoDigits(std::string_view(t).substr(6, 2));
    if (!month || !day || !yy)
        return std::nullopt;
    // Two-figure years split at 91: "91" to "99" mean 1991 to 1999, and "00" to "90" mean 2000 to
    // 2090. "01/01/00" therefore gives day 36526.
    const int year = *yy >= 91 ? 1900 + *yy : 2000 + *yy;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(*month)},
                              std::chrono::day{unsigned(*day)}};
    // Catches dates with the right shape that do not exist, such as 02/30/24.
    if (!date.ok())
        return std::nullopt;
    const sys_days epoch{std::chrono::year{1899} / December / 30};
    return static_cast<int>((sys_days{date} - epoch).count());
}

// Reverses reportDateDay for the years 1991 to 2090; outside them the two-figure year reads back
// as another century.
std::string reportDateText(int dayNumber) {
    using namespace std::chrono;
    const sys_days epoch{std::chrono::year{1899} / December / 30};
    const year_month_day date{epoch + days{dayNumber}};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%02d", unsigned(date.month()), unsigned(date.day()),
                  int(date.year()) % 100);
    return text;
}

std::string musicReportLine(const MusicPlayRecord& r) {
    std::string artist = r.text.str();
    if (const auto bracket = artist.find('['); bracket != std::string::npos)
        artist.resize(bracket);
    return r.month.str() + "/" + r.day.str() + "/" + r.year.str() + "  " + r.hour.str() + ":" +
           r.minute.str() + ":" + r.second.str() + "  " + platform::fitChars(r.title.str(), 30) +
           "  " + artist;
}

MusicLogReport GetBMIReport(const std::filesystem::path& file, std::string_view startDate,
                            std::string_view endDate) {
    MusicLogReport report;
    double start = 0.0, end = 0.0;
    // The end date is looked at only when the start date is valid. A date that cannot be read
    // stays 0 and sets no error.
    if (const auto s = reportDateDay(startDate)) {
        start = *s;
        if (const auto e = reportDateDay(endDate))
            end = *e;
    }
    const auto bytes = platform::readFile(file);
    if (!bytes) {
        report.error = "Find song error";
        return report;
    }
    const std::size_t n = bytes->size() / MusicPlayRecord::kSize;
    // The test comes before the decrement, so the unsigned index visits n - 1 down to 0 and an
    // empty file skips the loop.
    for (std::size_t k = n; k-- > 0;) {
        const MusicPlayRecord r = readMusicPlayRecord(std::span<const char, MusicPlayRecord::kSize>(
            bytes->data() + k * MusicPlayRecord::kSize, MusicPlayRecord::kSize));
        // Records are stored oldest first, so once one lies before the start date the rest are
        // older still.
        if (r.dateTime < start)
            break;
        // The end is a whole day number, so a day is added to take in that day's plays: with end
        // 36526, a play at 18:00 is 36526.75 and stays in.
        if (r.dateTime > end + 1.0)
            continue;
        report.lines.push_back(musicReportLine(r));
    }
    return report;
}

std::string missingMusicArtistLogMessage(const std::filesystem::path& rootDir) {
    const std::string br = "\n\r";
    return "MESSAGE" + br + br + "The MusicArtistLog file does not exist at " + br +
           (rootDir / "KestraneSetup").string() + br + br +
           "To load the report, go to the MUSIC LOGS" + br +
           "menu and select FIND MUSICARTISTLOG. Then" + br + "browse to the MusicArtistLog file." +
           br + br;
}

std::string songCountText(std::size_t songs) {
    return "No of Songs: " + std::to_string(songs);
}

} // namespace kestrane::automation
