// The entry of every test program: the environment every test relies on, then GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Times in tests are written in UTC; windows are made without a screen; audio goes
    // nowhere. Set before anything reads them.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("KESTRANE_AUDIO", "null", 1);
    // Where the built programs are, for tests that start them.
    ::setenv("KESTRANE_BUILD_DIR", KESTRANE_BUILD_DIR, 0);
    // The FTP server the FTP clients' tests talk to.
    ::setenv("KESTRANE_FTP_SERVER_SCRIPT", KESTRANE_FTP_SERVER_SCRIPT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
