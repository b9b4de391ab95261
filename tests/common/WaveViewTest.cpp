/*
 * Checks the arithmetic that ties file frames, screen columns and the two selection markers
 * together, with no drawing and no audio file. Marker, playback and zoom tests build a view
 * through one helper, drive it with presses, drags, nudges or play positions, then read back
 * marks, selection and view start. A drag is a sequence: a press grabs a marker, moves and scroll
 * ticks shift it, and a release ends it with mark and selection equal. The other cases cover time
 * texts, scroll bar scaling and reducing samples to one peak per column.
 */
#include "common/WaveView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using common::Frames;
using common::PressResult;
using common::WaveView;

// A view of `total` frames, 400 columns wide, zoomed so one column is `zoom` frames.
WaveView viewOf(Frames total, Frames zoom, Frames selStart, Frames selEnd) {
    // Width, then file, then zoom: with zoom 100 and the view at frame 0, column 300 is frame
    // 30000, which the column numbers in the tests rely on.
    WaveView v;
    v.setColumns(400, 400);
    v.load(total, 44100, 4, selStart, selEnd);
    v.setZoom(zoom);
    return v;
}

TEST(WaveView, ScrollScaleKeepsTheBarWithin16Bits) {
    const struct {
        Frames total;
        Frames scale;
    } cases[] = {{0, 1},     {32767, 1}, {32768, 2},
                 {65534, 2}, {65535, 3}, {44100LL * 3600 * 3, 14536}};
    for (const auto& c : cases) {
        // The scale is the total divided by 32767, rounded up, and at least 1 so that an empty
        // file divides cleanly. 65535 needs 3, because 65535 / 2 is 32767.5, half a step too long.
        EXPECT_EQ(common::scrollScaleFor(c.total), c.scale) << c.total;
        EXPECT_LE(c.total / c.scale, 32767) << c.total;
        if (c.scale > 1) { // and it is the smallest that does
            EXPECT_GT(c.total, 32767 * (c.scale - 1)) << c.total;
        }
    }
}

TEST(WaveView, TimeTexts) {
    EXPECT_EQ(common::sampleToTimeText(0, 44100), "0:00.000");
    // 20110 / 44100 is 0.45601 s, hence .456. Hours and days appear only once they are reached:
    // 90000 s is one day and one hour.
    EXPECT_EQ(common::sampleToTimeText(44100LL * 83 + 20110, 44100), "1:23.456");
    EXPECT_EQ(common::sampleToTimeText(44100LL * 3723, 44100), "1:02:03.000");
    EXPECT_EQ(common::sampleToTimeText(44100LL * 90000, 44100), "1:01:00:00.000");
    const struct {
        const char* text;
        const char* runtime;
    } cases[] = {{"1:23.456", "01:23.4"},
                 {"12:34.567", "12:34.5"},
                 {"10:00.000", "10:00.0"},
                 {"1:02:03.999", "62:03.9"},
                 {"", ""},
                 {"abc", ""},
                 {"1:x2.000", ""}};
    // Hours fold into minutes (1:02 becomes 62) and the thousandths are cut, not rounded: .999
    // gives .9. Text that is no time gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(common::convertMMTimetoOmbrixtime(c.text), c.runtime) << c.text;
    // A selection of exactly ten minutes shows ten minutes as the cart's runtime.
    const Frames tenMinutes = 44100LL * 600;
    EXPECT_EQ(common::convertMMTimetoOmbrixtime(common::sampleToTimeText(tenMinutes, 44100)),
              "10:00.0");
}

TEST(WaveView, ClickGrabsAMarkerWithinFiveColumnsElseMovesIt) {
    // Zoom 100: the left marker at column 100, the right marker at column 300.
    const struct {
        int column;
        PressResult result;
        Frames leftAfter;
    } cases[] = {{95, PressResult::GrabbedLeft, 10000},   {105, PressResult::GrabbedLeft, 10000},
                 {94, PressResult::MovedLeft, 9400},      {106, PressResult::MovedLeft, 10600},
                 {295, PressResult::GrabbedRight, 10000}, {294, PressResult::MovedLeft, 29400},
                 {306, PressResult::Nothing, 10000},      {350, PressResult::Nothing, 10000}};
    // Both edges of the five-column reach are probed. Column 294 just misses the right marker, so
    // the left one jumps there, to 29400; past the right marker's reach a press changes nothing,
    // which keeps the left mark below the right.
    for (const auto& c : cases) {
        auto v = viewOf(40000, 100, 10000, 30000);
        ASSERT_EQ(v.zoom(), 100);
        EXPECT_EQ(v.leftPress(c.column), c.result) << c.column;
        EXPECT_EQ(v.leftMark(), c.leftAfter) << c.column;
        EXPECT_EQ(v.selStart(), c.leftAfter) << c.column;
    }
}

TEST(WaveView, RightClickLeftOfTheLeftMarkerDoesNothing) {
    auto v = viewOf(40000, 100, 10000, 30000);
    // Column 50 is frame 5000, before the left mark at 10000, so accepting it would invert the
    // selection.
    EXPECT_FALSE(v.rightPress(50));
    EXPECT_EQ(v.selEnd(), 30000);
    EXPECT_TRUE(v.rightPress(200));
    EXPECT_EQ(v.selEnd(), 20000);
}

TEST(WaveView, DraggedLeftMarkerNeverPassesTheRight) {
    auto v = viewOf(40000, 100, 10000, 30000);
    ASSERT_EQ(v.leftPress(100), PressResult::GrabbedLeft);
    // Columns at, beyond and far outside the right marker's column 300 are tried; the left marker
    // must stay at least one whole column short of it, not merely one frame.
    for (int column : {150, 299, 300, 350, 399, 1000}) {
        v.dragTo(column);
        EXPECT_LT(v.leftMark(), v.rightMark()) << column;
        EXPECT_LE(v.sampleToColumn(v.leftMark()), 299) << column;
    }
    v.release();
    // Once released, the selection start and the remembered left mark must both agree with where
    // the drag stopped.
    EXPECT_EQ(v.selStart(), v.leftMark());
    EXPECT_EQ(v.lastLeftMark(), v.leftMark());
    // And the right one never passes the left.
    ASSERT_EQ(v.leftPress(v.sampleToColumn(v.rightMark())), PressResult::GrabbedRight);
    for (int column : {200, 0, -50}) {
        v.dragTo(column);
        EXPECT_GT(v.rightMark(), v.leftMark()) << column;
    }
}

TEST(WaveView, DragScrollStopsAtTheLimits) {
    auto v = viewOf(400000, 100, 0, 390000);
    ASSERT_EQ(v.leftPress(v.sampleToColumn(v.rightMark())), PressResult::GrabbedRight);
    bool scroll = false;
    v.dragTo(450, &scroll);
    EXPECT_TRUE(scroll);
    int ticks = 0;
    // Each tick scrolls further until the view can go no further and the call returns false. The
    // count of 10000 only keeps a tick that never ends from hanging the test.
    while (v.dragScrollTick(450) && ticks < 10000)
        ++ticks;
    EXPECT_LT(ticks, 10000);
    // The furthest view start puts the file's end in the last column: 400000 - 39900 = 360100.
    EXPECT_EQ(v.viewStart(), 400000 - 100 * 399);
    EXPECT_LE(v.rightMark(), v.totalFrames());
    v.release();
    EXPECT_EQ(v.selEnd(), v.rightMark());
}

TEST(WaveView, NudgesHoldMarksAndSelectionToTheFile) {
    auto v = viewOf(40000, 100, 500, 39500);
    // The mark is 500 frames from the start and one nudge is longer than that, so it is held at 0
    // instead of going negative.
    auto preview = v.nudgeLeft(-1);
    EXPECT_EQ(v.leftMark(), 0);
    EXPECT_EQ(v.selStart(), 0);
    EXPECT_EQ(preview.first, 0);
    EXPECT_EQ(preview.count, 22000);
    preview = v.nudgeRight(+1);
    EXPECT_EQ(v.rightMark(), 40000);
    EXPECT_EQ(v.selEnd(), 40000);
    // The left preview starts at its mark, the right one ends at its mark: 18000 + 22000 = 40000.
    EXPECT_EQ(preview.first, 18000);
    EXPECT_EQ(preview.count, 22000);
    for (int i = 0; i < 60; ++i)
        v.nudgeRight(-1);
    // Unlike a drag, nudges may bring the right mark all the way onto the left one.
    EXPECT_EQ(v.selEnd(), 0);
    EXPECT_EQ(v.selection().count, 0); // nothing left to play or save
}

TEST(WaveView, EmptyOrInvertedSelectionIsNothing) {
    WaveView v;
    v.setColumns(400, 400);
    v.load(1000, 44100, 4, 1000, 0); // an all-zero file as a trim finds it
    EXPECT_EQ(v.selection().count, 0);
    v.load(1000, 44100, 4, 300, 300);
    EXPECT_EQ(v.selection().count, 0);
    v.load(1000, 44100, 4, 300, 700);
    EXPECT_EQ(v.selection().first, 300);
    EXPECT_EQ(v.selection().count, 400);
}

TEST(WaveView, PlayingCursorPagesOnlyWhenARedrawIsCheap) {
    // 16-bit stereo: 4 bytes a frame. Zoom 15 reads 60 KB a block, zoom 16 64 KB.
    const struct {
        Frames zoom;
        bool pages;
    } cases[] = {{15, true}, {16, false}};
    for (const auto& c : cases) {
        auto v = viewOf(44100 * 60, c.zoom, 0, 44100 * 60);
        v.startPlaying();
        // Ten frames past the last visible one: at zoom 15 the view covers frames 0 to 5999 and
        // the cursor goes to 6010. The cursor moves in both cases; only the view start depends on
        // paging.
        const Frames beyond = c.zoom * 400 + 10;
        EXPECT_EQ(v.playPosition(beyond), c.pages) << c.zoom;
        EXPECT_EQ(v.viewStart(), c.pages ? beyond : 0) << c.zoom;
        EXPECT_EQ(v.playCursor(), beyond);
    }
}

TEST(WaveView, OverviewBandZoomsOntoItsFrames) {
    auto v = viewOf(400000, 1000, 0, 400000);
    ASSERT_EQ(v.overviewStep(), 1000);
    v.overviewRelease(100, 100); // a plain click: 1:1 at that point
    EXPECT_EQ(v.zoom(), 1);
    EXPECT_EQ(v.viewStart(), 100000);
    v.overviewRelease(100, 139); // forty columns of 1000 frames on 400 columns
    EXPECT_EQ(v.zoom(), 100);
    EXPECT_EQ(v.viewStart(), 100000);
    v.overviewRelease(139, 100); // dragged leftwards counts one column more
    // 41 columns of 1000 frames over 400 columns is 102.5, which becomes 103; at 102 the view
    // would hold only 40800 of the 41000 frames.
    EXPECT_EQ(v.zoom(), 103);
}

TEST(WaveView, OverviewKeepsTheLargerExcursionPerColumn) {
    // 16-bit stereo frames: left rises to +300 and falls to -400, right only rises.
    std::vector<std::int16_t> samples = {100, 5,  300,  10, -400, 20, 0, 30, // column 0
                                         200, -7, -200, 7,  0,    0,  0, 0,  // column 1 (tie)
                                         999, 999};                          // cut short
    common::OverviewReducer reducer(16, 2, 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    // Fed in blocks that split a frame, as a block read may.
    reducer.feed(bytes, 7);
    reducer.feed(bytes + 7, samples.size() * 2 - 7);
    // The ninth frame starts a third column that never gets its four frames, so it is not counted.
    ASSERT_EQ(reducer.columnCount(), 2u);
    EXPECT_EQ(reducer.column(0)[0], -400);
    EXPECT_EQ(reducer.column(1)[0], 30);
    // On a tie the positive side wins whichever came first: left has 200 before -200, right has -7
    // before 7.
    EXPECT_EQ(reducer.column(0)[1], 200);
    EXPECT_EQ(reducer.column(1)[1], 7);
    // 8-bit mono: excursions from 128, written back around 128.
    const std::uint8_t eight[] = {128, 200, 10, 128};
    common::OverviewReducer mono(8, 1, 4);
    mono.feed(eight, sizeof eight);
    ASSERT_EQ(mono.columnCount(), 1u);
    // 200 lies 72 above the middle and 10 lies 118 below it, so 10 is kept.
    EXPECT_EQ(mono.column(0)[0], 10);
}

} // namespace
