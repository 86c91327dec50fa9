#pragma once
// One row of an action table (moves, beast attacks, special skills): the columns the tables
// share. Requirements and effects are sparse, so rows name only the ones they set.
#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

// What a general needs for the action to enter his menu (and, for MaxHp, to use it).
struct ActionNeeds {
    int maxHp = 0, learning = 0, command = 0, speed = 0, prestige = 0, faction = 0;
};

struct ActionEffects {
    int forceChange = 0, strategyChange = 0, morale = 0, heal = 0;
    int paralysis = 0, stun = 0, confusion = 0, poison = 0;
    int merit = 0, area = 0, successRate = 0, troopRestore = 0;
};

struct ActionRow {
    const char* name;
    int category, series, nemesis, companion, hitValue, rarity, force, strategy;
    ActionNeeds needs;
    ActionEffects effects;
    const char* soundName;
    const char* moveSoundName;
};

// Sets the row's fields and the description on a blank record.
void FillAction(GameEntity& action, const ActionRow& row, const char* description);

// Fills records 1..count of table from rows and descriptions given in id order.
void FillActionTable(Array1<GameEntity>& table, const ActionRow* rows, const char* const* descriptions,
                     int count);

}  // namespace lc
