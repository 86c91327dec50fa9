/*
 * Validates, packs and unpacks scrap item codes, and builds the names of the sounds that weapon
 * and armour pieces make when they drop. EncodeItemCode and DecodeItemCode both go through
 * IsValidItemCode, so neither passes on a triple outside the tables' ranges.
 */
#include "data/item_code.h"

#include "data/armour_table.h"
#include "data/skill_table.h"
#include "data/weapon_table.h"

namespace lc {

bool IsValidItemCode(const ItemCode& code) {
    switch (code.kind) {
    case kWeaponPart:
        return code.part >= 1 && code.part <= kWeaponPartCount && code.id >= 1 && code.id <= kWeaponCount;
    case kArmourPart:
        return code.part >= 1 && code.part <= kArmourPartCount && code.id >= 1 && code.id <= kArmourCount;
    case kScrollFragment:
        return code.part == 0 && code.id >= 1 && code.id <= kSkillCount;
    default:
        return false;
    }
}

int EncodeItemCode(const ItemCode& code) {
    if (!IsValidItemCode(code)) return 0;
    // Example: kind 1, part 3, id 42 gives 10000 + 3000 + 42 = 13042.
    return code.kind * 10000 + code.part * 1000 + code.id;
}

std::optional<ItemCode> DecodeItemCode(int number) {
    if (number < 0) return std::nullopt;
    // 13042 splits into kind 1, part 3, id 42; a number such as 40001 gives kind 4, which the
    // switch rejects.
    ItemCode code{number / 10000, number % 10000 / 1000, number % 1000};
    if (!IsValidItemCode(code)) return std::nullopt;
    return code;
}

std::string WeaponDropSound(const GameEntity& weapon) {
    int form = weapon.GetSeries();
    // Form 10 and form 0 are multiples of 5 and count as light, and so does form 2; form 3 is
    // heavy.
    bool light = form == 2 || form % 5 == 0;
    return "drop_w" + std::to_string(weapon.GetCategory()) + "_" + (light ? "0" : "1");
}

std::string ArmourDropSound(const GameEntity& armour) {
    return "drop_a" + std::to_string(armour.GetSeries());
}

}  // namespace lc
