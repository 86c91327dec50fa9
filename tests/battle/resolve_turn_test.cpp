#include "battle/resolve_turn.h"

#include "../data/action_tables.h"
#include "turn_fixture.h"

namespace lc::testing {
namespace {

constexpr int kAttack = 1, kStratagem = 2, kTroops = 3;

struct WinnerCase {
    const char* what;
    GameEntity own, enemy;
    int ownPower, enemyPower;
    int winner, netDamage, hpChange;
};

class ResolveTurnTest : public TurnFixture {};

TEST_F(ResolveTurnTest, WinnerDamageAndHpChangeFollowCategoryAndSeries) {
    const WinnerCase cases[] = {
        {"equal attacks, close powers", Action(kAttack, 6), Action(kAttack, 8), 57, 50, 0, 0, 0},
        {"equal attacks, truncated loss", Action(kAttack, 6), Action(kAttack, 8), 30, 52, 0, -2, -2},
        {"attack beats stratagem from a fifth", Action(kAttack, 6), Action(kStratagem, 1), 20, 104, 1, 2, 2},
        {"attack short of a fifth", Action(kAttack, 6), Action(kStratagem, 1), 19, 104, 0, -8, -4},
        {"commander stratagem beats attack", Action(kAttack, 6), Action(kStratagem, 12), 100, 104, -1, -10, -5},
        {"countering attack beats commander", Action(kAttack, 6, 0, 12), Action(kStratagem, 12), 100, 104, 1, 10, 10},
        {"stratagem beats troops", Action(kStratagem, 1), Action(kTroops, 8), 10, 500, 1, 1, 0},
        {"troops beat attack from a twentieth", Action(kTroops, 8), Action(kAttack, 6), 5, 100, 1, 0, 0},
        {"anything beats support", Action(kAttack, 6), Action(kStratagem, 14), 10, 900, 1, 1, 1},
        {"series counter", Action(kAttack, 3), Action(kAttack, 4, 3), 10, 90, 1, 1, 1},
        {"countered by series", Action(kAttack, 4, 3), Action(kAttack, 3), 90, 30, -1, -3, -3},
        {"all-out attack doubles the loss", Action(kAttack, 11), Action(kAttack, 6), 0, 30, 0, -3, -6},
        {"light attack halves the loss", Action(kAttack, 9), Action(kAttack, 6), 0, 30, 0, -3, -1},
        {"own stratagem halves the hit", Action(kStratagem, 1), Action(kAttack, 6), 90, 0, 0, 9, 4},
    };
    for (const WinnerCase& c : cases) {
        SetUp();
        Turn(c.own, c.enemy, c.ownPower, c.enemyPower);
        const int hpBefore = world.ownFighter.GetHp();
        const TurnResult r = ResolveTurnState(world, random);
        EXPECT_EQ(r.winner, c.winner) << c.what;
        EXPECT_EQ(r.netDamage, c.netDamage) << c.what;
        EXPECT_EQ(r.hpChange, c.hpChange) << c.what;
        EXPECT_EQ(world.localPlayer.matchup, c.winner) << c.what;
        // Only the own general's HP moves in a player duel.
        EXPECT_EQ(world.ownFighter.GetHp(), hpBefore + std::min(0, r.hpChange)) << c.what;
        EXPECT_EQ(world.enemyFighter.GetHp(), 300) << c.what;
    }
}

// Against bandits and beasts this client alone resolves the turn, and the own action is tested
// first: when each action counters the other, the own prevails. Only between two players, who
// resolve the same turn each from his own side, does such a pair leave neither the winner. The
// losses below are worked out by hand from the rules (armour without defence, HP 300 each).
TEST_F(ResolveTurnTest, AgainstTheComputerTheOwnActionIsTestedFirst) {
    const Array1<GameEntity> moves = test::BuiltMoves(), beasts = test::BuiltBeastAttacks();
    const GameEntity& plain = moves[1];       // 普通攻击: attack, 重击
    const GameEntity& deflect = moves[3];     // 四两拨千斤: attack, 轻击, counters 重击
    const GameEntity& crush = moves[7];       // 一力降十惠: attack, 重击, counters 轻击
    const GameEntity& heal = moves[28];       // 小愈合: stratagem, 辅助系
    const GameEntity& fangs = beasts[8];      // 巨齿獠牙: attack, 重击, counters 轻击
    const GameEntity& claws = beasts[4];      // 百爪挠心: attack, 轻击, counters 重击
    constexpr int kDuel = 1, kComputer = 5;
    const struct {
        const char* what;
        int state;
        const GameEntity &own, &enemy;
        int ownPower, enemyPower;
        int winner, enemyHpLost, ownHpLost;
    } cases[] = {
        // D = 200 div 10 = 20; a 重击 user takes it whole.
        {"bandit: 四两拨千斤 against 一力降十惠", kComputer, deflect, crush, 200, 200, 1, 20, 0},
        // D = 20, halved for the 轻击 user.
        {"bandit: 一力降十惠 against 四两拨千斤", kComputer, crush, deflect, 200, 200, 1, 10, 0},
        {"bandit: 普通攻击 countered by 四两拨千斤", kComputer, plain, deflect, 200, 200, -1, 0, 20},
        {"bandit: neither counters, D = 50 div 10", kComputer, plain, plain, 200, 150, 0, 5, 0},
        {"beast: 四两拨千斤 against 巨齿獠牙", kComputer, deflect, fangs, 200, 200, 1, 20, 0},
        // D = 24, halved for the 轻击 user.
        {"beast: 一力降十惠 against 百爪挠心", kComputer, crush, claws, 240, 200, 1, 12, 0},
        // Prevailing by kind with a negative power: D = -25 div 10 = -2, halved against a
        // stratagem, and a hit costs at least 1.
        {"bandit: a negative winning power hurts its own side", kComputer, plain, heal, -25, 60, 1, 0, 1},
        {"player: 四两拨千斤 against 一力降十惠", kDuel, deflect, crush, 200, 200, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        world.localPlayer.state = c.state;
        world.enemyList.Append(world.enemyFighter);
        world.localPlayer.opponentGeneral = 1;
        Turn(c.own, c.enemy, c.ownPower, c.enemyPower);
        const TurnResult r = ResolveTurnState(world, random);
        EXPECT_EQ(r.winner, c.winner);
        EXPECT_EQ(300 - world.enemyFighter.GetHp(), c.enemyHpLost);
        EXPECT_EQ(300 - world.ownFighter.GetHp(), c.ownHpLost);
    }
}

TEST_F(ResolveTurnTest, ArmourReducesHitsButALosingActionAlwaysCostsOneHp) {
    world.armourTable[1].SetGeneralDefence(50);
    world.armourTable[1].SetTroopDefence(10);
    Turn(Action(kAttack, 6), Action(kAttack, 6), 0, 200);  // D = -20
    EXPECT_EQ(ResolveTurnState(world, random).hpChange, -1);

    SetUp();
    world.armourTable[1].SetGeneralDefence(50);
    world.armourTable[1].SetTroopDefence(10);
    Turn(Action(kAttack, 6), Action(kStratagem, 1), 0, 900);  // D = -90, halved -45, defence (50+10)/2
    EXPECT_EQ(ResolveTurnState(world, random).hpChange, -15);

    SetUp();
    world.armourTable[1].SetGeneralDefence(50);
    GameEntity piercing = Action(kAttack, 6);
    piercing.SetArmourPiercing(1);
    Turn(Action(kAttack, 6), piercing, 0, 200);
    EXPECT_EQ(ResolveTurnState(world, random).hpChange, -20);
}

TEST_F(ResolveTurnTest, ALosingTroopActionCostsTroopsOnly) {
    world.ownFighter.SetTroops(5000);
    Turn(Action(kTroops, 8), Action(kStratagem, 1), 100, 300);  // stratagem beats troops: D = -30
    const TurnResult r = ResolveTurnState(world, random);
    EXPECT_EQ(r.hpChange, 0);
    EXPECT_EQ(world.ownFighter.GetHp(), 300);
    EXPECT_GE(r.troopChange, -30 * 99 - 150);
    EXPECT_LE(r.troopChange, -30 * 99 - 50);
    EXPECT_EQ(world.ownFighter.GetTroops(), 5000 + r.troopChange);

    SetUp();
    world.ownFighter.SetTroops(100);
    Turn(Action(kTroops, 8), Action(kStratagem, 1), 100, 300);
    EXPECT_EQ(ResolveTurnState(world, random).troopChange, -100);  // capped at the troops held
    EXPECT_EQ(world.ownFighter.GetTroops(), 0);
}

TEST_F(ResolveTurnTest, AWinningTroopActionStillCostsTroops) {
    Turn(Action(kTroops, 8), Action(kAttack, 6), 50, 300);  // troops beat the attack
    const TurnResult r = ResolveTurnState(world, random);
    EXPECT_EQ(r.winner, 1);
    EXPECT_LE(r.troopChange, -30);
    EXPECT_GE(r.troopChange, -39);
}

TEST_F(ResolveTurnTest, NemesisKillsOnlyWhenHpDamageWasDealt) {
    world.enemyFighter.SetNemesis(11);
    Turn(Action(kAttack, 6), Action(kAttack, 6), 100, 0);
    TurnResult r = ResolveTurnState(world, random);
    EXPECT_EQ(r.hpChange, 300);
    EXPECT_EQ(r.effects, "赵云正是张飞的克星，一招便将张飞立斩于马下！");

    SetUp();
    world.enemyFighter.SetNemesis(11);
    Turn(Action(kAttack, 6), Action(kAttack, 6), 5, 0);  // D = 0
    r = ResolveTurnState(world, random);
    EXPECT_EQ(r.hpChange, 0);
    EXPECT_EQ(r.effects, "");

    SetUp();
    world.ownFighter.SetNemesis(22);
    Turn(Action(kAttack, 6), Action(kAttack, 6), 0, 20);
    r = ResolveTurnState(world, random);
    EXPECT_EQ(r.hpChange, -2);
    EXPECT_EQ(world.ownFighter.GetHp(), 0);
    EXPECT_EQ(r.effects, "赵云遇上了他的克星张飞，不幸惨遭毒手！");
}

TEST_F(ResolveTurnTest, GoldTheftAndRobbery) {
    world.profile.SetGold(100);
    GameEntity thief = Action(kAttack, 6);
    thief.SetMerit(50);
    Turn(thief, Action(kAttack, 6), 100, 80);  // D = 2
    TurnResult r = ResolveTurnState(world, random);
    EXPECT_EQ(world.profile.GetGold(), 140);
    EXPECT_EQ(r.effects, "赵云抢到了40两黄金！");

    SetUp();
    world.profile.SetGold(30);
    Turn(Action(kAttack, 6), thief, 100, 200);  // D = -10; robbed 50 of 30
    r = ResolveTurnState(world, random);
    EXPECT_EQ(world.profile.GetGold(), 0);
    EXPECT_EQ(r.effects, "赵云被敌军抢去了一些黄金！");
}

TEST_F(ResolveTurnTest, TaskBattleAppliesDamageAndSpillsOverToNeighboursOnly) {
    world.localPlayer.state = 5;
    for (const char* name : {"甲", "乙", "丙", "丁"}) world.enemyList.Append(General(name, 30, 100, 1000));
    world.localPlayer.opponentGeneral = 1;
    GameEntity wide = Action(kStratagem, 1);
    wide.SetArea(2);
    Turn(wide, Action(kTroops, 8), 100, 100);  // stratagem beats troops: D = 10, enemy troops hit
    const TurnResult r = ResolveTurnState(world, random);
    EXPECT_EQ(r.effects, "乙的部队受到了牵连！丙的部队受到了牵连！");
    EXPECT_EQ(world.enemyList[1].GetTroops(), 1000);
    EXPECT_LT(world.enemyList[2].GetTroops(), 1000);
    EXPECT_LT(world.enemyList[3].GetTroops(), 1000);
    EXPECT_EQ(world.enemyList[4].GetTroops(), 1000);
    EXPECT_LE(world.enemyFighter.GetTroops(), 2000 - 10 * 99 - 50);
    EXPECT_EQ(world.enemyFighter.GetHp(), 300);  // a troop action loses troops, not HP
}

TEST_F(ResolveTurnTest, HitWorkFollowsTheWinner) {
    GameEntity own = Action(kAttack, 6);
    own.SetHitValue(10);
    GameEntity enemy = Action(kStratagem, 1);
    enemy.SetHitValue(30);
    Turn(own, enemy, 100, 100);
    ResolveTurnState(world, random);
    EXPECT_EQ(world.ownAction.GetHitWork(), 49);  // 49 - 0 against a stratagem
    EXPECT_EQ(world.enemyAction.GetHitWork(), 30);
}

}  // namespace
}  // namespace lc::testing
