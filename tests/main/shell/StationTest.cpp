#include "main/shell/Station.h"

#include "main/library/LibrarySize.h"

#include <gtest/gtest.h>

namespace {

TEST(Station, StartsWithABlankWeekAnEmptyPlayListAndSizedTables) {
    kestrane::shell::Station station(4000);
    const kestrane::schedules::SchedRecord blank;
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

// A size the tables cannot be made for (beyond the Dir# coding's reach, or more than the PC can
// hold) gives the station of the smallest size and says so, rather than ending the start.
TEST(Station, ASizeTheTablesCannotTakeFallsBackToTheSmallestSize) {
    using kestrane::library::kLargestDirNumberedSize;
    using kestrane::library::kMinimumLibrarySize;
    for (const int asked : {0, -1, kLargestDirNumberedSize + 1, 2147483647}) {
        std::vector<std::string> notes;
        const auto station = kestrane::shell::Station::create(asked, notes);
        ASSERT_TRUE(station) << asked;
        EXPECT_EQ(station->state.LibrarySize, kMinimumLibrarySize) << asked;
        EXPECT_EQ(station->playList.librarySize(), kMinimumLibrarySize) << asked;
        ASSERT_EQ(notes.size(), 1u) << asked;
        EXPECT_TRUE(notes[0].starts_with("The library size " + std::to_string(asked) +
                                         " could not be used ("))
            << notes[0];
        EXPECT_TRUE(notes[0].ends_with("); the library size is 4000 for this run")) << notes[0];
    }
    // The largest size the coding takes keeps 2N and 3N inside 32 bits.
    EXPECT_LE(std::int64_t{kLargestDirNumberedSize} * 3 + 1, std::int64_t{2147483647});

    std::vector<std::string> notes;
    EXPECT_EQ(kestrane::shell::Station::create(9000, notes)->state.absentBlockOffset, 18000);
    EXPECT_TRUE(notes.empty());
}

} // namespace
