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
    testsupport::TempDataRoot::writeFile(file, "secret \r\n");

    auto p = store.readSetupPassword();
    EXPECT_TRUE(p.needsRewrite());
    EXPECT_TRUE(p.matches("SECRET"));
    ASSERT_TRUE(store.writeSetupPassword(p));
    const std::string bytes = platform::readFile(file).value();
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    EXPECT_EQ(bytes.rfind("pbkdf2-sha256$", 0), 0u);
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    const auto again = store.readSetupPassword();
    EXPECT_FALSE(again.needsRewrite());
    EXPECT_TRUE(again.matches("secret"));
}

} // namespace
