#pragma once
// The checked way from an id that arrives from outside (a message, a saved state, a web page)
// to a table record: such an id names no record unless it lies within the table.
#include "platform/array1.h"

namespace lc {

template <class T>
const T* FindById(const Array1<T>& table, int id) {
    return table.Contains(id) ? &table[id] : nullptr;
}

}  // namespace lc
