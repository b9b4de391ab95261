/*
 * Checks how the edit panel turns its text boxes into a cart record, a record into a coded file
 * name, and a directory entry back into boxes. Boxes start cleared and are filled field by field;
 * recordFromBoxes then cleans the values, and codedNameOfRecord joins them with plus signs. The
 * play-length check works on the boxes in place and returns a message. The last test covers the
 * lines that describe a file's directory data.
 */
#include "main/librarymanager/EditPanel.h"

#include "common/TimeText.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::librarymanager;
using F = common::VelmoraField;

TEST(EditPanel, RuntimeCheckHoldsThePlayLengthNearTheFileLength) {
    struct Case {
        const char* playLength;
        std::int64_t fileMs;
        const char* expected;
        const char* message;
    };
    // In tenths, a file of 1300 allows at least 1248 (96 %). The entered 1200 is too short and
    // becomes 1267, which is 97.5 % cut to whole tenths. A file of 1700 allows at most 1768 (104
    // %), so 1800 becomes 1759, or 103.5 %. The last case, 1250, lies just above the lower bound
    // and stays.
    for (const Case& c :
         {Case{"02_00_0", 130000, "02_06_7", editTexts::kUnder96},
          Case{"03_00_0", 170000, "02_55_9", editTexts::kOver104},
          Case{"02_10_0", 130000, "02_10_0", ""}, Case{"02_05_0", 130000, "02_05_0", ""}}) {
        EditBoxes b = clearedEditBoxes();
        // The run time begins with the hours, and dropping three characters leaves the mm:ss.t
        // form that the label shows. The check reads the file's length from this label, so it must
        // be set first.
        b.fileLengthLabel =
            common::TenthsToRunTime(static_cast<std::int32_t>(c.fileMs / 100)).substr(3);
        b[F::PlayLength] = c.playLength;
        const RuntimeCheck r = TestRuntimeInEditWindow(b);
        EXPECT_TRUE(r.checked) << c.playLength;
        EXPECT_EQ(b[F::PlayLength], c.expected) << c.playLength;
        EXPECT_EQ(r.message, c.message) << c.playLength;
    }
    // Cleared boxes carry no file length, so there is nothing to hold the play length against and
    // the message says that instead.
    EditBoxes none = clearedEditBoxes();
    none[F::PlayLength] = "02_00_0";
    EXPECT_EQ(TestRuntimeInEditWindow(none).message, editTexts::kFileLengthZero);
}

TEST(EditPanel, FieldChecksGiveTheirDefaultsForMalformedTexts) {
    struct Case {
        std::string (*check)(std::string_view);
        const char* in;
        const char* out;
    };
    // Blanks around a value are dropped, but its digits must fill their places: "5.2" and "3:25.4"
    // fall back to zero. Run times may carry hours, which are removed, and come back with
    // underscores. Dates accept underscores and come back with slashes. Month 13 gives the default
    // date, which differs for start and kill.
    for (const Case& c :
         {Case{TestIntroExtro, " 05.2 ", "05.2"}, Case{TestIntroExtro, "5.2", "00.0"},
          Case{TestIntroExtro, "05.25", "00.0"}, Case{TestIntroExtro, "0512", "00.0"},
          Case{TestRuntime, "03:25.4", "03_25_4"}, Case{TestRuntime, "00:03:25.4", "03_25_4"},
          Case{TestRuntime, "3:25.4", "00_00_0"}, Case{TestStartDate, "01_05_2024", "01/05/2024"},
          Case{TestStartDate, "13_45_2024", "12/31/2000"},
          Case{TestKillDate, "garbage", "12/31/2099"}, Case{TestTime, "12:30:05", "12:30:05"},
          Case{TestTime, "12-30-05", "00:00:00"}, Case{TestTime, "1:30:05", "00:00:00"}})
        EXPECT_EQ(c.check(c.in), c.out) << c.in;
}

// A music cart's boxes as the operator fills them.
EditBoxes musicCart(const std::string& cart, const std::string& title, const std::string& artist,
                    const std::string& playLength) {
    EditBoxes b = clearedEditBoxes();
    b[F::CartNo] = cart;
    b[F::Title] = title;
    b[F::Artist] = artist;
    b[F::Type] = "M";
    b[F::PlayLength] = playLength;
    return b;
}

TEST(EditPanel, DateBoxWithoutEightFiguresIsSavedAsTheDefault) {
    EditBoxes b = musicCart("1234", "Song", "", "03_00_0");
    // Only six figures, so the box falls back to the default start date, while the complete stop
    // date is kept. In the file name the slashes of both become underscores, because a slash would
    // split the path.
    b[F::StartDate] = "1_5_2024";
    b[F::StopDate] = "02_01_2030";
    const auto r = recordFromBoxes(b);
    EXPECT_EQ(r.get(F::StartDate), "12/31/2000");
    EXPECT_EQ(r.get(F::StopDate), "02/01/2030");
    const std::string name = codedNameOfRecord(r, ".wav");
    EXPECT_NE(name.find("+12_31_2000+02_01_2030+0+03_00_0+.wav"), std::string::npos) << name;
}

TEST(EditPanel, EmptySongCardGivesEmptyBracketsAndFieldsLoseNameBreakers) {
    // The plus sign separates the fields of a coded name, so one inside a title would shift all
    // that follow it. It becomes an underscore, and so does the control character.
    EditBoxes b = musicCart("77", "A+B\x01title", "Someone", "01_00_0");
    // A box holding just its dot and blanks counts as empty and reaches the name as 00.0.
    b[F::IntroVoice] = "  . ";
    const auto r = recordFromBoxes(b);
    EXPECT_EQ(r.get(F::Title), "A_B_title");
    const std::string name = codedNameOfRecord(r, ".mp3");
    EXPECT_EQ(name, "77+A_B_title+Someone[]+00.0+00.0+M+12_31_2000+12_31_2099+0+01_00_0+.mp3");
}

// The numbered categories ride in field 23 behind the song card but never reach the name.
TEST(EditPanel, NumberedCategoriesStayInTheRecordOutOfTheName) {
    EditBoxes b = musicCart("2001", "Tone in A", "Demo Tones", "00_20_0");
    b[F::Data] = std::string("\x01\x03\x0c");
    // Runs once without and once with a song card, since the category bytes follow directly behind
    // the card and have to be kept in both cases.
    for (const char* card : {"", "03K-MB"}) {
        b.songCard = card;
        const auto r = recordFromBoxes(b);
        EXPECT_EQ(r.get(F::Data), std::string(card) + "\x01\x03\x0c");
        EXPECT_EQ(codedNameOfRecord(r, ".wav"), "2001+Tone in A+Demo Tones[" + std::string(card) +
                                                    "]+00.0+00.0+M+12_31_2000+12_31_2099+0+"
                                                    "00_20_0+.wav");
        // Packing a record read back (as the trailer gives it, padded) keeps them too.
        EXPECT_EQ(packVelmoraFields(r).get(F::Data), r.get(F::Data));
    }
}

TEST(EditPanel, SpotsLoseIntroAndExtro) {
    EditBoxes b = clearedEditBoxes();
    b[F::Type] = "S";
    b[F::IntroVoice] = "05.0";
    b[F::Eom] = "03.0";
    // The type decides here: a spot's intro and extro become 00.0 although both boxes hold
    // well-formed values.
    const auto r = recordFromBoxes(b);
    EXPECT_EQ(r.get(F::IntroVoice), "00.0");
    EXPECT_EQ(r.get(F::Eom), "00.0");
}

TEST(EditPanel, EntryShownWithItsCategoriesAndFileLengthForAnEmptyRuntime) {
    kestrane::library::DirectoryInfo e;
    e.Cart = "1234";
    e.Title = "Song";
    e.Text = "Artist[12-3B]";
    e.Type = "M";
    e.Runtime = "00:00.0";
    e.StartDate = "45296"; // 01/05/2024
    e.Flag = "1";
    // The entry's run time is zero, so the play length is taken from the file: 125300 ms gives
    // 02:05.3 on the label and 02_05_3 in the box. The bracketed part of the text moves to the
    // song card, leaving the artist alone.
    const EditBoxes b = displayEntry(e, 125300);
    EXPECT_EQ(b[F::Artist], "Artist");
    EXPECT_EQ(b.songCard, "12-3B");
    EXPECT_TRUE(b.songCardEnabled);
    EXPECT_EQ(b[F::StartDate], "01_05_2024");
    EXPECT_EQ(b.fileLengthLabel, "02:05.3");
    EXPECT_EQ(b[F::PlayLength], "02_05_3");
    EXPECT_EQ(b.rotationMark, "1");
}

} // namespace

namespace {

// "Display Directory Data": empty fields take their defaults, filled ones are shown as the
// directory holds them (play length as mm:ss.t, dates as day numbers).
TEST(EditPanel, DirectoryDataLinesGiveDefaultsForEmptyFields) {
    const std::filesystem::path file = "/lib/x.wav";
    common::VelmoraAudioRecord empty;
    // The third argument is the cart number to use when the record has none. The default dates are
    // day numbers: 36526 is 01/01/2000 and 72686 is 01/01/2099.
    EXPECT_EQ(directoryDataLines(file, empty, "90003"),
              (std::vector<std::string>{"Path: /lib/x.wav", "Cart: 90003", "Titl: cart title",
                                        "Text: cart text", "Time: 00:00.0", "Intr: 00.5",
                                        "Extr: 00.5", "Type: T", "Strt: 36526", "Stop: 72686"}));

    common::VelmoraAudioRecord filled;
    filled.set(F::CartNo, "1234");
    filled.set(F::Title, "Blue River");
    filled.set(F::Artist, "The Harbour Band");
    filled.set(F::PlayLength, "02_10_0");
    filled.set(F::IntroVoice, "07.5");
    filled.set(F::Eom, "03.0");
    filled.set(F::Type, "M");
    // The two dates are written with different separators on purpose of the check: both forms must
    // turn into day numbers, 36527 for 01/02/2000 and 73050 for 12/31/2099.
    filled.set(F::StartDate, "01_02_2000");
    filled.set(F::StopDate, "12/31/2099");
    EXPECT_EQ(directoryDataLines(file, filled, "90003"),
              (std::vector<std::string>{"Path: /lib/x.wav", "Cart: 1234", "Titl: Blue River",
                                        "Text: The Harbour Band", "Time: 02:10.0", "Intr: 07.5",
                                        "Extr: 03.0", "Type: M", "Strt: 36527", "Stop: 73050"}));
}

} // namespace
