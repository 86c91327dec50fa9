#pragma once
// What the last duel turn settled for the fight, once it was resolved and told. Its staging
// only tells it; a message of the opponent's that crosses the turn is judged by it, whenever
// it comes.
#include <optional>

namespace lc {

struct TurnOutcome {
    // The own general leaves the field, with his outcome code: 0 he retreats (gets away, or is
    // carried off), + his roster id he goes over, - his id he is killed (or beaten in a match, a
    // task or a hunt). Empty while he stays.
    std::optional<int> ownFall;
    // In a task or beast battle, the enemy's end: - his id he is dead, 0 he gets away.
    std::optional<int> enemyEnd;
    // The own fall went to the server in a player duel; its answer is awaited.
    bool reported = false;
    // The category of the own action of the turn (1 an attack): a kill is told by the blow.
    int ownActionCategory = 0;
};

}  // namespace lc
