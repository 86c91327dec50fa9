#pragma once
// Bringing two players into a duel: a challenge is forwarded to its target, an accepted
// challenge or an attack on a city whose owner can fight starts the duel on both clients.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct PlayerRecord;
struct World;

// A forwarded challenge engages its target (state 1) until he answers; meanwhile his opponent
// field holds minus the challenger's index, so that nothing takes him for a player in a duel.
bool IsAwaitingChallengeAnswer(const PlayerRecord& player);
// The challenger has gone: whoever waits to answer his challenge is free again. The caller holds
// the world lock.
void WithdrawChallengesOf(World& world, int challenger);

// sender: the address of the connection that asks (for a city duel the attacker's); nickname:
// the target of a challenge, the challenger of an acceptance, the owner of a city duel;
// armyPowerText: the challenger's "%8d" army power as received, for a challenge only; request:
// true for a challenge; city: x*10+y of the attacked city of a city duel, else 0. Takes the
// world lock itself, so that two challenges of one target cannot both find him idle.
void StartPlayerBattle(Game& game, const std::string& sender, const std::string& nickname, std::string_view armyPowerText,
                       bool request, int city);

// ChallengeRequest "hh" and ChallengeAccept "jj": message is the whole text; a text that does
// not read is dropped.
void HandleChallengeRequest(Game& game, std::string_view message, const std::string& sender);
void HandleChallengeAccept(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
