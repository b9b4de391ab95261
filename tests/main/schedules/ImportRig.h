/*
 * Sets up a schedule import that runs against real files in a temporary data root, with fakes for
 * the music library and the import target. ImportRig writes a blank week file, and open() stores
 * lines as a log file and hands it to the import. The outcome is then read back from disk through
 * readWeek() and carts(), or taken from the recorded dialogs, picks and counters. Tests that need
 * events or songs beforehand must add them with writeWeek() and addSongs() before the merge runs.
 */
#pragma once

#include "main/schedules/AirSchedule.h"
#include "main/schedules/ScheduleImport.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/main/schedules/ImportLine.h"
#include "tests/support/NoMusicNames.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

namespace ks = kestrane::schedules;

// The music library of a merge: songs by category, handed out in turn; every pick is recorded.
struct FakeMergeSongs final : ks::MergeSongs {
    void prepare() override { ++prepared; }
    std::optional<int> categoryNumber(std::string_view code) const override {
        if (code.size() != 1 || code == "L" || code == "M" || code == "S")
            return std::nullopt;
        if (code[0] >= '0' && code[0] <= '9')
            return code[0] - '0';
        if (code[0] >= 'I' && code[0] <= 'Z')
            return code[0] - 'I' + 10;
        return std::nullopt;
    }
    // Turns a number back into its code, 12 into K for example. A number outside 0-27 gives an
    // empty string.
    std::string categoryCode(int c) const override {
        if (c >= 0 && c <= 9)
            return std::string(1, static_cast<char>('0' + c));
        if (c >= 10 && c <= 27)
            return std::string(1, static_cast<char>('I' + c - 10));
        return {};
    }
    int songsInCategory(int c) override {
        // Looks the category up with find, because operator[] would add an empty category that
        // songCountsText() then lists.
        auto it = songs.find(c);
        return it == songs.end() ? 0 : static_cast<int>(it->second.size());
    }
    std::optional<kestrane::library::DirectoryInfo> pickSong(int c) override {
        // Recorded before the lookup, so picked also shows the requests that found no song.
        picked.push_back(c);
        auto it = songs.find(c);
        if (it == songs.end() || it->second.empty())
            return std::nullopt;
        // Each category has its own counter, which starts at 0 and wraps by the remainder: three
        // songs are handed out as 1, 2, 3, 1. The order is therefore predictable for a test.
        auto& turn = next[c];
        return it->second[turn++ % it->second.size()];
    }
    std::string songCountsText() override {
        // The map keeps the categories in ascending number order, and only those that hold an
        // entry appear. The line break is LF before CR, which a comparison with the text has to
        // match.
        std::string text = "SONGS IN CATEGORIES";
        for (const auto& [c, list] : songs)
            text += "\n\rCat " + categoryCode(c) + "= " + std::to_string(list.size());
        return text;
    }
    std::vector<std::string> categoryNames() const override { return names; }
    // Category c gets `count` songs "M<c>-<k>" of `runTime` each.
    void addSongs(int c, int count, const std::string& runTime = "05:00.0") {
        // addSongs(12, 2) adds the carts mK-1 and mK-2, with a small m. Numbering starts at 1 on
        // each call, so a second call for the same category appends songs with the same cart
        // numbers.
        for (int k = 1; k <= count; ++k) {
            kestrane::library::DirectoryInfo d;
            d.Cart = "m" + categoryCode(c) + "-" + std::to_string(k);
            d.Title = "Song " + categoryCode(c) + std::to_string(k);
            d.Runtime = runTime;
            d.Intro = "10.0";
            d.Extro = "05.0";
            d.Type = "M";
            songs[c].push_back(d);
        }
    }

    std::map<int, std::vector<kestrane::library::DirectoryInfo>> songs;
    std::map<int, std::size_t> next;
    std::vector<std::string> names; // musicmemo
    std::vector<int> picked;
    int prepared = 0;
};

// Answers with the plain fields below, which a test may change before it runs the import. The two
// notifications only count their calls, so a test can check whether and how often they came.
struct FakeImportTarget final : ks::ImportTarget {
    std::filesystem::path weekFileInUse() const override { return file; }
    int gridDay() const override { return day; }
    int gridHour() const override { return hour; }
    void offerUnsavedChanges() override { ++offers; }
    void weekFileWritten() override { ++written; }

    std::filesystem::path file;
    int day = 1;
    int hour = 0;
    int offers = 0;
    int written = 0;
};

// The import on a data root of its own with a blank week file.
struct ImportRig {
    // The folders must exist and target.file must be set before writeWeek() runs, since it writes
    // to that path. The members, the import among them, are already constructed when this body
    // starts.
    ImportRig() {
        std::filesystem::create_directories(root / "KestraneSchdl");
        std::filesystem::create_directories(root / "KestraneSetup");
        std::filesystem::create_directories(root / "Traffic");
        std::filesystem::create_directories(root / "KestraneMusicHour");
        target.file = root / "KestraneSchdl" / "PCSched.kst";
        writeWeek(ks::WeekSchedule{});
    }

    static std::string bytesOf(const ks::WeekSchedule& week) {
        // Slots count from 1 while the file starts at byte 0, so slot s lies at (s - 1) times the
        // record size. The buffer starts as zeros, and whatever the file holds past the last week
        // slot stays zero.
        std::string bytes(ks::kSchedFileSize, '\0');
        for (int slot = 1; slot <= ks::kWeekSlots; ++slot)
            ks::writeSchedRecord(week[slot], std::span<char, ks::SchedRecord::kSize>(
                                                 bytes.data() + static_cast<std::size_t>(slot - 1) *
                                                                    ks::SchedRecord::kSize,
                                                 ks::SchedRecord::kSize));
        return bytes;
    }
    void writeWeek(const ks::WeekSchedule& week) {
        TempDataRoot::writeFile(target.file, bytesOf(week));
    }
    ks::WeekSchedule readWeek() const {
        ks::WeekSchedule week;
        // An unreadable or too short file gives a blank week and no failure. An unexpectedly empty
        // result from carts() can therefore also mean that the week file was not written in full.
        const auto bytes = platform::readFile(target.file).value_or("");
        for (int slot = 1; slot <= ks::kWeekSlots && bytes.size() >= ks::kSchedFileSize; ++slot)
            week[slot] = ks::readSchedRecord(std::span<const char, ks::SchedRecord::kSize>(
                bytes.data() + static_cast<std::size_t>(slot - 1) * ks::SchedRecord::kSize,
                ks::SchedRecord::kSize));
        return week;
    }
    // Writes the lines as a log file in "Traffic" and opens it.
    void open(const std::vector<std::string>& lines, const std::string& name = "log.txt") {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        TempDataRoot::writeFile(root / "Traffic" / name, text);
        import.openFile(root / "Traffic" / name);
    }
    // The cart numbers of an hour's positions 1.. up to its last event ("" for a free one).
    std::vector<std::string> carts(int day, int hour) const {
        const auto week = readWeek();
        std::vector<std::string> out;
        // The first pass finds the last used position and the second lists everything up to it.
        // Events at positions 1 and 3 give three entries with "" in the middle, so gaps show up in
        // a comparison.
        int last = 0;
        for (int n = 1; n <= ks::kHourEvents; ++n)
            if (!week.at(day, hour, n).isFree())
                last = n;
        for (int n = 1; n <= last; ++n)
            out.push_back(platform::trim(week.at(day, hour, n).cartNo.str()));
        return out;
    }
    bool shown(const std::string& text) const { return dialogs.sawText(text); }
    bool shownStartingWith(const std::string& prefix) const {
        // rfind with position 0 can only match at the very start, so a text that contains the
        // prefix further on does not count.
        for (const auto& t : dialogs.texts())
            if (t.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // The order of these members matters. They are constructed from top to bottom: root needs
    // temp, air needs root, names and log, and import needs nearly all of the others. Destruction
    // runs the other way, so the temporary folder goes last.
    TempDataRoot temp;
    std::filesystem::path root = temp.path() / "root";
    RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    NoMusicNames names;
    ks::AirSchedule air{root, names, log};
    FakeMergeSongs songs;
    FakeImportTarget target;
    ks::ScheduleImport import{songs, air, target, log, dialogs, root};
};

// An event already in the week: cart, start in tenths and run in tenths.
inline ks::SchedRecord weekEvent(const std::string& cart, int startTenths, int runTenths) {
    ks::SchedRecord r;
    r.cartNo = cart;
    r.startTenths = std::to_string(startTenths);
    r.runTenths = std::to_string(runTenths);
    r.endTenths = std::to_string(startTenths + runTenths);
    r.eventType = "S";
    return r;
}

} // namespace testsupport
