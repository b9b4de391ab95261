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

TEST(SetupPassword, ComparedTrimmedAndUpperCasedNeverStoredPlain) {
    const auto p = SetupPassword::fromTyped("Studio7 ", 1000);
    ASSERT_TRUE(p.locked());
    EXPECT_EQ(p.storedForm().rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_EQ(p.storedForm().find("STUDIO7"), std::string::npos);
    EXPECT_EQ(p.storedForm().find("Studio7"), std::string::npos);
    EXPECT_TRUE(p.matches("STUDIO7"));
    EXPECT_TRUE(p.matches("  studio7"));
    EXPECT_FALSE(p.matches("STUDIO"));
    EXPECT_FALSE(p.matches(""));
    // Two hashes of one password differ by their salt.
    EXPECT_NE(SetupPassword::fromTyped("Studio7", 1000).storedForm(), p.storedForm());
    // The stored form is read back as it is and still verifies.
    const auto back = SetupPassword::fromStored(p.storedForm());
    EXPECT_FALSE(back.needsRewrite());
    EXPECT_TRUE(back.matches("studio7"));
}

TEST(SetupPassword, BlanksMeanNoLock) {
    EXPECT_FALSE(SetupPassword::fromTyped("   ").locked());
    EXPECT_FALSE(SetupPassword::fromStored("").locked());
    EXPECT_FALSE(SetupPassword{}.matches(""));
}

TEST(SetupPassword, DamagedHashLineLocksAndMatchesNothing) {
    const auto p = SetupPassword::fromStored("pbkdf2-sha256$zz$abc$def");
    EXPECT_TRUE(p.locked());
    EXPECT_FALSE(p.matches("pbkdf2-sha256$zz$abc$def"));
    EXPECT_FALSE(p.matches("abc"));
}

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
