#include "battle/use_battle_move.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_setup.h"
#include "battle/peer_battle_relay.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "core/vocabulary.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "protocol/wire_messages.h"
#include "support/temp_folder.h"

namespace lc::testing {
namespace {

class BattleGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless = std::make_unique<HeadlessPlatform>(folder.Path());
        game = std::make_unique<Game>(headless->platform);
        FillVocabulary(game->world);
        SetUpGameData(game->world);
        World& w = game->world;
        w.ownFighter = w.roster[5].Clone();
        w.enemyFighter = w.roster[6].Clone();
        w.ownGenerals.Append(w.ownFighter);
        w.localPlayer.fighterIndex = 1;
        w.localPlayer.state = 5;
        w.enemyActionMenu.Append(w.moveTable[1]);
        w.enemyFighter.SetMoveCount(1);
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& file : headless->audio.effects) names.push_back(file.stem().string());
        return names;
    }

    TempFolder folder;
    std::unique_ptr<HeadlessPlatform> headless;
    std::unique_ptr<Game> game;
};

TEST_F(BattleGameTest, AnItemLosesAUseAndLeavesTheMenuWhenSpent) {
    World& w = game->world;
    GameEntity item = w.itemTable[4].Clone();
    item.SetLevel(1);
    w.ownItems.Append(item);
    ResetOwnItemUses(w);
    w.ownActionMenu.Append(w.moveTable[1]);
    w.ownActionMenu.Append(w.ownItems[1]);
    UseBattleMove(*game, 2);
    EXPECT_EQ(w.ownItems[1].GetTroops(), 0);
    EXPECT_EQ(w.ownActionMenu.Count(), 1);
    EXPECT_EQ(w.comboTracker.GetKeyItemAt(1), 4);
    // The computer answered and the turn was resolved and told.
    EXPECT_EQ(w.listMode, ListMode::TurnRunning);
    EXPECT_EQ(w.profile.GetBattleRound(), 1);
    EXPECT_NE(headless->window.Text(Control::DisplayBox).find("第1回合结束"), std::string::npos);
}

TEST_F(BattleGameTest, AParalysedGeneralIsRefusedEveryAttackButTheFirst) {
    World& w = game->world;
    w.ownFighter.SetParalysis(2);
    w.ownActionMenu.Append(w.moveTable[1]);
    GameEntity attack = w.moveTable[2].Clone();
    attack.SetCategory(1);
    w.ownActionMenu.Append(attack);
    UseBattleMove(*game, 2);
    EXPECT_EQ(Sounds().back(), "p" + std::to_string(w.ownFighter.GetKindCode()) + "_impatient");
    EXPECT_EQ(w.ownActionMenu.Count(), 2);
    EXPECT_EQ(w.profile.GetBattleRound(), 0);
    UseBattleMove(*game, 1);
    EXPECT_EQ(w.profile.GetBattleRound(), 1);
    EXPECT_EQ(w.ownActionMenu.Count(), 2);  // the plain attack stays
}

TEST_F(BattleGameTest, APeerMoveOutsideTheTablesIsDropped) {
    World& w = game->world;
    w.localPlayer.state = 1;
    w.localPlayer.opponentId = 9;
    w.localPlayer.opponentGeneral = w.enemyFighter.GetId();
    BattleMove move{.senderIndex = 9, .peerIndex = 1, .actionKind = 1, .actionId = 99,
                    .weapon = w.enemyFighter.GetWeaponAt(1), .armour = w.enemyFighter.GetArmourAt(1), .power = 40};
    ReceiveBattleMove(*game, WriteRelayed(move));  // move 99 does not exist
    EXPECT_EQ(w.localPlayer.opponentAction, 0);
    move.actionId = 2;
    move.senderIndex = 8;  // not the opponent
    ReceiveBattleMove(*game, WriteRelayed(move));
    EXPECT_EQ(w.localPlayer.opponentAction, 0);
    move.senderIndex = 9;
    ReceiveBattleMove(*game, WriteRelayed(move));
    EXPECT_EQ(w.localPlayer.opponentAction, 2);
    EXPECT_EQ(w.enemyAction.GetName(), w.moveTable[2].GetName());
    EXPECT_EQ(w.localPlayer.opponentPower, 40);
}

TEST_F(BattleGameTest, BattleStartSetsTheCityAtStakeAndOpensTheGeneralsList) {
    World& w = game->world;
    w.localPlayer.state = 0;
    HandleBattleStart(*game, WriteMessage(BattleStart{53, 7, "对手"}));
    EXPECT_EQ(w.localPlayer.battleCityX, 5);
    EXPECT_EQ(w.localPlayer.battleCityY, 3);
    EXPECT_EQ(w.localPlayer.opponentId, 7);
    EXPECT_EQ(w.localPlayer.opponentName, "对手");
    EXPECT_EQ(w.localPlayer.state, 1);
    EXPECT_EQ(Sounds().front(), "oppose");
    EXPECT_EQ(w.listMode, ListMode::Generals);
    EXPECT_FALSE(headless->window.Enabled(Control::InputBox));
}

TEST_F(BattleGameTest, AGeneralBelowTenHpIsNotSentOut) {
    World& w = game->world;
    w.ownGenerals[1].SetHp(9);
    w.ownFighter = GameEntity();
    SendGeneralToBattle(*game, 1);
    EXPECT_EQ(w.ownFighter.GetId(), 0);
    EXPECT_EQ(headless->window.Text(Control::DisplayBox), w.ownGenerals[1].GetName() + "已经奄奄一息，无法出战了！");
    EXPECT_EQ(Sounds().back(), "ban");
}

}  // namespace
}  // namespace lc::testing
