#include "main/shell/StationState.h"

#include "main/library/LibrarySize.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using kestrane::shell::StationState;

TEST(StationState, SizedForFourThousandEverythingBlank) {
    StationState s;
    s.CreateArraysForFormCreate(4000);
    EXPECT_EQ(s.LibrarySize, 4000);
    EXPECT_EQ(s.absentBlockOffset, 8000);
    EXPECT_EQ(s.AutoCartNumberTable.size(), 10001u);
    EXPECT_EQ(s.Directory.LibrarySize(), 4000);
    EXPECT_EQ(s.Directory.DirectoryCount, 0);
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= 4000; ++i)
            ASSERT_TRUE(s.Directory.at(row, i).blank()) << row << "," << i;
    EXPECT_TRUE(s.dirRecordTemplate.blank());
    EXPECT_EQ(s.rotationTable.size(), 4002u);
    EXPECT_EQ(s.rotationTable[0].size(), 101u);
    EXPECT_EQ(s.rotationText.size(), 4002u);
    EXPECT_EQ(s.rotationText[0].size(), 4u);
    for (const auto* rows : {&s.randomSongTable, &s.jingleTable})
        for (const auto& row : *rows)
            EXPECT_EQ(row.size(), 4001u);
    for (const auto* v : {&s.noteTextArray, &s.titleDirectory, &s.textdirectory})
        EXPECT_EQ(v->size(), 4001u);
    for (const auto* v : {&s.musicCatIndex, &s.titleListUpper, &s.titleListLower, &s.textListUpper,
                          &s.textListLower}) {
        ASSERT_EQ(v->size(), 4001u);
        EXPECT_EQ(std::count(v->begin(), v->end(), 0), 4001);
    }
    for (const auto* v : {&s.runTimeList, &s.titleList, &s.textList}) {
        ASSERT_EQ(v->size(), 4001u);
        EXPECT_EQ(std::count(v->begin() + 1, v->end(), StationState::kUnusedListEntry), 4000);
    }
}

TEST(StationState, SizedFromTheLibraryRule) {
    testsupport::TempDataRoot tmp;
    const auto lib = tmp.dataRoot() / "Library";
    std::filesystem::create_directories(lib);
    for (int i = 0; i < 3500; ++i)
        std::ofstream(lib / (std::to_string(i) + ".mp3"));
    StationState s;
    s.CreateArraysForFormCreate(
        kestrane::library::GetDefaultLibrarySize({tmp.dataRoot(), tmp.systemDrive()}));
    EXPECT_EQ(s.LibrarySize, 4500);
    EXPECT_EQ(s.Directory.LibrarySize(), 4500);
    EXPECT_TRUE(s.Directory.validIndex(4500));
    EXPECT_FALSE(s.Directory.validIndex(4501));
    EXPECT_EQ(s.textList.size(), 4501u);
}

} // namespace
