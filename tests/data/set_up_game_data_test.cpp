/*
 * Checks what SetUpGameData puts into a World: map cell ids, the size, ids and kind code of every
 * table, and the HP, troops and sound slots of generals and bandit kinds. It also checks default
 * armour, references between tables, combination arts and the sound banks. The fixture builds one
 * World per suite and shares it among the TEST_F cases, which only read it. The last test builds
 * its own Worlds to show that running set-up again overwrites edits.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/world.h"
#include "app/set_up_game_data.h"
#include "platform/text.h"

namespace lc {
namespace {

// world_ is static, so set-up runs once for the whole suite; an edit here would change what later
// tests see, so edits belong in separate Worlds as in the last test.
class SetUpGameDataTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        world_ = new World();
        SetUpGameData(*world_);
    }
    // Clearing the pointer after delete leaves no pointer to the freed World.
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    static World& W() { return *world_; }
    static World* world_;
};

World* SetUpGameDataTest::world_ = nullptr;

TEST_F(SetUpGameDataTest, MapCellsCarryTheirIds) {
    ASSERT_EQ(W().mapGrid.Count(), 8);
    for (int x = 1; x <= 8; ++x) {
        ASSERT_EQ(W().mapGrid[x].Count(), 6);
        // Cell ids are x * 10 + y, so (3, 5) is 35.
        for (int y = 1; y <= 6; ++y) EXPECT_EQ(W().mapGrid[x][y].GetCellId(), x * 10 + y);
    }
    struct Case {
        int x, y, id;
        const char* name;
    } corners[] = {{1, 1, 11, "高原"}, {8, 6, 86, "密林"}, {1, 6, 16, "沙漠"}, {8, 1, 81, "海岛"}};
    for (const Case& c : corners) {
        EXPECT_EQ(W().mapGrid[c.x][c.y].GetCellId(), c.id);
        EXPECT_EQ(W().mapGrid[c.x][c.y].GetName(), c.name);
    }
}

TEST_F(SetUpGameDataTest, EveryTableHasItsSizeIdsAndKindCode) {
    struct Case {
        const char* table;
        // A reference into the shared World, so no table is copied per case.
        const EntityArray& records;
        int count, kindCode;
    } cases[] = {
        {"weapons", W().weaponTable, 100, 1000},  {"armour", W().armourTable, 28, 2000},
        {"moves", W().moveTable, 55, 1},           {"skills", W().skillTable, 110, 2},
        {"items", W().itemTable, 53, 3},           {"beast attacks", W().beastAttackTable, 30, 4},
        {"bandit kinds", W().banditKindTable, 25, 0}, {"roster", W().roster, 443, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(c.records.Count(), c.count);
        for (int id = 1; id <= c.count; ++id) {
            EXPECT_EQ(c.records[id].GetId(), id);
            // A case code of 0 marks tables whose records each carry their own code, which must
            // lie in 1..46.
            if (c.kindCode) EXPECT_EQ(c.records[id].GetKindCode(), c.kindCode);
            else EXPECT_TRUE(c.records[id].GetKindCode() >= 1 && c.records[id].GetKindCode() <= 46);
        }
    }
    EXPECT_EQ(W().roster[14].GetName(), "曹操");
    // Clone keeps both the kind code and the id of its source.
    GameEntity copy = W().weaponTable[77].Clone();
    EXPECT_EQ(copy.GetKindCode(), 1000);
    EXPECT_EQ(copy.GetId(), 77);
}

TEST_F(SetUpGameDataTest, GeneralsGetFullStrengthAndVoiceSlots) {
    bool sawVoice36 = false, sawBeastVoice46 = false, sawNoMoveType = false;
    for (const EntityArray* table : {&W().roster, &W().banditKindTable}) {
        for (const GameEntity& g : *table) {
            const int v = g.GetKindCode();
            EXPECT_EQ(g.GetHp(), g.GetMaxHp());
            EXPECT_EQ(g.GetTroops(), g.GetCommand() * 100);
            // Each voice code v owns five consecutive slots from 5v − 4 to 5v: v = 36 gives 176 to
            // 180 and v = 46 gives 226 to 230.
            EXPECT_EQ(g.GetSoundSlot(), 5 * v - 4);
            EXPECT_EQ(g.GetDieSlot(), 5 * v);
            EXPECT_EQ(g.GetSoundName(), "p" + std::to_string(v) + "_hey");
            // Move sound slots start at 231, after the 230 voice slots of codes 1..46, offset by
            // the move sound type.
            EXPECT_EQ(g.GetMoveSoundSlot(), 231 + g.GetMoveSoundType());
            if (v == 36 && table == &W().roster) {
                sawVoice36 = true;
                EXPECT_EQ(g.GetSoundSlot(), 176);
                EXPECT_EQ(g.GetShoutSlot(), 177);
                EXPECT_EQ(g.GetRoarSlot(), 178);
                EXPECT_EQ(g.GetYellSlot(), 179);
                EXPECT_EQ(g.GetDieSlot(), 180);
            }
            if (v == 46 && table == &W().banditKindTable) {
                sawBeastVoice46 = true;
                EXPECT_EQ(g.GetSoundSlot(), 226);
                EXPECT_EQ(g.GetDieSlot(), 230);
            }
            if (g.GetMoveSoundType() == 0) {
                sawNoMoveType = true;
                EXPECT_EQ(g.GetMoveSoundSlot(), 231);
            }
        }
    }
    // The flags prove that each spot check above ran at least once.
    EXPECT_TRUE(sawVoice36);
    EXPECT_TRUE(sawBeastVoice46);
    EXPECT_TRUE(sawNoMoveType);
}

TEST_F(SetUpGameDataTest, EveryGeneralWearsArmourAndDefaultsFollowTheirRule) {
    for (const GameEntity& g : W().roster) {
        ASSERT_GE(g.GetArmourCount(), 1) << g.GetId();
        // Roster generals default to armour 1 when MaxHp exceeds Learning, else 2; bandit kinds
        // below compare Force with Strategy instead.
        int armour = g.GetArmourAt(1);
        // The roster gives nobody armour 1 or 2 itself: those are the defaults.
        if (armour <= 2) { EXPECT_EQ(armour, g.GetMaxHp() > g.GetLearning() ? 1 : 2) << g.GetId(); }
    }
    for (const GameEntity& kind : W().banditKindTable) {
        ASSERT_GE(kind.GetArmourCount(), 1) << kind.GetId();
        int armour = kind.GetArmourAt(1);
        if (armour <= 2) { EXPECT_EQ(armour, kind.GetForce() > kind.GetStrategy() ? 1 : 2) << kind.GetId(); }
    }
}

TEST_F(SetUpGameDataTest, EquipmentAndRecipesNameRecordsThatExist) {
    for (const EntityArray* table : {&W().roster, &W().banditKindTable})
        for (const GameEntity& g : *table) {
            ASSERT_GE(g.GetWeaponCount(), 1) << GbkToUtf8(g.GetName());
            EXPECT_TRUE(W().weaponTable.Contains(g.GetWeaponAt(1))) << GbkToUtf8(g.GetName());
            EXPECT_TRUE(W().armourTable.Contains(g.GetArmourAt(1))) << GbkToUtf8(g.GetName());
        }
    // A recipe names special skills, never a combination art or a city-defence skill.
    for (const EntityArray* table : {&W().weaponTable, &W().armourTable})
        for (const GameEntity& piece : *table)
            for (int skill : piece.Skills()) {
                // Stopping here keeps skillTable[skill] from being read for an id the table lacks.
                ASSERT_TRUE(W().skillTable.Contains(skill));
                EXPECT_EQ(W().skillTable[skill].GetSkillCount(), 0) << skill;
            }
    // A favoured general is named in his weapon's description.
    for (const GameEntity& weapon : W().weaponTable) {
        // Owner 0 means the weapon has no favoured general.
        if (weapon.GetOwner() == 0) continue;
        ASSERT_TRUE(W().roster.Contains(weapon.GetOwner()));
        EXPECT_TRUE(GbkContains(weapon.GetDescription(), W().roster[weapon.GetOwner()].GetName()))
            << weapon.GetId();
    }
}

TEST_F(SetUpGameDataTest, CombinationArtsDemandEquipmentLevels) {
    int arts = 0;
    for (const GameEntity& skill : W().skillTable) {
        if (skill.GetSkillCount() == 0) {
            EXPECT_EQ(skill.GetWeaponCount(), 0) << skill.GetId();
            EXPECT_EQ(skill.GetArmourCount(), 0) << skill.GetId();
            continue;
        }
        ++arts;
        // An art naming more than two skills needs level 5 weapon and armour, otherwise level 4,
        // and each list holds only that level.
        const int level = skill.GetSkillCount() > 2 ? 5 : 4;
        EXPECT_EQ(skill.Weapons(), std::vector<int>{level}) << skill.GetId();
        EXPECT_EQ(skill.Armours(), std::vector<int>{level}) << skill.GetId();
        for (int item : skill.KeyItems()) EXPECT_TRUE(W().itemTable.Contains(item));
    }
    // 30 of the 110 skills are combination arts.
    EXPECT_EQ(arts, 30);
}

TEST_F(SetUpGameDataTest, SoundBanksAreSizedForTheLoader) {
    EXPECT_EQ(W().voiceBankA.Count(), 240);
    EXPECT_EQ(W().voiceBankB.Count(), 240);
    EXPECT_EQ(W().actionBankA.Count(), 496);
    EXPECT_EQ(W().actionBankB.Count(), 496);
    // Every action buffer in bank A must be allocated; bank B is checked only for its size.
    for (const auto& buffer : W().actionBankA) EXPECT_NE(buffer, nullptr);
}

// Uses its own Worlds, not the shared fixture, because it edits them. After a weapon name and a
// cell owner are changed, a second SetUpGameData on first must yield tables equal to those of a
// World set up once.
TEST(SetUpGameData, RunningItAgainRebuildsTheSameTables) {
    World first, second;
    SetUpGameData(first);
    SetUpGameData(second);
    first.weaponTable[3].SetName("changed");
    first.mapGrid[2][2].SetOwner(7);
    SetUpGameData(first);
    EXPECT_EQ(first.mapGrid, second.mapGrid);
    EXPECT_EQ(first.roster, second.roster);
    EXPECT_EQ(first.weaponTable, second.weaponTable);
    EXPECT_EQ(first.skillTable, second.skillTable);
    EXPECT_EQ(first.banditKindTable, second.banditKindTable);
}

}  // namespace
}  // namespace lc
