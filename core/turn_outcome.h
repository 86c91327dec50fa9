#pragma once
// What the last duel turn settled for the fight, once it was resolved and told. Its staging
// only tells it; a message of the opponent's that crosses the turn is judged by it, whenever
// it comes.
#include <optional>
#include <string>

namespace lc {

struct TurnOutcome {
    // The own general leaves the field, with his outcome code: 0 he retreats (gets away, or is
    // carried off), + his roster id he goes over, - his id he is killed (or beaten in a match, a
    // task or a hunt). Empty while he stays.
    std::optional<int> ownFall;
    // The own fall is his loss of heart (+ his id), which the rules test after a flight: a
    // flight asked while the turn is told is drawn first and may get him away. It stands once
    // the telling ends, or once that flight fails; until then only the server holds it, as the
    // outcome should the player leave meanwhile.
    bool wavers = false;
    // In a task or beast battle, the enemy's end: - his id he is dead, 0 he gets away.
    std::optional<int> enemyEnd;
    // The own fall went to the server in a player duel; its answer is awaited.
    bool reported = false;
    // The category of the own action of the turn (1 an attack): a kill is told by the blow.
    int ownActionCategory = 0;
    // The staging has told the turn to its last step: what the turn settled is told now, and
    // what waited for it is handed on.
    bool told = false;
    // The server's answer to the own fall's report, come while the turn was still told.
    std::optional<int> confirmedFall;
    // The opponent's report of his own general's fall in this turn, come while this client
    // still told the turn or waited for its own fall's answer: a win told at the turn's end, or,
    // when the own general left the field too, a general taken alive who joins.
    std::optional<int> peerFall;
    // The opponent's next general, sent out while this client still told the turn that ended
    // the duel: he takes the field once that end is told.
    std::string heldFieldGeneral;
};

// A duel that the own general lost by leaving the field before the opponent's report of his
// own general in that last turn came: a general of his taken alive in that turn still joins when
// the report comes, also after the battle has ended.
struct EndedDuel {
    int opponentId = 0;
    int ownGeneral = 0;    // roster id of the own general who fought it
    int enemyGeneral = 0;  // roster id of the opponent's general
};

}  // namespace lc
