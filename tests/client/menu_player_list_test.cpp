// "查看玩家列表(&P)" by situation.
#include "client/menu_player_list.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class PlayerListMenu : public ConnectedClient {};

TEST_F(PlayerListMenu, OutsideAFightAsksTheServerOncePerBusySpell) {
    OnMenuPlayerList(*game);
    EXPECT_EQ(Sent(), "ffhh");
    EXPECT_EQ(W().localPlayer.busy, 2);
    OnMenuPlayerList(*game);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"busy"});
    EXPECT_TRUE(NothingSent());
}

TEST_F(PlayerListMenu, InADuelOutsideTheTurnAsksTheOpponentNotTheServer) {
    W().localPlayer.state = 1;
    W().localPlayer.opponentId = 31;
    W().listMode = ListMode::Generals;
    OnMenuPlayerList(*game);
    EXPECT_EQ(Sent(), "kk     7    31aa");
}

TEST_F(PlayerListMenu, InATaskBattleShowsTheEnemiesAndSendsNothing) {
    W().localPlayer.state = 5;
    GameEntity bandit;
    bandit.SetName("山贼");
    bandit.SetHp(40);
    bandit.SetTroops(300);
    W().enemyList.Append(bandit);
    bandit.SetName("贼首");
    W().enemyList.Append(bandit);
    OnMenuPlayerList(*game);
    EXPECT_EQ(Display(), "张三面前有2名敌人：\r\n山贼，体力40，兵力300，\r\n贼首，体力40，兵力300，");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"check"});
    EXPECT_TRUE(NothingSent());
}

TEST_F(PlayerListMenu, DuringATurnItIsRefused) {
    for (int state : {1, 5})
        for (int mode : {ListMode::BattleActions, ListMode::TurnRunning}) {
            W().localPlayer.state = state;
            W().listMode = mode;
            OnMenuPlayerList(*game);
            EXPECT_EQ(Sounds().back(), "ban");
        }
    EXPECT_EQ(Sounds().size(), 4u);
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace lc::testing
