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

// Answers LordAssigned, or ErrorNotice when no record is online on sender or no lord was found:
// none free to draw, and no new game to give him (admission/new_games.h). A lord given starts a
// new game, marks the connection as logged in and gives the player's machine its secret.
// AssignLord takes the world lock; AssignLordUnderLock expects it held.
void AssignLord(Game& game, const std::string& sender);
void AssignLordUnderLock(Game& game, const std::string& sender);

}  // namespace lc
