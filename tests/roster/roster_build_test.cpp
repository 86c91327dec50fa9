#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/text.h"
#include "roster/biography_table.h"
#include "roster/general_roster.h"
#include "roster/general_table.h"

namespace lc {
namespace {

Array1<GameEntity> BuiltRoster() {
    Array1<GameEntity> roster(kRosterSize);
    BuildGeneralRoster(roster);
    return roster;
}

const Array1<GameEntity>& Built() {
    static const Array1<GameEntity> roster = BuiltRoster();
    return roster;
}

TEST(RosterBuild, FillsExactly443RowsWithUniqueNames) {
    const auto& roster = Built();
    ASSERT_EQ(roster.Count(), 443);
    std::set<std::string> names;
    for (const auto& general : roster) {
        const int chars = GbkCharCount(general.GetName());
        EXPECT_TRUE(chars >= 2 && chars <= 4) << GbkToUtf8(general.GetName());
        EXPECT_EQ(general.GetName().size(), static_cast<size_t>(2 * chars)) << GbkToUtf8(general.GetName());
        names.insert(general.GetName());
    }
    EXPECT_EQ(names.size(), 443u);
}

TEST(RosterBuild, NamesSitAtTheirIdsAtBothEndsOfEveryBand) {
    struct Case { int id; const char* name; };
    const Case cases[] = {
        {1, "阿会喃"}, {14, "曹操"}, {101, "关羽"}, {391, "诸葛亮"}, {400, "左咸"}, {401, "张合"},
        {404, "韩馥"}, {433, "左贤王"}, {434, "项羽"}, {443, "虞姬"}, {61, "貂婵"}, {297, "刑道荣"},
        {53, "带来洞主"}, {411, "俄何烧戈"}, {418, "南华老仙"}, {337, "张苞"}, {338, "张宝"},
    };
    for (const auto& c : cases) EXPECT_EQ(Built()[c.id].GetName(), c.name) << c.id;
}

TEST(RosterBuild, NamesOutsideGb2312AreExactGbkBytes) {
    struct Case { int id; const char* name; const char* gbk; };
    const Case cases[] = {
    {80, "费祎", "\xB7\xD1\xB5\x74"},
    {149, "乐綝", "\xC0\xD6\xBE\x44"},
    {154, "李傕", "\xC0\xEE\x82\xE0"},
    {214, "潘濬", "\xC5\xCB\x9E\x46"},
    {243, "孙綝", "\xCB\xEF\xBE\x44"},
    {282, "夏侯惇", "\xCF\xC4\xBA\xEE\x90\xAA"},
    {286, "夏侯楙", "\xCF\xC4\xBA\xEE\x97\xFB"},
    {309, "荀彧", "\xDC\xF7\x8F\xAA"},
    {323, "雍闿", "\xD3\xBA\xEA\x5D"},
    {342, "张纮", "\xD5\xC5\xC0\x80"},
    {345, "张闿", "\xD5\xC5\xEA\x5D"},
    {408, "陈珪", "\xB3\xC2\xAB\x95"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.name), std::string(c.gbk)) << c.id;  // the compiler's GBK agrees
        EXPECT_EQ(Built()[c.id].GetName(), std::string(c.gbk)) << c.id;
        EXPECT_EQ(Utf8ToGbk(GbkToUtf8(Built()[c.id].GetName())), c.gbk) << c.id;
    }
}

TEST(RosterBuild, BuildLeavesDerivedFieldsAndOptionalFieldsUnset) {
    const GameEntity& first = Built()[1];  // 阿会喃: no optional field
    EXPECT_EQ(first.GetId(), 0);
    EXPECT_EQ(first.GetHp(), 0);
    EXPECT_EQ(first.GetTroops(), 0);
    EXPECT_EQ(first.GetSoundSlot(), 0);
    EXPECT_EQ(first.GetSoundName(), "");
    EXPECT_EQ(first.GetCategory(), 0);
    EXPECT_EQ(first.GetCompanion(), 0);
    EXPECT_EQ(first.GetNemesis(), 0);
    EXPECT_EQ(first.GetFame(), 0);
    EXPECT_EQ(first.GetMoveSoundType(), 0);
    EXPECT_EQ(first.GetArmourCount(), 0);
    EXPECT_EQ(first.GetSkillCount(), 0);
    EXPECT_EQ(first.GetWeaponCount(), 1);
    EXPECT_EQ(first.GetMaxHp(), 85);
    EXPECT_EQ(first.GetLearning(), 25);
}

TEST(RosterBuild, SkillsKeepTheirListOrder) {
    struct Case { int id; std::vector<int> skills; };
    const Case cases[] = {
        {84, {12, 1}},  {101, {13, 14, 15, 31}}, {120, {17, 18, 19}}, {125, {20, 1}},
        {128, {22, 50, 68}}, {135, {23, 24}}, {185, {30, 41}}, {186, {48, 68}}, {238, {7, 41}},
        {341, {52, 54}}, {367, {58, 67}}, {380, {16, 1, 66}}, {391, {24, 62, 63, 64, 65}},
        {14, {3}}, {434, {69}}, {443, {78}}, {1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Built()[c.id].Skills(), c.skills) << c.id;
}

TEST(RosterBuild, SkillHoldingsMatchTheirCounts) {
    std::vector<int> rowsBySkillCount(6, 0);
    std::set<int> skillsHeld;
    int holdings = 0;
    for (const auto& general : Built()) {
        rowsBySkillCount[general.GetSkillCount()]++;
        for (int skill : general.Skills()) {
            skillsHeld.insert(skill);
            ++holdings;
        }
    }
    EXPECT_EQ(rowsBySkillCount, (std::vector<int>{351, 79, 8, 3, 1, 1}));
    EXPECT_EQ(holdings, 113);
    ASSERT_EQ(skillsHeld.size(), 78u);
    EXPECT_EQ(*skillsHeld.begin(), 1);
    EXPECT_EQ(*skillsHeld.rbegin(), 78);
    for (int id = 434; id <= 443; ++id) EXPECT_EQ(Built()[id].Skills(), std::vector<int>{id - 365});
}

TEST(RosterBuild, EquipmentAtBuild) {
    // Only lords carry armour at build, each exactly as listed.
    struct Case { int armour; std::vector<int> ids; };
    const Case armour[] = {
        {3, {357}}, {5, {23, 237, 239, 344}}, {6, {20, 35, 54, 70, 90, 228}}, {7, {17, 63, 145, 168, 250}},
        {8, {2, 19, 92, 111, 115, 176, 177, 180, 244, 253, 257, 262, 330, 331, 339, 348, 349, 404}},
        {9, {203}}, {10, {175}}, {11, {169}},
    };
    std::vector<int> expected(kRosterSize + 1, 0);
    for (const auto& c : armour)
        for (int id : c.ids) expected[id] = c.armour;
    for (int id = 1; id <= kRosterSize; ++id) {
        const auto& general = Built()[id];
        EXPECT_EQ(general.GetArmourAt(0), expected[id]) << id;
        EXPECT_LE(general.GetArmourCount(), 1) << id;
        ASSERT_EQ(general.GetWeaponCount(), 1) << id;
        const int weapon = general.GetWeaponAt(0);
        EXPECT_TRUE((weapon >= 1 && weapon <= 7) || weapon == 11 || weapon == 14 || weapon == 15 ||
                    weapon == 19 || weapon == 28) << id;
    }
    // Shop weapons of six lords, favoured generals, and weapons the biographies name.
    struct Weapon { int id, weapon; };
    const Weapon weapons[] = {
        {35, 28}, {54, 15}, {115, 14}, {228, 19}, {339, 14}, {344, 11}, {391, 7}, {185, 7}, {380, 1},
        {14, 1}, {218, 1}, {104, 1}, {101, 2}, {84, 2}, {128, 2}, {341, 3}, {367, 3}, {347, 3}, {242, 3},
        {191, 3}, {282, 3}, {186, 4}, {60, 4}, {298, 5}, {203, 5}, {3, 6}, {41, 4}, {73, 4}, {108, 2},
        {109, 5}, {131, 2}, {277, 6}, {283, 1}, {398, 2}, {43, 4}, {125, 2}, {363, 5}, {132, 7}, {169, 7},
        {394, 3},
    };
    for (const auto& w : weapons) EXPECT_EQ(Built()[w.id].GetWeaponAt(0), w.weapon) << w.id;
}

TEST(RosterBuild, MovementSoundTypesAndWomensVoices) {
    struct Case { int id, moveSoundType; };
    const Case types[] = {{7, 4}, {52, 4}, {61, 4}, {72, 3}, {101, 1}, {186, 1}, {210, 3}, {228, 2},
                          {293, 4}, {407, 4}, {428, 4}};
    int rowsWithType = 0;
    for (const auto& general : Built()) rowsWithType += general.GetMoveSoundType() != 0;
    EXPECT_EQ(rowsWithType, 11);
    for (const auto& c : types) EXPECT_EQ(Built()[c.id].GetMoveSoundType(), c.moveSoundType) << c.id;

    struct Voice { int id, voice, nemesis; };
    const Voice women[] = {{52, 13, 165}, {7, 14, 165}, {428, 14, 0}, {61, 15, 165}, {293, 16, 165},
                           {407, 16, 0},  {252, 17, 165}, {406, 17, 0}, {395, 18, 165}};
    std::set<int> womenIds;
    for (const auto& w : women) {
        womenIds.insert(w.id);
        EXPECT_EQ(Built()[w.id].GetKindCode(), w.voice) << w.id;
        EXPECT_EQ(Built()[w.id].GetNemesis(), w.nemesis) << w.id;
    }
    for (int id = 1; id < kFirstSpiritId; ++id) {
        const int voice = Built()[id].GetKindCode();
        if (womenIds.count(id) == 0) { EXPECT_TRUE(voice >= 1 && voice <= 12) << id; }
        if (Built()[id].GetNemesis() == 165) { EXPECT_EQ(womenIds.count(id), 1u) << id; }
    }
}

TEST(RosterBuild, NamedAttributeRowsMatch) {
    struct Row { int id; const char* name; int rarity, level, maxHp, learning, force, strategy, speed,
                 loyalty, prestige, command, moveCount, fame; };
    const Row rows[] = {
    {15, "曹冲", 4, 1, 40, 90, 38, 75, 67, 85, 79, 30, 5, 0},
    {61, "貂婵", 1, 1, 45, 70, 34, 88, 75, 75, 67, 50, 7, 0},
    {165, "刘安", 3, 1, 75, 40, 55, 50, 75, 60, 10, 30, 5, 0},
    {396, "紫虚上人", 1, 1, 60, 90, 40, 80, 100, 70, 50, 30, 5, 0},
    {96, "顾雍", 3, 4, 69, 80, 25, 65, 66, 81, 68, 35, 5, 0},
    {279, "奚泥", 6, 5, 91, 24, 75, 32, 65, 88, 47, 70, 6, 0},
    {60, "典韦", 2, 7, 100, 26, 96, 29, 89, 98, 75, 70, 8, 4},
    {186, "吕布", 1, 9, 100, 25, 100, 32, 100, 22, 40, 90, 9, 5},
    {391, "诸葛亮", 3, 9, 69, 100, 42, 100, 84, 99, 99, 95, 10, 5},
    };
    for (const auto& r : rows) {
        const GameEntity& g = Built()[r.id];
        EXPECT_EQ(g.GetName(), r.name);
        const std::vector<int> got = {g.GetRarity(), g.GetLevel(), g.GetMaxHp(), g.GetLearning(),
                                      g.GetForce(), g.GetStrategy(), g.GetSpeed(), g.GetLoyalty(),
                                      g.GetPrestige(), g.GetCommand(), g.GetMoveCount(), g.GetFame()};
        const std::vector<int> want = {r.rarity, r.level, r.maxHp, r.learning, r.force, r.strategy,
                                       r.speed, r.loyalty, r.prestige, r.command, r.moveCount, r.fame};
        EXPECT_EQ(got, want) << r.id;
    }
}

TEST(RosterBuild, SmallFactionsHoldExactlyTheirMembers) {
    struct Member { int id, province; };
    struct Faction { int code; std::vector<Member> members; };
    const Faction factions[] = {
    {5, {{1, 8}, {35, 1}, {53, 8}, {54, 1}, {66, 8}, {72, 8}, {90, 3}, {91, 3}, {132, 5}, {141, 8}, {201, 8}, {203, 8}, {206, 8}, {210, 8}, {228, 8}, {255, 1}, {278, 8}, {279, 8}, {334, 1}, {395, 8}, {411, 1}, {413, 3}, {417, 2}, {425, 8}, {426, 3}, {430, 8}, {433, 2}}},
    {6, {{71, 11}, {235, 4}, {237, 4}, {238, 3}, {239, 4}, {314, 6}, {317, 6}, {422, 9}, {423, 4}}},
    {7, {{48, 7}, {51, 10}, {93, 9}, {102, 5}, {112, 7}, {120, 10}, {130, 4}, {155, 6}, {165, 7}, {181, 3}, {182, 2}, {204, 8}, {207, 6}, {219, 5}, {232, 9}, {234, 9}, {302, 12}, {324, 11}, {338, 5}, {344, 5}, {345, 11}, {346, 5}, {356, 10}, {363, 6}, {389, 10}, {393, 10}, {396, 5}, {399, 6}, {418, 6}}},
    {8, {{61, 6}, {63, 10}, {64, 4}, {69, 4}, {82, 6}, {124, 5}, {175, 4}, {262, 4}, {264, 4}, {274, 9}, {275, 3}, {276, 1}, {316, 10}, {373, 3}, {374, 5}, {397, 5}, {410, 4}}},
    };
    for (const auto& f : factions) {
        std::set<int> want;
        for (const auto& m : f.members) {
            want.insert(m.id);
            EXPECT_EQ(Built()[m.id].GetSeries(), m.province) << m.id;
        }
        std::set<int> got;
        for (int id = 1; id <= kRosterSize; ++id)
            if (Built()[id].GetFaction() == f.code) got.insert(id);
        EXPECT_EQ(got, want) << "faction " << f.code;
    }
}

TEST(RosterBuild, ValuesKeepTheRulesOfTheRoster) {
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = Built()[id];
        const bool spirit = id >= kFirstSpiritId;
        EXPECT_EQ(g.GetCommand() % 5, 0) << id;
        EXPECT_EQ(g.GetRarity() == 10, spirit) << id;
        EXPECT_EQ(g.GetSeries() == 13, spirit) << id;
        EXPECT_EQ(g.GetFaction() >= 9, spirit) << id;
        EXPECT_TRUE(g.GetFaction() >= 1 && g.GetFaction() <= 10) << id;
        EXPECT_LE(g.GetLoyalty(), 100) << id;
        if (!spirit) {
            for (int value : {g.GetMaxHp(), g.GetLearning(), g.GetForce(), g.GetStrategy(), g.GetSpeed(),
                              g.GetPrestige(), g.GetCommand()})
                EXPECT_LE(value, 100) << id;
            EXPECT_TRUE(g.GetMoveCount() >= 5 && g.GetMoveCount() <= 10) << id;
        }
        if (g.GetFame() != 0) { EXPECT_GE(g.GetLevel(), 6) << id; }
        for (int link : {g.GetNemesis(), g.GetCompanion()}) {
            if (link == 0) continue;
            EXPECT_TRUE(link >= 14 && link <= 428) << id;
            EXPECT_NE(link, id) << id;
        }
        if (g.GetNemesis() != 0) {
            EXPECT_NE(g.GetNemesis(), g.GetCompanion()) << id;
            EXPECT_NE(Built()[g.GetNemesis()].GetNemesis(), id) << id;
        }
    }
}

TEST(RosterBuild, ShortRosterIsTheFatalIndexError) {
    Array1<GameEntity> roster(kRosterSize - 1);
    EXPECT_THROW(BuildGeneralRoster(roster), RuntimeError);
    EXPECT_THROW(GeneralRowAt(0), RuntimeError);
    EXPECT_THROW(GeneralRowAt(444), RuntimeError);
    EXPECT_STREQ(GeneralRowAt(443).name, "虞姬");
}

TEST(RosterBuild, GivenBiographiesAreVerbatim) {
    EXPECT_EQ(Built()[14].GetDescription(), "沛国谯郡人，字孟德，小字阿瞒。遇鬼惊风病故。");
    EXPECT_EQ(Built()[54].GetDescription(), "乌桓老大。");
    EXPECT_EQ(Built()[165].GetDescription(), "猎户，杀妻食刘备。");
    EXPECT_EQ(Built()[279].GetDescription(), Built()[425].GetDescription());
    EXPECT_EQ(Built()[436].GetDescription(), Built()[438].GetDescription());
    EXPECT_STREQ(GeneralBiography(0), "");
    EXPECT_STREQ(GeneralBiography(444), "");
}

}  // namespace
}  // namespace lc
