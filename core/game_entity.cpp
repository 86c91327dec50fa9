#include "core/game_entity.h"

#include <algorithm>

#include "platform/runtime_error.h"

namespace lc {

int GameEntity::GetEquipmentAt(const std::vector<int>& list, int position) {
    if (list.empty()) return 0;
    return GetListAt(list, position);
}

void GameEntity::SetEquipmentAt(std::vector<int>& list, int value, int position) {
    if (list.empty()) {
        list.push_back(value);
        return;
    }
    if (position < 1) position = 1;
    if (position > static_cast<int>(list.size())) RaiseIndexError(position, static_cast<long>(list.size()));
    list[position - 1] = value;
}

int GameEntity::GetListAt(const std::vector<int>& list, int position) {
    if (position < 1) position = 1;
    if (position > static_cast<int>(list.size())) RaiseIndexError(position, static_cast<long>(list.size()));
    return list[position - 1];
}

void GameEntity::InsertAt(std::vector<int>& list, int value, int position) {
    int count = static_cast<int>(list.size());
    if (position == 0) position = count + 1;
    if (position < 1 || position > count + 1) return;
    list.insert(list.begin() + (position - 1), value);
}

void GameEntity::SetKeyItemAt(int value, int position) {
    if (keyItems_.empty()) ResizeKeyItems(1, false);
    if (position < 1) position = 1;
    if (position > static_cast<int>(keyItems_.size()))
        RaiseIndexError(position, static_cast<long>(keyItems_.size()));
    keyItems_[position - 1] = value;
}

int GameEntity::RemoveSkill(int position, int count) {
    if (position == 0) position = 1;
    if (count == 0) count = 1;
    int size = static_cast<int>(skills_.size());
    if (position < 1 || count < 1 || position > size) return 0;
    count = std::min(count, size - position + 1);
    skills_.erase(skills_.begin() + (position - 1), skills_.begin() + (position - 1 + count));
    return count;
}

void GameEntity::ResizeKeyItems(int size, bool keep) {
    if (size <= 0) {
        keyItems_.clear();
        return;
    }
    if (!keep) keyItems_.assign(size, 0);
    else keyItems_.resize(size, 0);
}

}  // namespace lc
