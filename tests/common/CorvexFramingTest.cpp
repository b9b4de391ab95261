#include "common/CorvexFraming.h"
#include "common/SoundDeviceNames.h"

#include <gtest/gtest.h>

using namespace common::corvex;

namespace {

using Lines = std::vector<std::string>;

TEST(CorvexFraming, CommandsCarryTwoFigureSourcesAndUpperCaseOutputMasks) {
    EXPECT_EQ(programSwitcherCommand(5), "!PG 05!");
    EXPECT_EQ(programSwitcherCommand(16), "!PG 16!");
    EXPECT_EQ(cueSwitcherCommand(0), "!QU 00!");
    EXPECT_EQ(recordSwitcherCommand(12), "!RS 12!");
    EXPECT_EQ(tallyCommand(5, true), "!ST 05+!");
    EXPECT_EQ(tallyCommand(0, false), "!ST 00-!");
    EXPECT_EQ(outputCommand(0x01), "!OU 01!");
    EXPECT_EQ(outputCommand(0x80), "!OU 80!");
    EXPECT_EQ(outputCommand(0xAB), "!OU AB!");
}

TEST(CorvexFraming, OnlyOneFramedCommandIsACommand) {
    struct Case {
        const char* text;
        bool command;
    };
    const Case cases[] = {
        {"!QU 05!", true},    {"!PG 03!", true},         {"!OU 01!", true},
        {"!ID!", true},       {"!SR 1+!", true},         {"!SH 0040!", true},
        {"notes.txt", false}, {"!PG 03!!QU 05!", false}, {"!P1 03!", false},
        {"!PG 03", false},    {"PG 03!", false},         {"!MU!", true},
        {"!PG !", false},     {"!PG_03!", false},        {"!PG \x01!", false},
        {"!PG 0\r3!", false}, {"!PG \xC3\xA9!", false},  {"", false},
        {"!!", false},        {"!PG03!", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCommand(c.text), c.command) << c.text;
}

TEST(CorvexFraming, HexFiguresTurnIntoBinary) {
    EXPECT_EQ(HextoBinary('0'), "0000");
    EXPECT_EQ(HextoBinary('A'), "1010");
    EXPECT_EQ(HextoBinary('F'), "1111");
    EXPECT_EQ(HextoBinary('7'), "0111");
    // Lower case and anything else are no figures.
    EXPECT_EQ(HextoBinary('a'), "0000");
    EXPECT_EQ(HextoBinary('G'), "0000");
}

TEST(CorvexFraming, ClosureReportsGiveTheirInputsFromEightDown) {
    struct Case {
        const char* report;
        Lines closures;
    };
    const Case cases[] = {
        {"3A0", {"38", "36"}},
        {"7FF", {"78", "77", "76", "75", "74", "73", "72", "71"}},
        {"101", {"11"}},
        {"180", {"18"}},
        {"3a0", {}},     // lower case counts as nothing
        {"X80", {"08"}}, // a bank that is no digit is bank 0
        {"3", {}},       // missing figures are "0"
        {"", {}},
        {"7G1", {"71"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeClosures(c.report), c.closures) << c.report;
}

TEST(ReplyAssembler, DefaultModeCutsAtEveryCarriageReturn) {
    ReplyAssembler a;
    // Two replies in one read.
    EXPECT_EQ(a.feed("PG=03\n\rCL=180\n\r"), (Lines{"PG=03", "CL=180"}));
    // A reply split over two reads comes out once, when its CR arrives.
    EXPECT_EQ(a.feed("PG=0"), Lines{});
    EXPECT_EQ(a.pending(), "PG=0");
    EXPECT_EQ(a.feed("3\n"), Lines{});
    EXPECT_EQ(a.feed("\rSL"), Lines{"PG=03"});
    EXPECT_EQ(a.pending(), "SL");
    // Only an LF right before the CR is dropped.
    EXPECT_EQ(a.feed("=A\r"), Lines{"SL=A"});
    EXPECT_EQ(a.feed("\nQU=01\n\r"), Lines{"\nQU=01"});
}

TEST(ReplyAssembler, ClassicModeWaitsForTheLineEndAndSkipsBlankPieces) {
    ReplyAssembler a(ReplyAssembler::Mode::Classic);
    // A read that ends inside a reply leaves the whole buffer untouched.
    EXPECT_EQ(a.feed("PG=03\n\rCL=1"), Lines{});
    EXPECT_EQ(a.pending(), "PG=03\n\rCL=1");
    EXPECT_EQ(a.feed("80\n\r"), (Lines{"PG=03", "CL=180"}));
    EXPECT_EQ(a.pending(), "");
    EXPECT_EQ(a.feed("\n\r  \n\rSL=B\n\r"), Lines{"SL=B"});
}

TEST(ReplyAssembler, TextWithoutALineEndIsCappedAndCounted) {
    for (const auto mode : {ReplyAssembler::Mode::Default, ReplyAssembler::Mode::Classic}) {
        ReplyAssembler a(mode);
        const std::string noise(ReplyAssembler::kMaxPending + 1, 'x');
        EXPECT_EQ(a.feed(noise), Lines{});
        EXPECT_EQ(a.pending(), "");
        EXPECT_EQ(a.takeDiscarded(), noise.size());
        EXPECT_EQ(a.takeDiscarded(), 0u);
        // The line after the noise comes through whole.
        EXPECT_EQ(a.feed("PG=01\n\r"), Lines{"PG=01"});
        // Up to the cap the text waits.
        EXPECT_EQ(a.feed(std::string(ReplyAssembler::kMaxPending, 'y')), Lines{});
        EXPECT_EQ(a.takeDiscarded(), 0u);
    }
}

// Noise over the cap, read in pieces as a port hands it over: the rest of the endless line is
// noise too, up to its end; a reply the noise ran into still comes through, and every byte of
// noise is counted.
TEST(ReplyAssembler, TheRestOfACappedLineIsNoiseButAReplyAtItsEndComesThrough) {
    for (const auto mode : {ReplyAssembler::Mode::Default, ReplyAssembler::Mode::Classic}) {
        ReplyAssembler a(mode);
        std::size_t discarded = 0;
        for (int piece = 0; piece < 6; ++piece) {
            EXPECT_EQ(a.feed(std::string(1000, 'x')), Lines{});
            discarded += a.takeDiscarded();
        }
        EXPECT_EQ(a.feed("RS=09\n\r"), Lines{"RS=09"});
        discarded += a.takeDiscarded();
        EXPECT_EQ(discarded, 6000u);
        // Noise that ends with no reply in it gives no line; the next reply is whole again.
        for (int piece = 0; piece < 6; ++piece)
            a.feed(std::string(1000, 'y'));
        EXPECT_EQ(a.feed("yyy\n\rCL=180\n\r"), Lines{"CL=180"});
        EXPECT_EQ(a.takeDiscarded(), 6003u);
    }
}

TEST(SoundDeviceNames, OnlyANameWithUsbBeforeItsEndIsACodec) {
    struct Case {
        const char* name;
        bool codec;
    };
    const Case cases[] = {
        {"Speakers (USB Audio CODEC )", true},
        {"usb audio", true},
        {"USB1", true},
        {"Line out USB", false}, // "USB" only as the ending
        {"USB", false},          // three characters are never a codec
        {"HDA Intel PCH", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::ThisIsOurCodec(c.name), c.codec) << c.name;
}

} // namespace
