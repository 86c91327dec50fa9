#include <gtest/gtest.h>

#include <map>

#include "data/action_rules.h"
#include "platform/text.h"
#include "roster/general_table.h"
#include "tests/data/action_tables.h"
#include "tests/data/equipment_tables.h"

namespace lc {
namespace {

TEST(SkillTable, HoldsOneHundredTenRecords) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    ASSERT_EQ(skills.Count(), kSkillCount);
    for (int id = 1; id <= kSkillCount; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& skill = skills[id];
        EXPECT_EQ(GbkCharCount(skill.GetName()), 4);
        EXPECT_FALSE(skill.GetDescription().empty());
        EXPECT_TRUE(test::IsGbk(skill.GetName()));
        EXPECT_TRUE(test::IsGbk(skill.GetDescription()));
        EXPECT_FALSE(skill.GetSoundName().empty());
        if (id <= kLastSpecialSkill) {
            EXPECT_GE(skill.GetRarity(), 27);
            EXPECT_LE(skill.GetRarity(), 50);
        } else {
            EXPECT_EQ(skill.GetRarity(), 0);
        }
        const bool art = id >= kFirstComboArt && id <= kLastComboArt;
        EXPECT_EQ(skill.GetKeyItemCount(), art ? 1 : 0);
        EXPECT_EQ(skill.GetWeaponCount(), art ? 1 : 0);
        EXPECT_EQ(skill.GetArmourCount(), art ? 1 : 0);
        if (!art) {
            EXPECT_EQ(skill.GetSkillCount(), 0);
        }
    }
    EXPECT_EQ(skills[kCityDefenceSkillA].GetName(), "滚木雷石");
    EXPECT_EQ(skills[kCityDefenceSkillB].GetName(), "碉堡强弩");
    EXPECT_EQ(skills[102].GetTroopRestore(), 100);
    EXPECT_EQ(skills[104].GetTroopRestore(), 100);
    EXPECT_EQ(skills[104].GetHeal(), -200);
    EXPECT_EQ(skills[36].GetPoison(), 70);
    EXPECT_EQ(skills[30].GetArea(), 2);
    EXPECT_EQ(skills[21].GetSuccessRate(), 50);
    EXPECT_EQ(skills[27].GetSuccessRate(), 60);
    EXPECT_EQ(skills[103].GetMorale(), 16);
    EXPECT_EQ(skills[11].GetNemesis(), 7);
    EXPECT_EQ(skills[96].GetForce(), 90);
    EXPECT_EQ(skills[96].GetStrategy(), 0);
}

TEST(SkillTable, ArtsNameRealItemsAndMovesAndNeedTheirLevels) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    std::map<int, int> artsByComponents;
    for (int id = kFirstComboArt; id <= kLastComboArt; ++id) {
        SCOPED_TRACE(id);
        const GameEntity& art = skills[id];
        EXPECT_GE(art.GetKeyItemAt(1), 2);
        EXPECT_LE(art.GetKeyItemAt(1), kItemCount);
        const int components = art.GetSkillCount();
        ++artsByComponents[components];
        for (int position = 1; position <= components; ++position) {
            EXPECT_GE(art.GetSkillAt(position), 1);
            EXPECT_LE(art.GetSkillAt(position), kMoveCount);
        }
        const int level = components <= 2 ? 4 : 5;
        EXPECT_EQ(art.GetWeaponAt(1), level);
        EXPECT_EQ(art.GetArmourAt(1), level);
    }
    EXPECT_EQ(artsByComponents, (std::map<int, int>{{2, 15}, {3, 10}, {4, 5}}));
    EXPECT_EQ(skills[79].Skills(), (std::vector<int>{30, 29}));
    EXPECT_EQ(skills[79].GetKeyItemAt(1), 2);
    EXPECT_EQ(skills[108].Skills(), (std::vector<int>{35, 36, 12, 32}));
    EXPECT_EQ(skills[108].GetKeyItemAt(1), 50);
    const Array1<GameEntity> items = test::BuiltItemActions();
    EXPECT_EQ(items[skills[79].GetKeyItemAt(1)].GetName(), "养生丹");
    EXPECT_EQ(items[skills[99].GetKeyItemAt(1)].GetName(), "九宫八卦阵法");
    EXPECT_EQ(items[skills[108].GetKeyItemAt(1)].GetName(), "诛仙阵法");
}

TEST(SkillTable, SpecialSkillsNamedByKindsExist) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    const Array1<GameEntity> kinds = test::BuiltKinds();
    EXPECT_EQ(skills[kinds[6].GetSkillAt(1)].GetName(), "水军进攻");
    EXPECT_EQ(skills[kinds[21].GetSkillAt(1)].GetName(), "虎痴神力");
}

// A special skill's text that names a general names one who holds the skill.
TEST(SkillTable, DescriptionsNameOnlyGeneralsWhoHoldTheSkill) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    int named = 0;
    for (int id = 1; id <= kLastSpecialSkill; ++id) {
        const std::string description = skills[id].GetDescription();
        for (int general = 1; general <= kRosterSize; ++general) {
            const GeneralRow& row = GeneralRowAt(general);
            if (!GbkContains(description, row.name)) continue;
            ++named;
            bool holds = false;
            for (int skill : row.skills) holds = holds || skill == id;
            EXPECT_TRUE(holds) << "skill " << id << " names general " << general << " who does not hold it";
        }
    }
    EXPECT_GT(named, 10);
}

// Paralysis is written one way in the skill texts, the way the duel's own texts write it.
TEST(SkillTable, DescriptionsWriteParalysisOneWay) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    for (int id = 1; id <= kSkillCount; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(GbkContains(skills[id].GetDescription(), "麻痹"));
        EXPECT_FALSE(GbkContains(skills[id].GetDescription(), "麻弊"));
        EXPECT_FALSE(GbkContains(skills[id].GetDescription(), "麻蔽"));
    }
    for (int id : {28, 54, 99}) EXPECT_TRUE(GbkContains(skills[id].GetDescription(), "麻敝")) << id;
}

TEST(SkillRoll, OnlyDrawsAboveTwentyFiveOffer) {
    Random15 random(11);
    GameEntity skill;
    skill.SetRarity(25);
    for (int i = 0; i < 2000; ++i) ASSERT_FALSE(SpecialSkillRollPasses(skill, random));

    // A skill without rarity takes no draw from the generator.
    skill.SetRarity(0);
    Random15 untouched(3), reference(3);
    EXPECT_FALSE(SpecialSkillRollPasses(skill, untouched));
    EXPECT_EQ(untouched.Next(), reference.Next());

    // Rarity 50 passes on 25 of 50 numbers, rarity 27 on 2 of 27.
    for (auto [rarity, expected] : {std::pair{50, 0.5}, std::pair{27, 2.0 / 27}}) {
        skill.SetRarity(rarity);
        int passed = 0;
        const int draws = 27000;
        for (int i = 0; i < draws; ++i) passed += SpecialSkillRollPasses(skill, random);
        EXPECT_NEAR(static_cast<double>(passed) / draws, expected, 0.02) << rarity;
    }
}

TEST(SkillEffects, SuccessRateRollsFromTwentyFive) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    Random15 random(5), reference(5);
    EXPECT_TRUE(EffectsTakeHold(skills[2], random));  // rate 0: no draw
    EXPECT_EQ(random.Next(), reference.Next());
    int held = 0;
    const int draws = 25000;
    for (int i = 0; i < draws; ++i) held += EffectsTakeHold(skills[21], random);
    EXPECT_NEAR(static_cast<double>(held) / draws, 26.0 / 50, 0.02);
}

TEST(SkillEffects, SuccessRateTakesHoldFromADrawOfExactlyTwentyFive) {
    // Draw for draw beside a twin generator: the effects take hold exactly when the draw from
    // 1 to the rate is 25 or more, so a rate of 25 holds on a draw of 25 alone and 24 never.
    GameEntity action;
    Random15 random(11), twin(11);
    for (int rate : {24, 25, 26, 50}) {
        action.SetSuccessRate(rate);
        int held = 0;
        for (int i = 0; i < 2000; ++i) {
            const bool expected = twin.Range(1, rate) >= 25;
            EXPECT_EQ(EffectsTakeHold(action, random), expected) << rate;
            held += expected;
        }
        if (rate == 24) { EXPECT_EQ(held, 0); }
        else { EXPECT_GT(held, 0) << rate; }
    }
}

TEST(SkillEffects, HealingFollowsStrategyAndItsCeilings) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    const Array1<GameEntity> moves = test::BuiltMoves();
    struct Case {
        const GameEntity& action;
        int strategy, strategyModifier, hp, maxHp, gained;
    };
    const std::vector<Case> cases = {
        {skills[17], 60, 0, 30, 100, 70},    // 120 capped at the max
        {skills[17], 60, 0, 100, 100, 0},    // full HP heals nothing
        {moves[28], 100, 0, 10, 100, 30},
        {moves[28], 100, 5, 10, 100, 35},
        {skills[79], 100, 0, 990, 100, 9},   // raised past the max, up to 999
        {skills[79], 100, 0, 50, 100, 120},
        {skills[76], 50, 0, 999, 100, 0},
        {moves[1], 100, 0, 10, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.GetName());
        GameEntity user;
        user.SetStrategy(c.strategy);
        user.SetStrategyChange(c.strategyModifier);
        user.SetHp(c.hp);
        user.SetMaxHp(c.maxHp);
        EXPECT_EQ(ApplyHeal(c.action, user), c.gained);
        EXPECT_EQ(user.GetHp(), c.hp + c.gained);
    }
}

TEST(SkillEffects, PositiveTroopRestoreRefillsTroops) {
    const Array1<GameEntity> skills = test::BuiltSkills();
    GameEntity general;
    general.SetCommand(50);
    general.SetTroops(120);
    EXPECT_FALSE(ApplyTroopRestore(skills[103], general));
    EXPECT_EQ(general.GetTroops(), 120);
    EXPECT_TRUE(ApplyTroopRestore(skills[102], general));
    EXPECT_EQ(general.GetTroops(), 5000);
    general.SetTroops(0);
    EXPECT_TRUE(ApplyTroopRestore(skills[104], general));
    EXPECT_EQ(general.GetTroops(), 5000);
}

}  // namespace
}  // namespace lc
