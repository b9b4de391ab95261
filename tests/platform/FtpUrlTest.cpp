#include "platform/FtpUpload.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpUrl, EveryPathPartIsPercentEncodedAndTheFolderIsAbsolute) {
    EXPECT_EQ(platform::ftpUrl("127.0.0.1", 2121, "/web/downloads", "12-11-2026_Jo_Ann_KXYZ.exe"),
              "ftp://127.0.0.1:2121/%2Fweb/downloads/12-11-2026_Jo_Ann_KXYZ.exe");
    // Nothing in a name can reach the server as a separator, a command or a URL part.
    EXPECT_EQ(platform::ftpUrl("h", 21, "/web/downloads", "a b%#?;/\r\n\xC3\xA9~.exe"),
              "ftp://h:21/%2Fweb/downloads/a%20b%25%23%3F%3B%2F%0D%0A%C3%A9~.exe");
    EXPECT_EQ(platform::ftpUrl("::1", 21, "web//in coming/", "x"),
              "ftp://[::1]:21/%2Fweb/in%20coming/x");
}

} // namespace
