#pragma once
// What the server records of a duel fought on two clients: a fallen general (GeneralFallen,
// "kk" "hh") and a player who gives up the battle (BattleWithdrawal, "kk" "ii"). The relay
// calls them after forwarding the message to the peer, with both players online.
#include <optional>
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct World;
struct PlayerRecord;
class GameEntity;

// body: the relayed text after the two player indices, the sub-code and its number; sender:
// the player whose general fell or who withdraws; peer: his opponent. Nothing is done unless
// both are records of the table and the peer is the sender's opponent. The caller holds the
// world lock (the only send, FallenConfirmation, queues and never waits).
//
// A fallen general is killed (or knocked off the arena in a tournament match, whose winner
// takes the seat), surrenders to the peer, or retreats; the sender gets FallenConfirmation. A
// round that RecordableOutcome refuses changes nothing and is confirmed to no one. The outcome
// recorded; nothing when refused.
std::optional<int> RecordBattleRound(Game& game, std::string_view body, int sender, int peer);
// The round's outcome when it reads, names the sender's own general (or none, a retreat), comes
// from the peer's opponent (or from one whose duel the peer ended, DuelEndedByPeer), and is a
// fall the game can have: a lord in play is never killed or captured in a duel (his troops carry
// him off, a retreat), only knocked off an arena; else nothing. The relay forwards only rounds
// between current opponents. The caller holds the world lock.
std::optional<int> RecordableOutcome(const World& world, std::string_view body, int sender, int peer);
// The peer ended the sender's duel (he left, or gave the battle up) and the sender has begun no
// other since: a fall of the sender's general in that duel's last turn, reported afterwards,
// still counts, once. The caller holds the world lock.
bool DuelEndedByPeer(const World& world, int sender, int peer);
// The withdrawing sender keeps the gold he reports; the duel of both ends. One who gives up a
// duel that his opponent had just ended (DuelEndedByPeer) keeps the gold he reports too: that is
// what his screen shows.
void RecordBattleDefeat(Game& game, std::string_view body, int sender, int peer);
// The player is in no duel or match any more, and faces nobody.
void EndBattle(PlayerRecord& record);
// A fight (a duel, a match, a task or beast battle) begins for the player: what earlier ones
// noted of his generals (their HP before it, an officer going over) is forgotten.
void BeginFight(PlayerRecord& record);
// The opponent of the player's duel, or of the duel that its opponent ended and whose last turn
// may still be reported (DuelEndedByPeer); 0 when there is none.
int DuelOpponentOf(const PlayerRecord& record);
// The body of a fall as the relay carries it after the two indices: "hh" and the outcome.
std::string FallBody(int outcome);
// The player `gone` has left the game: an opponent still in a duel or match with him is out of
// it, as the leaver is, and is told so (OpponentGone), so that neither his screen nor the server
// keeps him waiting in a battle that nobody fights; a fall of his general in its last turn,
// reported afterwards, still counts. The caller holds the world lock.
void EndDuelWithPlayerGone(Game& game, int gone);

// The one rule of a death in battle, wherever the server learns of it. The general leaves his
// owner and any city and his death is counted; while twice his deaths stay below his rank he
// comes back to the world at full strength, with the news of it, else he stays dead for good.
// A lord who leads a player's side (IsLordInPlay) is carried off instead: stamina 1, no
// troops, no post, and still his owner's; a lord out of play, once recruited, is an ordinary
// general. The player is the one whose general fell (for the news of a death on a task).
void GeneralFell(World& world, const PlayerRecord& player, GameEntity& general);

}  // namespace lc
