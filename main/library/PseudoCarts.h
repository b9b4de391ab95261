#pragma once

#include "main/library/DirectoryInfo.h"

namespace kestrane::library {

// Pseudo carts: entries of row 1 that no audio file backs. Each create call writes its cart at
// index DirectoryCount of row 1 (the caller raises DirectoryCount first) and leaves Path and
// Flag as they are. False, with nothing written, when DirectoryCount is outside the row.
bool createBREAK(Directory& directory);
bool createENDGAME(Directory& directory);
bool createSONG(Directory& directory);

// The console set-up adds "SONG" to the library. It goes in just before "BREAK", which moves
// up one place, so that "BREAK" stays the entry at DirectoryCount where every lookup of the
// cart number "BREAK" looks. False, with nothing changed, when the last entry is not "BREAK"
// or the row has no room for one more entry.
bool insertSongBeforeBreak(Directory& directory);

} // namespace kestrane::library
