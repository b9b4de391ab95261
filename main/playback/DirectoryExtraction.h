#pragma once

#include <string>

namespace kestrane::playback {

// Field n (from 1) of a cart file name: the fields are separated by "+", the extension is
// dropped first. Fields 7 and 8 (start and kill date, "MM_DD_YYYY") come back as the date's
// day number (days since 30 Dec 1899) in decimal, field 10 (runtime "mm_ss_t") as "mm:ss.t".
// A missing field 2 gives the whole name (a file outside the format shows its name as title);
// any other missing field, or a date that is no date, gives "".
std::string DirectoryExtraction(const std::string& name, int n);

} // namespace kestrane::playback
