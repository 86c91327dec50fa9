#pragma once
// The generals' biographies (GBK), by roster id.

namespace lc {

// The biography of roster id id; "" for an id outside 1..443.
const char* GeneralBiography(int id);

}  // namespace lc
