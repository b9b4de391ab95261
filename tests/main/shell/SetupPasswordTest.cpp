/*
 * Checks how the setup password file is read, judged and rewritten through OptionStore. Each test
 * points a store at a temporary data root, writes raw bytes to the path the store gives for the
 * password, and reads them back as a SetupPassword. One test follows a plain value through read,
 * write and second read; the other runs a table of byte strings through the same read and compares
 * the damage text, the lock and the rewrite flag.
 */
#include "main/shell/SetupPassword.h"
#include "main/shell/OptionStore.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kestrane::shell::OptionFile;
using kestrane::shell::OptionStore;
using kestrane::shell::SetupPassword;

TEST(SetupPassword, LegacyPlainValueAcceptedOnceAndStoredHashedOwnerOnly) {
    testsupport::TempDataRoot tmp;
    OptionStore store{{tmp.dataRoot(), tmp.dataRoot(), tmp.systemDrive(), tmp.path()}};
    const fs::path file = store.pathOf(OptionFile::SetupPassword);
    // The trailing space and line break must not count as part of the password, and case must not
    // matter, since "SECRET" has to match below.
    testsupport::TempDataRoot::writeFile(file, "secret \r\n");

    auto p = store.readSetupPassword();
    EXPECT_TRUE(p.needsRewrite());
    EXPECT_TRUE(p.matches("SECRET"));
    ASSERT_TRUE(store.writeSetupPassword(p));
    const std::string bytes = platform::readFile(file).value();
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(bytes.rfind("pbkdf2-sha256$", 0), 0u);
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    const auto again = store.readSetupPassword();
    EXPECT_FALSE(again.needsRewrite());
    EXPECT_TRUE(again.matches("secret"));
}

// A password file that holds no text is refused as damaged and reads as no file (no lock),
// rather than being hashed into a password no one can type; text files, old or new, are read.
TEST(SetupPassword, BinaryFileIsRefusedAsDamagedAndReadsAsNoFile) {
    testsupport::TempDataRoot tmp;
    OptionStore store{{tmp.dataRoot(), tmp.dataRoot(), tmp.systemDrive(), tmp.path()}};
    const fs::path file = store.pathOf(OptionFile::SetupPassword);
    // Values with NUL bytes need an explicit length, because conversion from a bare literal stops
    // at the first NUL: "pass\0word\r\n" is 4 + 1 + 4 + 2 = 11 bytes.
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
        bool locked;
    } cases[] = {
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16), true, false},
        {"a NUL inside a word", std::string("pass\0word\r\n", 11), true, false},
        {"an escape byte", "lock\x1b[0m\r\n", true, false},
        {"a plain value of an older installation", "secret\r\n", false, true},
        {"an accented plain value", "caf\xe9\r\n", false, true},
        {"no lock", "\r\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataRoot::writeFile(file, c.bytes);
        // Declared inside the loop so that one row's damage text cannot leak into the next.
        std::string damage;
        const auto p = store.readSetupPassword(&damage);
        EXPECT_EQ(!damage.empty(), c.damaged) << damage;
        EXPECT_EQ(p.locked(), c.locked);
        // Every locked row here holds a plain value, so one column serves both checks; a row with
        // an already hashed value would need its own.
        EXPECT_EQ(p.needsRewrite(), c.locked);
    }
}

} // namespace
