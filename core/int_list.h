#pragma once
// The list rules shared by the integer lists of MapCell and GameEntity. Positions are
// 1-based; inserting or removing at an impossible position is not a fault, it changes nothing.
#include <vector>

namespace lc {

// Inserts value so that it becomes element position; position 0 appends. A position below 1
// or above count + 1 changes nothing.
void IntListInsert(std::vector<int>& list, int value, int position);

// Removes up to count elements from position (position 0 and count 0 each count as 1); an
// impossible position or count removes nothing. Returns how many were removed.
int IntListRemove(std::vector<int>& list, int position, int count);

}  // namespace lc
