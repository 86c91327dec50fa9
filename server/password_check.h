#pragma once
// Comparing a stored password with the "%10s" password field of a login.
#include <string>
#include <string_view>

namespace lc {

// The stored password, padded as the field is, equals the field. The time taken does not
// depend on where the two first differ.
bool PasswordMatches(const std::string& stored, std::string_view field10);

}  // namespace lc
