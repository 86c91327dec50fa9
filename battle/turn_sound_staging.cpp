#include "battle/turn_sound_staging.h"

#include "audio/sound_banks.h"
#include "audio/sound_slot.h"
#include "battle/turn_begin.h"
#include "core/game.h"
#include "data/action_rules.h"
#include "data/table_lookup.h"

namespace lc {
namespace {

constexpr int kFullLeft = -10000;
constexpr int kFullRight = 10000;
constexpr int kPanPerStep = 400;
constexpr int kBeastAttack = 4;
constexpr int kSeriesArcher = 7;
constexpr int kSeriesHeavyAttack = 10;
constexpr int kSeriesSupport = 14;

// One side of the turn: its general, action, weapon class, armour kind and banks.
struct Side {
    const GameEntity& fighter;
    const GameEntity& action;
    int weaponClass;       // W
    int weaponStrategy;    // the weapon's stratagem bonus
    int armourKind;        // A
    SoundBank& voices;
    SoundBank& actions;
    SoundBank& hits;
    int edge;              // where the side starts: full left or full right
    int setOffStep;        // 0 own, 1 enemy

    int category() const { return action.GetCategory(); }
    int series() const { return action.GetSeries(); }
    bool isBeastAttack() const { return action.GetKindCode() == kBeastAttack; }
    // An attack without an effect sound of its own travels as its general's footsteps.
    bool walks() const { return category() == kActionCategoryAttack && action.GetMoveSoundName() == "move"; }
    int movementPan() const { return GetSoundSlotPan(voices, fighter.GetMoveSoundSlot()); }
    // The carrier one step further on its way; a short cue sounds again as it goes.
    void Travel(int step, int pan) const {
        if (walks()) {
            SetSoundSlotPan(voices, fighter.GetMoveSoundSlot(), pan);
            return;
        }
        SetSoundSlotPan(actions, action.GetMoveSoundSlot(), pan);
        if ((step - setOffStep) % kCueRepeatSteps == 0 && RepeatsWhileTravelling(action.GetMoveSoundName()))
            PlaySoundSlot(actions, action.GetMoveSoundSlot(), pan);
    }
    // The weapon drawn (light, heavy, all-out attacks): pull grades 1 to 3.
    bool drawsWeapon() const {
        return category() == kActionCategoryAttack && !isBeastAttack() && series() >= kSeriesLightAttack &&
               series() <= kSeriesAllOutAttack;
    }
    int StrikeSlotNumber() const {
        if (series() == kSeriesArcher) return ArrowHitSlot(1);
        if (series() >= kSeriesLightAttack && series() <= kSeriesAllOutAttack)
            return StrikeSlot(weaponClass, series() - kSeriesLightAttack + 1);
        return StrikeSlot(weaponClass, 2);
    }
};

// The greeting, and the action setting off from its own edge (step 0 own, step 1 enemy).
// ownRule: the own side's draw rule for a stratagem (series 14, or 15 unless a beast attack,
// draws grade 1); the enemy side's draws only for a non-beast stratagem, grade 1 for 14 and 15.
void SetOff(const Side& side, bool ownRule) {
    PlaySoundSlot(side.voices, side.fighter.GetSoundSlot(), side.edge);
    SetSoundSlotPan(side.voices, side.fighter.GetMoveSoundSlot(), side.edge);
    if (side.walks()) {
        PlaySoundSlot(side.voices, side.fighter.GetMoveSoundSlot(), side.edge);
        return;
    }
    PlaySoundSlot(side.actions, side.action.GetMoveSoundSlot(), side.edge);
    if (side.category() != kActionCategoryStratagem || side.weaponStrategy <= 0) return;
    const int series = side.series();
    bool gradeOne;
    if (ownRule) {
        gradeOne = series == kSeriesSupport || (series == kSeriesDefence && !side.isBeastAttack());
    } else {
        if (side.isBeastAttack()) return;
        gradeOne = series == kSeriesSupport || series == kSeriesDefence;
    }
    PlaySoundSlot(side.hits, PullSlot(side.weaponClass, gradeOne ? 1 : 2), side.edge);
}

// Shouts and the action's own sound as the two meet. silencedMatchup: the matchup value that
// silences this side's stratagem or troop action (it was countered).
void Meet(const Side& side, int matchup, int silencedMatchup) {
    if (side.series() == kSeriesHeavyAttack)
        PlaySoundSlot(side.voices, side.fighter.GetShoutSlot(), side.movementPan());
    else if (side.series() == kSeriesAllOutAttack)
        PlaySoundSlot(side.voices, side.fighter.GetRoarSlot(), side.movementPan());
    const bool attack = side.category() == kActionCategoryAttack;
    if (attack || side.series() == kSeriesSupport || side.series() == kSeriesDefence || matchup != silencedMatchup) {
        const int pan = attack ? side.movementPan() : GetSoundSlotPan(side.actions, side.action.GetMoveSoundSlot());
        PlaySoundSlot(side.actions, side.action.GetSoundSlot(), pan);
    }
}

// The clash of two attacks that cancelled out: its sound by weapon classes and series.
int ClashSlotNumber(const Side& own, const Side& enemy) {
    auto either = [&](int a, int b) {
        return own.weaponClass == a || own.weaponClass == b || enemy.weaponClass == a || enemy.weaponClass == b;
    };
    const int k = either(1, 2) ? 0 : either(3, 4) ? 4 : either(5, 6) ? 8 : 12;
    if (own.series() == enemy.series() && own.series() >= kSeriesLightAttack && own.series() <= kSeriesAllOutAttack)
        return ClashSlot(k + own.series() - kSeriesLightAttack + 1);
    return ClashSlot(k + 4);
}

// The armour sound of a kind (11 to 13): cool 1 to 3 when the blow hurt badly (the wounded
// general's status 1 or 2), else cool 4 to 6.
int ArmourRing(int armourKind, int woundedStatus) {
    const bool hurt = woundedStatus == 1 || woundedStatus == 2;
    return ArmourSlot(armourKind - 10 + (hurt ? 0 : 3));
}

// The wounded side cries out (1 badly hit: yell; 2 fallen: death cry; 5 carried off: death
// cry for the own general, silence for the enemy).
void CryOut(const Side& side, bool deathCryWhenCarriedOff) {
    const int status = side.fighter.GetStatus();
    if (status == 1)
        PlaySoundSlot(side.voices, side.fighter.GetYellSlot(), side.movementPan());
    else if (status == 2 || (status == 5 && deathCryWhenCarriedOff))
        PlaySoundSlot(side.voices, side.fighter.GetDieSlot(), side.movementPan());
}

// The wounded side bleeds by the category of the action that hit it.
void Bleed(const Side& wounded, const Side& striker) {
    const int status = wounded.fighter.GetStatus();
    const int category = striker.category();
    if ((status == 1 || status == 2 || status == 5) && category >= 1 && category <= 3)
        PlaySoundSlot(wounded.hits, BloodSlot(category), wounded.movementPan());
}

void PlayStep(WorldState& world, int step) {
    const GameEntity blank;
    const GameEntity* ownWeapon = FindById(world.weaponTable, world.ownFighter.GetWeaponAt(1));
    const GameEntity* ownArmour = FindById(world.armourTable, world.ownFighter.GetArmourAt(1));
    const Side own{world.ownFighter,
                   world.ownAction,
                   (ownWeapon ? *ownWeapon : blank).GetCategory(),
                   (ownWeapon ? *ownWeapon : blank).GetStrategy(),
                   (ownArmour ? *ownArmour : blank).GetSeries(),
                   world.voiceBankA,
                   world.actionBankA,
                   world.hitBankA,
                   kFullLeft,
                   0};
    const Side enemy{world.enemyFighter, world.enemyAction,  world.enemyWeapon.GetCategory(),
                     world.enemyWeapon.GetStrategy(), world.enemyArmour.GetSeries(), world.voiceBankB,
                     world.actionBankB,  world.hitBankB,  kFullRight, 1};
    const PlayerRecord& me = world.localPlayer;

    if (step == 0) {
        SetOff(own, true);
        return;
    }
    if (step == 1) {
        SetOff(enemy, false);
        return;
    }
    // The carriers travel toward the other side, each as far as its hit work.
    if (step <= own.action.GetHitWork()) own.Travel(step, step * kPanPerStep + kFullLeft);
    if (step >= 3 && step <= enemy.action.GetHitWork()) enemy.Travel(step, kFullRight - step * kPanPerStep);

    switch (step) {
        case 30:
            if (own.drawsWeapon())
                PlaySoundSlot(own.hits, PullSlot(own.weaponClass, own.series() - kSeriesLightAttack + 1), own.movementPan());
            break;
        case 31:
            if (enemy.drawsWeapon())
                PlaySoundSlot(enemy.hits, PullSlot(enemy.weaponClass, enemy.series() - kSeriesLightAttack + 1),
                              enemy.movementPan());
            break;
        case 38:
            Meet(own, me.matchup, -1);
            Meet(enemy, me.matchup, 1);
            break;
        case 46:
            if (me.lastDamage > 0 && own.category() == kActionCategoryAttack)
                PlaySoundSlot(own.hits, own.StrikeSlotNumber(), enemy.movementPan());
            else if (me.lastDamage < 0 && enemy.category() == kActionCategoryAttack)
                PlaySoundSlot(enemy.hits, enemy.StrikeSlotNumber(), own.movementPan());
            else if (me.lastDamage == 0 && own.category() == kActionCategoryAttack &&
                     enemy.category() == kActionCategoryAttack)
                PlaySoundSlot(own.hits, ClashSlotNumber(own, enemy), (own.movementPan() + enemy.movementPan()) / 2);
            break;
        case 48: {
            if (me.lastDamage > 0) {
                const int status = enemy.fighter.GetStatus();
                PlaySoundSlot(own.hits, ArmourRing(own.armourKind, status), own.movementPan());
            } else if (me.lastDamage < 0) {
                const int status = own.fighter.GetStatus();
                PlaySoundSlot(enemy.hits, ArmourRing(enemy.armourKind, status), enemy.movementPan());
            }
            break;
        }
        case 50:
            CryOut(own, true);
            CryOut(enemy, false);
            break;
        case 51:
            Bleed(own, enemy);
            Bleed(enemy, own);
            break;
        default:
            break;
    }
}

}  // namespace

bool RepeatsWhileTravelling(std::string_view soundName) {
    if (soundName == "move") return true;
    // "p" + voice number + "_" + mood
    size_t digits = 1;
    while (digits < soundName.size() && soundName[digits] >= '0' && soundName[digits] <= '9') ++digits;
    return soundName.size() > digits + 1 && soundName[0] == 'p' && digits > 1 && soundName[digits] == '_';
}

void StageTurnSounds(Game& game, int step) {
    if (step < 0 || step > kLastStagingStep) return;
    if (step == kLastStagingStep) {
        BeginNextTurn(game);
        return;
    }
    std::lock_guard lock(game.world.worldMutex);
    PlayStep(game.world, step);
}

}  // namespace lc
