/*
 * Checks the printed schedule report, from numbered slots in a week to lines on disk. The tests
 * fill a WeekSchedule with records from event(), convert it for one report kind and compare the
 * returned lines and header by exact text or by column offset, so padding counts as much as
 * content. The cart search, scheduleReportJump, is tested apart on hand-made lines. The last two
 * tests go through buildAndWriteScheduleReport, which also writes a file below the given root and
 * tells of a failure through its error string.
 */
#include "main/schedules/ScheduleReport.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace schedulereporttest {

namespace {

using namespace kestrane::schedules;

// The field texts differ from one another, so a value printed in the wrong column breaks a
// full-line comparison.
SchedRecord event(const char* cart, const char* title, const char* type = "M") {
    SchedRecord r;
    r.startText = "00:12:34.5";
    r.cartNo = cart;
    r.title = title;
    r.runTime = "03:25.5";
    r.intro = "12.0";
    r.extro = "03.0";
    r.eventType = type;
    r.spareText1 = "sp";
    r.timedFlag = "T";
    return r;
}

TEST(ScheduleReport, NormRowHasItsExactWidths) {
    WeekSchedule w;
    w[1] = event("1234", "A Song");
    const auto r = ConvertScheduletoTextFile(w, ScheduleReportKind::Norm);
    ASSERT_EQ(r.lines.size(), 1u);
    // The "12am" follows from slot 1, while the start column shows only the 12:34 of 00:12:34.5.
    // The last column is padded too, so the trailing blanks matter.
    EXPECT_EQ(r.lines[0], "Sun    12am     12:34      1234     A Song                     "
                          "03:25.5    12.0  03.0  M     sp       T     ");
    // The header opens with one blank, which puts its labels one place right of the values: CARTNO
    // starts at offset 28, the cart itself at 27.
    EXPECT_EQ(r.header, " DAY    HR       START      CARTNO   TITLE                      "
                        "LENGTH     INTRO EXTRO TYPE                 ");
}

TEST(ScheduleReport, SlotsCarryTheirOwnDayAndHour) {
    WeekSchedule w;
    // Slots count from 1, 100 to an hour and 2400 to a day. These are the last slots of an hour, a
    // day and the week, where (2400 - 1) / 100 gives hour 23 but 2400 / 100 would give 24.
    w[100] = event("A100", "t");
    w[2400] = event("A2400", "t");
    w[16800] = event("A16800", "t");
    w[16801] = event("PAST", "t"); // beyond the seven days
    // A cart number of blanks counts as a free slot, even with a title set.
    w[5] = event("   ", "no cart");
    const auto r = ConvertScheduletoTextFile(w, ScheduleReportKind::SpotByDay);
    EXPECT_TRUE(r.lines.empty()); // none is a spot
    const auto all = ConvertScheduletoTextFile(w, ScheduleReportKind::Norm);
    ASSERT_EQ(all.lines.size(), 3u);
    EXPECT_EQ(all.lines[0].substr(0, 16), "Sun    12am     ");
    EXPECT_EQ(all.lines[1].substr(0, 16), "Sun    11pm     ");
    EXPECT_EQ(all.lines[2].substr(0, 16), "Sat    11pm     ");
}

TEST(ScheduleReport, KindsChooseTheirRows) {
    WeekSchedule w;
    w[1] = event("S1", "Car Dealer", "S");
    w[2] = event("S2", "Lower s", "s");      // lower-case type: no spot
    w[3] = event("AV1", " available ", "S"); // lower-case title: an avail
    w[4] = event("M1", "AVAILABLE NOW", "M");
    struct Case {
        ScheduleReportKind kind;
        std::vector<std::string> carts;
    };
    // The carts stand in output order: SpotByDay keeps slot order, Spot sorts the same two by
    // cart. M1 shows that the title alone makes no avail, as its type is not S.
    const std::vector<Case> cases = {
        {ScheduleReportKind::SpotByDay, {"S1", "AV1"}},
        {ScheduleReportKind::SpotByAvail, {"AV1"}},
        {ScheduleReportKind::Spot, {"AV1", "S1"}},
        {ScheduleReportKind::Cart, {"AV1", "M1", "S1", "S2"}},
    };
    for (const auto& c : cases) {
        const auto r = ConvertScheduletoTextFile(w, c.kind);
        std::vector<std::string> carts;
        for (const auto& line : r.lines) {
            const bool byCart =
                c.kind == ScheduleReportKind::Spot || c.kind == ScheduleReportKind::Cart;
            // The by-cart kinds print the cart first; the others print it after day, hour and
            // start, which take 27 characters.
            std::string cart = byCart ? line.substr(0, 8) : line.substr(27, 8);
            cart.erase(cart.find_last_not_of(' ') + 1);
            carts.push_back(cart);
        }
        EXPECT_EQ(carts, c.carts) << static_cast<int>(c.kind);
    }
}

TEST(ScheduleReport, ByCartSortsBytesSoFridayBeforeMonday) {
    WeekSchedule w;
    // Monday's slot 2501 comes before Friday's 12101, yet the rows compare as text: "1000" sorts
    // before "500", and "Fri" before "Mon" for equal carts.
    w.at(2, 1, 1) = event("500", "Monday");
    w.at(6, 1, 1) = event("500", "Friday");
    w.at(1, 1, 1) = event("1000", "Sunday");
    const auto r = ConvertScheduletoTextFile(w, ScheduleReportKind::Cart);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].substr(0, 12), "1000     Sun");
    EXPECT_EQ(r.lines[1].substr(0, 12), "500      Fri");
    EXPECT_EQ(r.lines[2].substr(0, 12), "500      Mon");
    EXPECT_EQ(r.header, " CARTNO   DAY HR   START      TITLE                      LENGTH     ");
}

TEST(ScheduleReport, CartBoxJump) {
    const std::vector<std::string> lines = {"0900     Sun", "1000     Sun", "2000     Mon",
                                            "C100     Tue", "ZZZ      Wed"};
    struct Case {
        const char* typed;
        std::optional<std::size_t> row;
    };
    // A typed text need not begin a row: "15" lands on index 2, the "2000" row. An empty box gives
    // the first row, and text sorting after the last row gives none.
    const std::vector<Case> cases = {
        {"1", 1}, {"0", 0}, {"15", 2}, {"C", 4}, {"zzzz", std::nullopt}, {"", 0}, {"~", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(scheduleReportJump(lines, c.typed), c.row) << c.typed;
    EXPECT_EQ(scheduleReportJump({}, "1"), std::nullopt);
}

TEST(ScheduleReport, EmptyWeekGivesNoLines) {
    const WeekSchedule w;
    for (auto kind :
         {ScheduleReportKind::Norm, ScheduleReportKind::SpotByDay, ScheduleReportKind::SpotByAvail,
          ScheduleReportKind::Cart, ScheduleReportKind::Spot})
        EXPECT_TRUE(ConvertScheduletoTextFile(w, kind).lines.empty());
    testsupport::TempDataRoot root;
    std::string error;
    buildAndWriteScheduleReport(w, ScheduleReportKind::Norm, root.path(), error);
    EXPECT_EQ(error, "");
    // An empty week still writes its file, with no bytes in it.
    EXPECT_EQ(platform::readFile(root.path() / "Reports" / "Schedule Report.txt"), "");
}

TEST(ScheduleReport, ReportFileIsReplacedAndAFailedWriteIsSaid) {
    testsupport::TempDataRoot root;
    WeekSchedule w;
    w[1] = event("1234", "A Song");
    std::string error;
    const auto r = buildAndWriteScheduleReport(w, ScheduleReportKind::Norm, root.path(), error);
    EXPECT_EQ(error, "");
    // The file holds the lines alone, each ended by CR LF; the header is only in the returned
    // report.
    EXPECT_EQ(platform::readFile(scheduleReportFile(root.path())), r.lines[0] + "\r\n");
    // "Reports" is a file here: the report is still built, the message names the file.
    testsupport::TempDataRoot blocked;
    ASSERT_TRUE(platform::writeTextLines(blocked.path() / "Reports", {"x"}));
    const auto r2 = buildAndWriteScheduleReport(w, ScheduleReportKind::Norm, blocked.path(), error);
    EXPECT_EQ(r2.lines.size(), 1u);
    EXPECT_EQ(error.rfind("Could not save ", 0), 0u);
}

} // namespace

} // namespace schedulereporttest
