#pragma once

#include "common/FixedText.h"
#include "main/library/DirectoryInfo.h"
#include "main/links/EventLogService.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::automation {

namespace fs = std::filesystem;

inline constexpr const char* kMusicArtistLogFile = "MusicArtistLog";
inline constexpr const char* kMusicArtistLogFolder = "Music Artist Logs";
inline constexpr const char* kMusicExportFile = "Music Export.csv";
// The log starts again empty once it holds this many records.
inline constexpr std::int64_t kMusicLogRollOver = 15000;

// One music play of the artist log: 140 bytes on disk, text fields as a length byte followed
// by room for their width, then the play's date and time as a little-endian IEEE double of
// days since 30 December 1899.
struct MusicPlayRecord {
    static constexpr std::size_t kSize = 140;

    common::FixedText<8> cart;
    common::FixedText<2> type;   // always "M"
    common::FixedText<26> title; // "ERROR" when the cart is not in the directory
    common::FixedText<35> text;  // artist with its bracketed categories
    common::FixedText<26> spare1;
    common::FixedText<11> spare2;
    common::FixedText<2> month; // "mm"
    common::FixedText<2> day;   // "dd"
    common::FixedText<2> year;  // "yy"
    common::FixedText<2> hour;
    common::FixedText<2> minute;
    common::FixedText<2> second;
    double dateTime = 0.0;

    friend bool operator==(const MusicPlayRecord&, const MusicPlayRecord&) = default;
};

// The layout: calls f(offset, field) for each text field in order. Read and write go through it.
template <class Record, class F> void forEachMusicPlayField(Record& r, F&& f) {
    f(0, r.cart);
    f(9, r.type);
    f(12, r.title);
    f(39, r.text);
    f(75, r.spare1);
    f(102, r.spare2);
    f(114, r.month);
    f(117, r.day);
    f(120, r.year);
    f(123, r.hour);
    f(126, r.minute);
    f(129, r.second);
}
inline constexpr std::size_t kMusicPlayDateTimeOffset = 132;

void writeMusicPlayRecord(const MusicPlayRecord& record,
                          std::span<char, MusicPlayRecord::kSize> out);
MusicPlayRecord readMusicPlayRecord(std::span<const char, MusicPlayRecord::kSize> in);

// Days since 30 December 1899 of a civil time, the fraction the time of day, to whole seconds.
double dateTimeAsDays(const platform::CivilTime& t);

// What `SongLastPlayed` and `ArtistLastPlayed` find: how many records back the newest match
// lies (1 = the last record, 0 = none) and its date and time (0 when none).
struct LastPlayed {
    std::int64_t recordsBack = 0;
    double dateTime = 0.0;
    friend bool operator==(const LastPlayed&, const LastPlayed&) = default;
};

// The music artist log ("MusicArtistLog" in the setup folder, one record per music play,
// oldest first), its look-backs and the music export.
class MusicLog {
public:
    // `places` gives the data root, this PC's own root and the PC's role: on a scheduling PC
    // the log is written under this PC's own root, as the event logs are. `carts`: the
    // library's cart lookup, which gives a played cart's title and artist.
    MusicLog(const library::Directory& directory, links::EventLogPlaces places,
             const platform::Clock& clock, links::EventLog& log, platform::Dialogs& dialogs,
             links::CartFinder& carts);

    // The record of a cart played now.
    MusicPlayRecord CreateMusicPlayRecord(const std::string& cart) const;

    // Appends the cart's record (a cart not in the directory is not written). A log that held
    // 15000 records or more before the play is then moved to "Music Artist Logs" under a dated
    // name and the next play starts a new file. False when the record could not be written.
    bool WriteToMusicLog(const std::string& cart);

    // The newest record of a cart number (trimmed, letter case ignored), or of an artist (the
    // text before the first "[", trimmed), read from the data root's log.
    LastPlayed SongLastPlayed(const std::string& cart);
    LastPlayed ArtistLastPlayed(const std::string& artist);

    // "Music Export.csv" in the logs folder: cart, title, artist and run time of every music
    // cart. False when it could not be written.
    bool makemusicexport();

    // The log this PC writes, and the one the look-backs read.
    fs::path writeLogPath() const;
    fs::path readLogPath() const;
    // The folder of rolled-over logs, beside the written log's setup folder.
    fs::path archiveFolder() const;

    // The archive name of a roll-over at `t`: "MusicArtistLog (MM-DD-YYYY hh.mm.ss)".
    static std::string archiveName(const platform::CivilTime& t);

private:
    template <class Match> LastPlayed lookBack(Match&& match);
    fs::path writeRoot() const;
    void fault(const std::string& title, const std::string& message);

    const library::Directory& directory_;
    links::EventLogPlaces places_;
    const platform::Clock& clock_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    links::CartFinder& carts_;
    bool rollOverFailed_ = false; // reported once until a roll-over succeeds
};

// The event log's music output: every music play reaches the artist log. Outputs of other
// subsystems are passed on to `next` (nullptr: none), so the station can chain them.
class MusicLogOutputs final : public links::EventLogOutputs {
public:
    explicit MusicLogOutputs(MusicLog& musicLog, links::EventLogOutputs* next = nullptr)
        : musicLog_(musicLog), next_(next) {}

    void RBDSOut(const std::string& mode, const std::string& type, const std::string& code,
                 const std::string& title, const std::string& artist,
                 const std::string& runtime) override {
        if (next_)
            next_->RBDSOut(mode, type, code, title, artist, runtime);
    }
    void TuneGenieOut(const std::string& type, const std::string& code, const std::string& title,
                      const std::string& artist, const std::string& runtime) override {
        if (next_)
            next_->TuneGenieOut(type, code, title, artist, runtime);
    }
    void writeStreamingFiles(const links::NowPlayingEntry& entry) override {
        if (next_)
            next_->writeStreamingFiles(entry);
    }
    void WriteToMusicLog(const std::string& cart) override {
        musicLog_.WriteToMusicLog(cart);
        if (next_)
            next_->WriteToMusicLog(cart);
    }

private:
    MusicLog& musicLog_;
    links::EventLogOutputs* next_;
};

} // namespace kestrane::automation
