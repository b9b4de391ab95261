#include "platform/RichText.h"
#include "tests/support/RichPlainText.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string plain(std::string_view rtf) {
    return testsupport::plainText(readRichText(rtf));
}

// The text the help and tagged-text boxes show, whatever the document wraps it in.
TEST(RichText, TextComesThroughTheGroupsEscapesAndSkippedDestinations) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\ansi Hello world\par})", "Hello world"},
        {R"({\rtf1 One\par Two\par\par Four})", "One\nTwo\n\nFour"},
        {R"({\rtf1 a\line b\tab c})", "a\nb\tc"},
        // The control word's delimiting blank belongs to the word, not to the text.
        {R"({\rtf1\b bold\b0  plain})", "bold plain"},
        {R"({\rtf1 Caf\'e9 \'80 5})", "Caf\xC3\xA9 \xE2\x82\xAC 5"},
        {R"({\rtf1 \{braces\} and \\ back})", "{braces} and \\ back"},
        {R"({\rtf1 non\~breaking})", "non\xC2\xA0"
                                     "breaking"},
        // \uN with its one stand-in character, a negative N, and \uc0 (no stand-in).
        {R"({\rtf1 \u233?t\u233?})", "\xC3\xA9t\xC3\xA9"},
        {R"({\rtf1 \u-4064?})", "\xEF\x80\xA0"},
        {R"({\rtf1\uc0 \u8364 5})", "\xE2\x82\xAC"
                                    "5"},
        {R"({\rtf1\uc2 \u8364\'80\'80x})", "\xE2\x82\xAC"
                                           "x"},
        // A character beyond the first plane as two halves.
        {R"({\rtf1 \u-10179?\u-8694?})", "\xF0\x9F\x98\x8A"},
        // Destinations whose text is not shown.
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}{\*\generator Writer;}Text})",
         "Text"},
        {R"({\rtf1{\info{\title The title}}{\*\unknowndest hidden}{\pict 0123abcd}shown})",
         "shown"},
        // Unknown control words are skipped, never fatal.
        {R"({\rtf1\madeupword12 \another-5 text\zz})", "text"},
        // Input that is no RTF is plain text, one paragraph a line.
        {"plain line\r\nsecond\r\n", "plain line\nsecond"},
        {"The KestraneOmbrix Manual, KestraneOmbrix.rtf, was not found!",
         "The KestraneOmbrix Manual, KestraneOmbrix.rtf, was not found!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain(c.rtf), c.text) << c.rtf;
}

TEST(RichText, LooksFollowTheGroupsTheyAreSetIn) {
    const RichDocument doc = readRichText(
        R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue128;}\fs20 small {\b\i bold )"
        R"(italic {\ul\cf1 red under}} back\par\fs36\cf2 big navy \plain plain})");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const auto& first = doc.paragraphs[0].runs;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].text, "small ");
    EXPECT_EQ(first[0].halfPoints, 20);
    EXPECT_FALSE(first[0].bold);
    EXPECT_EQ(first[1].text, "bold italic ");
    EXPECT_TRUE(first[1].bold);
    EXPECT_TRUE(first[1].italic);
    EXPECT_FALSE(first[1].underline);
    EXPECT_EQ(first[2].text, "red under");
    EXPECT_TRUE(first[2].underline);
    EXPECT_TRUE(first[2].bold) << "an inner group keeps the outer group's look";
    ASSERT_TRUE(first[2].colour);
    EXPECT_EQ(*first[2].colour, 0x0000FFu) << "Windows colour value 0x00BBGGRR";
    EXPECT_EQ(first[3].text, " back");
    EXPECT_FALSE(first[3].bold) << "the group's end restores the look";
    EXPECT_FALSE(first[3].colour);
    EXPECT_EQ(first[3].halfPoints, 20);

    const auto& second = doc.paragraphs[1].runs;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].text, "big navy ");
    EXPECT_EQ(second[0].halfPoints, 36);
    ASSERT_TRUE(second[0].colour);
    EXPECT_EQ(*second[0].colour, 0x800000u);
    EXPECT_EQ(second[1].text, "plain");
    EXPECT_EQ(second[1].halfPoints, 24);
    EXPECT_FALSE(second[1].colour);
}

// Damaged documents: every one is read to its end and gives what text it can.
TEST(RichText, DamagedDocumentsAreReadToTheirEnd) {
    const struct {
        std::string rtf;
        std::string text;
    } cases[] = {
        {R"({\rtf1 unclosed group {\b and more)", "unclosed group and more"},
        {R"({\rtf1 extra close}}} after})", "extra close after"},
        {R"({\rtf1 cut escape \')", "cut escape "},
        {R"({\rtf1 bad escape \'zz!})", "bad escape zz!"},
        {R"({\rtf1 colour beyond the table \cf99 x})", "colour beyond the table x"},
        {R"({\rtf1 huge number \fs99999999999999999999 y})", "huge number y"},
        {R"({\rtf1 lone half \u-10179?z})", "lone half \xEF\xBF\xBDz"},
        {R"({\rtf1 trailing backslash \)", "trailing backslash "},
        {std::string("{\\rtf1 nul\0byte}", 16), "nulbyte"},
        {"{\\rtf1 " + std::string(5000, '{') + "deep" + std::string(5000, '}') + " out}",
         "deep out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain(c.rtf), c.text) << c.rtf.substr(0, 60);
    // A look set in a group deeper than the reader keeps ends when the groups close.
    const RichDocument deep = readRichText("{\\rtf1 " + std::string(3000, '{') + "\\b x" +
                                           std::string(3000, '}') + " y}");
    EXPECT_EQ(testsupport::plainText(deep), "x y");
    ASSERT_EQ(deep.paragraphs.size(), 1u);
    EXPECT_TRUE(deep.paragraphs[0].runs.front().bold);
    EXPECT_FALSE(deep.paragraphs[0].runs.back().bold);
}

} // namespace

// What the tagged-text panel saves reads back as it was typed: the looks of each run, the
// group characters, line breaks, tabs and characters beyond ASCII (also beyond 16 bits), and
// empty paragraphs.
TEST(RichText, WrittenDocumentsReadBackTheSame) {
    RichRun plain;
    plain.text = "Back-announce {now} \\ then";
    RichRun loud;
    loud.text = "caf\u00e9 \u2014 na\u00efve \U0001F3B5";
    loud.bold = true;
    loud.italic = true;
    loud.underline = true;
    loud.halfPoints = 32;
    loud.colour = 0x00FF0080;
    RichRun red;
    red.text = "line one\nline two\tand a tab";
    red.colour = 0x000000FF;
    RichDocument doc;
    doc.paragraphs.push_back({{plain, loud}});
    doc.paragraphs.push_back({});
    doc.paragraphs.push_back({{red}});
    const std::string rtf = writeRichText(doc);
    EXPECT_TRUE(looksLikeRtf(rtf));
    const RichDocument back = readRichText(rtf);
    ASSERT_EQ(back.paragraphs.size(), doc.paragraphs.size()) << rtf;
    for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
        ASSERT_EQ(back.paragraphs[p].runs.size(), doc.paragraphs[p].runs.size()) << p << rtf;
        for (std::size_t r = 0; r < doc.paragraphs[p].runs.size(); ++r) {
            const RichRun& want = doc.paragraphs[p].runs[r];
            const RichRun& got = back.paragraphs[p].runs[r];
            EXPECT_EQ(got.text, want.text) << p << "/" << r;
            EXPECT_TRUE(got.sameLook(want)) << p << "/" << r;
        }
    }
    // Bytes that are no UTF-8 still make a whole document.
    RichRun broken;
    broken.text = "ok \xFF\xC3";
    RichDocument damaged;
    damaged.paragraphs.push_back({{broken}});
    EXPECT_EQ(testsupport::plainText(readRichText(writeRichText(damaged))), "ok \uFFFD\uFFFD");
}
