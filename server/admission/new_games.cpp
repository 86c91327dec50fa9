#include "server/admission/new_games.h"

#include <map>
#include <mutex>

#include "core/game.h"
#include "platform/client_address.h"
#include "server/game_over_report.h"
#include "server/lords_in_play.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr int64_t kNewGameWindowMs = 60 * 60'000;

void GiveUp(World& world, int k) {
    ReleaseHoldings(world, k);
    // Nobody stays in a duel with a slot that is given up: it is free for anyone now.
    for (PlayerRecord& other : world.playerTable)
        if (other.opponentId == k) other.state = other.opponentId = other.opponentGeneral = 0;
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

struct GameToGive {
    int player = 0;
    int lord = 0;
};

// The youngest new game not being played of the network holding the most such games (the lords
// in play they hold), when that network holds at least two more than the newcomer's; none
// otherwise.
GameToGive GameToGiveUp(const World& world, const std::string& newcomerNetwork) {
    struct Held {
        int games = 0;
        GameToGive youngest;
    };
    std::map<std::string, Held> networks;
    for (int slot = 1; slot <= world.serverState.maxPlayers; ++slot) {
        const int lord = LordInPlay(world, slot);
        if (lord == 0) continue;
        const int k = world.roster[lord].GetOwner();
        if (!world.playerTable.Contains(k)) continue;
        const PlayerRecord& record = world.playerTable[k];
        if (!IsNewGame(world, record) || BeingPlayed(record)) continue;
        Held& held = networks[NetworkOf(record)];
        ++held.games;
        if (held.youngest.player == 0 || Younger(world, k, held.youngest.player)) held.youngest = {k, lord};
    }
    const auto own = networks.find(newcomerNetwork);
    const int ownGames = own == networks.end() ? 0 : own->second.games;
    const Held* most = nullptr;
    for (const auto& [network, held] : networks) {
        if (most == nullptr || held.games > most->games ||
            (held.games == most->games && Younger(world, held.youngest.player, most->youngest.player)))
            most = &held;
    }
    if (most == nullptr || most->games < ownGames + 2) return {};
    return most->youngest;
}

}  // namespace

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

bool BeingPlayed(const PlayerRecord& record) { return record.newGamePlayed && !record.clientAddress.empty(); }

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
    return AnyFreeLordInPlay(world) || GameToGiveUp(world, NetworkGroupOf(sender)).player != 0;
}

int GiveNewcomerALord(Game& game, const std::string& sender) {
    World& world = game.world;
    const GameToGive given = GameToGiveUp(world, NetworkGroupOf(sender));
    if (given.player == 0) return 0;
    // His connection goes with the game: one left open would count as a player's for good, and
    // a stranger could gather them until no newcomer got in.
    if (const std::string address = world.playerTable[given.player].clientAddress; !address.empty())
        RefuseAndClose(game, address, DisplayText{kGameGivenToNewcomer});
    GiveUp(world, given.player);
    return given.lord;
}

}  // namespace lc
