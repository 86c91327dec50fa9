/*
 * Lets a player pick up one scrap, drawn at random, from the cell he searches. Both entry points
 * take the world lock and then run Search, so reading the cell's item count, drawing a position
 * and removing that item happen under one hold. AnswerBattlefieldSearch also reads the request and
 * checks that the index belongs to the sender first.
 */
#include "server/battlefield_search.h"

#include <mutex>

#include "core/game.h"
#include "data/map_grid.h"
#include "server/admission/new_games.h"
#include "server/final_stage_refusal.h"
#include "server/scrap_texts.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

void Search(Game& game, int playerIndex, int x, int y) {
    WorldState& world = game.world;
    MapCell* cell = CellAt(world.mapGrid, x, y);
    if (cell == nullptr || !world.playerTable.Contains(playerIndex)) return;
    const PlayerRecord& player = world.playerTable[playerIndex];
    // The final-stage refusal comes before NotePlayed, so a refused search does not count as play.
    if (world.serverState.finalStage != 0) {
        SendTo(game, player.clientAddress, FinalStageRefusal(world));
        return;
    }
    NotePlayed(game.world, playerIndex);
    const int count = cell->GetGroundItemCount();
    if (count == 0) {
        SendTo(game, player.clientAddress, DisplayText{"你在" + cell->GetName() + "没有搜寻到任何有用的东西。"});
        return;
    }
    // Positions are drawn from 1 to count; with three scraps on the cell any of positions 1, 2 or
    // 3 can come up.
    const int position = game.random.Range(1, count);
    const int code = cell->GetGroundItemAt(position);
    // The scrap leaves the cell before the news and the answer go out, all under the caller's
    // lock.
    cell->RemoveGroundItem(position);
    AppendNews(world, player.nickname + "在" + cell->GetName() + "捡到一片" +
                                     ScrapFoundText(world, code) + "。");
    SendTo(game, player.clientAddress, ItemFound{code});
}

}  // namespace

void SearchBattlefield(Game& game, int playerIndex, int x, int y) {
    std::lock_guard lock(game.world.worldMutex);
    Search(game, playerIndex, x, y);
}

void AnswerBattlefieldSearch(Game& game, const std::string& text, const std::string& sender) {
    const auto request = ReadMessage<BattlefieldSearchRequest>(text);
    if (!request) return;
    std::lock_guard lock(game.world.worldMutex);
    // The sender check and the search share one hold of the lock, so the index cannot change hands
    // between them.
    if (!IsSendersIndex(game.world, request->playerIndex, sender)) return;
    Search(game, request->playerIndex, request->x, request->y);
}

}  // namespace lc
