#pragma once
// Roster ids: a general's 1-based position in the roster. Ids travel in messages, the server
// snapshot and the lord slots, so the roster's size and order never change.

namespace lc {

constexpr int kRosterSize = 443;
constexpr int kFirstSpiritId = 434;  // ids 434..443 are the spirits

// True for an id that names a general. Every id read from a message or a file goes through
// this before it indexes the roster.
constexpr bool IsRosterId(int id) { return id >= 1 && id <= kRosterSize; }

}  // namespace lc
