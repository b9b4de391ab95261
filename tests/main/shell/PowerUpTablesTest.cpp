// The jingle pick table power-up makes from the directory, as the built program keeps it: it
// follows the library's scans.

#include "main/shell/StationProgram.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// The cart numbers of the jingle pick table's entries, in its order.
std::vector<std::string> jingleCarts(StationScenario& s) {
    std::vector<std::string> out;
    for (int dir : s.program->picks->jingleTable())
        out.push_back(s.directory[dir].Cart.str());
    return out;
}

// Jingles are the carts of type "J" that have a file; music, spots and a jingle's
// lower-case type letter are told apart; a scan builds the table again.
TEST(PowerUpTables, TheJinglePickTableHoldsTheLibrarysJinglesAfterEachScan) {
    StationScenario s;
    s.addCart(CartSpec("100").withType("M"));
    s.addCart(CartSpec("J001").withType("J"));
    s.addCart(CartSpec("S001").withType("S"));
    s.addCart(CartSpec("J002").withType("j"));
    s.scanLibrary();
    EXPECT_EQ(jingleCarts(s), (std::vector<std::string>{"J001", "J002"}));

    s.addCart(CartSpec("J003").withType("J"));
    ASSERT_TRUE(s.program->scan->LoadDirectoryAndSorts());
    EXPECT_EQ(jingleCarts(s), (std::vector<std::string>{"J001", "J002", "J003"}));
}

} // namespace
