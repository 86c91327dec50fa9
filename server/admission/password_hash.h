#pragma once
// Player passwords are kept only as Argon2id hashes (in the record and in the snapshot). Hashing
// takes a noticeable fraction of a second and much memory: callers do it without the world lock,
// and only a few hashes run at once.
#include <string>
#include <string_view>

namespace lc {

// A password a player may set: 1 to 10 bytes, no control characters, no space at either end
// (the login's ten-byte field is space-padded on the left, and a trailing space is easily lost).
bool IsUsablePassword(std::string_view password);
// The encoded hash of the password; empty when hashing failed (out of memory).
std::string HashPassword(std::string_view password);
// True when hash is the stored hash of exactly this password.
bool PasswordMatches(const std::string& hash, std::string_view password);
// A stored value in the form HashPassword makes.
bool IsPasswordHash(std::string_view stored);

}  // namespace lc
