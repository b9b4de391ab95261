#include "common/SaltedSecret.h"

#include <gtest/gtest.h>

namespace {

using common::SaltedSecret;

TEST(SaltedSecret, ComparedTrimmedAndUpperCasedNeverStoredPlain) {
    const auto p = SaltedSecret::fromTyped("Studio7 ", 1000);
    ASSERT_TRUE(p.locked());
    EXPECT_EQ(p.storedForm().rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_EQ(p.storedForm().find("STUDIO7"), std::string::npos);
    EXPECT_EQ(p.storedForm().find("Studio7"), std::string::npos);
    EXPECT_TRUE(p.matches("STUDIO7"));
    EXPECT_TRUE(p.matches("  studio7"));
    EXPECT_FALSE(p.matches("STUDIO"));
    EXPECT_FALSE(p.matches(""));
    // Two hashes of one password differ by their salt.
    EXPECT_NE(SaltedSecret::fromTyped("Studio7", 1000).storedForm(), p.storedForm());
    // The stored form is read back as it is and still verifies.
    const auto back = SaltedSecret::fromStored(p.storedForm());
    EXPECT_FALSE(back.needsRewrite());
    EXPECT_TRUE(back.matches("studio7"));
}

TEST(SaltedSecret, BlanksMeanNoLock) {
    EXPECT_FALSE(SaltedSecret::fromTyped("   ").locked());
    EXPECT_FALSE(SaltedSecret::fromStored("").locked());
    EXPECT_FALSE(SaltedSecret{}.matches(""));
}

TEST(SaltedSecret, DamagedHashLineLocksAndMatchesNothing) {
    const auto p = SaltedSecret::fromStored("pbkdf2-sha256$zz$abc$def");
    EXPECT_TRUE(p.locked());
    EXPECT_FALSE(p.matches("pbkdf2-sha256$zz$abc$def"));
    EXPECT_FALSE(p.matches("abc"));
}

} // namespace
