#include "common/SupportAccount.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

std::string joined(const std::vector<std::string>& notes) {
    std::string all;
    for (const auto& n : notes)
        all += n + "\n";
    return all;
}

TEST(SupportAccount, TheFileLiesBesideTheRegistryOutsideTheDataRoot) {
    testsupport::TempDataRoot temp;
    EXPECT_EQ(common::defaultSupportAccountFile(), temp.systemDrive() / "Velmora" / "support.ini");
}

TEST(SupportAccount, MissingFileIsWrittenOwnerOnlyWithTheDefaultAccount) {
    testsupport::TempDataRoot temp;
    const fs::path file = temp.systemDrive() / "Velmora" / "support.ini";
    const auto loaded = common::loadSupportAccount(file);

    EXPECT_EQ(loaded.account.password, "rasp6083");
    EXPECT_EQ(loaded.account.port, 21);
    EXPECT_EQ(loaded.account.host, common::SupportAccount::kDefaultHost);
    EXPECT_EQ(loaded.account.user, common::SupportAccount::kDefaultUser);
    EXPECT_EQ(fs::status(file).permissions(), kOwnerOnly);
    const std::string text = platform::readFile(file).value_or("");
    EXPECT_NE(text.find("[SupportFtp]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Password=rasp6083\r\n"), std::string::npos) << text;
    ASSERT_EQ(loaded.notes.size(), 1u);
    EXPECT_EQ(loaded.notes[0].find("rasp6083"), std::string::npos);

    // Read back as written, with nothing to report.
    const auto again = common::loadSupportAccount(file);
    EXPECT_TRUE(again.notes.empty()) << joined(again.notes);
    EXPECT_EQ(again.account.password, "rasp6083");
}

TEST(SupportAccount, FileOpenToOthersIsMadeOwnerOnlyAndSaysSoWithoutItsValues) {
    testsupport::TempDataRoot temp;
    const fs::path file = temp.path() / "support.ini";
    testsupport::TempDataRoot::writeFile(file, "; the maker's server\r\n"
                                               "[Other]\r\nPassword=not-this-one\r\n"
                                               "[supportftp]\r\n"
                                               " host = 127.0.0.1 \r\n"
                                               "PORT=2121\r\n"
                                               "User=station\r\n"
                                               "Password=Tr1cky=Word\r\n");
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);

    const auto loaded = common::loadSupportAccount(file);
    EXPECT_EQ(fs::status(file).permissions(), kOwnerOnly);
    EXPECT_EQ(loaded.account.host, "127.0.0.1");
    EXPECT_EQ(loaded.account.port, 2121);
    EXPECT_EQ(loaded.account.user, "station");
    EXPECT_EQ(loaded.account.password, "Tr1cky=Word");
    ASSERT_EQ(loaded.notes.size(), 1u);
    EXPECT_NE(loaded.notes[0].find("0644"), std::string::npos) << loaded.notes[0];
    EXPECT_NE(loaded.notes[0].find("0600"), std::string::npos) << loaded.notes[0];
    EXPECT_EQ(loaded.notes[0].find("Tr1cky"), std::string::npos);
}

TEST(SupportAccount, UnusableValuesKeepTheirDefaultsAndAreReported) {
    testsupport::TempDataRoot temp;
    const fs::path file = temp.path() / "support.ini";
    testsupport::TempDataRoot::writeFile(file, "[SupportFtp]\nHost=\nPort=99999\nUser=x\n");
    fs::permissions(file, kOwnerOnly, fs::perm_options::replace);

    const auto loaded = common::loadSupportAccount(file);
    EXPECT_EQ(loaded.account.host, common::SupportAccount::kDefaultHost);
    EXPECT_EQ(loaded.account.port, 21);
    EXPECT_EQ(loaded.account.user, "x");
    EXPECT_EQ(loaded.account.password, "rasp6083");
    EXPECT_EQ(loaded.notes.size(), 2u) << joined(loaded.notes);
    EXPECT_EQ(joined(loaded.notes).find("rasp6083"), std::string::npos);
}

} // namespace

TEST(SupportAccount, FtpWindowLoginHasItsOwnSectionAndDefaults) {
    testsupport::TempDataRoot temp;
    const fs::path file = temp.systemDrive() / "Velmora" / "support.ini";
    // No file: the defaults, and nothing written.
    auto login = common::loadFtpWindowLogin(file);
    EXPECT_EQ(login.user, "dar84");
    EXPECT_EQ(login.password, "rasp6083");
    EXPECT_FALSE(fs::exists(file));

    // A fresh file carries both sections; the window's section does not change the account.
    const auto support = common::loadSupportAccount(file);
    testsupport::TempDataRoot::writeFile(file, platform::readFile(file).value_or("") +
                                                   "[FtpWindow]\r\nUser=ops\r\nPassword=w1n\r\n");
    login = common::loadFtpWindowLogin(file);
    EXPECT_EQ(login.user, "ops");
    EXPECT_EQ(login.password, "w1n");
    EXPECT_EQ(common::loadSupportAccount(file).account.password, support.account.password);
    EXPECT_EQ(common::loadSupportAccount(file).account.user, support.account.user);
}
