#pragma once

#include "common/CompactText.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::schedules {

// One event position of the week schedule, as it stands in memory, in "PCSched.kst" and in the
// hour and day template files. On disk each field is a length byte followed by room for its
// width in bytes; the text is Windows-1252, one byte a character (a character it lacks is
// stored as "?"), as older installations that share the week and template files write it.
// A default-constructed record is the blank one: every field up to offset 99 empty, every field
// from offset 106 on "0".
struct SchedRecord {
    static constexpr std::size_t kSize = 239;
    static constexpr int kFieldCount = 36;

    common::CompactText<10> startText; // "hh:mm:ss.t" from the grid's start-time pass
    common::CompactText<8> cartNo;     // cart number or special-event name; empty = free position
    common::CompactText<26> title;     // title, or the note text of a note
    common::CompactText<10> runTime;   // "mm:ss.t"
    common::CompactText<5> intro;      // "ss.t"
    common::CompactText<5> extro;      // "ss.t"
    common::CompactText<5> eventType;  // type letter
    common::CompactText<8> spareText1;
    common::CompactText<6> timedFlag;  // "T": starts at startTenths
    common::CompactText<6> importMark; // "X": the import found it overlapping the event before
    common::CompactText<6> spareText2;
    common::CompactText<3> reserved106{"0"};
    common::CompactText<6> startTenths{"0"};
    common::CompactText<6> endTenths{"0"};
    common::CompactText<6> reserved124{"0"};
    common::CompactText<6> reserved131{"0"};
    common::CompactText<2> reserved138{"0"};
    common::CompactText<2> reserved141{"0"};
    common::CompactText<3> reserved144{"0"};
    common::CompactText<3> reserved148{"0"};
    common::CompactText<2> reserved152{"0"};
    common::CompactText<2> reserved155{"0"};
    common::CompactText<3> reserved158{"0"};
    common::CompactText<3> introExtroMark{"0"}; // "99": the imported line carried intro and extro
    common::CompactText<5> reserved166{"0"};
    common::CompactText<6> reserved172{"0"};
    common::CompactText<2> reserved179{"0"};
    common::CompactText<6> reserved182{"0"};
    common::CompactText<6> reserved189{"0"};
    common::CompactText<6> reserved196{"0"};
    common::CompactText<6> reserved203{"0"};
    common::CompactText<6> runTenths{"0"};
    common::CompactText<3> introTenths{"0"};
    common::CompactText<3> extroTenths{"0"};
    common::CompactText<6> reserved225{"0"};
    common::CompactText<6> logTime{"0"}; // "hhmmss" of the imported log line

    // A free position: no cart number (blanks do not count).
    bool isFree() const;

    friend bool operator==(const SchedRecord&, const SchedRecord&) = default;
};

// Calls f(offset, field) for every field in the order and at the byte offsets of the stored
// record. The one place that knows the layout; read and write both go through it.
template <class Record, class F> void forEachSchedField(Record& r, F&& f) {
    f(0, r.startText);
    f(11, r.cartNo);
    f(20, r.title);
    f(47, r.runTime);
    f(58, r.intro);
    f(64, r.extro);
    f(70, r.eventType);
    f(76, r.spareText1);
    f(85, r.timedFlag);
    f(92, r.importMark);
    f(99, r.spareText2);
    f(106, r.reserved106);
    f(110, r.startTenths);
    f(117, r.endTenths);
    f(124, r.reserved124);
    f(131, r.reserved131);
    f(138, r.reserved138);
    f(141, r.reserved141);
    f(144, r.reserved144);
    f(148, r.reserved148);
    f(152, r.reserved152);
    f(155, r.reserved155);
    f(158, r.reserved158);
    f(162, r.introExtroMark);
    f(166, r.reserved166);
    f(172, r.reserved172);
    f(179, r.reserved179);
    f(182, r.reserved182);
    f(189, r.reserved189);
    f(196, r.reserved196);
    f(203, r.reserved203);
    f(210, r.runTenths);
    f(217, r.introTenths);
    f(221, r.extroTenths);
    f(225, r.reserved225);
    f(232, r.logTime);
}

// Writes the record's 239 bytes, the text in Windows-1252; unused bytes are zeros, so the same
// record always gives the same bytes.
void writeSchedRecord(const SchedRecord& record, std::span<char, SchedRecord::kSize> out);
// Reads 239 bytes. A length byte above the field's width counts as the width; a field's text is
// taken as Windows-1252 unless it is valid UTF-8 (a field written by an earlier version of this
// program).
SchedRecord readSchedRecord(std::span<const char, SchedRecord::kSize> in);
// The 239 bytes are a record as writeSchedRecord leaves one: no length byte is above its
// field's width. A record that is not has been damaged (or is no record at all).
bool schedRecordIntact(std::span<const char, SchedRecord::kSize> in);
// The `k`-th record (counted from 0) of a file of records; `bytes` holds at least k + 1 records.
inline std::span<const char, SchedRecord::kSize> schedRecordAt(const std::string& bytes,
                                                               std::size_t k) {
    return std::span<const char, SchedRecord::kSize>(bytes.data() + k * SchedRecord::kSize,
                                                     SchedRecord::kSize);
}

// Slot arithmetic of the week. Day 1 = Sunday .. 7 = Saturday, hour 0..23, position n 1..100.
inline constexpr int kSchedDays = 7;
inline constexpr int kSchedHours = 24;
inline constexpr int kHourEvents = 100;
inline constexpr int kDaySlots = kSchedHours * kHourEvents;    // 2400
inline constexpr int kWeekEventSlots = kSchedDays * kDaySlots; // 16800
inline constexpr int kWeekSlots = 17000; // 16801..17000 belong to no hour and stay blank
// An hour in tenths of a second, the unit of start times.
inline constexpr std::int32_t kHourTenths = 36000;
// The days as the reports write them, day 1 (Sunday) first.
inline constexpr std::array<const char*, kSchedDays> kSchedDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                                       "Thu", "Fri", "Sat"};

constexpr int schedSlot(int day, int hour, int n) {
    return (day - 1) * kDaySlots + hour * kHourEvents + n;
}
// The file record (counted from 0) where an hour's 100 records begin.
constexpr int hourFileRecord(int day, int hour) {
    return schedSlot(day, hour, 1) - 1;
}

struct SlotPosition {
    int day = 0;
    int hour = 0;
    int n = 0;
};
// The day, hour and position of a week slot; nullopt for the slots that belong to no hour.
std::optional<SlotPosition> slotPosition(int slot);

// One hour of the week: position n at index n (1..100).
class HourSchedArray {
public:
    SchedRecord& operator[](int n) {
        assert(n >= 1 && n <= kHourEvents);
        return records_[static_cast<std::size_t>(n - 1)];
    }
    const SchedRecord& operator[](int n) const {
        assert(n >= 1 && n <= kHourEvents);
        return records_[static_cast<std::size_t>(n - 1)];
    }
    void blank() { records_.fill(SchedRecord{}); }
    // Positions 1..100 as one run (index 0 is position 1).
    std::span<SchedRecord, kHourEvents> positions() { return records_; }
    friend bool operator==(const HourSchedArray&, const HourSchedArray&) = default;

private:
    std::array<SchedRecord, kHourEvents> records_{};
};

// The week schedule: slots 1..17000, all blank when made. Owned by the station state.
class WeekSchedule {
public:
    WeekSchedule() : slots_(kWeekSlots) {}

    SchedRecord& operator[](int slot) {
        assert(slot >= 1 && slot <= kWeekSlots);
        return slots_[static_cast<std::size_t>(slot - 1)];
    }
    const SchedRecord& operator[](int slot) const {
        assert(slot >= 1 && slot <= kWeekSlots);
        return slots_[static_cast<std::size_t>(slot - 1)];
    }
    SchedRecord& at(int day, int hour, int n) { return (*this)[schedSlot(day, hour, n)]; }
    const SchedRecord& at(int day, int hour, int n) const {
        return (*this)[schedSlot(day, hour, n)];
    }

    void blankAll();
    // Slots 1..17000 whose cart number is not empty (blanks do not count).
    int eventCount() const;

    friend bool operator==(const WeekSchedule&, const WeekSchedule&) = default;

private:
    std::vector<SchedRecord> slots_;
};

} // namespace kestrane::schedules
