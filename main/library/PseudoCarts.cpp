/*
 * Writes the fixed BREAK, END GAME and SONG entries into the directory at its current count. The
 * three create functions share one bounds-checked write, while the song insertion first moves the
 * last entry up and raises the count itself.
 */
#include "main/library/PseudoCarts.h"

#include "platform/Text.h"

#include <string>

namespace kestrane::library {
namespace {

struct PseudoCart {
    const char* cart;
    std::string title;
    const char* runtime;
    const char* type;
};

void writePseudoCart(DirectoryInfo& entry, const PseudoCart& pseudo) {
    entry.Cart = pseudo.cart;
    entry.Title = pseudo.title;
    // Blank fields are written as spaces, so nothing of an entry that stood here before remains in
    // them.
    entry.Text = std::string(35, ' ');
    entry.Runtime = pseudo.runtime;
    entry.Intro = "00.0";
    entry.Extro = "00.0";
    entry.Type = pseudo.type;
    entry.StartDate = std::string(8, ' ');
    entry.KillDate = std::string(8, ' ');
}

const PseudoCart& breakCart() {
    static const PseudoCart c{"BREAK   ", platform::fitChars("Stopset Break", 26), "00:00.0", "O"};
    return c;
}
const PseudoCart& endGameCart() {
    static const PseudoCart c{"END GAME", std::string(14, ' '), "00:01.0", "O"};
    return c;
}
const PseudoCart& songCart() {
    static const PseudoCart c{"SONG", platform::fitChars("random song", 24), "03:00.0", "M"};
    return c;
}

bool createAtCount(Directory& directory, const PseudoCart& pseudo) {
    if (!directory.validIndex(directory.DirectoryCount))
        return false;
    writePseudoCart(directory[directory.DirectoryCount], pseudo);
    return true;
}

} // namespace

bool createBREAK(Directory& directory) {
    return createAtCount(directory, breakCart());
}
bool createENDGAME(Directory& directory) {
    return createAtCount(directory, endGameCart());
}
bool createSONG(Directory& directory) {
    return createAtCount(directory, songCart());
}

bool insertSongBeforeBreak(Directory& directory) {
    // With a LibrarySize of 100 the highest count accepted is 98, which puts the song at 98 and
    // BREAK at 99.
    const int count = directory.DirectoryCount;
    // One element beyond the last entry must stay free for the sorted views.
    if (!directory.validIndex(count) || count + 2 > directory.LibrarySize())
        return false;
    if (platform::trim(directory[count].Cart.str()) != "BREAK")
        return false;
    // The copy must come before the write, which overwrites the old place: with a count of 50,
    // BREAK goes to 51 and SONG takes 50.
    directory[count + 1] = directory[count];
    directory.DirectoryCount = count + 1;
    writePseudoCart(directory[count], songCart());
    return true;
}

} // namespace kestrane::library
