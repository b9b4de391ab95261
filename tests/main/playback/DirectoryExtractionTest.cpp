#include "main/playback/DirectoryExtraction.h"

#include <gtest/gtest.h>

using kestrane::playback::DirectoryExtraction;

TEST(DirectoryExtraction, FieldsOfTheCartFileName) {
    const std::string name =
        "0042+Title Here+Artist+X+1+2+01_15_2024+12_31_2024+9+03_25_4+More+.mp3";
    const struct {
        int n;
        const char* want;
    } cases[] = {
        {1, "0042"},     {2, "Title Here"}, {3, "Artist"},
        {4, "X"},        {7, "45306"}, // 15 Jan 2024 as a day number
        {8, "45657"},                  // 31 Dec 2024
        {10, "03:25.4"}, {11, "More"},      {12, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryExtraction(name, c.n), c.want) << c.n;
}

TEST(DirectoryExtraction, NamesOutsideTheFormat) {
    // Without "+" the title is the whole name and the artist empty.
    EXPECT_EQ(DirectoryExtraction("Station ID.wav", 2), "Station ID");
    EXPECT_EQ(DirectoryExtraction("Station ID.wav", 3), "");
    EXPECT_EQ(DirectoryExtraction("Station ID.wav", 1), "");
    EXPECT_EQ(DirectoryExtraction("no.dots.here.wav", 2), "no.dots.here");
    EXPECT_EQ(DirectoryExtraction("", 2), "");
    // Dates that are no dates.
    EXPECT_EQ(DirectoryExtraction("1+2+3+4+5+6+13_01_2024+.wav", 7), "");
    EXPECT_EQ(DirectoryExtraction("1+2+3+4+5+6+02_30_2024+.wav", 7), "");
    EXPECT_EQ(DirectoryExtraction("1+2+3+4+5+6+7+xx_01_2024+.wav", 8), "");
    EXPECT_EQ(DirectoryExtraction("1+2+3+4+5+6+12_30_1899+.wav", 7), "0");
    EXPECT_EQ(DirectoryExtraction("1+2+3+4+5+6+01_01_70+.wav", 7), "25569");
    // A short runtime field gives what is there.
    EXPECT_EQ(DirectoryExtraction("1+2+3+4+5+6+7+8+9+3_2+.wav", 10), "3_:.");
}
