/*
 * Tracks whether a new game has been played and frees the slots of new games that were left or
 * kept idle. NotePlayed and NoteNewGameLeft update a record's flags under the caller's lock, and
 * ReleaseAbandonedGames sweeps all records under the world lock. Giving up a game releases its
 * holdings, clears duels aimed at its slot and resets its record to the template.
 */
#include "server/abandoned_games.h"

#include <algorithm>
#include <mutex>

#include "core/game.h"
#include "server/game_over_report.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

void GiveUp(World& world, int k) {
    ReleaseHoldings(world, k);
    // Nobody stays in a duel with a slot that is given up: it is free for anyone now.
    for (PlayerRecord& other : world.playerTable)
        if (other.opponentId == k) other.state = other.opponentId = other.opponentGeneral = 0;
    world.playerTable[k] = world.playerTemplate;
}

bool LeftUnplayed(const PlayerRecord& record) {
    // All five conditions must hold: the game is still new, it was never played, it has no
    // password, it has no connection, and it has a nickname.
    return record.unplayedNewGame && !record.newGamePlayed && record.password.empty() && record.clientAddress.empty() &&
           !record.nickname.empty();
}

}  // namespace

bool AnyGameLeftUnplayed(const World& world) {
    return std::ranges::any_of(world.playerTable, LeftUnplayed);
}

bool GiveUpAGameLeftUnplayed(World& world) {
    int longest = 0;
    for (int k = 1; k <= world.playerTable.Count(); ++k) {
        const PlayerRecord& record = world.playerTable[k];
        // Keeps the earliest lastSeenTime, and on a tie the strict < keeps the lower slot.
        if (LeftUnplayed(record) && (longest == 0 || record.lastSeenTime < world.playerTable[longest].lastSeenTime))
            longest = k;
    }
    if (longest == 0) return false;
    GiveUp(world, longest);
    return true;
}

void NotePlayed(World& world, int k) {
    // Only a game that is still new has anything to prove; any other record stays as it is.
    if (world.playerTable.Contains(k) && world.playerTable[k].unplayedNewGame) world.playerTable[k].newGamePlayed = true;
}

void NoteNewGameLeft(PlayerRecord& record, int gameClock) {
    if (record.unplayedNewGame && record.newGamePlayed && gameClock - record.newGameSince >= kPlayedTicks)
        record.unplayedNewGame = false;
}

void ReleaseAbandonedGames(Game& game) {
    World& world = game.world;
    std::lock_guard lock(world.worldMutex);
    for (int k = 1; k <= world.playerTable.Count(); ++k) {
        PlayerRecord& record = world.playerTable[k];
        if (!record.unplayedNewGame) continue;
        // The address is copied because GiveUp overwrites the record before the refusal is sent.
        if (const std::string address = record.clientAddress; !address.empty()) {
            // A connected game is judged only once its first 600 ticks have passed: played means
            // it is new no more, and unplayed means it is given up.
            if (world.gameClock - record.newGameSince < kPlayedTicks) continue;
            if (record.newGamePlayed) {
                record.unplayedNewGame = false;
                continue;
            }
            GiveUp(world, k);
            RefuseAndClose(game, address, ErrorNotice{kIdleGameGivenUp});
            continue;
        }
        // A disconnected game goes after 300 ticks away without a password or 1800 with one; for
        // example, last seen at 1000 with no password, it is given up at clock 1300.
        const int keptTicks = record.password.empty() ? kAbandonedAfterTicks : kLoginWindowTicks;
        if (world.gameClock - record.lastSeenTime >= keptTicks) GiveUp(world, k);
    }
}

}  // namespace lc
