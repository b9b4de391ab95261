/*
 * Keeps an append-only log of music plays in fixed 140-byte records and answers how long ago a
 * song or artist last ran. A play is turned into a record from the cart lookup and the clock,
 * written after the last whole record, and the file is moved to the archive folder once it has
 * grown long enough. The look-backs load the file and walk it from the newest record to the
 * oldest, so they rely on plays being stored in time order. Writing and reading may use different
 * roots, depending on the PC's role. The music export is separate and reads only the directory.
 */
#include "main/automation/MusicLog.h"

#include "main/links/EventLog.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane::automation {

namespace {

constexpr const char* kSetupFolder = "KestraneSetup";

// The text of a music cart before its bracketed categories, trimmed.
std::string artistOfText(std::string_view text) {
    // Text without a bracket is used whole, and text that begins with one gives an empty artist,
    // which no look-back can match because an empty search ends early.
    const std::size_t open = text.find('[');
    return platform::trim(open == std::string_view::npos ? text : text.substr(0, open));
}

// The export writes its fields without quotes, so a comma inside one would shift the columns after
// it; "Stop, Go" becomes "Stop  Go".
std::string noCommas(std::string text) {
    std::replace(text.begin(), text.end(), ',', ' ');
    return text;
}

} // namespace

void writeMusicPlayRecord(const MusicPlayRecord& record,
                          std::span<char, MusicPlayRecord::kSize> out) {
    // The caller passes an uninitialised buffer, so without this the unused tail of each short
    // field would carry stray memory into the file.
    std::memset(out.data(), 0, out.size());
    forEachMusicPlayField(record, [&](std::size_t offset, const auto& field) {
        constexpr std::size_t width = std::remove_cvref_t<decltype(field)>::capacity;
        // The text is cut to the field's width because the length byte and what follows must not
        // run into the next field; a cart takes bytes 0 to 8 and the type starts at 9.
        const std::string bytes = platform::cutBytes(field.str(), width);
        out[offset] = static_cast<char>(bytes.size());
        std::memcpy(out.data() + offset + 1, bytes.data(), bytes.size());
    });
    // The bits are taken lowest byte first by shifting, so the stored order does not depend on the
    // machine's own byte order.
    const auto bits = std::bit_cast<std::uint64_t>(record.dateTime);
    for (std::size_t i = 0; i < 8; ++i)
        out[kMusicPlayDateTimeOffset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

MusicPlayRecord readMusicPlayRecord(std::span<const char, MusicPlayRecord::kSize> in) {
    MusicPlayRecord record;
    forEachMusicPlayField(record, [&](std::size_t offset, auto& field) {
        constexpr std::size_t width = std::remove_cvref_t<decltype(field)>::capacity;
        // The length byte is read as unsigned and capped at the width, so a damaged value such as
        // 200 in the 8-byte cart field yields 8 bytes and not a negative length or a run into
        // later fields.
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(in[offset]), width);
        field = platform::toUtf8Lenient(std::string_view(in.data() + offset + 1, length));
    });
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |=
            static_cast<std::uint64_t>(static_cast<unsigned char>(in[kMusicPlayDateTimeOffset + i]))
            << (8 * i);
    record.dateTime = std::bit_cast<double>(bits);
    return record;
}

// Whole days come from the calendar and the fraction from the seconds of the day: 1 January 1900
// at 18:00:00 is 2 days plus 64800 / 86400, which gives 2.75.
double dateTimeAsDays(const platform::CivilTime& t) {
    using namespace std::chrono;
    const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                       std::chrono::day{static_cast<unsigned>(t.day)}};
    const sys_days epoch{year{1899} / December / 30};
    const double days = static_cast<double>((day - epoch).count());
    const int seconds = (t.hour * 60 + t.minute) * 60 + t.second;
    return days + seconds / 86400.0;
}

// ---------------------------------------------------------------------------------------------

MusicLog::MusicLog(const library::Directory& directory, links::EventLogPlaces places,
                   const platform::Clock& clock, links::EventLog& log, platform::Dialogs& dialogs,
                   links::CartFinder& carts)
    : directory_(directory), places_(std::move(places)), clock_(clock), log_(log),
      dialogs_(dialogs), carts_(carts) {}

fs::path MusicLog::writeRoot() const {
    return places_.pcRole == "Sched" ? places_.localRootDir : places_.rootDir;
}

fs::path MusicLog::writeLogPath() const {
    return writeRoot() / kSetupFolder / kMusicArtistLogFile;
}

fs::path MusicLog::readLogPath() const {
    return places_.rootDir / kSetupFolder / kMusicArtistLogFile;
}

fs::path MusicLog::archiveFolder() const {
    return writeRoot() / kMusicArtistLogFolder;
}

// Slashes would be taken as folder separators and colons are not allowed in Windows file names, so
// 03/07/2024 14:05:09 ends up as "MusicArtistLog (03-07-2024 14.05.09)".
std::string MusicLog::archiveName(const platform::CivilTime& t) {
    std::string when = schedules::scheduleDateTimeText(t);
    for (char& c : when) {
        if (c == '/' || c == '\\')
            c = '-';
        if (c == ':')
            c = '.';
    }
    return std::string(kMusicArtistLogFile) + " (" + when + ")";
}

void MusicLog::fault(const std::string& title, const std::string& message) {
    log_.UpdateEventLog("X", "MUSICLOG", title, "", message);
}

// A cart that is not found still gives a full record; its title "ERROR" is the mark by which
// WriteToMusicLog leaves it out of the file.
MusicPlayRecord MusicLog::CreateMusicPlayRecord(const std::string& cart) const {
    MusicPlayRecord r;
    r.cart = platform::trim(cart);
    r.type = "M";
    const library::DirectoryInfo* entry = carts_.findCart(cart);
    if (entry) {
        r.title = entry->Title.str();
        r.text = entry->Text.str();
    } else {
        r.title = "ERROR";
        r.text = "no data";
        r.spare1 = "no data";
        r.spare2 = "no data";
    }
    // The clock is read once, so the text fields and the numeric date describe the same second
    // even when a minute or day is about to change.
    const platform::CivilTime now = clock_.localTime();
    r.month = platform::lastTwoFigures(now.month);
    r.day = platform::lastTwoFigures(now.day);
    r.year = platform::lastTwoFigures(now.year);
    r.hour = platform::lastTwoFigures(now.hour);
    r.minute = platform::lastTwoFigures(now.minute);
    r.second = platform::lastTwoFigures(now.second);
    r.dateTime = dateTimeAsDays(now);
    return r;
}

// The result speaks only of the record: an unknown cart returns true with nothing written, and a
// failed roll-over does not change it.
bool MusicLog::WriteToMusicLog(const std::string& cart) {
    const fs::path path = writeLogPath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The file is neither truncated nor opened with O_APPEND; on Linux that flag sends positioned
    // writes to the end of the file, which would defeat overwriting a torn record.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        fault("Music Log not written",
              "Cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        fault("Music Log not written", "Cannot read the size of " + path.string());
        return false;
    }
    const auto size = static_cast<std::int64_t>(st.st_size);
    // Division drops an incomplete tail: a file of 300 bytes holds 2 whole records, so the new one
    // goes to byte 280 and covers the 20 stray bytes.
    const std::int64_t n = size / static_cast<std::int64_t>(MusicPlayRecord::kSize);

    const MusicPlayRecord record = CreateMusicPlayRecord(cart);
    bool ok = true;
    if (record.title != "ERROR") {
        // A torn record at the end (a power cut during a write) is overwritten, so every
        // later record stays on its 140-byte boundary.
        if (size % static_cast<std::int64_t>(MusicPlayRecord::kSize) != 0)
            fault("Music Log repaired",
                  "A damaged last record of MusicArtistLog was overwritten by cart " +
                      std::string(record.cart.str()));
        char bytes[MusicPlayRecord::kSize];
        writeMusicPlayRecord(record, std::span<char, MusicPlayRecord::kSize>(bytes));
        ok = platform::writeAllAt(
            fd, bytes, sizeof bytes,
            static_cast<off_t>(n * static_cast<std::int64_t>(MusicPlayRecord::kSize)));
        if (!ok)
            fault("Music Log not written",
                  "Cannot append cart " + record.cart.str() + " to " + path.string());
    }
    ::close(fd);

    // A log that once failed to roll over is still rolled over at the next play, however many
    // records it has come to hold by then.
    if (n >= kMusicLogRollOver) {
        // The count was taken before the append, so the play that finds 15000 records is still
        // added as number 15001 and moves away with the rest. The next call creates a fresh file
        // when it opens the path.
        const platform::CivilTime now = clock_.localTime();
        const std::string name = archiveName(now);
        fs::create_directories(archiveFolder(), ec);
        std::string error;
        if (platform::renameNoReplace(path, archiveFolder() / name, &error)) {
            rollOverFailed_ = false;
            log_.UpdateEventLog("X", "MUSICLOG", "Wrote out Music Log", "", "Wrote out " + name);
        } else if (!rollOverFailed_) {
            // The flag limits the report to the first of a series of failures, while the log stays
            // in place and goes on growing.
            rollOverFailed_ = true;
            fault("Music Log not rolled over", "MusicArtistLog could not be moved to " +
                                                   (archiveFolder() / name).string() + ": " +
                                                   error);
        }
    }
    return ok;
}

// Counts k back from the end, so with 5 records k = 1 reads the one at byte 560, and k is itself
// the distance returned. A missing file means nothing was played yet, but one that cannot be read
// throws, which the callers turn into a message.
template <class Match> LastPlayed MusicLog::lookBack(Match&& match) {
    const fs::path path = readLogPath();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return {};
    const auto bytes = platform::readFile(path);
    if (!bytes)
        throw std::runtime_error("cannot read " + path.string());
    const std::int64_t n = static_cast<std::int64_t>(bytes->size() / MusicPlayRecord::kSize);
    for (std::int64_t k = 1; k <= n; ++k) {
        const std::size_t offset = static_cast<std::size_t>(n - k) * MusicPlayRecord::kSize;
        const MusicPlayRecord r = readMusicPlayRecord(std::span<const char, MusicPlayRecord::kSize>(
            bytes->data() + offset, MusicPlayRecord::kSize));
        if (match(r))
            return {k, r.dateTime};
    }
    return {};
}

LastPlayed MusicLog::SongLastPlayed(const std::string& cart) {
    const std::string wanted = platform::toUpperAscii(platform::trim(cart));
    // An empty search would otherwise match records whose cart field is blank.
    if (wanted.empty())
        return {};
    try {
        return lookBack([&](const MusicPlayRecord& r) {
            return platform::toUpperAscii(platform::trim(r.cart.str())) == wanted;
        });
    } catch (const std::exception&) {
        // After the message the caller gets the same zero result as for a song that was not found.
        dialogs_.message("Find song error");
        return {};
    }
}

LastPlayed MusicLog::ArtistLastPlayed(const std::string& artist) {
    const std::string wanted = platform::trim(artist);
    if (wanted.empty())
        return {};
    try {
        // Letter case counts here, unlike in the cart search, and only the text before the bracket
        // is compared, so a change of categories does not hide earlier plays.
        return lookBack(
            [&](const MusicPlayRecord& r) { return artistOfText(r.text.str()) == wanted; });
    } catch (const std::exception&) {
        dialogs_.message("Find artist error");
        return {};
    }
}

bool MusicLog::makemusicexport() {
    std::vector<std::string> lines;
    // Directory entries are numbered from 1, so the last one is LibrarySize() itself.
    for (int i = 1; i <= directory_.LibrarySize(); ++i) {
        const auto& e = directory_[i];
        if (platform::toUpperAscii(e.Type.str()) != "M")
            continue;
        lines.push_back(noCommas(platform::trim(e.Cart.str())) + "," + noCommas(e.Title.str()) +
                        "," + noCommas(artistOfText(e.Text.str())) + "," + e.Runtime.str());
    }
    const fs::path path = places_.logFolder() / kMusicExportFile;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // An export left read-only from before would otherwise stand in the way of the new one.
    platform::clearReadOnly(path);
    std::string error;
    if (platform::writeTextLines(path, lines, &error))
        return true;
    fault("Music export not written", std::string(kMusicExportFile) + ": " + error);
    return false;
}

} // namespace kestrane::automation
