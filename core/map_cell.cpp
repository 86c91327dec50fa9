#include "core/map_cell.h"

#include "core/int_list.h"
#include "platform/runtime_error.h"

namespace lc {

int MapCell::GetAt(const std::vector<int>& list, int position) {
    if (list.empty()) return 0;
    if (position == 0) position = 1;
    const int count = static_cast<int>(list.size());
    if (position < 0 || position > count) RaiseIndexError(position, count);
    return list[position - 1];
}

void MapCell::InsertStockCode(int code, int position) { IntListInsert(stockCodes_, code, position); }

int MapCell::RemoveGroundItem(int position, int count) {
    return IntListRemove(groundItems_, position, count);
}

void MapCell::InsertGroundItem(int code, int position) { IntListInsert(groundItems_, code, position); }

}  // namespace lc
