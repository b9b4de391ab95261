/*
 * Checks the editor's text helpers: run times made from tenths of a second, the check of the typed
 * silence level, and the hint that shows that level as an amplitude. Each is called directly with
 * text or numbers, with no window or recorder.
 */
#include "editor/EditorTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorTexts, TenthsReadAsRunTimesWithoutHours) {
    // 755 tenths are 75.5 s, so 01:15.5; whole hours vanish, and a negative time reads as zero.
    const struct {
        std::int32_t tenths;
        const char* runtime;
    } cases[] = {
        {36610, "01:01.0"}, // 1 h 1 min 1 s: the hour is dropped
        {755, "01:15.5"},   {0, "00:00.0"},     {-5, "00:00.0"},      {9, "00:00.9"},
        {35999, "59:59.9"}, {36000, "00:00.0"}, {3600000, "00:00.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halvex::tenthstoruntime(c.tenths), c.runtime) << c.tenths;
}

TEST(EditorTexts, SilenceBoxTakesAnyWholeNumberAndResetsAnythingElse) {
    const struct {
        const char* typed;
        const char* box;
        bool stored;
    } cases[] = {
        {"40", "40", true},  {"5", "5", true},  {"200", "200", true}, {"-30", "-30", true},
        {"4a", "40", false}, {"", "40", false}, {"4.5", "40", false},
    };
    for (const auto& c : cases) {
        const auto check = halvex::checkSilenceBox(c.typed);
        EXPECT_EQ(check.boxText, c.box) << c.typed;
        // Accepted text is stored as typed, even 5 or 200; refused text stores nothing, while the
        // box goes back to 40.
        EXPECT_EQ(check.stored.value_or("(none)"), c.stored ? c.typed : "(none)");
        EXPECT_EQ(check.message.empty(), c.stored) << c.typed;
    }
    EXPECT_EQ(halvex::checkSilenceBox("4a").message, "Please enter a number between 70 and 20");
}

TEST(EditorTexts, SilenceBoxHintShowsTheAmplitudeOfItsLevel) {
    // The hint does not raise 10 to 20 first: it shows a larger amplitude than 40 does.
    EXPECT_EQ(halvex::silenceBoxHint("10"),
              "enter the silence trigger level in dB for Trim and Recorder... 20 to 70dB below "
              "peak out, (9240 out of 32767)");
    EXPECT_NE(halvex::silenceBoxHint("40").find("(300 out of 32767)"), std::string::npos);
    EXPECT_EQ(halvex::silenceBoxHint("x"),
              "enter the silence level in dB... -20 to -70dB below max (---)");
}

} // namespace
