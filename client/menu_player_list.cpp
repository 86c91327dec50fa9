#include "client/menu_player_list.h"

#include "audio/sound_effects.h"
#include "client/outside_game.h"
#include "shell/connection_failure.h"
#include "client/player_record_query.h"
#include "client/request_turn.h"
#include "shell/show_in_display_box.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {

void ShowTaskEnemies(Game& game) {
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        text = world.localPlayer.nickname + "面前有" + Dec(world.enemyList.Count()) + "名敌人：";
        for (const GameEntity& enemy : world.enemyList)
            text += "\r\n" + enemy.GetName() + "，体力" + Dec(enemy.GetHp()) + "，兵力" + Dec(enemy.GetTroops()) + "，";
    }
    ShowInDisplayBox(game, text);
}

void OnMenuPlayerList(Game& game) {
    int state, listMode, opponent;
    {
        std::lock_guard lock(game.world.worldMutex);
        state = game.world.localPlayer.state;
        listMode = game.world.listMode;
        opponent = game.world.localPlayer.opponentId;
    }
    const bool inTurn = listMode == ListMode::BattleActions || listMode == ListMode::TurnRunning;
    if ((state == 1 || state == 5) && inTurn) {
        PlaySoundEffect(game, "ban");
    } else if (state == 1) {
        RequestPlayerRecord(game, opponent);
    } else if (state == 5) {
        ShowTaskEnemies(game);
    } else if (!RefusedOutsideGame(game) && TakeRequestTurn(game)) {
        SendToServer(game, WriteMessage(PlayerListQuery{}));
    }
}

}  // namespace lc
