#include "utilities/ftpsend/RemoteName.h"

#include <gtest/gtest.h>

using namespace kestrane::ftpsend;

namespace {

TEST(RemoteName, DateUnderscoreNameAndExeWithEveryUnsafeCharacterMended) {
    const struct {
        const char* date;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"12/11/2026", "Jo Ann KXYZ", "12-11-2026_Jo_Ann_KXYZ.exe"},
        // Not trimmed: the blanks around the name become underscores too.
        {"12/11/2026", " Jo ", "12-11-2026__Jo_.exe"},
        {"1/5/2027", "KXYZ", "1-5-2027_KXYZ.exe"},
        // A date format with another separator keeps it.
        {"11.12.2026", "KXYZ", "11.12.2026_KXYZ.exe"},
        // Every character a file name on the server must not hold becomes "-".
        {"12/11/2026", "a\"b*c/d:e<f>g?h\\i^j|k", "12-11-2026_a-b-c-d-e-f-g-h-i-j-k.exe"},
        // A line break would end the store command and start another: control characters go.
        {"12/11/2026", "Jo\r\nDELE x\t\x7f", "12-11-2026_JoDELE_x.exe"},
        {"12/11/2026", "../../etc/passwd", "12-11-2026_..-..-etc-passwd.exe"},
        // Letters beyond ASCII stay as they are (the URL encodes them).
        {"12/11/2026", "Zo\xC3\xAB", "12-11-2026_Zo\xC3\xAB.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remoteFileName(c.date, c.typed), c.expected) << c.typed;
}

TEST(RemoteName, ShortDateIsMonthDayYearWithoutLeadingZeros) {
    platform::CivilTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 11;
    EXPECT_EQ(usShortDate(t), "12/11/2026");
    t.year = 2027;
    t.month = 1;
    t.day = 5;
    EXPECT_EQ(usShortDate(t), "1/5/2027");
}

} // namespace
