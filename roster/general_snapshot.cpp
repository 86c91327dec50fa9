/*
 * Converts a general's eight snapshot fields to and from fixed-width text and groups the records
 * fifty to a key. Take and Apply move the fields between entity and struct. Format holds each
 * value inside its field width, so every record is 23 characters, and Parse splits a record by the
 * same widths and rejects values the game cannot use. A key's value is the records of consecutive
 * ids joined together, and ParseSnapshotKey rebuilds each id from the key number and the record's
 * position.
 */
#include "roster/general_snapshot.h"

#include <algorithm>
#include <array>

#include "platform/text.h"
#include "roster/roster_id.h"

namespace lc {
namespace {

// The widths sum to 23, kSnapshotRecordWidth, and follow the struct's field order.
constexpr std::array<int, 8> kWidths = {6, 3, 5, 3, 3, 1, 1, 1};
constexpr int kWeaponCount = 100;
constexpr int kArmourCount = 28;
constexpr int kMapColumns = 8;
constexpr int kMapRows = 6;

// The nearest value that "%<width>d" prints in width characters.
long long FitWidth(long long value, int width) {
    // For width 3, top is 1000 and bottom is -99, so 1234 becomes 999 and -500 becomes -99.
    long long top = 1;
    for (int k = 0; k < width; ++k) top *= 10;
    const long long bottom = -(top / 10 - 1);
    return std::clamp(value, bottom, top - 1);
}

bool Usable(const GeneralSnapshot& s) {
    if (s.owner < 0) return false;
    if (s.weapon < 1 || s.weapon > kWeaponCount) return false;
    if (s.armour < 1 || s.armour > kArmourCount) return false;
    // Both coordinates 0 means no city; a single 0 fails the 1..8 and 1..6 ranges below.
    if (s.mapX == 0 && s.mapY == 0) return true;
    return s.mapX >= 1 && s.mapX <= kMapColumns && s.mapY >= 1 && s.mapY <= kMapRows;
}

}  // namespace

GeneralSnapshot TakeGeneralSnapshot(const GameEntity& general) {
    return {general.GetOwner(),      general.GetHp(),   general.GetTroops(), general.GetWeaponAt(0),
            general.GetArmourAt(0),  general.GetMapX(), general.GetMapY(),   general.GetDeathCount()};
}

void ApplyGeneralSnapshot(GameEntity& general, const GeneralSnapshot& s) {
    general.SetOwner(s.owner);
    general.SetHp(s.hp);
    general.SetTroops(s.troops);
    general.SetWeaponAt(s.weapon, 0);
    general.SetArmourAt(s.armour, 0);
    general.SetMapX(s.mapX);
    general.SetMapY(s.mapY);
    general.SetDeathCount(s.deathCount);
}

std::string FormatGeneralSnapshot(const GeneralSnapshot& s) {
    const std::array<int, 8> values = {s.owner, s.hp, s.troops, s.weapon, s.armour, s.mapX, s.mapY, s.deathCount};
    std::string record;
    for (size_t k = 0; k < values.size(); ++k) record += Fixed(FitWidth(values[k], kWidths[k]), kWidths[k]);
    return record;
}

std::optional<GeneralSnapshot> ParseGeneralSnapshot(std::string_view record) {
    // The length check keeps every substr below inside the record.
    if (record.size() != kSnapshotRecordWidth) return std::nullopt;
    std::array<int, 8> values{};
    size_t at = 0;
    for (size_t k = 0; k < kWidths.size(); ++k) {
        const auto value = ParseNumber(record.substr(at, kWidths[k]));
        // One field that fails to parse discards the whole record.
        if (!value) return std::nullopt;
        values[k] = *value;
        at += kWidths[k];
    }
    const GeneralSnapshot s{values[0], values[1], values[2], values[3],
                            values[4], values[5], values[6], values[7]};
    if (!Usable(s)) return std::nullopt;
    return s;
}

int SnapshotKeyCount(int rosterSize) {
    // Rounds up, so 443 generals need 9 keys, 50 need 1 and 51 need 2, and a size of zero or less
    // needs none.
    return rosterSize <= 0 ? 0 : (rosterSize - 1) / kGeneralsPerSnapshotKey + 1;
}

std::string SnapshotKeyName(int keyNumber) { return "z" + Dec(keyNumber); }

std::string FormatSnapshotKey(const Array1<GameEntity>& roster, int keyNumber) {
    std::string value;
    // Key 2 covers ids 51..100, and key 9 covers 401..443 on a 443 roster; a key number below 1
    // leaves last at most 0, so the value is empty.
    const int first = (keyNumber - 1) * kGeneralsPerSnapshotKey + 1;
    const int last = std::min(first + kGeneralsPerSnapshotKey - 1, roster.Count());
    for (int id = std::max(first, 1); id <= last; ++id) {
        value += FormatGeneralSnapshot(TakeGeneralSnapshot(roster[id]));
    }
    return value;
}

std::optional<std::vector<std::pair<int, GeneralSnapshot>>> ParseSnapshotKey(int keyNumber,
                                                                             std::string_view value) {
    if (keyNumber < 1 || value.size() % kSnapshotRecordWidth != 0) return std::nullopt;
    const int count = static_cast<int>(value.size() / kSnapshotRecordWidth);
    if (count > kGeneralsPerSnapshotKey) return std::nullopt;
    std::vector<std::pair<int, GeneralSnapshot>> records;
    for (int k = 0; k < count; ++k) {
        // The product is taken in long long so that a large key number cannot overflow. For key 9,
        // record 42 is id 443 and record 43 would be 444, which is rejected.
        const long long id = static_cast<long long>(keyNumber - 1) * kGeneralsPerSnapshotKey + k + 1;
        if (id > kRosterSize || !IsRosterId(static_cast<int>(id))) return std::nullopt;
        const auto record = ParseGeneralSnapshot(value.substr(k * kSnapshotRecordWidth, kSnapshotRecordWidth));
        // Any bad record discards the whole key, so no partial list is returned.
        if (!record) return std::nullopt;
        records.emplace_back(static_cast<int>(id), *record);
    }
    return records;
}

}  // namespace lc
