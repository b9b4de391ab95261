#pragma once

#include "common/FixedText.h"
#include "common/TagBytes.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// TM Century GoldDisk text tags near the end of a file: "#KEYWORD value", the next "#" ending
// the value. Only the last 4193 bytes of the 8192-byte tail are searched.
namespace common {

inline constexpr std::array<std::string_view, 18> kGoldDiskKeywords = {
    "#FILEID",  "#FORMAT",  "#TITLE", "#ARTIST", "#COMPOSER", "#PUBLISHER",
    "#LICENSE", "#LABEL",   "#INTRO", "#TIME",   "#END",      "#YEAR",
    "#AUX",     "#TMCIREF", "#BPM",   "#ISRC",   "#PLINE",    "#REMARK"};

enum class GoldDiskField : std::size_t {
    FileId,
    Format,
    Title,
    Artist,
    Composer,
    Publisher,
    License,
    Label,
    Intro,
    Time,
    End,
    Year,
    Aux,
    TmciRef,
    Bpm,
    Isrc,
    PLine,
    Remark
};

struct GoldDiskRecord {
    std::array<FixedText<30>, 18> values;
    bool found = false; // at least one keyword was found (even with an empty value)

    const std::string& operator[](GoldDiskField f) const {
        return values[static_cast<std::size_t>(f)].str();
    }
};

// Over the 8192-byte tail buffer (a shorter view is searched as far as it goes).
GoldDiskRecord parseGoldDisk(ByteView tail);

// "TM CENTURY GOLDDISK" and eighteen lines, each keyword without "#" in 12 columns, then the
// value; an empty line first when the list holds lines. Nothing when no keyword was found.
void appendGoldDiskListing(std::vector<std::string>& list, const GoldDiskRecord& record);

// Reads the last 8192 bytes of the file (blank when it is shorter); lists into `list`.
GoldDiskRecord GetGoldDriveData(const std::filesystem::path& file, std::vector<std::string>* list);
// Works on the tail buffer as it was loaded.
GoldDiskRecord GetGoldDriveData(const HeadAndTail& buffers, std::vector<std::string>* list);

} // namespace common
