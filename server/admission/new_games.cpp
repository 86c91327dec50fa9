#include "server/admission/new_games.h"

#include <map>
#include <mutex>

#include "core/game.h"
#include "platform/client_address.h"
#include "server/game_over_report.h"
#include "server/lords_in_play.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int64_t kNewGameWindowMs = 60 * 60'000;

void GiveUp(World& world, int k) {
    ReleaseHoldings(world, k);
    // The slot is free for anyone now.
    ForgetPlayerAt(world, k);
    world.playerTable[k] = world.playerTemplate;
}

// The network of a record's player: that of the address he was last online from (a record
// keeps the address without its port, which NetworkGroupOf expects).
std::string NetworkOf(const PlayerRecord& record) { return NetworkGroupOf(record.ipAddress + ":0"); }

// Game a began after game b (or with it, and came later in the table).
bool Younger(const World& world, int a, int b) {
    const int sinceA = world.playerTable[a].newGameSince, sinceB = world.playerTable[b].newGameSince;
    return sinceA != sinceB ? sinceA > sinceB : a > b;
}

// The lords in play that the games of the network's players hold, whatever their state: played,
// being played or new.
int LordsHeldBy(const World& world, const std::string& network) {
    int held = 0;
    for (int slot = 1; slot <= world.serverState.maxPlayers; ++slot) {
        const int lord = LordInPlay(world, slot);
        if (lord == 0) continue;
        const int k = world.roster[lord].GetOwner();
        held += world.playerTable.Contains(k) && NetworkOf(world.playerTable[k]) == network;
    }
    return held;
}

// The network holding the most new games not being played (the lords in play they hold), when
// it holds at least two more of them than the newcomer's network holds lords of any game; none
// (no youngest) otherwise. So a network never takes from one that holds fewer lords than it does.
NetworkNewGames GameToGiveUp(const World& world, const std::string& newcomerNetwork) {
    const std::map<std::string, NetworkNewGames> networks = NewGamesByNetwork(world);
    const int ownGames = LordsHeldBy(world, newcomerNetwork);
    const NetworkNewGames* most = nullptr;
    for (const auto& [network, held] : networks) {
        if (most == nullptr || held.games > most->games ||
            (held.games == most->games && Younger(world, held.youngest, most->youngest)))
            most = &held;
    }
    if (most == nullptr || most->games < ownGames + 2) return {};
    return *most;
}

}  // namespace

std::map<std::string, NetworkNewGames> NewGamesByNetwork(const World& world) {
    std::map<std::string, NetworkNewGames> networks;
    for (int slot = 1; slot <= world.serverState.maxPlayers; ++slot) {
        const int lord = LordInPlay(world, slot);
        if (lord == 0) continue;
        const int k = world.roster[lord].GetOwner();
        if (!world.playerTable.Contains(k)) continue;
        const PlayerRecord& record = world.playerTable[k];
        if (!IsNewGame(world, record) || BeingPlayed(record)) continue;
        NetworkNewGames& held = networks[NetworkOf(record)];
        ++held.games;
        if (held.youngest == 0 || Younger(world, k, held.youngest)) {
            held.youngest = k;
            held.youngestLord = lord;
        }
    }
    return networks;
}

bool TakeNewGame(Game& game, const std::string& sender) {
    const AttemptLimit limit{.most = game.platform.settings.newGamesPerHour, .windowMs = kNewGameWindowMs};
    return game.world.serverState.newGames.Take(limit, AddressGroupOf(sender), game.platform.clock.SteadyMs());
}

void StartNewGame(World& world, int k) {
    PlayerRecord& record = world.playerTable[k];
    record.newGame = true;
    record.newGamePlayed = false;
    record.newGameSince = world.gameClock;
}

bool IsNewGame(const World& world, const PlayerRecord& record) {
    if (!record.newGame || record.nickname.empty()) return false;
    return !(record.newGamePlayed && world.gameClock - record.newGameSince >= kPlayedTicks);
}

// Whatever its connection does: a line that drops is no reason to give a game away, and one its
// player has left is given up on time (ReleaseAbandonedGames).
bool BeingPlayed(const PlayerRecord& record) { return record.newGamePlayed; }

void NotePlayed(World& world, int k) {
    // Only a game that is still new has anything to prove; any other record stays as it is.
    if (world.playerTable.Contains(k) && world.playerTable[k].newGame) world.playerTable[k].newGamePlayed = true;
}

void ReleaseAbandonedGames(Game& game) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    for (int k = 1; k <= world.playerTable.Count(); ++k) {
        const PlayerRecord& record = world.playerTable[k];
        if (!record.clientAddress.empty() || !IsNewGame(world, record)) continue;
        const int keptTicks = record.password.empty() ? kAbandonedAfterTicks : kLoginWindowTicks;
        if (world.gameClock - record.lastSeenTime >= keptTicks) GiveUp(world, k);
    }
}

bool LordForNewcomer(const World& world, const std::string& sender) {
    return AnyFreeLordInPlay(world) || GameToGiveUp(world, NetworkGroupOf(sender)).youngest != 0;
}

int GiveNewcomerALord(Game& game, const std::string& sender) {
    World& world = game.world;
    const NetworkNewGames given = GameToGiveUp(world, NetworkGroupOf(sender));
    if (given.youngest == 0) return 0;
    // His connection goes with the game: one left open would count as a player's for good, and
    // a stranger could gather them until no newcomer got in.
    if (const std::string address = world.playerTable[given.youngest].clientAddress; !address.empty())
        RefuseAndClose(game, address, DisplayText{kGameGivenToNewcomer});
    GiveUp(world, given.youngest);
    return given.youngestLord;
}

}  // namespace lc
