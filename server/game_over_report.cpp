/*
 * Under the world lock, the report's index is checked against the sending connection. EndGameOf
 * then posts a news line, frees what the slot held, blanks the record, withdraws its challenges
 * and tells the opponent when one is named. The connection is dropped afterwards, outside the
 * lock.
 */
#include "server/game_over_report.h"

#include <mutex>

#include "core/game.h"
#include "server/player_battle.h"
#include "server/player_lookup.h"
#include "server/world_query.h"
#include "server/server_send.h"

namespace lc {

// Owned generals go back to owner 0 at map position 0,0. Every cell of the grid is scanned, and a
// beast he was hunting is released.
void ReleaseHoldings(World& world, int s) {
    for (GameEntity& general : world.roster) {
        if (general.GetOwner() != s) continue;
        general.SetOwner(0);
        general.SetMapX(0);
        general.SetMapY(0);
    }
    for (auto& column : world.mapGrid)
        for (MapCell& cell : column)
            if (cell.GetOwner() == s) cell.SetOwner(0);
    for (GameEntity& beast : world.beasts)
        if (beast.GetEngagement() == s) beast.SetEngagement(0);
}

namespace {

void EndGameOf(Game& game, int s, std::optional<int> opponent) {
    World& world = game.world;
    PlayerRecord& record = world.playerTable[s];
    AppendNews(world, record.nickname + "一败涂地，退出" + world.profile.GetTitle() + "战场 。");
    // A blank slot keeps nothing from others.
    ReleaseHoldings(world, s);
    // The slot counts as free from now on; the client-left handling finds nothing to do.
    record.clientAddress.clear();
    record.nickname.clear();
    record.ipAddress.clear();
    record.identity.clear();
    record.state = 0;
    WithdrawChallengesOf(world, s);
    // The named opponent is reset and told only when he is the one this record still holds as its
    // opponent.
    if (opponent && IsPlayerIndex(world, *opponent) && *opponent == record.opponentId) {
        PlayerRecord& other = world.playerTable[*opponent];
        other.state = 0;
        SendTo(game, other.clientAddress, OpponentGone{});
    }
}

}  // namespace

void HandleGameOverReport(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<GameOverReport> report = ReadMessage<GameOverReport>(message);
    {
        std::lock_guard lock(game.world.worldMutex);
        if (report && IsSendersIndex(game.world, report->senderIndex, sender))
            EndGameOf(game, report->senderIndex, report->opponentIndex);
    }
    game.platform.server.Disconnect(sender);
}

}  // namespace lc
