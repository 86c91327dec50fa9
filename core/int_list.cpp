#include "core/int_list.h"

#include <algorithm>

namespace lc {

void IntListInsert(std::vector<int>& list, int value, int position) {
    const int count = static_cast<int>(list.size());
    if (position == 0) position = count + 1;
    if (position < 1 || position > count + 1) return;
    list.insert(list.begin() + (position - 1), value);
}

int IntListRemove(std::vector<int>& list, int position, int count) {
    if (position == 0) position = 1;
    if (count == 0) count = 1;
    const int size = static_cast<int>(list.size());
    if (position < 1 || count < 1 || position > size) return 0;
    count = std::min(count, size - position + 1);
    list.erase(list.begin() + (position - 1), list.begin() + (position - 1 + count));
    return count;
}

}  // namespace lc
