// "查看本次战绩(&H)".
#include "client/menu_battle_record.h"
#include "connected_client.h"

namespace lc::testing {
namespace {

class BattleRecordMenu : public ConnectedClient {};

TEST_F(BattleRecordMenu, ShowsTheWholeRecordOutsideAFight) {
    W().profile.SetScore(1500);  // army power 50: still a new player
    W().profile.SetGold(320);
    W().currentTask.SetName("剿匪");
    W().currentTask.SetDescription("剿灭山贼");
    W().currentTask.SetStatus(1);
    GameEntity item;
    item.SetName("金创药");
    item.SetLevel(2);
    W().ownItems.Append(item);
    item.SetName("残片");
    W().foundScraps.Append(item);
    PlayerRecord& me = W().localPlayer;
    me.battles = 5, me.wins = 3, me.losses = 1, me.escapes = 1, me.surrenders = 0;
    me.history = {"第一行"};
    OnMenuBattleRecord(*game);
    EXPECT_EQ(Display(),
              "张三总共得分1500，黄金320两。\r\n现在处于新人状态。\r\n帐下共有0名将士。\r\n当前任务：剿灭山贼已完成。\r\n"
              "当前拥有以下道具：\r\n2级金创药，在战场上共搜寻到以下物品：\r\n残片，\r\n一共经历了5场战役，胜仗3次，败仗1次，"
              "逃跑1次，投降0次。\r\n第一行\r\n");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"check"});
    EXPECT_TRUE(NothingSent());
}

TEST_F(BattleRecordMenu, NewPlayerMarkAndTaskWordingFollowTheRecord) {
    struct Case {
        int score, taskStatus;
        bool newPlayer;
        std::string taskLine;
    } cases[] = {{1529, -1, true, "当前任务：护送已失败\r\n"}, {1530, 0, false, "当前任务：护送\r\n"}};
    W().currentTask.SetName("护送");
    W().currentTask.SetDescription("护送");
    for (const Case& c : cases) {
        W().profile.SetScore(c.score);
        W().currentTask.SetStatus(c.taskStatus);
        OnMenuBattleRecord(*game);
        EXPECT_EQ(Display().find("现在处于新人状态。") != std::string::npos, c.newPlayer) << c.score;
        EXPECT_NE(Display().find(c.taskLine), std::string::npos) << c.score;
    }
}

TEST_F(BattleRecordMenu, InAFightWithoutAGeneralOutItIsRefused) {
    W().localPlayer.state = 5;
    Window().SetText(Control::DisplayBox, "原文");
    OnMenuBattleRecord(*game);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ban"});
    EXPECT_EQ(Display(), "原文");
}

}  // namespace
}  // namespace lc::testing
