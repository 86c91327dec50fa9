#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/settings.h"
#include "platform/system_info.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

TEST(Settings, DefaultsWithoutAFileAndOverridesWithOne) {
    testing::TempFolder folder;
    auto file = folder / "settings.ini";
    Settings defaults = LoadSettings(file);
    EXPECT_EQ(defaults.communitySiteBaseAddress, "");
    EXPECT_EQ(defaults.snapshotPassword, "");  // a secret has no built-in value
    EXPECT_EQ(defaults.port, 19820);
    EXPECT_EQ(defaults.contact, "");  // no placeholder numbers

    ASSERT_TRUE(SaveSetting(file, "communitySiteAddress", "http://127.0.0.1:8080"));
    ASSERT_TRUE(SaveSetting(file, "port", "abc"));
    ASSERT_TRUE(SaveSetting(file, "contact2", "群：123"));
    ASSERT_TRUE(SaveSetting(file, "contact4", "聊天室：456"));
    Settings read = LoadSettings(file);
    EXPECT_EQ(read.communitySiteBaseAddress, "http://127.0.0.1:8080");
    EXPECT_EQ(read.port, 19820);  // not a port number: the default stands
    EXPECT_EQ(read.contact, "群：123\r\n聊天室：456");  // the unset lines are left out
}

// The limits a host may set per address and for the whole server: a count of one or more; no
// number, or none at all, keeps the default, which lets a full server join from one router.
TEST(Settings, AdmissionLimitsAreCountsOfOneOrMore) {
    testing::TempFolder folder;
    const auto file = folder / "settings.ini";
    const Settings defaults = LoadSettings(file);
    EXPECT_EQ(defaults.newGamesPerHour, 44);
    EXPECT_EQ(defaults.maxConnections, 176);
    EXPECT_EQ(defaults.maxConnectionsPerAddress, 88);
    const std::pair<const char*, int Settings::*> keys[] = {{"newGamesPerHour", &Settings::newGamesPerHour},
                                                            {"maxConnections", &Settings::maxConnections},
                                                            {"maxConnectionsPerAddress", &Settings::maxConnectionsPerAddress}};
    for (const auto& [key, field] : keys) {
        for (const auto& [text, read] : std::vector<std::pair<std::string, int>>{
                 {"20", 20}, {"1", 1}, {"0", defaults.*field}, {"many", defaults.*field}}) {
            ASSERT_TRUE(SaveSetting(file, key, text));
            EXPECT_EQ(LoadSettings(file).*field, read) << key << "=" << text;
        }
    }
}

TEST(SystemInfo, IdentityIsNeverEmptyAndStable) {
    DiskIdentity first = ReadDiskIdentity();
    EXPECT_FALSE(first.serial.empty());
    EXPECT_FALSE(first.model.empty());
    DiskIdentity second = ReadDiskIdentity();
    EXPECT_EQ(first.model + first.serial, second.model + second.serial);
    EXPECT_FALSE(HostName().empty());
    EXPECT_FALSE(LocalAddresses().empty());
}

}  // namespace
}  // namespace lc
