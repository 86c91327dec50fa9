#include "data/bandit_levels.h"

#include <algorithm>
#include <cmath>

namespace lc {

GameEntity MakeBanditAtLevel(const GameEntity& kind, int level) {
    GameEntity bandit = kind.Clone();
    bandit.SetLevel(level);
    bandit.SetMaxHp(kind.GetMaxHp() + 6 * level);
    bandit.SetHp(bandit.GetMaxHp());
    bandit.SetCommand(kind.GetCommand() + 5 * level);
    bandit.SetTroops(bandit.GetCommand() * 100);
    bandit.SetWeaponAt(kind.GetWeaponAt(1) + 7 * (level / 2) + 10, 1);
    bandit.SetArmourAt(kind.GetArmourAt(1) + 3 * ((level - 1) / 2) + 2, 1);
    return bandit;
}

int TaskTopLevel(int armyPower) {
    // An army too weak for level 1 still meets level-1 bandits.
    const int level = static_cast<int>(std::trunc(1 + (armyPower - 1) / 50.0));
    return std::clamp(level, 1, 5);
}

int DrawEscortRobberLevel(int score, Random15& random) {
    // Up to 2000 the robbers grow with the score (six levels at exactly 2000); above it, five.
    const int bound = score > 2000 ? 4 : std::max(0, score / 400);
    return 1 + random.Range(0, bound);
}

int DrawSuppressionBanditLevel(int topLevel, Random15& random) { return random.Range(1, topLevel); }

int DrawWantedManLevel(int topLevel, Random15& random) { return 6 + random.Range(0, topLevel / 2); }

}  // namespace lc
