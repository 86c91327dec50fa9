#include "battle/skill_menus.h"

#include "battle/computer_move.h"
#include "battle/turn_upkeep.h"
#include "battle/use_battle_move.h"
#include "turn_fixture.h"

namespace lc::testing {
namespace {

class SkillMenusTest : public TurnFixture {
protected:
    void SetUp() override {
        TurnFixture::SetUp();
        world.moveTable.Clear();
        world.skillTable.Clear();
        world.beastAttackTable.Clear();
        for (int id = 1; id <= 12; ++id) {
            GameEntity move = Action(1, 6);
            move.SetId(id);
            move.SetName("招式" + std::to_string(id));
            if (id > 1) move.SetCommand(500);  // force no general of the test has
            world.moveTable.Append(move);
            GameEntity beast = move;
            beast.SetKindCode(4);
            beast.SetCommand(0);
            world.beastAttackTable.Append(beast);
        }
        for (int id = 1; id <= 110; ++id) {
            GameEntity skill;
            skill.SetId(id);
            skill.SetKindCode(2);
            skill.SetName("技" + std::to_string(id));
            world.skillTable.Append(skill);
        }
        world.ownFighter.SetMoveCount(5);
        world.ownFighter.SetForce(80);
    }
    std::vector<int> Ids(const Array1<GameEntity>& menu) {
        std::vector<int> ids;
        for (const GameEntity& e : menu) ids.push_back(e.GetId());
        return ids;
    }
};

TEST_F(SkillMenusTest, OnlyTheBasicAttackWhenNothingElseQualifies) {
    world.skillTable[5].SetRarity(25);  // never offered to the player
    world.ownFighter.InsertSkill(5);
    ArrangeSkillMenus(world, random);
    EXPECT_EQ(Ids(world.ownActionMenu), std::vector<int>{1});
}

TEST_F(SkillMenusTest, QualifyingMovesAreDrawnOnceAndKeptInIdOrder) {
    world.moveTable[4].SetCommand(80);   // force equal to the general's: offered
    world.moveTable[9].SetCommand(10);
    world.moveTable[7].SetCommand(0);
    world.moveTable[7].SetFaction(3);    // needs a long weapon
    world.weaponTable[1].SetSeries(10);  // short and light: no
    ArrangeSkillMenus(world, random);
    EXPECT_EQ(Ids(world.ownActionMenu), (std::vector<int>{1, 4, 9}));

    world.weaponTable[1].SetSeries(21);  // long and heavy
    ArrangeSkillMenus(world, random);
    EXPECT_EQ(Ids(world.ownActionMenu), (std::vector<int>{1, 4, 7, 9}));
}

TEST_F(SkillMenusTest, GarrisonSkillsItemsAndTheComboArtFollowTheMoves) {
    world.localPlayer.battleCityX = 5;
    world.localPlayer.battleCityY = 3;
    world.ownFighter.SetMapX(5);
    world.ownFighter.SetMapY(3);
    GameEntity item;
    item.SetKindCode(3);
    item.SetId(4);
    item.SetName("金创药");
    item.SetTroops(2);
    world.ownItems.Append(item);
    item.SetTroops(0);
    world.ownItems.Append(item);  // used up: not offered
    // Art 80: key item 4, components 5 then 12 in the stored order.
    GameEntity& art = world.skillTable[80];
    art.SetName("龙胆");
    art.SetKeyItemAt(4);
    art.InsertSkill(5);
    art.InsertSkill(12);
    world.gradeNames = TextArray{"", "奥义", "大奥义"};
    world.comboTracker = GameEntity();
    world.comboTracker.SetKeyItemAt(4);
    for (int used : {12, 7, 5}) world.comboTracker.InsertSkill(used, 1);  // newest first: 5, 7, 12
    ArrangeSkillMenus(world, random);
    EXPECT_EQ(Ids(world.ownActionMenu), (std::vector<int>{1, 109, 110, 4, 80}));
    EXPECT_EQ(world.ownActionMenu[5].GetName(), "奥义龙胆");
    EXPECT_EQ(world.comboTracker.GetKeyItemCount(), 0);
    ArrangeSkillMenus(world, random);  // offered once, until performed again
    EXPECT_EQ(Ids(world.ownActionMenu), (std::vector<int>{1, 109, 110, 4}));
}

TEST_F(SkillMenusTest, TheComputerDrawsBeastAttacksForABeastAndGetsAllItsSkills) {
    world.localPlayer.state = 5;
    world.enemyFighter.SetFaction(11);
    world.enemyFighter.SetMoveCount(3);
    world.enemyFighter.InsertSkill(7);
    world.skillTable[7].SetRarity(1);
    ArrangeSkillMenus(world, random);
    ASSERT_EQ(world.enemyActionMenu.Count(), 5);
    EXPECT_EQ(world.enemyActionMenu[1].GetKindCode(), 4);
    EXPECT_EQ(world.enemyActionMenu[1].GetId(), 1);
    EXPECT_EQ(world.enemyActionMenu[4].GetKindCode(), 4);
    EXPECT_EQ(world.enemyActionMenu[5].GetId(), 7);

    world.enemyFighter.SetFaction(7);  // a bandit draws from the moves; here only move 1 fits
    ArrangeSkillMenus(world, random);
    EXPECT_EQ(Ids(world.enemyActionMenu), (std::vector<int>{1, 7}));
    EXPECT_EQ(world.enemyActionMenu[1].GetKindCode(), 1);
}

TEST_F(SkillMenusTest, PromptAndMenuLinesCarryTheGeneralsState) {
    world.ownFighter.SetParalysis(1);
    world.ownFighter.SetPoison(3);
    world.ownFighter.SetForceChange(-2);
    world.ownFighter.SetMorale(4);
    world.ownActionMenu.Clear();
    world.ownActionMenu.Append(world.moveTable[1]);
    world.ownActionMenu.Append(world.moveTable[2]);
    GameEntity item;
    item.SetKindCode(3);
    item.SetName("金创药");
    item.SetTroops(2);
    world.ownActionMenu.Append(item);
    GameEntity troops = Action(3, 8);
    troops.SetName("冲锋");
    world.ownActionMenu.Append(troops);
    EXPECT_EQ(SkillPrompt(world), "赵云，麻蔽，中毒，目前体力300，带兵2000，请选择本回合使用的技能：");
    EXPECT_EQ(SkillMenuLines(world), (std::vector<std::string>{"1、招式1，武力减2", "2、招式2，武力减2，无法攻击",
                                                              "3、金创药，剩余2次", "4、冲锋，士气加4"}));
}

TEST_F(SkillMenusTest, TheComputerPlaysUsableDrawsAndKeepsTheBasicAttack) {
    world.localPlayer.state = 5;
    world.enemyFighter.SetMoveCount(5);
    world.enemyFighter.SetHp(50);
    world.enemyFighter.SetForce(60);
    world.enemyFighter.SetParalysis(1);
    world.enemyActionMenu.Clear();
    world.enemyActionMenu.Append(world.moveTable[1]);
    world.enemyActionMenu.Append(world.moveTable[2]);
    world.enemyActionMenu.Append(world.moveTable[3]);
    world.enemyActionMenu[1].SetForce(20);
    world.enemyFighter.SetForceChange(-25);
    ChooseComputerMove(world, random);
    // Paralysed: only entry 1, at full power: (50 + 60) x (20 - 25) div 20.
    EXPECT_EQ(world.localPlayer.opponentAction, 1);
    EXPECT_EQ(world.localPlayer.opponentPower, -27);
    EXPECT_EQ(world.enemyActionMenu.Count(), 3);

    world.enemyFighter.SetParalysis(0);
    Random15 seeded(1);  // its first draw of 1..3 is 3
    ChooseComputerMove(world, seeded);
    EXPECT_EQ(world.localPlayer.opponentAction, 3);
    EXPECT_EQ(world.enemyAction.GetId(), 3);
    EXPECT_EQ(world.enemyActionMenu.Count(), 2);  // a drawn move is used once per menu
}

TEST(ActionPower, PlayerFormulasAndBonuses) {
    GameEntity fighter;
    fighter.SetId(11);
    fighter.SetHp(50);
    fighter.SetForce(60);
    fighter.SetForceChange(-25);
    GameEntity weapon;
    weapon.SetForce(10);
    GameEntity attack = Action(1, 6);
    attack.SetForce(20);
    EXPECT_EQ(ComputeActionPower(fighter, &weapon, attack, {}), -32);  // (130 x -5) div 20
    fighter.SetParalysis(1);
    weapon.SetOwner(11);
    EXPECT_EQ(ComputeActionPower(fighter, &weapon, attack, {}), 1);
    fighter.SetParalysis(0);
    fighter.SetForceChange(0);
    EXPECT_EQ(ComputeActionPower(fighter, &weapon, attack, {}), 156);  // 130 x 20 div 20 x 6 div 5

    GameEntity troops = Action(3, 8);
    troops.SetForce(30);
    fighter.SetTroops(2000);
    fighter.SetMorale(10);
    weapon.SetNemesis(8);
    EXPECT_EQ(ComputeActionPower(fighter, &weapon, troops, {}), 96);  // 2000 x 40 div 1000 x 6 div 5
    EXPECT_EQ(ComputeActionPower(fighter, &weapon, troops, {.troopSeriesBonus = false}), 80);

    GameEntity stratagem = Action(2, 1);
    EXPECT_EQ(ComputeActionPower(fighter, &weapon, stratagem, {}), 0);  // no stratagem damage
}

}  // namespace
}  // namespace lc::testing
