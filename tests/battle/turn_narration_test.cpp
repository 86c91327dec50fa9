#include "battle/turn_narration.h"

#include "core/list_mode.h"
#include "turn_fixture.h"

namespace lc::testing {
namespace {

class TurnNarrationTest : public TurnFixture {
protected:
    void Prepare(int matchup) {
        world.ownAction = Action(1, 6);
        world.ownAction.SetName("突刺");
        world.enemyAction = Action(2, 1);
        world.enemyAction.SetName("火计");
        world.enemyWeapon.SetName("丈八蛇矛");
        world.localPlayer.ownPower = 57;
        world.localPlayer.opponentPower = 50;
        world.localPlayer.matchup = matchup;
        world.localPlayer.opponentAction = 3;
        world.gameClock = 77;
    }
};

TEST_F(TurnNarrationTest, AWonTurnIsToldWithTheEnemysLoss) {
    Prepare(1);
    world.ownFighter.SetTroops(1990);
    const std::string text = NarrateTurnState(world, 0, -10, "");
    EXPECT_EQ(text,
              "赵云手中青釭剑一招突刺对张飞一招火计！\r\n步兵57:火系50。结果：张飞损兵折将！\r\n赵云损失了10名兵卒！"
              "\r\n第1回合结束，赵云目前体力300，兵力1990人。");
    EXPECT_EQ(world.listMode, ListMode::TurnRunning);
    EXPECT_EQ(world.localPlayer.battleLog[world.localPlayer.battleLog.Count()],
              "赵云手中青釭剑一招突刺对张飞一招火计！\r\n步兵57:火系50。");
    EXPECT_EQ(world.localPlayer.lastActionTime, 77);
    EXPECT_EQ(world.localPlayer.opponentAction, 0);
    EXPECT_EQ(world.localPlayer.ownPower, 0);
}

TEST_F(TurnNarrationTest, ADrawnTurnIsToldWithTheOwnLoss) {
    Prepare(0);
    world.profile.SetBattleRound(4);
    const std::string text = NarrateTurnState(world, 0, 0, "赵云中毒了！");
    EXPECT_EQ(text,
              "赵云手中青釭剑一招突刺对张飞一招火计！\r\n步兵57:火系50。结果：赵云中毒了！赵云损失了0点体力和0名兵卒！"
              "\r\n第5回合结束，赵云目前体力300，兵力2000人。");
}

// The result names the general who lost HP, whoever prevailed: with a negative power the side
// that prevails is the one hit (and the other side's client tells the mirror of it).
TEST_F(TurnNarrationTest, TheResultNamesTheGeneralWhoLostHp) {
    const struct {
        int matchup, hpChange, troopChange;
        const char* result;
    } cases[] = {
        {1, 0, -10, "张飞损兵折将！\r\n赵云损失了10名兵卒！"},
        {0, 0, 0, "赵云损失了0点体力和0名兵卒！"},
        {-1, 0, 0, "赵云损失了0点体力和0名兵卒！"},
        {1, 4, 0, "张飞损兵折将！\r\n"},
        {-1, 3, 0, "张飞损兵折将！\r\n"},
        {-1, -5, 0, "赵云损失了5点体力和0名兵卒！"},
        {1, -1, 0, "赵云损失了1点体力和0名兵卒！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.matchup) + " " + std::to_string(c.hpChange));
        SetUp();
        Prepare(c.matchup);
        world.profile.SetBattleRound(0);
        const std::string text = NarrateTurnState(world, c.hpChange, c.troopChange, "");
        EXPECT_NE(text.find(std::string("结果：") + c.result + "\r\n第1回合结束"), std::string::npos) << text;
    }
}

TEST_F(TurnNarrationTest, TurnStatusesFollowTheLoss) {
    struct Case {
        int hpAfter, hpChange, category, status;
    } cases[] = {{30, -11, 0, 1}, {30, -10, 0, 0}, {0, -40, 1, 5}, {0, -40, 0, 2}};
    for (const Case& c : cases) {
        Prepare(-1);
        world.ownFighter.SetHp(c.hpAfter);
        world.ownFighter.SetCategory(c.category);
        NarrateTurnState(world, c.hpChange, 0, "");
        EXPECT_EQ(world.ownFighter.GetStatus(), c.status) << c.hpAfter << " " << c.hpChange;
        EXPECT_EQ(world.enemyFighter.GetStatus(), 0);
        EXPECT_EQ(world.localPlayer.lastDamage, c.hpChange);
    }
    Prepare(1);
    NarrateTurnState(world, 150, 0, "");  // the enemy's HP is untouched on this client: 150 > 300 / 3
    EXPECT_EQ(world.enemyFighter.GetStatus(), 1);
}

}  // namespace
}  // namespace lc::testing
