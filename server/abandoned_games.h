#pragma once
// A lord is held only by a game that is played or owned. A new game must be played (a move or a
// world action) within its first ten minutes (of the game clock, from its lord, or from its
// player's return while it is still new): one whose connection stays but plays nothing is given
// up, and its connection is told so. A new game left before it was played so is given up once
// its player has been away for five minutes, or, when he has set a password, for the thirty
// minutes a returning player has to log in. Its lord, and whatever else it holds, comes free for
// the next newcomer, and its slot and nickname for anyone; a newcomer who finds no other lord
// takes that of a game left unplayed without a password at once. A game played longer stays
// however long its player is away, as the desertion of absent players' generals has it.

namespace lc {

struct Game;
struct PlayerRecord;
struct World;

inline constexpr int kPlayedTicks = 600;
inline constexpr int kAbandonedAfterTicks = 300;
inline constexpr int kLoginWindowTicks = 1800;

inline constexpr const char* kIdleGameGivenUp =
    "你的新游戏开始十分钟内没有任何行动，已被放弃，主公让给了其他玩家。如要再玩，请重新开始新游戏！";

// Player k plays his game: his move or world action was taken (a message its handler turned
// away, a look, a list, a page, chat or a password plays nothing). Caller holds the world lock.
void NotePlayed(World& world, int k);
// The player is leaving: a new game that has been played for its first stretch is new no more.
// Caller holds the world lock.
void NoteNewGameLeft(PlayerRecord& record, int gameClock);
// Gives up every new game abandoned or kept idle so. Takes the world lock itself.
void ReleaseAbandonedGames(Game& game);
// A newcomer who finds no free lord is not kept waiting for a game that is neither played nor
// owned: a new game its player left before making a move or an action, and without a password.
// Whether there is such a game; and giving up the one left longest ago, so that its lord comes
// free (false when there is none). Callers hold the world lock.
bool AnyGameLeftUnplayed(const World& world);
bool GiveUpAGameLeftUnplayed(World& world);

}  // namespace lc
