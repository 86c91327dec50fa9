#include "server/abandoned_games.h"

#include <algorithm>
#include <mutex>

#include "core/game.h"
#include "server/game_over_report.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {
namespace {

// Messages that play a game: moves and world actions. Looking around, lists, pages, chat, a
// password or a liveness answer play nothing.
constexpr std::string_view kPlays[] = {
    "ffdd", "ffPP", "ffnn", "ffoo", "ffee", "ffjj",  // move, hunt, tournament, arena, siege, battlefield
    "hh", "jj", "ll", "kk", "qq", "pp",              // challenges, recruiting, duels
    "mmbb", "mmcc", "mmdd", "mmee", "mmff", "mmhh", "mmii", "mmjj", "mmkk", "mmll", "mmnn", "mmpp",
};

bool Plays(std::string_view message) {
    std::string key(message.substr(0, 2));
    // A world action's sub-code follows its code; a report's follows the sender's index.
    if (key == "ff") key = message.substr(0, 4);
    if (key == "mm") key += message.substr(std::min<size_t>(message.size(), 8), 2);
    return std::find(std::begin(kPlays), std::end(kPlays), key) != std::end(kPlays);
}

void GiveUp(World& world, int k) {
    ReleaseHoldings(world, k);
    // Nobody stays in a duel with a slot that is given up: it is free for anyone now.
    for (PlayerRecord& other : world.playerTable)
        if (other.opponentId == k) other.state = other.opponentId = other.opponentGeneral = 0;
    world.playerTable[k] = world.playerTemplate;
}

}  // namespace

void NotePlay(Game& game, std::string_view message, const std::string& sender) {
    if (!Plays(message)) return;
    std::lock_guard lock(game.world.worldMutex);
    if (const int k = FirstRecordOf(game.world, sender); k != 0) game.world.playerTable[k].newGamePlayed = true;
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
        if (const std::string address = record.clientAddress; !address.empty()) {
            if (world.gameClock - record.newGameSince < kPlayedTicks) continue;
            if (record.newGamePlayed) {
                record.unplayedNewGame = false;
                continue;
            }
            GiveUp(world, k);
            RefuseAndClose(game, address, ErrorNotice{kIdleGameGivenUp});
            continue;
        }
        const int keptTicks = record.password.empty() ? kAbandonedAfterTicks : kLoginWindowTicks;
        if (world.gameClock - record.lastSeenTime >= keptTicks) GiveUp(world, k);
    }
}

}  // namespace lc
