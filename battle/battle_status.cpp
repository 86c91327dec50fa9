/*
 * Builds a text card of a fighting general from the world's tables and name arrays, then either
 * shows it in the display box or sends it to one peer as PeerText. A relayed peer query reaches
 * ShowBattleGeneralStatus with the sender's index as text. The card is built under the world lock,
 * and the lock is released before the send or the display.
 */
#include "battle/battle_status.h"

#include <optional>

#include "battle/duel_end.h"
#include "shell/show_in_display_box.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {

std::string BattleGeneralCard(const WorldState& world, const GameEntity& g, bool ownLabel) {
    const GameEntity blank;
    const GameEntity* weaponRecord = FindById(world.weaponTable, g.GetWeaponAt(1));
    const GameEntity* armourRecord = FindById(world.armourTable, g.GetArmourAt(1));
    // A weapon or armour id missing from its table falls back to the blank entity, so the card
    // keeps its weapon and armour lines.
    const GameEntity& w = weaponRecord ? *weaponRecord : blank;
    const GameEntity& a = armourRecord ? *armourRecord : blank;
    std::string card = ownLabel ? "将士：" : "敌人：";
    card += g.GetName() + "：\r\n" + g.GetDescription();
    card += "\r\n所属：" + WordAt(world.factionNames, g.GetFaction());
    card += "，官阶：" + Dec(g.GetLevel()) + "级，\r\n体力上限：" + Dec(g.GetMaxHp());
    // The 100LL makes the multiplication run in long long, so a large command cannot overflow int.
    card += "，兵力上限：" + Dec(g.GetCommand() * 100LL);
    card += "，\r\n武力：" + Dec(g.GetForce()) + "，谋略：" + Dec(g.GetStrategy()) + "，学识：" + Dec(g.GetLearning());
    card += "，\r\n速度：" + Dec(g.GetSpeed()) + "，忠诚：" + Dec(g.GetLoyalty()) + "，威望:" + Dec(g.GetPrestige());
    card += "，\r\n招式：" + Dec(g.GetMoveCount()) + "，特技：";
    if (g.GetSkillCount() == 0) card += "无。";
    // Each skill name is followed by "，", and a skill id missing from the table adds an empty
    // name.
    for (int skill : g.Skills()) {
        const GameEntity* record = FindById(world.skillTable, skill);
        card += (record ? record->GetName() : std::string()) + "，";
    }
    card += "\r\n武器：" + w.GetName() + "，" + WordAt(world.weaponClassNames, w.GetCategory()) +
            WordAt(world.formNames, w.GetSeries());
    card += "，武力+" + Dec(w.GetForce()) + "，计策+" + Dec(w.GetStrategy()) + "，" + w.GetDescription();
    card += "\r\n防具：" + a.GetName() + "，" + WordAt(world.formNames, a.GetSeries());
    card += "，防将：" + Dec(a.GetGeneralDefence()) + "，防兵：" + Dec(a.GetTroopDefence()) + "。";
    return card;
}

void ShowBattleGeneralStatus(Game& game, const std::string& requester, bool enemy) {
    // The requester is the asking peer's index field as received.
    std::optional<int> peer;
    if (!requester.empty()) {
        peer = ParseNumber(requester);
        // A requester that does not parse, or is below 1, drops the request: nothing is shown or
        // sent.
        if (!peer || *peer < 1) return;
    }
    std::string card;
    int self = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        const WorldState& world = game.world;
        const GameEntity subject = enemy ? world.enemyFighter.Clone() : world.ownFighter.Clone();
        // A peer who asks sees the card labelled "敌人：", since to him this general is the enemy.
        card = BattleGeneralCard(world, subject, requester.empty() && !enemy);
        self = world.localPlayer.playerId;
    }
    // With a peer the card only goes out; it is never shown locally.
    if (peer) {
        // The result of the send is not looked at.
        game.platform.client.Send(WriteMessage(PeerText{self, *peer, card}));
        return;
    }
    ShowInDisplayBox(game, card);
}

void HandlePeerGeneralStatusQuery(Game& game, std::string_view text) {
    // The sender index is written as six-wide text and parsed back in ShowBattleGeneralStatus, so
    // a query takes the same path as a local request.
    const ReadResult<PeerGeneralStatusQuery> query = ReadRelayed<PeerGeneralStatusQuery>(text);
    // Only the opponent of the running duel may look at the own general.
    if (query && IsDuelOpponent(game, query->senderIndex))
        ShowBattleGeneralStatus(game, Fixed(query->senderIndex, 6), false);
}

}  // namespace lc
