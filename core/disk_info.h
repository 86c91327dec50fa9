#pragma once
// DiskInfo: the hard disk's identify data. Model and serial form the machine identity.
#include <array>
#include <string>
#include <string_view>

namespace lc {

struct DiskInfo {
    std::string model;
    std::string revision;  // kept as the query gives it; nothing reads it
    std::string serial;
    std::array<int, 5> numbers{};

    bool operator==(const DiskInfo&) const = default;
};

// Fills info from the platform's disk query texts. The identity must never be empty (an empty
// identity marks a player who is out of the game on the server), so when the query gave
// nothing at all a fixed placeholder stands in for the model.
void FillDiskInfo(DiskInfo& info, const std::string& model, const std::string& serial);

// The model followed directly by the serial number, no separator.
std::string MachineIdentity(const DiskInfo& info);

// What a client tells a server of its machine: a keyed hash of the identity, so the disk's
// serial never leaves the machine; the server only compares it. Lowercase hex, kIdentityHashWidth
// characters, the width of the identity field in the server snapshot.
inline constexpr int kIdentityHashWidth = 50;
std::string IdentityHash(std::string_view identity);
bool IsIdentityHash(std::string_view text);
std::string SentMachineIdentity(const DiskInfo& info);
// What a server keeps of an identity it was sent or read back: a hash as it stands, anything
// else (an older client's or snapshot's own machine text) hashed, empty left empty. Kept
// identities fit the snapshot's field and compare the same before and after a restore.
std::string KeptIdentity(std::string_view identity);

}  // namespace lc
