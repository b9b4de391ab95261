#include "common/StationPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Path limits are counted as the station spells the path, with its data root
// "C:\Velmora\Ombrix" (17 characters), whatever folder the data root is on this PC: a root of
// 5 or of 90 characters, with a blank and a non-ASCII letter, counts alike. Characters are
// counted, not bytes; a path outside the data root counts as it stands. The text a message
// shows is the one counted.
TEST(StationPath, PathsUnderTheDataRootAreSpelledAndCountedAsTheStationSpellsThem) {
    const std::string deep =
        "/tmp/deep folder \xC3\xA9/" + std::string(50, 'x') + "/drive/Velmora/Ombrix";
    const std::string take =
        "NEWS1+Noon feed+text+00.0+00.0+O+12_31_2000+12_31_2099+0+00_30_0+.wav";
    struct Case {
        const char* name;
        std::string root;
        std::string path;
        std::string spelled;
        std::size_t chars;
    };
    const Case cases[] = {
        {"a short root", "/srv/o", "/srv/o/Library/" + take,
         "C:\\Velmora\\Ombrix\\Library\\" + take, 17 + 9 + take.size()},
        {"a deep root", deep, deep + "/Library/" + take, "C:\\Velmora\\Ombrix\\Library\\" + take,
         17 + 9 + take.size()},
        {"the root with a trailing separator", deep + "/", deep + "/Library/" + take,
         "C:\\Velmora\\Ombrix\\Library\\" + take, 17 + 9 + take.size()},
        {"a liner folder", deep, deep + "/Liners/Jock5Liner2/" + take,
         "C:\\Velmora\\Ombrix\\Liners\\Jock5Liner2\\" + take, 17 + 20 + take.size()},
        {"a folder of the root", deep, deep + "/TempFls/", "C:\\Velmora\\Ombrix\\TempFls", 25},
        {"the root itself", deep, deep, "C:\\Velmora\\Ombrix", 17},
        {"a path spelled with dots", deep, deep + "/Library/../TempFls/./a.TMP",
         "C:\\Velmora\\Ombrix\\TempFls\\a.TMP", 31},
        {"a non-ASCII title counts its characters", deep, deep + "/Library/N+Caf\xC3\xA9+.wav",
         "C:\\Velmora\\Ombrix\\Library\\N+Caf\xC3\xA9+.wav", 17 + 9 + 11},
        {"outside the root", deep, "/elsewhere/" + take, "/elsewhere/" + take, 11 + take.size()},
        {"a folder that only begins like the root", "/srv/o", "/srv/other/" + take,
         "/srv/other/" + take, 11 + take.size()},
        {"a path leaving the root by ..", "/srv/o", "/srv/o/../x.wav", "/srv/x.wav", 10},
        {"no data root", "", "/srv/o/Library/a.wav", "/srv/o/Library/a.wav", 20},
        {"the system's root as the data root", "/", "/Library/a.wav",
         "C:\\Velmora\\Ombrix\\Library\\a.wav", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::stationPath(c.path, c.root), c.spelled);
        EXPECT_EQ(common::stationPathChars(c.path, c.root), c.chars);
    }
}

} // namespace
