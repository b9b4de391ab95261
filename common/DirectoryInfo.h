#pragma once

#include "common/CompactText.h"
#include "common/FixedText.h"

namespace common {

// One cart of the library: eleven text fields of fixed capacity. Defined here because the
// cart file-name codec, shared by the main program, the recorder and the editor, reads and
// writes it; the main program knows it as kestrane::library::DirectoryInfo.
struct DirectoryInfo {
    // Library folder + "/" + file name, kept whole: no file holds this record, and a path cut
    // to a width would name a file that does not exist.
    WholeText Path;
    CompactText<8> Cart; // cart number; before the first "-": its rotation
    CompactText<26> Title;
    CompactText<35> Text;      // artist, for music followed by "[categories-card]"
    CompactText<7> Runtime;    // "mm:ss.t"
    CompactText<4> Intro;      // "ss.t"
    CompactText<4> Extro;      // "ss.t"
    CompactText<1> Type;       // M, S, O, Z, ... (special events 6..9)
    CompactText<10> StartDate; // day number since 1899-12-30 as decimal text, or blank
    CompactText<10> KillDate;
    CompactText<3> Flag; // "0"; "1" marks the last-played member of a rotation

    void clear() { *this = DirectoryInfo{}; }
    bool blank() const {
        return Path.empty() && Cart.empty() && Title.empty() && Text.empty() && Runtime.empty() &&
               Intro.empty() && Extro.empty() && Type.empty() && StartDate.empty() &&
               KillDate.empty() && Flag.empty();
    }
    friend bool operator==(const DirectoryInfo&, const DirectoryInfo&) = default;
};

} // namespace common
