#pragma once
// Freshly built action tables and bandit kinds for the tests, with the ids and kind codes that
// the table set-up gives them.
#include <vector>

#include "core/game_entity.h"
#include "data/action_rules.h"
#include "data/bandit_kind_table.h"
#include "data/beast_attack_table.h"
#include "data/item_table.h"
#include "data/move_table.h"
#include "data/skill_table.h"
#include "platform/array1.h"
#include "roster/general_derivation.h"

namespace lc::test {

inline Array1<GameEntity> BuiltTable(int count, int kindCode, void (*build)(Array1<GameEntity>&)) {
    Array1<GameEntity> table(count);
    build(table);
    for (int id = 1; id <= count; ++id) {
        table[id].SetId(id);
        if (kindCode > 0) table[id].SetKindCode(kindCode);
    }
    return table;
}

inline Array1<GameEntity> BuiltMoves() { return BuiltTable(kMoveCount, kMoveKindCode, BuildMoveTable); }
inline Array1<GameEntity> BuiltSkills() { return BuiltTable(kSkillCount, kSkillKindCode, BuildSkillTable); }
inline Array1<GameEntity> BuiltBeastAttacks() {
    return BuiltTable(kBeastAttackCount, kBeastAttackKindCode, BuildBeastAttackTable);
}
inline Array1<GameEntity> BuiltItemActions() { return BuiltTable(kItemCount, kItemKindCode, BuildItemTable); }
// Ids of the table's actions that a menu may draw for the general: entry 1 (always) and every
// other id whose requirements hold, in id order.
inline std::vector<int> OfferableActionIds(const GameEntity& general, int weaponForm, const Array1<GameEntity>& table) {
    std::vector<int> ids;
    if (table.Empty()) return ids;
    ids.push_back(1);
    for (int id = 2; id <= table.Count(); ++id)
        if (MeetsActionRequirements(general, weaponForm, table[id])) ids.push_back(id);
    return ids;
}

// Kinds keep their voice numbers in KindCode and take their derived values (default armour
// among them) as the table set-up gives them.
inline Array1<GameEntity> BuiltKinds() {
    Array1<GameEntity> kinds = BuiltTable(kBanditKindCount, 0, BuildBanditKindTable);
    DeriveRosterValues(kinds, DefaultArmourRule::kForceOverStrategy);
    return kinds;
}

}  // namespace lc::test
