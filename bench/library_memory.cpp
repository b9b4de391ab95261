// The memory a station takes with a library of 20,000 carts: the whole station built by its
// one builder, tables sized for 21,000 carts as the size rule gives them, the first scan run
// over 20,000 coded names (hard links of one small file). Prints the resident set before and
// after the scan and what each library-sized table costs.
//
// Usage: bench_library_memory [files]

#include "tests/support/StationScenario.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// VmRSS or VmHWM of this process in kB.
long statusKb(const char* key) {
    // A line here reads like "VmRSS:     51200 kB".
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, so a key cannot pick up a longer name that
    // begins with it.
    const std::string prefix = std::string(key) + ":";
    // rfind with position 0 tests only the start of the line. atol then skips the blanks before
    // the number and stops at " kB".
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    // Reached when the file cannot be read or has no such field.
    return -1;
}

// Counts capacity, not size, since reserved room takes memory too. Blocks that the elements own
// themselves are not included.
template <class T> std::size_t vectorBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}
template <class T> std::size_t tableBytes(const kestrane::shell::GrowingTable<T>& t) {
    return t.held() * sizeof(T);
}
// A short string lives inside the string object, which the table's own bytes already cover, so it
// adds nothing. An empty string's capacity is that inline limit: 15 with libstdc++, where a
// capacity of 30 counts as 31 bytes with the terminator.
std::size_t textBytes(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}
// Adds the string objects first, then the separate block of each text too long to be stored
// inline.
std::size_t textsBytes(const std::vector<std::string>& v) {
    std::size_t n = vectorBytes(v);
    for (const auto& s : v)
        n += textBytes(s);
    return n;
}

// MB here means 1,000,000 bytes.
void row(const char* name, std::size_t bytes) {
    std::printf("  %-34s %8.2f MB\n", name, static_cast<double>(bytes) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Read before the station exists, so the difference to the next reading is the cost of
    // building it.
    const long startKb = statusKb("VmRSS");
    testsupport::StationScenario::Options options;
    options.librarySize = files + 1000; // the size rule: the folder's files plus 1000
    testsupport::StationScenario s(options);
    const long builtKb = statusKb("VmRSS");

    // One small file, linked under every coded name.
    const fs::path folder = s.libraryFolder();
    fs::create_directories(folder);
    // Hard links work only within one file system, so the original and the library folder have to
    // share one.
    const fs::path original = s.dataRoot() / "one.wav";
    std::ofstream(original) << "RIFF";
    // The fixed seed gives the same sequence on each run, so the texts' lengths, and with them the
    // memory figures, can be compared between runs of one build.
    std::mt19937 gen(42);
    const char* words[] = {"Love", "Night", "Blue", "River", "Heart", "Summer", "Road", "Fire",
                           "Rain", "Dream", "Gold", "Light", "Home",  "Wild",   "Sky",  "Train"};
    for (int n = 0; n < files; ++n) {
        // Titles repeat, with 16 words in three places giving 4,096 of them, but the cart number
        // keeps each name unique; create_hard_link throws on a name already there. The seconds run
        // from 10 to 59, so they stay two digits.
        const std::string name = std::to_string(10000 + n) + "+" + words[gen() % 16] + " " +
                                 words[gen() % 16] + " " + words[gen() % 16] + "+" +
                                 words[gen() % 16] + " " + std::to_string(gen() % 50) +
                                 " Band+00.0+00.0+M+12_31_2000+12_31_2099+0+03_" +
                                 std::to_string(10 + gen() % 50) + "_0+.wav";
        fs::create_hard_link(original, folder / name);
    }
    s.scanLibrary();
    const long scannedKb = statusKb("VmRSS");
    // The high-water mark of the process so far. What it shows above the reading after the scan
    // was in use for a time and then given back. Both are read before the tables are added up.
    const long peakKb = statusKb("VmHWM");

    const auto& st = s.station.state;
    // After the scan DirectoryCount stands two above the number of carts: 20,002 for 20,000 files.
    std::printf("library of %d carts, tables for %d\n", s.directory.DirectoryCount - 2,
                st.LibrarySize);
    std::printf("resident set: %.1f MB at start, %.1f MB built, %.1f MB after the scan "
                "(peak %.1f MB)\n",
                static_cast<double>(startKb) / 1e3, static_cast<double>(builtKb) / 1e3,
                static_cast<double>(scannedKb) / 1e3, static_cast<double>(peakKb) / 1e3);
    std::printf("library-sized tables:\n");
    row("Directory (all rows, with texts)", st.Directory.bytesUsed());
    // The records themselves first, then the long texts of their fields, which are numbered from 1
    // up to and including the field count.
    std::size_t records = tableBytes(st.audioRecordArray);
    for (std::size_t i = 0; i < st.audioRecordArray.held(); ++i)
        for (std::size_t f = 1; f <= common::kVelmoraFieldCount; ++f)
            records += textBytes(st.audioRecordArray[i].get(f));
    row("audioRecordArray", records);
    // Three kinds of table go into one figure: the index, then the contents of each row of the two
    // pick tables.
    std::size_t picks = tableBytes(st.musicCatIndex);
    for (const auto& r : st.randomSongTable)
        picks += tableBytes(r);
    for (const auto& r : st.jingleTable)
        picks += tableBytes(r);
    row("randomSongTable, jingleTable, index", picks);
    row("noteTextArray", textsBytes(st.noteTextArray));
    // Each element holds several texts, so an inner loop adds their separate blocks.
    std::size_t rotationTexts = tableBytes(st.rotationText);
    for (std::size_t i = 0; i < st.rotationText.held(); ++i)
        for (const auto& t : st.rotationText[i])
            rotationTexts += textBytes(t);
    row("rotationText", rotationTexts);
    row("rotationTable", tableBytes(st.rotationTable));
    row("titleDirectory", textsBytes(st.titleDirectory));
    row("textdirectory", textsBytes(st.textdirectory));
    std::size_t lists = 0;
    // Pointers, because a list of copies would allocate new vectors, and a copy need not keep the
    // capacity being measured. The seven must share one element type for the list to compile.
    for (const auto* v : {&st.titleListUpper, &st.titleListLower, &st.textListUpper,
                          &st.textListLower, &st.runTimeList, &st.titleList, &st.textList})
        lists += vectorBytes(*v);
    row("seven sorted views", lists);
    row("AutoCartNumberTable", vectorBytes(st.AutoCartNumberTable));
    const auto& categories = *s.program->categories;
    // The array's own storage, to which the loop adds the paths too long to be stored inline.
    std::size_t categoryBytes = vectorBytes(categories.musicCatArray);
    for (const auto& r : categories.musicCatArray)
        categoryBytes += textBytes(r.path);
    row("musicCatArray (with paths)", categoryBytes);
    row("the scan's file list", textsBytes(s.program->scan->dirFileList()));
    std::printf("the largest items built before the scan:\n");
    // Texts over seven bytes (start times, titles) add a block each to the records in use.
    std::printf("  SchedRecord: %zu bytes, DirectoryInfo: %zu bytes\n",
                sizeof(kestrane::schedules::SchedRecord), sizeof(st.dirRecordTemplate));
    // Worked out from the record's size and the slot count, not measured, so long texts are left
    // out.
    row("WeekSchedule (17,000 records)",
        kestrane::schedules::kWeekSlots * sizeof(kestrane::schedules::SchedRecord));
    row("Directory row 1 without texts", st.Directory.LibrarySize() * sizeof(st.dirRecordTemplate));
    // The exit status tells a calling script whether the scan loaded the full library: 0 only when
    // the count is files + 2. Otherwise the figures above belong to a different number of carts.
    return s.directory.DirectoryCount == files + 2 ? 0 : 1;
}
