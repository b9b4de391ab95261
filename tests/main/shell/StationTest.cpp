#include "main/shell/Station.h"

#include <gtest/gtest.h>

namespace {

TEST(Station, StartsWithABlankWeekAnEmptyPlayListAndSizedTables) {
    kestrane::shell::Station station(4000);
    kestrane::schedules::SchedRecord blank;
    kestrane::schedules::BlankSchedulerecord(blank);
    for (int slot = 1; slot <= 17000; ++slot) {
        const auto& r = station.WeekSchedule[slot];
        ASSERT_EQ(r, blank) << slot;
    }
    EXPECT_EQ(station.WeekSchedule.eventCount(), 0);
    EXPECT_EQ(station.playList.Schedulenumber(), 0);
    for (int slot = 1; slot <= kestrane::playback::PlayList::kSlots; ++slot) {
        ASSERT_EQ(station.playList.Schedule(slot).DirNumber, 0) << slot;
        ASSERT_EQ(station.playList.ScheduleLogTime(slot), "") << slot;
    }
    EXPECT_EQ(station.playList.librarySize(), 4000);
    EXPECT_EQ(station.state.noteTextArray.size(), 4001u);
}

} // namespace
