/*
 * Turns an item code into the words for a scrap. WordsOf looks up the whole's name and, for weapon
 * and armour parts, the part's name in the world's tables. ScrapFoundText and ScrapDropText join
 * those two names in find order or drop order.
 */
#include "server/scrap_texts.h"

#include "core/world.h"
#include "data/table_lookup.h"

namespace lc {
namespace {

struct ScrapWords {
    std::string whole;  // the weapon's, armour's or skill's name
    std::string part;   // the part's name; empty for a manual leaf
};

// Nullopt for an invalid code, an id missing from its table, or a part with no name.
std::optional<ScrapWords> WordsOf(const WorldState& world, const ItemCode& code) {
    if (!IsValidItemCode(code)) return std::nullopt;
    switch (code.kind) {
    case kWeaponPart: {
        const GameEntity* weapon = FindById(world.weaponTable, code.id);
        // A weapon's part names come from its category's list, so a weapon whose category has no
        // list names no scrap.
        if (weapon == nullptr || !world.weaponPartNames.Contains(weapon->GetCategory())) return std::nullopt;
        const auto& names = world.weaponPartNames[weapon->GetCategory()].names;
        // An empty part name counts as no name.
        if (!names.Contains(code.part) || names[code.part].empty()) return std::nullopt;
        return ScrapWords{weapon->GetName(), names[code.part]};
    }
    case kArmourPart: {
        const GameEntity* armour = FindById(world.armourTable, code.id);
        if (armour == nullptr || !world.armourPartNames.Contains(code.part)) return std::nullopt;
        return ScrapWords{armour->GetName(), world.armourPartNames[code.part]};
    }
    // Any kind other than a weapon or armour part is read as a skill, with no part name.
    default: {
        const GameEntity* skill = FindById(world.skillTable, code.id);
        if (skill == nullptr) return std::nullopt;
        return ScrapWords{skill->GetName(), ""};
    }
    }
}

}  // namespace

std::string ScrapFoundText(const WorldState& world, int itemCode) {
    const std::optional<ItemCode> code = DecodeItemCode(itemCode);
    // An int that does not decode gives the empty text.
    const std::optional<ScrapWords> words = code ? WordsOf(world, *code) : std::nullopt;
    if (!words) return {};
    // For a weapon named W with part P, a find reads "W的P", while ScrapDropText gives "P的W".
    return code->kind == kScrollFragment ? words->whole + "的残卷" : words->whole + "的" + words->part;
}

std::optional<std::string> ScrapDropText(const WorldState& world, const ItemCode& code) {
    const std::optional<ScrapWords> words = WordsOf(world, code);
    if (!words) return std::nullopt;
    return code.kind == kScrollFragment ? words->whole + "的残卷" : words->part + "的" + words->whole;
}

}  // namespace lc
