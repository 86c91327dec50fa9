#pragma once
// New games and the lords they hold (the policy is admission.h's).
//
// A game is new from its lord until it has been played: until it has made a move or a world action
// and ten minutes of the game clock have passed since its lord. An idle game stays new however long
// it waits, connected or not, with or without a password. A new game that has made a move or a
// world action is being played: it is its player's for as long as a game he has left is kept,
// whatever his connection does, so it is never given away and does not count among its network's
// new games. No lord is taken from a game on a timer: a newcomer who finds no free lord is given
// the lord of the youngest new game not being played (idle, its player connected or not, or left by
// him) of the network (an IPv4 /24, an IPv6 /48) that holds the most such games, only when that
// network holds at least two more of them than his own network holds lords of any game (played,
// being played or new); its player, if connected, is told so and his connection closes. A new game
// left by its player is given up once he has been away five minutes, or thirty when he has set a
// password (the time a login may take); a game played stays however long its player is away (until
// its generals desert him, by the game's own rule). The snapshot keeps a new game's marks and each
// player's address, so a restart changes none of this. A snapshot written before it kept them
// brings every game back played and of no network: on that first start none of its games is given
// to a newcomer or given up while its player is away (only the desertion of his generals frees
// them), and their lords count against no newcomer's network until their players log in again. One
// address starts at most newGamesPerHour new games an hour.
#include <map>
#include <string>

namespace lc {

struct Game;
struct PlayerRecord;
struct World;

inline constexpr int kPlayedTicks = 600;
inline constexpr int kAbandonedAfterTicks = 300;
inline constexpr int kLoginWindowTicks = 1800;

// The refusal of a new game past newGamesPerHour, which counts by address (players behind one
// router share theirs), not by network.
inline constexpr const char* kTooManyNewGames =
    "您的网络地址新开的游戏太多了，请一小时后再来！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
// What the player of a new game given to a newcomer is told, if he is connected, before his
// connection closes: not to take up a game he no longer has, but to start a new one.
inline constexpr const char* kGameGivenToNewcomer =
    "你所在的网络新开的游戏太多，你这局尚未玩起来的新游戏已让给了别处新来的玩家。"
    "如要再玩，请重启游戏后点击‘新游戏_首次连接服务器’重新开始！";

// Counts a new game of the sender's address (an IPv6 /64) the moment its first contact is let
// in, so that contacts sent all at once are held to the limit as well; false, and nothing
// counted, past newGamesPerHour within the hour. The caller holds the world lock.
bool TakeNewGame(Game& game, const std::string& sender);

// Record k has just been given its lord: its game is new from now. Caller holds the world lock.
void StartNewGame(World& world, int k);
// Whether the record's game is new now.
bool IsNewGame(const World& world, const PlayerRecord& record);
// Whether the record's new game is being played: it has moved or acted.
bool BeingPlayed(const PlayerRecord& record);
// Player k plays his game: his move or world action was taken (a message its handler turned
// away, a look, a list, a page, chat or a password plays nothing). Caller holds the world lock.
void NotePlayed(World& world, int k);
// Gives up every new game its player has left for longer than it is kept. Takes the world lock.
void ReleaseAbandonedGames(Game& game);

// The new games not being played that hold lords in play, by network (an IPv4 /24, an IPv6
// /48): how many, and the youngest of them. Caller holds the world lock.
struct NetworkNewGames {
    int games = 0;
    int youngest = 0;      // its player
    int youngestLord = 0;  // his lord
};
std::map<std::string, NetworkNewGames> NewGamesByNetwork(const World& world);

// Whether a newcomer from sender would get a lord now: one is free, or a new game would be given
// to him. Caller holds the world lock.
bool LordForNewcomer(const World& world, const std::string& sender);
// For a newcomer from sender who has found no free lord: gives up the new game the rule above
// names, tells its player, and returns its lord, now free (0 when no game is to be given).
// Caller holds the world lock.
int GiveNewcomerALord(Game& game, const std::string& sender);

}  // namespace lc
