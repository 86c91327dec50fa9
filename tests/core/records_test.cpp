#include <gtest/gtest.h>

#include "core/disk_info.h"
#include "core/part_name_list.h"
#include "core/player_record.h"
#include "core/server_state.h"

namespace lc {
namespace {

TEST(PlayerRecord, BlankRecordListsHoldOneEmptyElement) {
    const PlayerRecord record;
    for (const Array1<std::string>* list : {&record.history, &record.battleLog, &record.offlineEvents}) {
        ASSERT_EQ(list->Count(), 1);
        EXPECT_EQ((*list)[1], "");
    }
    ASSERT_EQ(record.spareEntities.Count(), 1);
    EXPECT_EQ(record.spareEntities[1], GameEntity());
    EXPECT_EQ(record.nickname, "");
    EXPECT_EQ(record.gold, 0);
    EXPECT_EQ(record.state, 0);
}

TEST(PlayerRecord, CopyIsDeep) {
    PlayerRecord source;
    source.nickname = "阿斗";
    source.history[1] = "连接";
    source.spareEntities[1].SetName("x");
    source.spareEntities[1].InsertSkill(4);

    PlayerRecord copy = source;
    copy.nickname = "孔明";
    copy.history[1] = "changed";
    copy.history.Append("more");
    copy.offlineEvents.Append("event");
    copy.spareEntities[1].SetName("y");
    copy.spareEntities[1].InsertSkill(5);

    EXPECT_EQ(source.nickname, "阿斗");
    EXPECT_EQ(source.history.Count(), 1);
    EXPECT_EQ(source.history[1], "连接");
    EXPECT_EQ(source.offlineEvents.Count(), 1);
    EXPECT_EQ(source.spareEntities[1].GetName(), "x");
    EXPECT_EQ(source.spareEntities[1].GetSkillCount(), 1);
}

TEST(PlayerRecord, ResetFromTemplateReleasesTheOldContents) {
    const PlayerRecord playerTemplate;
    Array1<PlayerRecord> table;
    table.Append(playerTemplate);
    table[1].nickname = "阿斗";
    table[1].offlineEvents.Append("被攻击");
    table[1].gold = 500;
    table[1] = playerTemplate;
    EXPECT_EQ(table[1], PlayerRecord());
    EXPECT_EQ(playerTemplate, PlayerRecord());
}

TEST(ServerState, BlankLogsHoldOneEmptyElement) {
    const ServerState state;
    ASSERT_EQ(state.newsLog.Count(), 1);
    ASSERT_EQ(state.chatLog.Count(), 1);
    EXPECT_EQ(state.newsLog[1], "");
    EXPECT_EQ(state.chatLog[1], "");
    EXPECT_EQ(state.hostName, "");
    EXPECT_EQ(state.port, 0);
}

TEST(PartNameList, NewListHoldsFiveEmptyNames) {
    const PartNameList list;
    ASSERT_EQ(list.names.Count(), 5);
    for (const std::string& name : list.names) EXPECT_EQ(name, "");
}

TEST(DiskInfo, IdentityIsModelThenSerialAndNeverEmpty) {
    struct Case {
        const char* model;
        const char* serial;
        const char* identity;
    } cases[] = {
        {"WDC WD10", "S123", "WDC WD10S123"},
        {"", "abc0123", "abc0123"},
        {"QEMU HARDDISK", "", "QEMU HARDDISK"},
    };
    for (const Case& c : cases) {
        DiskInfo info;
        FillDiskInfo(info, c.model, c.serial);
        EXPECT_EQ(MachineIdentity(info), c.identity) << c.model << "|" << c.serial;
    }
    DiskInfo info;
    FillDiskInfo(info, "", "");
    EXPECT_FALSE(MachineIdentity(info).empty());
}

TEST(DiskInfo, IdentityTravelsAsAKeyedHashOfFixedWidth) {
    const std::string a = IdentityHash("WDC WD10S123");
    EXPECT_EQ(a.size(), static_cast<size_t>(kIdentityHashWidth));
    EXPECT_TRUE(IsIdentityHash(a)) << a;
    EXPECT_EQ(a, IdentityHash("WDC WD10S123"));  // the same machine, the same text
    EXPECT_NE(a, IdentityHash("WDC WD10S124"));
    EXPECT_EQ(a.find("S123"), std::string::npos);
    DiskInfo info;
    FillDiskInfo(info, "WDC WD10", "S123");
    EXPECT_EQ(SentMachineIdentity(info), a);
    for (const std::string& raw : {std::string("WDC WD10S123"), std::string(), std::string(50, 'A'), std::string(49, 'a')})
        EXPECT_FALSE(IsIdentityHash(raw)) << raw;
}

}  // namespace
}  // namespace lc
