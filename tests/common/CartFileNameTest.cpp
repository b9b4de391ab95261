/*
 * Checks the file names that carry a cart's data in pieces joined by "+", in both directions:
 * names are decoded into an entry or a parsed record, and an entry is built back into a name. A
 * piece that is missing or invalid takes a default, except the runtime, which is then measured
 * through a reader passed in by the caller. FakeLength plays that reader and records its calls, so
 * the tests can tell a runtime taken from the name from a measured one. Dates are day numbers
 * inside the entry and month-first text in names. The remaining tests cover the helpers for dates,
 * categories, illegal characters, cart numbers and run times.
 */
#include "common/CartFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using common::DirectoryInfo;

// Stands in for the audio reader: every file measures `ms` (nullopt: cannot be opened), and
// every file it was asked about is remembered.
struct FakeLength {
    std::optional<std::int64_t> ms = 205'400; // 3:25.4
    std::vector<fs::path> opened;
    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // where it is.
    common::AudioLengthReader reader() {
        return [this](const fs::path& p) {
            opened.push_back(p);
            return ms;
        };
    }
};

// One name and the entry it must give. lengthMs is what the fake reader reports, and measured says
// whether the reader may be asked at all; where it is false, the length of 0 would show up in the
// runtime if it were used.
struct DecodeCase {
    const char* name;
    std::optional<std::int64_t> lengthMs;
    // expected fields
    const char* cart;
    const char* title;
    const char* text;
    const char* intro;
    const char* extro;
    const char* type;
    const char* start;
    const char* kill;
    const char* runtime;
    bool measured;
};

// The pieces are cart, title, text, intro, extro, type, start date, kill date, flag, runtime and
// extension. The default dates 36891 and 73050 stand for 12/31/2000 and 12/31/2099. Trimming comes
// before cutting, so a cut may leave a blank at the end, as in "My Long ". The last case shows the
// limits of 26 characters for the title and 35 for the text.
const DecodeCase kDecodeCases[] = {
    // No "+": all piece 1; every default, runtime measured.
    {"12345.wav", 205'400, "12345", "title", "text", "00.0", "00.0", "X", "36891", "73050",
     "03:25.4", true},
    // Cart part longer than 8: trimmed and cut to 8.
    {"My Long Song Name.wav", 205'400, "My Long ", "title", "text", "00.0", "00.0", "X", "36891",
     "73050", "03:25.4", true},
    // The text piece ends the name: it loses the extension and, one character, gives the type.
    {"1234+Song+M.wav", 205'400, "1234", "Song", "M", "00.0", "00.0", "M", "36891", "73050",
     "03:25.4", true},
    // A one-letter intro gives the type and the intro becomes "00.0".
    {"1234+Song+Artist+S+.wav", 205'400, "1234", "Song", "Artist", "00.0", "00.0", "S", "36891",
     "73050", "03:25.4", true},
    // "S.wav" is no one-letter intro: no type from it.
    {"1234+Song+Artist+S.wav", 205'400, "1234", "Song", "Artist", "00.0", "00.0", "X", "36891",
     "73050", "03:25.4", true},
    // Intro and extro forms: three characters and four figures are invalid; "_" separator kept.
    {"1+T+Art+5.2+0512+M+01_15_2024+12_31_2099+0+03_25_4+.wav", 0, "1", "T", "Art", "00.0", "00.0",
     "M", "45306", "73050", "03:25.4", false},
    {"1+T+Art+05_2+03.0+M+01_15_2024+12_31_2099+0+03_25_4+.wav", 0, "1", "T", "Art", "05_2", "03.0",
     "M", "45306", "73050", "03:25.4", false},
    {"1+T+Art+ 05.2 +12.3xyz+M+1_5_2024+2_29_2024+0+03_25_4+.wav", 0, "1", "T", "Art", "05.2",
     "12.3", "M", "45296", "45351", "03:25.4", false},
    // Dates: no such day, a day number standing in the name, two-figure year -> defaults.
    {"1+T+Art+05.2+03.0+M+02_30_2001+36891+0+03_25_4+.wav", 0, "1", "T", "Art", "05.2", "03.0", "M",
     "36891", "73050", "03:25.4", false},
    {"1+T+Art+05.2+03.0+M+01_15_24++0+03_25_4+.wav", 0, "1", "T", "Art", "05.2", "03.0", "M",
     "36891", "73050", "03:25.4", false},
    // Runtime "00_00_0" and one written 3:25.4 are measured.
    {"1+T+Art+05.2+03.0+M+01_15_2024+12_31_2099+0+00_00_0+.wav", 61'000, "1", "T", "Art", "05.2",
     "03.0", "M", "45306", "73050", "01:01.0", true},
    {"1+T+Art+05.2+03.0+M+01_15_2024+12_31_2099+0+3:25.4+.wav", 61'000, "1", "T", "Art", "05.2",
     "03.0", "M", "45306", "73050", "01:01.0", true},
    // The runtime cap: a 65-minute file reads 59:59.0; one that cannot be measured 00:00.1.
    {"1+T+Art+05.2+03.0+M+01_15_2024+12_31_2099+0++.wav", 3'900'000, "1", "T", "Art", "05.2",
     "03.0", "M", "45306", "73050", "59:59.0", true},
    {"1+T+Art+05.2+03.0+M+01_15_2024+12_31_2099+0++.wav", std::nullopt, "1", "T", "Art", "05.2",
     "03.0", "M", "45306", "73050", "00:00.1", true},
    // Categories in brackets stay part of the text; a title with a point keeps it.
    {"12345+Dr. Dre Mix+Some Artist[125-3B]+05.2+03.0+M+01_15_2024+12_31_2099+0+03_25_4+.mp3", 0,
     "12345", "Dr. Dre Mix", "Some Artist[125-3B]", "05.2", "03.0", "M", "45306", "73050",
     "03:25.4", false},
    // Over-long title and text are trimmed and cut; pieces after an eleventh "+" are ignored.
    {"7+  A title that is far too long for the field  +An artist whose name is longer than "
     "thirty-five+05.2+03.0+S+01_15_2024+12_31_2099+0+03_25_4+.wav+junk+more",
     0, "7", "A title that is far too lo", "An artist whose name is longer than", "05.2", "03.0",
     "S", "45306", "73050", "03:25.4", false},
};

TEST(CartFileNameTest, DecodesEveryFieldWithItsDefault) {
    for (const auto& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        FakeLength length;
        length.ms = c.lengthMs;
        const fs::path path = fs::path("/library") / c.name;
        const DirectoryInfo e = common::GetFilenameData(path, length.reader());
        EXPECT_EQ(e.Path.str(), path.string());
        EXPECT_EQ(e.Cart.str(), c.cart);
        EXPECT_EQ(e.Title.str(), c.title);
        EXPECT_EQ(e.Text.str(), c.text);
        EXPECT_EQ(e.Intro.str(), c.intro);
        EXPECT_EQ(e.Extro.str(), c.extro);
        EXPECT_EQ(e.Type.str(), c.type);
        EXPECT_EQ(e.StartDate.str(), c.start);
        EXPECT_EQ(e.KillDate.str(), c.kill);
        EXPECT_EQ(e.Runtime.str(), c.runtime);
        // The flag is not taken over, even from names that hold "0" in that place.
        EXPECT_TRUE(e.Flag.empty());
        // Exactly one call when measuring is needed, since opening audio is asked for again with
        // each extra call, and none when the name gives a valid runtime.
        EXPECT_EQ(length.opened.size(), c.measured ? 1u : 0u);
    }
}

TEST(CartFileNameTest, NamesRoundTripThroughTheEntry) {
    // Each name is already in the form the builder writes: two-figure months and days, four-figure
    // years, flag "0" and a closing "+" before the extension. Only such names can come back
    // unchanged. The mixed-case extensions show that their spelling is kept, and the accented
    // letters that they pass through untouched.
    const char* names[] = {
        "12345+My Title+Some Artist[125]+05.2+03.0+M+01_15_2024+12_31_2099+0+03_25_4+.wav",
        "90001+Dr. Dre Mix+Some Artist[125-3B]+00.0+00.0+S+12_31_2000+12_31_2099+0+00_30_0+.MP3",
        "ID-7+Café Olé+Ünïcödé Artist+02.0+05.0+Z+02_29_2024+01_01_2100+0+59_59_0+.Mp2",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        FakeLength length;
        const DirectoryInfo e = common::GetFilenameData(fs::path("/lib") / name, length.reader());
        EXPECT_EQ(common::DirinfoToFilename(e), name);
        EXPECT_TRUE(length.opened.empty());
        EXPECT_EQ(common::TestConvert(name), name);
    }
    EXPECT_EQ(common::TestConvert(common::kDefaultTestFilename), common::kDefaultTestFilename);
}

TEST(CartFileNameTest, BuilderFailsOnDatesThatAreNoDayNumbers) {
    DirectoryInfo e;
    e.Path = "/lib/x.wav";
    e.Cart = "1";
    e.StartDate = "36891";
    // A correct date, but in the wrong form: the builder wants a day number. The start date is
    // valid throughout, so the kill date alone causes each empty result.
    e.KillDate = "12/31/2099";
    EXPECT_EQ(common::DirinfoToFilename(e), "");
    e.KillDate = "";
    EXPECT_EQ(common::DirinfoToFilename(e), "");
    e.KillDate = "99999999"; // beyond the year 9999
    EXPECT_EQ(common::DirinfoToFilename(e), "");
    e.KillDate = "73050";
    // The runtime is cut by position into minutes, seconds and tenths: "03:2" gives "03", "2" and
    // nothing, hence "03_2_". The empty title, text, intro, extro and type leave six plus signs in
    // a row.
    e.Runtime = "03:2"; // short runtime: the name takes what there is
    EXPECT_EQ(common::DirinfoToFilename(e), "1++++++12_31_2000+12_31_2099+0+03_2_+.wav");
}

TEST(CartFileNameTest, ParseFilenameWritesDatesMonthFirst) {
    FakeLength length;
    const auto r = common::ParseFilename(
        "/lib/12345+T+A[1]+05.2+03.0+M+01_15_2024+02_29_2028+0+03_25_4+.WAV", length.reader());
    EXPECT_EQ(r.cart, "12345");
    EXPECT_EQ(r.text, "A[1]");
    EXPECT_EQ(r.startDate, "01_15_2024");
    EXPECT_EQ(r.killDate, "02_29_2028");
    EXPECT_EQ(r.runtime, "03:25.4");
    // Unlike the entry from GetFilenameData, the parsed record does keep the flag.
    EXPECT_EQ(r.flag, "0");
    EXPECT_EQ(r.extension, ".WAV");
    const auto d = common::ParseFilename("/lib/Jingle.mp3", length.reader());
    // A name without pieces gets the default day numbers, written here as dates.
    EXPECT_EQ(d.startDate, "12_31_2000");
    EXPECT_EQ(d.killDate, "12_31_2099");
}

TEST(CartFileNameTest, DatesAreMonthFirstWithFourFigureYears) {
    EXPECT_EQ(common::DayNumberFromDate("12/31/2000"), 36891);
    // Single figures are accepted. From 1/5 to 2/29/2024 are 26 + 29 = 55 days, which is the step
    // from 45296 to 45351.
    EXPECT_EQ(common::DayNumberFromDate("1/5/2024"), 45296);
    EXPECT_EQ(common::DayNumberFromDate("2/29/2024"), 45351);
    for (const char* bad : {"2/30/2001", "13/01/2024", "01/15/24", "01-15-2024", "", "1/1/1899",
                            "//", "1/1/2024x", "36891"})
        EXPECT_EQ(common::DayNumberFromDate(bad), std::nullopt) << bad;
    EXPECT_EQ(common::DateFromDayNumber(73050), "12_31_2099");
    EXPECT_EQ(common::DateFromDayNumber(45296, '/'), "01/05/2024");
    // Three million days are more than 8,200 years, which leads past the year 9999.
    EXPECT_EQ(common::DateFromDayNumber(3'000'000), std::nullopt);
}

TEST(CartFileNameTest, FormattedNamesHoldNinePlusSigns) {
    // Nine signs separate ten pieces. The next name lacks the flag, so it has eight and does not
    // qualify.
    EXPECT_TRUE(common::IsFormattedName("1+T+Art+05.2+03.0+M+01_15_2024+12_31_2099+0+03_25_4.wav"));
    EXPECT_FALSE(common::IsFormattedName("1+T+Art+05.2+03.0+M+01_15_2024+12_31_2099+03_25_4.wav"));
    EXPECT_FALSE(common::IsFormattedName("My Song.wav"));
}

TEST(CartFileNameTest, TextAndCategoryHelpers) {
    // The text is the third piece and is returned raw: brackets stay, and so does the extension if
    // the piece ends the name.
    EXPECT_EQ(common::GetTextFromFilename("1+Song+Artist[12]+05.2"), "Artist[12]");
    EXPECT_EQ(common::GetTextFromFilename("1+Song+Artist.wav"), "Artist.wav");
    EXPECT_EQ(common::GetTextFromFilename("1+Song"), "");
    EXPECT_EQ(common::GetMusicCategoriesFromText("Artist[125-3B]"), "125-3B");
    EXPECT_EQ(common::GetTextWithoutMusicCategories("Artist[125-3B]"), "Artist");
    // A missing closing bracket is tolerated, and the categories then run to the end of the text.
    EXPECT_EQ(common::GetMusicCategoriesFromText("Artist[12"), "12");
    EXPECT_EQ(common::GetMusicCategoriesFromText("Artist"), "");
    EXPECT_EQ(common::GetTextWithoutMusicCategories(" Artist "), " Artist ");
}

TEST(CartFileNameTest, IllegalCharactersBecomeUnderscores) {
    // "+" survives here because it separates the pieces of a whole name. CleanTagTextForFileName
    // replaces it too, since a "+" inside one piece would shift all later ones.
    EXPECT_EQ(common::RemoveIllegalFileChars(R"(a\b/c:d*e?f"g<h>i|j+k)"), "a_b_c_d_e_f_g_h_i_j+k");
    EXPECT_EQ(common::RemoveIllegalFileChars("12/31/2000"), "12_31_2000");
    EXPECT_EQ(common::RemoveIllegalFileChars(""), "");
    EXPECT_TRUE(common::ContainsIllegalFileChars("AC/DC"));
    EXPECT_FALSE(common::ContainsIllegalFileChars("Motörhead + friends"));
    // Tag text may add no field and no control character to a name.
    EXPECT_EQ(common::CleanTagTextForFileName("Me + You/..\t\x01"
                                              "Café"),
              "Me _ You_..__Café");
}

TEST(CartFileNameTest, CartNumbersOfFileNames) {
    EXPECT_EQ(common::GetCartNo("12345+Song+..."), "12345");
    EXPECT_EQ(common::GetCartNo(" ab12 +Song"), "AB12");
    EXPECT_EQ(common::GetCartNo("12345.wav"), "");
    // Nine characters are refused rather than cut to eight, which differs from the decoding in
    // GetFilenameData.
    EXPECT_EQ(common::GetCartNo("123456789+Song"), "");

    // Two names carry cart 1234, and the first in list order wins. The nine-character number
    // checks that 12345678 does not match as a mere beginning of it.
    const std::vector<std::string> names = {"12345+A+B.wav", "123456789+X.wav", "1234 +C.wav",
                                            "1234+D.wav"};
    EXPECT_EQ(common::GetFilePathByCartno("/lib", names, "1234"), fs::path("/lib/1234 +C.wav"));
    EXPECT_EQ(common::GetFilePathByCartno("/lib", names, " 12345 "),
              fs::path("/lib/12345+A+B.wav"));
    EXPECT_EQ(common::GetFilePathByCartno("/lib", names, "12345678"), fs::path());
    EXPECT_EQ(common::GetFilePathByCartno("/lib", names, "abc"), fs::path());
}

TEST(CartFileNameTest, LenientRunTimeReaderNeverFails) {
    EXPECT_EQ(common::RunTimeToTenthsLenient("00:03:25.4"), 2054);
    EXPECT_EQ(common::RunTimeToTenthsLenient("01:00:00.5"), 36005);
    // A character that is no figure counts as 0 in its place: "3a" reads as 30 minutes, 18000
    // tenths, plus 254 for 25.4 seconds.
    EXPECT_EQ(common::RunTimeToTenthsLenient("00:3a:25.4"), 18254);
    // Parts are read from the left, so this is three minutes and not three seconds.
    EXPECT_EQ(common::RunTimeToTenthsLenient("00:03"), 1800);
    EXPECT_EQ(common::RunTimeToTenthsLenient(""), 0);
}

} // namespace
