#include "client/peer_relay_client.h"

#include <mutex>

#include "audio/sound_effects.h"
#include "battle/battle_status.h"
#include "battle/campaign_end.h"
#include "battle/peer_battle_relay.h"
#include "battle/taunts.h"
#include "battle/win_duel.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

struct PeerRow {
    std::string_view key;  // as MessageKey gives it for the relayed form
    void (*handle)(Game&, std::string_view text);
};

constexpr PeerRow kPeerRows[] = {
    {PeerRecordQuery::kKey, HandlePeerRecordQuery},
    {PeerGeneralStatusQuery::kKey, HandlePeerGeneralStatusQuery},
    {PeerTaunt::kKey, HandlePeerTaunt},
    {PeerText::kKey, ShowPeerText},
    {FieldGeneral::kKey, ReceiveFieldGeneral},
    {BattleMove::kKey, ReceiveBattleMove},
    {GeneralFallen::kKey, HandleGeneralFallen},
    {BattleWithdrawal::kKey, HandleBattleWithdrawal},
};

// In a battle the generals garrisoned in the city at stake fight (those with the player when
// no city is at stake).
bool IsInTheField(const PlayerRecord& self, const GameEntity& general) {
    return (self.state == 1 || self.state == 5) && general.GetMapX() == self.battleCityX &&
           general.GetMapY() == self.battleCityY;
}

}  // namespace

void HandlePeerRelay(Game& game, std::string_view text) {
    const std::string key = MessageKey(text, PeerForm::Relayed);
    for (const PeerRow& row : kPeerRows) {
        if (row.key == key) {
            row.handle(game, text);
            return;
        }
    }
}

void HandlePeerRecordQuery(Game& game, std::string_view text) {
    if (const ReadResult<PeerRecordQuery> query = ReadRelayed<PeerRecordQuery>(text)) SendRecordToPeer(game, query->senderIndex);
}

void ShowPeerText(Game& game, std::string_view text) {
    const ReadResult<PeerText> peerText = ReadRelayed<PeerText>(text);
    if (!peerText) return;
    PlaySoundEffect(game, "message");
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, peerText->text);
    window.SetFocus(Control::DisplayBox);
}

std::string OwnRecordText(const WorldState& world) {
    const PlayerRecord& self = world.localPlayer;
    std::string text = self.nickname + "总共得分" + Dec(world.profile.GetScore()) + "，黄金" + Dec(world.profile.GetGold()) +
                       "两。\r\n一共经历了" + Dec(self.battles) + "场战役，胜仗" + Dec(self.wins) + "次，败仗" +
                       Dec(self.losses) + "次，逃跑" + Dec(self.escapes) + "次，投降" + Dec(self.surrenders) +
                       "次。\r\n帐下共有" + Dec(world.ownGenerals.Count()) + "名将士：";
    for (const GameEntity& general : world.ownGenerals) {
        text += "\r\n" + general.GetName();
        if (IsInTheField(self, general)) text += "，临战中";
        text += "，体力" + Dec(general.GetHp()) + "，带兵" + Dec(general.GetTroops()) + "，";
    }
    return text;
}

void SendRecordToPeer(Game& game, int requester) {
    PeerText answer;
    answer.peerIndex = requester;
    {
        std::lock_guard lock(game.world.worldMutex);
        answer.senderIndex = game.world.localPlayer.playerId;
        answer.text = OwnRecordText(game.world);
    }
    SendToServer(game, WriteMessage(answer));
}

}  // namespace lc
