/*
 * Builds tag data in memory or in temporary files and follows it through detection, mapping and
 * display. Most cases put bytes into a HeadAndTail, the start and end of a file, and hand it with
 * a TagMappingInput to mapTagsToRecord, whose mode text picks the tags to use. The result carries
 * a record, the two box texts and a comment. The last tests go through real files, where the size
 * of the file and the measured playing length also play a part.
 */
#include "common/TagMapping.h"
#include "common/AudioLength.h"
#include "common/Id3Tag.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using common::VelmoraField;

using testsupport::le32;

// Lays the first text at the start of the head buffer and the second flush against the end of the
// tail buffer, since end-of-file tags are found by their distance from the end. Text too long for
// a buffer loses its end in the head and its beginning in the tail.
common::HeadAndTail buffers(const std::string& head, const std::string& tailEnd) {
    common::HeadAndTail b;
    std::memcpy(b.head.data(), head.data(), std::min(head.size(), b.head.size()));
    const std::size_t n = std::min(tailEnd.size(), b.tail.size());
    std::memcpy(b.tail.data() + b.tail.size() - n, tailEnd.data() + tailEnd.size() - n, n);
    return b;
}

// Makes a tag of exactly 128 bytes: 3 for the mark, three fields of 30, 4 for the year, 28 for the
// comment and 3 single bytes. The comment carries the ISRC.
std::string id3v1Tag() {
    std::string t = "TAG";
    const auto field = [&](std::string s, std::size_t w) {
        // Pads a short value with blanks and cuts a long one, so the fields behind it keep their
        // offsets.
        s.resize(w, ' ');
        t += s;
    };
    field("Id3 title", 30);
    field("Id3 artist", 30);
    field("Id3 album", 30);
    field("1999", 4);
    field("USABC0412345 ISRC", 28);
    t += '0';
    t += '\x05';
    t += 'G';
    return t;
}

// Builds a RIFF file start of 2144 bytes: 44 bytes of headers and format data, then 2100 bytes of
// cart data. Each value is put at its fixed offset in that data.
std::string cartChunk() {
    std::string d(2100, '\0');
    // Replaces as many bytes as it inserts, so the chunk keeps its size. The date and time fields
    // touch each other (452 + 10 = 462, 462 + 8 = 470), so a longer value would run into its
    // neighbour.
    const auto put = [&](std::size_t at, const std::string& v) { d.replace(at, v.size(), v); };
    put(4, "Cart title");
    put(68, "Cart artist");
    put(132, "CUT42");
    put(196, "Client 7");
    put(388, "fade");
    put(452, "2004/05/12");
    put(462, "06:00:00");
    put(470, "2005/01/31");
    put(480, "23:59:59");
    return "RIFF" + le32(10000) + "WAVE" + "fmt " + le32(16) + std::string(16, '\1') + "cart" +
           le32(static_cast<std::uint32_t>(d.size())) + d;
}

TEST(TagFlags, WhatTheBuffersShow) {
    // The wanted flags are given by position: ID3v1, coded name, GoldDisk, footer, cart, bext. One
    // plus sign in the file name is not enough for a coded name; two are. Chunk names match in any
    // case, but only behind a RIFF start.
    const struct {
        const char* what;
        std::string name;
        common::HeadAndTail b;
        common::TagFlags want;
    } cases[] = {
        {"nothing", "song.wav", buffers("", ""), {}},
        {"coded name", "/a+b+c/M1+Title+x.wav", buffers("", ""), {false, true}},
        {"plus signs in the folder only", "/a+b+c/M1+Title.wav", buffers("", ""), {}},
        {"ID3, GoldDisk, footer",
         "x.mp3",
         buffers("", "#FILEID x VLMR TAG"),
         {true, false, true, true}},
        {"before the searched part",
         "x.mp3",
         buffers("", "TAG#FILVLMR" + std::string(4193, ' ')),
         {}},
        {"cart and bext in any case",
         "x.wav",
         buffers("RIFF....WAVECart bExT", ""),
         {false, false, false, false, true, true}},
        {"cart without RIFF", "x.wav", buffers("RIFX cart bext", ""), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::testForAudioFormats(c.name, c.b), c.want) << c.what;
}

TEST(TagFlags, SmallFileLightsHeadTagsOnly) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "x.wav";
    // The finished file has 5128 bytes and holds the tag twice, right behind the cart data at byte
    // 2144 and again at the very end. Neither copy may light the ID3v1 flag.
    std::string bytes = cartChunk() + id3v1Tag();
    bytes.resize(5000, ' ');
    testsupport::TempDataRoot::writeFile(file, bytes + id3v1Tag());
    const auto f = common::TestForAudioFormats(file);
    EXPECT_TRUE(f.cartChunk);
    EXPECT_FALSE(f.id3v1); // the tail of a file under 8192 bytes stays empty
}

TEST(GoldDiskTimes, IntroAndExtro) {
    // Minutes and seconds become seconds, capped at 99, so 2:10 (130 seconds) gives 99.0.
    // Unreadable minutes count as zero and the seconds still stand, but unreadable seconds make
    // the whole value zero.
    const struct {
        const char* text;
        const char* intro;
    } intros[] = {{"1:05", "65.0"},   {"7", "07.0"},  {"2:10", "99.0"},
                  {" 0:09 ", "09.0"}, {"x", "00.0"},  {"1:xx", "00.0"},
                  {"", "00.0"},       {"-5", "00.0"}, {"a:30", "30.0"}};
    for (const auto& c : intros)
        EXPECT_EQ(common::GetVelmoraIntrofromTMIntro(c.text), c.intro) << c.text;
    // The extro is the run time less the given time, without its fraction and capped at 99: 232.5
    // - 220 = 12.5 gives 12.0. Unlike the intro, unreadable minutes in the run time give zero even
    // where the seconds alone would leave 12.
    const struct {
        const char* runTime;
        const char* time;
        const char* extro;
    } extros[] = {{"03:52.5", "3:40", "12.0"},
                  {"03:52.5", "1:00", "99.0"},
                  {"03:52.5", "4:00", "00.0"}, // past the end
                  {"xx:52.5", "0:40", "00.0"},
                  {"00:52.5", "40", "12.0"}};
    for (const auto& c : extros)
        EXPECT_EQ(common::GetVelmoraExtrofromTMExtro(c.runTime, c.time), c.extro) << c.time;
}

// Gives the common input for the mapping tests. The keep values are the cart number, intro and
// extro used when the tags supply none, and the fixed length text spares a test from needing an
// audio file.
common::TagMappingInput input(const char* mode) {
    common::TagMappingInput in;
    in.mode = mode;
    in.fileName = "x.wav";
    in.keep = {"BOXCART", "05.0", "03.0"};
    in.lengthText = [] { return std::string("03:52.5"); };
    return in;
}

TEST(TagMapping, AllWithId3AndCartChunk) {
    // Both tags are present, so this shows who wins: title and artist come from the cart chunk,
    // while year, track and genre, which this chunk does not supply, come from the ID3 tag. Cart
    // dates are turned round, from 2004/05/12 to 05_12_2004.
    const auto b = buffers(cartChunk(), id3v1Tag());
    const auto r = common::mapTagsToRecord(input("all"), b);
    const auto& rec = r.record;
    EXPECT_EQ(rec.get(VelmoraField::Title), "Cart title");
    EXPECT_EQ(rec.get(VelmoraField::Artist), "Cart artist");
    EXPECT_EQ(rec.get(VelmoraField::CartNo), "CUT42");
    EXPECT_EQ(rec.get(VelmoraField::Note), "Client ID: Client 7");
    EXPECT_EQ(rec.get(VelmoraField::Outcue), "Out Cue: fade");
    EXPECT_EQ(rec.get(VelmoraField::StartDate), "05_12_2004");
    EXPECT_EQ(rec.get(VelmoraField::StopDate), "01_31_2005");
    EXPECT_EQ(rec.get(VelmoraField::StartTime), "06:00:00");
    EXPECT_EQ(rec.get(VelmoraField::StopTime), "23:59:59");
    EXPECT_EQ(rec.get(VelmoraField::Year), "1999");
    EXPECT_EQ(rec.get(VelmoraField::Track), "05");
    EXPECT_EQ(rec.get(VelmoraField::Genre), "G");
    EXPECT_EQ(rec.get(VelmoraField::Type), "M");
    EXPECT_EQ(rec.get(VelmoraField::PlayLength), "03:52.5");
    EXPECT_EQ(r.isrcBox, "USABC0412345 ISRC");
    EXPECT_EQ(r.albumBox, "Id3 album");
}

TEST(TagMapping, AllWithoutTags) {
    // Even with no tags, the type, the length and the kept values are filled in; only the title
    // stays empty.
    const auto r = common::mapTagsToRecord(input("ALL"), buffers("", ""));
    EXPECT_EQ(r.record.get(VelmoraField::Type), "M");
    EXPECT_EQ(r.record.get(VelmoraField::Title), "");
    EXPECT_EQ(r.record.get(VelmoraField::CartNo), "BOXCART");
    EXPECT_EQ(r.record.get(VelmoraField::IntroVoice), "05.0");
    EXPECT_EQ(r.record.get(VelmoraField::Eom), "03.0");
    EXPECT_EQ(r.record.get(VelmoraField::PlayLength), "03:52.5");
}

TEST(TagMapping, GoldDisk) {
    // A value runs from its name to the next #, so the closing # is needed to end the license.
    const std::string gold = "#TITLE Gold song #ARTIST Gold artist #COMPOSER Writer #INTRO 0:12 "
                             "#TIME 3:40 #END F #YEAR 1988 #BPM 120 #ISRC US ABC 04 #LICENSE BMI #";
    const auto r = common::mapTagsToRecord(input("GOLD"), buffers("", gold));
    const auto& rec = r.record;
    EXPECT_EQ(rec.get(VelmoraField::Title), "Gold song");
    EXPECT_EQ(rec.get(VelmoraField::Note), "Composer: Writer");
    EXPECT_EQ(rec.get(VelmoraField::IntroVoice), "12.0");
    // The extro is worked out from the length and the #TIME entry, 03:52.5 less 3:40, and replaces
    // the kept 03.0.
    EXPECT_EQ(rec.get(VelmoraField::Eom), "12.0");
    EXPECT_EQ(rec.get(VelmoraField::Fade), "F");
    EXPECT_EQ(rec.get(VelmoraField::Bpm), "120");
    EXPECT_EQ(rec.get(VelmoraField::License), "BMI");
    EXPECT_EQ(rec.get(VelmoraField::CartNo), "BOXCART");
    EXPECT_EQ(r.isrcBox, "USABC04");
    // A GoldDisk block without a title is ignored.
    const auto none = common::mapTagsToRecord(input("GOLD"), buffers("", "#ARTIST x #"));
    // The whole record equals a default one, so the kept cart number and times are not filled in
    // either.
    EXPECT_EQ(none.record, common::VelmoraAudioRecord{});
}

TEST(TagMapping, FileNameMode) {
    auto in = input("FILENAME");
    // Stands in for the name parser and ignores the name it is given. The bracketed part of the
    // text has to end up in Data and the rest in Artist.
    in.parseFilename = [](std::string_view) {
        common::ParsedFileName n;
        n.cart = "M1";
        n.title = "Name title";
        n.text = "Singer[AB-C]";
        return std::optional(n);
    };
    const auto r = common::mapTagsToRecord(in, buffers("", ""));
    EXPECT_EQ(r.record.get(VelmoraField::Artist), "Singer");
    EXPECT_EQ(r.record.get(VelmoraField::Data), "AB-C");
    EXPECT_EQ(r.record.get(VelmoraField::CartNo), "M1");
}

TEST(TagMapping, PanelActions) {
    EXPECT_EQ(common::tagPanelAction(common::TagPanel::KnNolvo).mapMode, "FILENAME");
    EXPECT_EQ(common::tagPanelAction(common::TagPanel::KnNolvo).tagSaveAllowed, true);
    // Compared with false on purpose: the setting is optional, and a plain truth test would only
    // ask whether it is set. The Bwf panel below leaves it unset, a third state.
    EXPECT_EQ(common::tagPanelAction(common::TagPanel::Velmora).tagSaveAllowed, false);
    EXPECT_TRUE(common::tagPanelAction(common::TagPanel::Cart).showCartChunk);
    const auto bwf = common::tagPanelAction(common::TagPanel::Bwf);
    EXPECT_FALSE(bwf.tagSaveAllowed.has_value());
    EXPECT_EQ(bwf.message, "BWF tags are not supported at this time");
}

TEST(TagMapping, FileLayerAndAlbumIsrc) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "x.mp3";
    // At 9128 bytes the file is past the 8192 below which the tail stays empty, so the tag at its
    // end can be found.
    testsupport::TempDataRoot::writeFile(file, std::string(9000, '\0') + id3v1Tag());
    auto in = input("ID3");
    in.lengthText = nullptr; // measured from the file: not audio, so 00:00.0
    const auto r = common::GetVelmoraAudioFileData_FromRawFile(file, in);
    EXPECT_EQ(r.record.get(VelmoraField::Title), "Id3 title");
    EXPECT_EQ(r.record.get(VelmoraField::PlayLength), "00:00.0");
    // Failing to measure the length only sets the comment; the tag fields are still mapped.
    EXPECT_EQ(r.comment, common::kCantOpenAudioFile);
    const auto a = common::DisplayAlbumAndISRCtag(file);
    // The display function drops the word ISRC behind the code, which mapTagsToRecord leaves in
    // its box text.
    EXPECT_EQ(a.isrc, "USABC0412345");
    EXPECT_EQ(a.album, "Id3 album");
}

TEST(TagMapping, MeasuredLengthLeavesTheCommentEmpty) {
    testsupport::TempDataRoot root;
    const auto wav = root.path() / "tone.wav";
    testsupport::writeToneWav(wav, testsupport::ToneSpec{2.5});
    common::ID3TagRecord tag;
    tag.title = "Tone";
    // The tag has to be in the file before the mapping, because the length is measured only when a
    // tag asks for it.
    ASSERT_TRUE(common::BlockWriteID3Tag(wav, tag));
    auto in = input("ID3");
    in.lengthText = nullptr;
    const auto good = common::GetVelmoraAudioFileData_FromRawFile(wav, in);
    EXPECT_EQ(good.record.get(VelmoraField::PlayLength), "00:02.5");
    EXPECT_EQ(good.comment, "");
    // Only a tag that asks for the length has the file measured: a file without GoldDisk tags
    // mapped from them is not, so nothing is reported for it.
    const auto text = root.path() / "notes.mp3";
    testsupport::TempDataRoot::writeFile(text, std::string(9000, 'x'));
    auto gold = input("GOLD");
    gold.lengthText = nullptr;
    EXPECT_EQ(common::GetVelmoraAudioFileData_FromRawFile(text, gold).comment, "");
}

} // namespace
