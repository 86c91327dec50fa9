#pragma once
// The end of a duel that the own general lost.
#include <optional>
#include <string_view>

namespace lc {

struct Game;
struct WorldState;
struct DuelResultReport;
struct GeneralFallen;
class GameEntity;

// outcome: above 0 the own general surrendered, below 0 he was killed (or beaten in a
// tournament match), 0 he retreated. Does nothing while no own general is out. Window thread;
// call without the lock.
void LoseDuel(Game& game, int outcome);

// FallenConfirmation "ddbb": LoseDuel with the confirmed outcome, while the own general's fall
// waits for it; while the turn is still told, once the staging has told it.
void HandleFallenConfirmation(Game& game, std::string_view text);

// The own general in the field leaves it as a lord whom his troops carry off: a retreat at 0 HP
// or less.
bool IsCarriedOff(const GameEntity& own);
// What LoseDuel reports to the server of the duel in the field lost with this outcome, worked
// out before the duel is settled here: the own general as he leaves the field (a lord carried
// off has 1 HP and no troops), the gold and score after the defeat, and the city lost with him.
// Hold the lock.
DuelResultReport LossReport(const WorldState& world, int outcome);

// The own settled fall as it goes to the server in a player duel, marked as gone; nothing outside
// a player duel, while the own general stays in the field, or once it has gone. Hold the lock.
std::optional<GeneralFallen> TakeFallReport(WorldState& world);

// The opponent ended the duel (he left or gave up) while the last turn had taken the own general
// off the field: that duel is lost as the turn settled it, and the fall goes to the server if it
// had not, so that the server counts it too. False, and nothing done, when the own general was
// not leaving. Call without the lock.
bool LoseSettledFall(Game& game);

}  // namespace lc
