#include "core/disk_info.h"

#include <sodium.h>

#include <algorithm>

namespace lc {

namespace {
const char kUnknownDisk[] = "unknown-disk";
// Fixed for the program: every client hashes the same identity to the same text, so a server
// can still tell one machine from another.
constexpr unsigned char kIdentityKey[crypto_generichash_KEYBYTES] = {
    0x6c, 0x69, 0x65, 0x63, 0x68, 0x65, 0x6e, 0x67, 0x2d, 0x6d, 0x61, 0x63, 0x68, 0x69, 0x6e, 0x65,
    0x2d, 0x69, 0x64, 0x65, 0x6e, 0x74, 0x69, 0x74, 0x79, 0x2d, 0x6b, 0x65, 0x79, 0x2d, 0x76, 0x31};
}

void FillDiskInfo(DiskInfo& info, const std::string& model, const std::string& serial) {
    info = DiskInfo();
    info.model = model;
    info.serial = serial;
    if (info.model.empty() && info.serial.empty()) info.model = kUnknownDisk;
}

std::string MachineIdentity(const DiskInfo& info) { return info.model + info.serial; }

std::string IdentityHash(std::string_view identity) {
    static_assert(kIdentityHashWidth % 2 == 0 && kIdentityHashWidth / 2 >= crypto_generichash_BYTES_MIN);
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    unsigned char digest[kIdentityHashWidth / 2];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(identity.data()), identity.size(),
                       kIdentityKey, sizeof kIdentityKey);
    char hex[kIdentityHashWidth + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, kIdentityHashWidth);
}

bool IsIdentityHash(std::string_view text) {
    return text.size() == kIdentityHashWidth &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string SentMachineIdentity(const DiskInfo& info) { return IdentityHash(MachineIdentity(info)); }

std::string KeptIdentity(std::string_view identity) {
    if (identity.empty() || IsIdentityHash(identity)) return std::string(identity);
    return IdentityHash(identity);
}

}  // namespace lc
