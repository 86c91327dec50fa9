#include "client/menu_generals_list.h"

#include <optional>

#include "audio/sound_effects.h"
#include "battle/battle_status.h"
#include "shell/own_generals_list.h"
#include "client/request_turn.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

enum class Step { Busy, Ban, AskPeer, Nothing, EnemyStatus, OwnList };

}  // namespace

void OnMenuGeneralsList(Game& game) {
    Step step;
    std::optional<PeerGeneralStatusQuery> query;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        PlayerRecord& me = world.localPlayer;
        const bool inTurn = world.listMode == ListMode::BattleActions || world.listMode == ListMode::TurnRunning;
        if (me.state == 1 && inTurn) {
            if (IsBusy(game.platform.timer, me)) {
                step = Step::Busy;
            } else if (world.ownFighter.GetExtraActions() > 0) {
                world.ownFighter.SetExtraActions(world.ownFighter.GetExtraActions() - 1);
                me.busy = 2;
                query = PeerGeneralStatusQuery{me.playerId, me.opponentId};
                step = Step::AskPeer;
            } else {
                step = Step::Ban;
            }
        } else if (me.state == 1 && !world.ownFighter.GetName().empty()) {
            step = Step::Nothing;
        } else if (me.state == 5 && !world.ownFighter.GetName().empty() && !world.enemyFighter.GetName().empty()) {
            step = Step::EnemyStatus;
        } else {
            step = Step::OwnList;
        }
    }
    switch (step) {
        case Step::Busy: PlaySoundEffect(game, "busy"); break;
        case Step::Ban: PlaySoundEffect(game, "ban"); break;
        // The answer comes back as the peer's text; a lost connection shows with the next request.
        case Step::AskPeer: game.platform.client.Send(WriteMessage(*query)); break;
        case Step::Nothing: break;
        case Step::EnemyStatus: ShowBattleGeneralStatus(game, "", true); break;
        case Step::OwnList:
            ShowOwnGeneralsList(game);
            PlaySoundEffect(game, "list");
            break;
    }
}

}  // namespace lc
