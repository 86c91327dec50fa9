/*
 * Handles a city report under the world lock. OccupyOrAbandon reads the cell from the body's first
 * two characters, then chooses by the cell's owner: refuse when another player holds it, give it
 * up when the player holds it, occupy it when it is free. OwnGarrison checks the listed generals
 * for an occupation. Gold, garrison posts, owner and news change only once every check has passed.
 */
#include "server/city_ownership.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "roster/general_table.h"
#include "server/admission/new_games.h"
#include "server/city_garrison.h"
#include "server/server_send.h"

namespace lc {
namespace {

// The garrison of an occupation: 3 to 10 different generals, every one the player's own, none
// a lord in play and none guarding another city.
std::optional<std::vector<int>> OwnGarrison(const WorldState& world, int playerIndex, std::string_view list) {
    std::optional<std::vector<int>> garrison = ReadGarrison(list);
    if (!garrison) return std::nullopt;
    // A repeated id shrinks the set below the list, for example "1 1 2" gives a set of 2 against a
    // list of 3, and the garrison is refused.
    const std::set<int> distinct(garrison->begin(), garrison->end());
    if (distinct.size() != garrison->size()) return std::nullopt;
    for (const int id : *garrison) {
        if (!world.roster.Contains(id)) return std::nullopt;
        const GameEntity& general = world.roster[id];
        // A column above 0 means the general already guards a city, so he cannot join this
        // garrison.
        if (general.GetOwner() != playerIndex || IsLordInPlay(general) || general.GetMapX() > 0) return std::nullopt;
    }
    return garrison;
}

void OccupyOrAbandon(Game& game, int playerIndex, std::string_view body) {
    World& world = game.world;
    if (body.size() < 2 || !world.playerTable.Contains(playerIndex)) return;
    // Each coordinate is read from a single character of the body.
    const std::optional<int> x = ParseNumber(body.substr(0, 1));
    const std::optional<int> y = ParseNumber(body.substr(1, 1));
    MapCell* cell = x && y ? CellAt(world.mapGrid, *x, *y) : nullptr;
    if (cell == nullptr) return;
    PlayerRecord& player = world.playerTable[playerIndex];
    const std::string_view rest = body.substr(2);
    const int owner = cell->GetOwner();
    if (owner >= 1 && owner != playerIndex) {
        SendTo(game, player.clientAddress,
               DisplayText{"很遗憾，已经有人捷足先登占领了" + cell->GetName() + "！请按F5刷新后再操作。"});
        return;
    }
    // Giving up needs no garrison or gold check: the owner becomes 0, the garrison is released,
    // and the rest of the body becomes the news line with no answer.
    if (owner == playerIndex) {
        NotePlayed(world, playerIndex);
        cell->SetOwner(0);
        ReleaseGarrison(world, *x, *y);
        AppendNews(world, std::string(rest));
        return;
    }
    // A city is taken where the player stands, and a wilderness corner is no city.
    if (player.mapX != *x || player.mapY != *y || IsWilderness(*cell)) return;
    const std::optional<std::vector<int>> garrison = OwnGarrison(world, playerIndex, rest);
    if (!garrison) return;
    // An occupation the player cannot pay for is refused, as his client refuses it.
    if (player.gold < LandPrice(*cell)) {
        SendTo(game, player.clientAddress,
               DisplayText{"占领" + cell->GetName() + "需要黄金" + Dec(LandPrice(*cell)) + "两，你没有足够的钱！"});
        return;
    }
    NotePlayed(world, playerIndex);
    player.gold -= LandPrice(*cell);
    // The garrison generals are posted to the city before the owner is set and the confirmation
    // echoes their ids.
    for (const int id : *garrison) {
        world.roster[id].SetMapX(*x);
        world.roster[id].SetMapY(*y);
    }
    cell->SetOwner(playerIndex);
    AppendNews(world, player.nickname + "占领了" + cell->GetName() + "。");
    SendTo(game, player.clientAddress, OccupationConfirmed{*x, *y, *garrison});
}

}  // namespace

void OccupyOrAbandonCity(Game& game, int playerIndex, std::string_view body) {
    std::lock_guard lock(game.world.worldMutex);
    OccupyOrAbandon(game, playerIndex, body);
}

}  // namespace lc
