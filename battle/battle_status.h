#pragma once
// The card of a general in the field.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct WorldState;
class GameEntity;

// The card of subject (a fighting general): label "将士：" when ownLabel, else "敌人：". Reads
// the tables and name arrays; an equipment or name id outside its table reads as empty. Hold
// the lock.
std::string BattleGeneralCard(const WorldState& world, const GameEntity& subject, bool ownLabel);

// requester: the asking peer's index as received ("%6d"), or empty. With a requester the card of
// the own general goes to that peer as PeerText; without, the card of the enemy (enemy true) or
// the own general is shown. Call without the lock.
void ShowBattleGeneralStatus(Game& game, const std::string& requester, bool enemy);

// PeerGeneralStatusQuery "kkjj" as relayed: the own general's card to the asking peer.
void HandlePeerGeneralStatusQuery(Game& game, std::string_view text);

}  // namespace lc
