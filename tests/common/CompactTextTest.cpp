#include "common/CompactText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using common::CompactText;

// Values around the word's seven inline bytes, and characters of two and three bytes cut on a
// character boundary at the capacity.
TEST(CompactText, KeepsAtMostItsCapacityInCharacters) {
    struct Case {
        std::string in;
        std::string kept;
    };
    const Case cases[] = {
        {"", ""},
        {"0", "0"},
        {"1234567", "1234567"},
        {"12345678", "12345678"},
        {"123456789", "12345678"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", // 9 x e-acute
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"ab\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
         "ab\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        CompactText<8> assigned;
        assigned = c.in;
        const CompactText<8> made(c.in);
        EXPECT_EQ(assigned.str(), c.kept) << c.in;
        EXPECT_EQ(made.str(), c.kept) << c.in;
        EXPECT_EQ(made.size(), c.kept.size());
        EXPECT_EQ(made.empty(), c.kept.empty());
        EXPECT_EQ(made.string(), c.kept);
    }
    static_assert(sizeof(CompactText<26>) == 8);
}

// Copies own their text: changing or dropping one never changes another, inline or in a block.
TEST(CompactText, CopiesAndMovesAreIndependent) {
    for (const std::string text : {"T", "hh:mm:ss.t", "twenty-six characters, yes"}) {
        CompactText<26> a(text);
        CompactText<26> b(a);
        CompactText<26> c;
        c = a;
        a = "changed after the copy";
        EXPECT_EQ(b, text);
        EXPECT_EQ(c, text);
        CompactText<26> d(std::move(b));
        EXPECT_EQ(d, text);
        EXPECT_TRUE(b.empty());
        c = std::move(d);
        EXPECT_EQ(c, text);
        const CompactText<26>& same = c;
        c = same;
        EXPECT_EQ(c, text);
        c.clear();
        EXPECT_TRUE(c.empty());
    }
}

// A field given a piece of its own text (a view into itself) keeps that piece, whether the
// result moves inline, stays in the block or needs a bigger one.
TEST(CompactText, TakesAPieceOfItsOwnText) {
    CompactText<26> t("0123456789abcdefghij");
    t = t.str().substr(3, 12);
    EXPECT_EQ(t, "3456789abcde");
    t = t.str().substr(2, 4);
    EXPECT_EQ(t, "5678");
    t = "longer than seven";
    t = t.str().substr(0, 10);
    EXPECT_EQ(t, "longer tha");
    t = "a text of twenty-five chr";
    EXPECT_EQ(t, "a text of twenty-five chr");
    EXPECT_EQ(std::string("x") + t, "xa text of twenty-five chr");
}

// Code written for fields that held a std::string reads a compact field the same way: copies,
// joins, pieces and choices with a literal give the field's text.
TEST(CompactText, ReadsLikeAString) {
    const CompactText<10> start("12:34:56.7");
    const CompactText<5> intro("05.0");
    const std::string copy = start.str();
    const std::string& bound = intro.str();
    EXPECT_EQ(copy, "12:34:56.7");
    EXPECT_EQ(bound, "05.0");
    EXPECT_EQ("00:00:" + intro.str(), "00:00:05.0");
    EXPECT_EQ(intro.str() + std::string("!"), "05.0!");
    EXPECT_EQ("[" + start.str().substr(3, 5) + "]", "[34:56]");
    for (const bool known : {true, false}) {
        const std::string chosen = known ? intro.str() : "00.0";
        EXPECT_EQ(chosen, known ? "05.0" : "00.0");
    }
    std::vector<std::string> list;
    list.push_back(start.str());
    EXPECT_EQ(std::stoi(CompactText<6>("36000").str()), 36000);
    EXPECT_EQ(list.front(), copy);
}

} // namespace
