/*
 * Fights a siege of another player's city. BesiegeCity runs Besiege under the world lock. Besiege
 * checks the attacker and his general, then either returns a CityDuel when the owner is online and
 * idle, or computes losses through Losses, applies them and sends the reports. The duel starts
 * only after the lock is released, because StartPlayerBattle takes the lock itself.
 * AnswerCityAttack checks the sender under its own hold, and BesiegeCity then locks again.
 */
#include "server/city_siege.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "roster/roster_id.h"
#include "server/admission/new_games.h"
#include "server/city_garrison.h"
#include "server/offline_events.h"
#include "server/player_battle.h"
#include "server/player_reports.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

constexpr int kSiegeCost = 10;
constexpr int kAttackMinStamina = 30;  // the client's rule: a weaker general cannot attack

// The attack as the client's rules allow it: from the city itself, by a general of his who is
// fit to fight and guards no city.
bool MayAttackFrom(const PlayerRecord& attacker, const GameEntity& general, int x, int y) {
    // A column of 0 or less means the general guards no city; stamina is read through GetHp.
    return attacker.mapX == x && attacker.mapY == y && general.GetMapX() <= 0 && general.GetHp() >= kAttackMinStamina;
}

// What the siege does to the attacker A, the defender D and the city, from the values before.
struct SiegeLosses {
    int attackerStamina = 0;  // LA
    int attackerTroops = 0;   // TA
    int defenderStamina = 0;  // LD
    int defenderTroops = 0;   // TD
    int defence = 0;          // LC
};

// A general who still stands keeps at least 1 stamina; none gains any.
int StaminaLoss(int loss, int stamina) {
    // For example, a loss of 12 against 5 stamina becomes 4, and 0 stamina gives -1, which is
    // raised to 0.
    if (loss >= stamina) loss = stamina - 1;
    return std::max(loss, 0);
}

SiegeLosses Losses(const WorldState& world, Random15& random, const std::vector<int>& garrison, const GameEntity& a,
                   const GameEntity& d, int defence) {
    // g1 sums troops/100 plus force over the whole garrison, and g2 sums learning plus strategy.
    int g1 = 0, g2 = 0;
    for (const int id : garrison) {
        const GameEntity& member = world.roster[id];
        g1 += member.GetTroops() / 100 + member.GetForce();
        g2 += member.GetLearning() + member.GetStrategy();
    }
    // For example, a defence of 100 gives f = 20, which weakens the attacker's blows on the
    // defender. In the final stage f is 0.
    const int f = world.serverState.finalStage != 0 ? 0 : defence / 5;
    SiegeLosses loss;
    // With g1 = 250 and a defence of 100, the attacker loses (250 + 100) / 100 + 1 = 4 stamina,
    // capped so that at least 1 remains.
    loss.attackerStamina = StaminaLoss((g1 + defence) / 100 + 1, a.GetHp());
    loss.attackerTroops = std::clamp(g2 + defence + random.Range(10, 99), 0, std::max(a.GetTroops(), 0));
    // For example, force 90 with 2000 troops against f = 20 gives (90 + 20 - 20) / 20 = 4; a
    // negative result deals no stamina loss.
    const int ld = (a.GetForce() + a.GetTroops() / 100 - f) / 20;
    loss.defenderStamina = ld < 0 ? 0 : StaminaLoss(ld, d.GetHp());
    const int td = (a.GetStrategy() + a.GetLearning() - f) * 5 + random.Range(0, 49);
    loss.defenderTroops = std::clamp(td, 0, std::max(d.GetTroops(), 0));
    // The city's defence loss depends only on the attacker's own values, and is capped at the
    // defence the city has.
    const int lc = (a.GetHp() + a.GetSpeed() + a.GetLoyalty() + a.GetPrestige()) / 80;
    loss.defence = std::clamp(lc, 0, std::max(defence, 0));
    return loss;
}

// What to do once the world lock is released: a city duel goes to StartPlayerBattle, which
// takes the lock itself.
struct CityDuel {
    std::string attackerAddress;
    std::string ownerNickname;
    int city = 0;
};

std::optional<CityDuel> Besiege(Game& game, int playerIndex, int x, int y, int generalId) {
    World& world = game.world;
    MapCell* cell = CellAt(world.mapGrid, x, y);
    if (cell == nullptr || !IsRosterId(generalId) || !world.playerTable.Contains(playerIndex)) return std::nullopt;
    GameEntity& a = world.roster[generalId];
    PlayerRecord& attacker = world.playerTable[playerIndex];
    if (a.GetOwner() != playerIndex || !MayAttackFrom(attacker, a, x, y)) return std::nullopt;
    const std::string& cellName = cell->GetName();
    const int ownerIndex = cell->GetOwner();
    if (ownerIndex < 1 || !world.playerTable.Contains(ownerIndex)) {
        SendTo(game, attacker.clientAddress, DisplayText{cellName + "无人守卫，如果你符合条件，请按F5刷新后再占领城池。"});
        return std::nullopt;
    }
    // Attacking one's own city is dropped silently.
    if (ownerIndex == playerIndex) return std::nullopt;
    PlayerRecord& owner = world.playerTable[ownerIndex];
    // An online owner in state 0 gets a duel, and nothing in the world is changed here; no play is
    // noted and no gold is taken.
    if (!owner.clientAddress.empty() && owner.state == 0)
        return CityDuel{attacker.clientAddress, owner.nickname, CellIdOf(x, y)};
    NotePlayed(world, playerIndex);

    const std::vector<int> garrison = GarrisonOf(world, x, y);
    // A city with no garrisoned general cannot draw a defender, so it is freed instead of fought
    // over.
    if (garrison.empty()) {
        // Nobody holds the walls: the city falls free and the attacker may occupy it.
        cell->SetOwner(0);
        const std::string line = cellName + "无人把守，重新轮为一座空城。";
        AppendNews(world, line);
        if (owner.clientAddress.empty()) AppendOfflineEvent(owner, line);
        SendTo(game, attacker.clientAddress, DisplayText{cellName + "无人守卫，如果你符合条件，请按F5刷新后再占领城池。"});
        return std::nullopt;
    }

    // The defender is drawn uniformly from the garrison; the draw from 1 to size is shifted down
    // to a vector index.
    GameEntity& d = world.roster[garrison[game.random.Range(1, static_cast<int>(garrison.size())) - 1]];
    const int defence = cell->GetDefence();
    const SiegeLosses loss = Losses(world, game.random, garrison, a, d, defence);
    ChangeCityDefence(*cell, -loss.defence);
    d.SetHp(d.GetHp() - loss.defenderStamina);
    d.SetTroops(d.GetTroops() - loss.defenderTroops);
    a.SetHp(a.GetHp() - loss.attackerStamina);
    a.SetTroops(a.GetTroops() - loss.attackerTroops);
    // For example, losses of 4 stamina, 250 troops and 5 defence give (4 + 2 + 5) / 5 = 2 points.
    const int points = (loss.defenderStamina + loss.defenderTroops / 100 + loss.defence) / 5;
    // The siege costs 10 gold, but gold never falls below 0.
    attacker.gold = std::max(attacker.gold - kSiegeCost, 0);
    AddWithinBounds(attacker.score, points);

    std::string report = a.GetName() + "对" + cellName + "发起了猛攻！" + d.GetName() + "统兵严守城池。\r\n结果，" +
                         a.GetName() + "损失了" + Dec(loss.attackerStamina) + "点体力和" + Dec(loss.attackerTroops) +
                         "名兵卒，" + d.GetName() + "损失了" + Dec(loss.defenderStamina) + "点体力和" +
                         Dec(loss.defenderTroops) + "名兵卒，" + cellName + "城防下降" + Dec(loss.defence) + "点！";
    int surrendered = 0;
    // Only in the final stage does a defender with at most 1 stamina and no troops surrender. He
    // changes owner and leaves his post.
    if (world.serverState.finalStage != 0 && d.GetHp() <= 1 && d.GetTroops() <= 0) {
        d.SetHp(1);
        d.SetOwner(playerIndex);
        d.SetMapX(0);
        d.SetMapY(0);
        surrendered = d.GetId();
        report += "\r\n" + d.GetName() + "见兵临城下，大势已去，终于出城投降，归顺了" + attacker.nickname + "。";
        // A garrison of one was the defender alone, so after his surrender the city is left empty
        // and freed.
        if (garrison.size() == 1) {
            cell->SetOwner(0);
            report += "\r\n" + cellName + "无人把守，重新轮为一座空城。";
        }
    }

    SendTo(game, attacker.clientAddress,
           SiegeReport{a.GetId(), a.GetHp(), a.GetTroops(), attacker.score, x, y, cell->GetDefence(), surrendered, 1,
                       report + "\r\n" + attacker.nickname + "获得" + Dec(points) + "分。"});
    AppendNews(world, a.GetName() + "对" + cellName + "发起了猛攻！" + (surrendered != 0 ? d.GetName() + "投降！" : ""));
    // The owner's report carries 1 while the city keeps an owner, and 0 once a surrender has freed
    // it.
    if (!owner.clientAddress.empty())
        SendTo(game, owner.clientAddress,
               SiegeReport{d.GetId(), d.GetHp(), d.GetTroops(), 0, x, y, cell->GetDefence(), surrendered,
                           cell->GetOwner() != 0 ? 1 : 0, report});
    else
        AppendOfflineEvent(owner, report);
    // After a siege fought here there is nothing left to do outside the lock.
    return std::nullopt;
}

}  // namespace

void BesiegeCity(Game& game, int playerIndex, int x, int y, int general) {
    std::optional<CityDuel> duel;
    {
        std::lock_guard lock(game.world.worldMutex);
        duel = Besiege(game, playerIndex, x, y, general);
    }
    // StartPlayerBattle takes the world lock itself, so it is called only after the hold above has
    // ended.
    if (duel) StartPlayerBattle(game, duel->attackerAddress, duel->ownerNickname, "", false, duel->city);
}

void AnswerCityAttack(Game& game, const std::string& text, const std::string& sender) {
    const auto request = ReadMessage<CityAttackRequest>(text);
    if (!request) return;
    {
        std::lock_guard lock(game.world.worldMutex);
        // The hold ends before BesiegeCity, which takes the lock again itself, so the check and
        // the siege run under separate holds.
        if (!IsSendersIndex(game.world, request->playerIndex, sender)) return;
    }
    BesiegeCity(game, request->playerIndex, request->x, request->y, request->general);
}

}  // namespace lc
