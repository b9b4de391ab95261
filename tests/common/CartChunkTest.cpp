/*
 * Builds WAVE heads in memory and checks two readers of the AES46 cart chunk against each other,
 * then the date conversion and the functions that open a file. cartData() lays out the fields,
 * riffChunk() wraps them and riff() adds the 12-byte header, so a test controls the exact offset
 * of the chunk. The readers differ on purpose in these expectations: the one by reference searches
 * the head and turns dates round, while the walking one follows chunk lengths and keeps dates as
 * stored. Changing either reader therefore means checking its own column or record here, not just
 * the shared fields.
 */
#include "common/CartChunk.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using testsupport::le32;

using testsupport::riffChunk;

// Overwrites in place and grows the data with zeros if the value reaches past the end, so later
// offsets never shift.
std::string put(std::string data, std::size_t at, const std::string& value) {
    if (data.size() < at + value.size())
        data.resize(at + value.size(), '\0');
    data.replace(at, value.size(), value);
    return data;
}

// AES46 cart data: the fields at their offsets, zero-padded.
std::string cartData(const std::string& tagText = "Tag text") {
    // The fixed part is 2048 bytes and the tag text follows it. Dates and times fill their fields
    // completely (452 + 10 = 462, 462 + 8 = 470), so no zero ends them and a reader must go by the
    // field width.
    std::string d(2048, '\0');
    d = put(d, 0, "0101");
    d = put(d, 4, "Cart title");
    d = put(d, 68, "Cart artist");
    d = put(d, 132, "CUT42");
    d = put(d, 196, "Client 7");
    d = put(d, 260, "MUS");
    d = put(d, 388, "fade out");
    d = put(d, 452, "2004/05/12");
    d = put(d, 462, "06:00:00");
    d = put(d, 470, "2005/01/31");
    d = put(d, 480, "23:59:59");
    d = put(d, 488, "Other system");
    d = put(d, 1024, "http://example.org/");
    return d + tagText;
}

std::string fmtChunk() {
    return riffChunk("fmt ", std::string(16, '\x01'));
}

std::string riff(const std::string& chunks) {
    // The RIFF size counts "WAVE" as well as the chunks, hence the 4.
    return "RIFF" + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

TEST(CartChunk, WhichReaderFindsWhichChunk) {
    const std::string cart = riffChunk("cart", cartData());
    const std::string list = riffChunk("LIST", std::string(40, 'L'));
    // The RIFF header (12), the fmt chunk (24) and the junk header (8) make 44 bytes, so a filling
    // of 4999 - 44 puts the cart chunk at 4999. At 5000 the whole chunk still lies within the
    // 8192-byte head, yet it is not found: the limit is on where the search looks, not on the
    // buffer.
    const struct {
        const char* what;
        std::string head;
        bool byReference;
        bool byWalk;
    } cases[] = {
        {"right after fmt ", riff(fmtChunk() + cart), true, true},
        {"after LIST", riff(fmtChunk() + list + cart), true, false},
        {"starts at offset 4999",
         riff(fmtChunk() + riffChunk("junk", std::string(4999 - 44, 'j')) + cart), true, false},
        {"starts at offset 5000",
         riff(fmtChunk() + riffChunk("junk", std::string(5000 - 44, 'j')) + cart), false, false},
        {"beyond the head, after data",
         riff(fmtChunk() + riffChunk("data", std::string(9000, 'd')) + cart), false, false},
        {"not RIFF", "XXXX" + std::string(8, '\0') + fmtChunk() + cart, false, true},
        {"nothing", riff(fmtChunk()), false, false},
    };
    for (const auto& c : cases) {
        const std::string head = c.head.substr(0, 8192);
        common::cartchunkrecord a;
        EXPECT_EQ(common::readCartChunkByReference(common::bytesOf(head), a), c.byReference)
            << c.what;
        EXPECT_EQ(a.Title.empty(), !c.byReference) << c.what;
        common::cartchunkrecord b;
        common::readCartChunkByWalk(common::bytesOf(head), b, nullptr);
        EXPECT_EQ(b.Title == "Cart title", c.byWalk) << c.what;
    }
}

TEST(CartChunk, FieldsAndDates) {
    const std::string head = riff(fmtChunk() + riffChunk("cart", cartData(std::string(1500, 't'))));
    common::cartchunkrecord r;
    ASSERT_TRUE(common::readCartChunkByReference(common::bytesOf(head), r));
    EXPECT_EQ(r.Version, "0101");
    EXPECT_EQ(r.Artist, "Cart artist");
    EXPECT_EQ(r.CutID, "CUT42");
    EXPECT_EQ(r.Category, "MUS");
    EXPECT_EQ(r.StartDate, "05/12/2004"); // characters 6-10, "/", characters 1-4
    EXPECT_EQ(r.EndDate, "01/31/2005");
    EXPECT_EQ(r.StartTime, "06:00:00");
    EXPECT_EQ(r.URL, "http://example.org/");
    EXPECT_EQ(r.TagText.size(), 1500u);

    common::cartchunkrecord w;
    // The entry already in the list shows that the reader appends: 22 lines of its own make 23,
    // the first of them blank.
    std::vector<std::string> list{"before"};
    common::readCartChunkByWalk(common::bytesOf(head), w, &list);
    EXPECT_EQ(w.StartDate, "2004/05/12"); // the walking reader leaves dates alone
    EXPECT_EQ(w.TagText.size(), 1000u);
    ASSERT_EQ(list.size(), 23u);
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "CART CHUNK DATA");
    EXPECT_EQ(list[4], "Title:        Cart title");
    EXPECT_EQ(list[18].substr(0, 14), "dwlevelref:   ");

    const std::string message = common::cartChunkMessage(r);
    EXPECT_EQ(message.substr(0, 17), "CART CHUNK DATA\n\r");
    EXPECT_NE(message.find("Dwlevelref:   "), std::string::npos);
    EXPECT_EQ(message.substr(message.size() - 2), "\n\r");
}

TEST(CartChunk, EmptyDateBecomesSlash) {
    std::string data = cartData();
    // With no characters to take from either part of the date, just the slash put between them is
    // left.
    data.replace(452, 10, std::string(10, '\0'));
    common::cartchunkrecord r;
    ASSERT_TRUE(
        common::readCartChunkByReference(common::bytesOf(riff(riffChunk("cart", data))), r));
    EXPECT_EQ(r.StartDate, "/");
}

TEST(CartChunk, LengthsPastTheBufferAreCut) {
    // A chunk length of 2^32 - 1 and one of 2^31: the data stop at the end of the head.
    for (const std::uint32_t length : {0xFFFFFFFFu, 0x80000000u}) {
        // 300 bytes reach past the category at 260 but not to the out cue at 388. The RIFF size
        // does not count this cart chunk, and both readers find it all the same.
        const std::string head =
            riff(fmtChunk()) + "cart" + le32(length) + cartData().substr(0, 300);
        common::cartchunkrecord r;
        ASSERT_TRUE(common::readCartChunkByReference(common::bytesOf(head), r));
        EXPECT_EQ(r.Title, "Cart title");
        EXPECT_EQ(r.OutCue, ""); // past the data
        common::cartchunkrecord w;
        common::readCartChunkByWalk(common::bytesOf(head), w, nullptr);
        EXPECT_EQ(w.Title, "Cart title");
        // A chunk whose length points past the head has no successor to read: the cart
        // chunk that really follows it is not found by walking.
        const std::string skip = riff("fmt " + le32(length) + riffChunk("cart", cartData()));
        common::cartchunkrecord s;
        common::readCartChunkByWalk(common::bytesOf(skip), s, nullptr);
        EXPECT_EQ(s.Title, "");
    }
}

TEST(CartChunk, DateConversion) {
    using O = common::ShortDateOrder;
    // Text that is no date in the given order is cut by position: characters 6-10, "_", characters
    // 1-4, with slashes made underscores. As day first, 12/31/2004 has no month 31, so "/2004" and
    // "12/3" give "_2004_12_3".
    const struct {
        const char* date;
        O order;
        const char* want;
    } cases[] = {
        {"2004/05/12", O::MonthDayYear, "05_12_2004"},
        {"2004/05/12", O::YearMonthDay, "2004_05_12"},
        {"05/12/2004", O::MonthDayYear, "05_12_2004"},
        {"12/31/2004", O::DayMonthYear, "_2004_12_3"},
        {"02/30/2004", O::MonthDayYear, "_2004_02_3"},
        {"", O::MonthDayYear, "_"},
        {"2004-05-12", O::MonthDayYear, "05-12_2004"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::GetVelmoraStartDatefromChunkDate(c.date, c.order), c.want) << c.date;
        EXPECT_EQ(common::GetVelmoraStopDatefromChunkDate(c.date, c.order), c.want) << c.date;
    }
}

TEST(CartChunk, FileLayer) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "bwf.wav";
    testsupport::TempDataRoot::writeFile(file, riff(fmtChunk() + riffChunk("cart", cartData())));
    common::cartchunkrecord r;
    EXPECT_TRUE(common::GetCartChunkByReference(file, r));
    EXPECT_EQ(r.Title, "Cart title");
    // The record still holds the fields of the previous read, so this also shows that a failed
    // read empties it.
    EXPECT_FALSE(common::GetCartChunkByReference(root.path() / "missing.wav", r));
    EXPECT_TRUE(r.Title.empty());
    common::cartchunkrecord w;
    common::GetCartChunk(file, nullptr, w);
    EXPECT_EQ(w.CutID, "CUT42");
}

} // namespace
