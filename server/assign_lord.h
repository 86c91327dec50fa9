#pragma once
// Giving a newly named player his lord: a draw among the free lords in play in which rare
// lords come up only after many draws, and a start in one of the four wilderness corners.
#include <string>

#include "core/world.h"
#include "platform/random.h"

namespace lc {

struct Game;

// Draws a free lord in play: each draw picks a slot 1..maxPlayers; a free lord of rarity r is
// taken from draw number 2 × (r − 1) on; at most 1001 draws. The roster id, or 0 when none was
// taken (always 0 while no lord is in play). Caller holds the world lock.
int DrawLord(const World& world, Random15& random);

struct StartCorner {
    int x = 0;
    int y = 0;
};
// The corner of player index e: (8,6), (8,1), (1,1), (1,6), then round again.
StartCorner StartCornerOf(int playerIndex);

// New games from one address (an IPv6 /64) within an hour: the host's setting newGamesPerHour.
// A new game is counted the moment its first contact is let in, so that contacts sent all at
// once are held to the limit as well. Machine identities are whatever a client says, so an
// address cannot take every lord by making them up. True, and counted, when the address may
// start one more. The caller holds the world lock.
bool TakeNewGame(Game& game, const std::string& sender);
// The refusal of a new game past that limit.
inline constexpr const char* kTooManyNewGames =
    "您所在的网络新开的游戏太多了，请一小时后再来！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";

// Answers LordAssigned, or ErrorNotice when no record is online on sender or no lord was drawn.
// A lord given marks the game as not yet played and the connection as logged in, and gives the
// player's machine its secret. AssignLord takes the world lock; AssignLordUnderLock
// expects it held.
void AssignLord(Game& game, const std::string& sender);
void AssignLordUnderLock(Game& game, const std::string& sender);

}  // namespace lc
