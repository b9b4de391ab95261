/*
 * Covers the 400-byte trailer at the end of audio files and the record read from it. Trailer bytes
 * are built by hand, read into a VelmoraAudioRecord and written back, so both directions are held
 * to one layout. Further tests decide between the trailer and the coded file name: the mode
 * selects the source, and a blank song card draws artist and categories from the name. The rest
 * cover writing to real files, cutting values to capacity and the kinds of file that can be saved.
 */
#include "common/VelmoraAudioRecord.h"
#include "common/Id3Tag.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/VelmoraFooter.h"

#include <gtest/gtest.h>

namespace {

using common::VelmoraField;

// The footer byte image built by hand from the field widths, each value blank-padded.
std::string footerImage(const std::vector<std::string>& values) {
    std::string out = "VLMR";
    for (std::size_t n = 0; n < common::kVelmoraFieldCount; ++n) {
        // Fields without a given value become all blanks, so a short list still makes a full
        // image. A value longer than its field is cut, which keeps the later offsets right.
        std::string v = n < values.size() ? values[n] : "";
        v.resize(common::kVelmoraFieldWidths[n], ' ');
        out += v;
    }
    return out;
}

TEST(VelmoraFooter, WidthsMakeFourHundredBytes) {
    // The field widths add up to 396, and the 4-byte VLMR mark in front makes the 400 bytes on
    // disk. Changing any width would move the fields behind it in files already written.
    std::size_t total = 0;
    for (auto w : common::kVelmoraFieldWidths)
        total += w;
    EXPECT_EQ(total, 396u);
    EXPECT_EQ(total + 33, 429u); // the in-memory record with its length bytes
}

TEST(VelmoraFooter, ReadAndWriteAgainstAByteImage) {
    const std::vector<std::string> values = {
        "M1234",   "Song title", "M ",       "12.5",       "03.0",     "10.0",        "01.0",
        "03:52.5", "05_12_2004", "06:00:00", "12_31_2099", "23:59:59", "BMI12345678", "Singer",
        "Note",    "Outcue",     "7",        "2004",       "12",       "Pop",         "F",
        "120",     "AB-CD",      "Y",        "S1",         "5",        "6",           "M",
        "7",       "8",          "9",        "N",          "3"};
    const std::string image = footerImage(values);
    ASSERT_EQ(image.size(), 400u);
    // The offset is the sum of what comes before: 4 for the mark, 8 for the cart number and 64 for
    // the title.
    EXPECT_EQ(image.substr(76, 2), "M ");   // field 3 at offset 76
    EXPECT_EQ(image.substr(78, 4), "12.5"); // field 4 at offset 78
    EXPECT_EQ(image.substr(397, 3), "3  ");

    // The 1000 bytes in front stand for audio and show that the trailer is located from the end of
    // the data.
    const auto rec = common::readVelmoraFooter(common::bytesOf(std::string(1000, 'x') + image));
    ASSERT_TRUE(rec);
    // The record counts its fields from 1, the list of values from 0.
    for (std::size_t n = 1; n <= 33; ++n) {
        std::string want = values[n - 1];
        want.resize(common::kVelmoraFieldWidths[n - 1], ' '); // the padding is kept
        EXPECT_EQ(rec->get(n), want) << "field " << n;
    }
    // Writing the record back must give the same bytes, padding included.
    EXPECT_EQ(testsupport::velmoraFooter(*rec), image);
}

TEST(VelmoraFooter, OnlyExactCaseAtExactlyFourHundredBytesFromTheEnd) {
    const std::string image = footerImage({"C1", "T"});
    std::string lower = image;
    lower.replace(0, 4, "vlmr");
    // The mark has to stand exactly 400 bytes before the end. A 128-byte tag behind the trailer
    // moves it to 528, and it is no longer found; an image of 399 bytes has no room for it.
    const struct {
        const char* what;
        std::string bytes;
        bool found;
    } cases[] = {
        {"footer", "audio" + image, true},
        {"footer alone", image, true},
        {"lower-case vlmr", "audio" + lower, false},
        {"footer followed by an ID3v1 tag", "audio" + image + std::string(128, 'T'), false},
        {"cut short", image.substr(0, 399), false},
        {"nothing", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::readVelmoraFooter(common::bytesOf(c.bytes)).has_value(), c.found)
            << c.what;
}

TEST(VelmoraFooter, WindowsTextBecomesUtf8AndBack) {
    // The byte E9 is é in the Windows character set and takes two bytes in UTF-8. Fields have
    // fixed byte widths on disk, so writing must turn it back into one byte.
    const std::string image = footerImage({"C1", "Caf\xe9"});
    const auto rec = common::readVelmoraFooter(common::bytesOf(image));
    EXPECT_EQ(platform::trim(rec->get(VelmoraField::Title)), "Café");
    EXPECT_EQ(testsupport::velmoraFooter(*rec), image);
}

// Field 23 keeps a song's numbered categories (bytes 1 to 20) behind its song card; the same
// bytes in any other field, and other control bytes in field 23, read as blanks.
TEST(VelmoraFooter, TheDataFieldKeepsNumberedCategoryBytes) {
    // Index 22 is field 23, because the fields are counted from 1.
    std::vector<std::string> values(33);
    values[0] = "C1";
    values[1] = std::string("T\x01t");
    // Hex 14 is 20, the highest category kept, and hex 1F is 31, just a control byte to be
    // blanked.
    values[22] = std::string("03K\x01\x03\x0c\x1f\x14");
    const auto rec = common::readVelmoraFooter(common::bytesOf(footerImage(values)));
    ASSERT_TRUE(rec);
    EXPECT_EQ(platform::trim(rec->get(VelmoraField::Title)), "T t");
    const std::string data = rec->get(VelmoraField::Data);
    EXPECT_EQ(common::songCardOfField(data), "03K");
    // The blank left by the removed byte is skipped here, so four categories come back.
    EXPECT_EQ(common::daypartOfField(data), std::string("\x01\x03\x0c\x14"));
    // In the raw field the removed byte leaves a blank in its place; the bytes behind it do not
    // move up.
    EXPECT_EQ(data.substr(0, 9), std::string("03K\x01\x03\x0c \x14 "));
}

// The Library Manager puts a record's trailer tag at the end of a file: appended once, written
// over where it stands the next time, and after an ID3v1 tag, which its reader still finds. The
// audio in front is never touched; a file that cannot be opened is told of.
TEST(VelmoraFooter, WrittenAtTheEndOfTheFileOnce) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "C1+Song+Singer[03K]+00.0+00.0+M+++0+00_01_0+.wav";
    const std::string audio(1000, 'a');
    // The pieces add up to more than 128 bytes; the tag is cut to its proper size where it is used
    // below.
    const std::string id3 =
        "TAG" + std::string(30, 'T') + std::string(30, 'A') + "Album" + std::string(90, ' ');
    for (const bool withId3 : {false, true}) {
        SCOPED_TRACE(withId3);
        const std::string start = audio + (withId3 ? id3.substr(0, 128) : "");
        // Starts each round from a fresh file, so the trailer of the round before is gone.
        testsupport::TempDataRoot::writeFile(file, start);
        common::VelmoraAudioRecord record;
        record.set(VelmoraField::CartNo, "C1");
        record.set(VelmoraField::Title, "Café");
        record.set(VelmoraField::Data, std::string("03K\x01\x03\x0c"));
        EXPECT_FALSE(common::hasVelmoraFooter(file));
        std::string error;
        ASSERT_TRUE(common::writeVelmoraFooter(file, record, &error)) << error;
        EXPECT_TRUE(common::hasVelmoraFooter(file));
        // The second record differs from the first, so the checks below can tell a trailer written
        // over from one left as it was.
        record.set(VelmoraField::Data, std::string("\x02"));
        ASSERT_TRUE(common::writeVelmoraFooter(file, record, &error)) << error;
        const auto bytes = platform::readFile(file);
        ASSERT_TRUE(bytes);
        // One trailer's worth of growth after two writes: 400 bytes more than at the start, not
        // 800.
        ASSERT_EQ(bytes->size(), start.size() + 400);
        EXPECT_EQ(bytes->substr(0, start.size()), start);
        EXPECT_EQ(bytes->substr(start.size()), testsupport::velmoraFooter(record));
        const auto read = common::Read_VelmoraAudioRecord_FromFile("ALL", file);
        EXPECT_EQ(platform::trim(read.get(VelmoraField::Title)), "Café");
        // Only numbered categories: the song card comes from the name.
        EXPECT_EQ(read.get(VelmoraField::Data), std::string("03K\x02"));
        // The tag now ends 400 bytes before the end of the file, with the trailer behind it, and
        // its album must still be found.
        if (withId3) {
            EXPECT_EQ(common::GetID3Data(file).album, "Album");
        }
    }
    std::string error;
    // A missing file is reported, not created, and the message names it so that a user can tell
    // which one failed.
    EXPECT_FALSE(common::writeVelmoraFooter(root.path() / "missing.wav",
                                            common::VelmoraAudioRecord{}, &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

TEST(VelmoraRecord, FieldsAreCutToCapacity) {
    common::VelmoraAudioRecord r;
    // Fifteen letters go into a field of 11, and the surplus is dropped without an error. The cart
    // number below keeps 8 of its 9 characters, although those 8 take 16 bytes.
    r.set(VelmoraField::License, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.get(VelmoraField::License), "ABCDEFGHIJK");
    r.set(VelmoraField::CartNo, "ÄÖÜäöüßéè");
    EXPECT_EQ(r.get(VelmoraField::CartNo), "ÄÖÜäöüßé"); // characters, not bytes
}

// Supplies a parsed file name whose title and artist begin with "Name", so the mode table shows at
// a glance which source a value came from. The artist and the categories share one text, as they
// do in a real coded name.
common::ParsedFileName codedName() {
    common::ParsedFileName n;
    n.cart = "M100";
    n.title = "Name title";
    n.text = "Name artist[ABC-12]";
    n.intro = "05.0";
    n.extro = "02.0";
    n.type = "M";
    n.startDate = "01_01_2004";
    n.killDate = "12_31_2099";
    n.runTime = "03:00.0";
    return n;
}

TEST(VelmoraRecord, ModesChooseTheSource) {
    common::VelmoraAudioRecord footer;
    footer.set(VelmoraField::Title, "Footer title");
    footer.set(VelmoraField::Artist, "Footer artist");
    // The two footers differ only in the song card, which decides whether the footer's artist is
    // kept.
    common::VelmoraAudioRecord footerWithCard = footer;
    footerWithCard.set(VelmoraField::Data, "XYZ");
    const auto name = codedName();
    // The mode is matched in any case and settles where the title comes from. The song card rule
    // applies afterwards whatever the mode: without a footer, VELMORA leaves the title empty but
    // still takes artist and categories from the name.
    const struct {
        const char* what;
        const char* mode;
        std::optional<common::VelmoraAudioRecord> footer;
        std::optional<common::ParsedFileName> name;
        const char* title;
        const char* artist;
        const char* data;
    } cases[] = {
        // A blank song card takes the name's categories and the artist before the bracket.
        {"ALL, footer", "ALL", footer, name, "Footer title", "Name artist", "ABC-12"},
        {"all, footer with a song card", "all", footerWithCard, name, "Footer title",
         "Footer artist", "XYZ"},
        {"ALL, no footer", "ALL", std::nullopt, name, "Name title", "Name artist", "ABC-12"},
        {"ALL, nothing", "ALL", std::nullopt, std::nullopt, "", "", ""},
        {"VELMORA, no footer", "VELMORA", std::nullopt, name, "", "Name artist", "ABC-12"},
        {"VELMORA, footer", "Velmora", footerWithCard, name, "Footer title", "Footer artist",
         "XYZ"},
        {"other mode", "ID3", footer, name, "", "Name artist", "ABC-12"},
    };
    for (const auto& c : cases) {
        const auto r = common::chooseVelmoraRecord(c.mode, c.footer, c.name);
        EXPECT_EQ(r.get(VelmoraField::Title), c.title) << c.what;
        EXPECT_EQ(r.get(VelmoraField::Artist), c.artist) << c.what;
        EXPECT_EQ(r.get(VelmoraField::Data), c.data) << c.what;
    }
}

TEST(VelmoraRecord, SplitArtistText) {
    // Categories end at the closing bracket, or at the end of the text when there is none, and are
    // cut to 21 characters, here A to U. Text behind the closing bracket is dropped.
    const struct {
        const char* text;
        const char* artist;
        const char* cats;
    } cases[] = {
        {"Singer[AB]", "Singer", "AB"},
        {"Singer", "Singer", ""},
        {"Singer[ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Singer", "ABCDEFGHIJKLMNOPQRSTU"},
        {"[X]rest", "", "X"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto s = common::splitArtistText(c.text);
        EXPECT_EQ(s.artist, c.artist) << c.text;
        EXPECT_EQ(s.categories, c.cats) << c.text;
    }
}

TEST(VelmoraRecord, ReadFromFileTakesTheFooterElseTheCodedName) {
    testsupport::TempDataRoot root;
    const std::string name = "M100+Name title+Name artist[ABC-12]+05.0+02.0+M+12_31_2000+"
                             "12_31_2099+0+03_10_5+.wav";
    const auto file = root.path() / name;
    testsupport::TempDataRoot::writeFile(file,
                                         std::string(500, 'a') + footerImage({"F1", "Footer"}));
    // Changes one field, so the checks below can tell that the caller's function had its say in
    // the record returned.
    const auto packFields = [](const common::VelmoraAudioRecord& r) {
        auto out = r;
        out.set(VelmoraField::StartDate, "12/31/2000");
        return out;
    };
    const auto r = common::Read_VelmoraAudioRecord_FromFile("all", file, packFields);
    // The blanks show that this value came from the trailer, whose padding is kept to the full 8
    // characters.
    EXPECT_EQ(r.get(VelmoraField::CartNo), "F1      ");
    EXPECT_EQ(r.get(VelmoraField::StartDate), "12/31/2000");
    EXPECT_EQ(r.get(VelmoraField::Data), "ABC-12");
    // Without a footer, "ALL" falls back to the name; a missing file likewise.
    std::filesystem::create_directories(root.path() / "gone");
    // The folder exists but the file does not. The coded name alone is enough to fill the record,
    // and no error is raised.
    const auto missing =
        common::Read_VelmoraAudioRecord_FromFile("ALL", root.path() / "gone" / name);
    EXPECT_EQ(missing.get(VelmoraField::Title).substr(0, 10), "Name title");
    EXPECT_EQ(missing.get(VelmoraField::CartNo).substr(0, 4), "M100");
}

TEST(VelmoraRecord, SaveRenamesOnlyAudioFiles) {
    std::vector<std::string> saved;
    // Notes each file it is called for, so the last check can prove that the refused .ogg never
    // reached it. An empty text returned means success, and the extension counts in any case.
    const auto hooks = [&](const std::filesystem::path& p, const common::VelmoraAudioRecord&) {
        saved.push_back(p.filename().string());
    };
    const common::VelmoraAudioRecord r;
    EXPECT_EQ(common::Write_VelmoraAudioRecord_ToFile("/lib/a.WAV", r, hooks), "");
    EXPECT_EQ(common::Write_VelmoraAudioRecord_ToFile("/lib/b.mp3", r, hooks), "");
    EXPECT_EQ(common::Write_VelmoraAudioRecord_ToFile("/lib/c.Mp2", r, hooks), "");
    EXPECT_EQ(common::Write_VelmoraAudioRecord_ToFile("/lib/d.ogg", r, hooks),
              "This is not a WAV, MP2, or MP3 file and can not be saved");
    EXPECT_EQ(saved, (std::vector<std::string>{"a.WAV", "b.mp3", "c.Mp2"}));
}

} // namespace
