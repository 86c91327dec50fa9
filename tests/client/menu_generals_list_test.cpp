// "查看将士列表(&J)" by situation.
#include "client/menu_generals_list.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class GeneralsListMenu : public ConnectedClient {};

TEST_F(GeneralsListMenu, DuringADuelTurnEachAskSpendsAnExtraActionAndTheFourthIsRefused) {
    W().localPlayer.state = 1;
    W().localPlayer.opponentId = 31;
    W().listMode = ListMode::BattleActions;
    W().ownFighter = General("甲");
    W().ownFighter.SetExtraActions(3);
    for (int left : {2, 1, 0}) {
        W().localPlayer.busy = 0;
        OnMenuGeneralsList(*game);
        EXPECT_EQ(Sent(), "kk     7    31jj");
        EXPECT_EQ(W().ownFighter.GetExtraActions(), left);
        EXPECT_EQ(W().localPlayer.busy, 2);
    }
    OnMenuGeneralsList(*game);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"busy"});
    W().localPlayer.busy = 0;
    OnMenuGeneralsList(*game);
    EXPECT_EQ(Sounds().back(), "ban");
    EXPECT_TRUE(NothingSent());
}

TEST_F(GeneralsListMenu, OutsideATurnListsTheOwnGeneralsOrDoesNothingWithAGeneralOut) {
    W().ownGenerals.Append(General("甲"));
    W().localPlayer.state = 1;
    W().listMode = ListMode::AfterBattle;
    W().ownFighter = General("甲");
    OnMenuGeneralsList(*game);
    EXPECT_EQ(W().listMode, ListMode::AfterBattle);
    EXPECT_TRUE(Sounds().empty());
    W().localPlayer.state = 0;
    OnMenuGeneralsList(*game);
    EXPECT_EQ(W().listMode, ListMode::Generals);
    EXPECT_EQ(Window().ItemCount(Control::SelectionList), 2);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"list"});
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace lc::testing
