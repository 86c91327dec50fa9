/*
 * Rules for duel actions: finding an action by kind, checking whether a general may have or use
 * it, whether one action counters another, and applying its effects. Those effects are healing,
 * modifier changes, gold theft, troop losses spilling along a line-up, and random rolls. The
 * functions read their inputs through GameEntity getters and write back through setters, and they
 * keep no state between calls. All randomness comes through the Random15 passed in.
 */
#include "data/action_rules.h"

#include <algorithm>

#include "data/item_table.h"
#include "data/table_lookup.h"
#include "data/weapon_table.h"

namespace lc {

// kindCode picks the table: 1 moves, 2 skills, 3 items, 4 beast attacks. Any other code gives
// nullptr.
const GameEntity* FindAction(const ActionTables& tables, int kindCode, int id) {
    switch (kindCode) {
        case 1: return FindById(tables.moves, id);
        case 2: return FindById(tables.skills, id);
        case 3: return FindById(tables.items, id);
        case 4: return FindById(tables.beastAttacks, id);
        default: return nullptr;
    }
}

// Looks up the weapon in the first weapon slot. Its series is the form code, and the result is 0
// when the lookup finds no weapon.
int WieldedWeaponForm(const GameEntity& general, const Array1<GameEntity>& weaponTable) {
    const GameEntity* weapon = FindById(weaponTable, general.GetWeaponAt(1));
    return weapon ? weapon->GetSeries() : 0;
}

// The action's command column is compared with the general's force. Its faction column goes to
// WeaponFormAllows as the requirement on the weapon form.
bool MeetsActionRequirements(const GameEntity& general, int weaponForm, const GameEntity& action) {
    return general.GetMaxHp() >= action.GetMaxHp() && general.GetLearning() >= action.GetLearning() &&
           general.GetForce() >= action.GetCommand() && general.GetSpeed() >= action.GetSpeed() &&
           general.GetPrestige() >= action.GetPrestige() &&
           WeaponFormAllows(weaponForm, action.GetFaction());
}

// Position 1 is always usable. Otherwise current HP must reach the action's MaxHp need, and each
// category has its own block: paralysis stops attacks, stun stops stratagems, and confusion or too
// few troops stop troop actions.
bool CanUseAction(const GameEntity& fighter, const GameEntity& action, int menuPosition) {
    if (menuPosition == 1) return true;
    if (fighter.GetHp() < action.GetMaxHp()) return false;
    switch (action.GetCategory()) {
        case kActionCategoryAttack: return fighter.GetParalysis() < 1;
        case kActionCategoryStratagem: return fighter.GetStun() < 1;
        case kActionCategoryTroops:
            return fighter.GetConfusion() < 1 && fighter.GetTroops() >= kMinimumTroopsForTroopAttack;
        default: return true;
    }
}

// Example: x of series 3 against y with nemesis 3 gives true. y with nemesis 0 never matches on
// that side, whatever x's series is.
bool Counters(const GameEntity& x, const GameEntity& y) {
    // Series 0 stands for "none" on both sides and never matches.
    return (y.GetNemesis() != 0 && x.GetSeries() == y.GetNemesis()) ||
           (x.GetCompanion() != 0 && x.GetCompanion() == y.GetSeries());
}

// Light attacks and defence give a factor of 0.5, all-out attacks 2.0, and every other series 1.0.
double DamageTakenFactor(const GameEntity& usedAction) {
    switch (usedAction.GetSeries()) {
        case kSeriesLightAttack:
        case kSeriesDefence: return 0.5;
        case kSeriesAllOutAttack: return 2.0;
        default: return 1.0;
    }
}

int ApplyHeal(const GameEntity& action, GameEntity& user) {
    const int heal = action.GetHeal();
    const int strategyModifier = user.GetStrategyChange();
    const int strategy = user.GetStrategy();
    int gained = 0;
    if (heal > 0) {
        // A positive heal goes through HealAmount, which is given the current and maximum HP.
        gained = HealAmount(heal, strategyModifier, strategy, user.GetHp(), user.GetMaxHp());
    } else if (heal < 0) {
        // Raises HP past the maximum, up to a ceiling that the display and messages can carry.
        const long long amount = (static_cast<long long>(-heal) + strategyModifier) * strategy / 100;
        // For a negative heal: heal -200, strategy modifier 10 and strategy 50 give
        // (200+10)*50/100 = 105. That amount is then cut to the room left below kRaisedHpCeiling,
        // and never goes below 0.
        const long long room = std::max(0, kRaisedHpCeiling - user.GetHp());
        gained = static_cast<int>(std::clamp(amount, 0LL, room));
    }
    // Returns the amount added; a heal of 0 adds nothing.
    user.SetHp(user.GetHp() + gained);
    return gained;
}

namespace {

// A positive value raises the holder's own modifier when lower.
void RaiseTo(int value, int (GameEntity::*get)() const, void (GameEntity::*set)(int), GameEntity& who) {
    // Only strengthens: with value 3, a current 5 stays and a current 1 becomes 3.
    if (value > 0 && (who.*get)() < value) (who.*set)(value);
}

// A negative value lowers the opponent's modifier when higher.
void LowerTo(int value, int (GameEntity::*get)() const, void (GameEntity::*set)(int), GameEntity& who) {
    // With value -4, a current -2 becomes -4 and a current -6 stays.
    if (value < 0 && (who.*get)() > value) (who.*set)(value);
}

}  // namespace

// Only positive force, strategy and morale changes reach the user. The negative ones act on the
// opponent in ApplyOpponentEffects.
void RaiseOwnModifiers(const GameEntity& action, GameEntity& user) {
    RaiseTo(action.GetForceChange(), &GameEntity::GetForceChange, &GameEntity::SetForceChange, user);
    RaiseTo(action.GetStrategyChange(), &GameEntity::GetStrategyChange, &GameEntity::SetStrategyChange, user);
    RaiseTo(action.GetMorale(), &GameEntity::GetMorale, &GameEntity::SetMorale, user);
}

// One column can therefore help the user or hurt the opponent, depending on its sign. The ailment
// values only ever rise toward the action's value.
void ApplyOpponentEffects(const GameEntity& action, GameEntity& opponent) {
    LowerTo(action.GetForceChange(), &GameEntity::GetForceChange, &GameEntity::SetForceChange, opponent);
    LowerTo(action.GetStrategyChange(), &GameEntity::GetStrategyChange, &GameEntity::SetStrategyChange,
            opponent);
    LowerTo(action.GetMorale(), &GameEntity::GetMorale, &GameEntity::SetMorale, opponent);
    RaiseTo(action.GetParalysis(), &GameEntity::GetParalysis, &GameEntity::SetParalysis, opponent);
    RaiseTo(action.GetStun(), &GameEntity::GetStun, &GameEntity::SetStun, opponent);
    RaiseTo(action.GetConfusion(), &GameEntity::GetConfusion, &GameEntity::SetConfusion, opponent);
    // Troops carry no poison: only attacks and stratagems give it.
    if (action.GetCategory() == kActionCategoryAttack || action.GetCategory() == kActionCategoryStratagem) {
        RaiseTo(action.GetPoison(), &GameEntity::GetPoison, &GameEntity::SetPoison, opponent);
    }
}

// gained is merit percent of the opponent's power, and lost is that amount capped at the
// opponent's gold. Example: merit 20, power 500 and gold 60 give gained 100 and lost 60.
GoldTheft ComputeGoldTheft(const GameEntity& action, int opponentPower, int opponentGold) {
    GoldTheft theft;
    if (action.GetMerit() <= 0 || opponentPower <= 0) return theft;
    theft.gained = static_cast<int>(static_cast<long long>(action.GetMerit()) * opponentPower / 100);
    theft.lost = std::clamp(theft.gained, 0, std::max(0, opponentGold));
    return theft;
}

// Each unit within area positions of the target, except the target itself and any index the
// line-up lacks, loses troopsLost minus Range(0, troopsLost/50), with troops kept at 0 or more.
// Example: troopsLost 500 takes Range(0, 10) off 500.
void ApplyAreaSpill(const GameEntity& action, Array1<GameEntity>& lineUp, int targetIndex,
                    int troopsLost, Random15& random) {
    const int area = action.GetArea();
    if (area <= 0 || troopsLost <= 0 || !lineUp.Contains(targetIndex)) return;
    for (int index = targetIndex - area; index <= targetIndex + area; ++index) {
        if (index == targetIndex || !lineUp.Contains(index)) continue;
        GameEntity& unit = lineUp[index];
        const int loss = troopsLost - random.Range(0, troopsLost / 50);
        unit.SetTroops(std::max(0, unit.GetTroops() - loss));
    }
}

// A rarity below 1 never passes. Otherwise the draw from Range(1, rarity) must reach 26.
bool SpecialSkillRollPasses(const GameEntity& skill, Random15& random) {
    if (skill.GetRarity() < 1) return false;
    return random.Range(1, skill.GetRarity()) >= 26;
}

// A success rate of 0 or less means the effects always hold. Otherwise the draw from Range(1,
// rate) must reach 25.
bool EffectsTakeHold(const GameEntity& action, Random15& random) {
    if (action.GetSuccessRate() <= 0) return true;
    return random.Range(1, action.GetSuccessRate()) >= 25;
}

// Sets troops to command times 100 outright rather than adding to them; command 40 gives 4000.
// Returns whether the action restores troops at all.
bool ApplyTroopRestore(const GameEntity& action, GameEntity& user) {
    if (action.GetTroopRestore() <= 0) return false;
    user.SetTroops(user.GetCommand() * 100);
    return true;
}

}  // namespace lc
