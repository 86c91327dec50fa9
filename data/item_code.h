#pragma once
// Item codes of scraps lying on the map or found by a search: kind x 10000 + part x 1000 + id.
// Kind 1 a weapon part (part 1-5 of the weapon's class, id the weapon), kind 2 an armour part
// (part 1-9, id the armour), kind 3 a scroll fragment of a special skill (part 0, id the skill).
#include <optional>
#include <string>

#include "core/game_entity.h"

namespace lc {

enum ScrapKind { kWeaponPart = 1, kArmourPart = 2, kScrollFragment = 3 };

inline constexpr int kWeaponPartCount = 5;
inline constexpr int kArmourPartCount = 9;

struct ItemCode {
    int kind = 0;
    int part = 0;
    int id = 0;
    bool operator==(const ItemCode&) const = default;
};

// True when the kind, part and id name a real scrap: a part within its kind's range and an
// id within the weapon, armour or skill table.
bool IsValidItemCode(const ItemCode& code);

// The code's number; 0 (no scrap) when the triple is not valid.
int EncodeItemCode(const ItemCode& code);

// The triple of a number from a message, a file or the ground; nullopt when it names no scrap,
// so that nothing indexes a table with it.
std::optional<ItemCode> DecodeItemCode(int number);

// The sound of a weapon piece falling: "drop_w", the class, "_", then "0" for a form code that
// is a multiple of 5 or is 2, else "1".
std::string WeaponDropSound(const GameEntity& weapon);
// The sound of an armour piece falling: "drop_a" and the armour's kind (11, 12 or 13).
std::string ArmourDropSound(const GameEntity& armour);

}  // namespace lc
