/*
 * Compares every byte up to the longer of the two lengths and ORs the differences together, with
 * no early exit.
 */
#include "server/password_check.h"

#include <algorithm>

#include "platform/text.h"

namespace lc {

bool PasswordMatches(const std::string& stored, std::string_view field10) {
    const std::string padded = FixedText(stored, 10);
    const size_t length = std::max(padded.size(), field10.size());
    // A length mismatch alone makes the result false, even when the shorter text matches the start
    // of the longer.
    unsigned difference = padded.size() == field10.size() ? 0u : 1u;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char a = i < padded.size() ? static_cast<unsigned char>(padded[i]) : 0;
        const unsigned char b = i < field10.size() ? static_cast<unsigned char>(field10[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}

}  // namespace lc
