/*
 * These tests pin down how one library size N sets the length of the station's tables, and how the
 * growing tables behave between sizing and writing. CreateArraysForFormCreate comes first in each
 * test, since it gives the tables their lengths. After it, reading through [] yields blanks
 * without taking memory, writing through at() makes entries real, and an index past the length
 * throws in both.
 */
#include "main/shell/StationState.h"

#include "main/library/LibrarySize.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

using kestrane::shell::StationState;

TEST(StationState, SizedForFourThousandEverythingBlank) {
    StationState s;
    s.CreateArraysForFormCreate(4000);
    EXPECT_EQ(s.LibrarySize, 4000);
    // The offset is twice the size: 2 x 4000 = 8000.
    EXPECT_EQ(s.absentBlockOffset, 8000);
    EXPECT_EQ(s.AutoCartNumberTable.size(), 10001u);
    EXPECT_EQ(s.Directory.LibrarySize(), 4000);
    EXPECT_EQ(s.Directory.DirectoryCount, 0);
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= 4000; ++i)
            ASSERT_TRUE(s.Directory.at(row, i).blank()) << row << "," << i;
    EXPECT_TRUE(s.dirRecordTemplate.blank());
    // The picks, rotations and cart records read as their full length, every entry a reader may
    // use blank, while holding nothing in memory.
    ASSERT_EQ(s.rotationTable.size(), 4002u);
    ASSERT_EQ(s.rotationText.size(), 4002u);
    // The rotation tables have N + 2 entries, 0 to 4001, one more than the N + 1 of the pick
    // tables and cart records.
    for (std::size_t i = 0; i < 4002; ++i) {
        ASSERT_EQ(s.rotationTable[i].size(), 101u);
        ASSERT_EQ(std::count(s.rotationTable[i].begin(), s.rotationTable[i].end(), 0), 101) << i;
        ASSERT_EQ(s.rotationText[i].size(), 4u);
        for (const auto& text : s.rotationText[i])
            ASSERT_TRUE(text.empty()) << i;
    }
    // Reading through [] is range-checked here, unlike a std::vector's; 4002 is the first index
    // past the end.
    EXPECT_THROW((void)s.rotationTable[4002], std::out_of_range);
    EXPECT_THROW((void)s.rotationText.at(4002), std::out_of_range);
    // Gathers the single index table and each row of the two pick tables, so that one loop holds
    // them all to the same length and blankness.
    std::vector<const kestrane::shell::GrowingTable<std::int32_t>*> picks{&s.musicCatIndex};
    for (const auto* rows : {&s.randomSongTable, &s.jingleTable})
        for (const auto& row : *rows)
            picks.push_back(&row);
    for (const auto* t : picks) {
        ASSERT_EQ(t->size(), 4001u);
        for (std::size_t i = 0; i <= 4000; ++i)
            ASSERT_EQ((*t)[i], 0) << i;
        EXPECT_THROW((void)(*t)[4001], std::out_of_range);
        // Checked after the loop has read the whole table, so it also shows that reading does not
        // make entries.
        EXPECT_EQ(t->held(), 0u);
    }
    ASSERT_EQ(s.audioRecordArray.size(), 4001u);
    for (std::size_t i = 0; i <= 4000; ++i)
        ASSERT_EQ(s.audioRecordArray[i], common::VelmoraAudioRecord{}) << i;
    EXPECT_THROW((void)s.audioRecordArray[4001], std::out_of_range);
    for (std::size_t held :
         {s.audioRecordArray.held(), s.rotationTable.held(), s.rotationText.held()})
        EXPECT_EQ(held, 0u);
    for (const auto* v : {&s.noteTextArray, &s.titleDirectory, &s.textdirectory})
        EXPECT_EQ(v->size(), 4001u);
    for (const auto* v :
         {&s.titleListUpper, &s.titleListLower, &s.textListUpper, &s.textListLower}) {
        ASSERT_EQ(v->size(), 4001u);
        EXPECT_EQ(std::count(v->begin(), v->end(), 0), 4001);
    }
    // Entry 0 is left out of the count, so 4000 of the 4001 entries must carry the unused mark;
    // what entry 0 holds is not checked.
    for (const auto* v : {&s.runTimeList, &s.titleList, &s.textList}) {
        ASSERT_EQ(v->size(), 4001u);
        EXPECT_EQ(std::count(v->begin() + 1, v->end(), StationState::kUnusedListEntry), 4000);
    }
}

// Writing an entry grows the table to it: entries below it still read blank, entries written
// earlier keep their value and their place, and sizing the tables again blanks everything.
TEST(StationState, TablesHoldWhatIsWrittenAndReadTheRestAsBlank) {
    StationState s;
    s.CreateArraysForFormCreate(50);
    // The reference is kept while the table grows from entry 3 to entry 51, so that its address
    // can be compared afterwards. Code that holds a reference to a written entry relies on it
    // staying put.
    auto& first = s.rotationTable.at(3);
    first[1] = 17;
    s.rotationTable.at(51)[100] = 9; // the last rotation entry, N + 1
    s.rotationText.at(7)[2] = "Morning";
    s.jingleTable[2].at(50) = 4;
    s.musicCatIndex.at(1) = 12;
    s.audioRecordArray.at(50).set(1, "10001");

    EXPECT_EQ(&first, &s.rotationTable.at(3)) << "a written entry moved as the table grew";
    EXPECT_EQ(s.rotationTable[3][1], 17);
    EXPECT_EQ(s.rotationTable[51][100], 9);
    // Entry 50 was never written but lies below the written 51, so growth has to fill it with
    // blanks.
    EXPECT_EQ(s.rotationTable[50][100], 0);
    EXPECT_EQ(s.rotationText[7][2], "Morning");
    EXPECT_EQ(s.rotationText[6][2], "");
    // Entry 8 lies above the last one written, 7, so this reads past what is held but still within
    // the length.
    EXPECT_EQ(s.rotationText[8][2], "");
    EXPECT_EQ(s.jingleTable[2][50], 4);
    EXPECT_EQ(s.jingleTable[2][49], 0);
    EXPECT_EQ(s.jingleTable[1][50], 0);
    EXPECT_EQ(s.musicCatIndex[1], 12);
    EXPECT_EQ(s.musicCatIndex[2], 0);
    EXPECT_EQ(s.audioRecordArray[50].get(1), "10001");
    EXPECT_EQ(s.audioRecordArray[49], common::VelmoraAudioRecord{});
    // Growth stops at the length set by the sizing: with N = 50 the last pick entry is 50 and the
    // last rotation entry 51.
    EXPECT_THROW(s.jingleTable[0].at(51), std::out_of_range);
    EXPECT_THROW(s.rotationTable.at(52), std::out_of_range);

    // The indexes read below are valid for both sizes, so a blank there means that the old value
    // was cleared, not that it fell out of range.
    s.CreateArraysForFormCreate(60);
    EXPECT_EQ(s.rotationTable.size(), 62u);
    EXPECT_EQ(s.rotationTable[3][1], 0);
    EXPECT_EQ(s.rotationText[7][2], "");
    EXPECT_EQ(s.jingleTable[2][50], 0);
    EXPECT_EQ(s.musicCatIndex[1], 0);
    EXPECT_EQ(s.audioRecordArray[50], common::VelmoraAudioRecord{});
}

TEST(StationState, SizedFromTheLibraryRule) {
    testsupport::TempDataRoot tmp;
    const auto lib = tmp.dataRoot() / "Library";
    std::filesystem::create_directories(lib);
    // The unnamed stream creates an empty file and closes it within the same statement, so 3500
    // files are never open together.
    for (int i = 0; i < 3500; ++i)
        std::ofstream(lib / (std::to_string(i) + ".mp3"));
    StationState s;
    // The 3500 files must give a size of 4500, which is 1000 above their number.
    s.CreateArraysForFormCreate(
        kestrane::library::GetDefaultLibrarySize({tmp.dataRoot(), tmp.systemDrive()}));
    EXPECT_EQ(s.LibrarySize, 4500);
    EXPECT_EQ(s.Directory.LibrarySize(), 4500);
    // The size itself is a valid index, because the tables run from 0 to N; 4501 is the first
    // refused.
    EXPECT_TRUE(s.Directory.validIndex(4500));
    EXPECT_FALSE(s.Directory.validIndex(4501));
    EXPECT_EQ(s.textList.size(), 4501u);
}

} // namespace
