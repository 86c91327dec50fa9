#include "battle/resolve_turn.h"

#include <algorithm>

#include "battle/action_effects.h"
#include "battle/turn_narration.h"
#include "core/game.h"
#include "data/action_rules.h"
#include "data/armour_table.h"
#include "data/table_lookup.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr int kSeriesArchers = 7;     // 弓兵: its hit sounds keep their own value
constexpr int kSeriesCommander = 12;  // 主将系
constexpr int kSeriesSupport = 14;    // 辅助系

const GameEntity kNoEquipment;

bool IsSupportOrDefence(const GameEntity& action) {
    return action.GetSeries() == kSeriesSupport || action.GetSeries() == kSeriesDefence;
}

// x prevails over y by the kind of the two actions, unless y counters x.
bool PrevailsByCategory(const GameEntity& x, const GameEntity& y, int xPower, int yPower) {
    const int xc = x.GetCategory(), yc = y.GetCategory();
    const bool byKind = (!IsSupportOrDefence(x) && IsSupportOrDefence(y)) ||
                        (xc == kActionCategoryAttack && yc == kActionCategoryStratagem &&
                         y.GetSeries() != kSeriesCommander && xPower >= yPower / 5) ||
                        (xc == kActionCategoryStratagem && !IsSupportOrDefence(x) && yc == kActionCategoryTroops) ||
                        (xc == kActionCategoryTroops && yc == kActionCategoryAttack && xPower >= yPower / 20) ||
                        (x.GetSeries() == kSeriesCommander && yc == kActionCategoryAttack);
    return byKind && !Counters(y, x);
}

// x prevails over y by series: x's series counters y without y countering it back through the
// same pair. A series field of 0 names nothing.
bool PrevailsBySeries(const GameEntity& x, const GameEntity& y) {
    const bool xIsYsCounter = y.GetNemesis() != 0 && x.GetSeries() == y.GetNemesis() && x.GetSeries() != y.GetCompanion();
    const bool yIsXsTarget = x.GetCompanion() != 0 && y.GetSeries() == x.GetCompanion() && y.GetSeries() != x.GetNemesis();
    return xIsYsCounter || yIsXsTarget;
}

// Who prevails, by kind first and then by series. Against the computer only this client settles
// the exchange, and the own action is tested first: it prevails whenever it prevails at all.
// Both clients of a player duel settle the same exchange, each with its own action first, so there
// the test must not favour the side that asks first: a side prevails by kind only when the other
// does not; when both or neither do, the series decide in the same way; when both or neither
// prevail by series, neither wins.
int ExchangeWinner(const GameEntity& own, const GameEntity& enemy, int ownPower, int enemyPower, bool mirrored) {
    const bool ownByKind = PrevailsByCategory(own, enemy, ownPower, enemyPower);
    const bool enemyByKind = PrevailsByCategory(enemy, own, enemyPower, ownPower);
    const bool ownBySeries = PrevailsBySeries(own, enemy);
    const bool enemyBySeries = PrevailsBySeries(enemy, own);
    if (!mirrored) return ownByKind ? 1 : enemyByKind ? -1 : ownBySeries ? 1 : enemyBySeries ? -1 : 0;
    if (ownByKind != enemyByKind) return ownByKind ? 1 : -1;
    if (ownBySeries != enemyBySeries) return ownBySeries ? 1 : -1;
    return 0;
}

// The damage that reaches a general who used `used` this turn.
int DamageTaken(const GameEntity& used, int damage) { return static_cast<int>(damage * DamageTakenFactor(used)); }

// The names of the neighbours that a troop loss spills over to, nearest first, before then after.
std::string SpillNames(const Array1<GameEntity>& lineUp, int target, int area) {
    std::string text;
    if (!lineUp.Contains(target)) return text;
    for (int i = 1; i <= area; ++i) {
        if (lineUp.Contains(target - i)) text += lineUp[target - i].GetName() + "的部队受到了牵连！";
        if (lineUp.Contains(target + i)) text += lineUp[target + i].GetName() + "的部队受到了牵连！";
    }
    return text;
}

}  // namespace

TurnResult ResolveTurnState(WorldState& world, Random15& random) {
    GameEntity& own = world.ownFighter;
    GameEntity& enemy = world.enemyFighter;
    const GameEntity& ownAction = world.ownAction;
    const GameEntity& enemyAction = world.enemyAction;
    PlayerRecord& self = world.localPlayer;
    const int ownPower = self.ownPower, enemyPower = self.opponentPower;
    const bool computerBattle = self.state == 5;
    const GameEntity* weaponFound = FindById(world.weaponTable, own.GetWeaponAt(1));
    const GameEntity* armourFound = FindById(world.armourTable, own.GetArmourAt(1));
    const GameEntity& ownWeapon = weaponFound ? *weaponFound : kNoEquipment;
    const GameEntity& ownArmour = armourFound ? *armourFound : kNoEquipment;

    TurnResult r;
    const int w = r.winner = ExchangeWinner(ownAction, enemyAction, ownPower, enemyPower, !computerBattle);

    const int d = w == 0 ? (ownPower - enemyPower) / 10 : w == 1 ? ownPower / 10 : -(enemyPower / 10);
    r.netDamage = d;
    int b = 0, a = 0;
    std::string& t = r.effects;

    ApplyActionBoons(world, BattleSide::Own, t, random);
    if (computerBattle) ApplyActionBoons(world, BattleSide::Enemy, t, random);

    if (d >= 1) {
        if (enemyAction.GetCategory() == kActionCategoryTroops) {
            a = d * 99 + random.Range(50, 150);
        } else {
            int h = DamageTaken(enemyAction, d);
            const bool stratagem = ownAction.GetCategory() == kActionCategoryStratagem;
            if (stratagem) h /= 2;
            const bool pierces = ownAction.GetArmourPiercing() == 1 || ownWeapon.GetArmourPiercing() == 1;
            b = DamageAfterArmour(h, world.enemyArmour, ownAction.GetCategory(), pierces);
            a = stratagem ? d * 49 + random.Range(25, 75) : 0;
        }
        b = std::min(b, enemy.GetHp());
        if (ownAction.GetMerit() >= 1) {
            const int gained = ComputeGoldTheft(ownAction, enemyPower, 0).gained;
            world.profile.SetGold(world.profile.GetGold() + gained);
            AddPrefixedPhrase(t, world, "抢到了" + Dec(gained) + "两黄金！");
        }
        if (b >= 1 && enemy.GetNemesis() != 0 && enemy.GetNemesis() == own.GetId()) {
            b = enemy.GetHp();
            t += own.GetName() + "正是" + enemy.GetName() + "的克星，一招便将" + enemy.GetName() + "立斩于马下！";
        }
        if (computerBattle) {
            enemy.SetHp(enemy.GetHp() - b);
            if (a >= 1 && ownAction.GetArea() >= 1) {
                t += SpillNames(world.enemyList, self.opponentGeneral, ownAction.GetArea());
                ApplyAreaSpill(ownAction, world.enemyList, self.opponentGeneral, a, random);
            }
            a = std::min(a, enemy.GetTroops());
            enemy.SetTroops(enemy.GetTroops() - a);
            ApplyActionAfflictions(world, BattleSide::Own, t, random);
        }
    }
    if (d >= 0) {
        a = 0;
        if (ownAction.GetCategory() == kActionCategoryTroops) {
            // A negative enemy power must not turn the cost into a gain.
            a = std::min(0, -(enemyPower / 10) - random.Range(0, 9));
            a = std::max(a, -own.GetTroops());
        }
        own.SetTroops(own.GetTroops() + a);
    } else {
        if (enemyAction.GetMerit() >= 1) {
            const int lost = ComputeGoldTheft(enemyAction, ownPower, world.profile.GetGold()).lost;
            world.profile.SetGold(world.profile.GetGold() - lost);
            AddPrefixedPhrase(t, world, "被敌军抢去了一些黄金！");
        }
        if (ownAction.GetCategory() == kActionCategoryTroops) {
            a = d * 99 - random.Range(50, 150);
        } else {
            int h = DamageTaken(ownAction, d);
            const bool stratagem = enemyAction.GetCategory() == kActionCategoryStratagem;
            if (stratagem) h /= 2;
            const bool pierces = enemyAction.GetArmourPiercing() == 1 || world.enemyWeapon.GetArmourPiercing() == 1;
            // h is the (negative) change of the own HP: the armour takes off its size.
            b = -DamageAfterArmour(-h, ownArmour, enemyAction.GetCategory(), pierces);
            a = stratagem ? d * 49 - random.Range(25, 75) : 0;
        }
        b = std::max(b, -own.GetHp());
        own.SetHp(own.GetHp() + b);
        if (b < 0 && own.GetNemesis() != 0 && own.GetNemesis() == enemy.GetId()) {
            own.SetHp(0);
            t += own.GetName() + "遇上了他的克星" + enemy.GetName() + "，不幸惨遭毒手！";
        }
        if (a < 0 && enemyAction.GetArea() >= 1) {
            t += SpillNames(world.ownGenerals, self.fighterIndex, enemyAction.GetArea());
            ApplyAreaSpill(enemyAction, world.ownGenerals, self.fighterIndex, -a, random);
        }
        a = std::max(a, -own.GetTroops());
        own.SetTroops(own.GetTroops() + a);
    }
    if (w <= 0) ApplyActionAfflictions(world, BattleSide::Enemy, t, random);

    world.ownAction.SetHitWork(ownAction.GetHitValue());
    world.enemyAction.SetHitWork(enemyAction.GetHitValue());
    if (w == 1 && ownAction.GetSeries() != kSeriesArchers) {
        const int answer = enemyAction.GetCategory() == kActionCategoryStratagem ? 0 : enemyAction.GetHitValue();
        world.ownAction.SetHitWork(49 - answer);
    } else if (w == -1 && enemyAction.GetSeries() != kSeriesArchers) {
        const int answer = ownAction.GetCategory() == kActionCategoryStratagem ? 0 : ownAction.GetHitValue();
        world.enemyAction.SetHitWork(49 - answer);
    }
    self.matchup = w;
    r.hpChange = b;
    r.troopChange = a;
    return r;
}

void ResolveTurn(Game& game) {
    TurnResult result;
    {
        std::lock_guard lock(game.world.worldMutex);
        result = ResolveTurnState(game.world, game.random);
    }
    NarrateTurn(game, result.hpChange, result.troopChange, result.effects);
}

}  // namespace lc
