/*
 * Pins down the byte layout of a schedule record and the numbering of slots in the week. Records
 * are written to a byte image, compared at fixed offsets and read back, so a change that moves a
 * field or alters its encoding fails here. Each field is a length byte followed by room of fixed
 * width, and text passes between UTF-8 in memory and Windows-1252 in the image. The last tests tie
 * day, hour and position to slot numbers and check that the week array follows them.
 */
#include "main/schedules/SchedRecord.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrane::schedules::SchedRecord;
namespace ks = kestrane::schedules;

std::string image(const SchedRecord& r) {
    // The buffer starts as FF bytes, so a byte the writer fails to set stands out and is not
    // mistaken for zero padding.
    std::string bytes(SchedRecord::kSize, '\xFF');
    ks::writeSchedRecord(r, std::span<char, SchedRecord::kSize>(bytes.data(), bytes.size()));
    return bytes;
}

SchedRecord fromImage(const std::string& bytes) {
    return ks::readSchedRecord(
        std::span<const char, SchedRecord::kSize>(bytes.data(), SchedRecord::kSize));
}

TEST(SchedRecord, FieldsLieEndToEndOverTheWholeRecord) {
    SchedRecord r;
    std::vector<std::pair<std::size_t, std::size_t>> fields;
    ks::forEachSchedField(r, [&](std::size_t offset, auto& field) {
        fields.emplace_back(offset, std::remove_cvref_t<decltype(field)>::capacity);
    });
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(SchedRecord::kFieldCount));
    // A field takes one length byte plus its width, and the next one must start right behind it.
    // The cart number at offset 11 with width 8 thus ends where the title starts, at 20. The last
    // field has to end exactly at the record size.
    std::size_t next = 0;
    for (const auto& [offset, width] : fields) {
        EXPECT_EQ(offset, next);
        next = offset + 1 + width;
    }
    EXPECT_EQ(next, SchedRecord::kSize);
}

TEST(SchedRecord, BlankRecordImage) {
    const SchedRecord r;
    const std::string bytes = image(r);
    // Everything before offset 106 is empty fields with zeroed room.
    EXPECT_EQ(bytes.substr(0, 106), std::string(106, '\0'));
    // Every field from offset 106 on holds "0", the rest of its room zero.
    std::string expected;
    ks::forEachSchedField(r, [&](std::size_t offset, const auto& field) {
        if (offset < 106)
            return;
        expected += '\x01';
        expected += '0';
        expected.append(std::remove_cvref_t<decltype(field)>::capacity - 1, '\0');
    });
    EXPECT_EQ(bytes.substr(106), expected);
    EXPECT_EQ(bytes[106], '\x01');
    EXPECT_EQ(bytes[107], '0');
}

TEST(SchedRecord, EveryFieldRoundTripsAtFullWidth) {
    SchedRecord r;
    // Neighbouring fields get different letters, so a field that runs into the next or is read
    // from the wrong offset shows up in the comparison.
    char next = 'A';
    ks::forEachSchedField(r, [&](std::size_t, auto& field) {
        field = std::string(std::remove_cvref_t<decltype(field)>::capacity, next);
        next = next == 'Z' ? 'a' : static_cast<char>(next + 1);
    });
    const std::string bytes = image(r);
    // The cart number is the second field and so filled with B: its length byte is at 11 and its
    // eight characters at 12-19.
    EXPECT_EQ(bytes[11], '\x08');
    EXPECT_EQ(bytes.substr(12, 8), std::string(8, 'B'));
    EXPECT_EQ(fromImage(bytes), r);
}

TEST(SchedRecord, ShortTextLeavesZerosAndReadsBack) {
    SchedRecord r;
    r.cartNo = "ABC";
    r.title = "Morning news";
    r.timedFlag = "T";
    r.logTime = "140500";
    const std::string bytes = image(r);
    // The length 9 is given because the expected bytes contain zeros, which would otherwise end
    // the string. The literal is split after \x03, since A, B and C are hex figures and would be
    // taken into the escape.
    EXPECT_EQ(bytes.substr(11, 9), std::string("\x03"
                                               "ABC\0\0\0\0\0",
                                               9));
    EXPECT_EQ(bytes.substr(85, 7), std::string("\x01T\0\0\0\0\0", 7));
    EXPECT_EQ(fromImage(bytes), r);
}

// Text is stored in Windows-1252, one byte a character: a field of 26 characters fills its 26
// bytes whatever its letters, and a character the code page lacks is stored as "?".
TEST(SchedRecord, TextIsStoredInWindows1252OneByteACharacter) {
    const struct {
        std::string title; // UTF-8, as in memory
        std::string bytes; // the stored field
        std::string back;  // as read again
    } cases[] = {
        {"Caf\xC3\xA9 Ol\xC3\xA9", "Caf\xE9 Ol\xE9", "Caf\xC3\xA9 Ol\xC3\xA9"},
        {"\xC3\x84rzte & Co", "\xC4rzte & Co", "\xC3\x84rzte & Co"},
        {std::string(24, 'x') + "\xC3\xA9y", std::string(24, 'x') + "\xE9y",
         std::string(24, 'x') + "\xC3\xA9y"},
        {"\xE2\x82\xAC"
         "5 \xE6\x97\xA5",
         "\x80"
         "5 ?",
         "\xE2\x82\xAC"
         "5 ?"},
    };
    for (const auto& c : cases) {
        SchedRecord r;
        r.title = c.title;
        const std::string bytes = image(r);
        // Byte 20 is the title's length and counts stored bytes, one a character, not the UTF-8
        // bytes in memory.
        EXPECT_EQ(static_cast<unsigned char>(bytes[20]), c.bytes.size()) << c.title;
        EXPECT_EQ(bytes.substr(21, c.bytes.size()), c.bytes) << c.title;
        EXPECT_EQ(fromImage(bytes).title.str(), c.back) << c.title;
    }
    SchedRecord r;
    // In memory this takes ten bytes, more than the eight of the field, so the width has to be
    // applied to characters and not to UTF-8 bytes.
    r.cartNo = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"; // five characters, five bytes
    const std::string bytes = image(r);
    EXPECT_EQ(bytes.substr(11, 9), std::string("\x05\xE9\xE9\xE9\xE9\xE9\0\0\0", 9));
    EXPECT_EQ(fromImage(bytes).cartNo, r.cartNo);
}

TEST(SchedRecord, OlderRecordsInWindows1252ReadAsText) {
    std::string bytes = image(SchedRecord{});
    const std::string title = "Caf\xE9 del Mar \x96 live"; // é and an en dash in Windows-1252
    bytes[20] = static_cast<char>(title.size());
    bytes.replace(21, title.size(), title);
    const SchedRecord r = fromImage(bytes);
    EXPECT_EQ(r.title, "Caf\xC3\xA9 del Mar \xE2\x80\x93 live");
}

TEST(SchedRecord, LengthByteAboveTheWidthReadsAsTheWidth) {
    std::string bytes = image(SchedRecord{});
    // The length byte claims 200 where only 8 characters have room. Reading stops at the width,
    // and the title is still found at 20 because offsets are fixed and don't follow from the
    // lengths stored.
    bytes[11] = static_cast<char>(200);
    bytes.replace(12, 8, "12345678");
    bytes[20] = '\x05'; // the next field starts where it should
    bytes.replace(21, 5, "Title");
    const SchedRecord r = fromImage(bytes);
    EXPECT_EQ(r.cartNo, "12345678");
    EXPECT_EQ(r.title, "Title");
}

TEST(SchedRecord, FreePositionIgnoresBlanks) {
    SchedRecord r;
    EXPECT_TRUE(r.isFree());
    r.cartNo = "   ";
    EXPECT_TRUE(r.isFree());
    r.cartNo = " 1 ";
    EXPECT_FALSE(r.isFree());
}

TEST(SlotArithmetic, DaysHoursAndPositions) {
    // The slot is (day - 1) * 2400 + hour * 100 + n, with days and positions from 1 and hours from
    // 0. Day 4, hour 13, position 7 gives 7200 + 1300 + 7 = 8507, and slotPosition has to undo
    // this.
    const struct {
        int day, hour, n, slot;
    } cases[] = {
        {1, 0, 1, 1},     {2, 0, 1, 2401},   {3, 0, 1, 4801},     {4, 0, 1, 7201},
        {5, 0, 1, 9601},  {6, 0, 1, 12001},  {7, 0, 1, 14401},    {1, 1, 1, 101},
        {1, 0, 100, 100}, {7, 23, 1, 16701}, {7, 23, 100, 16800}, {4, 13, 7, 8507},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ks::schedSlot(c.day, c.hour, c.n), c.slot);
        const auto pos = ks::slotPosition(c.slot);
        ASSERT_TRUE(pos.has_value()) << c.slot;
        EXPECT_EQ(pos->day, c.day);
        EXPECT_EQ(pos->hour, c.hour);
        EXPECT_EQ(pos->n, c.n);
    }
    // Slots past 16800 exist in the week array but belong to no day, so they have no position, and
    // neither has 0.
    EXPECT_FALSE(ks::slotPosition(16801).has_value());
    EXPECT_FALSE(ks::slotPosition(17000).has_value());
    EXPECT_FALSE(ks::slotPosition(0).has_value());
    // Records in the file count from 0, one less than slots: the hour that starts at slot 16701
    // begins at record 16700.
    EXPECT_EQ(ks::hourFileRecord(1, 0), 0);
    EXPECT_EQ(ks::hourFileRecord(7, 23), 16700);
}

TEST(WeekScheduleArray, StartsBlankAndCountsEvents) {
    ks::WeekSchedule week;
    EXPECT_EQ(week.eventCount(), 0);
    EXPECT_EQ(week[1], SchedRecord{});
    EXPECT_EQ(week[17000], SchedRecord{});
    week.at(7, 23, 1).cartNo = "ABC";
    week[17000].cartNo = "X"; // stored slots beyond the week count too
    // The addresses are compared, so both ways of access must reach the same stored record and not
    // equal copies.
    EXPECT_EQ(&week[16701], &week.at(7, 23, 1));
    EXPECT_EQ(week.eventCount(), 2);
    week.blankAll();
    EXPECT_EQ(week.eventCount(), 0);
}

} // namespace
