#pragma once
// A general's state of play as the server snapshot keeps it: eight fixed-width fields,
// "%6d%3d%5d%3d%3d%1d%1d%1d" (Owner, Hp, Troops, weapon 1, armour 1, MapX, MapY, DeathCount),
// fifty generals to a key "z1".."z9" in id order.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_entity.h"
#include "platform/array1.h"

namespace lc {

constexpr int kSnapshotRecordWidth = 23;
constexpr int kGeneralsPerSnapshotKey = 50;

struct GeneralSnapshot {
    int owner = 0, hp = 0, troops = 0, weapon = 0, armour = 0, mapX = 0, mapY = 0, deathCount = 0;
    bool operator==(const GeneralSnapshot&) const = default;
};

GeneralSnapshot TakeGeneralSnapshot(const GameEntity& general);
// Writes the eight fields back; weapon and armour replace element 1 of their lists.
void ApplyGeneralSnapshot(GameEntity& general, const GeneralSnapshot& snapshot);

// Always kSnapshotRecordWidth characters: a value too wide for its field is held at the
// field's limit, so it can never shift the records that follow it.
std::string FormatGeneralSnapshot(const GeneralSnapshot& snapshot);
// nullopt unless the record is exactly kSnapshotRecordWidth characters of numeric fields
// whose values can be used: owner >= 0, weapon 1..100, armour 1..28, a city 1..8 by 1..6 or
// none (0 and 0).
std::optional<GeneralSnapshot> ParseGeneralSnapshot(std::string_view record);

// Keys needed for rosterSize generals, and the key's name ("z" + number).
int SnapshotKeyCount(int rosterSize);
std::string SnapshotKeyName(int keyNumber);

// The value of key keyNumber: the records of ids (keyNumber - 1) * 50 + 1 on, up to 50 or
// the roster's end.
std::string FormatSnapshotKey(const Array1<GameEntity>& roster, int keyNumber);
// The (id, record) pairs of one key's value. nullopt, and nothing of the key is used, when
// the value is not whole records, holds more than 50, holds a bad record, or reaches an id
// outside 1..443.
std::optional<std::vector<std::pair<int, GeneralSnapshot>>> ParseSnapshotKey(int keyNumber,
                                                                             std::string_view value);

}  // namespace lc
