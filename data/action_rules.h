#pragma once
// The rules that the action tables (moves, special skills, items, beast attacks) define and
// the duel applies: who may be offered an action, who may use it, counters, damage taken by
// series, healing, modifiers, status counters, gold theft, area spill and the random rolls.

#include "core/game_entity.h"
#include "platform/array1.h"
#include "platform/random.h"

namespace lc {

inline constexpr int kActionCategoryAttack = 1;
inline constexpr int kActionCategoryStratagem = 2;
inline constexpr int kActionCategoryTroops = 3;

inline constexpr int kSeriesLightAttack = 9;     // 轻击
inline constexpr int kSeriesAllOutAttack = 11;   // 博命击
inline constexpr int kSeriesDefence = 15;        // 防御系

inline constexpr int kMinimumTroopsForTroopAttack = 10;
inline constexpr int kRaisedHpCeiling = 999;

// The four action tables, for lookups by kind code and id.
struct ActionTables {
    const Array1<GameEntity>& moves;
    const Array1<GameEntity>& skills;
    const Array1<GameEntity>& items;
    const Array1<GameEntity>& beastAttacks;
};

// The action of kind code 1 (move), 2 (skill), 3 (item) or 4 (beast attack) with that id, or
// nullptr for any other kind or an id outside its table. Kind and id from a peer go through here.
const GameEntity* FindAction(const ActionTables& tables, int kindCode, int id);

// The form code (Series) of the weapon a general wields, 0 when he wields none or its id lies
// outside the weapon table.
int WieldedWeaponForm(const GameEntity& general, const Array1<GameEntity>& weaponTable);

// A move or beast attack may enter a general's menu when his max HP, learning, force, speed and
// prestige reach its MaxHp, Learning, Command, Speed and Prestige and his weapon suits its form.
bool MeetsActionRequirements(const GameEntity& general, int weaponForm, const GameEntity& action);

// Whether the fighter can use the action at this menu position now: entry 1 always; otherwise his
// HP must reach the action's MaxHp, a troop attack needs 10 troops, and paralysis, stun and
// confusion bar attacks, stratagems and troop attacks.
bool CanUseAction(const GameEntity& fighter, const GameEntity& action, int menuPosition);

// True when action x counters action y: x's series is y's Nemesis, or x's Companion is y's series.
bool Counters(const GameEntity& x, const GameEntity& y);

// What the damage that reaches a general is multiplied by, after the action he used this turn:
// 1/2 for 轻击 and 防御系, 2 for 博命击, else 1.
double DamageTakenFactor(const GameEntity& usedAction);

// Heal > 0: below max HP the user regains (Heal + strategy modifier) x strategy div 100, up to his
// max HP. Heal < 0: he gains (-Heal + strategy modifier) x strategy div 100 whatever his HP, up to
// 999. Returns the HP gained (0 when nothing happens).
int ApplyHeal(const GameEntity& action, GameEntity& user);

// The user's own modifiers: each positive ForceChange, StrategyChange, Morale of the action
// raises the user's to it when lower. Values replace, never add up.
void RaiseOwnModifiers(const GameEntity& action, GameEntity& user);

// The opponent's side: each negative modifier lowers the opponent's to it when higher; Paralysis,
// Stun and Confusion raise his counters to the action's values; an attack or a stratagem with
// Poison raises his poison to it. Called only when the action was not overcome.
void ApplyOpponentEffects(const GameEntity& action, GameEntity& opponent);

// The gold of a landed theft (Merit): the user's player gains Merit x opponent power div 100; the
// opponent's player loses as much, but no more than he holds.
struct GoldTheft {
    int gained = 0;
    int lost = 0;
};
GoldTheft ComputeGoldTheft(const GameEntity& action, int opponentPower, int opponentGold);

// Area spill: when the target at targetIndex of lineUp lost troopsLost troops, each unit up to
// Area places before and after it loses troopsLost - random(0 .. troopsLost div 50), not below 0.
void ApplyAreaSpill(const GameEntity& action, Array1<GameEntity>& lineUp, int targetIndex,
                    int troopsLost, Random15& random);

// The special-skill roll of the player's menu: random(1 .. Rarity) >= 26; Rarity below 26 never
// passes (and a Rarity below 1 draws nothing).
bool SpecialSkillRollPasses(const GameEntity& skill, Random15& random);

// The effects roll: SuccessRate 0 always takes hold (no draw); else random(1 .. SuccessRate) >= 25.
// The effects on the user and those on the opponent roll separately.
bool EffectsTakeHold(const GameEntity& action, Random15& random);

// The troop refill of an action that takes effect: a positive TroopRestore refills the user's
// troops to Command x 100. Returns true when it refilled.
bool ApplyTroopRestore(const GameEntity& action, GameEntity& user);

}  // namespace lc
