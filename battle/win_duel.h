#pragma once
// The end of a duel that the own general won.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct WorldState;
struct DuelResultReport;
class GameEntity;

// outcome: below 0 the enemy general was killed (minus his id), above 0 he was captured and
// joins, 0 he fled. Does nothing while no duel is set up. Window thread; call without the lock.
void WinDuel(Game& game, int outcome);

// GeneralFallen "kkhh" as the server relays it: WinDuel with the peer's outcome, only while in a
// player duel (state 1) and choosing or running a turn; while the turn is still told, once the
// staging has told it, and what the win brings goes to the server at once. When the last turn
// also took the own general off the field (settled when it was told) only a surrendered general
// is taken in, and told with the own defeat; when that defeat was told already, even after the
// battle ended, he joins then.
void HandleGeneralFallen(Game& game, std::string_view text);

// The opponent ended the battle while his general's fall in the turn being told waited for its
// end: the duel is won now, unless the own general left the field too. False when no fall waited.
// Call without the lock.
bool WinHeldDuel(Game& game);

// What WinDuel reports to the server of the duel in the field won with this outcome, worked out
// before the duel is settled here: the own general as he comes back, and the gold and score
// after the victory. Hold the lock.
DuelResultReport VictoryReport(const WorldState& world, int outcome);

// How the captive, taken alive by the own general, comes over: by old bonds, or beaten and
// spared.
std::string CaptureNarration(const GameEntity& own, const GameEntity& captive, const std::string& nickname);

}  // namespace lc
