#pragma once

#include "common/CartFileName.h"

#include <optional>
#include <string>

// The editor's cart boxes and the coded library name they make: the boxes are taken as typed
// (not trimmed), dates with "/" become "_", the runtime's ":" and "." become "_":
//
//   cart+title+text[categories]+intro+extro+type+MM_DD_YYYY+MM_DD_YYYY+0+MM_SS_T+.ext
//
// and the way back from a name into the boxes.
namespace halvex {

struct CartBoxes {
    std::string cart;
    std::string title;
    std::string text;
    std::string categories; // used with type "M" only
    std::string intro = "00.0";
    std::string extro = "00.0";
    std::string type = "S";
    std::string startDate = "01/01/2000";
    // A new cart does not expire: the library's own "no end" date, which the main program's
    // cart check passes (a kill date already past would keep the cart off the air).
    std::string killDate = std::string(common::kDefaultKillDate);
    std::string runtime; // mm:ss.t
};

inline constexpr const char* kIllegalNameMessage =
    "The filename has illegal file characters... \\ / : * ? \" < > |";

// The coded name of the boxes with `extension` (its dot kept). nullopt, with the message to
// show, when a box holds one of the nine characters no file name may hold, a "+" (which would
// shift the coded fields) or a control character.
std::optional<std::string> cartFileName(const CartBoxes& boxes, const std::string& extension,
                                        std::string* message = nullptr); // TestFilename 1-5

// The boxes read from a coded name; `runtime` keeps its value when the name has none.
CartBoxes cartBoxesFromName(const std::string& name,
                            const std::string& runtime); // ExtractFilenameToEditBoxes

} // namespace halvex
