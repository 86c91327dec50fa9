#pragma once
// A 1-based, bounds-checked array: an index outside 1..Count() is the fatal run-time error.
#include <utility>
#include <vector>

#include "platform/runtime_error.h"

namespace lc {

template <class T>
class Array1 {
public:
    Array1() = default;
    explicit Array1(int count) : items_(count > 0 ? count : 0) {}
    Array1(std::initializer_list<T> init) : items_(init) {}

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    bool Contains(int index) const { return index >= 1 && index <= Count(); }

    T& operator[](int index) {
        Check(index);
        return items_[index - 1];
    }
    const T& operator[](int index) const {
        Check(index);
        return items_[index - 1];
    }

    void Resize(int count) { items_.resize(count > 0 ? count : 0); }
    void Clear() { items_.clear(); }
    void Append(T value) { items_.push_back(std::move(value)); }
    // Removes the element at index; later elements move down one place.
    void RemoveAt(int index) {
        Check(index);
        items_.erase(items_.begin() + (index - 1));
    }
    void InsertAt(int index, T value) {
        if (index < 1 || index > Count() + 1) RaiseIndexError(index, Count());
        items_.insert(items_.begin() + (index - 1), std::move(value));
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const Array1&) const = default;

private:
    void Check(int index) const {
        if (index < 1 || index > Count()) RaiseIndexError(index, Count());
    }
    std::vector<T> items_;
};

}  // namespace lc
