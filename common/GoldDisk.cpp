/*
 * Scans the end of a file for "#" keywords and gathers their values into a record, which can also
 * be printed as text lines. Both GetGoldDriveData forms go through parseGoldDisk and then, when a
 * list is given, appendGoldDiskListing; they differ only in where the tail comes from. Keyword,
 * value and listing line share one index, so the keyword table must keep the order of
 * GoldDiskField.
 */
#include "common/GoldDisk.h"

#include "platform/Text.h"

#include <cstdio>

namespace common {

namespace {
// Tail offset 3999 is the 4000th byte: the first position searched.
constexpr std::size_t kFirstSearched = 3999;
constexpr std::size_t kMaxValue = 31;
} // namespace

GoldDiskRecord parseGoldDisk(ByteView tail) {
    tail = sliceClipped(tail, 0, kTagBufferSize);
    GoldDiskRecord r;
    std::array<std::string, 18> values;
    for (std::size_t p = kFirstSearched; p + 4 <= tail.size(); ++p) {
        if (tail[p] != '#')
            continue;
        for (std::size_t k = 0; k < kGoldDiskKeywords.size(); ++k) {
            const std::string_view keyword = kGoldDiskKeywords[k];
            // Four characters decide, and no two keywords share them: "#TIT" and "#TIM" differ.
            // The value is still taken from after the full keyword's length.
            if (!matchAt(tail, p, keyword.substr(0, 4)))
                continue;
            r.found = true;
            // The value follows the whole keyword, at most 31 bytes, up to the next "#".
            const ByteView after = sliceClipped(tail, p + keyword.size(), kMaxValue);
            std::size_t len = 0;
            while (len < after.size() && after[len] != '#')
                ++len;
            // A keyword met again further on overwrites the earlier value, even with an empty one.
            values[k] = tagText(after.first(len));
            break;
        }
    }
    for (std::size_t k = 0; k < values.size(); ++k)
        r.values[k] = values[k];
    return r;
}

void appendGoldDiskListing(std::vector<std::string>& list, const GoldDiskRecord& record) {
    if (!record.found)
        return;
    if (!list.empty())
        list.emplace_back();
    list.emplace_back("TM CENTURY GOLDDISK");
    for (std::size_t k = 0; k < kGoldDiskKeywords.size(); ++k) {
        char label[32];
        // The longest name, PUBLISHER, has 9 letters, so each label is exactly 12 characters.
        std::snprintf(label, sizeof label, "%-12s",
                      std::string(kGoldDiskKeywords[k].substr(1)).c_str());
        list.push_back(label + record.values[k].str());
    }
}

GoldDiskRecord GetGoldDriveData(const std::filesystem::path& file, std::vector<std::string>* list) {
    const std::string name = platform::trim(file.string());
    if (name.empty())
        return {};
    const auto tail = readLastBytes(name, kTagBufferSize);
    if (!tail)
        return {};
    GoldDiskRecord r = parseGoldDisk(bytesOf(*tail));
    if (list)
        appendGoldDiskListing(*list, r);
    return r;
}

GoldDiskRecord GetGoldDriveData(const HeadAndTail& buffers, std::vector<std::string>* list) {
    GoldDiskRecord r = parseGoldDisk(buffers.tailView());
    if (list)
        appendGoldDiskListing(*list, r);
    return r;
}

} // namespace common
