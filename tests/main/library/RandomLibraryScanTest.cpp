// A scan of a random library of 2,000 files against a plain reference: every name's entry
// worked out field by field from what was put into the name, row 1 in the listing's order and
// the nine search views as inserting the carts one by one leaves them. Coded names of every
// kind (long titles cut, accented letters, bad intros and dates, spots rounded, missing
// runtimes measured) and uncoded names numbered automatically, scanned first and then again.

#include "main/library/LibraryScan.h"

#include "main/library/PseudoCarts.h"
#include "tests/main/library/LibraryRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

namespace randomlibraryscantest {

namespace {

using namespace librarytest;

constexpr int kFiles = 2000;

// What a scan must make of one file.
struct Expected {
    std::string cart, title, text, intro, extro, type, startDay, killDay, flag;
    int tenths = 0; // the runtime
    std::string extension;

    std::string runtimeText(char minutesSep, char tenthsSep) const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d%c%02d%c%d", tenths / 600 % 100, minutesSep,
                      tenths / 10 % 60, tenthsSep, tenths % 10);
        return buf;
    }
};

// A date of a name with its day number (days since 30 December 1899).
struct Date {
    const char* name;
    const char* day;
};
constexpr Date kStartDates[] = {{"12_31_2000", "36891"},
                                {"01_15_2024", "45306"},
                                {"07_04_2019", "43650"},
                                {"1_5_2024", "45296"},   // kept as written
                                {"13_45_2020", "36891"}, // no date: the default
                                {"", "36891"}};
constexpr Date kKillDates[] = {
    {"12_31_2099", "73050"}, {"02_28_2030", "47542"}, {"11_30_2027", "46721"}, {"2027", "73050"}};

// Cuts to `n` characters (UTF-8 sequences kept whole).
std::string cut(const std::string& s, std::size_t n) {
    std::size_t chars = 0, i = 0;
    while (i < s.size() && chars < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        ++chars;
    }
    return s.substr(0, i);
}
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string codedName(const Expected& e, const std::string& start, const std::string& kill,
                      const std::string& runtime) {
    return e.cart + "+" + e.title + "+" + e.text + "+" + e.intro + "+" + e.extro + "+" + e.type +
           "+" + start + "+" + kill + "+" + e.flag + "+" + runtime + "+" + e.extension;
}

// The listing's order: as the lower-case names would sort, equal ones in byte order.
bool listedBefore(const std::string& a, const std::string& b) {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    const std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
}

class RandomLibraryScanTest : public ::testing::Test {
protected:
    // Writes the random library; returns what each final file name must give.
    std::map<std::string, Expected> makeLibrary() {
        std::mt19937 gen(2024);
        auto pick = [&gen](const auto& list) {
            return list[gen() % (sizeof(list) / sizeof(list[0]))];
        };
        const char* words[] = {"love",  "Night",  "BLUE",  "river", "Été",     "ñandú",
                               "Öl",    "straße", "Zebra", "apple", "Apple",   "über",
                               "Ça va", "42",     "the",   "The",   "Ångström"};
        const char* artists[] = {
            "Band",         "The Band", "band",     "Ümlaut Trio",
            "Zz Top Cover", "A Singer", "a singer", "Orchestra of the Night Sky and Sea"};
        const char* intros[] = {"05.2", "00.0", "12.5", "5.2", "1234", "ab.c", ""};
        const char* types[] = {"M", "M", "M", "S", "O", "A", "X", "m"};
        const char* extensions[] = {".wav", ".mp3", ".MP2", ".WAV"};
        const int spotTenths[] = {290, 300, 311, 312, 577, 600, 623, 450};

        std::map<std::string, Expected> expected;
        std::vector<std::string> uncoded;
        std::vector<int> taken; // automatic numbers the folder's coded names hold
        for (int i = 0; i < kFiles; ++i) {
            if (i % 97 == 5) {
                // An uncoded name: an automatic number, the defaults and the measured length.
                char name[48];
                std::snprintf(name, sizeof name, "Uncoded take %04d%s", i, pick(extensions));
                rig.add(name);
                uncoded.push_back(name);
                continue;
            }
            Expected e;
            // Unique carts, a few of them automatic numbers the numbering must skip.
            e.cart = i % 211 == 0 ? std::to_string(90001 + 2 * (i / 211)) : std::to_string(i + 1);
            if (i % 13 == 0 && i % 211 != 0)
                e.cart = "J" + e.cart;
            if (i % 211 == 0)
                taken.push_back(std::stoi(e.cart));
            std::string title;
            for (unsigned w = 0, n = 2 + gen() % 4; w < n; ++w)
                title += std::string(w ? " " : "") + pick(words);
            if (gen() % 10 == 0)
                title = " " + title + "  ";
            std::string text = pick(artists);
            if (gen() % 3 == 0)
                text += "[" + std::to_string(gen() % 40) + "-" + std::to_string(gen() % 9) + "]";
            const std::string intro = pick(intros), extro = pick(intros);
            const Date start = pick(kStartDates), kill = pick(kKillDates);
            e.type = pick(types);
            e.flag = gen() % 9 == 0 ? "1" : "0";
            e.extension = pick(extensions);
            int tenths = static_cast<int>(gen() % 6000);
            if (e.type == "S")
                tenths = pick(spotTenths);
            if (gen() % 50 == 0)
                tenths = 0; // no runtime in the name: measured
            Expected name = e;
            name.title = title;
            name.text = text;
            name.intro = intro;
            name.extro = extro;
            name.tenths = tenths;
            const std::string fileName =
                codedName(name, start.name, kill.name, name.runtimeText('_', '_'));
            rig.add(fileName);

            // What the scan makes of it.
            e.title = trimmed(cut(trimmed(title), 26));
            e.text = trimmed(cut(text, 35));
            auto checked = [](const std::string& v) {
                return v.size() == 4 && std::isdigit(static_cast<unsigned char>(v[0])) &&
                               std::isdigit(static_cast<unsigned char>(v[1])) &&
                               !std::isdigit(static_cast<unsigned char>(v[2])) &&
                               std::isdigit(static_cast<unsigned char>(v[3]))
                           ? v
                           : std::string("00.0");
            };
            e.intro = checked(intro);
            e.extro = checked(extro);
            e.startDay = start.day;
            e.killDay = kill.day;
            e.tenths = tenths == 0 ? 650 : tenths;
            if (e.type == "S") {
                e.intro = e.extro = "00.0";
                if (e.tenths >= 289 && e.tenths <= 311)
                    e.tenths = 300;
                if (e.tenths >= 577 && e.tenths <= 623)
                    e.tenths = 600;
            }
            const std::string startName =
                std::string(start.day) == "36891" ? "12_31_2000" : start.name;
            const std::string killName =
                std::string(kill.day) == "73050" ? "12_31_2099" : kill.name;
            expected[codedName(e, startName, killName, e.runtimeText('_', '_'))] = e;
        }
        // Automatic numbers go out from 90000 up, skipping those the folder holds, in the
        // listing's order of the uncoded names.
        std::sort(uncoded.begin(), uncoded.end(), listedBefore);
        int number = 90000;
        for (const std::string& name : uncoded) {
            while (std::find(taken.begin(), taken.end(), number) != taken.end())
                ++number;
            Expected e;
            e.cart = std::to_string(number++);
            e.title = "title";
            e.text = "text";
            e.intro = e.extro = "00.0";
            e.type = "X";
            e.startDay = "36891";
            e.killDay = "73050";
            e.flag = "0";
            e.tenths = 650;
            e.extension = name.substr(name.rfind('.'));
            expected[codedName(e, "12_31_2000", "12_31_2099", "01_05_0")] = e;
        }
        return expected;
    }

    // Row 1 against the names and their entries, in the listing's order.
    void expectRow1(const std::map<std::string, Expected>& expected) {
        std::vector<std::string> names;
        for (const auto& [name, e] : expected)
            names.push_back(name);
        std::sort(names.begin(), names.end(), listedBefore);
        std::vector<std::string> onDisk = rig.namesOnDisk(rig.library);
        std::sort(onDisk.begin(), onDisk.end(), listedBefore);
        ASSERT_EQ(onDisk, names);
        ASSERT_EQ(rig.dir().DirectoryCount, kFiles + 2);
        for (int k = 1; k <= kFiles; ++k) {
            const std::string& name = names[static_cast<std::size_t>(k - 1)];
            const Expected& e = expected.at(name);
            DirectoryInfo want;
            want.Path = (rig.library / name).string();
            want.Cart = e.cart;
            want.Title = e.title;
            want.Text = e.text;
            want.Runtime = e.runtimeText(':', '.');
            want.Intro = e.intro;
            want.Extro = e.extro;
            want.Type = e.type;
            want.StartDate = e.startDay;
            want.KillDate = e.killDay;
            want.Flag = e.flag;
            ASSERT_EQ(rig.dir()[k], want) << "Dir# " << k << " " << name;
        }
        EXPECT_EQ(rig.dir()[kFiles + 1].Cart, "END GAME");
        EXPECT_EQ(rig.dir()[kFiles + 2].Cart, "BREAK   ");
        EXPECT_TRUE(rig.dir()[kFiles + 3].blank());
    }

    // The nine views against inserting Dir# 1..count one by one (each before the first element
    // whose key is equal or greater), the rest of each view filled with its last element.
    void expectViews() {
        const Directory& d = rig.dir();
        const int count = d.DirectoryCount;
        const auto n = static_cast<std::size_t>(d.LibrarySize()) + 1;
        auto insertOneByOne = [count, n](const auto& key) {
            std::vector<std::int32_t> v = librarytest::insertOneByOne(count, key);
            v.insert(v.begin(), 0);
            v.resize(n, v.back());
            return v;
        };
        auto from1 = [](const std::vector<std::int32_t>& v) {
            return std::vector<std::int32_t>(v.begin() + 1, v.end());
        };
        std::vector<std::int32_t> tenths(static_cast<std::size_t>(count) + 1);
        std::vector<std::string> upperTitles(n), upperTexts(n);
        for (int k = 1; k <= count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            const std::string r = d[k].Runtime.str();
            tenths[at] = r.size() == 7 ? std::stoi(r.substr(0, 2)) * 600 +
                                             std::stoi(r.substr(3, 2)) * 10 + (r[6] - '0')
                                       : -1;
            upperTitles[at] = searchUpper(d[k].Title.str());
            upperTexts[at] = searchUpper(d[k].Text.str());
        }
        auto& s = rig.state;
        const auto byRuntime = insertOneByOne([&](int k) { return tenths[std::size_t(k)]; });
        const auto byTitle = insertOneByOne([&](int k) { return d[k].Title.str(); });
        const auto byTitleUpper =
            insertOneByOne([&](int k) { return upperTitles[std::size_t(k)]; });
        const auto byText = insertOneByOne([&](int k) { return d[k].Text.str(); });
        const auto byTextUpper = insertOneByOne([&](int k) { return upperTexts[std::size_t(k)]; });
        EXPECT_EQ(from1(s.runTimeList), from1(byRuntime));
        EXPECT_EQ(from1(s.titleListLower), from1(byTitle));
        EXPECT_EQ(from1(s.titleListUpper), from1(byTitleUpper));
        EXPECT_EQ(from1(s.textListLower), from1(byText));
        EXPECT_EQ(from1(s.textListUpper), from1(byTextUpper));
        EXPECT_EQ(from1(s.titleList), from1(byTitleUpper));
        EXPECT_EQ(from1(s.textList), from1(byTextUpper));
        EXPECT_EQ(s.titleDirectory, upperTitles);
        EXPECT_EQ(s.textdirectory, upperTexts);
    }

    LibraryRig rig{kFiles + 100};
};

TEST_F(RandomLibraryScanTest, FirstScanAndRescanGiveTheReferenceEntriesAndViews) {
    const auto expected = makeLibrary();
    ASSERT_TRUE(rig.scan.LoadDirectoryAndSorts());
    rig.clock.advance(2000);
    expectRow1(expected);
    expectViews();
    EXPECT_TRUE(rig.log.entries.empty()) << rig.log.entries.front().title;

    // Nothing left to rename: the second scan reads every name as it stands.
    rig.inspector.asked = 0;
    ASSERT_TRUE(rig.scan.LoadDirectory(false));
    rig.clock.advance(2000);
    EXPECT_EQ(rig.inspector.asked, 0);
    expectRow1(expected);
    expectViews();
}

} // namespace

} // namespace randomlibraryscantest
