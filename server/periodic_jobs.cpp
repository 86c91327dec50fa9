/*
 * Runs the server's timed upkeep: saving state, probing clients, collecting city taxes, checking
 * for the final stage and trimming the logs. The jobs that touch the world take its mutex
 * themselves. ProbeClients sends only after it has released the mutex. The tax check and the end
 * check both scan every grid cell from (1,1) to (kMapWidth, kMapHeight).
 */
#include "server/periodic_jobs.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "server/admission/new_games.h"
#include "server/free_generals.h"
#include "server/player_lookup.h"
#include "server/player_reports.h"
#include "server/server_logs.h"
#include "server/server_send.h"
#include "server/server_snapshot.h"

namespace lc {
namespace {

constexpr int kEndOwnedCities = 40;      // more than this many occupied cities ...
constexpr int kEndFreeGenerals = 50;     // ... and at most this many free generals end the game
constexpr int kLogLimit = 300;           // a log longer than this is trimmed
constexpr int kLogTrimLines = 100;       // by at most this many lines a run

// One owner's tally, so that he gets a single notice for the whole collection.
struct OwnerTaxes {
    int owner = 0;
    int cities = 0;
    int gold = 0;
};

}  // namespace

void StartJobThread(Game& game, PeriodicJobRoutine job) {
    game.world.workerThreads.Start([&game, job] { job(game); });
}

bool StartSaveThread(Game& game, PeriodicJobRoutine job) {
    World& world = game.world;
    if (world.workerThreads.Stopping() || world.saveThread.Running()) return false;
    world.saveThread = ThreadHandle::Start([&game, job] { job(game); });
    return true;
}

void SaveGameBackup(Game& game) { SaveServerState(game, "bak"); }

void SaveGameRegular(Game& game) { SaveServerState(game, "ini"); }

void ProbeClients(Game& game) {
    ReleaseAbandonedGames(game);
    // Addresses are copied under the lock and probed only after it is released, so waiting for
    // confirmations does not hold up the world. An address with several records is probed once per
    // record.
    std::vector<std::string> online;
    {
        std::lock_guard lock(game.world.worldMutex);
        for (const PlayerRecord& player : game.world.playerTable)
            if (!player.clientAddress.empty()) online.push_back(player.clientAddress);
    }
    // A peer that has not taken the probe within the control's confirm time (10 s) loses its
    // connection; one that cannot even be queued loses it at once.
    const std::string probe = WriteMessage(LivenessProbe{});
    for (const std::string& address : online)
        if (!game.platform.server.SendConfirmed(address, probe)) game.platform.server.Disconnect(address);
}

void CollectTaxes(Game& game) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    std::vector<OwnerTaxes> owners;  // in the order owners first appear in the scan
    int cities = 0, total = 0;
    for (int x = 1; x <= kMapWidth; ++x) {
        for (int y = 1; y <= kMapHeight; ++y) {
            const MapCell* cell = CellAt(world.mapGrid, x, y);
            // Owners outside the player table are skipped, so playerTable[owner] below stays in
            // range.
            if (!cell || cell->GetOwner() < 1 || !TakesToll(*cell) || !IsPlayerIndex(world, cell->GetOwner())) continue;
            const int owner = cell->GetOwner();
            const int tax = CityTax(*cell);
            CreditGold(world.playerTable[owner], tax);
            ++cities;
            total += tax;
            // The linear search keeps first-seen order: owners met in the order 3, 7, 3 give the
            // tally for 3 (2 cities) first, then the one for 7 (1 city).
            auto it = std::find_if(owners.begin(), owners.end(), [&](const OwnerTaxes& o) { return o.owner == owner; });
            if (it == owners.end()) it = owners.insert(owners.end(), OwnerTaxes{owner});
            it->cities += 1;
            it->gold += tax;
        }
    }
    // With no taxed city there is no notice and no news line.
    if (cities == 0) return;
    for (const OwnerTaxes& o : owners)
        SendTo(game, world.playerTable[o.owner].clientAddress, TaxIncome{o.cities, o.gold});
    AppendNews(world, "各地开始征税，本次共有" + Dec(cities) + "座城市收到税款总计" + Dec(total) + "两黄金。");
}

void CheckEndOfGame(Game& game) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    int owned = 0;
    for (int x = 1; x <= kMapWidth; ++x)
        for (int y = 1; y <= kMapHeight; ++y)
            if (const MapCell* cell = CellAt(world.mapGrid, x, y); cell && cell->GetOwner() > 0) ++owned;
    // Any owned cell counts here, whether it takes a toll or not. For example, 41 owned cities
    // with 50 free generals set the flag, while 40 owned cities return at once.
    if (owned <= kEndOwnedCities) return;
    if (CountFreeGenerals(world) <= kEndFreeGenerals) world.serverState.finalStage = 1;
}

void TrimServerLogs(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    ServerState& server = game.world.serverState;
    if (server.newsLog.Count() > kLogLimit)
        RemoveLogLines(server.newsLog, 2, std::min(server.newsLog.Count() - 1, kLogTrimLines));
    if (server.chatLog.Count() > kLogLimit)
        RemoveLogLines(server.chatLog, 1, std::min(server.chatLog.Count(), kLogTrimLines));
}

}  // namespace lc
