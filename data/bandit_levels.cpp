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
    bandit.SetWeaponAt(static_cast<int>(std::trunc(kind.GetWeaponAt(1) + 3.5 * level + 10)), 1);
    bandit.SetArmourAt(static_cast<int>(std::trunc(kind.GetArmourAt(1) + 1.5 * (level - 1) + 2)), 1);
    return bandit;
}

int TaskTopLevel(int armyPower) {
    // An army too weak for level 1 still meets level-1 bandits.
    const int level = static_cast<int>(std::trunc(1 + (armyPower - 1) / 50.0));
    return std::clamp(level, 1, 5);
}

int DrawEscortRobberLevel(int score, Random15& random) {
    return 1 + random.Range(0, std::clamp(score / 400, 0, 4));
}

int DrawSuppressionBanditLevel(int topLevel, Random15& random) { return random.Range(1, topLevel); }

int DrawWantedManLevel(int topLevel, Random15& random) { return 6 + random.Range(0, topLevel / 2); }

}  // namespace lc
