/*
 * Looks up player records by connection address and by index, and clears references to a vacated
 * slot. Every scan runs over the player table from index 1 to Count(), and the caller holds the
 * world lock.
 */
#include "server/player_lookup.h"

#include <algorithm>

#include "platform/text.h"
#include "protocol/wire_codec.h"
#include "server/world_query.h"

namespace lc {

bool IsPlayerIndex(const World& world, int index) { return world.playerTable.Contains(index); }

int FirstRecordOf(const World& world, const std::string& address) {
    if (address.empty()) return 0;
    for (int k = 1; k <= world.playerTable.Count(); ++k)
        if (world.playerTable[k].clientAddress == address) return k;
    return 0;
}

int LastRecordOf(const World& world, const std::string& address) {
    if (address.empty()) return 0;
    for (int k = world.playerTable.Count(); k >= 1; --k)
        if (world.playerTable[k].clientAddress == address) return k;
    return 0;
}

std::optional<int> CheckedSenderIndex(const World& world, std::string_view message, const std::string& sender) {
    // Text after the first NUL is ignored. The six-digit index is read from offset 2, just past
    // the two-letter code.
    wire::Cursor cursor{wire::UpToFirstNul(message)};
    cursor.pos = 2;
    // A text shorter than the code itself gives nullopt before any number is read.
    if (cursor.text.size() < 2) return std::nullopt;
    const int index = wire::TakeNumber(cursor, 6, wire::kIndex);
    if (cursor.Failed() || !IsSendersIndex(world, index, sender)) return std::nullopt;
    return index;
}

bool SameNickname(std::string_view a, std::string_view b) { return Trim(a) == Trim(b); }

bool IsPlayingRecord(const World& world, int index) {
    if (!IsPlayerIndex(world, index) || world.playerTable[index].nickname.empty()) return false;
    return std::any_of(world.roster.begin(), world.roster.end(),
                       [&](const GameEntity& general) { return general.GetOwner() == index; });
}

void ForgetPlayerAt(World& world, int k) {
    for (PlayerRecord& other : world.playerTable) {
        // Every record facing k in a duel goes back to idle, with no opponent and no opponent
        // general.
        if (other.opponentId == k) other.state = other.opponentId = other.opponentGeneral = 0;
        if (other.duelEndedBy == k) other.duelEndedBy = 0;
        // Removes every copy of k, not just the first one.
        std::erase(other.askedBy, k);
    }
}

}  // namespace lc
