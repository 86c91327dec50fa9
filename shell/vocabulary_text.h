#pragma once
// A word of a vocabulary array by its stored code; a code outside the array reads as the
// empty text, so a bad code in a record never indexes outside.
#include <string>

#include "core/world.h"

namespace lc {

inline std::string WordAt(const TextArray& words, int code) { return words.Contains(code) ? words[code] : std::string(); }

}  // namespace lc
